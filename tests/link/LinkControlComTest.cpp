// The COM link as the view runs it, against the simulated processor on a pseudo-terminal, on a virtual clock.
#include "ManualLinkTimers.h"

#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/LinkControl.h"
#include "model/Audio_Data.h"
#include "model/Audio_OutData.h"
#include "model/DeviceFrame.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"
#include "support/EventWait.h"
#include "support/RecordingNotifier.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The order in which the open reads the system block's items, checked against frames 21 to 31 that
// the peer received.
constexpr BYTE kSystemOrder[] = {0, 1, 2, 3, 6, 7, 8, 9, 4, 10, 11};

class ComLink : public testing::Test
{
protected:
    // The globals must be set before CLinkControl is built. The pseudo-terminal opens first so
    // that its slave path becomes the configured port.
    void SetUp() override
    {
        g_nLanguage = 0;
        g_nLinkType = kLinkCom;
        g_nDeviceId = 1;
        ASSERT_TRUE(pty.Open()) << pty.ErrorText().toStdString();
        g_strComPort = pty.SlavePath();
        // The timer object is moved into the link, and `timers` keeps a raw pointer to it so that
        // tests can drive the virtual clock. That pointer is valid only while `link` lives.
        auto t = std::make_unique<ManualLinkTimers>();
        timers = t.get();
        link = std::make_unique<CLinkControl>(cmd, data, &results, std::move(t));
        // Each callback only bumps a counter, so tests can check how often the link reported a
        // connection change, a show and a hide.
        link->SetCallbacks({[this] { ++connectedChanges; }, [this] { ++shows; }, [this] { ++hides; }});
    }
    void TearDown() override
    {
        // The link is closed and destroyed first. The globals then go back to their no-link
        // values, so a later test does not start with a COM link configured.
        link->CloseLink();
        link.reset();
        g_nDeviceId = 0;
        g_nLinkType = kLinkNone;
        g_strComPort.clear();
    }

    // Runs the clock a tick at a time until cond holds; false when maxMs of virtual time went by first.
    bool RunUntil(const std::function<bool()>& cond, long long maxMs = 20000)
    {
        const long long end = timers->Now() + maxMs;
        // The condition is checked before each step, so one that already holds costs no virtual
        // time.
        while (!cond()) {
            if (timers->Now() >= end)
                return false;
            timers->Advance(CLinkControl::kComTimerMs);
        }
        return true;
    }
    // One pump step, then real time for the answer to the frame it wrote (pieces of a reply come with gaps).
    void TickAndWaitForTheAnswer()
    {
        // The head is captured before the tick. Only a head still waiting to be written makes this
        // tick write a frame. Only then does the helper wait, for up to 3000 ms of real time, for
        // the head to change once the answer is taken.
        const CSendData* head = cmd.GetHead();
        const bool writes = head && head->IsPending();
        timers->Advance(CLinkControl::kComTimerMs);
        if (writes)
            PumpUntil([&] { return cmd.GetHead() != head; }, 3000);
    }
    std::size_t PeerGot()
    {
        // Settle lets the peer take in what the link wrote before the count is read.
        ManualLinkTimers::Settle();
        return core.Received().size();
    }
    // The open's 33 requests answered: the view got the program.
    bool ProgramArrived()
    {
        // Result messages are posted, so they must be delivered here before Count can see them.
        QCoreApplication::sendPostedEvents(&results);
        return results.Count(WM_DEVICE_PRESET_RECEIVED) > 0;
    }
    std::size_t TimesReceived(const peer::PeerFrame& f) const
    {
        // Counts exact repeats of one frame, to show that it was not written again.
        return static_cast<std::size_t>(std::count(core.Received().begin(), core.Received().end(), f));
    }

    // Catches the message boxes the link would show; tests read their texts through boxes.rec.
    NotifierGuard boxes;
    // The peer's id 1 matches g_nDeviceId, and every frame the link writes carries it (checked at
    // got[n].id).
    peer::CPeerCore core{1};
    peer::CPeerPty pty{core};
    CAudio_Data data;
    CCommand cmd;
    WinMessageRecorder results;
    ManualLinkTimers* timers = nullptr;
    std::unique_ptr<CLinkControl> link;
    int connectedChanges = 0, shows = 0, hides = 0;
};

