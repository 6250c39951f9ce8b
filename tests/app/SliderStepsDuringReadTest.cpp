// The sliders and the source and HDMI buttons while the processor's values are still being read after
// connecting, over TCP and COM, on a first connect and on a reconnect after the processor's values changed: a
// wheel notch, an arrow or Page key or a press on a slider's track steps nothing until the value it steps from
// has come, and then steps from the processor's; so do Home and End on a volume, whose end is its maximum, one
// of the values read. On the other sliders Home and End, and on every slider a drag, set a value outright,
// which stays the user's and reaches the processor. A press on a volume's thumb that moves nothing sets
// nothing, also once the volume's own answer came and the bar still shows the value from before. Each case
// ends with the screen and the processor agreeing block by block and the settings record equal to the
// processor's.
#include "StepsDuringReadFixture.h"

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "pages/EFFEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "support/WheelNotches.h"

#include <QWheelEvent>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// What the user does to a slider (and, for the wheel, to the source and HDMI buttons).
enum class Input { WheelAway, WheelToward, Up, Down, PageUp, PageDown, TrackPress, Home, End, Drag, ThumbPress };

const char* InputText(Input input)
{
    switch (input) {
    case Input::WheelAway: return "WheelAway";
    case Input::WheelToward: return "WheelToward";
    case Input::Up: return "Up";
    case Input::Down: return "Down";
    case Input::PageUp: return "PageUp";
    case Input::PageDown: return "PageDown";
    case Input::TrackPress: return "TrackPress";
    case Input::Home: return "Home";
    case Input::End: return "End";
    case Input::Drag: return "Drag";
    case Input::ThumbPress: return "ThumbPress";
    }
    return "";
}

// Test names and messages show the input by its name.
void PrintTo(Input input, std::ostream* os) { *os << InputText(input); }

// How far a step moves a horizontal slider; the press on the track is made right of the thumb.
int Delta(Input input)
{
    switch (input) {
    case Input::WheelAway:
    case Input::Up:
    case Input::TrackPress: return 1;
    case Input::WheelToward:
    case Input::Down: return -1;
    case Input::PageUp: return -20;
    case Input::PageDown: return 20;
    default: return 0;
    }
}

bool IsWheel(Input input) { return input == Input::WheelAway || input == Input::WheelToward; }
bool IsEnd(Input input) { return input == Input::Home || input == Input::End; }

// The sliders under test: the bottom bar's music and microphone volumes (the settings), an output's gain and
// an effect parameter (the program).
struct Place
{
    const char* name;
    int page; // shown first; -1: on the bottom bar
    int sliderId;
    bool system;       // a settings value, else one of the program
    std::size_t at;    // its byte in the settings or the program image
    std::size_t maxAt; // the settings byte of its maximum; 0: only the slider's range holds it
};
constexpr Place kPlaces[] = {
    {"music volume", -1, IDC_MUSIC_SLIDER, true, kMusicCurrent, kMusicMax},
    {"microphone volume", -1, IDC_MIC_SLIDER, true, kSysMicVolumeByte + 1, kSysMicVolumeByte},
    {"output gain", 4 + kOutput, IDC_OUT_GAIN_SLIDER, false, OutBlockOffset(kOutput) + kOutGain, 0},
    {"reverb volume", 2, IDC_EFF_REVERB_VOLUME_SLIDER, false, kEffectBlockOffset + kReverbVolume, 0},
};

using Case = std::tuple<Route, bool, Input>; // the link, a reconnect, the input

class SlidersDuringRead : public StepsDuringRead, public ::testing::WithParamInterface<Case>
{
protected:
    Route LinkRoute() const override { return std::get<0>(GetParam()); }
    bool Reconnect() const { return std::get<1>(GetParam()); }
    Input GivenInput() const { return std::get<2>(GetParam()); }
    const ProcessorValues& Session() const { return Reconnect() ? kNextSession : kFirstSession; }

