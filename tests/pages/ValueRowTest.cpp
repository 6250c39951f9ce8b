/*
 * Tests CValueRow, which keeps a numeric edit, a spin button and an optional bitmap slider showing
 * one index value. Every test builds a row on the fixture's PageWindow and reads all three
 * controls back through Expect. SetValue, SetRange and SetKind only refresh the controls and never
 * emit valueChanged. Typing with a commit, a spin click or a slider press each emit valueChanged
 * exactly once. The slider reports through a posted message, so those tests run the event loop
 * before counting signals.
 */
#include "pages/ValueRow.h"

#include "PageWindow.h"
#include "controls/BitmapSlider.h"
#include "pages/NumEdit.h"
#include "pages/NumSpin.h"
#include "platform/CtrlId.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a new PageWindow, so bitmaps are installed, the notifier records boxes and the
// window starts hidden.
struct ValueRowTest : testing::Test
{
    PageWindow page;

    // The output gain row: index - 40 dB over 0-50, with a slider.
    ValueRowSpec GainSpec() const { return {{NumScaledWhole, 0, 50, 1.0, 40.0}, 4702, 4712, 4722}; }

    // All three controls must agree: the edit's index and text, and the slider position.
    static void Expect(CValueRow& row, int index, int sliderPos, const char* text)
    {
        EXPECT_EQ(row.Edit()->Index(), index);
        EXPECT_EQ(row.Edit()->text(), text);
        EXPECT_EQ(row.Slider()->GetPos(), sliderPos);
    }

    // The spin's upper half steps up and its lower half steps down, so the press lands 2 px below
    // the top or 3 px above the bottom. Press and release happen at the same point.
    static void ClickSpin(CNumSpin* spin, bool up)
    {
        const QPoint at(spin->width() / 2, up ? 2 : spin->height() - 3);
        QTest::mousePress(spin, Qt::LeftButton, {}, at);
        QTest::mouseRelease(spin, Qt::LeftButton, {}, at);
    }
};

TEST_F(ValueRowTest, TheControlsCarryTheirIdsAndStartAtTheMinimum)
{
    CValueRow row(&page.window, GainSpec(), SliderLook::Horizontal());
    EXPECT_EQ(CtrlId(row.Edit()), 4702);
    EXPECT_EQ(CtrlId(row.Spin()), 4712);
    EXPECT_EQ(CtrlId(row.Slider()), 4722);
    // The horizontal look gives the slider a fixed 199 x 22 size, whatever the spec.
    EXPECT_EQ(row.Slider()->size(), QSize(199, 22));
    Expect(row, 0, 0, "-40");
    // A slider id of 0 builds no slider, so Slider() returns null. The edit still shows the text
    // for the minimum index.
    CValueRow bare(&page.window, {{NumQ, 0, 299}, 4270, 4320, 0});
    EXPECT_EQ(bare.Slider(), nullptr);
    EXPECT_EQ(bare.Edit()->text(), "144.3");
}

