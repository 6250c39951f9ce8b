// The view's connect button over a COM link to the simulated processor: the processor's program comes
// into the model, the buttons show the link, and the busy notice goes when the link goes.
#include "app/AppDocument.h"
#include "app/AudioView.h"
#include "app/DisplayDlg.h"
#include "controls/BitButton.h"
#include "link/Command.h"
#include "link/LinkControl.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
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

namespace {

class ViewLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallBitmapSet();
        g_nLanguage = 0;
        g_curPage = CPageSelection{};
        ASSERT_TRUE(pty.Open());
        peer::Image program = peer::FactoryProgram(3, "Party");
        core.SetCurrent(program);
        g_nLinkType = kLinkCom;
        g_strComPort = pty.SlavePath();
        g_nDeviceId = 1;
        view = std::make_unique<CAudioView>(&doc);
        view->resize(1000, 670);
        view->OnInitialUpdate();
        view->show();
    }
    void TearDown() override
    {
        view.reset();
        g_nLinkType = kLinkNone;
        g_strComPort.clear();
        g_nDeviceId = 0;
        g_nLanguage = 1;
    }

    void ClickConnect() { QTest::mouseClick(view->Button(IDC_CONNECT), Qt::LeftButton); }

    NotifierGuard notifier;
    peer::CPeerCore core{1};
    peer::CPeerPty pty{core};
    CAppDocument doc;
    std::unique_ptr<CAudioView> view;
};

TEST_F(ViewLink, ConnectBringsTheProcessorsProgramIntoTheModel)
{
    CAudio_Data expected;
    ASSERT_TRUE(expected.LoadDevicePreset(std::span<const BYTE>(core.Current().data(), core.Current().size())));
    const CAudio_Data fresh;
    bool differs = false;
    for (int i = 0; i < 8; ++i)
        differs = differs || fresh.GetOutData(i)->GetGain() != expected.GetOutData(i)->GetGain()
                  || fresh.GetOutData(i)->GetDelay() != expected.GetOutData(i)->GetDelay();
    ASSERT_TRUE(differs) << "the processor's program must be told apart from the start program";

    ClickConnect();
    ASSERT_EQ(view->m_nConnected, 1);
    EXPECT_TRUE(view->Button(IDC_CONNECT)->IsChecked());
    EXPECT_TRUE(view->Button(IDC_LINK_INDICATOR)->IsChecked());
    EXPECT_EQ(view->m_nBusy, 1);
    EXPECT_TRUE(view->BusyNotice()->isVisible());

    // The pump runs on its real 50 ms timer here: 33 requests go out one by one.
    ASSERT_TRUE(PumpUntil([&] { return core.Received().size() >= 33 && view->Command()->GetCount() <= 2
                                       && view->m_nBusy == 0; }, 20000));
    QCoreApplication::sendPostedEvents(view.get());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetGain(), expected.GetOutData(i)->GetGain()) << i;
        EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetDelay(), expected.GetOutData(i)->GetDelay()) << i;
    }
    EXPECT_TRUE(notifier.rec->boxes.empty());

    ClickConnect();
    EXPECT_EQ(view->m_nConnected, 0);
    EXPECT_FALSE(view->Button(IDC_CONNECT)->IsChecked());
    EXPECT_EQ(view->Command()->GetCount(), 0);
}

TEST_F(ViewLink, TheBusyNoticeGoesWithTheLink)
{
    ClickConnect();
    ASSERT_EQ(view->m_nBusy, 1);
    ASSERT_TRUE(view->BusyNotice()->isVisible());
    ClickConnect();
    EXPECT_EQ(view->m_nBusy, 0);
    EXPECT_FALSE(view->BusyNotice()->isVisible());
}

} // namespace
