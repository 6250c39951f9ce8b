// The network link as the view runs it, against the simulated processor on loopback TCP, on a virtual clock.
#include "ManualLinkTimers.h"

#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/LinkControl.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "peer/PeerCore.h"
#include "peer/PeerTcpServer.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {

// Fixture: each test runs a simulated processor behind a TCP server on a loopback port the system
// picks, points the global network settings at it, and drives a CLinkControl on the manual clock.
// Members are destroyed in reverse order, so link goes before cmd and data, and server before the
// core it was built on.
class NetLink : public testing::Test
{
protected:
    void SetUp() override
    {
        // The globals are set before the link is built. The device ID 7 lets the open test see the
        // network link set it to 0.
        g_nLanguage = 0;
        g_nLinkType = kLinkNet;
        g_nDeviceId = 7; // the network link always frames ID 0
        server = std::make_unique<peer::CPeerTcpServer>(core);
        // Port 0 lets the system choose a free port, which Port() then reports. A failed listen
        // aborts the test here.
        ASSERT_TRUE(server->Listen(QHostAddress::LocalHost, 0)) << server->ErrorText().toStdString();
        g_strNetIp = QStringLiteral("127.0.0.1");
        g_nNetPort = server->Port();
        // The link takes ownership of the timers. The raw pointer kept for driving the clock is
        // valid only while link lives.
        auto t = std::make_unique<ManualLinkTimers>();
        timers = t.get();
        link = std::make_unique<CLinkControl>(cmd, data, &results, std::move(t));
        // The first callback counts changes of the connected state and the third counts hides of
        // the busy notice; the second is left empty.
        link->SetCallbacks({[this] { ++connectedChanges; }, nullptr, [this] { ++hides; }});
    }
    void TearDown() override
    {
        // The link is closed before it is destroyed, and the globals go back to their defaults so
        // later tests start from them.
        link->CloseLink();
        link.reset();
        g_nLinkType = kLinkNone;
        g_nDeviceId = 0;
        g_strNetIp = QString::fromLatin1(kDefaultDeviceIp);
        g_nNetPort = kDefaultNetPort;
    }

    bool Open()
    {
        // -1 means the open has not reported yet. The pump runs in real time for at most 5000 ms.
        int outcome = -1;
        link->OpenLink([&](bool ok) { outcome = ok ? 1 : 0; });
        PumpUntil([&] { return outcome >= 0; }, 5000);
        return outcome == 1;
    }
    // One pump step; when the processor is expected to answer the frame written, real time for that answer.
    void Step()
    {
        const CSendData* head = cmd.GetHead();
        // Decided before the clock moves: only a pending head (one not yet written), with the peer
        // answering and no reconnect under way, is written by the coming tick and answered.
        const bool answered = head && head->IsPending() && core.Faults().silent == 0 && !link->IsReconnecting();
        // One tick of the network timer, 200 ms of virtual time as the open test checks.
        timers->Advance(CLinkControl::kNetTimerMs);
        if (answered)
            PumpUntil([&] { return cmd.GetHead() != head || !link->IsConnected(); }, 3000);
        else
            ManualLinkTimers::Settle();
        // A reconnect's connect runs in real time.
        if (link->IsReconnecting() && !timers->HasWaits())
            PumpUntil([&] { return timers->HasWaits() || !link->IsConnected(); }, 3000);
    }
    bool RunUntil(const std::function<bool()>& cond, long long maxMs = 60000)
    {
        // The bound is in virtual time, so the default 60000 ms costs only as many steps as the
        // clock needs. The condition is tested before each step, so one that already holds takes
        // no step at all.
        const long long end = timers->Now() + maxMs;
        while (!cond()) {
            if (timers->Now() >= end)
                return false;
            Step();
        }
        return true;
    }
    bool ProgramArrived()
    {
        // The link posts its results, so they are delivered first and then counted.
        QCoreApplication::sendPostedEvents(&results);
        return results.Count(WM_DEVICE_PRESET_RECEIVED) > 0;
    }
    std::size_t PeerGot()
    {
        // Bytes still in flight are let through before the peer's frames are counted.
        ManualLinkTimers::Settle();
        return core.Received().size();
    }
    std::size_t TimesReceived(const peer::PeerFrame& f) const
    {
        return static_cast<std::size_t>(std::count(core.Received().begin(), core.Received().end(), f));
    }

