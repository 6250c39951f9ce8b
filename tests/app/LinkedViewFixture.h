// A shown main view that opens its links for real: the Connect dialog is scripted to give the link the
// test chose, and the link settings, the language and the dialog are put back after each test.
#pragma once

#include "app/AudioView.h"
#include "app/ConnectChoice.h"
#include "pages/LivePage.h"
#include "controls/BitButton.h"
#include "model/AudioDoc.h"
#include "model/ChangeScan.h"
#include "model/DataDefine.h"
#include "model/DeviceFrame.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "res/BitmapSet.h"
#include "res/resource.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"
#include "link/ManualLinkTimers.h" // tests/link: the link control's virtual clock
#include "link/Command.h"
#include "link/LinkControl.h"
#include "model/SystemTables.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "peer/PeerTcpServer.h"
#include "support/EventWait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

class LinkedViewTest : public ::testing::Test
{
protected:
    // Builds and shows the view in English on the home page; pressing connect chooses `linkType` with `choice`.
    void ShowView(int linkType, ConnectChoice choice, bool manualClock = false)
    {
        InstallBitmapSet();
        g_nLanguage = 0;
        g_curPage = CPageSelection{};
        g_nLinkType = linkType;
        SetConnectDialogRunner([choice](CAudioView&) { return choice; });
        view = std::make_unique<CAudioView>(&doc);
        if (manualClock) {
            auto manual = std::make_unique<ManualLinkTimers>();
            clock = manual.get();
            view->SetLinkTimers(std::move(manual));
        }
        view->resize(1000, 670);
        view->OnInitialUpdate();
        view->show();
    }
    void TearDown() override
    {
        SetConnectDialogRunner(nullptr);
        view.reset();
        clock = nullptr;
        g_nLinkType = kLinkNone;
        g_strComPort.clear();
        g_strNetIp = QString::fromLatin1(kDefaultDeviceIp);
        g_nNetPort = kDefaultNetPort;
        g_nDeviceId = 0;
        g_nLanguage = 1;
    }

    void ClickConnect() { QTest::mouseClick(view->Button(IDC_CONNECT), Qt::LeftButton); }

    // Shows the view, connects it over TCP to `port` on loopback and waits until the program has been read.
    void ConnectOverLoopback(quint16 port)
    {
        ShowView(kLinkNet, ConnectChoice{true, {}, 0}, true);
        g_strNetIp = QStringLiteral("127.0.0.1");
        g_nNetPort = port;
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // The busy notice goes when the read of the current program is written, not when it is answered;
        // an edit made before the answer arrives would be overwritten by it. The answer refreshes the page.
        QSignalSpy programLoaded(view->PageDialog(g_curPage.nPage), &CLivePage::pageRefreshed);
        ClickConnect();
        ASSERT_TRUE(PumpUntil([&] { return view->m_nConnected == 1; }, 5000)) << "the connect runs in real time";
        ASSERT_TRUE(AdvanceUntil([&] { return view->m_nBusy == 0 && programLoaded.count() > 0; }));
    }

    // Connects over loopback TCP to the simulated processor `core` behind `server`, which speaks English so
    // that the view stays in English.
    void ConnectToEnglishPeer(peer::CPeerCore& core, peer::CPeerTcpServer& server)
    {
        peer::SystemValues sys = peer::FactorySystemValues();
        sys[0] = 0;
        core.SetSystem(sys);
        ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0)) << server.ErrorText().toStdString();
        ASSERT_NO_FATAL_FAILURE(ConnectOverLoopback(server.Port()));
    }

    // Moves the link's virtual clock on, one network pump step at a time, until `done` holds; false after
    // `boundMs` of virtual time. The processor's answer to a frame written travels in real time.
    bool AdvanceUntil(const std::function<bool()>& done, int boundMs = 30000)
    {
        for (int elapsed = 0; !done(); elapsed += CLinkControl::kNetTimerMs) {
            if (elapsed > boundMs)
                return false;
            const CSendData* head = view->GetCommand()->GetHead();
            clock->Advance(CLinkControl::kNetTimerMs);
            PumpUntil([&] { return done() || view->GetCommand()->GetHead() != head; }, 2000);
        }
        return true;
    }

    // Whether the program has nothing left to send but the pump's idle level request.
    bool QueueIdle() const
    {
        const CSendData* head = view->GetCommand()->GetHead();
        return view->GetCommand()->GetCount() <= 1 && (!head || head->GetCommand() == CMD_READ_LEVELS) &&
            !HasPendingChanges(*view->m_pAudioData);
    }
    // Until only the idle level request is left (on the link's virtual clock when the test chose it), and the
    // results and boxes that the answers asked for have been handled.
    bool Idle()
    {
        QCoreApplication::sendPostedEvents();
        const auto idle = [&] { return QueueIdle(); };
        const bool reached = clock ? AdvanceUntil(idle) : PumpUntil(idle, 20000);
        QCoreApplication::processEvents();
        return reached;
    }

    ManualLinkTimers* clock = nullptr; // the view's link clock, when the test chose the manual one

    NotifierGuard notifier;
    CAudioDoc doc;
    std::unique_ptr<CAudioView> view;
};

// The view on a COM link to the simulated processor on a pseudo-terminal (device ID 1), in English.
class ComPeerViewTest : public LinkedViewTest
{
protected:
    // Opens the pseudo-terminal and shows the view; the processor's values are set before this.
    void StartView()
    {
        ResetSysSettings();
        g_aPresets = {};
        ASSERT_TRUE(pty.Open());
        g_strComPort = pty.SlavePath();
        g_nDeviceId = 1;
        ShowView(kLinkCom, ConnectChoice{true, pty.SlavePath(), 1});
    }
    void TearDown() override
    {
        LinkedViewTest::TearDown();
        ResetSysSettings();
    }

    // Connects and waits until the reads of a link open are answered and the program they brought is in
    // the model: its answer is posted, and loading it after an edit would overwrite the edit.
    bool Connect()
    {
        QSignalSpy programLoaded(view->PageDialog(g_curPage.nPage), &CLivePage::pageRefreshed);
        QTest::mouseClick(view->Button(IDC_CONNECT), Qt::LeftButton);
        return view->m_nConnected == 1 &&
            PumpUntil([&] { return ProgramReads() == 1 && view->m_nBusy == 0 && programLoaded.count() > 0; }, 20000) &&
            Idle();
    }
    std::size_t Received(BYTE command) const
    {
        return static_cast<std::size_t>(std::count_if(core.Received().begin(), core.Received().end(),
                                                      [&](const peer::PeerFrame& f) { return f.command == command; }));
    }
    std::size_t ProgramReads() const { return Received(CMD_READ_PRESET); }
    peer::CPeerCore core{1};
    peer::CPeerPty pty{core};
};
