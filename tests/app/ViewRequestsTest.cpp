// The view's device requests over a COM link to the simulated processor on a pseudo-terminal: the answers
// reach the bars and pages, output linking moves off an emptied page, the busy notice and the save box
// follow what the processor did.
#include "LinkedViewFixture.h"
#include "model/AudioDoc.h"
#include "app/AudioView.h"
#include "pages/LivePage.h"
#include "app/ConnectChoice.h"
#include "app/DisplayDlg.h"
#include "controls/BitButton.h"
#include "link/Command.h"
#include "link/DeviceRequests.h"
#include "link/LinkControl.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "model/SystemTables.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "res/BitmapSet.h"
#include "res/resource.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

namespace {

class ViewRequests : public ComPeerViewTest
{
protected:
    void SetUp() override
    {
        peer::SystemValues sys = peer::FactorySystemValues(); // the processor speaks Chinese
        sys[11] = 27;                                         // microphone volume now
        sys[14] = 19;                                         // music volume now
        core.SetSystem(sys);
        StartView();
    }
};

TEST_F(ViewRequests, ConnectFillsTheBarsAndFollowsTheProcessorsLanguage)
{
    ASSERT_TRUE(Connect());
    EXPECT_EQ(g_nLanguage, 1);
    EXPECT_EQ(view->m_nMicVolume, 27);
    EXPECT_EQ(view->m_nMusicVolume, 19);
    // The notice sees the busy period over at its next blink.
    EXPECT_TRUE(PumpUntil([&] { return !view->BusyNotice()->isVisible(); }, 5000));
}

TEST_F(ViewRequests, LinkingMainOnItsRightPageShowsTheLeftPage)
{
    ASSERT_TRUE(Connect());
    QTest::mouseClick(view->Button(IDC_PAGE_FIRST + 5), Qt::LeftButton);
    ASSERT_EQ(g_curPage.nPage, 5);
    doc.GetData().GetOutData(0)->SetGain(144);
    view->SetLinkGroup(0, 0);
    view->SetLinkGroup(1, 0);
    view->LinkOutputs(0, 1);
    EXPECT_EQ(g_curPage.nPage, 4);
    EXPECT_TRUE(view->PageDialog(4)->isVisible());
    ASSERT_TRUE(PumpUntil([&] { return Received(CMD_WRITE_BLOCK) == 1; }, 20000));
    ASSERT_TRUE(Idle());
    const OutBlock right = doc.GetData().GetOutData(1)->EncodeBlock();
    EXPECT_TRUE(std::equal(right.begin(), right.end(), core.Current().begin() + OutBlockOffset(1)));
    EXPECT_EQ(doc.GetData().GetOutData(1)->GetGain(), 144);
}

TEST_F(ViewRequests, TheSaveBoxComesWhenTheProcessorTookTheProgram)
{
    ASSERT_TRUE(Connect());
    notifier.rec->boxes.clear();
    doc.GetData().GetOutData(2)->SetDelay(33);
    view->StorePreset(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(notifier.rec->boxes.empty());
    ASSERT_TRUE(PumpUntil([&] { return !notifier.rec->boxes.empty(); }, 20000));
    EXPECT_EQ(Received(CMD_WRITE_PRESET), 1u);
    EXPECT_EQ(notifier.rec->Texts(), QStringList{QString::fromUtf8("您已把数据下载到机器!")});
    const OutBlock out = doc.GetData().GetOutData(2)->EncodeBlock();
    EXPECT_TRUE(std::equal(out.begin(), out.end(), core.Current().begin() + OutBlockOffset(2)));
}

TEST_F(ViewRequests, AnEffectPresetShowsTheNoticeUntilTheBlockArrives)
{
    ASSERT_TRUE(Connect());
    view->SendCommandA4(4);
    EXPECT_EQ(view->m_nBusy, 1);
    EXPECT_TRUE(view->BusyNotice()->isVisible());
    ASSERT_TRUE(PumpUntil([&] { return view->m_nBusy == 0 && !view->BusyNotice()->isVisible(); }, 20000));
    const peer::EffectBlock& preset = core.EffectPreset(4);
    const EffectBlock effect = doc.GetData().GetEffectData(0)->EncodeBlock();
    // Everything but the crossover kind and slope, which the program forces on what it receives.
    for (std::size_t i = 0; i < preset.size(); ++i)
        if (i != 18 && i != 19 && i != 22 && i != 23) {
            EXPECT_EQ(effect[i], preset[i]) << "effect byte " << i;
        }
}

} // namespace