    // Records the message boxes shown; tests read them through rec.
    NotifierGuard boxes;
    peer::CPeerCore core{1};
    std::unique_ptr<peer::CPeerTcpServer> server;
    CAudio_Data data;
    CCommand cmd;
    WinMessageRecorder results;
    ManualLinkTimers* timers = nullptr;
    std::unique_ptr<CLinkControl> link;
    // Counted by the callbacks set in SetUp.
    int connectedChanges = 0, hides = 0;
};

TEST_F(NetLink, OpenReadsTheProcessorAndEditsFollow)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(g_nDeviceId, 0);
    EXPECT_TRUE(timers->IsActive(CLinkControl::kNetTimerId));
    EXPECT_EQ(timers->Interval(CLinkControl::kNetTimerId), 200);
    // Opening queues 33 frames; the program read is complete once the preset-received message
    // arrives.
    EXPECT_EQ(cmd.GetCount(), 33);
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    // Index 32 is the last of the 33 opening frames.
    EXPECT_EQ(core.Received()[32].command, 0xA8);
    EXPECT_EQ(core.Received()[0].id, 0);
    EXPECT_EQ(link->Busy(), 0);

    // Only the model is edited; the link turns the change into the write frame by itself.
    data.GetOutData(5)->SetDelay(40);
    const auto isWrite = [](const peer::PeerFrame& f) { return f.command == 0xA1 && f.block == 4 && f.channel == 5; };
    ASSERT_TRUE(RunUntil([&] { return std::any_of(core.Received().begin(), core.Received().end(), isWrite); }, 2000));
    // Acknowledged: the processor's program holds the output's item 1 (limiter, delay, gain).
    ASSERT_TRUE(RunUntil([&] { return cmd.GetHead() && cmd.GetHead()->GetCommand() == 0xA9; }, 2000));
    const OutBlock block = data.GetOutData(5)->EncodeBlock();
    // Only bytes 8 to 15 of the output block are compared, the span the comment above names.
    EXPECT_TRUE(
        std::equal(block.begin() + 8, block.begin() + 16, core.Current().begin() + peer::OutBlockOffset(5) + 8));
    // Still one connection, so no reconnect happened along the way.
    EXPECT_EQ(server->ConnectionCount(), 1);
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

TEST_F(NetLink, TimeOutsReconnectAndTheThirdSinceTheOpenGivesUp)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    for (int timeout = 1; timeout <= 3; ++timeout) {
        SCOPED_TRACE(timeout);
        // Plenty of answered frames in between do not reset the count.
        ASSERT_TRUE(RunUntil([&] { return PeerGot() > 60u * static_cast<unsigned>(timeout); }));
        core.Faults().silent = 1;
        const std::size_t before = PeerGot();
        ASSERT_TRUE(RunUntil([&] { return PeerGot() > before; }, 1000));
        const std::size_t at = core.Received().size() - 1;
        const peer::PeerFrame unanswered = core.Received().back();
        const long long t0 = timers->Now();
        // 9800 ms after the unanswered write, the link still waits. The Step below adds one 200 ms
        // tick, so the time-out falls at exactly 10000 ms. The head is no longer pending, so that
        // Step only settles.
        timers->Advance(9800);
        EXPECT_FALSE(link->IsReconnecting());
        EXPECT_TRUE(link->IsConnected());
        Step();
        EXPECT_EQ(timers->Now() - t0, 10000);
        // On the third time-out the link closes with the box, empties the queue and stops its
        // timer.
        if (timeout == 3) {
            EXPECT_FALSE(link->IsConnected());
            EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open Network Link!"});
            EXPECT_EQ(cmd.GetCount(), 0);
            EXPECT_FALSE(timers->IsActive(CLinkControl::kNetTimerId));
            break;
        }
        EXPECT_TRUE(link->IsReconnecting());
        EXPECT_FALSE(timers->IsActive(CLinkControl::kNetTimerId)); // no time-out counts during the reconnect
        EXPECT_EQ(link->NetRetries(), timeout);
        // The same frame goes out again on the new connection.
        ASSERT_TRUE(RunUntil([&] { return PeerGot() > at + 1 || !link->IsConnected(); }, 5000));
        EXPECT_TRUE(link->IsConnected());
        EXPECT_FALSE(link->IsReconnecting());
        // The frame after the unanswered one is that same frame, written again.
        EXPECT_EQ(core.Received()[at + 1], unanswered);
        EXPECT_TRUE(boxes.rec->boxes.empty());
    }
}

