/*
 * Tests CBitButton, a push button drawn from bitmaps that are chosen by its state. The fixture
 * places it at (30, 40), gives it six state bitmaps and a disabled pair, shows a RecordingParent
 * and parks the pointer away from it, so every test starts unhovered. Each test then drives the
 * pointer and mouse buttons through QTest and checks the resource id CurrentBitmap reports, the
 * button's size, the clicked signal, the painted pixels or the caption colour.
 */
#include "ControlsFixture.h"

#include "controls/BitButton.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

class BitButtonTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        button = new CBitButton(&parent);
        button->move(30, 40);
        // SetBitmaps replaces this 50 x 50 size with the bitmap's own size, which the first test
        // checks.
        button->resize(50, 50);
        // Four distinct looks: page button 0 normal, 1 as hover, 2 as down; selected ones as checked.
        button->SetBitmaps(IDB_PAGE_EN, IDB_PAGE_EN + 1, IDB_PAGE_EN + 2, IDB_PAGE_EN_SELECTED,
                           IDB_PAGE_EN_SELECTED + 1, IDB_PAGE_EN_SELECTED + 2);
        button->SetDisabledBitmaps(IDB_LINK_OFF, IDB_LINK_ON);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // (390, 290) lies in the parent but outside the button, so hover is off and the normal
        // look (the base id) shows first.
        QTest::mouseMove(&parent, QPoint(390, 290)); // start away from the button
    }

    QPoint Centre() const { return QPoint(button->width() / 2, button->height() / 2); }

    RecordingParent parent;
    CBitButton* button = nullptr;
};

TEST_F(BitButtonTest, TakesItsBitmapSizeKeepingTheTopLeftCorner)
{
    EXPECT_EQ(button->pos(), QPoint(30, 40));
    EXPECT_EQ(button->size(), Bitmap(IDB_PAGE_EN).size());
}

TEST_F(BitButtonTest, StateTablePicksTheBitmap)
{
    // The same gesture runs unchecked and checked; the three looks are read as base, base + 1 and
    // base + 2, so each set's ids must be consecutive.
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        button->SetChecked(checked);
        const UINT base = checked ? IDB_PAGE_EN_SELECTED : IDB_PAGE_EN;
        EXPECT_EQ(button->CurrentBitmap(), base);
        QTest::mouseMove(button, Centre());
        EXPECT_TRUE(button->IsHover());
        EXPECT_EQ(button->CurrentBitmap(), base + 1);
        QTest::mousePress(button, Qt::LeftButton, {}, Centre());
        EXPECT_EQ(button->CurrentBitmap(), base + 2);
        // Moving out while held shows the normal look, coming back the pressed one.
        QTest::mouseMove(button, QPoint(-20, -20));
        EXPECT_FALSE(button->IsHover());
        EXPECT_TRUE(button->IsDown());
        EXPECT_EQ(button->CurrentBitmap(), base);
        QTest::mouseMove(button, Centre());
        EXPECT_EQ(button->CurrentBitmap(), base + 2);
        QTest::mouseRelease(button, Qt::LeftButton, {}, Centre());
        // Releasing over the button ends on the hover look, base + 1, not on the normal one.
        EXPECT_EQ(button->CurrentBitmap(), base + 1);
        QTest::mouseMove(&parent, QPoint(390, 290));
        EXPECT_EQ(button->CurrentBitmap(), base);
    }
}

TEST_F(BitButtonTest, DisabledShowsTheDisabledPairByCheckedState)
{
    button->setEnabled(false);
    EXPECT_EQ(button->CurrentBitmap(), IDB_LINK_OFF);
    button->SetChecked(true);
    EXPECT_EQ(button->CurrentBitmap(), IDB_LINK_ON);
    // The size follows the bitmap in use, here the disabled checked one.
    EXPECT_EQ(button->size(), Bitmap(IDB_LINK_ON).size());
}

TEST_F(BitButtonTest, ClickNotifiesButNeverChecksAndSetCheckedNeverNotifies)
{
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->SetChecked(true);
    button->SetChecked(false);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, Centre());
    EXPECT_EQ(clicked.count(), 1);
    // A click sends clicked once but leaves the checked state false.
    EXPECT_FALSE(button->IsChecked());
}

TEST_F(BitButtonTest, ZeroCheckedIdsTakeTheUncheckedOnes)
{
    // With all checked ids 0, a checked button shows the unchecked set; the pressed look here
    // reuses the hover id.
    button->SetBitmaps(IDB_VOLUME_DOWN, IDB_VOLUME_DOWN_HOVER, IDB_VOLUME_DOWN_HOVER, 0, 0, 0);
    button->SetChecked(true);
    EXPECT_EQ(button->CurrentBitmap(), IDB_VOLUME_DOWN);
    QTest::mouseMove(button, QPoint(3, 3));
    EXPECT_EQ(button->CurrentBitmap(), IDB_VOLUME_DOWN_HOVER);
}

TEST_F(BitButtonTest, PaintsTheStateBitmapAndShowsTheHandCursor)
{
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    // The window colour with the bitmap at (0, 0) must match exactly, so the button paints no
    // border or focus frame of its own.
    expected.fill(button->palette().color(QPalette::Window));
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, Bitmap(IDB_PAGE_EN));
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(BitButtonTest, WithoutBitmapsDrawsTheCaptionInItsStateColour)
{
    CBitButton plain(&parent);
    plain.setGeometry(200, 100, 80, 30);
    plain.setText(QStringLiteral("MMMM"));
    // Only the second colour is red, and red appears only after the pointer enters, so it is the
    // hover colour; the black pixels come from the first, 0.
    plain.SetTextColors(0, RGB(255, 0, 0), 0);
    plain.show();
    // Each call grabs a fresh image, so the counts follow the state at that moment.
    auto count = [&](QColor c) {
        const QImage img = plain.grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    };
    EXPECT_GT(count(Qt::black), 0);
    EXPECT_EQ(count(Qt::red), 0);
    QTest::mouseMove(&plain, QPoint(40, 15));
    EXPECT_GT(count(Qt::red), 0);
}

} // namespace
