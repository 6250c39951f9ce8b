// A group saved while the program is still being read after connecting keeps its place among the user's
// requests: it stores the processor's program with the edit made before the save, and what the user asks after
// it (a call, a program file, another edit, an effect preset) reaches the processor after it. Over TCP to the
// simulated processor on loopback (the link's pump clock stepped by the test) and over COM on a
// pseudo-terminal, on a first connect and on a reconnect after the processor's values changed. Each case ends
// with the screen and the processor agreeing block by block and the settings equal.
#include "DialogScript.h"
#include "ReadAfterConnectFixture.h"
#include "ScreenAndProcessor.h"

#include "app/SystemDlg.h"
#include "link/DeviceRequests.h"
#include "model/Archive.h"
#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_OutData.h"
#include "model/FileBytes.h"
#include "model/ProgramSerialize.h"
#include "pages/VeltroDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "platform/FileName.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kOutput = 2;
constexpr int kSaved = 3;  // the user group saved into
constexpr int kCalled = 5; // the user group called after the save
constexpr int kSecond = 4; // the user group saved into after the edit that follows the first save
constexpr int kTypedGain = -3;
constexpr int kTypedDelay = 40; // typed after the save
constexpr int kFileGain = 31;
constexpr int kEffectPreset = 24; // the home page's first effect preset button
constexpr std::size_t kOutGain = 14;
constexpr std::size_t kOutDelay = 12;

// What the user asks after the save: an edit and another save set the gain back to what the screen showed
// at the read and type a delay, so the second group holds a value changed back since the first went out.
enum class After { Call, Import, Edit, EffectPreset, EditAndSave };

struct AfterCase
{
    const char* name;
    After after;
    bool reconnect;
};

class SaveKeepsItsPlace : public RouteAndCase<ReadAfterConnectTest, AfterCase>
{
protected:
    // The processor's output gain, in its program; its user groups hold programs of their own.
    void SetProcessorOutput(int dB)
    {
        Peer([dB](peer::CPeerCore& p) {
            peer::Image image = p.Current();
            image[OutBlockOffset(kOutput) + kOutGain] = static_cast<BYTE>(kChannelGainZero + dB);
            p.SetCurrent(image);
            for (const int group : {kSaved, kCalled}) {
                peer::Image stored = peer::FactoryProgram(group + 20, "Group");
                ForcePresetCrossoverFields(stored);
                p.SetPreset(group, stored);
            }
            return 0;
        });
    }
    // The preset group dialog on `row`, pressing its button `buttonId`.
    void PresetGroups(int barButton, int row, int buttonId)
    {
        ScriptDialogs<CSystemDlg>([row, buttonId](CSystemDlg& d) {
            QTableWidget* list = d.List();
            const QRect cell = list->visualItemRect(list->item(row, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("id%1").arg(buttonId)), Qt::LeftButton);
        });
        QTest::mouseClick(view->Button(barButton), Qt::LeftButton);
    }
    QString WriteFile()
    {
        CAudio_Data program;
        program.SetProgramName("From file");
        program.GetOutData(kOutput)->SetGain(kFileGain);
        program.GetOutData(kOutput)->SetDelay(123);
        program.GetInData(kInputC)->SetSourceSelector(Current()[InBlockOffset(kInputC) + 10]);
        ArchiveWriter ar;
        Serialize(ar, program);
        const QString path = dir.filePath(QStringLiteral("file.dia"));
        EXPECT_EQ(WriteFileReplacing(LocalFileName(path), ar.Bytes()), FileError::None);
        return path;
    }
    void ClickOnHome(int id)
    {
        view->SelectPage(0);
        auto* button = view->HomePage()->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    }
    // The processor's stored group as the frames it received left it.
    peer::Image Group(int n)
    {
        return Peer([n](peer::CPeerCore& p) { return p.Preset(n); });
    }

    SeamGuard seams;
    QTemporaryDir dir;
};

