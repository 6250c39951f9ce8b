// While the processor's program is not known yet (the read after connecting, an awaited call or effect preset),
// what the user did last is what the screen, the processor and each group saved after it hold: an effect
// preset's answer redraws the page shown and an open settings dialog, an edit made after pressing a call stays
// over the called program, an output pair ticked and unticked ends as the last click left it, and a call, an
// effect preset, a save and a file leave nothing of the program they replaced in the group. Over TCP and COM,
// on a first connect and on a reconnect, with the simulated processor holding values unlike the program's own;
// the groups are read back from the processor.
#include "SavesAroundFixture.h"

#include "app/DisplayDlg.h"
#include "app/SetupDlg.h"
#include "pages/EFFEQDlg.h"
#include "pages/NumSpin.h"
#include "pages/ValueRow.h"

#include <QAbstractButton>

#include <map>

namespace {

constexpr std::size_t kNoiseGate = 5; // of the effect block
constexpr int kMainLeftDelay = 55;    // unlike Main R's and the program's own

class WhatTheUserDidLast : public SavesAroundTest
{
protected:
    // The effect page, shown since before the answer came, as the processor now has the effect.
    void ExpectEffectPageShowsTheProcessor()
    {
        ASSERT_EQ(g_curPage.nPage, 2);
        const peer::Image now = Current();
        CEFFEQDlg* page = view->EffectPage();
        for (int i = 0; i < CEFFEQDlg::kParamRows; ++i)
            EXPECT_EQ(page->ParamRow(i)->Value(),
                      now[kEffectBlockOffset + static_cast<std::size_t>(CEFFEQDlg::ParamByte(i))])
                << "row " << i;
    }
    peer::EffectBlock Preset(int n)
    {
        return Peer([n](peer::CPeerCore& p) { return p.EffectPreset(n); });
    }
    // Ticks or unticks "Link MAIN_LR" (a click on the box) in the settings dialog.
    void ClickMainLink() { LinkMainInSettings(*view); }
    int MainRightDelay() { return GetU16(Current().data() + OutBlockOffset(1) + kOutDelay); }
    static void SetMainLeftDelay(peer::Image& image) { SetDelay(image, 0, kMainLeftDelay); }
    int BlockWritesOf(int output)
    {
        int n = 0;
        for (const peer::PeerFrame& f : Received())
            n += f.command == CMD_WRITE_BLOCK && f.block == BLOCK_OUTPUT && f.channel == output ? 1 : 0;
        return n;
    }
    // The output reached the processor once: whole in a block write or item by item, never both and no item
    // twice (but its crossovers' item, which steps toward its frequencies).
    void ExpectWentOutOnce(int output)
    {
        constexpr int kCrossoverItem = 2;
        const int blocks = BlockWritesOf(output);
        EXPECT_LE(blocks, 1);
        std::map<int, int> items;
        for (const peer::PeerFrame& f : Received())
            if (f.command == CMD_WRITE_ITEM && f.block == BLOCK_OUTPUT && f.channel == output)
                ++items[f.item];
        for (const auto& [item, n] : items) {
            if (item != kCrossoverItem) {
                EXPECT_EQ(n + blocks, 1) << "item " << item;
            }
        }
    }
};

TEST_P(WhatTheUserDidLast, AnEffectPresetsAnswerRedrawsThePageShownDuringAndAfterTheRead)
{
    ASSERT_NE(Preset(24), Preset(26));
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ClickOnHome(5431)); // preset 24
    view->SelectPage(2);
    ASSERT_NO_FATAL_FAILURE(Settle());
    ExpectEffectPageShowsTheProcessor();

    // After the read: the page is opened before the answer comes.
    ASSERT_NO_FATAL_FAILURE(ClickOnHome(5432)); // preset 26
    view->SelectPage(2);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(BlockBytes(Current().data() + kEffectBlockOffset, kEffectBlockSize),
              BlockBytes(Preset(26).data(), kEffectBlockSize));
    ExpectEffectPageShowsTheProcessor();
    ExpectAgreement();
}

