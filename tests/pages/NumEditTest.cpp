/*
 * Tests CNumEdit, a line edit that holds an integer index and shows it as text, using real key
 * clicks and focus changes in a PageWindow. Each fixture builds one edit on the page window and
 * counts its userChanged signals. Commits by Enter or by leaving the box raise that signal;
 * setters and refreshes do not. SetUpGain gives the edit the gain mapping, so most numbers below
 * are index × 0.1 − 20. Out-of-range input is clamped and reported through the page's message
 * boxes, in the language g_nLanguage holds at that moment.
 */
#include "pages/NumEdit.h"

#include "PageWindow.h"
#include "platform/Language.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct NumEditTest : testing::Test
{
    PageWindow page;
    CNumEdit* edit = new CNumEdit(&page.window);
    QSignalSpy changed{edit, &CNumEdit::userChanged};

    // The band gain: index x 0.1 - 20 dB over 0-300.
    void SetUpGain(int value)
    {
        edit->setGeometry(10, 10, 60, 20);
        // With step 0.1 and offset 20, an index i reads i × 0.1 − 20: index 200 shows "0.0" and
        // index 300 shows "10.0".
        edit->SetStep(0.1);
        edit->SetOffset(20.0);
        edit->SetRange(0, 300);
        edit->SetKind(NumScaled);
        // The range comes first because SetValue refuses an index outside it and keeps the old
        // one.
        edit->SetValue(value);
    }

    void Type(const char* text)
    {
        // Selecting everything first makes the clicks replace the text instead of inserting at the
        // cursor.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }

    // Restores the language that the clamp test changes; the Q test expects its message in
    // language 1.
    void TearDown() override { g_nLanguage = 1; }
};

TEST_F(NumEditTest, EnterTakesTheValueAndKeepsTheFocus)
{
    SetUpGain(200);
    ASSERT_TRUE(page.ShowAndFocus(edit));
    Type("-12.5");
    EXPECT_TRUE(edit->IsModified());
    QTest::keyClick(edit, Qt::Key_Return);
    // The typed −12.5 dB maps back as (−12.5 + 20) / 0.1 = 75.
    EXPECT_EQ(edit->Index(), 75);
    EXPECT_EQ(edit->text(), "-12.5");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->GetValue(), 75);
    EXPECT_FALSE(edit->IsModified());
}

TEST_F(NumEditTest, LeavingTheBoxClampsAndPostsTheMessageInTheLanguageOfNow)
{
    SetUpGain(200);
    for (int lang : {0, 1}) {
        g_nLanguage = lang;
        ASSERT_TRUE(page.ShowAndFocus(edit));
        // "15" would be index (15 + 20) / 0.1 = 350, which is above 300, so leaving the box clamps
        // it to 300 and shows "10.0".
        Type("15");
        page.notifier.rec->boxes.clear();
        page.elsewhere->setFocus(Qt::TabFocusReason);
        // The box waits for the event loop: none inside the focus change.
        EXPECT_TRUE(page.notifier.rec->boxes.empty());
        EXPECT_EQ(edit->Index(), 300);
        EXPECT_EQ(edit->text(), "10.0");
        EXPECT_EQ(page.Boxes(), QStringList{lang == 0 ? "Out of Range" : "超出范围"});
        // Silently puts the index back at 200 for the next pass.
        edit->SetValue(200);
    }
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(NumEditTest, SettersAreSilentAndKeepAValueOutsideTheRange)
{
    SetUpGain(200);
    ASSERT_TRUE(page.ShowAndFocus(edit));
    // Index 2 shows 2 × 0.1 − 20 = −19.8, and the return value tells whether the index was
    // accepted.
    EXPECT_TRUE(edit->SetValue(2));
    EXPECT_EQ(edit->text(), "-19.8");
    // Both 301 and −1 lie outside 0..300, so both are refused and the text stays.
    EXPECT_FALSE(edit->SetValue(301));
    EXPECT_FALSE(edit->SetValue(-1));
    EXPECT_EQ(edit->text(), "-19.8");
    edit->SetKind(NumScaledDb);
    EXPECT_EQ(edit->text(), "-19.8dB");
    page.elsewhere->setFocus(Qt::TabFocusReason); // an untouched box tells nobody
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(page.Boxes().isEmpty());
}

TEST_F(NumEditTest, TypingStopsAtNineCharactersButAPageTextShowsWhole)
{
    SetUpGain(200);
    ASSERT_TRUE(page.ShowAndFocus(edit));
    Type("123456789012");
    EXPECT_EQ(edit->text(), "123456789");
    // SetWindowText bypasses the nine-character limit, so a long release text shows whole.
    edit->SetWindowText("32X(3200ms)");
    EXPECT_EQ(edit->text(), "32X(3200ms)");
    edit->SetWindowText("4X(12ms)");
    Type("12345678901");
    EXPECT_EQ(edit->text(), "123456789");
}

TEST_F(NumEditTest, OffInAFrequencyBoxIsLeftAlone)
{
    edit->SetRange(20, 20000);
    edit->SetKind(NumInteger);
    edit->SetValue(1000);
    // "OFF" is not a number, so leaving the box neither parses nor clamps it; the index stays 1000
    // and nobody is told.
    edit->SetWindowText("OFF");
    ASSERT_TRUE(page.ShowAndFocus(edit));
    page.elsewhere->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "OFF");
    EXPECT_EQ(edit->Index(), 1000);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(page.Boxes().isEmpty());
}

