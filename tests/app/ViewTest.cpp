// The main view: its start state, the page buttons under real clicks, the linked output pairs, the
// connect look and the language switch.
#include "model/AudioDoc.h"
#include "app/AudioView.h"
#include "app/DisplayDlg.h"
#include "app/PageFrame.h"
#include "controls/BitButton.h"
#include "controls/ComBoxBtn.h"
#include "model/Audio_OutData.h"
#include "model/DataDefine.h"
#include "model/SystemTables.h"
#include "pages/CFStatic.h"
#include "pages/LivePage.h"
#include "pages/VeltroDlg.h"
#include "platform/Language.h"
#include "platform/Resources.h"
#include "res/BitmapSet.h"
#include "res/BitmapTable.h"
#include "res/resource.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

class ViewTest : public ::testing::Test
{
protected:
    explicit ViewTest(int language = 1)
    {
        InstallBitmapSet();
        g_nLanguage = language;
        g_curPage = CPageSelection{};
        g_sysSettings[kSysModeByte] = 0;
        view = std::make_unique<CAudioView>(&doc);
        view->resize(1000, 670);
        view->OnInitialUpdate();
        view->show();
    }
    ~ViewTest() override
    {
        view.reset();
        g_nLanguage = savedLanguage;
    }

    // Page buttons have consecutive ids starting at 7380, so page 5's button is 7385.
    CBitButton* PageButton(int page) const { return view->Button(7380 + page); }

    // The settings dialog's language button: the other language, kept in the system record, applied.
    void SwitchLanguage()
    {
        g_nLanguage = g_nLanguage == 0 ? 1 : 0;
        g_sysSettings[kSysLanguageByte] = static_cast<BYTE>(g_nLanguage);
        view->ApplyLanguage();
    }

    // What the window shows where the widget is, once the pending paints are done.
    static QImage OnScreen(QWidget* w)
    {
        // Flushes pending paints so the grab shows the repainted window. grabWindow reads what is
        // actually on screen, unlike QWidget::grab, which renders the widget again.
        QApplication::processEvents();
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        // The widget's offset inside its window picks out the widget's rectangle in the window
        // capture.
        const QPixmap shot = w->screen()->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height());
        // The capture is converted to RGB32 so it can be compared with images from grab(), which
        // are converted the same way.
        return shot.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Member initialisers run before the constructor body, so this keeps the language from before
    // the constructor overwrote g_nLanguage; the destructor restores it.
    int savedLanguage = g_nLanguage;
    NotifierGuard notifier;
    CAudioDoc doc;
    std::unique_ptr<CAudioView> view;
};

// Checks the state straight after construction. No connection has been made and no page has been
// clicked.
TEST_F(ViewTest, StartStateHomePageVodAndHdmi1)
{
    EXPECT_EQ(g_curPage.nPage, 0);
    EXPECT_TRUE(PageButton(0)->IsChecked());
    for (int page = 1; page < 12; ++page)
        EXPECT_FALSE(PageButton(page)->IsChecked()) << page;
    EXPECT_EQ(view->SourceCombo()->GetCount(), 4);
    EXPECT_EQ(view->SourceCombo()->GetCurSel(), 0);
    EXPECT_EQ(view->SourceCombo()->text(), QStringLiteral("VOD"));
    EXPECT_EQ(view->HdmiCombo()->GetCount(), 4);
    EXPECT_EQ(view->HdmiCombo()->text(), QStringLiteral("HDMI 1"));
    // The busy count starts at one, yet the notice stays hidden until something shows it.
    EXPECT_EQ(view->m_nBusy, 1);
    EXPECT_FALSE(view->BusyNotice()->isVisible());
    EXPECT_EQ(view->HomePage()->geometry(), view->TabFrame()->ClientRect());
    EXPECT_TRUE(view->HomePage()->isVisible());
    // Chinese looks at start.
    EXPECT_EQ(PageButton(0)->CurrentBitmap(), 7320u);
    EXPECT_EQ(PageButton(1)->CurrentBitmap(), 7301u);
    EXPECT_EQ(view->Button(IDC_CONNECT)->CurrentBitmap(), IDB_CONNECT_CN);
    EXPECT_EQ(view->Button(IDC_LINK_INDICATOR)->CurrentBitmap(), IDB_LINK_OFF);
    EXPECT_EQ(view->Button(IDC_FBX)->CurrentBitmap(), IDB_FBX);
}

TEST_F(ViewTest, ClickingPageButtonsMovesTheSelectedLook)
{
    // Page 6 selects channel 2, and only the clicked button keeps the checked look.
    QTest::mouseClick(PageButton(6), Qt::LeftButton);
    EXPECT_EQ(g_curPage.nPage, 6);
    EXPECT_EQ(g_curPage.nChannel, 2);
    EXPECT_TRUE(PageButton(6)->IsChecked());
    EXPECT_FALSE(PageButton(0)->IsChecked());

    g_sysSettings[kSysModeByte] = 1; // Dance: the MIC page is refused, Home still works
    QTest::mouseClick(PageButton(3), Qt::LeftButton);
    // The refused click leaves page 6 selected and posts the mode's message box instead.
    EXPECT_EQ(g_curPage.nPage, 6);
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8("热舞模式")});
    QTest::mouseClick(PageButton(0), Qt::LeftButton);
    EXPECT_EQ(g_curPage.nPage, 0);
    // Restored here as well, even though each fixture constructor clears this byte again.
    g_sysSettings[kSysModeByte] = 0;
}

