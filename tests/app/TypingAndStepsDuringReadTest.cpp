// What the user types and steps while the processor's values are still being read after connecting, on a
// first connect and on a reconnect after the processor's values changed: text being typed stays in its box
// and is sent when the user is done with it; the settings dialog puts what arrived through its rules and its
// controls follow; a step (volume button, spin arrow, FBX) waits for the value it steps from, shown held, and
// then steps from the processor's. Each case ends with the screen and the processor agreeing block by block
// and the settings record equal to the processor's.
#include "StepsDuringReadFixture.h"

#include "app/DisplayDlg.h"
#include "app/SetupDlg.h"
#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"
#include "model/Audio_Data.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "pages/NumSpin.h"
#include "pages/VeltroOutEQDlg.h"

#include <QAbstractButton>

namespace {

// Each test runs one helper against the values the processor holds in that session: kFirstSession
// on a first connect, and kNextSession once SessionBefore has run an earlier session and the
// processor's values changed.
class TypingAndStepsDuringRead : public StepsDuringRead, public ::testing::WithParamInterface<Route>
{
protected:
    // The route is the test parameter, so every test below runs once per route in the
    // instantiation at the end.
    Route LinkRoute() const override { return GetParam(); }

    void TypeOnAPageDuringTheReadAndCheck(const ProcessorValues& v, bool enter);
    void TypeAMaximumInTheSettingsDuringTheReadAndCheck(const ProcessorValues& v);
    void StepDuringTheReadAndCheck(const ProcessorValues& v);
    void StepASettingsSliderDuringTheReadAndCheck(const ProcessorValues& v);
};

// Types -6 into an output gain box while the read runs, waits for the whole read, then ends the
// edit with Enter or by clicking into the delay box. Only then is the typed gain sent, and it
// lands beside the processor's other output values.
void TypingAndStepsDuringRead::TypeOnAPageDuringTheReadAndCheck(const ProcessorValues& v, bool enter)
{
    // Taken before connecting: the processor's image, which becomes the expected block once only
    // the gain byte is replaced.
    const peer::Image program = Current();
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    view->SelectPage(4 + kOutput);
    auto* gain = OnOutputPage<CNumEdit>(IDC_OUT_GAIN);
    ASSERT_NE(gain, nullptr);
    // The busy notice came up with the read and took the focus; the user clicks back into the main window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->BusyNotice()));
    QCoreApplication::processEvents();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::mouseClick(gain, Qt::LeftButton);
    // Ctrl+A selects the box's text, so "-6" replaces it rather than being added to it.
    QTest::keyClick(gain, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(gain, QStringLiteral("-6"));

    // Waiting for both the program and every other value means the checks below see the typed text
    // held through the end of the read, not merely before it.
    ASSERT_TRUE(Until([&] { return ProgramRead() && AllArrived(); }));
    EXPECT_EQ(gain->text(), QStringLiteral("-6")) << "the text being typed stays under the cursor";
    EXPECT_TRUE(gain->hasFocus());
    // The slider shows the processor's gain while the box keeps the text under the cursor.
    EXPECT_EQ(OnOutputPage<CBitmapSlider>(IDC_OUT_GAIN_SLIDER)->GetPos(), v.gain) << "the rest shows what came";
    if (enter) {
        QTest::keyClick(gain, Qt::Key_Return);
    } else {
        auto* delay = OnOutputPage<CNumEdit>(IDC_OUT_DELAY);
        ASSERT_NE(delay, nullptr);
        QTest::mouseClick(delay, Qt::LeftButton);
        // Clicking the delay box must take the focus, because losing the focus is what sends the
        // gain in this branch.
        ASSERT_FALSE(gain->hasFocus());
    }
    ASSERT_TRUE(Idle());

    // The gain is stored as an offset from kChannelGainZero, so "-6" becomes kChannelGainZero - 6;
    // it is cast to BYTE for the comparison with the image.
    const int typed = kChannelGainZero - 6;
    EXPECT_EQ(view->m_pAudioData->GetOutData(kOutput)->GetGain(), typed);
    EXPECT_EQ(gain->text(), QStringLiteral("-6"));
    peer::Image expected = program;
    expected[OutBlockOffset(kOutput) + kOutGain] = static_cast<BYTE>(typed);
    const peer::Image theirs = Current();
    // Only the output block is compared here, so a wrong neighbouring byte shows up as this
    // message; ExpectScreenAndProcessorAgree then checks every block.
    EXPECT_EQ(BlockBytes(theirs.data() + OutBlockOffset(kOutput), kOutBlockSize),
              BlockBytes(expected.data() + OutBlockOffset(kOutput), kOutBlockSize))
        << "the typed gain beside the processor's own values";
    ExpectScreenAndProcessorAgree();
}

// Types 20 as the music maximum before the settings come, and presses Enter only after the
// processor's start has arrived. The maximum is then raised to that start, and apply sends it.
void TypingAndStepsDuringRead::TypeAMaximumInTheSettingsDuringTheReadAndCheck(const ProcessorValues& v)
{
    const int start = v.music[2];
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        CValueRow* max = d.MaxRow(CSetupDlg::kMusic);
        CValueRow* first = d.StartRow(CSetupDlg::kMusic);
        max->Edit()->setFocus();
        max->Edit()->selectAll();
        QTest::keyClicks(max->Edit(), QStringLiteral("20"));
        // If the settings had already come, the typing would not fall within the read and the case
        // would test nothing.
        ASSERT_FALSE(SystemRead()) << "typed before the settings came";
        ASSERT_TRUE(Until([&] { return first->Value() == start; })) << "the start the user left alone follows";
        EXPECT_EQ(max->Edit()->text(), QStringLiteral("20"));
        // With a start of 40 arriving, for instance, Enter turns the typed 20 into 40, in both the
        // value and the slider.
        QTest::keyClick(max->Edit(), Qt::Key_Return);
        // A maximum never falls below the start: the one that arrived.
        EXPECT_EQ(max->Value(), start);
        EXPECT_EQ(max->Slider()->GetPos(), start);
        EXPECT_EQ(first->Value(), start);
        EXPECT_EQ(first->Slider()->GetPos(), start);
        // This is the dialog's apply button, the same id that kApplyButton names in the other
        // file. It sends the values, and reject only closes the dialog.
        QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("id1945")), Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_TRUE(Idle());

    // The current volume is held to the new maximum.
    const std::array<BYTE, 3> music = {static_cast<BYTE>(start), std::min(v.music[1], static_cast<BYTE>(start)),
                                       static_cast<BYTE>(start)};
    const peer::SystemValues theirs = System();
    // The three music bytes from kMusicMax in the processor's system values, compared in order.
    EXPECT_TRUE(std::equal(music.begin(), music.end(), theirs.begin() + kMusicMax));
    EXPECT_EQ(view->m_nMusicVolume, music[1]);
    ExpectScreenAndProcessorAgree();
}

// Before the values come, the volume buttons, the FBX button and the gain spin arrows are disabled
// or blocked, and any presses change nothing. Once the read ends, one step each moves up by one
// from the processor's value.
void TypingAndStepsDuringRead::StepDuringTheReadAndCheck(const ProcessorValues& v)
{
    // The page is selected before connecting, so the spin exists while the read is still running.
    view->SelectPage(4 + kOutput);
    auto* spin = OnOutputPage<CNumSpin>(IDC_OUT_GAIN_SPIN);
    ASSERT_NE(spin, nullptr);
    const auto clickUp = [spin] {
        const QPoint at(spin->width() / 2, 2);
        QTest::mousePress(spin, Qt::LeftButton, {}, at);
        QTest::mouseRelease(spin, Qt::LeftButton, {}, at);
    };
    const auto press = [this](int id) { QTest::mouseClick(view->Button(id), Qt::LeftButton); };
    CAudio_Data& data = *view->m_pAudioData;
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));

    // Nothing to step from yet: the steps are held and show it, and nothing moves.
    const QString music = MusicLabel();
    const int fbx = view->m_nFbxMode;
    const int gain = data.GetOutData(kOutput)->GetGain();
    for (const int id : {IDC_MUSIC_UP, IDC_MUSIC_DOWN, IDC_MIC_UP, IDC_EFFECT_DOWN, IDC_FBX})
        EXPECT_FALSE(view->Button(id)->isEnabled()) << id;
    EXPECT_TRUE(spin->StepsBlocked());
    press(IDC_MUSIC_UP);
    press(IDC_MUSIC_UP);
    press(IDC_FBX);
    // The point two pixels from the top lies on the spin's upper arrow.
    clickUp();
    EXPECT_EQ(MusicLabel(), music);
    EXPECT_EQ(view->m_nFbxMode, fbx);
    EXPECT_EQ(data.GetOutData(kOutput)->GetGain(), gain);

    ASSERT_TRUE(Until([&] { return ProgramRead() && AllArrived(); }));
    for (const int id : {IDC_MUSIC_UP, IDC_MUSIC_DOWN, IDC_MIC_UP, IDC_EFFECT_DOWN, IDC_FBX})
        EXPECT_TRUE(view->Button(id)->isEnabled()) << id;
    EXPECT_FALSE(spin->StepsBlocked());
    EXPECT_EQ(view->m_nMusicVolume, v.music[1]);
    EXPECT_EQ(view->m_nFbxMode, v.fbx);
    EXPECT_EQ(data.GetOutData(kOutput)->GetGain(), v.gain);

    // Now each step goes from the processor's value.
    press(IDC_MUSIC_UP);
    press(IDC_FBX);
    clickUp();
    ASSERT_TRUE(Idle());
    // Two presses were made while the steps were held and one after, yet the result is only +1:
    // the held presses were dropped, not queued.
    EXPECT_EQ(MusicLabel(), QString::number(v.music[1] + 1));
    EXPECT_EQ(System()[kMusicCurrent], v.music[1] + 1);
    EXPECT_EQ(view->m_nFbxMode, v.fbx + 1);
    EXPECT_EQ(Current()[InBlockOffset(kInputC) + kInFbx], v.fbx + 1);
    EXPECT_EQ(data.GetOutData(kOutput)->GetGain(), v.gain + 1);
    EXPECT_EQ(Current()[OutBlockOffset(kOutput) + kOutGain], v.gain + 1);
    ExpectScreenAndProcessorAgree();
}