TEST_F(NumEditTest, TheQKindPostsItsMessageWhenReadSilently)
{
    edit->SetRange(0, 299);
    edit->SetKind(NumQ);
    edit->SetValue(99);
    ASSERT_TRUE(page.ShowAndFocus(edit));
    Type("500");
    // GetValue ignores the out-of-range 500, returns the stored 99 and posts the message itself.
    EXPECT_EQ(edit->GetValue(), 99);
    EXPECT_EQ(page.Boxes(), QStringList{"超出范围"});
}

// In a dialog every push button may be a default one; Enter in the edit must never press it.
// A refresh kept away from the text being typed: the box shows the same text and cursor afterwards and takes
// it at Enter, while an edit not being typed in (or no longer: taken by Enter) shows what the refresh set.
TEST_F(NumEditTest, TypingKeptThroughARefreshIsTakenAtEnter)
{
    SetUpGain(200);
    auto* other = new CNumEdit(&page.window);
    other->setGeometry(10, 40, 60, 20);
    other->SetRange(0, 300);
    other->SetKind(NumInteger);
    other->SetValue(7);
    ASSERT_TRUE(page.ShowAndFocus(edit));
    Type("3.5");
    edit->setCursorPosition(1);
    {
        // While the keeper lives, SetValue on the edit being typed in leaves its text and cursor
        // alone, but other edits on the window update.
        const CTypingKeeper keep(&page.window);
        edit->SetValue(250);
        other->SetValue(9);
    }
    EXPECT_EQ(edit->text(), "3.5");
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_TRUE(edit->IsTyping());
    EXPECT_EQ(other->text(), "9");
    EXPECT_EQ(changed.count(), 0) << "the refresh itself tells nobody";
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter takes the kept "3.5", which is (3.5 + 20) / 0.1 = 235, and not the refreshed 250.
    EXPECT_EQ(edit->GetValue(), 235);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(edit->IsTyping());
    {
        // Enter ended the typing, so this refresh replaces the text: 250 × 0.1 − 20 = "5.0".
        const CTypingKeeper keep(&page.window);
        edit->SetValue(250);
    }
    EXPECT_EQ(edit->text(), "5.0") << "taken text is the refresh's to replace";
}

TEST(NumEditDialog, EnterNeverReachesTheDefaultButton)
{
    NotifierGuard notifier;
    QDialog dialog;
    auto* button = new QPushButton("OK", &dialog);
    button->setDefault(true);
    auto* edit = new CNumEdit(&dialog);
    edit->move(0, 40);
    edit->SetRange(0, 99);
    edit->SetKind(NumPercent);
    QSignalSpy pressed(button, &QPushButton::clicked);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "42");
    // This test presses the keypad Enter, where the first test pressed Return; the edit must keep
    // both keys to itself.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(edit->Index(), 42);
    EXPECT_EQ(edit->text(), "42%");
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