TEST_F(NetLink, LongWaitHeadGivesUpAtTheFourthTimeOut)
{
    // A silent value of -1 keeps the peer from answering any frame from the start.
    core.Faults().silent = -1;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunUntil([&] { return PeerGot() == 1; }, 1000));
    const peer::PeerFrame first = core.Received()[0];
    ASSERT_TRUE(RunUntil([&] { return !link->IsConnected(); }, 60000));
    // Written once, then again after each of three reconnects; the fourth time-out ends the link.
    EXPECT_EQ(TimesReceived(first), 4u);
    // Four time-outs counted: three reconnects, and the fourth ends the link.
    EXPECT_EQ(link->NetRetries(), 4);
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open Network Link!"});
    EXPECT_EQ(link->Busy(), 0);
    // The busy notice is hidden when the link ends.
    EXPECT_GE(hides, 1);
}

TEST_F(NetLink, AFailedReconnectClosesAtOnce)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    core.Faults().silent = -1;
    // A head that is no longer pending has been written and now waits for an answer that never
    // comes.
    ASSERT_TRUE(RunUntil([&] { return cmd.GetHead() && !cmd.GetHead()->IsPending(); }, 1000));
    server->StopListening(); // the module is gone: nothing takes the reconnect
    // The 15000 ms bound covers the 10000 ms time-out plus the failed connect.
    ASSERT_TRUE(RunUntil([&] { return !link->IsConnected(); }, 15000));
    // Only one retry is counted: the failed reconnect closes the link instead of trying again.
    EXPECT_EQ(link->NetRetries(), 1);
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open Network Link!"});
}

TEST_F(NetLink, AConnectionClosedByTheProcessorEndsTheLinkAtOnceWithOneMessage)
{
    // The same run in each language. The recorders are cleared each pass, and each pass opens a
    // new link after the previous one closed.
    for (const int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        g_nLanguage = lang;
        boxes.rec->boxes.clear();
        results.got.clear();
        ASSERT_TRUE(Open());
        ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
        // A long-wait read on the wire, with the busy notice up: the processor hangs up instead of answering.
        link->RecallPreset(3);
        ASSERT_TRUE(RunUntil([&] { return cmd.GetHead() && cmd.GetHead()->GetCommand() == CMD_RECALL_PRESET; }, 2000));
        core.Faults().silent = -1;
        ASSERT_TRUE(RunUntil([&] { return !cmd.GetHead()->IsPending(); }, 2000));
        // The recall keeps the busy notice up while its answer is awaited.
        ASSERT_EQ(link->Busy(), 1);
        const long long t0 = timers->Now();
        server->DropConnections();
        // No time passes on the link's clock: the close itself ends the link.
        ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); }, 5000));
        ManualLinkTimers::Settle();
        // The virtual clock did not move, so no time-out could have caused the close.
        EXPECT_EQ(timers->Now(), t0);
        // No retry counted: a hang-up is not treated as a time-out.
        EXPECT_EQ(link->NetRetries(), 0);
        EXPECT_EQ(boxes.rec->Texts(),
                  QStringList{lang == 0 ? QStringLiteral("Unable to Open Network Link!")
                                        : QString::fromUtf8("不能打开 网络 连接!")});
        EXPECT_EQ(cmd.GetCount(), 0);
        EXPECT_EQ(link->Busy(), 0);
        EXPECT_FALSE(timers->IsActive(CLinkControl::kNetTimerId));
        // The peer answers again for the next pass.
        core.Faults().silent = 0;
    }
    g_nLanguage = 0;
}

