// After a call, an effect preset or a program file import, the processor holds what the screen shows: over
// TCP to the simulated processor on loopback, whose stored group and current program differ, with the
// processor answering at once and late.
#include "DialogScript.h"
#include "LinkedViewFixture.h"
#include "ProgramFile.h"
#include "ScreenAndProcessor.h"
#include "SettingsSteps.h"

#include "app/SetupDlg.h"
#include "app/SystemDlg.h"
#include "link/CommandMessages.h"
#include "link/DeviceRequests.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/Archive.h"
#include "model/AudioDoc.h"
#include "model/FileBytes.h"
#include "model/ProgramSerialize.h"
#include "model/SystemTables.h"
#include "pages/EFFEQDlg.h"
#include "pages/NumEdit.h"
#include "pages/VeltroDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "platform/FileName.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

namespace {

constexpr int kOutput = 2;
constexpr int kFileGain = 31; // the output gain the file holds
constexpr int kGroup = 13;    // the home page's second quick call
constexpr int kQuickCallButton = 2167;

peer::Image Forced(peer::Image image)
{
    ForcePresetCrossoverFields(image);
    return image;
}

// Counts the parser's messages of one kind as the view handles them.
class MessageCount : public QObject
{
public:
    MessageCount(QObject* view, UINT msg) : m_msg(msg) { view->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == WinMessageEvent::EventType() && static_cast<WinMessageEvent*>(e)->msg == m_msg)
            ++count;
        return false;
    }
    int count = 0;

private:
    UINT m_msg;
};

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
    // Screen and processor start on the group, unlike the file.
    void StartOnTheGroup()
    {
        ASSERT_NO_FATAL_FAILURE(CallGroup());
        ASSERT_TRUE(Idle());
        ASSERT_NE(view->m_pAudioData->GetOutData(kOutput)->GetGain(), kFileGain);
    }
    bool Steps(int n)
    {
        int taken = 0;
        return AdvanceUntil([&] { return ++taken > n; });
    }
    int ProcessorHighPass() const { return GetU16(core.Current().data() + OutBlockOffset(kOutput) + 16); }
    void ClickEffectPreset()
    {
        view->SelectPage(0);
        auto* preset = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id5431"));
        ASSERT_NE(preset, nullptr);
        QTest::mouseClick(preset, Qt::LeftButton, {}, QPoint(preset->width() / 2, preset->height() / 2));
    }

    // Shows the view and opens the link to the processor, which speaks English and is on `source`; the
    // program is still to be read. The names and system values come at once: only the program and what
    // follows it race the user here.
    void StartConnecting(BYTE source)
    {
        peer::SystemValues sys = peer::FactorySystemValues();
        sys[kSysLanguageByte] = 0;
        sys[kSysSourceByte] = source;
        core.SetSystem(sys);
        core.Faults().lateMs = GetParam();
        core.Faults().promptOf = CMD_READ_ITEM;
        if (server.Port() == 0) {
            ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
        }
        ShowView(kLinkNet, ConnectChoice{true, {}, 0}, true);
        g_strNetIp = QStringLiteral("127.0.0.1");
        g_nNetPort = server.Port();
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
    }

    // A program file unlike both the screen's program and the processor's, in every kind of block.
    QString WriteFile()
    {
        return WriteProgramFile(dir, [](CAudio_Data& program) {
            program.GetOutData(kOutput)->SetGain(kFileGain);
            program.GetOutData(kOutput)->SetDelay(123);
            program.GetOutData(kOutput)->GetFilter(CAudio_OutData::kHighPassIndex)->SetFreq(315);
            program.GetEffectData(0)->SetNoiseGate(77);
            program.GetInData(kInputC)->SetSourceSelector(0x21); // BGM on HDMI 3
        });
    }
    // The user presses Import and picks `path`.
    void ClickImport(const QString& path)
    {
        seams.dialogs->answers = {path};
        QTest::mouseClick(view->Button(IDC_IMPORT), Qt::LeftButton);
    }
    // Imports the file, then lets everything settle (and `settled` hold): the screen shows the file and the
    // processor holds it.
    void ImportAndExpectTheFileOnBothSides(
        const QString& path, const std::function<bool()>& settled = [] { return true; })
    {
        ClickImport(path);
        const CAudio_OutData* out = view->m_pAudioData->GetOutData(kOutput);
        ASSERT_EQ(out->GetGain(), kFileGain);
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(AdvanceUntil([&] { return settled() && !view->Link()->Gate().IsAwaiting() && QueueIdle(); }));
        EXPECT_EQ(out->GetGain(), kFileGain) << "the screen still shows the file";
        EXPECT_EQ(out->GetDelay(), 123);
        EXPECT_EQ(view->m_pAudioData->GetEffectData(0)->GetNoiseGate(), 77);
        EXPECT_EQ(view->m_pAudioData->GetInData(kInputC)->GetSourceSelector(), 0x21);
        EXPECT_EQ(g_sysSettings[kSysSourceByte], 0x21);
        EXPECT_EQ(core.System()[kSysSourceByte], 0x21);
        EXPECT_EQ(ProcessorHighPass(), 315);
        ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
    }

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
    ClickImport(dir.filePath(QStringLiteral("desk.dia")));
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
    ClickImport(dir.filePath(QStringLiteral("mid.dia")));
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

