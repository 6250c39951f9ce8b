#include "ControlsFixture.h"

#include "controls/BitmapSlider.h"
#include "platform/CtrlId.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QTest>

#include <functional>

namespace {

constexpr int kId = IDC_MUSIC_SLIDER;

class BitmapSliderTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        slider = new CBitmapSlider(&parent);
        SetCtrlId(slider, kId);
        slider->move(10, 10);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // The main view's volume bar: 167 x 16 channel, 10 x 16 thumb, 0..50.
    void Volume()
    {
        ASSERT_TRUE(slider->SetChannelBitmaps(IDB_VOLUME_CHANNEL, IDB_VOLUME_CHANNEL_ACTIVE, false));
        ASSERT_TRUE(slider->SetThumbBitmaps(IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE, true));
        slider->SetMargin(0, 0, 0, 0);
        slider->SetRange(0, 50);
        slider->SetPos(0);
    }

    // The block pages' fader: 60 x 160 channel, 17 x 25 thumb, left margin 22.
    void Fader()
    {
        ASSERT_TRUE(slider->SetChannelBitmaps(IDB_FADER_CHANNEL, IDB_FADER_CHANNEL_ACTIVE, false));
        ASSERT_TRUE(slider->SetThumbBitmaps(IDB_FADER_THUMB, IDB_FADER_THUMB_ACTIVE, true));
        slider->SetMargin(22, 0, 0, 0);
        slider->SetVertical(true);
        slider->SetRange(0, 99);
        slider->SetPos(0);
    }

    QPoint At(int pixel) const { return slider->IsVertical() ? QPoint(30, pixel) : QPoint(pixel, 8); }

    // Mouse events handed straight to the slider: no timer runs between them unless a test waits.
    void Mouse(QEvent::Type type, int pixel, Qt::MouseButtons held)
    {
        const QPointF at(At(pixel));
        QMouseEvent e(type, at, slider->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(slider, &e);
    }
    void Press(int pixel) { Mouse(QEvent::MouseButtonPress, pixel, Qt::LeftButton); }
    void MoveTo(int pixel) { Mouse(QEvent::MouseMove, pixel, Qt::LeftButton); }
    void Release(int pixel) { Mouse(QEvent::MouseButtonRelease, pixel, Qt::NoButton); }

    Msg Changed(int pos) const { return {WM_SLIDER_CHANGED, kId, pos}; }
    Msg Moving(int pos) const { return {WM_SLIDER_MOVING, kId, pos}; }

    RecordingParent parent;
    CBitmapSlider* slider = nullptr;
};

TEST_F(BitmapSliderTest, MapsPositionsAndPixelsHorizontally)
{
    Volume();
    EXPECT_EQ(slider->size(), QSize(167, 16));
    EXPECT_EQ(slider->Pos2Pixel(0), 5);
    EXPECT_EQ(slider->Pos2Pixel(25), 83);
    EXPECT_EQ(slider->Pos2Pixel(50), 162);
    EXPECT_EQ(slider->Pixel2Pos(83), 24);
    EXPECT_EQ(slider->Pixel2Pos(162), 50);
}

TEST_F(BitmapSliderTest, VerticalHasItsMinimumAtTheTop)
{
    Fader();
    EXPECT_EQ(slider->Pos2Pixel(0), 12);   // top margin 0 + half thumb
    EXPECT_EQ(slider->Pos2Pixel(99), 147); // + travel 135
    EXPECT_EQ(slider->Pixel2Pos(147), 99);
    // A press below the thumb steps toward the maximum, the wheel and Up go the other way.
    QTest::mouseClick(slider, Qt::LeftButton, {}, At(120));
    EXPECT_EQ(slider->GetPos(), 1);
    Wheel(slider, 120);
    EXPECT_EQ(slider->GetPos(), 0);
    Wheel(slider, -120);
    EXPECT_EQ(slider->GetPos(), 1);
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(slider->GetPos(), 2);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->GetPos(), 1);
}

