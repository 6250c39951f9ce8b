// The tab container: which page each tab shows and with which channel, the link box of the output pairs
// (by operating mode, checked and unchecked, and the block write it queues through the view's linking),
// the volume strip, the keys that close nothing, texts, and indices out of range.
#include "TabPagesFixture.h"

#include "controls/ButtonRadio.h"
#include "controls/FontStatic.h"
#include "link/Command.h"
#include "link/DeviceRequests.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "res/resource.h"
#include "pages/EFFEQDlg.h"
#include "pages/VeltroInEQDlg.h"
#include "pages/VeltroOutEQDlg.h"
#include "tabpages/EnTabCtrl.h"
#include "tabpages/VeltroDataDlg.h"
#include "tabpages/VeltroEffectDlg.h"
#include "tabpages/VeltroGainAndDelayDlg.h"
#include "tabpages/VeltroLimitDlg.h"
#include "tabpages/VeltroMIXDlg.h"

#include <QTabBar>

namespace {

// Open sets the start tab and mix output before the first showing, so the container opens on that
// tab with that mix output.
class ContainerTest : public TabPagesTest
{
protected:
    void Open(int startTab = 0, int mixOutput = 0)
    {
        m_dlg.Bind(&m_data, &m_host);
        m_dlg.SetStartTab(startTab);
        m_dlg.SetMixOutput(mixOutput);
        ShowActive(&m_dlg);
    }
    // The click lands on the centre of the tab's rectangle in the real bar, so the container's own
    // tab-change handling runs.
    void ClickTab(int tab)
    {
        QTabBar* bar = m_dlg.TabCtrl()->Bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    // The link box is found by the object name id2283.
    CButtonRadio* LinkBox() const { return m_dlg.findChild<CButtonRadio*>(QStringLiteral("id2283")); }

    CVeltroDataDlg m_dlg;
};

// Turned into plain function pointers in the case tables, one per page type.
template <class Page>
bool Is(const CLivePage* page)
{
    return dynamic_cast<const Page*>(page) != nullptr;
}

TEST_F(ContainerTest, EachTabShowsItsPageWithItsChannelAndTheLinkBoxByOperatingMode)
{
    struct Case
    {
        int tab;
        bool (*is)(const CLivePage*);
        int channel; // -1: left as it was
        int output;  // the link box's output, -1 none
    };
    const Case cases[] = {
        {0, Is<CVeltroInEQDlg>, 0, -1},   {1, Is<CVeltroEffectDlg>, 0, -1}, {2, Is<CEFFEQDlg>, 0, -1},
        {3, Is<CVeltroInEQDlg>, 2, -1},   {4, Is<CVeltroMIXDlg>, 5, -1},    {5, Is<CVeltroGainAndDelayDlg>, -1, -1},
        {6, Is<CVeltroLimitDlg>, -1, -1}, {7, Is<CVeltroOutEQDlg>, 0, 0},   {8, Is<CVeltroOutEQDlg>, 1, 1},
        {9, Is<CVeltroOutEQDlg>, 2, -1},  {10, Is<CVeltroOutEQDlg>, 3, -1}, {11, Is<CVeltroOutEQDlg>, 4, 4},
        {12, Is<CVeltroOutEQDlg>, 5, 5},
    };
    // The global selection is saved so the end of the test can show the container never wrote to
    // it.
    const CPageSelection live = g_curPage;
    // Mix output 5 is why tab 4 expects channel 5.
    Open(0, 5);
    // Only mode 0 shows the link box; mode 2 is there to show it stays hidden while still being
    // set up.
    for (const int mode : {0, 2}) {
        g_sysSettings[kSysModeByte] = static_cast<BYTE>(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", tab " << c.tab);
            ClickTab((c.tab + 1) % CVeltroDataDlg::kTabCount); // from the neighbour, so the channel moves
            const int before = m_dlg.Selection().nChannel;
            ClickTab(c.tab);
            EXPECT_EQ(m_dlg.Selection().nTab, c.tab);
            CLivePage* page = m_dlg.PageOfTab(c.tab);
            EXPECT_TRUE(c.is(page));
            EXPECT_TRUE(page->isVisible());
            for (int other = 0; other < CVeltroDataDlg::kTabCount; ++other) {
                if (m_dlg.PageOfTab(other) != page) {
                    EXPECT_FALSE(m_dlg.PageOfTab(other)->isVisible()) << "tab " << other;
                }
            }
            // Tabs 5 and 6 give -1, so their page keeps the channel that was there before the
            // click.
            EXPECT_EQ(page->Channel(), c.channel >= 0 ? c.channel : before);
            EXPECT_EQ(LinkBox()->isVisible(), mode == 0 && c.output >= 0);
            if (c.output >= 0) {
                EXPECT_EQ(m_dlg.CurrentOutput(), c.output) << "the box is set up in every mode";
            } else if (c.tab >= 9) {
                EXPECT_TRUE(LinkBox()->text().isEmpty());
            }
        }
    }
    EXPECT_EQ(g_curPage.nChannel, live.nChannel) << "the container never writes the live selection";
    EXPECT_EQ(g_curPage.nPage, live.nPage);
}

TEST_F(ContainerTest, ItsOutputPageEditsItsOwnOutputAndNeverRetargetsTheLivePage)
{
    const CPageSelection saved = g_curPage;
    CVeltroOutEQDlg live;
    live.Bind(&m_data, &g_curPage, &m_host);
    g_curPage.nChannel = 4;
    live.RefreshPage();
    // Refreshing the live page sets the global current output to its channel, 4; the container
    // must leave that at 4.
    ASSERT_EQ(g_nCurOutput, 4);

    Open(8);
    EXPECT_EQ(g_nCurOutput, 4) << "the container keeps its own output";
    EXPECT_EQ(m_dlg.CurrentOutput(), 1);
    const int liveGain = m_data.GetOutData(4)->GetGain();
    // Tab 8 shows output 1, so its gain edit, found by IDC_OUT_GAIN, must write output 1 only.
    auto* gain = m_dlg.PageOfTab(8)->findChild<CNumEdit*>(QStringLiteral("id%1").arg(IDC_OUT_GAIN));
    ASSERT_NE(gain, nullptr);
    gain->setFocus();
    gain->selectAll();
    QTest::keyClicks(gain, QStringLiteral("-3"));
    QTest::keyClick(gain, Qt::Key_Return);
    EXPECT_EQ(m_data.GetOutData(1)->GetGain(), kChannelGainZero - 3);
    EXPECT_EQ(m_data.GetOutData(4)->GetGain(), liveGain);
    EXPECT_EQ(g_nCurOutput, 4);
    g_curPage = saved;
}

TEST_F(ContainerTest, ShowingAnOutputOfALinkedPairMakesItTheLeader)
{
    // Outputs 0 and 1 share leader 0 and the rest lead themselves. Showing output 1 moves the
    // pair's leader to 1, tab 7 moves it back to 0, and tab 11's unlinked pair keeps 4 and 5.
    g_eqLink = {0, 0, 2, 3, 4, 5, 6, 7};
    Open(8);
    EXPECT_TRUE(LinkBox()->isChecked());
    EXPECT_EQ(LinkBox()->text(), "M.L M.R EQ balance");
    EXPECT_EQ(g_eqLink[0], 1);
    EXPECT_EQ(g_eqLink[1], 1);
    ClickTab(7);
    EXPECT_EQ(g_eqLink[0], 0);
    EXPECT_EQ(g_eqLink[1], 0);
    ClickTab(11);
    EXPECT_FALSE(LinkBox()->isChecked());
    EXPECT_EQ(LinkBox()->text(), "S.L S.R EQ balance");
    EXPECT_EQ(g_eqLink[4], 4);
    EXPECT_EQ(g_eqLink[5], 5);
}

TEST_F(ContainerTest, TheLinkBoxLinksTheShownOutputIntoItsPartnerAndUnlinksThePair)
{
    struct Case
    {
        int tab;
        int left, right;
        std::pair<int, int> link; // (source, destination)
    };
    // The shown output is the link's source and its partner the destination, so tab 8, showing
    // output 1, links 1 into 0.
    for (const Case& c :
         {Case{7, 0, 1, {0, 1}}, Case{8, 0, 1, {1, 0}}, Case{11, 4, 5, {4, 5}}, Case{12, 4, 5, {5, 4}}}) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab);
        // Links and the host's record are reset for each case, so every case starts with the box
        // unchecked.
        m_data.ResetOutputLinks();
        m_host.links.clear();
        CVeltroDataDlg dlg;
        dlg.Bind(&m_data, &m_host);
        dlg.SetStartTab(c.tab);
        ShowActive(&dlg);
        auto* box = dlg.findChild<CButtonRadio*>(QStringLiteral("id2283"));
        ASSERT_FALSE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked());
        // After linking, both entries of the pair hold the source.
        EXPECT_EQ(g_eqLink[static_cast<std::size_t>(c.left)], c.link.first);
        EXPECT_EQ(g_eqLink[static_cast<std::size_t>(c.right)], c.link.first);
        ASSERT_EQ(m_host.links.size(), 1u);
        EXPECT_EQ(m_host.links[0], c.link);

        // A second click unlinks, so each entry holds its own index again and no further link call
        // is recorded.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(g_eqLink[static_cast<std::size_t>(c.left)], c.left);
        EXPECT_EQ(g_eqLink[static_cast<std::size_t>(c.right)], c.right);
        EXPECT_EQ(m_host.links.size(), 1u) << "unlinking copies nothing";
    }
}