// A file imported while a request that brings the program or the effect is still awaited is what both sides
// end on: the awaited answer no longer replaces it.
TEST_P(ProgramReplaced, AFileImportedWhileAProgramOrEffectIsAwaitedEndsOnBothSides)
{
    struct Case
    {
        const char* what;
        std::function<void()> awaited; // what runs when the file is imported
    };
    const Case cases[] = {
        {"a call", [this] { CallGroup(); }},
        {"an effect preset", [this] { ClickEffectPreset(); }},
        {"a call and an effect preset",
         [this] {
             CallGroup();
             ClickEffectPreset();
         }},
    };
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString path = WriteFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartOnTheGroup());
        ASSERT_NO_FATAL_FAILURE(c.awaited());
        ASSERT_TRUE(view->Link()->Gate().IsAwaiting());
        ASSERT_NO_FATAL_FAILURE(ImportAndExpectTheFileOnBothSides(path));
    }
}

// The same while the program is still being read after connecting: right as the link opened, before any
// answer, and when only the read of the program itself is left.
TEST_P(ProgramReplaced, AFileImportedWhileTheProgramIsReadAfterConnectingEndsOnBothSides)
{
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "late in the read" : "right after connecting");
        core.SetCurrent(Forced(peer::FactoryProgram(late ? 4 : 5, "Room")));
        const QString path = WriteFile();
        ASSERT_NO_FATAL_FAILURE(StartConnecting(0x02)); // Optical on HDMI 1
        const auto readIsNext = [&] {
            const CSendData* head = view->GetCommand()->GetHead();
            return head && head->GetCommand() == CMD_READ_PRESET;
        };
        if (late) {
            ASSERT_TRUE(AdvanceUntil(readIsNext));
        }
        ASSERT_TRUE(view->Link()->Gate().IsAwaiting());
        ASSERT_NO_FATAL_FAILURE(ImportAndExpectTheFileOnBothSides(path));
        view.reset();
        ResetSysSettings();
    }
}

// A call or an effect preset that the processor answers twice (the copy at once or as late again as the
// answer), with a file imported while it is awaited: neither copy replaces the file, on screen or on the
// processor.
TEST_P(ProgramReplaced, AnAnswerThatComesTwiceWhileAFileIsImportedLeavesTheFileOnBothSides)
{
    struct Case
    {
        const char* what;
        BYTE command;
        UINT message; // what each copy tells the view
        std::function<void()> request;
    };
    const Case cases[] = {
        {"a call", CMD_RECALL_PRESET, WM_DEVICE_PRESET_RECEIVED, [this] { CallGroup(); }},
        {"an effect preset", CMD_EFFECT_PRESET, WM_EFFECT_BLOCK_RECEIVED, [this] { ClickEffectPreset(); }},
    };
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString path = WriteFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartOnTheGroup());
        const MessageCount copies(view.get(), c.message);
        peer::PeerFaults& f = core.Faults();
        f.duplicate = 1;
        f.duplicateOf = c.command;
        f.duplicateGapMs = GetParam();
        ASSERT_NO_FATAL_FAILURE(c.request());
        ASSERT_TRUE(view->Link()->Gate().IsAwaiting());
        ASSERT_NO_FATAL_FAILURE(ImportAndExpectTheFileOnBothSides(path, [&] { return copies.count == 2; }));
    }
}

// The processor answers the read after connecting twice (the copy at once or as late again as the answer),
// with the output's gain typed while the read is awaited: the copy takes neither the typed gain nor anything
// else from the screen, and screen and processor agree.
TEST_P(ProgramReplaced, AReadAnsweredTwiceKeepsWhatWasTypedDuringItOnBothSides)
{
    core.SetCurrent(Forced(peer::FactoryProgram(4, "Room")));
    peer::PeerFaults& f = core.Faults();
    f.duplicate = 1;
    f.duplicateOf = CMD_READ_PRESET;
    f.duplicateGapMs = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartConnecting(0x02));
    const MessageCount copies(view.get(), WM_DEVICE_PRESET_RECEIVED);
    ASSERT_TRUE(view->Link()->Gate().AwaitsRead());
    TypeOnOutput(IDC_OUT_GAIN, "-3");
    ASSERT_TRUE(AdvanceUntil([&] { return copies.count == 2 && QueueIdle(); }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(view->m_pAudioData->GetOutData(kOutput)->GetGain(), kChannelGainZero - 3);
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
    EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(core.System().data(), kSysSettingsSize));
}