TEST_P(SaveKeepsItsPlace, TheGroupHoldsWhatCameBeforeTheSaveAndTheRestFollowsIt)
{
    const AfterCase& c = TheCase();
    SetProcessorOutput(-7);
    if (c.reconnect) {
        ASSERT_NO_FATAL_FAILURE(SessionBefore(kOutput, IDC_OUT_DELAY, "30", [&] { SetProcessorOutput(-12); }));
    }
    // What the saved group must hold: the processor's program with the gain typed before the save.
    peer::Image expected = Current();
    expected[OutBlockOffset(kOutput) + kOutGain] = static_cast<BYTE>(kChannelGainZero + kTypedGain);
    const QString file = WriteFile();
    const peer::EffectBlock effect = Peer([](peer::CPeerCore& p) {
        p.ClearReceived();
        return p.EffectPreset(kEffectPreset);
    });

    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    ASSERT_TRUE(view->Link()->Gate().AwaitsRead());
    view->SelectPage(4 + kOutput);
    const int shownGain = view->m_pAudioData->GetOutData(kOutput)->GetGain();
    TypeInto(view->OutputPage(), IDC_OUT_GAIN, std::to_string(kTypedGain).c_str());
    PresetGroups(IDC_PRESET_SAVE, kSaved - 1, 2167);
    switch (c.after) {
    case After::Call: PresetGroups(IDC_PRESET_CALL, kCalled + 9, 2166); break;
    case After::Import:
        seams.dialogs->answers = {file};
        QTest::mouseClick(view->Button(IDC_IMPORT), Qt::LeftButton);
        break;
    case After::Edit:
        view->SelectPage(4 + kOutput);
        TypeInto(view->OutputPage(), IDC_OUT_DELAY, std::to_string(kTypedDelay).c_str());
        break;
    case After::EffectPreset: ASSERT_NO_FATAL_FAILURE(ClickOnHome(5431)); break;
    case After::EditAndSave:
        TypeInto(view->OutputPage(), IDC_OUT_GAIN, std::to_string(shownGain - kChannelGainZero).c_str());
        TypeInto(view->OutputPage(), IDC_OUT_DELAY, std::to_string(kTypedDelay).c_str());
        PresetGroups(IDC_PRESET_SAVE, kSecond - 1, 2167);
        break;
    }
    ASSERT_FALSE(ProgramRead()) << "all was asked during the read";

    ASSERT_TRUE(Until([&] { return ProgramRead() && !view->Link()->Gate().IsAwaiting(); }));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Until([&] { return !view->Requests()->IsSavePending() && QueueIdle(); }));
    QCoreApplication::processEvents();

    {
        SCOPED_TRACE("the saved group");
        EXPECT_EQ(BlockBytes(Group(kSaved).data(), kDevicePresetPayloadSize),
                  BlockBytes(expected.data(), kDevicePresetPayloadSize));
    }
    CAudio_Data& screen = *view->m_pAudioData;
    const CAudio_OutData& out = *screen.GetOutData(kOutput);
    switch (c.after) {
    case After::Call: {
        const peer::Image called = Group(kCalled);
        EXPECT_EQ(BlockBytes(Current().data(), kDevicePresetPayloadSize),
                  BlockBytes(called.data(), kDevicePresetPayloadSize));
        EXPECT_EQ(notifier.rec->Texts().count(QStringLiteral("You readed the User group reported %1!").arg(kCalled)), 1)
            << notifier.rec->Texts().join('|').toStdString();
        break;
    }
    case After::Import:
        EXPECT_EQ(out.GetGain(), kFileGain);
        EXPECT_EQ(out.GetDelay(), 123);
        break;
    case After::Edit:
        EXPECT_EQ(out.GetGain(), kChannelGainZero + kTypedGain);
        EXPECT_NE(out.GetDelay(), GetU16(expected.data() + OutBlockOffset(kOutput) + kOutDelay))
            << "the delay typed after the save is on both sides, not in the group";
        break;
    case After::EffectPreset:
        EXPECT_EQ(BlockBytes(Current().data() + kEffectBlockOffset, kEffectBlockSize),
                  BlockBytes(effect.data(), kEffectBlockSize));
        break;
    case After::EditAndSave: {
        EXPECT_EQ(out.GetGain(), shownGain);
        peer::Image second = expected;
        second[OutBlockOffset(kOutput) + kOutGain] = static_cast<BYTE>(shownGain);
        PutU16(second.data() + OutBlockOffset(kOutput) + kOutDelay, out.GetDelay());
        SCOPED_TRACE("the second group");
        EXPECT_EQ(BlockBytes(Group(kSecond).data(), kDevicePresetPayloadSize),
                  BlockBytes(second.data(), kDevicePresetPayloadSize));
        break;
    }
    }
    ExpectScreenIsProcessor(screen, Current());
    const peer::SystemValues theirs = System();
    EXPECT_EQ(BlockBytes(g_sysSettings.data(), kSysSettingsSize), BlockBytes(theirs.data(), kSysSettingsSize));
}

const AfterCase kCases[] = {
    {"CallOnAFirstConnect", After::Call, false},
    {"CallOnAReconnect", After::Call, true},
    {"ImportOnAFirstConnect", After::Import, false},
    {"ImportOnAReconnect", After::Import, true},
    {"EditOnAFirstConnect", After::Edit, false},
    {"EditOnAReconnect", After::Edit, true},
    {"EffectPresetOnAFirstConnect", After::EffectPreset, false},
    {"EffectPresetOnAReconnect", After::EffectPreset, true},
    {"EditAndSaveOnAFirstConnect", After::EditAndSave, false},
    {"EditAndSaveOnAReconnect", After::EditAndSave, true},
};

INSTANTIATE_TEST_SUITE_P(Links, SaveKeepsItsPlace,
                         ::testing::Combine(::testing::Values(Route::Network, Route::Com), ::testing::ValuesIn(kCases)),
                         RouteAndCaseName<AfterCase>);

} // namespace
