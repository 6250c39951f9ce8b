#include "pages/NumSpin.h"

#include "PageWindow.h"
#include "pages/BlockSteps.h"
#include "pages/NumEdit.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct NumSpinTest : testing::Test
{
    PageWindow page;
    CNumEdit* edit = new CNumEdit(&page.window);
    CNumSpin* spin = new CNumSpin(&page.window);
    QSignalSpy changed{spin, &CNumSpin::userChanged};

    void SetUpSpin(int kind, int min, int max, int pos)
    {
        edit->setGeometry(10, 10, 60, 22);
        spin->setGeometry(70, 10, 16, 22);
        spin->SetBuddy(edit);
        edit->SetKind(kind);
        spin->SetRange(min, max);
        spin->SetPos(pos);
    }

    QPoint Up() const { return {8, 3}; }
    QPoint Down() const { return {8, 19}; }
    void Click(QPoint at)
    {
        QTest::mousePress(spin, Qt::LeftButton, {}, at);
        QTest::mouseRelease(spin, Qt::LeftButton, {}, at);
    }
};

TEST_F(NumSpinTest, AClickShowsTheStepAtThePressAndNotifiesOnceAtTheRelease)
{
    SetUpSpin(NumInteger, 20, 20000, 1000);
    QTest::mousePress(spin, Qt::LeftButton, {}, Up());
    EXPECT_EQ(edit->text(), "1001");
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseRelease(spin, Qt::LeftButton, {}, Up());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(spin->GetPos(), 1001);
    Click(Down());
    Click(Down());
    EXPECT_EQ(spin->GetPos(), 999);
    EXPECT_EQ(changed.count(), 3);
}

// The parent hears of a held arrow on timer 550 only when the value moved, and once more at the release.
TEST_F(NumSpinTest, AHeldArrowNotifiesOnTheTimerAndAtTheRelease)
{
    SetUpSpin(NumPercent, 0, 99, 10);
    QTest::mousePress(spin, Qt::LeftButton, {}, Up());
    EXPECT_TRUE(spin->IsHeld());
    for (int i = 0; i < 3; ++i)
        spin->OnRepeat();
    EXPECT_EQ(edit->text(), "14%"); // the edit follows every step
    EXPECT_EQ(changed.count(), 0);
    spin->OnNotifyTimer();
    EXPECT_EQ(changed.count(), 1);
    spin->OnNotifyTimer();
    EXPECT_EQ(changed.count(), 1);
    spin->OnRepeat();
    spin->OnNotifyTimer();
    EXPECT_EQ(changed.count(), 2);
    QTest::mouseRelease(spin, Qt::LeftButton, {}, Up());
    EXPECT_EQ(changed.count(), 2); // nothing moved since the last notification
    EXPECT_FALSE(spin->IsHeld());
    spin->OnRepeat(); // a late timer after the release does nothing
    EXPECT_EQ(spin->GetPos(), 15);
}

TEST_F(NumSpinTest, AHeldArrowSpeedsUpAndStopsAtTheMaximum)
{
    SetUpSpin(NumDelayMs, 0, 566, 0);
    QTest::mousePress(spin, Qt::LeftButton, {}, Up());
    int previous = spin->GetPos();
    int lastStep = 0;
    for (int i = 0; i < 200; ++i) {
        spin->OnRepeat();
        lastStep = std::max(lastStep, spin->GetPos() - previous);
        previous = spin->GetPos();
    }
    EXPECT_EQ(lastStep, 20);
    EXPECT_EQ(spin->GetPos(), 566);
    QTest::mouseRelease(spin, Qt::LeftButton, {}, Up());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(NumSpinTest, AtTheMaximumAClickChangesNothingAndTellsNobody)
{
    SetUpSpin(NumScaledWhole, 0, 50, 50);
    edit->SetStep(1.0);
    edit->SetOffset(40.0);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 50);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(NumSpinTest, TheQArrowsRunBackwardsOverTheWidthIndex)
{
    SetUpSpin(NumQ, 0, 299, 99);
    EXPECT_EQ(edit->text(), "1.414");
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 98);
    EXPECT_EQ(edit->text(), "1.429");
    Click(Down());
    Click(Down());
    EXPECT_EQ(spin->GetPos(), 100);
}

// The capped option: the arrows add their delta whatever the kind, a Q's width index too, and go no higher
// than 20000 however far the range reaches; the range still holds below it.
TEST_F(NumSpinTest, CappedArrowsAddTheirDeltaAndStopAt20000)
{
    SetUpSpin(NumQ, 0, 299, 99);
    EXPECT_FALSE(spin->IsCapped());
    spin->SetCapped(true);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 100);
    Click(Down());
    Click(Down());
    EXPECT_EQ(spin->GetPos(), 98);
    EXPECT_EQ(changed.count(), 3);

    SetUpSpin(NumInteger, 0, 30000, 19999);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 20000);
    EXPECT_EQ(edit->text(), "20000");
    EXPECT_EQ(changed.count(), 4);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 20000);
    EXPECT_EQ(changed.count(), 4) << "a step held at the cap tells nobody";
    spin->SetPos(25000);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 20000) << "above the cap a step comes down to it";

    SetUpSpin(NumInteger, 20, 500, 500);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 500) << "the range holds below the cap";

    spin->SetCapped(false);
    SetUpSpin(NumQ, 0, 299, 99);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 98) << "uncapped, a Q steps backwards again";
    EXPECT_TRUE(page.Boxes().isEmpty());
}

