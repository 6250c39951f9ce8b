// A group saved while the program is still being read after connecting keeps its place among the user's
// requests: it stores the processor's program with the edit made before the save, and what the user asks after
// it (a call, a program file, another edit, an effect preset) reaches the processor after it. Over TCP to the
// simulated processor on loopback (the link's pump clock stepped by the test) and over COM on a
// pseudo-terminal, on a first connect and on a reconnect after the processor's values changed. Each case ends
// with the screen and the processor agreeing block by block and the settings equal.
#include "SaveStepsFixture.h"
#include "ScreenAndProcessor.h"

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_OutData.h"
#include "pages/VeltroDlg.h"
#include "pages/VeltroOutEQDlg.h"

#include <string>
#include <vector>

namespace {

constexpr int kOutput = SaveStepsTest::kFileOutput;
constexpr int kSaved = 3;  // the user group saved into
constexpr int kCalled = 5; // the user group called after the save
constexpr int kSecond = 4; // the user group saved into after the edit that follows the first save
constexpr int kTypedGain = -3;
constexpr int kTypedDelay = 40; // typed after the save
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

class SaveKeepsItsPlace : public RouteAndCase<SaveStepsTest, AfterCase>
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
    SaveGroup(kSaved);
    switch (c.after) {
    case After::Call: CallGroup(kCalled); break;
    case After::Import: Import(file); break;
    case After::Edit:
        view->SelectPage(4 + kOutput);
        TypeInto(view->OutputPage(), IDC_OUT_DELAY, std::to_string(kTypedDelay).c_str());
        break;
    case After::EffectPreset: ASSERT_NO_FATAL_FAILURE(ClickOnHome(kEffectPresetButton)); break;
    case After::EditAndSave:
        TypeInto(view->OutputPage(), IDC_OUT_GAIN, std::to_string(shownGain - kChannelGainZero).c_str());
        TypeInto(view->OutputPage(), IDC_OUT_DELAY, std::to_string(kTypedDelay).c_str());
        SaveGroup(kSecond);
        break;
    }
    ASSERT_FALSE(ProgramRead()) << "all was asked during the read";

    ASSERT_NO_FATAL_FAILURE(Settle());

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
        EXPECT_EQ(out.GetDelay(), kFileDelay);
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