TEST_F(BitmapSliderTest, SettersNeverNotifyAndSetPosClamps)
{
    Volume();
    slider->SetRange(0, 100);
    slider->SetPos(500);
    EXPECT_EQ(slider->GetPos(), 100);
    slider->SetPos(-5);
    EXPECT_EQ(slider->GetPos(), 0);
    slider->SetPos(80);
    slider->SetRange(0, 50);
    EXPECT_EQ(slider->GetPos(), 80); // not re-clamped until the next SetPos
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(BitmapSliderTest, PressBesideTheThumbStepsAndReportsOnRelease)
{
    Volume();
    slider->SetPos(10); // thumb centre at pixel 36
    QTest::mousePress(slider, Qt::LeftButton, {}, At(42));
    EXPECT_EQ(slider->GetPos(), 11);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_TRUE(parent.Take().empty());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(42));
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(11)});
    EXPECT_FALSE(slider->IsMovingTimerActive());

    QTest::mouseClick(slider, Qt::LeftButton, {}, At(20));
    EXPECT_EQ(slider->GetPos(), 10);
}

TEST_F(BitmapSliderTest, PressBeyondTheThumbOnItsOwnPositionStepsDown)
{
    Volume();
    slider->SetRange(0, 5);
    slider->SetPos(2); // centre 67; pixel 80 still maps to 2
    ASSERT_EQ(slider->Pixel2Pos(80), 2);
    QTest::mouseClick(slider, Qt::LeftButton, {}, At(80));
    EXPECT_EQ(slider->GetPos(), 1);
}

TEST_F(BitmapSliderTest, DragReportsMovingByTimerAndChangedOnRelease)
{
    Volume();
    slider->SetPos(25);
    QTest::mousePress(slider, Qt::LeftButton, {}, At(85)); // 2 pixels right of the centre
    EXPECT_TRUE(slider->IsDragging());
    QTest::mouseMove(slider, At(123)); // centre 121
    const int dragged = slider->Pixel2Pos(121);
    EXPECT_EQ(slider->GetPos(), dragged);
    EXPECT_TRUE(parent.Take().empty()); // nothing before the timer
    std::vector<Msg> got;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const Msg& m : parent.Take())
                got.push_back(m);
            return !got.empty();
        },
        5000));
    EXPECT_EQ(got, std::vector<Msg>{Moving(dragged)});
    // Dragging past the end stops at the maximum.
    QTest::mouseMove(slider, At(400));
    EXPECT_EQ(slider->GetPos(), 50);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(400));
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(50)}); // the pending "moving" is dropped
    EXPECT_FALSE(slider->IsMovingTimerActive());
}

// A press tells the parent only of a position it moved: one that leaves the thumb where it found it tells
// nothing (the parent may hold another value than the one shown), while a real move tells as before.
TEST_F(BitmapSliderTest, APressThatMovesNothingTellsNothing)
{
    Volume();
    const int dragged = slider->Pixel2Pos(121); // the thumb's centre 2 pixels left of the pointer at 123
    struct Case
    {
        const char* name;
        std::function<void()> gesture; // from position 25, the thumb's centre at pixel 83
        int ends;
        std::vector<Msg> told;
    };
    const Case cases[] = {
        {"click on the thumb's centre", [this] { Press(83), Release(83); }, 25, {}},
        {"click beside the centre", [this] { Press(87), Release(87); }, 25, {}},
        {"drag within the position", [this] { Press(83), MoveTo(84), Release(84); }, 25, {}},
        {"drag away and back", [this] { Press(85), MoveTo(123), MoveTo(40), MoveTo(85), Release(85); }, 25, {}},
        {"drag away and back, the timer running",
         [this] {
             Press(85), MoveTo(123), MoveTo(85);
             QTest::qWait(300);
             Release(85);
         },
         25,
         {}},
        {"drag away and back, cut off by disabling",
         [this] {
             Press(85), MoveTo(123), MoveTo(85);
             slider->Enable(false);
             Release(85);
             slider->Enable(true);
         },
         25,
         {}},
        {"drag away", [this] { Press(85), MoveTo(123), Release(123); }, dragged, {Changed(dragged)}},
        {"drag away, told, and back",
         [this] {
             Press(85), MoveTo(123);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !parent.messages.empty(); }, 5000));
             MoveTo(85), Release(85);
         },
         25,
         {Moving(dragged), Changed(25)}},
        {"press beside the thumb", [this] { Press(150), Release(150); }, 26, {Changed(26)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider->SetPos(25);
        c.gesture();
        EXPECT_EQ(slider->GetPos(), c.ends);
        EXPECT_EQ(parent.Take(), c.told);
        EXPECT_FALSE(slider->IsMovingTimerActive());
    }

    // The tab container's margins leave track before the thumb at the minimum: the step down there stays at
    // the minimum and tells nothing.
    slider->SetMargin(2, 3, 2, 0);
    slider->SetPos(0);
    QTest::mouseClick(slider, Qt::LeftButton, {}, At(0));
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(BitmapSliderTest, DisablingDuringADragReportsTheShownPositionFirst)
{
    Volume();
    slider->SetPos(25);
    QTest::mousePress(slider, Qt::LeftButton, {}, At(83));
    QTest::mouseMove(slider, At(50));
    const int shown = slider->GetPos();
    ASSERT_NE(shown, 25);
    slider->Enable(false);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Moving(shown)});
    EXPECT_FALSE(slider->IsMovingTimerActive());
    EXPECT_FALSE(slider->IsDragging());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(50));
    EXPECT_TRUE(parent.Take().empty());
    EXPECT_EQ(slider->GetPos(), shown);
}