    // Shows the slider's page and gives the slider.
    CBitmapSlider* Show(const Place& p)
    {
        if (p.page >= 0)
            view->SelectPage(p.page);
        return view->findChild<CBitmapSlider*>(QStringLiteral("id%1").arg(p.sliderId));
    }
    // The processor's value under the slider, and the most the processor holds it to.
    int Theirs(const Place& p) { return p.system ? System()[p.at] : Current()[p.at]; }
    int TheirMost(const Place& p, const CBitmapSlider* s)
    {
        return p.maxAt != 0 ? std::min<int>(System()[p.maxAt], s->GetRangeMax()) : s->GetRangeMax();
    }
    static CAwaitedValues::Part PartOf(const Place& p)
    {
        return p.system ? CAwaitedValues::Part::System : CAwaitedValues::Part::Program;
    }
    // Whether the input waits on the slider while its values are read: every step, and Home and End where the
    // end they go to is a maximum still to come.
    static bool Waits(Input input, const Place& p) { return IsEnd(input) ? p.maxAt != 0 : input != Input::Drag; }
    // Where the input takes the slider from `from` once the values came.
    int After(Input input, int from, const Place& p, const CBitmapSlider* s)
    {
        switch (input) {
        case Input::Home: return s->GetRangeMin();
        case Input::End: return TheirMost(p, s);
        default: return std::clamp(from + Delta(input), s->GetRangeMin(), TheirMost(p, s));
        }
    }

    // The input, with real events; the slider's notice is handed on.
    static void Give(Input input, CBitmapSlider* s)
    {
        const int across = s->height() / 2;
        const auto key = [s](Qt::Key k) { QTest::keyClick(s, k); };
        switch (input) {
        case Input::WheelAway: Wheel(s, 1); break;
        case Input::WheelToward: Wheel(s, -1); break;
        case Input::Up: key(Qt::Key_Up); break;
        case Input::Down: key(Qt::Key_Down); break;
        case Input::PageUp: key(Qt::Key_PageUp); break;
        case Input::PageDown: key(Qt::Key_PageDown); break;
        case Input::Home: key(Qt::Key_Home); break;
        case Input::End: key(Qt::Key_End); break;
        case Input::TrackPress: QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() - 2, across)); break;
        case Input::ThumbPress:
            QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->Pos2Pixel(s->GetPos()), across));
            break;
        case Input::Drag: DragTo(s, 0.2); return;
        }
        QCoreApplication::sendPostedEvents();
    }
    // Drags the thumb to `part` of the range.
    static void DragTo(CBitmapSlider* s, double part)
    {
        const int across = s->height() / 2;
        const int pos = s->GetRangeMin() + static_cast<int>((s->GetRangeMax() - s->GetRangeMin()) * part);
        const QPoint to(s->Pos2Pixel(pos), across);
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(s->Pos2Pixel(s->GetPos()), across));
        QTest::mouseMove(s, to);
        QTest::mouseRelease(s, Qt::LeftButton, {}, to);
        QCoreApplication::sendPostedEvents();
    }
    static void Wheel(QWidget* w, int notches)
    {
        WheelNotches(w, notches);
        QCoreApplication::sendPostedEvents();
    }
    // The source and HDMI buttons, and the half of the selector each shows.
    std::array<CComBoxBtn*, 2> Combos() const { return {view->SourceCombo(), view->HdmiCombo()}; }
    static int HalfOf(BYTE selector, std::size_t combo) { return combo == 0 ? selector & 0x0F : selector >> 4; }
    // A wheel notch down a list goes one item on, up it one back.
    int ComboStep() const { return GivenInput() == Input::WheelAway ? -1 : 1; }

    void StartTheRead()
    {
        if (Reconnect()) {
            ASSERT_NO_FATAL_FAILURE(SessionBefore());
        } else {
            // A value set to the one the screen shows is no change: before a first connect the user has moved
            // each slider off the ends, off where the drag goes and off the processor's values.
            for (const Place& p : kPlaces)
                DragTo(Show(p), 0.5);
        }
        ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
    }
    void WaitForTheRead()
    {
        ASSERT_TRUE(Until([&] { return ProgramRead() && AllArrived(); }));
    }
};

class AStepDuringTheRead : public SlidersDuringRead
{};

