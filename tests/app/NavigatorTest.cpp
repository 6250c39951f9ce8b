// The page navigator: twelve pages over four dialogs, the mode rules and their messages.
#include "model/AudioDoc.h"
#include "app/AudioView.h"
#include "model/DataDefine.h"
#include "model/SystemTables.h"
#include "pages/EFFEQDlg.h"
#include "pages/VeltroDlg.h"
#include "pages/VeltroInEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "platform/Language.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Each test builds the view over its own document, but g_curPage, the mode byte and g_nLanguage
// are process-wide globals, so SetUp and TearDown put them back rather than let one test's page,
// mode or language carry into the next.
class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The selection and the mode byte are reset before OnInitialUpdate, so the view starts
        // from the default selection with no mode rule, whatever an earlier test left.
        g_curPage = CPageSelection{};
        g_sysSettings[kSysModeByte] = 0;
        view.resize(1000, 670);
        view.OnInitialUpdate();
        view.show();
    }
    void TearDown() override
    {
        g_sysSettings[kSysModeByte] = 0;
        // savedLanguage was captured when the fixture was built, before the mode test switched
        // languages, so restoring it here keeps that switch from leaking.
        g_nLanguage = savedLanguage;
    }

    // Page buttons are numbered in a row from 7380, so page n is button 7380 + n; Press(5), for
    // example, sends 7385.
    void Press(int page) { view.OnPageButton(7380 + page); }

    // The only visible page dialog.
    QWidget* Visible() const
    {
        // Twelve pages share four dialogs, so exactly one should be visible. This returns nullptr
        // when none is, and when two are it records a failure and returns the later one.
        QWidget* shown = nullptr;
        for (QWidget* page : {static_cast<QWidget*>(view.HomePage()), static_cast<QWidget*>(view.InputPage()),
                              static_cast<QWidget*>(view.EffectPage()), static_cast<QWidget*>(view.OutputPage())}) {
            if (page->isVisible()) {
                EXPECT_EQ(shown, nullptr) << "two page dialogs visible";
                shown = page;
            }
        }
        return shown;
    }

    int savedLanguage = g_nLanguage;
    NotifierGuard notifier;
    CAudioDoc doc;
    CAudioView view{&doc};
};

TEST_F(NavigatorTest, EachPageShowsItsDialogWithItsChannel)
{
    struct Case
    {
        int page;
        int channel;
    };
    // Each page is paired with the channel it selects, and -1 means the channel is not checked.
    // Page 3 is MIC on the input dialog with channel 2, and pages 4 to 11 are outputs 0 to 7, so
    // page 11 gives channel 7.
    const Case cases[] = {{1, 0}, {2, 0}, {3, 2}, {4, 0}, {7, 3}, {11, 7}, {0, -1}};
    EXPECT_EQ(Visible(), view.HomePage());
    for (const Case& c : cases) {
        Press(c.page);
        EXPECT_EQ(g_curPage.nPage, c.page);
        EXPECT_EQ(Visible(), view.PageDialog(c.page)) << c.page;
        if (c.channel >= 0) {
            EXPECT_EQ(g_curPage.nChannel, c.channel) << c.page;
        }
    }
    // One page per dialog: each must be wired to the document's data, the shared selection and the
    // view as its host.
    for (int page : {0, 1, 2, 4}) {
        const CLivePage* dialog = view.PageDialog(page);
        EXPECT_EQ(dialog->Data(), &doc.GetData()) << page;
        EXPECT_EQ(dialog->Selection(), &g_curPage) << page;
        EXPECT_EQ(dialog->Host(), static_cast<IPageHost*>(&view)) << page;
    }
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(NavigatorTest, TheCurrentPagePressedAgainRefreshesNothing)
{
    // Page 5 selects output 1. Pressing it again must not emit pageRefreshed, and the channel
    // stays 1.
    Press(5);
    QSignalSpy refreshed(view.OutputPage(), &CLivePage::pageRefreshed);
    Press(5);
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(g_curPage.nChannel, 1);
}

TEST_F(NavigatorTest, MusicToMicKeepsTheSameDialogWithChannel2)
{
    // Music and MIC share the input dialog, so going from page 1 to page 3 refreshes that dialog
    // once instead of switching dialogs, and the channel becomes 2.
    Press(1);
    QSignalSpy refreshed(view.InputPage(), &CLivePage::pageRefreshed);
    Press(3);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(g_curPage.nChannel, 2);
    EXPECT_EQ(Visible(), view.InputPage());
}

struct ModeCase
{
    int mode;
    std::vector<int> refused;
    const char* english;
    const char* chinese;
};

TEST_F(NavigatorTest, ModeRulesRefusePagesWithTheModeMessage)
{
    // Modes 1 and 2 refuse pages 2 and 3, and modes 3 and 4 refuse all eight output pages. Mode 0
    // and the unlisted 9 refuse nothing, so their empty texts are never compared.
    const ModeCase cases[] = {
        {1, {2, 3}, "Dance mode", "热舞模式"},
        {2, {2, 3}, "Cinema mode", "影院模式"},
        {3, {4, 5, 6, 7, 8, 9, 10, 11}, "Dance auto  mode", "热舞自动模式"},
        {4, {4, 5, 6, 7, 8, 9, 10, 11}, "Cinema auto  mode", "影院自动模式"},
        {0, {}, "", ""},
        {9, {}, "", ""},
    };
    // g_nLanguage 0 selects the English text and 1 the Chinese one; both are run.
    for (const int language : {1, 0}) {
        g_nLanguage = language;
        for (const ModeCase& c : cases) {
            g_sysSettings[kSysModeByte] = static_cast<BYTE>(c.mode);
            for (int page = 0; page < 12; ++page) {
                // Each target is pressed from another page, since pressing the current page again
                // changes nothing. For page 0, Music is pressed first so that Home is a real
                // change.
                Press(0);
                if (page == 0)
                    Press(1); // so that Home is a change
                // Boxes from the setup presses are dropped, so only the target press is counted.
                notifier.rec->boxes.clear();
                const int before = g_curPage.nPage;
                Press(page);
                // A refused press leaves the selection where it was and shows exactly one box with
                // the mode's text. In mode 3 in English, for example, page 6 stays on Home and
                // says "Dance auto  mode".
                const bool refused = std::find(c.refused.begin(), c.refused.end(), page) != c.refused.end();
                if (refused) {
                    EXPECT_EQ(g_curPage.nPage, before) << c.mode << "/" << page;
                    ASSERT_EQ(notifier.rec->boxes.size(), 1u) << c.mode << "/" << page;
                    EXPECT_EQ(notifier.rec->boxes[0].text, QString::fromUtf8(language == 0 ? c.english : c.chinese));
                } else {
                    EXPECT_EQ(g_curPage.nPage, page) << c.mode << "/" << page;
                    EXPECT_TRUE(notifier.rec->boxes.empty()) << c.mode << "/" << page;
                }
            }
        }
    }
}

} // namespace
