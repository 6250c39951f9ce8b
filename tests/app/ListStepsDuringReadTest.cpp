// The drop-down boxes while the processor's values are still being read after connecting, over TCP and COM,
// on a first connect and on a reconnect after the processor's program changed: a wheel notch or an Up or Down
// key on an output's crossover slope box or a band's type box steps nothing until the program came, and then
// steps from the processor's value; a pick from the open list is the user's and reaches the processor. Every
// control of every page that steps waits alike, and so does the settings dialog's device-ID list for the
// settings; the input pages' band scroll bar, which moves a view, scrolls. Each case ends with the screen and
// the processor agreeing block by block.
#include "StepsDuringReadFixture.h"

#include "app/SetupDlg.h"
#include "controls/HeldSteps.h"
#include "pages/BandRowStrip.h"
#include "pages/VeltroInEQDlg.h"
#include "support/WheelNotches.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

#include <tuple>

namespace {

enum class Input { WheelAway, WheelToward, Up, Down };

const char* InputText(Input input)
{
    switch (input) {
    case Input::WheelAway: return "WheelAway";
    case Input::WheelToward: return "WheelToward";
    case Input::Up: return "Up";
    case Input::Down: return "Down";
    }
    return "";
}

void PrintTo(Input input, std::ostream* os) { *os << InputText(input); }

// Away from the user, and Up, go one item back up the list.
int Delta(Input input) { return input == Input::WheelAway || input == Input::Up ? -1 : 1; }

void Give(Input input, QComboBox* box)
{
    switch (input) {
    case Input::WheelAway: WheelNotches(box, 1); break;
    case Input::WheelToward: WheelNotches(box, -1); break;
    case Input::Up: QTest::keyClick(box, Qt::Key_Up); break;
    case Input::Down: QTest::keyClick(box, Qt::Key_Down); break;
    }
}

// A click on the box, the pointer down the open list to the item and a click on it.
void PickFromList(QComboBox* box, int item)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the list opened";
    const QPoint at = list->visualRect(box->model()->index(item, 0)).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(list->isVisible()) << "the pick closed the list";
}

constexpr std::size_t kHighPassSlope = 19; // of an output block
constexpr std::size_t kFirstBand = 32;     // a band: type, slope, width or slope (16 bits), frequency, gain

// The boxes under test on the output page, and the item each shows: picked by the user before a first
// connect (so that a step can go either way), and the processor's in each session.
struct Box
{
    const char* name;
    int id;
    std::size_t at; // in the output block
    int count;      // of its items
    int pickedBefore;
    std::array<int, 2> theirs; // first session, next session
};
constexpr Box kBoxes[] = {
    {"crossover slope", IDC_OUT_HPF_SLOPE, kHighPassSlope, kXoverSlopeCount, 2, {1, 2}},
    {"band type", IDC_OUT_BAND_TYPE, kFirstBand, 3, 1, {1, 2}},
};

// The link and a reconnect.
class ListsDuringRead : public StepsDuringRead
{
protected:
    void SetUp() override
    {
        StepsDuringRead::SetUp();
        PutBoxes(0);
    }
    // The boxes' values on the processor in session `session`. The band sits at 2000 Hz, where every type
    // may stand; a shelf keeps its slope in its width word.
    void PutBoxes(std::size_t session)
    {
        Peer([session](peer::CPeerCore& p) {
            peer::Image image = p.Current();
            BYTE* out = image.data() + OutBlockOffset(kOutput);
            out[kHighPassSlope] = static_cast<BYTE>(kBoxes[0].theirs[session]);
            const std::array<BYTE, 6> band = {
                static_cast<BYTE>(kBoxes[1].theirs[session]), 0, 0, 0, 2000 & 0xFF, 2000 >> 8};
            std::copy(band.begin(), band.end(), out + kFirstBand);
            p.SetCurrent(image);
            return 0;
        });
    }
    QComboBox* Find(const Box& box) const { return OnOutputPage<QComboBox>(box.id); }
    int Theirs(const Box& box) { return Current()[OutBlockOffset(kOutput) + box.at]; }

