/*
 * Tests the CScale slider, which keeps an internal step equal to range minus value and places its
 * thumb at offset plus internal times travel over range, travel being TravelBottom minus the
 * offset. The fixture builds a 64 x 232 scale with a QLabel buddy, loads its three bitmaps and
 * shows the parent, which records the messages the scale sends. Tests check the mapping, one-step
 * presses and clamped drags, the dB read-out in the buddy, painting and bitmap loading. Standard()
 * must run before tests that assume range 100, lower 20 and offset 18.
 */
#include "ControlsFixture.h"

#include "controls/Scale.h"
#include "platform/CtrlId.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QLabel>
#include <QTest>

namespace {

constexpr int kId = 2400;
constexpr int kBuddyId = 2401;

// Each test gets a fresh scale and buddy as children of a RecordingParent; parent.Take() returns
// the messages recorded since the last call and clears them.
class ScaleTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        scale = new CScale(&parent);
        SetCtrlId(scale, kId);
        scale->setGeometry(10, 10, 64, 232);
        buddy = new QLabel(&parent);
        SetCtrlId(buddy, kBuddyId);
        buddy->setGeometry(100, 10, 80, 20);
        // Loading must succeed here; the last test relies on a second load into the same scale
        // being refused.
        ASSERT_EQ(scale->LoadBitmaps(IDB_SCALE_BACKGROUND, IDB_SCALE_THUMB, IDB_SCALE_THUMB_PRESSED), 0);
        scale->SetBuddyId(kBuddyId);
        parent.resize(300, 260);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // Range 100, lower 20 and an offset 200 pixels above the travel's bottom: 2 pixels a step.
    void Standard()
    {
        ASSERT_EQ(scale->TravelBottom(), 218); // 232 - 14
        scale->SetScale(100, 20, 18);
    }

    // Five pixels right of the thumb's left edge, so each press lands on the thumb's column
    // whatever row is asked.
    QPoint At(int y) const { return QPoint(scale->ThumbX() + 5, y); }

    // The notification a step or drag sends, carrying the internal step and the scale's id.
    Msg Changed(int internal) const { return {WM_SCALE_CHANGED, kId, internal}; }

    RecordingParent parent;
    CScale* scale = nullptr;
    QLabel* buddy = nullptr;
};

TEST_F(ScaleTest, SetValuePlacesTheThumbTruncatingTowardZeroAndNotifiesNothing)
{
    struct Case
    {
        short range, lower, offset;
        int value;
        int internal, thumbY;
    };
    // Internal is range minus value, e.g. 100 - 120 = -20, and thumbY is offset + internal *
    // travel / range, e.g. 18 + 50 * 200 / 100 = 118.
    const Case cases[] = {
        {100, 20, 18, 100, 0, 18},                                                     // internal 0 at the offset
        {100, 20, 18, 0, 100, 218},                                                    // the range at the bottom
        {100, 20, 18, 50, 50, 118}, {100, 20, 18, 120, -20, -22}, {3, 0, 0, 2, 1, 72}, // 218 / 3 = 72.67
        {3, 0, 0, 4, -1, -72},                                                         // -72.67 truncates toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << "/" << c.value);
        // SetScale comes first in each case, because SetValue depends on the range and offset it
        // sets.
        scale->SetScale(c.range, c.lower, c.offset);
        EXPECT_EQ(scale->SetValue(c.value), 0);
        EXPECT_EQ(scale->Internal(), c.internal);
        EXPECT_EQ(scale->GetValue(), c.value);
        EXPECT_EQ(scale->ThumbY(), c.thumbY);
    }
    // SetValue is a programmatic change, so neither the parent nor the buddy hears of it.
    EXPECT_TRUE(parent.Take().empty());
    EXPECT_TRUE(buddy->text().isEmpty());
}

