// The Music input page's band scroll bar, a stock Qt scroll bar, on the shown main view: its down arrow is
// held through the window system when the program's real modal box opens, and the button is let go while the
// box blocks the window, which therefore never gets the release. The arrow's repeat ends as the box opens:
// after the box the rows stay where they were, the arrow no longer looks pressed, and the next click on it
// scrolls one step.
#include "BarViewFixture.h"

#include "model/Audio_InData.h"
#include "model/DeviceImage.h"
#include "pages/VeltroInEQDlg.h"
#include "support/EventWait.h"
#include "support/ModalBoxWatcher.h"
#include "support/WindowMouse.h"

#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

constexpr int kMusicPage = 1;

// Keeps the style option the scroll bar last painted itself with, and paints as the application's style does.
class PaintedLook : public QProxyStyle
{
public:
    PaintedLook() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option))
            last = *slider;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    mutable QStyleOptionSlider last;
};

class HeldScrollArrow : public BarViewTest
{
protected:
    void SetUp() override
    {
        BarViewTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SelectPage(kMusicPage);
        bar = view.InputPage()->ScrollBar();
        ASSERT_TRUE(bar->isVisible());
        bar->setStyle(&look);
        SetNotifier(nullptr); // the real, modal box
    }
    void TearDown() override
    {
        if (bar)
            bar->setStyle(nullptr);
        BarViewTest::TearDown();
    }

    // Whether the down arrow is painted pressed.
    bool ArrowLooksPressed()
    {
        bar->grab();
        return look.last.state.testFlag(QStyle::State_Sunken) &&
            look.last.activeSubControls.testFlag(QStyle::SC_ScrollBarAddLine);
    }
    int RowsOffset() const { return view.InputPage()->Offset(); }
    CAudio_InData* InputA() { return doc.GetData().GetInData(kInputA); }
    // Real time passes: a held arrow repeats every 50 ms after half a second.
    static void Wait()
    {
        PumpUntil([] { return false; }, 800);
    }

    PaintedLook look;
    QScrollBar* bar = nullptr;
};

TEST_F(HeldScrollArrow, AHeldDownArrowStopsWhenABoxOpensAndTheNextClickStepsOnce)
{
    ASSERT_EQ(bar->value(), 0);
    const QPoint down(bar->width() / 2, bar->height() - 3);
    const WindowMouse mouse(bar);
    mouse.Move(down);
    mouse.Press(down);
    ASSERT_EQ(bar->value(), 1) << "the press steps once at once";
    ASSERT_TRUE(ArrowLooksPressed());

    int atOpen = -1;
    EXPECT_EQ(ShowBoxWhile([&] {
                  atOpen = bar->value();
                  mouse.Release(down); // the box blocks the window: this goes nowhere
                  Wait();
              }),
              1);
    ASSERT_GE(atOpen, 1);
    Wait();
    EXPECT_EQ(bar->value(), atOpen);
    EXPECT_EQ(RowsOffset(), atOpen);
    EXPECT_EQ(InputA()->GetBandScrollPos(), atOpen);
    EXPECT_FALSE(ArrowLooksPressed());

    mouse.Click(down);
    Wait();
    EXPECT_EQ(bar->value(), atOpen + 1);
    EXPECT_EQ(RowsOffset(), atOpen + 1);
    EXPECT_FALSE(ArrowLooksPressed());
}

} // namespace