// A processor that streams replies faster than anyone asks: each reply's result must not queue a message of
// its own, or the program grows and its event loop stalls behind them.
TEST_F(NetLink, AFloodOfRepliesQueuesNoPileOfResultMessages)
{
    // A plain server stands in for the peer. On connect it writes the whole prebuilt stream and
    // never reads the requests.
    QTcpServer flood;
    ASSERT_TRUE(flood.listen(QHostAddress::LocalHost, 0));
    g_nNetPort = flood.serverPort();
    // Each frame carries 11 level bytes equal to i % 11, which stays within 0 to 10; only the last
    // frame, i = 49999, carries 11. So level 10 reads 11 only after every reply has been parsed.
    constexpr int kReplies = 50000;
    QByteArray stream;
    for (int i = 0; i < kReplies; ++i) {
        const std::vector<BYTE> f = BuildFrame(
            {0, CMD_READ_LEVELS, 0, 0, 0, 0}, std::vector<BYTE>(11, static_cast<BYTE>(i + 1 < kReplies ? i % 11 : 11)));
        stream.append(reinterpret_cast<const char*>(f.data()), static_cast<qsizetype>(f.size()));
    }
    QObject::connect(&flood, &QTcpServer::newConnection, &flood, [&] {
        QTcpSocket* s = flood.nextPendingConnection();
        s->write(stream);
    });
    ASSERT_TRUE(Open());
    // Only the last reply carries 11.
    ASSERT_TRUE(PumpUntil([&] { return cmd.GetLevels()[10] == 11; }));
    ManualLinkTimers::Settle();
    // Every reply was parsed; the receiver saw a handful of level messages, not one per reply.
    EXPECT_GE(results.Count(WM_METERS_RECEIVED), 1u);
    // Fewer than 100 meter messages for 50000 replies.
    EXPECT_LT(results.Count(WM_METERS_RECEIVED), 100u);
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(NetLink, ClosingDuringAReconnectAbandonsIt)
{
    core.Faults().silent = -1;
    ASSERT_TRUE(Open());
    // 11000 virtual ms covers the 10000 ms time-out that starts the reconnect.
    ASSERT_TRUE(RunUntil([&] { return link->IsReconnecting(); }, 11000));
    link->CloseLink();
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->IsReconnecting());
    // The pending wait and connect come to nothing: no new connection, no timer, no box.
    timers->Advance(5000);
    // The closed connection goes away at the server and no new one appears.
    ASSERT_TRUE(PumpUntil([&] { return server->ConnectionCount() == 0; }, 5000));
    ManualLinkTimers::Settle();
    EXPECT_EQ(server->ConnectionCount(), 0);
    EXPECT_FALSE(timers->IsActive(CLinkControl::kNetTimerId));
    EXPECT_TRUE(boxes.rec->boxes.empty());
    EXPECT_EQ(link->Busy(), 0);
}

TEST_F(NetLink, AFailedConnectIsReportedOnce)
{
    // Listening and then closing yields a port that refuses connections.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    g_nNetPort = probe.serverPort();
    probe.close(); // refused from now on
    g_nLanguage = 1;
    // Only one box is expected for the failed connect, in language 1's text.
    EXPECT_FALSE(Open());
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(boxes.rec->Texts(), QStringList{QString::fromUtf8("不能打开 网络 连接!")});
    EXPECT_EQ(cmd.GetCount(), 0);
    g_nLanguage = 0;
}

TEST_F(NetLink, RefusalAndSplitRepliesOnTcp)
{
    // With the peer's refuse fault and 9-byte reply pieces set, each of the 33 opening frames
    // still reaches the peer exactly once, and no reconnect is counted.
    core.Faults().refuse = 1;
    core.Faults().pieceSize = 9;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    for (std::size_t i = 0; i < 33; ++i)
        EXPECT_EQ(TimesReceived(core.Received()[i]), 1u) << i;
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(link->NetRetries(), 0);
}

TEST_F(NetLink, ClosingEndsTheBusyPeriod)
{
    ASSERT_TRUE(Open());
    // Right after the open, the program read keeps the link busy.
    ASSERT_EQ(link->Busy(), 1);
    link->CloseLink();
    EXPECT_EQ(link->Busy(), 0);
    // Closing hides the busy notice once and closes the socket, and the server then sees the
    // connection end.
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->Socket().IsConnected());
    EXPECT_TRUE(PumpUntil([&] { return server->ConnectionCount() == 0; }, 5000));
}

} // namespace
