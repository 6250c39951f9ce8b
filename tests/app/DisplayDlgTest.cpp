// The busy notice: position, blinking, hiding when the busy flag drops, and keys that never close it.
#include "app/DisplayDlg.h"
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QTest>
#include <QWidget>

namespace {

// Saves g_nLanguage when built and puts it back when destroyed, so a test that switches language
// leaves the next test in the language it found.
struct LanguageGuard
{
    int saved = g_nLanguage;
    ~LanguageGuard() { g_nLanguage = saved; }
};

class DisplayDlgTest : public ::testing::Test
{
protected:
    QWidget parent;
    // Built on a shown parent; the notice itself stays hidden until ShowNotice.
    CDisplayDlg notice{&parent};
    // The flag the notice polls: it starts at 1 so each tick keeps the notice up until a test sets
    // it to 0.
    int busy = 1;

    void SetUp() override
    {
        parent.show();
        // Must be set before any tick, since OnTimer reads the busy flag through this pointer.
        notice.m_pBusy = &busy;
    }
};

TEST_F(DisplayDlgTest, ShowPlacesTheNoticeAndStartsTimer8)
{
    notice.ShowNotice();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.pos(), QPoint(300, 200));
    EXPECT_TRUE(notice.IsTimerRunning());
    EXPECT_EQ(notice.TimerInterval(), 200);

    // Moving it away first shows that a second ShowNotice puts it back at 300, 200 rather than
    // leaving it where it stands.
    notice.move(10, 10); // shown again while shown: back to its place, timer running
    notice.ShowNotice();
    EXPECT_EQ(notice.pos(), QPoint(300, 200));
    EXPECT_TRUE(notice.IsTimerRunning());
}

TEST_F(DisplayDlgTest, BlinksBetweenDarkBlueAndRedWhileBusy)
{
    notice.ShowNotice();
    EXPECT_EQ(notice.TextColor(), QColor(0, 0, 128));
    // Calling OnTimer directly stands for one 200 ms tick, so the test needs no real waiting.
    notice.OnTimer(CDisplayDlg::kBlinkTimerId);
    EXPECT_EQ(notice.TextColor(), QColor(255, 0, 0));
    notice.OnTimer(CDisplayDlg::kBlinkTimerId);
    EXPECT_EQ(notice.TextColor(), QColor(0, 0, 128));
    EXPECT_TRUE(notice.isVisible());
}

TEST_F(DisplayDlgTest, NextTickAfterTheBusyFlagDropsHidesIt)
{
    notice.ShowNotice();
    busy = 0;
    notice.OnTimer(CDisplayDlg::kBlinkTimerId);
    EXPECT_FALSE(notice.isVisible());
    EXPECT_FALSE(notice.IsTimerRunning());
}

TEST_F(DisplayDlgTest, EnterEscapeAndTheCloseButtonLeaveItOnScreen)
{
    notice.ShowNotice();
    QTest::keyClick(&notice, Qt::Key_Escape);
    QTest::keyClick(&notice, Qt::Key_Return);
    EXPECT_TRUE(notice.isVisible());
    // close() returning false means the close was refused, not merely ignored.
    EXPECT_FALSE(notice.close());
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(notice.IsTimerRunning());
}

TEST(DisplayDlgLanguage, TextsOfBothLanguagesAndASwitchWhileHidden)
{
    LanguageGuard guard;
    QWidget parent;
    g_nLanguage = 1;
    CDisplayDlg notice(&parent);
    EXPECT_EQ(notice.Text(), QString::fromUtf8("数据传输中"));
    EXPECT_EQ(notice.windowTitle(), QString::fromUtf8("数据传输中"));

    notice.SetEnglishText(); // while hidden: shown next time
    int busy = 1;
    notice.m_pBusy = &busy;
    notice.ShowNotice();
    EXPECT_EQ(notice.Text(), QStringLiteral("transmitting Data"));
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("transmitting Data"));

    // The language is read when the notice is built, so a notice built with language 0 starts in
    // English.
    g_nLanguage = 0;
    CDisplayDlg english(&parent);
    EXPECT_EQ(english.Text(), QStringLiteral("transmitting Data"));
}

} // namespace