TEST_F(ValueRowTest, ARefreshIsSilentAndShowsTheValueThreeTimes)
{
    CValueRow row(&page.window, GainSpec(), SliderLook::Horizontal());
    QSignalSpy changed(&row, &CValueRow::valueChanged);
    EXPECT_TRUE(row.SetValue(40));
    Expect(row, 40, 40, "0");
    // 51 is above the maximum of 50, so it is refused and every control keeps showing 40.
    EXPECT_FALSE(row.SetValue(51));
    Expect(row, 40, 40, "0");
    // The narrowed range takes effect at once: 30 is now the maximum and shows -10 (30 - 40).
    row.SetRange(0, 30);
    EXPECT_TRUE(row.SetValue(30));
    Expect(row, 30, 30, "-10");
    // Across these steps exactly one box is posted. Boxes() runs the event loop first so that the
    // box is recorded.
    EXPECT_EQ(page.Boxes(), QStringList{"Pos设定错误"});
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ValueRowTest, EachOfTheThreeControlsChangesTheValueOnce)
{
    CValueRow row(&page.window, GainSpec(), SliderLook::Horizontal());
    // The controls need places inside the window so that the mouse presses below land on them.
    row.Place({220, 10, 40, 20}, {260, 10, 16, 20}, {10, 10});
    row.SetValue(40);
    QSignalSpy changed(&row, &CValueRow::valueChanged);
    // Focus only moves inside an active window, and the edit commits on Return or on losing focus,
    // so the test stops if either did not happen.
    ASSERT_TRUE(page.ShowAndFocus(row.Edit()));

    row.Edit()->selectAll();
    // The unit suffix is accepted: -6 dB is index 34 (-6 + 40).
    QTest::keyClicks(row.Edit(), "-6dB");
    QTest::keyClick(row.Edit(), Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 34);
    Expect(row, 34, 34, "-6");

    ClickSpin(row.Spin(), true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 35);
    Expect(row, 35, 35, "-5");

    // A press beside the thumb steps one toward the pointer; the slider reports by a posted message.
    CBitmapSlider* slider = row.Slider();
    // The press is near the right end while the thumb is at 35 of 50, so the thumb steps one
    // toward the pointer, to 36. processEvents delivers the posted report.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 36);
    Expect(row, 36, 36, "-4");
    EXPECT_EQ(row.Value(), 36);

    // Typing the value it already has changes nothing.
    row.Edit()->setFocus();
    row.Edit()->selectAll();
    QTest::keyClicks(row.Edit(), "-4");
    // Moving the focus away commits the edit, but -4 is already index 36, so no signal is emitted.
    page.elsewhere->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ValueRowTest, AVerticalSliderHasTheLargestValueAtTheTop)
{
    // NumPercent over 0-99 with a vertical slider. The slider position is inverted: index 10 sits
    // at 99 - 10 = 89.
    CValueRow row(&page.window, {{NumPercent, 0, 99}, 5398, 5394, 2197}, SliderLook::Vertical());
    QSignalSpy changed(&row, &CValueRow::valueChanged);
    row.SetValue(10);
    Expect(row, 10, 89, "10%");
    page.window.show();
    // A press near the top steps toward the top: a larger value.
    CBitmapSlider* slider = row.Slider();
    // The press is 3 px from the top, above the thumb at 89, so it steps toward the top: index 11,
    // position 88.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2 + 11, 3));
    QApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 11);
    Expect(row, 11, 88, "11%");
    // A spin press in the lower half steps the index back down to 10, and the slider follows to
    // 89.
    ClickSpin(row.Spin(), false);
    Expect(row, 10, 89, "10%");
}

// Two rows on one page each hear only their own slider.
TEST_F(ValueRowTest, RowsOnOnePageKeepToTheirOwnSlider)
{
    CValueRow first(&page.window, GainSpec(), SliderLook::Horizontal());
    // Only the second row is placed, and the press at (190, 11) is on its slider. The first row's
    // slider never receives the press, so the first row must stay silent.
    CValueRow second(&page.window, {{NumDelayMs, 0, 566}, 4703, 4713, 4723}, SliderLook::Horizontal());
    second.Place({220, 40, 40, 20}, {260, 40, 16, 20}, {10, 40});
    QSignalSpy firstChanged(&first, &CValueRow::valueChanged);
    QSignalSpy secondChanged(&second, &CValueRow::valueChanged);
    page.window.show();
    QTest::mouseClick(second.Slider(), Qt::LeftButton, {}, QPoint(190, 11));
    QApplication::processEvents();
    EXPECT_EQ(firstChanged.count(), 0);
    ASSERT_EQ(secondChanged.count(), 1);
    EXPECT_EQ(second.Edit()->text(), "0.021");
}

TEST_F(ValueRowTest, TheControlsGoWithTheRow)
{
    // Counts every widget below the window, so the row's three controls show up in the count.
    const auto count = [this] { return page.window.findChildren<QWidget*>().size(); };
    const auto before = count();
    {
        CValueRow row(&page.window, GainSpec(), SliderLook::Horizontal());
        // A row with a slider adds exactly three child widgets: the edit, the spin and the slider.
        EXPECT_EQ(count(), before + 3);
    }
    // Destroying the row removes all three of its controls again.
    EXPECT_EQ(count(), before);
    // Deleting the page takes the row and its controls, whichever of them goes first.
    auto* other = new QWidget(&page.window);
    // The row is parented to `other`. Deleting `other` must take the row and its controls without
    // deleting anything twice. The row pointer is never used after that.
    auto* row = new CValueRow(other, GainSpec(), SliderLook::Vertical());
    delete other;
    (void)row;
}

TEST_F(ValueRowTest, SwitchingTheUnitKeepsTheIndex)
{
    CValueRow row(&page.window, {{NumDelayMs, 0, 566}, 4703, 4713, 4723}, SliderLook::Horizontal());
    QSignalSpy changed(&row, &CValueRow::valueChanged);
    // Index 476 stays fixed while SetKind changes the unit. Only the edit text is converted, and
    // no signal is emitted.
    row.SetValue(476);
    row.SetKind(NumDelayMetres);
    EXPECT_EQ(row.Edit()->text(), "3.399");
    row.SetKind(NumDelayFeet);
    EXPECT_EQ(row.Edit()->text(), "11.151");
    EXPECT_EQ(row.Value(), 476);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
