/*
 * Tests CDynamicLED by calling OnTimer by hand instead of waiting on a real timer. Each test
 * checks what the LED reports (Showing, Period, Phase, IsTicking) and, for colours, reads the
 * painted centre pixel. The fixture places a 20 x 20 LED at (10, 10) in a shown RecordingParent
 * before each test, so every test starts from a freshly built LED.
 */
#include "ControlsFixture.h"

#include "controls/DynamicLED.h"

#include <QTest>

namespace {

class DynamicLEDTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Built with the fixture's parent as its Qt parent, so the parent deletes it and the test
        // never does.
        led = new CDynamicLED(&parent);
        led->setGeometry(10, 10, 20, 20);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // (10, 10) is the middle of the 20 x 20 LED, a point that both the Square and the Circle shape
    // cover.
    QColor Centre() const { return led->grab().toImage().pixelColor(10, 10); }

    RecordingParent parent;
    CDynamicLED* led = nullptr;
};

TEST_F(DynamicLEDTest, TicksAlternateDarkAndBrightStartingDark)
{
    // Right after ResetLED nothing is drawn yet: the first tick draws dark, and the next ones
    // alternate.
    led->ResetLED(CDynamicLED::Green, CDynamicLED::Circle, 500);
    EXPECT_TRUE(led->IsTicking());
    EXPECT_EQ(led->Showing(), CDynamicLED::Shown::Nothing);
    const CDynamicLED::Shown expected[] = {CDynamicLED::Shown::Dark, CDynamicLED::Shown::Bright,
                                           CDynamicLED::Shown::Dark};
    for (const auto shown : expected) {
        led->OnTimer();
        EXPECT_EQ(led->Showing(), shown);
    }
    // After three ticks Phase is 1. In the colour test, phase 0 is taken to mean that the next
    // tick draws dark.
    EXPECT_EQ(led->Phase(), 1);
}

TEST_F(DynamicLEDTest, ColourCodesGiveTheirBrightAndDarkColours)
{
    struct Case
    {
        UINT code;
        QColor bright, dark;
    };
    const Case cases[] = {
        {CDynamicLED::Red, {250, 0, 0}, {150, 0, 0}},
        {CDynamicLED::Green, {0, 250, 0}, {0, 150, 0}},
        {CDynamicLED::Blue, {0, 0, 250}, {0, 0, 150}},
        {CDynamicLED::Yellow, {200, 200, 0}, {150, 150, 0}},
    };
    // Every colour code is tried in both shapes, eight cases in all, on one LED that is reset each
    // time.
    for (const UINT shape : {CDynamicLED::Square, CDynamicLED::Circle}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.code << " shape " << shape);
            led->ResetLED(c.code, shape, 100);
            // The phase is checked here because the LED carries over the phase from the previous
            // case.
            if (led->Phase() != 0)
                led->OnTimer(); // line up on the dark tick
            led->OnTimer();
            EXPECT_EQ(Centre(), c.dark);
            led->OnTimer();
            EXPECT_EQ(Centre(), c.bright);
        }
    }
}

TEST_F(DynamicLEDTest, WithBlinkOffOneMoreTickDrawsAndThenItStaysAsDrawn)
{
    // A 200 ms period is set so the test can later see it come back after the period drops to 0.
    led->ResetLED(CDynamicLED::Red, CDynamicLED::Square, 200);
    led->OnTimer(); // dark
    led->SetBlink(false);
    led->OnTimer(); // bright, and the last
    EXPECT_EQ(led->Showing(), CDynamicLED::Shown::Bright);
    EXPECT_EQ(led->Period(), 0);
    EXPECT_FALSE(led->IsTicking());
    // Once the period is 0, further ticks neither change what is shown nor repaint it.
    led->OnTimer();
    led->OnTimer();
    EXPECT_EQ(led->Showing(), CDynamicLED::Shown::Bright);
    EXPECT_EQ(Centre(), QColor(250, 0, 0));
    // Blink is back on, and switching on resumes the saved period.
    led->SwitchOn();
    EXPECT_EQ(led->Period(), 200);
    // The state starts at Bright, so two ticks go to Dark and then back to Bright.
    led->OnTimer();
    led->OnTimer();
    EXPECT_EQ(led->Showing(), CDynamicLED::Shown::Bright);
    EXPECT_TRUE(led->IsTicking());
}

TEST_F(DynamicLEDTest, SwitchingOffFreezesAndSwitchingOnResumesEvenAfterTwoSwitchOffs)
{
    led->ResetLED(CDynamicLED::Blue, CDynamicLED::Circle, 300);
    led->OnTimer();
    led->SwitchOff();
    EXPECT_FALSE(led->IsTicking());
    led->OnTimer();
    EXPECT_EQ(led->Showing(), CDynamicLED::Shown::Dark);
    // A second SwitchOff while already off must keep the saved 300; the SwitchOn after it checks
    // this.
    led->SwitchOff();
    led->SwitchOn();
    EXPECT_EQ(led->Period(), 300);
    EXPECT_TRUE(led->IsTicking());
    led->OnTimer();
    EXPECT_EQ(led->Showing(), CDynamicLED::Shown::Bright);
    // A period of 0 passed to ResetLED leaves the LED not ticking.
    led->ResetLED(CDynamicLED::Blue, CDynamicLED::Circle, 0);
    EXPECT_FALSE(led->IsTicking());
}

TEST_F(DynamicLEDTest, SetLedCoversItsPlaceholderAndUnknownCodesDrawNothing)
{
    QWidget placeholder(&parent);
    placeholder.setGeometry(100, 50, 16, 12);
    placeholder.show();
    CDynamicLED* inPlace = new CDynamicLED;
    // SetLED takes the placeholder as its parent and fills the placeholder's whole rect, (0, 0,
    // 16, 12), not its geometry in the window.
    inPlace->SetLED(&placeholder, CDynamicLED::Yellow, CDynamicLED::Square, 250);
    EXPECT_EQ(inPlace->parentWidget(), &placeholder);
    EXPECT_EQ(inPlace->geometry(), placeholder.rect());
    EXPECT_TRUE(inPlace->isVisible());
    EXPECT_EQ(inPlace->SavedPeriod(), 250);

    // The parent gets a distinct fill colour so that a pixel the LED does not paint shows that
    // colour.
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(1, 2, 3));
    parent.setPalette(pal);
    // Neither this colour code nor the shape code at 224 is one of the known constants, and in
    // both cases the centre keeps the parent's colour.
    led->ResetLED(2009, CDynamicLED::Square, 100);
    led->OnTimer();
    EXPECT_EQ(Centre(), QColor(1, 2, 3));
    led->ResetLED(CDynamicLED::Red, 3009, 100);
    led->OnTimer();
    EXPECT_EQ(Centre(), QColor(1, 2, 3));
}

} // namespace
