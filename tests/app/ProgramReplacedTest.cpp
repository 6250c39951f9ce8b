// After a call, an effect preset or a program file import, the processor holds what the screen shows: over
// TCP to the simulated processor on loopback, whose stored group and current program differ, with the
// processor answering at once and late.
#include "LinkedViewFixture.h"
#include "ScreenAndProcessor.h"

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/AudioDoc.h"
#include "pages/EFFEQDlg.h"
#include "pages/NumEdit.h"
#include "pages/VeltroDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

constexpr int kOutput = 2;
constexpr int kGroup = 13; // the home page's second quick call
constexpr int kQuickCallButton = 2167;

peer::Image Forced(peer::Image image)
{
    ForcePresetCrossoverFields(image);
    return image;
}

// lateMs: how long the processor takes over each answer.
class ProgramReplaced : public LinkedViewTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ResetSysSettings();
        ASSERT_TRUE(dir.isValid());
        core.SetCurrent(Forced(peer::FactoryProgram(1, "Room 1")));
        core.SetPreset(kGroup, Forced(peer::FactoryProgram(30, "Group 13")));
    }
    void TearDown() override
    {
        LinkedViewTest::TearDown();
        ResetSysSettings();
    }
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(ConnectToEnglishPeer(core, server));
        core.Faults().lateMs = GetParam();
    }

    void TypeOnOutput(int editId, const char* text)
    {
        view->SelectPage(4 + kOutput);
        TypeInto(view->OutputPage(), editId, text);
    }
    // The home page's quick call of the stored group.
    void CallGroup()
    {
        view->SelectPage(0);
        auto* call = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(kQuickCallButton));
        ASSERT_NE(call, nullptr);
        QTest::mouseClick(call, Qt::LeftButton, {}, QPoint(call->width() / 2, call->height() / 2));
        ASSERT_EQ(view->m_nBusy, 1) << "the call is on its way";
    }
    bool Steps(int n)
    {
        int taken = 0;
        return AdvanceUntil([&] { return ++taken > n; });
    }
    int ProcessorHighPass() const { return GetU16(core.Current().data() + OutBlockOffset(kOutput) + 16); }

    SeamGuard seams;
    QTemporaryDir dir;
    peer::CPeerCore core{1};
    peer::CPeerTcpServer server{core};
};

TEST_P(ProgramReplaced, ACrossoverTypedOfflineAndExportedReachesTheProcessorWhenImported)
{
    ShowView(kLinkNet, ConnectChoice{true, {}, 0}, true);
    TypeOnOutput(IDC_OUT_LPF_FREQ, "5000");
    TypeOnOutput(IDC_OUT_HPF_FREQ, "200");
    seams.dialogs->answers = {dir.filePath(QStringLiteral("desk.dia"))};
    view->ExportPreset();
    view.reset();

    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NE(ProcessorHighPass(), 200);
    seams.dialogs->answers = {dir.filePath(QStringLiteral("desk.dia"))};
    view->ImportPreset();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(view->m_pAudioData->GetOutData(kOutput)->GetFilter(CAudio_OutData::kHighPassIndex)->GetFreq(), 200);
    EXPECT_EQ(ProcessorHighPass(), 200);
    EXPECT_EQ(GetU16(core.Current().data() + OutBlockOffset(kOutput) + 20), 5000);
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
}

TEST_P(ProgramReplaced, AFileExportedWhileATypedCrossoverGoesOutImportsAtTheTypedValue)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    TypeOnOutput(IDC_OUT_HPF_FREQ, "1000");
    ASSERT_TRUE(AdvanceUntil([&] { return ProcessorHighPass() >= 80; }));
    ASSERT_LT(ProcessorHighPass(), 1000) << "the series is still on its way";
    seams.dialogs->answers = {dir.filePath(QStringLiteral("mid.dia"))};
    view->ExportPreset();
    ASSERT_TRUE(Idle());
    // Another program comes in between, then the file.
    ASSERT_NO_FATAL_FAILURE(CallGroup());
    ASSERT_TRUE(Idle());
    ASSERT_NE(ProcessorHighPass(), 1000);
    seams.dialogs->answers = {dir.filePath(QStringLiteral("mid.dia"))};
    view->ImportPreset();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(ProcessorHighPass(), 1000);
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
}

TEST_P(ProgramReplaced, AGroupCalledRightAfterAnEditIsTheGroupOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    TypeOnOutput(IDC_OUT_GAIN, "-6");
    ASSERT_NO_FATAL_FAILURE(CallGroup());
    ASSERT_TRUE(Idle());
    const BYTE* group = core.Preset(kGroup).data() + OutBlockOffset(kOutput);
    EXPECT_EQ(BlockBytes(core.Current().data() + OutBlockOffset(kOutput), kOutBlockSize),
              BlockBytes(group, kOutBlockSize));
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
    // An edit made once the group is there goes out as usual.
    TypeOnOutput(IDC_OUT_GAIN, "-3");
    ASSERT_TRUE(Idle());
    EXPECT_EQ(core.Current()[OutBlockOffset(kOutput) + 14], kChannelGainZero - 3);
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
}

TEST_P(ProgramReplaced, AGroupCalledAsATypedSeriesSendsItsLastFramesIsTheGroupOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    TypeOnOutput(IDC_OUT_HPF_FREQ, "1000");
    ASSERT_TRUE(AdvanceUntil([&] { return ProcessorHighPass() >= 500; }));
    ASSERT_NO_FATAL_FAILURE(CallGroup());
    ASSERT_TRUE(Idle());
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
}

TEST_P(ProgramReplaced, AnEffectPresetChosenRightAfterEffectEditsIsThePresetOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    view->SelectPage(2);
    TypeInto(view->EffectPage(), IDC_EFF_ECHO_DELAY_L, "180");
    TypeInto(view->EffectPage(), IDC_EFF_REVERB_TIME, "3");
    view->SelectPage(0);
    auto* preset = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id5431"));
    ASSERT_NE(preset, nullptr);
    QTest::mouseClick(preset, Qt::LeftButton, {}, QPoint(preset->width() / 2, preset->height() / 2));
    ASSERT_TRUE(Idle());
    const peer::EffectBlock& block = core.EffectPreset(24);
    EXPECT_EQ(BlockBytes(core.Current().data() + kEffectBlockOffset, 16), BlockBytes(block.data(), 16));
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndLate, ProgramReplaced, ::testing::Values(0, 700));

} // namespace