TEST_F(BitmapSliderTest, DisabledIgnoresMouseKeysAndWheel)
{
    Volume();
    slider->SetPos(25);
    slider->Enable(false);
    QTest::mouseClick(slider, Qt::LeftButton, {}, At(150));
    QTest::keyClick(slider, Qt::Key_End);
    Wheel(slider, 120);
    Wheel(slider, -120);
    EXPECT_EQ(slider->GetPos(), 25);
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(BitmapSliderTest, KeysFollowTheirTable)
{
    struct Case
    {
        bool vertical;
        Qt::Key key;
        int expected;
    };
    // From position 40 of 0..99, page 20.
    const Case cases[] = {
        {false, Qt::Key_PageUp, 20},  {false, Qt::Key_PageDown, 60}, {false, Qt::Key_End, 99},
        {false, Qt::Key_Home, 0},     {false, Qt::Key_Left, 41},     {false, Qt::Key_Up, 41},
        {false, Qt::Key_Right, 39},   {false, Qt::Key_Down, 39},     {true, Qt::Key_Left, 39},
        {true, Qt::Key_Up, 39},       {true, Qt::Key_Right, 41},     {true, Qt::Key_Down, 41},
        {true, Qt::Key_PageDown, 60},
    };
    Volume();
    slider->SetRange(0, 99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " key " << c.key);
        slider->SetVertical(c.vertical);
        slider->SetPos(40);
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->GetPos(), c.expected);
        EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(c.expected)});
    }
    // At the minimum, Home still reports.
    slider->SetPos(0);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(0)});
    // Other keys change nothing and report nothing.
    QTest::keyClick(slider, Qt::Key_A);
    EXPECT_TRUE(parent.Take().empty());
}

// Blocked steps: every input that steps from the position moves nothing and reports nothing; the inputs that
// set a position outright still do, and freeing the steps brings them all back.
TEST_F(BitmapSliderTest, BlockedStepsMoveNothingWhileHomeEndAndDragStillSet)
{
    struct Step
    {
        const char* name;
        std::function<void(CBitmapSlider*, QPoint beside)> input;
        int delta; // once freed, from position 25
    };
    const Step steps[] = {
        {"wheel away", [](CBitmapSlider* s, QPoint) { Wheel(s, 120); }, 1},
        {"wheel toward", [](CBitmapSlider* s, QPoint) { Wheel(s, -120); }, -1},
        {"small wheel turns", [](CBitmapSlider* s, QPoint) { Wheel(s, 40), Wheel(s, 40), Wheel(s, 40); }, 1},
        {"Up", [](CBitmapSlider* s, QPoint) { QTest::keyClick(s, Qt::Key_Up); }, 1},
        {"Left", [](CBitmapSlider* s, QPoint) { QTest::keyClick(s, Qt::Key_Left); }, 1},
        {"Down", [](CBitmapSlider* s, QPoint) { QTest::keyClick(s, Qt::Key_Down); }, -1},
        {"Right", [](CBitmapSlider* s, QPoint) { QTest::keyClick(s, Qt::Key_Right); }, -1},
        {"PageUp", [](CBitmapSlider* s, QPoint) { QTest::keyClick(s, Qt::Key_PageUp); }, -20},
        {"PageDown", [](CBitmapSlider* s, QPoint) { QTest::keyClick(s, Qt::Key_PageDown); }, 20},
        {"track press", [](CBitmapSlider* s, QPoint at) { QTest::mouseClick(s, Qt::LeftButton, {}, at); }, 1},
    };
    Volume();
    const QPoint beside = At(150); // right of the thumb at 25
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        slider->SetPos(25);
        slider->SetStepsBlocked(true);
        step.input(slider, beside);
        EXPECT_EQ(slider->GetPos(), 25);
        EXPECT_FALSE(slider->IsMovingTimerActive());
        EXPECT_TRUE(parent.Take().empty());
        slider->SetStepsBlocked(false);
        step.input(slider, beside);
        EXPECT_EQ(slider->GetPos(), 25 + step.delta);
        EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(25 + step.delta)});
    }

    slider->SetStepsBlocked(true);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(50)});
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(0)});
    QTest::mousePress(slider, Qt::LeftButton, {}, At(slider->Pos2Pixel(0)));
    QTest::mouseMove(slider, At(121));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, At(121));
    EXPECT_EQ(slider->GetPos(), slider->Pixel2Pos(121));
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(slider->Pixel2Pos(121))});
}