// The music maximum slider and the noise gate slider both block their steps until the settings
// arrive. A Down key press then moves the maximum one below the processor's, apply sends it, and
// the current volume stays the processor's.
void TypingAndStepsDuringRead::StepASettingsSliderDuringTheReadAndCheck(const ProcessorValues& v)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        CBitmapSlider* max = d.MaxRow(CSetupDlg::kMusic)->Slider();
        CBitmapSlider* gate = d.NoiseGateRow()->Slider();
        ASSERT_FALSE(SystemRead()) << "stepped before the settings came";
        const int shown = max->GetPos();
        const int gateShown = gate->GetPos();
        EXPECT_TRUE(max->StepsBlocked());
        EXPECT_TRUE(gate->StepsBlocked());
        QTest::keyClick(max, Qt::Key_Down);
        QTest::keyClick(gate, Qt::Key_Up);
        EXPECT_EQ(max->GetPos(), shown) << "nothing to step from yet";
        EXPECT_EQ(gate->GetPos(), gateShown);

        // AllArrived alone is not enough: the slider takes up the processor's maximum only after
        // the values arrive, and the step must start from it.
        ASSERT_TRUE(Until([&] { return AllArrived() && max->GetPos() == v.music[0]; }));
        EXPECT_FALSE(max->StepsBlocked());
        EXPECT_FALSE(gate->StepsBlocked());
        QTest::keyClick(max, Qt::Key_Down);
        // Posted events are delivered first, so the row's value has taken up the slider's move
        // before it is read.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(d.MaxRow(CSetupDlg::kMusic)->Value(), v.music[0] - 1) << "a step from the processor's maximum";
        QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("id1945")), Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_TRUE(Idle());

    EXPECT_EQ(System()[kMusicMax], v.music[0] - 1);
    EXPECT_EQ(System()[kMusicCurrent], v.music[1]);
    ExpectScreenAndProcessorAgree();
}