TEST_P(AStepDuringTheRead, StepsNothingUntilItsValueCameAndThenStepsFromTheProcessors)
{
    const Input input = GivenInput();
    const ProcessorValues& v = Session();
    ASSERT_NO_FATAL_FAILURE(StartTheRead());

    // The settings first: they come before the program.
    if (IsWheel(input)) {
        ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::System)) << "the step comes during the read";
        for (std::size_t c = 0; c < 2; ++c) {
            CComBoxBtn* combo = Combos()[c];
            const int chosen = combo->GetCurSel();
            EXPECT_TRUE(combo->StepsBlocked());
            Wheel(combo, -ComboStep());
            EXPECT_EQ(combo->GetCurSel(), chosen) << "nothing to step from yet, combo " << c;
        }
    }
    for (const Place& p : kPlaces) {
        if (!Waits(input, p))
            continue;
        SCOPED_TRACE(p.name);
        CBitmapSlider* s = Show(p);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(view->IsAwaiting(PartOf(p))) << "the step comes during the read";
        EXPECT_TRUE(s->StepsBlocked());
        EXPECT_EQ(s->EndsHeld(), p.maxAt != 0 && view->IsAwaiting(CAwaitedValues::Part::System));
        const int shown = s->GetPos();
        Give(input, s);
        EXPECT_EQ(s->GetPos(), shown) << "nothing to step from yet";
    }

    ASSERT_NO_FATAL_FAILURE(WaitForTheRead());
    // In the order of the places.
    const std::array<int, std::size(kPlaces)> arrived = {v.music[1], v.mic[1], v.gain, v.reverbVolume};
    std::array<int, std::size(kPlaces)> expected{};
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        if (!Waits(input, kPlaces[i]))
            continue;
        SCOPED_TRACE(kPlaces[i].name);
        CBitmapSlider* s = Show(kPlaces[i]);
        EXPECT_FALSE(s->StepsBlocked());
        EXPECT_FALSE(s->EndsHeld());
        ASSERT_EQ(s->GetPos(), arrived[i]) << "the processor's value came";
        ASSERT_EQ(Theirs(kPlaces[i]), arrived[i]);
        expected[i] = After(input, arrived[i], kPlaces[i], s);
        Give(input, s);
    }
    std::array<int, 2> halves{};
    if (IsWheel(input)) {
        for (std::size_t c = 0; c < 2; ++c) {
            CComBoxBtn* combo = Combos()[c];
            EXPECT_FALSE(combo->StepsBlocked());
            ASSERT_EQ(combo->GetCurSel(), HalfOf(v.selector, c)) << "combo " << c;
            halves[c] = std::clamp(HalfOf(v.selector, c) + ComboStep(), 0, combo->GetCount() - 1);
            Wheel(combo, -ComboStep());
        }
    }
    ASSERT_TRUE(Idle());

    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        if (!Waits(input, kPlaces[i]))
            continue;
        SCOPED_TRACE(kPlaces[i].name);
        EXPECT_EQ(Show(kPlaces[i])->GetPos(), expected[i]) << "stepped from the processor's value";
        EXPECT_EQ(Theirs(kPlaces[i]), expected[i]);
    }
    if (IsWheel(input)) {
        for (std::size_t c = 0; c < 2; ++c) {
            EXPECT_EQ(Combos()[c]->GetCurSel(), halves[c]) << "combo " << c;
            EXPECT_EQ(HalfOf(System()[kSysSourceByte], c), halves[c]) << "combo " << c;
        }
    }
    ExpectScreenAndProcessorAgree();
}

class AValueSetDuringTheRead : public SlidersDuringRead
{};