// A host that links as the view does: the destination copies its group and, with a link open, its block
// is queued for the processor.
class LinkingHost : public RecordingHost
{
public:
    // Members are built in declaration order (command, connected, m_gate, m_requests), so the gate
    // and requests get an already built queue. The lambda reads connected at each call, so the
    // test can change it later.
    explicit LinkingHost(CAudio_Data& data)
            : m_gate(command, data), m_requests(command, data, m_gate, {.connected = [this] { return connected; }})
    {}
    void LinkOutputs(int a, int b) override { m_requests.LinkOutputs(a, b, 0); }

    CCommand command;
    bool connected = true;

private:
    CProgramGate m_gate;
    CDeviceRequests m_requests;
};

TEST_F(ContainerTest, LinkingFromTheBoxQueuesThePartnersBlockWhenConnected)
{
    LinkingHost host(m_data);
    // Tab 11 shows output 4, so linking copies its gain and delay into output 5.
    m_data.GetOutData(4)->SetGain(17);
    m_data.GetOutData(4)->SetDelay(250);
    m_dlg.Bind(&m_data, &host);
    m_dlg.SetStartTab(11);
    ShowActive(&m_dlg);
    QTest::mouseClick(LinkBox(), Qt::LeftButton);
    EXPECT_EQ(m_data.GetOutData(5)->GetGain(), 17);
    EXPECT_EQ(m_data.GetOutData(5)->GetDelay(), 250);
    ASSERT_EQ(host.command.GetCount(), 1);
    // The queued frame names the output block and channel 5, the destination of the copy.
    const BYTE* frame = host.command.GetHead()->GetData();
    EXPECT_EQ(frame[kFrameOffBlock], BLOCK_OUTPUT);
    EXPECT_EQ(frame[kFrameOffChannel], 5);

    // Unlinked and linked again without a link open: the copy happens, nothing is queued.
    host.command.ClearQueue();
    host.connected = false;
    // The box was checked, so this click unlinks. The gain then changes, and the next click links
    // again, which copies 3 into output 5.
    QTest::mouseClick(LinkBox(), Qt::LeftButton);
    m_data.GetOutData(4)->SetGain(3);
    QTest::mouseClick(LinkBox(), Qt::LeftButton);
    EXPECT_EQ(m_data.GetOutData(5)->GetGain(), 3);
    EXPECT_EQ(host.command.GetCount(), 0);
}