TEST_F(NumSpinTest, AnArrowStepsFromTypedTextAndLeavesTheFocusInTheEdit)
{
    for (int kind : {int(NumInteger), int(NumHighPass), int(NumLowPass)}) {
        SetUpSpin(kind, 20, 20000, 20);
        ASSERT_TRUE(page.ShowAndFocus(edit));
        edit->selectAll();
        QTest::keyClicks(edit, "500");
        Click(Up());
        EXPECT_EQ(spin->GetPos(), 501) << kind;
        EXPECT_EQ(edit->text(), "501") << kind;
        EXPECT_TRUE(edit->hasFocus()) << kind;
    }
}

// Text typed and not taken, then an arrow that stops at the end of the range: the typed value is the change,
// and the parent hears of it once, at the release; typed where the value already stood, nothing changed.
TEST_F(NumSpinTest, ATypedValueTheArrowStopsAtIsAChangeTheParentHearsOf)
{
    struct Case
    {
        int shown;
        const char* typed;
        bool up;
        int expected;
        int notified;
    };
    for (const Case& c : {Case{35, "0", false, 0, 1}, Case{10, "50", true, 50, 1}, Case{45, "50", true, 50, 1},
                          Case{50, "50", true, 50, 0}, Case{36, "35", true, 36, 0}}) {
        SCOPED_TRACE(testing::Message() << c.shown << " typed " << c.typed);
        SetUpSpin(NumScaledWhole, 0, 50, c.shown);
        edit->SetStep(1.0);
        ASSERT_TRUE(page.ShowAndFocus(edit));
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        changed.clear();
        QTest::mousePress(spin, Qt::LeftButton, {}, c.up ? Up() : Down());
        EXPECT_EQ(changed.count(), 0) << "not before the release";
        QTest::mouseRelease(spin, Qt::LeftButton, {}, c.up ? Up() : Down());
        EXPECT_EQ(changed.count(), c.notified);
        EXPECT_EQ(spin->GetPos(), c.expected);
        EXPECT_EQ(edit->text(), QString::number(c.expected));
        EXPECT_FALSE(edit->IsModified());
    }
    EXPECT_TRUE(page.Boxes().isEmpty());
}

TEST_F(NumSpinTest, APositionOutsideTheRangeIsRefusedWithItsMessage)
{
    SetUpSpin(NumPercent, 0, 99, 40);
    EXPECT_FALSE(spin->SetPos(100));
    EXPECT_FALSE(spin->SetPos(-1));
    EXPECT_EQ(spin->GetPos(), 40);
    EXPECT_EQ(edit->text(), "40%");
    EXPECT_EQ(page.Boxes(), QStringList({"Pos设定错误", "Pos设定错误"}));
    EXPECT_EQ(changed.count(), 0);
}

// Blocked steps: nothing steps and nobody hears of it; the arrows look as disabled arrows do, the edit still
// takes typing, and freed arrows step again.
TEST_F(NumSpinTest, BlockedArrowsStepNothingAndLookDisabled)
{
    SetUpSpin(NumPercent, 0, 99, 40);
    page.window.show();
    CNumSpin disabled(&page.window);
    disabled.setGeometry(spin->geometry().translated(0, 40));
    disabled.setEnabled(false);
    disabled.show();
    const QImage enabledLook = spin->grab().toImage();

    spin->SetStepsBlocked(true);
    Click(Up());
    Click(Down());
    EXPECT_EQ(spin->GetPos(), 40);
    EXPECT_EQ(edit->text(), "40%");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(spin->grab().toImage(), disabled.grab().toImage());
    EXPECT_NE(spin->grab().toImage(), enabledLook);
    EXPECT_TRUE(edit->isEnabled());

    spin->SetStepsBlocked(false);
    EXPECT_EQ(spin->grab().toImage(), enabledLook);
    Click(Up());
    EXPECT_EQ(spin->GetPos(), 41);
    EXPECT_EQ(changed.count(), 1);
}

// An arrow held down when the steps are blocked stops there; what it stepped so far is told once.
TEST_F(NumSpinTest, BlockingTheStepsEndsAHeldArrow)
{
    SetUpSpin(NumPercent, 0, 99, 10);
    QTest::mousePress(spin, Qt::LeftButton, {}, Up());
    spin->OnRepeat();
    ASSERT_EQ(spin->GetPos(), 12);
    BlockSteps(&page.window, true);
    EXPECT_TRUE(spin->StepsBlocked());
    EXPECT_FALSE(spin->IsHeld());
    EXPECT_EQ(changed.count(), 1);
    spin->OnRepeat();
    QTest::mouseRelease(spin, Qt::LeftButton, {}, Up());
    EXPECT_EQ(spin->GetPos(), 12);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