TEST_F(ScaleTest, DragMapsPixelsToValuesAndStopsAtBothEnds)
{
    Standard();
    scale->SetValue(100); // internal 0, thumb at 18
    // A press below the thumb's top steps down by one and moves the thumb with it.
    QTest::mousePress(scale, Qt::LeftButton, {}, At(20));
    // The press lands two pixels below the thumb's top at 18, so the step goes from 0 to 1 and the
    // thumb moves to 18 + 1 * 200 / 100 = 20.
    EXPECT_EQ(scale->Internal(), 1);
    EXPECT_EQ(scale->ThumbY(), 20);
    EXPECT_TRUE(scale->IsPressed());
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(1)});

    QTest::mouseMove(scale, At(118)); // thumb 20 + 98 = 118
    EXPECT_EQ(scale->ThumbY(), 118);
    // The thumb moved 98 pixels to 118, so internal is (118 - 18) * 100 / 200 = 50, which gives
    // value 100 - 50 = 50.
    EXPECT_EQ(scale->Internal(), 50);
    EXPECT_EQ(scale->GetValue(), 50);
    EXPECT_EQ(buddy->text(), QStringLiteral("-50.0dB"));
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(50)});

    // Above -lower's pixel, 18 - 20 * 200 / 100 = -22, the thumb stops there.
    QTest::mouseMove(scale, At(-100));
    EXPECT_EQ(scale->ThumbY(), -22);
    EXPECT_EQ(scale->Internal(), -20);
    EXPECT_EQ(buddy->text(), QStringLiteral("+20.0dB"));
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(-20)});

    // Below the travel's bottom: the whole range.
    QTest::mouseMove(scale, At(400));
    // The pointer at 400 is far below, so the thumb stops at the travel's bottom, 218, where
    // internal equals the range.
    EXPECT_EQ(scale->ThumbY(), 218);
    EXPECT_EQ(scale->Internal(), 100);
    EXPECT_EQ(scale->GetValue(), 0);
    EXPECT_EQ(buddy->text(), QStringLiteral("-100.0dB"));
    EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(100)});

    QTest::mouseRelease(scale, Qt::LeftButton, {}, At(400));
    EXPECT_FALSE(scale->IsDragging());
    EXPECT_FALSE(scale->IsPressed());
    // With the button up, moves no longer drag: internal stays at 100 and nothing is posted.
    QTest::mouseMove(scale, At(100));
    EXPECT_EQ(scale->Internal(), 100);
    EXPECT_TRUE(parent.Take().empty());
}

TEST_F(ScaleTest, PressStepsByOneWithinTheLimitsAndAlwaysNotifies)
{
    // Offset 50: 168 pixels for 100 steps, -lower's pixel at 50 - 20 * 168 / 100 = 17, inside the control.
    scale->SetScale(100, 20, 50);
    struct Case
    {
        int value; // before the press
        int y;     // press row
        int internal;
    };
    // With value 50, internal is 50 and the thumb stands at 50 + 50 * 168 / 100 = 134.
    const Case cases[] = {
        {50, 5, 49},   // above the thumb (at 134): up one step
        {50, 134, 49}, // at the thumb's top counts as above
        {50, 135, 51}, // below: down one step
        {120, 5, -20}, // already at -lower
        {0, 230, 100}, // already at the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "@" << c.y);
        scale->SetValue(c.value);
        buddy->clear();
        QTest::mousePress(scale, Qt::LeftButton, {}, At(c.y));
        QTest::mouseRelease(scale, Qt::LeftButton, {}, At(c.y));
        EXPECT_EQ(scale->Internal(), c.internal);
        // The thumb follows the step using the same formula, e.g. internal 49 gives 50 + 49 * 168
        // / 100 = 132.
        EXPECT_EQ(scale->ThumbY(), 50 + c.internal * 168 / 100);
        EXPECT_EQ(parent.Take(), std::vector<Msg>{Changed(c.internal)});
        // The read-out follows a step that changed the value.
        EXPECT_EQ(buddy->text(), c.internal == 100 - c.value ? QString() : CScale::DbText(c.internal));
    }
}