TEST_F(ComLink, OpenQueuesTheReadsAndBringsTheProgramIn)
{
    // The open queues 33 reads. Frames 0 to 20 are 0xA2 reads of block 5 for presets 0 to 20, and
    // the next 11 read block 6 in kSystemOrder. The last one is a 0xA8 frame. Busy stays at 1
    // until the program arrives.
    ASSERT_TRUE(link->OpenLink());
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(connectedChanges, 1);
    EXPECT_TRUE(timers->IsActive(CLinkControl::kComTimerId));
    EXPECT_EQ(timers->Interval(CLinkControl::kComTimerId), 50);
    ASSERT_EQ(cmd.GetCount(), 33);
    EXPECT_EQ(link->Busy(), 1);
    EXPECT_EQ(shows, 1);

    // With a head and more behind it the change scan adds nothing (the head may be answered already).
    timers->Advance(50);
    // One 50 ms tick writes exactly one frame to the peer.
    ASSERT_EQ(PeerGot(), 1u);
    EXPECT_EQ(cmd.GetCount() + (cmd.GetHead()->IsPending() ? 1 : 0), 33);
    EXPECT_NE(cmd.GetHead()->GetCommand(), 0xA9);

    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    EXPECT_EQ(results.Count(WM_SYSTEM_VALUES_RECEIVED), 1u);
    EXPECT_EQ(link->Busy(), 0);
    const auto& got = core.Received();
    ASSERT_GE(got.size(), 33u);
    for (int n = 0; n <= 20; ++n) {
        EXPECT_EQ(got[n].command, 0xA2);
        EXPECT_EQ(got[n].block, 5);
        EXPECT_EQ(got[n].preset, n);
        EXPECT_EQ(got[n].id, 1);
    }
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(got[21 + i].block, 6);
        EXPECT_EQ(got[21 + i].item, kSystemOrder[i]);
    }
    EXPECT_EQ(got[32].command, 0xA8);
    // A successful open shows no message box.
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