// left and right are output indices. Their page buttons sit four pages on, so output 0 is page 4.
// linkedEn and linkedCn are the left button's linked bitmap in each language.
struct PairCase
{
    int left;
    int right;
    UINT linkedEn;
    UINT linkedCn;
};

TEST_F(ViewTest, LinkedPairsShowTheLinkedLookAndDisableTheRightButton)
{
    const PairCase cases[] = {{0, 1, 7262, 7260}, {4, 5, 7266, 7264}, {6, 7, 7272, 7270}};
    for (const int language : {0, 1}) {
        // Only the global is changed, without ApplyLanguage; UpdateLinkButtons picks the bitmaps
        // by the current g_nLanguage.
        g_nLanguage = language;
        for (const PairCase& c : cases) {
            CBitButton* left = PageButton(4 + c.left);
            CBitButton* right = PageButton(4 + c.right);
            // Giving the right output the left output's link group is what makes the pair count as
            // linked.
            g_eqLink[static_cast<std::size_t>(c.right)] = g_eqLink[static_cast<std::size_t>(c.left)];
            view->UpdateLinkButtons();
            EXPECT_EQ(left->CurrentBitmap(), language == 0 ? c.linkedEn : c.linkedCn) << c.left;
            EXPECT_FALSE(right->isEnabled()) << c.left;

            doc.GetData().ResetOutputLinks();
            view->UpdateLinkButtons();
            // An unlinked button shows its language's base plus its page. For the Chinese pair {4,
            // 5}, the left button is page 8, giving 7300 + 8 = 7308.
            const UINT unlinked = (language == 0 ? 7340u : 7300u) + static_cast<UINT>(4 + c.left);
            EXPECT_EQ(left->CurrentBitmap(), unlinked) << c.left;
            EXPECT_TRUE(right->isEnabled()) << c.left;
        }
    }
}

TEST_F(ViewTest, ConnectButtonAndIndicatorFollowTheConnectedFlag)
{
    // The flag is set directly, with no link, to test only the look of the connect button and the
    // link indicator.
    view->m_nConnected = 1;
    view->UpdateConnectButtons();
    EXPECT_EQ(view->Button(IDC_CONNECT)->CurrentBitmap(), IDB_DISCONNECT_CN);
    EXPECT_EQ(view->Button(IDC_LINK_INDICATOR)->CurrentBitmap(), IDB_LINK_ON);
    view->m_nConnected = 0;
    view->UpdateConnectButtons();
    EXPECT_EQ(view->Button(IDC_CONNECT)->CurrentBitmap(), IDB_CONNECT_CN);
    EXPECT_EQ(view->Button(IDC_LINK_INDICATOR)->CurrentBitmap(), IDB_LINK_OFF);
}

TEST_F(ViewTest, LanguageSwitchKeepsTheSourceAndRelabelsEverything)
{
    view->SourceCombo()->SetCurSel(2);
    ASSERT_EQ(view->SourceCombo()->text(), QString::fromUtf8("光纤/同轴"));
    QTest::mouseClick(PageButton(5), Qt::LeftButton);

    // Sets the global directly rather than through SwitchLanguage, so the system record's language
    // byte is left as it was.
    g_nLanguage = 0;
    view->ApplyLanguage();
    EXPECT_EQ(view->SourceCombo()->GetCurSel(), 2);
    EXPECT_EQ(view->SourceCombo()->text(), QStringLiteral("Optical/Coaxial"));
    // English selected buttons use 7360 plus the page and unselected ones 7340 plus the page, so
    // page 5 gives 7365. In Chinese the bases are 7320 and 7300.
    EXPECT_EQ(PageButton(5)->CurrentBitmap(), 7365u); // selected look of the current page
    EXPECT_EQ(PageButton(0)->CurrentBitmap(), 7340u);
    EXPECT_EQ(view->Button(IDC_CONNECT)->CurrentBitmap(), IDB_CONNECT_EN);
    EXPECT_EQ(view->Button(IDC_HELP)->CurrentBitmap(), IDB_HELP_EN);
    EXPECT_EQ(view->BusyNotice()->Text(), QStringLiteral("transmitting Data"));

    g_nLanguage = 1;
    view->ApplyLanguage();
    EXPECT_EQ(view->SourceCombo()->GetCurSel(), 2);
    EXPECT_EQ(view->SourceCombo()->text(), QString::fromUtf8("光纤/同轴"));
    EXPECT_EQ(view->Button(IDC_HELP)->CurrentBitmap(), IDB_HELP_CN);
    EXPECT_EQ(view->BusyNotice()->Text(), QString::fromUtf8("数据传输中"));
}

