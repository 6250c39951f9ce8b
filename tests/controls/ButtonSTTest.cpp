// The flat kit button: its two pictures follow the pointer, its key colours let the parent show through,
// holding it shifts the picture down, and it takes the size of its picture.
#include "ControlsFixture.h"

#include "controls/ButtonST.h"
#include "platform/Resources.h"
#include "res/resource.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class ButtonSTTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, QColor(200, 30, 30));
        parent.setPalette(pal);
        button = new CButtonST(&parent);
        button->move(30, 40);
        button->SetBitmaps(IDB_QUICK_CALL_EN_OVER, 0xFF00FF, IDB_QUICK_CALL_EN_AWAY, 0);
        button->DrawTransparent(true);
        button->DrawBorder(false);
        button->SetPressedOffset(2);
        button->SizeToContent();
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseMove(&parent, QPoint(390, 290));
    }

    QPoint Centre() const { return QPoint(button->width() / 2, button->height() / 2); }
    // What the user sees: the parent under the button, the button over it.
    QImage Shot() { return parent.grab(button->geometry()).toImage(); }

    RecordingParent parent;
    CButtonST* button = nullptr;
};

TEST_F(ButtonSTTest, TakesThePictureSizeAndSwapsPicturesWithThePointer)
{
    EXPECT_EQ(button->size(), Bitmap(IDB_QUICK_CALL_EN_AWAY).size());
    EXPECT_EQ(button->pos(), QPoint(30, 40));
    EXPECT_EQ(button->CurrentBitmap(), IDB_QUICK_CALL_EN_AWAY);
    QTest::mouseMove(button, Centre());
    EXPECT_TRUE(button->IsHover());
    EXPECT_EQ(button->CurrentBitmap(), IDB_QUICK_CALL_EN_OVER);
    QTest::mouseMove(&parent, QPoint(390, 290));
    EXPECT_FALSE(button->IsHover());
    EXPECT_EQ(button->CurrentBitmap(), IDB_QUICK_CALL_EN_AWAY);
}

TEST_F(ButtonSTTest, EachPicturesKeyColourLetsTheParentShowThrough)
{
    // The painted pictures carry their key colour outside the rounded face: black away, magenta over.
    ASSERT_EQ(Bitmap(IDB_QUICK_CALL_EN_AWAY).toImage().pixelColor(0, 0), QColor(0, 0, 0));
    ASSERT_EQ(Bitmap(IDB_QUICK_CALL_EN_OVER).toImage().pixelColor(0, 0), QColor(255, 0, 255));
    const QColor page(200, 30, 30);
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        QTest::mouseMove(over ? static_cast<QWidget*>(button) : &parent, over ? Centre() : QPoint(390, 290));
        const QImage shot = Shot();
        EXPECT_EQ(shot.pixelColor(0, 0), page) << "the surround is not drawn";
        EXPECT_NE(shot.pixelColor(Centre().x(), 3), page) << "the face is";
    }
}

TEST_F(ButtonSTTest, HoldingShiftsThePictureDownAndAClickNotifiesOnce)
{
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseMove(button, Centre());
    const QImage up = Shot();
    QTest::mousePress(button, Qt::LeftButton, {}, Centre());
    const QImage held = Shot();
    const int x = 8;
    for (int y = 2; y < up.height(); ++y)
        ASSERT_EQ(held.pixelColor(x, y), up.pixelColor(x, y - 2)) << "row " << y;
    QTest::mouseRelease(button, Qt::LeftButton, {}, Centre());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(Shot(), up);
}

TEST_F(ButtonSTTest, ButtonsShowingOnePictureShareItsKeyedCopy)
{
    CButtonST other(&parent);
    other.SetBitmaps(IDB_QUICK_CALL_EN_OVER, 0xFF00FF, IDB_QUICK_CALL_EN_AWAY, 0);
    const qint64 shared = button->CurrentPicture().cacheKey();
    EXPECT_EQ(other.CurrentPicture().cacheKey(), shared) << "made once for every button";
    EXPECT_EQ(button->CurrentPicture().cacheKey(), shared) << "and once for every paint";
    // Another key colour is another picture: here nothing of the face is keyed out.
    other.SetBitmaps(IDB_QUICK_CALL_EN_OVER, 0xFF00FF, IDB_QUICK_CALL_EN_AWAY, 0x00FF00);
    const QImage unkeyed = other.CurrentPicture().toImage();
    EXPECT_NE(other.CurrentPicture().cacheKey(), shared);
    EXPECT_EQ(qAlpha(unkeyed.pixel(0, 0)), 255) << "black stays where it is not the key";
    EXPECT_EQ(qAlpha(button->CurrentPicture().toImage().pixel(0, 0)), 0);
}

} // namespace