// The settings dialog, open while the answer comes, shows the preset's noise gate, and a spin step goes from it.
TEST_P(WhatTheUserDidLast, AnEffectPresetsAnswerRedrawsAnOpenSettingsDialog)
{
    const int presetGate = Preset(24)[kNoiseGate];
    Connect([presetGate](peer::Image& image) {
        image[kEffectBlockOffset + kNoiseGate] = static_cast<BYTE>(presetGate + 20);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(view->m_pAudioData->GetEffectData(0)->GetNoiseGate(), presetGate);
    ASSERT_NO_FATAL_FAILURE(ClickOnHome(5431));
    int shown = -1;
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        ASSERT_TRUE(Until([&] { return ProgramRead() && !view->Link()->Gate().IsAwaiting(); }));
        QCoreApplication::processEvents();
        shown = d.NoiseGateRow()->Value();
        const QPoint up(d.NoiseGateRow()->Spin()->width() / 2, 2);
        QTest::mousePress(d.NoiseGateRow()->Spin(), Qt::LeftButton, {}, up);
        QTest::mouseRelease(d.NoiseGateRow()->Spin(), Qt::LeftButton, {}, up);
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(shown, presetGate);
    EXPECT_EQ(Current()[kEffectBlockOffset + kNoiseGate], presetGate + 1) << "the step went from the preset's";
    ExpectAgreement();
}

// An effect value typed after the preset was pressed, before its effect came, stays over the preset's effect,
// on screen and on the processor; the rest of the effect is the preset's.
TEST_P(WhatTheUserDidLast, AnEffectEditAfterAnEffectPresetStaysOverItsEffect)
{
    const peer::EffectBlock preset = Preset(24);
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ClickOnHome(5431));
    view->SelectPage(2);
    CValueRow* row = view->EffectPage()->ParamRow(0);
    const auto at = kEffectBlockOffset + static_cast<std::size_t>(CEFFEQDlg::ParamByte(0));
    const int typed = preset[static_cast<std::size_t>(CEFFEQDlg::ParamByte(0))] == 7 ? 8 : 7;
    TypeRow(row, std::to_string(typed).c_str());
    ASSERT_EQ(row->Value(), typed);
    ASSERT_NO_FATAL_FAILURE(Settle());

    EXPECT_EQ(row->Value(), typed);
    peer::Image expected = Current();
    std::copy(preset.begin(), preset.end(), expected.begin() + kEffectBlockOffset);
    expected[at] = static_cast<BYTE>(typed);
    EXPECT_EQ(BlockBytes(Current().data() + kEffectBlockOffset, kEffectBlockSize),
              BlockBytes(expected.data() + kEffectBlockOffset, kEffectBlockSize));
    ExpectEffectPageShowsTheProcessor();
    ExpectAgreement();
}

// Text still being typed into an effect value when the preset's effect comes stays in its box; Enter then takes
// it over the preset's effect.
TEST_P(WhatTheUserDidLast, TextTypedAsAnEffectPresetsAnswerComesStaysInItsBox)
{
    const peer::EffectBlock preset = Preset(24);
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(ClickOnHome(5431));
    view->SelectPage(2);
    CValueRow* row = view->EffectPage()->ParamRow(0);
    const int typed = preset[static_cast<std::size_t>(CEFFEQDlg::ParamByte(0))] == 7 ? 8 : 7;
    // The busy notice came up with the preset and took the focus; the user clicks back into the main window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->BusyNotice()));
    QCoreApplication::processEvents();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::mouseClick(row->Edit(), Qt::LeftButton);
    QTest::keyClick(row->Edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(row->Edit(), QString::number(typed));
    ASSERT_TRUE(Until([&] { return ProgramRead() && !view->Link()->Gate().IsAwaiting(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(row->Edit()->IsTyping());
    EXPECT_EQ(row->Edit()->text(), QString::number(typed));
    EXPECT_EQ(view->EffectPage()->ParamRow(1)->Value(), preset[static_cast<std::size_t>(CEFFEQDlg::ParamByte(1))])
        << "the rest of the page shows the preset";
    QTest::keyClick(row->Edit(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(Settle());

    EXPECT_EQ(Current()[kEffectBlockOffset + static_cast<std::size_t>(CEFFEQDlg::ParamByte(0))], typed);
    ExpectAgreement();
}

// Typed after the call was pressed, before its program came: the delay stays on screen, goes to the processor,
// and is in the group saved after it.
TEST_P(WhatTheUserDidLast, AnEditAfterACallStaysOverTheCalledProgram)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    const peer::Image called = Group(5);
    CallGroup(5);
    TypeOnOutput(0, IDC_OUT_DELAY, kTypedDelay);
    const int typed = Shown(0).GetDelay();
    SaveGroup(7);
    ASSERT_NO_FATAL_FAILURE(Settle());

    EXPECT_EQ(Shown(0).GetDelay(), typed);
    peer::Image expected = called;
    SetDelay(expected, 0, typed);
    ExpectGroup(Group(7), expected);
    ExpectGroup(Current(), expected);
    ExpectAgreement();

    // After the read: typed before the call's answer came, then saved.
    const peer::Image second = Group(4);
    CallGroup(4);
    TypeOnOutput(5, IDC_OUT_DELAY, kTypedDelay);
    const int typedAfter = Shown(5).GetDelay();
    SaveGroup(8);
    ASSERT_NO_FATAL_FAILURE(Settle());
    peer::Image expectedAfter = second;
    SetDelay(expectedAfter, 5, typedAfter);
    ExpectGroup(Group(8), expectedAfter);
    ExpectGroup(Current(), expectedAfter);
    ExpectAgreement();
}

// Ticked and unticked during the read: Main R is the linked copy of the processor's Main L, as the same clicks
// give after the read, in the screen, the processor and the group saved after them.
TEST_P(WhatTheUserDidLast, AnOutputPairTickedAndUntickedEndsAsTheLastClickLeftIt)
{
    Connect(SetMainLeftDelay);
    ASSERT_FALSE(HasFatalFailure());
    ClickMainLink();
    ClickMainLink();
    SaveGroup(7);
    ASSERT_NO_FATAL_FAILURE(Settle());

    EXPECT_FALSE(OutputsLinked(0, 1));
    EXPECT_EQ(Shown(1).GetDelay(), kMainLeftDelay);
    EXPECT_EQ(MainRightDelay(), kMainLeftDelay);
    ExpectGroup(Group(7), Current());
    ExpectAgreement();
}

// Ticked during the read and left linked: Main R goes out whole, once, as the linked copy of the processor's
// Main L.
TEST_P(WhatTheUserDidLast, AnOutputPairLinkedDuringTheReadGoesOutOnce)
{
    Connect(SetMainLeftDelay);
    ASSERT_FALSE(HasFatalFailure());
    ClickMainLink();
    ASSERT_NO_FATAL_FAILURE(Settle());

    EXPECT_TRUE(OutputsLinked(0, 1));
    EXPECT_EQ(MainRightDelay(), kMainLeftDelay);
    EXPECT_EQ(BlockWritesOf(1), 1);
    ExpectWentOutOnce(1);
    ExpectAgreement();
}

// Linked in the session before, then unticked and ticked again during the read: the pair ends linked.
using LinkedBefore = WhatTheUserDidLast;

TEST_P(LinkedBefore, AnOutputPairUntickedAndTickedAgainDuringTheReadEndsLinked)
{
    SetProcessorGroups();
    ClickConnect();
    ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
    ASSERT_TRUE(Idle());
    ClickMainLink();
    ASSERT_TRUE(Idle());
    ClickConnect();
    ASSERT_EQ(view->m_nConnected, 0);
    ASSERT_TRUE(OutputsLinked(0, 1));
    SetProcessor();
    SetCurrentApart(SetMainLeftDelay);
    ConnectAndStep(3);
    ASSERT_FALSE(HasFatalFailure());
    ClickMainLink();
    ClickMainLink();
    SaveGroup(7);
    ASSERT_NO_FATAL_FAILURE(Settle());

    EXPECT_TRUE(OutputsLinked(0, 1));
    EXPECT_EQ(Shown(1).GetDelay(), kMainLeftDelay);
    EXPECT_EQ(MainRightDelay(), kMainLeftDelay);
    ExpectWentOutOnce(1);
    ExpectGroup(Group(7), Current());
    ExpectAgreement();
}

// A call, an effect preset, a save and then a file, all during the read: the group holds the called program
// with the preset's effect; screen and processor end on the file.
TEST_P(WhatTheUserDidLast, ACallAnEffectPresetASaveAndAFileLeaveNothingOfTheReplacedProgramInTheGroup)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    const QString file = WriteFile();
    peer::Image expected = Group(5);
    const peer::EffectBlock effect = Preset(24);
    std::copy(effect.begin(), effect.end(), expected.begin() + kEffectBlockOffset);
    std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(InBlockOffset(kInputC) + peer::kInEffectModeOffset),
                peer::kInEffectModeBytes, static_cast<BYTE>(peer::EffectPresetMode(24)));
    CallGroup(5);
    ASSERT_NO_FATAL_FAILURE(ClickOnHome(5431));
    SaveGroup(7);
    Import(file);
    ASSERT_NO_FATAL_FAILURE(Settle());

    ExpectGroup(Group(7), expected);
    EXPECT_EQ(Shown(kFileOutput).GetDelay(), kFileDelay);
    ExpectAgreement();
}

INSTANTIATE_TEST_SUITE_P(Links, WhatTheUserDidLast,
                         ::testing::Combine(::testing::Values(Route::Network, Route::Com),
                                            ::testing::ValuesIn(kConnects)),
                         RouteAndCaseName<ConnectCase>);
INSTANTIATE_TEST_SUITE_P(Links, LinkedBefore,
                         ::testing::Combine(::testing::Values(Route::Network, Route::Com),
                                            ::testing::Values(ConnectCase{"Reconnect", true})),
                         RouteAndCaseName<ConnectCase>);

} // namespace
