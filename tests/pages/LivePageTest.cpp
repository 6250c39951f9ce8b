// The page base: what a page is bound to, its refresh and language calls, and keys that commit a value
// being typed but never close the page.
#include "model/Audio_Data.h"
#include "model/DataDefine.h"
#include "pages/LivePage.h"
#include "pages/NumEdit.h"
#include "pages/PageHost.h"

#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts OnRefresh and OnLanguage calls to show whether the base forwarded them; its plain child
// edit serves the key test.
class ProbePage : public CLivePage
{
public:
    using CLivePage::CLivePage;
    int refreshes = 0;
    int languages = 0;
    QLineEdit* edit = new QLineEdit(this);

protected:
    void OnRefresh() override { ++refreshes; }
    void OnLanguage() override { ++languages; }
    int BackgroundId() const override { return 0; }
};

// Before Bind, RefreshPage still emits pageRefreshed but skips OnRefresh, and Channel() reads 0.
TEST(LivePage, RefreshesOnlyWhileBoundAndReadsTheChannelFromItsSelection)
{
    ProbePage page;
    QSignalSpy refreshed(&page, &CLivePage::pageRefreshed);
    page.RefreshPage();
    EXPECT_EQ(page.refreshes, 0) << "an unbound page has nothing to load";
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(page.Channel(), 0);

    CAudio_Data data;
    CPageSelection selection;
    CNoPageHost host;
    page.Bind(&data, &selection, &host);
    // Set only after Bind, so a channel copied at bind time would fail the check below.
    selection.nChannel = 5;
    page.RefreshPage();
    EXPECT_EQ(page.refreshes, 1);
    EXPECT_EQ(page.Channel(), 5) << "the channel is read from the record at the time of use";
    EXPECT_EQ(page.Data(), &data);
    EXPECT_EQ(page.Host(), &host);

    // SetLanguage reaches OnLanguage once, here on a bound page.
    page.SetLanguage();
    EXPECT_EQ(page.languages, 1);
}

// For each of Return, Enter and Escape, the edit must lose focus and emit editingFinished while
// page and window stay shown.
TEST(LivePage, EnterAndEscapeCommitTheFocusedEditAndCloseNothing)
{
    QWidget window;
    window.resize(300, 200);
    ProbePage* page = new ProbePage(&window);
    page->setGeometry(0, 0, 300, 200);
    window.show();
    window.activateWindow();
    // Focus checks need a window that really holds focus; without this the hasFocus assertions
    // could fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QSignalSpy committed(page->edit, &QLineEdit::editingFinished);
        page->edit->setFocus();
        ASSERT_TRUE(page->edit->hasFocus());
        QTest::keyClicks(page->edit, "12");
        QTest::keyClick(page->edit, key);
        EXPECT_FALSE(page->edit->hasFocus()) << key;
        EXPECT_GE(committed.count(), 1) << key;
        EXPECT_TRUE(page->isVisible()) << key;
        EXPECT_TRUE(window.isVisible()) << key;
    }
}

// A numeric edit on a shown page: the typed value reaches the page once by Enter or Escape, the page stays.
TEST(LivePage, EnterAndEscapeTakeATypedNumericValueOnce)
{
    NotifierGuard notifier;
    QWidget window;
    window.resize(300, 200);
    ProbePage* page = new ProbePage(&window);
    page->setGeometry(0, 0, 300, 200);
    auto* edit = new CNumEdit(page);
    edit->setGeometry(10, 40, 60, 20);
    edit->SetRange(0, 99);
    edit->SetKind(NumPercent);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    int value = 10;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        ++value;
        // A new spy each turn, so the count holds only this key's commits.
        QSignalSpy changed(edit, &CNumEdit::userChanged);
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        // Selecting all makes the typed digits replace the previous turn's value instead of adding
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(value));
        QTest::keyClick(edit, key);
        EXPECT_EQ(edit->GetValue(), value) << key;
        EXPECT_EQ(edit->text(), QString::number(value) + "%") << key;
        // Leaving the box after the key commits nothing twice.
        page->setFocus();
        EXPECT_EQ(changed.count(), 1) << key;
        EXPECT_TRUE(window.isVisible()) << key;
    }
    // Values 11 to 13 lie inside 0..99, so no message box may appear.
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

} // namespace