TEST_F(ComLink, AnEditReachesTheProcessorAsAnItemWrite)
{
    ASSERT_TRUE(link->OpenLink());
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    // The edit goes into `data` only. The link must notice the change and queue the write on its
    // own, within 2000 ms of virtual time.
    data.GetOutData(2)->SetGain(150);
    const auto isGainWrite = [](const peer::PeerFrame& f) {
        return f.command == 0xA1 && f.block == 4 && f.channel == 2;
    };
    ASSERT_TRUE(
        RunUntil([&] { return std::any_of(core.Received().begin(), core.Received().end(), isGainWrite); }, 2000));
    const auto it = std::find_if(core.Received().begin(), core.Received().end(), isGainWrite);
    ASSERT_FALSE(it->payload.empty());
    // Acknowledged and gone from the queue: only the idle level requests follow.
    ASSERT_TRUE(RunUntil(
        [&] {
            const CSendData* head = cmd.GetHead();
            return head && head->GetCommand() == 0xA9;
        },
        1000));
    // The processor took it: its current program now holds the output's item 1 (limiter, delay, gain).
    const OutBlock block = data.GetOutData(2)->EncodeBlock();
    EXPECT_TRUE(
        std::equal(block.begin() + 8, block.begin() + 16, core.Current().begin() + peer::OutBlockOffset(2) + 8));
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(ComLink, SilentProcessorOrdinaryFrameIsWrittenAgainAt2sAndDroppedAt4s)
{
    ASSERT_TRUE(link->OpenLink());
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    // From here on the peer answers nothing.
    core.Faults().silent = -1;
    const std::size_t before = PeerGot();
    // The clock t0 starts at the first frame written after the peer falls silent.
    ASSERT_TRUE(RunUntil([&] { return PeerGot() > before; }, 1000));
    const long long t0 = timers->Now();
    const std::size_t first = PeerGot();
    ASSERT_EQ(cmd.GetHead()->GetCommand(), 0xA9); // a level request: not long-wait

    // 1950 ms brings no rewrite. The next 50 ms brings it, at exactly 2000 ms, and the rewritten
    // frame is the same as the one before.
    timers->Advance(1950);
    EXPECT_EQ(PeerGot(), first);
    timers->Advance(50);
    EXPECT_EQ(PeerGot(), first + 1) << "written again at " << timers->Now() - t0;
    EXPECT_EQ(core.Received().back(), core.Received()[first - 1]);

    // At 3950 ms the link is still up with no box. At 4000 ms the link drops: the queue empties,
    // the port closes, one box appears and nothing more is written.
    timers->Advance(1950);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(boxes.rec->boxes.empty());
    timers->Advance(50);
    EXPECT_FALSE(link->IsConnected()) << "dropped at " << timers->Now() - t0;
    EXPECT_FALSE(timers->IsActive(CLinkControl::kComTimerId));
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_FALSE(cmd.IsCommOpen());
    ASSERT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open Com Link!"});
    EXPECT_EQ(PeerGot(), first + 1);
}

TEST_F(ComLink, SilentProcessorLongWaitFrameIsWrittenAgainAt5sAndDroppedAt10050ms)
{
    core.Faults().silent = -1;
    // Language 1 selects the second box text. SetUp sets the language back to 0 even if an
    // assertion ends this test early.
    g_nLanguage = 1;
    ASSERT_TRUE(link->OpenLink());
    // The open's first frame is a long-wait one. It is rewritten at 5000 ms (4950 + 50) and still
    // connected at 10000 ms. It drops at 10050 ms.
    ASSERT_TRUE(RunUntil([&] { return PeerGot() == 1; }, 1000));
    const long long t0 = timers->Now();
    timers->Advance(4950);
    EXPECT_EQ(PeerGot(), 1u);
    timers->Advance(50);
    EXPECT_EQ(PeerGot(), 2u);
    timers->Advance(5000);
    EXPECT_TRUE(link->IsConnected());
    EXPECT_EQ(link->Busy(), 1);
    timers->Advance(50);
    EXPECT_FALSE(link->IsConnected()) << "dropped at " << timers->Now() - t0;
    ASSERT_EQ(boxes.rec->Texts(), QStringList{QString::fromUtf8("不能打开 Com 连接!")});
    // The busy period of the program read ends with the link.
    EXPECT_EQ(link->Busy(), 0);
    EXPECT_GE(hides, 1);
    g_nLanguage = 0;
}

TEST_F(ComLink, RefusedFrameLeavesTheQueueWithoutARewrite)
{
    // The peer refuses only the first frame. That frame leaves the queue after being written once.
    core.Faults().refuse = 1;
    ASSERT_TRUE(link->OpenLink());
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }, 5000));
    const auto& got = core.Received();
    EXPECT_EQ(TimesReceived(got[0]), 1u);
    EXPECT_EQ(got[1].preset, 1); // the next name read followed at once
    EXPECT_TRUE(link->IsConnected());
    EXPECT_TRUE(boxes.rec->boxes.empty());
}

TEST_F(ComLink, SplitAndDuplicateRepliesAnswerEachFrameOnce)
{
    struct Case
    {
        const char* name;
        std::size_t pieceSize;
        int duplicate;
    };
    // A piece size of 0 sends replies whole, with no gap between pieces. The same link is opened
    // once per case and closed at the end of the loop. ClearReceived and results.got.clear() keep
    // each case's counts apart.
    for (const Case c : {Case{"split", 5, 0}, Case{"duplicate", 0, -1}, Case{"split duplicate", 7, -1}}) {
        SCOPED_TRACE(c.name);
        core.ClearReceived();
        core.Faults().pieceSize = c.pieceSize;
        core.Faults().pieceGapMs = c.pieceSize ? 1 : 0;
        core.Faults().duplicate = c.duplicate;
        results.got.clear();
        ASSERT_TRUE(link->OpenLink());
        // Pieces come with real 1 ms gaps, so each step also waits in real time; 200 steps cap the
        // loop.
        for (int i = 0; i < 200 && !ProgramArrived(); ++i)
            TickAndWaitForTheAnswer();
        ASSERT_TRUE(ProgramArrived());
        const auto& got = core.Received();
        ASSERT_GE(got.size(), 33u);
        for (std::size_t i = 0; i < 33; ++i)
            EXPECT_EQ(TimesReceived(got[i]), 1u) << "frame " << i << " written more than once";
        // (A duplicated data reply is stored and reported twice by the parser; only the writes are checked.)
        EXPECT_GE(results.Count(WM_SYSTEM_VALUES_RECEIVED), 1u);
        EXPECT_TRUE(link->IsConnected());
        EXPECT_TRUE(boxes.rec->boxes.empty());
        link->CloseLink();
    }
}