TEST_F(ContainerTest, VolumeStripShowsMutedAsZeroAndMusicFollowsInputOne)
{
    const auto setInput = [&](int i, BYTE volume, bool mute) {
        InFields f = m_data.GetInData(i)->GetFields();
        f.volume = volume;
        f.mute = mute;
        m_data.GetInData(i)->LoadFields(f);
    };
    setInput(0, 44, false);
    setInput(1, 33, false);
    setInput(2, 25, true);
    EffectFields e = m_data.GetEffectData(0)->GetFields();
    // Parameter 6 holds the effect's volume. It is shown as 0 while the effect is muted and as 12
    // once it is not.
    e.params[6] = 12;
    m_data.GetEffectData(0)->LoadFields(e);
    ASSERT_TRUE(m_data.GetEffectData(0)->IsMuted()) << "a new program's effect is muted";
    Open();

    const auto value = [&](int id) { return m_dlg.findChild<CFontStatic*>(QStringLiteral("id%1").arg(id))->Text(); };
    const auto slider = [&](int id) {
        return m_dlg.findChild<CBitmapSlider*>(QStringLiteral("id%1").arg(id))->GetPos();
    };
    // Rows: effect, MIC, Music.
    EXPECT_EQ(m_dlg.ShownVolume(0), 0);
    EXPECT_TRUE(m_dlg.IsMuteChecked(0));
    EXPECT_EQ(value(2280), "0");
    EXPECT_EQ(m_dlg.ShownVolume(1), 0);
    EXPECT_TRUE(m_dlg.IsMuteChecked(1));
    EXPECT_EQ(slider(2276), 0);
    EXPECT_EQ(m_dlg.ShownVolume(2), 33) << "Music follows input 1";
    EXPECT_FALSE(m_dlg.IsMuteChecked(2));
    EXPECT_EQ(value(2281), "33");
    EXPECT_EQ(slider(2278), 33);

    // The strip does not follow the model by itself; LoadVolumes is what rereads it after the
    // effect is unmuted.
    e.mute = false;
    m_data.GetEffectData(0)->LoadFields(e);
    m_dlg.LoadVolumes();
    EXPECT_EQ(m_dlg.ShownVolume(0), 12);
    EXPECT_FALSE(m_dlg.IsMuteChecked(0));
    EXPECT_EQ(slider(2277), 12);
}