TEST_F(ViewTest, EveryPageInBothLanguagesPaintsItsBackgroundsWithoutKeepingThem)
{
    // Places of the view (and of the page in its frame) that only the backgrounds paint.
    const std::pair<QPoint, QColor> looks[] = {
        {{990, 2}, BmpColor::Bar},    {{5, 45}, BmpColor::Accent}, {{5, 300}, BmpColor::Page},
        {{5, 634}, BmpColor::Accent}, {{999, 669}, BmpColor::Bar}, {{989, 632}, BmpColor::Page},
        {{12, 81}, BmpColor::Page},
    };
    // Both languages visit every page, so each page is painted over each language's backgrounds.
    for (const int language : {1, 0}) {
        g_nLanguage = language;
        view->ApplyLanguage();
        for (int page = 0; page < CAudioView::kPageCount; ++page) {
            view->SelectPage(page);
            const QImage shown = view->grab().toImage();
            for (const auto& [where, colour] : looks)
                EXPECT_EQ(shown.pixelColor(where), colour)
                    << "language " << language << ", page " << page << " at " << where.x() << ", " << where.y();
        }
    }
    // What is kept is at most every real picture once: no background of either language.
    qint64 pictures = 0;
    // Counts 4 bytes per pixel of every non-background picture. The sum is kept in qint64 so that
    // large tables cannot overflow an int.
    for (const BitmapEntry& e : BitmapTable())
        if (e.look != BmpLook::Background && e.look != BmpLook::PageBackground)
            pictures += static_cast<qint64>(e.width) * e.height * 4;
    // The lower bound shows that some pictures are kept; the upper bound shows no background is
    // among them.
    EXPECT_GT(KeptBitmapBytes(), 0);
    EXPECT_LE(KeptBitmapBytes(), pictures);
}

// The graph paints opaque, so repainting its page does not repaint it: a language switch must bring the
// other watermark to the open page's graph by itself.
TEST_F(ViewTest, TheOpenGraphsWatermarkFollowsALanguageSwitchAtOnce)
{
    struct Case
    {
        int page;
        int graphId;
        // Sets every band of the data behind that page's graph to bypass.
        std::function<void(CAudio_Data&)> bypassAll;
    };
    const Case cases[] = {
        {1, IDC_IN_GRAPH, [](CAudio_Data& d) { d.GetInData(0)->SetAllBypass(true); }},
        {2, IDC_EFF_GRAPH, [](CAudio_Data& d) { d.GetEffectData(0)->SetAllBypass(true); }},
        {3, IDC_IN_GRAPH, [](CAudio_Data& d) { d.GetInData(2)->SetAllBypass(true); }},
        {4, IDC_OUT_GRAPH, [](CAudio_Data& d) { d.GetOutData(0)->SetAllBypass(true); }},
        {11, IDC_OUT_GRAPH, [](CAudio_Data& d) { d.GetOutData(7)->SetAllBypass(true); }},
    };
    for (const Case& c : cases) {
        c.bypassAll(doc.GetData());
        QTest::mouseClick(PageButton(c.page), Qt::LeftButton);
        // Graphs are found by object name, "id" followed by the control id.
        auto* graph = view->PageDialog(c.page)->findChild<CCFStatic*>(QStringLiteral("id%1").arg(c.graphId));
        ASSERT_NE(graph, nullptr) << c.page;
        // The plot area inside the graph's margins is the part where the watermark differences are
        // compared.
        const QRect plot = QRect(35, 10, graph->width() - 45, graph->height() - 30);
        // The Chinese capture is taken from the screen before switching, to compare against after
        // switching back.
        const QImage chinese = OnScreen(graph);

        SwitchLanguage();
        // grab() renders afresh, so this holds the English look the graph should show. The next
        // check then requires the screen to already match it without any further repaint request.
        const QImage english = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_NE(english.copy(plot), chinese.copy(plot)) << "the watermark in the other language, page " << c.page;
        EXPECT_EQ(OnScreen(graph), english) << "page " << c.page;

        SwitchLanguage();
        EXPECT_EQ(OnScreen(graph), chinese) << "page " << c.page;
        // Returning to Home makes the next case's click a real page change.
        QTest::mouseClick(PageButton(0), Qt::LeftButton);
    }
}

class EnglishStartTest : public ViewTest
{
protected:
    // Builds the same view with English (language 0) as the start language.
    EnglishStartTest() : ViewTest(0) {}
};

TEST_F(EnglishStartTest, AnEnglishStartAlsoSelectsVod)
{
    EXPECT_EQ(view->SourceCombo()->GetCurSel(), 0);
    EXPECT_EQ(view->SourceCombo()->text(), QStringLiteral("VOD"));
    // English selected Home button: 7360 plus page 0.
    EXPECT_EQ(PageButton(0)->CurrentBitmap(), 7360u);
}

} // namespace