// An effect preset chosen while a called group is on its way is the effect on both sides, input C's
// effect-mode bytes among it.
TEST_P(ProgramReplaced, AnEffectPresetChosenWhileAGroupIsCalledIsThePresetOnBothSides)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(CallGroup());
    ASSERT_NO_FATAL_FAILURE(ClickEffectPreset());
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(AdvanceUntil([&] { return !view->Link()->Gate().IsAwaiting() && QueueIdle(); }));
    const BYTE* inputC = core.Current().data() + InBlockOffset(kInputC);
    EXPECT_EQ(BlockBytes(inputC + 11, 3), (std::vector<BYTE>{4, 4, 4})) << "the preset's mode";
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
}

// A save queued behind the read after connecting, with a pair linked meanwhile whose frame the read's answer
// takes out of the queue: the save is told by its own frames, and a refusal of its first one is told alone.
TEST_P(ProgramReplaced, ASaveBehindTheReadWhoseFirstFrameIsRefusedIsToldOnlyAsNotSaved)
{
    const QString path = WriteFile();
    ASSERT_NO_FATAL_FAILURE(StartConnecting(0x00));
    ASSERT_TRUE(AdvanceUntil([&] { return view->GetCommand()->GetHead()->GetCommand() == CMD_READ_PRESET; }));
    DialogRunnerGuard runner;
    LinkMainInSettings(*view);
    ClickImport(path);
    const auto saveIsNext = [&] {
        const CSendData* head = view->GetCommand()->GetHead();
        return head->IsPending() && head->GetCommand() == CMD_WRITE_ITEM && head->GetData()[kFrameOffBlock] == 6;
    };
    ASSERT_TRUE(AdvanceUntil(saveIsNext));
    core.Faults().refuse = 1;
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(AdvanceUntil([&] { return !view->Requests()->IsSavePending(); }));
    QCoreApplication::processEvents();
    const QStringList told = notifier.rec->Texts();
    EXPECT_EQ(told.count(QString::fromUtf8(CDeviceRequests::kSaveFailedEnglish)), 1) << told.join('|').toStdString();
    EXPECT_FALSE(told.contains(QString::fromUtf8(CDeviceRequests::kSavedEnglish))) << "refused is not also saved";
    ExpectScreenIsProcessor(*view->m_pAudioData, core.Current());
}

// A call made through the preset group dialog is confirmed only once its program loaded, in the language the
// screen shows then: not when a file imported while it was awaited made its answer obsolete, and in Chinese when
// the screen turned Chinese while it was awaited.
TEST_P(ProgramReplaced, ACallIsConfirmedOnlyWhenItsProgramLoadedInTheLanguageOfThatMoment)
{
    const QString english = QStringLiteral("You readed the Sys group reported %1!").arg(kGroup - 10);
    const QString chinese = QString::fromUtf8("您读取的是第%1组系统数据!").arg(kGroup - 10);
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString path = WriteFile();
    for (const bool import : {true, false}) {
        SCOPED_TRACE(import ? "a file imported meanwhile" : "the language switched meanwhile");
        ScriptDialogs<CSystemDlg>([](CSystemDlg& d) {
            QTableWidget* list = d.List();
            const QRect cell = list->visualItemRect(list->item(kGroup - 11, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("id2166")), Qt::LeftButton);
        });
        QTest::mouseClick(view->Button(IDC_PRESET_CALL), Qt::LeftButton);
        ASSERT_TRUE(view->Link()->Gate().IsAwaiting());
        if (import) {
            ASSERT_NO_FATAL_FAILURE(ImportAndExpectTheFileOnBothSides(path));
        } else {
            g_nLanguage = 1;
            view->ApplyLanguage();
            ASSERT_TRUE(AdvanceUntil([&] { return !view->Link()->Gate().IsAwaiting() && QueueIdle(); }));
            ExpectScreenIsProcessor(*view->m_pAudioData, core.Preset(kGroup));
        }
        QCoreApplication::processEvents();
        const QStringList told = notifier.rec->Texts();
        EXPECT_EQ(told.count(chinese), import ? 0 : 1) << told.join('|').toStdString();
        EXPECT_EQ(told.count(english), 0) << told.join('|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndLate, ProgramReplaced, ::testing::Values(0, 700));

} // namespace