TEST_F(ComLink, ReplyWithABadCheckByteIsIgnoredAndTheFrameWrittenAgain)
{
    // The first reply carries a wrong check byte. The link ignores that reply, so the unanswered
    // frame is written again after the long-wait 5000 ms, as the checks below show.
    core.Faults().badCheck = 1;
    ASSERT_TRUE(link->OpenLink());
    ASSERT_TRUE(RunUntil([&] { return PeerGot() == 1; }, 1000));
    const long long t0 = timers->Now();
    ASSERT_TRUE(RunUntil([&] { return PeerGot() == 2; }, 6000));
    EXPECT_EQ(timers->Now() - t0, 5000);
    EXPECT_EQ(core.Received()[1], core.Received()[0]);
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }, 5000));
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(ComLink, ClosingEndsTheBusyPeriodAndEmptiesTheQueue)
{
    ASSERT_TRUE(link->OpenLink());
    // One tick puts the first read out, so the busy period is running when the close comes.
    timers->Advance(50);
    ASSERT_EQ(link->Busy(), 1);
    link->CloseLink();
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(link->Busy(), 0);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_FALSE(timers->IsActive(CLinkControl::kComTimerId));
    EXPECT_FALSE(cmd.IsCommOpen());
    // A second close does nothing more.
    link->CloseLink();
    // One change for the open and one for the first close; the second close adds none.
    EXPECT_EQ(connectedChanges, 2);
}

TEST_F(ComLink, AFailedOpenShowsOnlyThePortsOwnBox)
{
    // A port path that cannot be opened: the callback gets false, only the port's own box shows,
    // and nothing is queued.
    g_strComPort = QStringLiteral("/nonexistent/tty");
    bool reported = true;
    EXPECT_FALSE(link->OpenLink([&](bool ok) { reported = ok; }));
    EXPECT_FALSE(reported);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to open COM-port!"});
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(ComLink, ARefusedRecallEndsItsBusyPeriod)
{
    ASSERT_TRUE(link->OpenLink());
    ASSERT_TRUE(RunUntil([&] { return ProgramArrived(); }));
    core.Faults().refuse = -1;
    // Earlier results are flushed and cleared, so the later WM_TRANSFER_DONE count sees only what
    // follows the recall.
    QCoreApplication::sendPostedEvents(&results);
    results.got.clear();
    link->RecallPreset(3);
    ASSERT_EQ(link->Busy(), 1);
    // No program and no transfer-done will come for it: the refusal ends the busy period.
    ASSERT_TRUE(RunUntil([&] { return link->Busy() == 0; }, 2000));
    EXPECT_TRUE(link->IsConnected());
    // The recall, 0xA6 with preset 3, did reach the peer before being refused.
    EXPECT_TRUE(std::any_of(core.Received().begin(), core.Received().end(),
                            [](const peer::PeerFrame& f) { return f.command == 0xA6 && f.preset == 3; }));
    QCoreApplication::sendPostedEvents(&results);
    EXPECT_EQ(results.Count(WM_TRANSFER_DONE), 0u);
}

TEST_F(ComLink, ALostDeviceTakesTheLinkDownAtOnce)
{
    // A line of its own that the test can pull away.
    peer::CPeerCore other{1};
    // A separate peer and line let the test destroy them without touching the fixture's
    // pseudo-terminal.
    auto line = std::make_unique<peer::CPeerPty>(other);
    ASSERT_TRUE(line->Open());
    g_strComPort = line->SlavePath();
    ASSERT_TRUE(link->OpenLink());
    timers->Advance(50);
    line.reset(); // both ends of the pair go: the port reads a hang-up
    // No virtual time advances while waiting: the hang-up alone, read from the port, takes the
    // link down.
    ASSERT_TRUE(PumpUntil([&] { return !link->IsConnected(); }, 5000));
    EXPECT_EQ(boxes.rec->Texts(), QStringList{"Unable to Open Com Link!"});
    EXPECT_EQ(link->Busy(), 0);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_FALSE(timers->IsActive(CLinkControl::kComTimerId));
}

} // namespace