TEST_P(TypingAndStepsDuringRead, TextTypedOnAPageStaysAndEnterSendsIt)
{
    TypeOnAPageDuringTheReadAndCheck(kFirstSession, true);
}

TEST_P(TypingAndStepsDuringRead, OnAReconnectTextTypedOnAPageStaysAndLeavingTheBoxSendsIt)
{
    ASSERT_NO_FATAL_FAILURE(SessionBefore());
    TypeOnAPageDuringTheReadAndCheck(kNextSession, false);
}

TEST_P(TypingAndStepsDuringRead, AMaximumTypedBeforeTheSettingsCameNeverFallsBelowTheStartThatCame)
{
    TypeAMaximumInTheSettingsDuringTheReadAndCheck(kFirstSession);
}

TEST_P(TypingAndStepsDuringRead, OnAReconnectAMaximumTypedBeforeTheSettingsCameNeverFallsBelowTheStartThatCame)
{
    ASSERT_NO_FATAL_FAILURE(SessionBefore());
    TypeAMaximumInTheSettingsDuringTheReadAndCheck(kNextSession);
}

TEST_P(TypingAndStepsDuringRead, StepsWaitForTheProcessorsValuesAndThenStepFromThem)
{
    StepDuringTheReadAndCheck(kFirstSession);
}