    // A reconnect first reads a session whole and closes it; the processor's program then changes.
    void StartTheRead(bool reconnect)
    {
        if (reconnect) {
            ASSERT_NO_FATAL_FAILURE(SessionBefore());
            PutBoxes(1);
        }
        view->SelectPage(4 + kOutput);
        view->OutputPage()->Bands()->SetOffset(0);
        ASSERT_NO_FATAL_FAILURE(ConnectAndStep(3));
        ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::Program)) << "the program is still to come";
    }
    void WaitForTheRead()
    {
        ASSERT_TRUE(Until([&] { return ProgramRead() && AllArrived(); }));
    }
};

using StepCase = std::tuple<Route, bool, Input>; // the link, a reconnect, the input

class AListStepDuringTheRead : public ListsDuringRead, public ::testing::WithParamInterface<StepCase>
{
protected:
    Route LinkRoute() const override { return std::get<0>(GetParam()); }
};

TEST_P(AListStepDuringTheRead, StepsNothingUntilTheProgramCameAndThenStepsFromTheProcessors)
{
    const auto& [route, reconnect, input] = GetParam();
    const std::size_t session = reconnect ? 1 : 0;
    if (!reconnect) {
        view->SelectPage(4 + kOutput);
        for (const Box& box : kBoxes)
            ASSERT_NO_FATAL_FAILURE(PickFromList(Find(box), box.pickedBefore));
    }
    ASSERT_NO_FATAL_FAILURE(StartTheRead(reconnect));

    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        QComboBox* combo = Find(box);
        const int shown = reconnect ? box.theirs[0] : box.pickedBefore;
        ASSERT_EQ(combo->currentIndex(), shown) << "a step could go either way";
        EXPECT_TRUE(CHeldSteps::IsHeld(combo));
        Give(input, combo);
        EXPECT_EQ(combo->currentIndex(), shown) << "nothing to step from yet";
    }

    ASSERT_NO_FATAL_FAILURE(WaitForTheRead());
    std::array<int, std::size(kBoxes)> expected{};
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        SCOPED_TRACE(kBoxes[i].name);
        QComboBox* combo = Find(kBoxes[i]);
        EXPECT_FALSE(CHeldSteps::IsHeld(combo));
        const int arrived = kBoxes[i].theirs[session];
        ASSERT_EQ(combo->currentIndex(), arrived) << "the processor's value came";
        expected[i] = std::clamp(arrived + Delta(input), 0, kBoxes[i].count - 1);
        Give(input, combo);
    }
    ASSERT_TRUE(Idle());

    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        SCOPED_TRACE(kBoxes[i].name);
        EXPECT_EQ(Find(kBoxes[i])->currentIndex(), expected[i]) << "stepped from the processor's value";
        EXPECT_EQ(Theirs(kBoxes[i]), expected[i]);
    }
    ExpectScreenAndProcessorAgree();
}

std::string StepCaseName(const ::testing::TestParamInfo<StepCase>& info)
{
    const auto& [route, reconnect, input] = info.param;
    return std::string(RouteText(route)) + (reconnect ? "Reconnect" : "FirstConnect") + InputText(input);
}

// The network's pump runs on the test's clock and is quick: every input there; on COM one of each kind.
INSTANTIATE_TEST_SUITE_P(Network, AListStepDuringTheRead,
                         ::testing::Combine(::testing::Values(Route::Network), ::testing::Bool(),
                                            ::testing::Values(Input::WheelAway, Input::WheelToward, Input::Up,
                                                              Input::Down)),
                         StepCaseName);
INSTANTIATE_TEST_SUITE_P(Com, AListStepDuringTheRead,
                         ::testing::Combine(::testing::Values(Route::Com), ::testing::Bool(),
                                            ::testing::Values(Input::WheelAway, Input::Down)),
                         StepCaseName);

using PickCase = std::tuple<Route, bool>; // the link, a reconnect

class AListPickDuringTheRead : public ListsDuringRead, public ::testing::WithParamInterface<PickCase>
{
protected:
    Route LinkRoute() const override { return std::get<0>(GetParam()); }
};