TEST_F(ScaleTest, NoRangeAndNoTravelNeverDivideByZero)
{
    // Range 0: the thumb rests at the offset whatever the value.
    scale->SetScale(0, 5, 30);
    scale->SetValue(0);
    EXPECT_EQ(scale->ThumbY(), 30);
    scale->SetValue(3);
    EXPECT_EQ(scale->ThumbY(), 30);
    scale->SetValue(0);
    QTest::mousePress(scale, Qt::LeftButton, {}, At(10));
    // A press above the thumb still steps from 0 to -1 with range 0, while the thumb stays at the
    // offset.
    EXPECT_EQ(scale->Internal(), -1);
    EXPECT_EQ(scale->ThumbY(), 30);
    QTest::mouseMove(scale, At(-50));
    EXPECT_EQ(scale->ThumbY(), 30);
    // During a drag with range 0 the internal is held at 0, while the thumb's row can still change
    // as the next move shows.
    EXPECT_EQ(scale->Internal(), 0);
    QTest::mouseMove(scale, At(60)); // 30 + 110
    EXPECT_EQ(scale->ThumbY(), 140);
    EXPECT_EQ(scale->Internal(), 0);
    QTest::mouseRelease(scale, Qt::LeftButton, {}, At(60));

    // The offset at the travel's bottom: the thumb can only stand there, where the value is 0.
    scale->SetScale(50, 10, 218);
    scale->SetValue(50);
    EXPECT_EQ(scale->ThumbY(), 218);
    QTest::mousePress(scale, Qt::LeftButton, {}, At(230));
    // A press below the thumb still steps by one, from 0 to 1.
    EXPECT_EQ(scale->Internal(), 1);
    QTest::mouseMove(scale, At(230));
    EXPECT_EQ(scale->ThumbY(), 218);
    EXPECT_EQ(scale->Internal(), 0);
    QTest::mouseMove(scale, At(100));
    EXPECT_EQ(scale->ThumbY(), 218);
    // Pointer rows above the thumb drive the step to -lower, which is -10.
    EXPECT_EQ(scale->Internal(), -10);
    QTest::mouseRelease(scale, Qt::LeftButton, {}, At(100));
    // The notifications are discarded so they do not leak into the next test's parent.
    parent.Take();
}

TEST_F(ScaleTest, DbTextFormatsTheNegatedValue)
{
    // DbText negates the internal step and prints one decimal with a "dB" suffix; positive results
    // get a plus sign and zero gets no sign.
    const std::pair<int, const char*> cases[] = {
        {50, "-50.0dB"}, {-20, "+20.0dB"}, {0, "0.0dB"}, {5, "-5.0dB"}, {-1, "+1.0dB"}, {100, "-100.0dB"},
    };
    for (const auto& [internal, text] : cases)
        EXPECT_EQ(CScale::DbText(internal), QString::fromLatin1(text)) << internal;
}

TEST_F(ScaleTest, PaintsTheEraseColourThroughTheKeyAndTheThumbWhereItStands)
{
    Standard();
    scale->SetValue(50);
    const QImage bg = Bitmap(IDB_SCALE_BACKGROUND).toImage();
    // Background pixels in this key colour are not drawn, so the erase colour shows through them.
    ASSERT_EQ(bg.pixelColor(0, 0), QColor(153, 204, 204)); // the key
    QImage shown = scale->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(255, 0, 0)); // the default erase colour
    scale->SetBkColor(RGB(0, 0, 255));
    shown = scale->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 255));
    const QImage thumb = Bitmap(IDB_SCALE_THUMB).toImage();
    // The thumb is drawn at ThumbX and at row 118, which is value 50's thumb row.
    for (const QPoint at : {QPoint(0, 0), QPoint(12, 6), QPoint(25, 13)})
        EXPECT_EQ(shown.pixelColor(scale->ThumbX() + at.x(), 118 + at.y()), thumb.pixelColor(at))
            << at.x() << "," << at.y();
    // Held, the pressed thumb shows.
    QTest::mousePress(scale, Qt::LeftButton, {}, At(119));
    shown = scale->grab().toImage();
    EXPECT_EQ(shown.pixelColor(scale->ThumbX() + 12, scale->ThumbY() + 6),
              Bitmap(IDB_SCALE_THUMB_PRESSED).toImage().pixelColor(12, 6));
    QTest::mouseRelease(scale, Qt::LeftButton, {}, At(119));
    parent.Take();
}

TEST_F(ScaleTest, LoadsItsBitmapsOnceAndRefusesUnknownOnes)
{
    // The fixture already loaded bitmaps into this scale, so a second load returns -1.
    EXPECT_EQ(scale->LoadBitmaps(IDB_SCALE_BACKGROUND, IDB_SCALE_THUMB, IDB_SCALE_THUMB_PRESSED), -1);
    CScale fresh;
    // Id 1 is not a known bitmap, so the load fails; the next call shows that a failed load still
    // lets a good load succeed.
    EXPECT_EQ(fresh.LoadBitmaps(IDB_SCALE_BACKGROUND, 1, IDB_SCALE_THUMB_PRESSED), -1);
    EXPECT_EQ(fresh.LoadBitmaps(IDB_SCALE_BACKGROUND, IDB_SCALE_THUMB, IDB_SCALE_THUMB_PRESSED), 0);
    // The class name comes from the meta-object, so CScale must be registered with Qt's
    // meta-object system under that name.
    EXPECT_STREQ(fresh.metaObject()->className(), "CScale");
}

} // namespace