TEST_P(AValueSetDuringTheRead, StaysTheUsersAndReachesTheProcessor)
{
    const Input input = GivenInput();
    ASSERT_NO_FATAL_FAILURE(StartTheRead());

    std::array<int, std::size(kPlaces)> set{};
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        if (Waits(input, kPlaces[i]))
            continue;
        SCOPED_TRACE(kPlaces[i].name);
        CBitmapSlider* s = Show(kPlaces[i]);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(view->IsAwaiting(PartOf(kPlaces[i]))) << "the value is set during the read";
        const int shown = s->GetPos();
        Give(input, s);
        set[i] = s->GetPos();
        EXPECT_NE(set[i], shown) << "set outright";
    }

    ASSERT_NO_FATAL_FAILURE(WaitForTheRead());
    ASSERT_TRUE(Idle());
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        if (Waits(input, kPlaces[i]))
            continue;
        SCOPED_TRACE(kPlaces[i].name);
        CBitmapSlider* s = Show(kPlaces[i]);
        // A volume is never above its maximum, the processor's.
        const int expected = std::min(set[i], TheirMost(kPlaces[i], s));
        EXPECT_EQ(s->GetPos(), expected) << "the user's";
        EXPECT_EQ(Theirs(kPlaces[i]), expected);
    }
    ExpectScreenAndProcessorAgree();
}

class AThumbPressDuringTheRead : public SlidersDuringRead
{};

// The bar shows its volume from before until the last system value came, while the volume's own answer is
// already in the settings: a press on the thumb that moves it nowhere writes that old value nowhere.
TEST_P(AThumbPressDuringTheRead, SetsNothingOnceTheVolumeCameWhileTheBarShowsTheOneFromBefore)
{
    std::vector<const Place*> volumes;
    for (const Place& p : kPlaces)
        if (p.maxAt != 0)
            volumes.push_back(&p);
    ASSERT_NO_FATAL_FAILURE(StartTheRead());
    const auto answered = [&] {
        return std::all_of(volumes.begin(), volumes.end(),
                           [&](const Place* p) { return g_sysSettings[p->at] == Theirs(*p); });
    };
    ASSERT_TRUE(Until([&] { return answered() || !view->IsAwaiting(CAwaitedValues::Part::System); }));
    ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::System)) << "the press comes before the last system answer";

    std::vector<int> theirs;
    for (const Place* p : volumes) {
        SCOPED_TRACE(p->name);
        CBitmapSlider* s = Show(*p);
        theirs.push_back(Theirs(*p));
        ASSERT_NE(s->GetPos(), theirs.back()) << "the bar still shows the volume from before";
        const int shown = s->GetPos();
        Give(GivenInput(), s);
        EXPECT_EQ(s->GetPos(), shown);
        EXPECT_EQ(g_sysSettings[p->at], theirs.back()) << "nothing set";
    }

    ASSERT_NO_FATAL_FAILURE(WaitForTheRead());
    ASSERT_TRUE(Idle());
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        SCOPED_TRACE(volumes[i]->name);
        EXPECT_EQ(Show(*volumes[i])->GetPos(), theirs[i]) << "the processor's volume shows";
        EXPECT_EQ(Theirs(*volumes[i]), theirs[i]) << "the processor kept its volume";
    }
    ExpectScreenAndProcessorAgree();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const auto& [route, reconnect, input] = info.param;
    return std::string(RouteText(route)) + (reconnect ? "Reconnect" : "FirstConnect") + InputText(input);
}

const auto kRoutes = ::testing::Values(Route::Network, Route::Com);

INSTANTIATE_TEST_SUITE_P(Links, AStepDuringTheRead,
                         ::testing::Combine(kRoutes, ::testing::Bool(),
                                            ::testing::Values(Input::WheelAway, Input::WheelToward, Input::Up,
                                                              Input::Down, Input::PageUp, Input::PageDown,
                                                              Input::TrackPress)),
                         CaseName);

// Home and End on a volume: the read over TCP, on its stepped clock, is quicker than over COM.
INSTANTIATE_TEST_SUITE_P(Ends, AStepDuringTheRead,
                         ::testing::Combine(::testing::Values(Route::Network), ::testing::Bool(),
                                            ::testing::Values(Input::Home, Input::End)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Links, AThumbPressDuringTheRead,
                         ::testing::Combine(kRoutes, ::testing::Bool(), ::testing::Values(Input::ThumbPress)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Links, AValueSetDuringTheRead,
                         ::testing::Combine(kRoutes, ::testing::Bool(),
                                            ::testing::Values(Input::Home, Input::End, Input::Drag)),
                         CaseName);

} // namespace