TEST_P(TypingAndStepsDuringRead, OnAReconnectStepsWaitForTheProcessorsValuesAndThenStepFromThem)
{
    ASSERT_NO_FATAL_FAILURE(SessionBefore());
    StepDuringTheReadAndCheck(kNextSession);
}

TEST_P(TypingAndStepsDuringRead, TheSettingsSlidersWaitForTheProcessorsValuesAndThenStepFromThem)
{
    StepASettingsSliderDuringTheReadAndCheck(kFirstSession);
}

TEST_P(TypingAndStepsDuringRead, OnAReconnectTheSettingsSlidersWaitForTheProcessorsValuesAndThenStepFromThem)
{
    ASSERT_NO_FATAL_FAILURE(SessionBefore());
    StepASettingsSliderDuringTheReadAndCheck(kNextSession);
}

// A read of the current program that the processor refuses brings nothing: the refusal is told, and the
// steps go from what the screen shows again rather than wait for good.
class RefusedProgramRead : public TypingAndStepsDuringRead
{};

// The preset read is refused at the head of the queue. The steps are then freed without the
// processor's program, FBX steps from the screen's own mode, and the refusal is told in exactly
// one box.
TEST_P(RefusedProgramRead, FreesTheStepsAgain)
{
    view->SelectPage(4 + kOutput);
    auto* spin = OnOutputPage<CNumSpin>(IDC_OUT_GAIN_SPIN);
    ASSERT_NE(spin, nullptr);
    const int fbx = view->m_nFbxMode;
    // Unless the screen's mode differs from the session's, the check after the refusal could not
    // tell which of the two programs is shown.
    ASSERT_NE(fbx, kFirstSession.fbx);
    ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    ASSERT_TRUE(Until([&] {
        const CSendData* head = view->GetCommand()->GetHead();
        return head != nullptr && head->GetCommand() == CMD_READ_PRESET;
    }));
    // The fault is set only once the preset read heads the queue, so it is in place while that
    // read is the one being answered.
    core.Faults().refuse = 1;
    ASSERT_TRUE(Until([&] { return AllArrived(); }));
    EXPECT_TRUE(view->Button(IDC_FBX)->isEnabled());
    EXPECT_TRUE(view->Button(IDC_MUSIC_UP)->isEnabled());
    EXPECT_FALSE(spin->StepsBlocked());
    EXPECT_EQ(view->m_nFbxMode, fbx) << "the program on screen is still the program's own";

    QTest::mouseClick(view->Button(IDC_FBX), Qt::LeftButton);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(view->m_nFbxMode, fbx + 1);
    EXPECT_EQ(Current()[InBlockOffset(kInputC) + kInFbx], fbx + 1);
    // On failure, the texts of all boxes are printed joined by '|'.
    EXPECT_EQ(notifier.rec->boxes.size(), 1u) << notifier.rec->Texts().join(u'|').toStdString();
}

// This case runs on the network route only.
INSTANTIATE_TEST_SUITE_P(Network, RefusedProgramRead, ::testing::Values(Route::Network), RouteName);

// Each typing and step test runs over Network, Com and Usb.
INSTANTIATE_TEST_SUITE_P(Links, TypingAndStepsDuringRead, ::testing::Values(Route::Network, Route::Com, Route::Usb),
                         RouteName);

} // namespace