TEST_P(AListPickDuringTheRead, IsTheUsersAndReachesTheProcessor)
{
    const auto& [route, reconnect] = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartTheRead(reconnect));

    std::array<int, std::size(kBoxes)> picked{};
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        SCOPED_TRACE(kBoxes[i].name);
        QComboBox* combo = Find(kBoxes[i]);
        ASSERT_TRUE(CHeldSteps::IsHeld(combo));
        // Neither what the screen shows nor what is to come: the last such item.
        const int shown = combo->currentIndex();
        const int coming = kBoxes[i].theirs[reconnect ? 1 : 0];
        picked[i] = kBoxes[i].count - 1;
        while (picked[i] == shown || picked[i] == coming)
            --picked[i];
        ASSERT_NO_FATAL_FAILURE(PickFromList(combo, picked[i]));
        EXPECT_EQ(combo->currentIndex(), picked[i]) << "set outright";
    }

    ASSERT_NO_FATAL_FAILURE(WaitForTheRead());
    ASSERT_TRUE(Idle());
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        SCOPED_TRACE(kBoxes[i].name);
        EXPECT_EQ(Find(kBoxes[i])->currentIndex(), picked[i]) << "the user's";
        EXPECT_EQ(Theirs(kBoxes[i]), picked[i]);
    }
    ExpectScreenAndProcessorAgree();
}

std::string PickCaseName(const ::testing::TestParamInfo<PickCase>& info)
{
    const auto& [route, reconnect] = info.param;
    return std::string(RouteText(route)) + (reconnect ? "Reconnect" : "FirstConnect");
}

INSTANTIATE_TEST_SUITE_P(Links, AListPickDuringTheRead,
                         ::testing::Combine(::testing::Values(Route::Network, Route::Com), ::testing::Bool()),
                         PickCaseName);

class StepsOfEveryControl : public ListsDuringRead
{
protected:
    Route LinkRoute() const override { return Route::Network; }

    // Every widget of the window that `area` shows, as the user reaches it.
    static QList<QWidget*> Reachable(const QWidget* area)
    {
        QList<QWidget*> out;
        for (QWidget* w : area->findChildren<QWidget*>())
            if (w->window() == area->window() && w->isVisible() && w->isEnabled())
                out.push_back(w);
        return out;
    }
    // Every input that steps a control of any kind.
    static void StepAll(QWidget* w)
    {
        WheelNotches(w, 1);
        WheelNotches(w, -1);
        for (const Qt::Key key :
             {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown})
            QTest::keyClick(w, key);
    }
    // What the band rows of an input page show: per row, its band, frequency, width and gain indices, type and
    // slope.
    static std::vector<int> RowsShown(const CVeltroInEQDlg& page)
    {
        std::vector<int> shown;
        const CBandRowStrip* bands = page.Bands();
        for (int r = 0; r < bands->RowCount(); ++r)
            shown.insert(shown.end(),
                         {bands->BandOfRow(r), bands->FreqEdit(r)->Index(), bands->QEdit(r)->Index(),
                          bands->GainEdit(r)->Index(), bands->TypeCombo(r)->currentIndex(),
                          bands->SlopeCombo(r)->currentIndex()});
        return shown;
    }
};

