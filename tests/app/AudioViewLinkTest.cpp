// The view's connect button over a COM link to the simulated processor: the processor's program comes
// into the model, the buttons show the link, and the busy notice goes when the link goes.
#include "LinkedViewFixture.h"
#include "model/AudioDoc.h"
#include "app/AudioView.h"
#include "app/ConnectChoice.h"
#include "app/DisplayDlg.h"
#include "controls/BitButton.h"
#include "link/Command.h"
#include "link/LinkControl.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "peer/PeerTcpServer.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "res/BitmapSet.h"
#include "res/resource.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// Runs the view against a simulated processor over a pseudo-terminal, with the Connect dialog
// scripted to return that terminal's path and ID 1.
class ViewLink : public LinkedViewTest
{
protected:
    void SetUp() override
    {
        // Every test needs the terminal, so a failure to open it stops the test before the view is
        // shown.
        ASSERT_TRUE(pty.Open());
        // Loads factory program 3 so the processor holds data that the tests can tell apart from
        // the model's start data.
        core.SetCurrent(peer::FactoryProgram(3, "Party"));
        // The user picks the simulated processor's port and ID in the Connect dialog.
        ShowView(kLinkCom, ConnectChoice{true, pty.SlavePath(), 1});
        // Values that the dialog's choice should overwrite; the cancel test checks that they
        // survive.
        g_strComPort = "/dev/ttyS-not-chosen";
        g_nDeviceId = 9;
    }

    // core must be declared before pty, because pty is built on it.
    peer::CPeerCore core{1};
    peer::CPeerPty pty{core};
};

TEST_F(ViewLink, ConnectBringsTheProcessorsProgramIntoTheModel)
{
    CAudio_Data expected;
    ASSERT_TRUE(expected.LoadDevicePreset(std::span<const BYTE>(core.Current().data(), core.Current().size())));
    const CAudio_Data fresh;
    bool differs = false;
    // If the expected program matched the start program on every output, the later model
    // comparison would prove nothing.
    for (int i = 0; i < 8; ++i)
        differs = differs || fresh.GetOutData(i)->GetGain() != expected.GetOutData(i)->GetGain() ||
            fresh.GetOutData(i)->GetDelay() != expected.GetOutData(i)->GetDelay();
    ASSERT_TRUE(differs) << "the processor's program must be told apart from the start program";

    // The first click opens the link and starts reading the program, so busy is already 1 and the
    // notice is visible.
    ClickConnect();
    ASSERT_EQ(view->m_nConnected, 1);
    EXPECT_TRUE(view->Button(IDC_CONNECT)->IsChecked());
    EXPECT_TRUE(view->Button(IDC_LINK_INDICATOR)->IsChecked());
    EXPECT_EQ(view->m_nBusy, 1);
    EXPECT_TRUE(view->BusyNotice()->isVisible());

    // The pump runs on its real 50 ms timer here: 33 requests go out one by one.
    ASSERT_TRUE(PumpUntil(
        [&] { return core.Received().size() >= 33 && view->GetCommand()->GetCount() <= 2 && view->m_nBusy == 0; },
        20000));
    // Delivers the posted notices, so the model updates have landed before the outputs are
    // compared.
    QCoreApplication::sendPostedEvents(view.get());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetGain(), expected.GetOutData(i)->GetGain()) << i;
        EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetDelay(), expected.GetOutData(i)->GetDelay()) << i;
    }
    EXPECT_TRUE(notifier.rec->boxes.empty());

    // The second click closes the link, which also empties the command queue.
    ClickConnect();
    EXPECT_EQ(view->m_nConnected, 0);
    EXPECT_FALSE(view->Button(IDC_CONNECT)->IsChecked());
    EXPECT_EQ(view->GetCommand()->GetCount(), 0);
}

TEST_F(ViewLink, TheBusyNoticeGoesWithTheLink)
{
    // Closes the link while the opening batch is still running, so the busy state has to be
    // cleared by the close itself.
    ClickConnect();
    ASSERT_EQ(view->m_nBusy, 1);
    ASSERT_TRUE(view->BusyNotice()->isVisible());
    ClickConnect();
    EXPECT_EQ(view->m_nBusy, 0);
    EXPECT_FALSE(view->BusyNotice()->isVisible());
}

TEST_F(ViewLink, OverTcpTheProgramComesInAndTheNoticeGoesWithTheLink)
{
    peer::CPeerTcpServer server{core};
    // Port 0 lets the system choose a free port, which is read back on the next lines.
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
    // Switches from the COM link set in SetUp to the network link.
    g_nLinkType = kLinkNet;
    g_strNetIp = QStringLiteral("127.0.0.1");
    g_nNetPort = server.Port();
    CAudio_Data expected;
    ASSERT_TRUE(expected.LoadDevicePreset(std::span<const BYTE>(core.Current().data(), core.Current().size())));

    ClickConnect();
    ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000));
    EXPECT_TRUE(view->Button(IDC_CONNECT)->IsChecked());
    // The network open leaves the device ID at 0, not at the 9 set in SetUp.
    EXPECT_EQ(g_nDeviceId, 0);
    EXPECT_TRUE(view->BusyNotice()->isVisible());
    // The network pump runs on its real 200 ms timer.
    ASSERT_TRUE(PumpUntil([&] { return core.Received().size() >= 33 && view->m_nBusy == 0; }, 30000));
    QCoreApplication::sendPostedEvents(view.get());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(view->m_pAudioData->GetOutData(i)->GetGain(), expected.GetOutData(i)->GetGain()) << i;

    // A call of a group is under way when the user closes the link.
    view->RecallPreset(2);
    // The recall starts a new batch, so busy and the notice come back before the close.
    ASSERT_EQ(view->m_nBusy, 1);
    ASSERT_TRUE(view->BusyNotice()->isVisible());
    ClickConnect();
    EXPECT_EQ(view->m_nConnected, 0);
    EXPECT_EQ(view->m_nBusy, 0);
    EXPECT_FALSE(view->BusyNotice()->isVisible());
    EXPECT_TRUE(notifier.rec->boxes.empty());
}

TEST_F(ViewLink, TheConnectDialogsChoiceIsWhatOpens)
{
    ClickConnect();
    ASSERT_EQ(view->m_nConnected, 1);
    // The dialog's path and ID have replaced the values set in SetUp.
    EXPECT_EQ(g_strComPort, pty.SlavePath());
    EXPECT_EQ(g_nDeviceId, 1);
}

TEST_F(ViewLink, ACancelledConnectDialogOpensNothing)
{
    // The cancelled choice carries other values, and none of them may reach the globals.
    SetConnectDialogRunner([](CAudioView&) { return ConnectChoice{false, "/dev/ttyUSB0", 5}; });
    ClickConnect();
    EXPECT_EQ(view->m_nConnected, 0);
    EXPECT_EQ(g_strComPort, "/dev/ttyS-not-chosen");
    EXPECT_EQ(g_nDeviceId, 9);
    EXPECT_EQ(view->GetCommand()->GetCount(), 0);
}

TEST_F(ViewLink, TheConnectButtonRunsTheConnectDialogModally)
{
    // A null runner makes the view show the real dialog.
    SetConnectDialogRunner(nullptr);
    QString shown;
    // The zero-time shot fires inside the dialog's modal loop, where it records the dialog's class
    // and dismisses it with Escape.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = dialog->metaObject()->className();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    ClickConnect();
    EXPECT_EQ(shown, "CConnectDlg");
    // Escape cancels the dialog, so no link is opened.
    EXPECT_EQ(view->m_nConnected, 0);
}

} // namespace