// Held ends: Home and End wait for the range they would go to; the steps and a drag are not theirs to hold.
TEST_F(BitmapSliderTest, HeldEndsMoveNothingWhileStepsAndDragStillMove)
{
    Volume();
    slider->SetPos(25);
    slider->SetEndsHeld(true);
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(slider, key);
        EXPECT_EQ(slider->GetPos(), 25) << key;
        EXPECT_TRUE(parent.Take().empty()) << key;
    }
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(26)});
    Press(slider->Pos2Pixel(26)), MoveTo(121), Release(121);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(slider->Pixel2Pos(121))});

    slider->SetEndsHeld(false);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(50)});
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(0)});
}

TEST_F(BitmapSliderTest, WheelStepsByNotchesAndAddsUpSmallDeltas)
{
    Volume();
    slider->SetPos(25);
    Wheel(slider, 120);
    EXPECT_EQ(slider->GetPos(), 26);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(26)});
    Wheel(slider, -240); // two notches in one event
    EXPECT_EQ(slider->GetPos(), 24);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(24)});
    Wheel(slider, -40);
    Wheel(slider, -40);
    EXPECT_TRUE(parent.Take().empty());
    Wheel(slider, -40);
    EXPECT_EQ(slider->GetPos(), 23);
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(23)});
    slider->SetPos(50);
    Wheel(slider, 120); // at the end: no move, still reported
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(50)});
}

TEST_F(BitmapSliderTest, PaintsActivePartBeforeTheThumbAndHidesTheThumbWhenDisabled)
{
    Volume();
    slider->SetPos(25); // centre 83
    const QImage channel = Bitmap(IDB_VOLUME_CHANNEL).toImage();
    const QImage active = Bitmap(IDB_VOLUME_CHANNEL_ACTIVE).toImage();
    QImage shown = slider->grab().toImage();
    EXPECT_EQ(shown.pixel(40, 8), active.pixel(40, 8));
    EXPECT_EQ(shown.pixel(140, 8), channel.pixel(140, 8));
    EXPECT_NE(shown.pixel(83, 8), channel.pixel(83, 8)); // the thumb

    // With the focus, the active thumb shows from the next paint on.
    slider->setFocus();
    slider->grab();
    shown = slider->grab().toImage();
    const QImage activeThumb = Bitmap(IDB_VOLUME_THUMB_ACTIVE).toImage();
    EXPECT_EQ(shown.pixel(83, 8), activeThumb.pixel(5, 8));

    slider->Enable(false);
    shown = slider->grab().toImage().convertToFormat(channel.format());
    EXPECT_EQ(shown, channel);
}

// Held steps show: the thumb is drawn greyed and faint, the channel as ever, and a freed slider paints as before.
TEST_F(BitmapSliderTest, BlockedStepsGreyTheThumb)
{
    Volume();
    slider->SetPos(25);
    const QRect thumb(slider->Pos2Pixel(25) - 5, 0, 10, slider->height());
    const QRect beside(0, 0, thumb.left(), slider->height());
    const QImage free = slider->grab().toImage();

    slider->SetStepsBlocked(true);
    const QImage held = slider->grab().toImage();
    EXPECT_NE(held.copy(thumb), free.copy(thumb));
    EXPECT_EQ(held.copy(beside), free.copy(beside));

    slider->SetStepsBlocked(false);
    EXPECT_EQ(slider->grab().toImage(), free);
}

TEST_F(BitmapSliderTest, TransparentThumbLetsTheChannelShowAtItsKeyPixels)
{
    Volume();
    slider->SetPos(0); // thumb at x 0-9
    const QImage shown = slider->grab().toImage();
    const QImage channel = Bitmap(IDB_VOLUME_CHANNEL).toImage();
    EXPECT_EQ(shown.pixel(0, 0), channel.pixel(0, 0));
    EXPECT_NE(shown.pixel(0, 0), BmpColor::Key.rgb());
}

} // namespace