TEST_F(ContainerTest, EnterAndEscapeCommitATypedValueAndCloseNothing)
{
    Open(1);
    auto* effectPage = static_cast<CVeltroEffectDlg*>(m_dlg.PageOfTab(1));
    CNumEdit* edit = effectPage->Row(1).Edit();
    // Each key types 40 + key % 7, which differs for the three keys, so each commit is seen as its
    // own value.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("%1").arg(40 + key % 7));
        QTest::keyClick(edit, key);
        EXPECT_EQ(m_data.GetEffectData(0)->GetReverbDirect(), 40 + key % 7);
        // The key is also sent to the dialog itself, which must stay open with result 0.
        QTest::keyClick(&m_dlg, key);
        EXPECT_TRUE(m_dlg.isVisible());
        EXPECT_EQ(m_dlg.result(), 0);
    }
}

TEST_F(ContainerTest, TextsFollowTheLanguageAtSetUpAndAnyOtherValueLeavesThemEmpty)
{
    struct Case
    {
        int language;
        const char* tab5;
        const char* tab12;
        const char* title;
    };
    for (const Case& c : {Case{0, " Gain&Delay ", "S.R", "Sonavelt V6.4.0"},
                          Case{1, " 增益&延时 ", "环右", "Sonavelt V6.4.0"}, Case{2, "", "", ""}}) {
        SCOPED_TRACE(c.language);
        g_nLanguage = c.language;
        CVeltroDataDlg dlg;
        dlg.Bind(&m_data, &m_host);
        // OnInitDialog is called directly, without showing, and the texts must already be set by
        // then.
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.TabCtrl()->GetItemCount(), CVeltroDataDlg::kTabCount);
        EXPECT_EQ(dlg.TabCtrl()->ItemText(5), QString::fromUtf8(c.tab5));
        EXPECT_EQ(dlg.TabCtrl()->ItemText(12), QString::fromUtf8(c.tab12));
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
    }
}

TEST_F(ContainerTest, TabsAndOutputsOutsideTheirRangesAreRefused)
{
    // Tab 13 and mix output 9 are both out of range, so the container falls back to tab 0 and
    // output 0.
    m_dlg.SetStartTab(13);
    m_dlg.SetMixOutput(9);
    Open(13, 9);
    EXPECT_EQ(m_dlg.Selection().nTab, 0);
    EXPECT_EQ(m_dlg.TabCtrl()->GetCurSel(), 0);
    // ShowPage refuses negative and too-large tabs alike, leaving tab 0 selected and shown.
    for (const int tab : {-1, 13, 200}) {
        m_dlg.ShowPage(tab);
        EXPECT_EQ(m_dlg.Selection().nTab, 0);
        EXPECT_TRUE(m_dlg.PageOfTab(0)->isVisible());
    }
    ClickTab(4);
    EXPECT_EQ(m_dlg.Selection().nChannel, 0) << "an invalid mix output keeps output 0";
    // Output 3 has no link partner, so the box is left without a current output.
    m_dlg.UpdateLinkCheck(3);
    EXPECT_EQ(m_dlg.CurrentOutput(), -1);
}

} // namespace