// Whatever its kind, a control that steps waits: the wheel and the step keys on every control of every page
// during the read change nothing, then or after.
TEST_F(StepsOfEveryControl, OnEveryPageWaitForTheProgram)
{
    // A shelf band shows its slope box too.
    view->SelectPage(4 + kOutput);
    ASSERT_NO_FATAL_FAILURE(PickFromList(view->OutputPage()->Bands()->TypeCombo(0), FilterLowShelf));
    ASSERT_NO_FATAL_FAILURE(StartTheRead(false));
    const peer::Image program = Current();

    int stepped = 0;
    for (int page = 0; page < 12; ++page) {
        view->SelectPage(page);
        for (QWidget* w : Reachable(view->PageDialog(page))) {
            StepAll(w);
            ++stepped;
        }
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_GT(stepped, 0);
    EXPECT_FALSE(HasPendingChanges(*view->m_pAudioData)) << "no edit to send";

    ASSERT_NO_FATAL_FAILURE(WaitForTheRead());
    ASSERT_TRUE(Idle());
    std::string writes; // block and item of each
    for (const peer::PeerFrame& f : Received())
        if (f.command == CMD_WRITE_ITEM)
            writes += " " + std::to_string(f.block) + "/" + std::to_string(f.item);
    EXPECT_EQ(writes, "") << "the processor was written";
    EXPECT_EQ(Current(), program);
    ExpectScreenAndProcessorAgree();
}

// The input pages' band scroll bar moves the window of rows over the bands, not a value: during the read its
// wheel and arrows scroll at once, on Music and on MIC, while every control of the bands it brings into view
// waits for the program as before.
TEST_F(StepsOfEveryControl, TheInputPagesBandScrollBarScrollsWhileTheBandsItRevealsWait)
{
    ASSERT_NO_FATAL_FAILURE(StartTheRead(false));
    const peer::Image program = Current();
    CVeltroInEQDlg* page = view->InputPage();
    QScrollBar* bar = page->ScrollBar();
    constexpr int last = CVeltroInEQDlg::kShownBands - CVeltroInEQDlg::kRows; // the window at the end
    for (const int shown : {1, 3}) {
        SCOPED_TRACE(shown == 1 ? "Music" : "MIC");
        view->SelectPage(shown);
        ASSERT_EQ(page->Offset(), 0);
        ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::Program));
        EXPECT_FALSE(CHeldSteps::IsHeld(bar));

        WheelNotches(bar, -1); // toward the user: down the bands
        const int wheeled = page->Offset();
        ASSERT_GT(wheeled, 0) << "the wheel scrolls";
        ASSERT_LT(wheeled, last);
        const QPoint downArrow(bar->width() / 2, bar->height() - 3);
        QTest::mouseClick(bar, Qt::LeftButton, {}, downArrow);
        EXPECT_EQ(page->Offset(), wheeled + 1) << "the arrow scrolls one band";
        for (int offset = wheeled + 1; offset < last; ++offset)
            QTest::mouseClick(bar, Qt::LeftButton, {}, downArrow);
        ASSERT_EQ(page->Offset(), last);
        EXPECT_EQ(bar->value(), last);
        EXPECT_EQ(page->Bands()->BandOfRow(CVeltroInEQDlg::kRows - 1), CVeltroInEQDlg::kShownBands - 1)
            << "the last band came into view";

        const std::vector<int> rows = RowsShown(*page);
        for (QWidget* w : Reachable(page))
            if (w != bar)
                StepAll(w);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(RowsShown(*page), rows) << "the bands brought into view wait";
    }
    EXPECT_FALSE(HasPendingChanges(*view->m_pAudioData)) << "no edit to send";

    ASSERT_NO_FATAL_FAILURE(WaitForTheRead());
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Current(), program) << "the processor was written";
    ExpectScreenAndProcessorAgree();
    EXPECT_EQ(page->Offset(), last) << "the rows stay where they were scrolled";
}

// The settings dialog's device-ID list waits for the settings, as its volume rows do.
TEST_F(StepsOfEveryControl, TheSettingsDeviceIdListWaitsForTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartTheRead(false));
    ScriptDialogs<CSetupDlg>([&](CSetupDlg& d) {
        auto* ids = d.findChild<QComboBox*>(QStringLiteral("id2432"));
        ASSERT_NE(ids, nullptr);
        ASSERT_TRUE(view->IsAwaiting(CAwaitedValues::Part::System));
        const int shown = ids->currentIndex();
        WheelNotches(ids, -1);
        QTest::keyClick(ids, Qt::Key_Down);
        EXPECT_EQ(ids->currentIndex(), shown) << "nothing to step from yet";
        EXPECT_EQ(d.NewDeviceId(), shown + 1);

        ASSERT_TRUE(Until([&] { return !view->IsAwaiting(CAwaitedValues::Part::System); }));
        QTest::keyClick(ids, Qt::Key_Down);
        EXPECT_EQ(ids->currentIndex(), shown + 1);
        EXPECT_EQ(d.NewDeviceId(), shown + 2);
        d.reject();
    });
    QTest::mouseClick(view->Button(IDC_SETTINGS), Qt::LeftButton);
    ASSERT_TRUE(Idle());
}

} // namespace
