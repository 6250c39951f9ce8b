// The USB worker against the simulated processor behind a fake HID device, with a scripted user-interface
// side: waits, reopen-and-rewrite, the third failure, refusal, removal and stopping in mid-transfer.
#include "link/Usb_Port.h"
#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "support/EventWait.h"
#include "support/FakeUsbProcessor.h"
#include "support/WinMessageRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// The user-interface side: hands out scripted frames and recognises reply frames with the peer's reader.
class ScriptedClient final : public IUsbLinkClient
{
public:
    // Hands out queued frames in order and counts every call, empty ones included; returning
    // nullopt stands for "nothing ready", and tests read the count (polls > 5) to see the worker
    // keep asking while the queue is empty.
    std::optional<UsbFrame> UsbPoll() override
    {
        ++polls;
        if (frames.empty())
            return std::nullopt;
        UsbFrame f = std::move(frames.front());
        frames.pop_front();
        return f;
    }
    // Classifies each 64-byte chunk through the peer reader. A rise in the reader's bad-frame
    // count wins first (Bad). No finished frame means NeedMore. Otherwise only the first finished
    // frame is recorded, and a CmdNak maps to Refused, any other command to Accepted.
    UsbIntake OnUsbBytes(std::span<const BYTE> data) override
    {
        EXPECT_EQ(data.size(), 64u);
        const std::size_t badBefore = reader.BadFrames();
        const auto got = reader.Feed(data);
        if (reader.BadFrames() != badBefore)
            return UsbIntake::Bad;
        if (got.empty())
            return UsbIntake::NeedMore;
        replies.push_back(got.front());
        return got.front().command == peer::CmdNak ? UsbIntake::Refused : UsbIntake::Accepted;
    }
    // Drops any half-read frame and counts the call; tests compare this count with the number of
    // opens, e.g. three resets for an open plus two reopens.
    void ResetUsbReceive() override
    {
        reader.Reset();
        ++resets;
    }

    // Consumed front-first by UsbPoll; a frame left here after a loss shows the worker stopped
    // fetching.
    std::deque<UsbFrame> frames;
    // Every reply frame in arrival order, refusals included, so a refused then accepted frame adds
    // two entries.
    std::vector<peer::PeerFrame> replies;
    peer::CPeerFrameReader reader;
    int polls = 0;
    int resets = 0;
};

// Records the nominal durations the worker asked for; shortens the pauses, and the waits for a reply when
// given a length for them.
class DurationLog
{
public:
    // A zero reply length passes the nominal reply wait through unchanged; a positive one replaces
    // it.
    explicit DurationLog(std::chrono::milliseconds reply = 0ms) : m_reply(reply) {}
    // The returned lambda captures this, so the log must outlive any port holding the seam. It is
    // called from the worker while tests read the log, hence the lock. Reply waits use m_reply
    // when set, UiCall waits stay nominal, and every other kind is capped at 20ms, so a 1000ms
    // refusal pause is logged as 1000ms but lasts 20ms.
    UsbDurationSeam Seam()
    {
        return [this](UsbWait kind, std::chrono::milliseconds nominal) {
            const std::lock_guard guard(m_lock);
            m_seen.emplace_back(kind, nominal);
            if (kind == UsbWait::Reply)
                return m_reply.count() > 0 ? m_reply : nominal;
            return kind == UsbWait::UiCall ? nominal : std::min(nominal, 20ms);
        };
    }
    // Copies the nominal durations of one kind, in request order, under the same lock the worker
    // writes with.
    std::vector<std::chrono::milliseconds> Of(UsbWait kind) const
    {
        const std::lock_guard guard(m_lock);
        std::vector<std::chrono::milliseconds> out;
        for (const auto& [k, d] : m_seen)
            if (k == kind)
                out.push_back(d);
        return out;
    }

private:
    std::chrono::milliseconds m_reply;
    mutable std::mutex m_lock;
    std::vector<std::pair<UsbWait, std::chrono::milliseconds>> m_seen;
};

// The marks must be set on the record before PrepareUsbFrame, which reads them into the frame's
// longWait and lastWrite flags.
UsbFrame Frame(std::unique_ptr<CSendData> record, bool longWait = false, bool lastRead = false, bool lastWrite = false)
{
    record->SetLongWait(longWait);
    record->SetLastRead(lastRead);
    record->SetLastWrite(lastWrite);
    return PrepareUsbFrame(*record);
}

// An unmarked idle frame; the peer answers it with CMD_READ_LEVELS, which tests count on the
// device side.
UsbFrame Levels() { return Frame(BuildIdleFrame()); }

// Counts by command byte only; block, item and preset are ignored.
std::size_t CountOf(const std::vector<peer::PeerFrame>& frames, BYTE command)
{
    return static_cast<std::size_t>(
        std::count_if(frames.begin(), frames.end(), [&](const peer::PeerFrame& f) { return f.command == command; }));
}

// One link under test; the port is declared last so it stops before the rest goes away.
struct UsbLink
{
    // The seam is installed before any Open, so every wait the worker asks for is logged.
    explicit UsbLink(std::chrono::milliseconds reply = 0ms) : log(reply) { port.SetDurationSeam(log.Seam()); }
    // Opens, lets the worker fetch, and waits until the client has answered n replies.
    bool Run(std::size_t replies)
    {
        // Does not open the port; callers open it first. The result is PumpUntil's, false if n
        // replies never arrive.
        port.Signal(CUsb_Port::kFetchEvent);
        return PumpUntil([&] { return client.replies.size() >= replies; });
    }

    // Members are destroyed in reverse order, so the port, which holds pointers to the view, the
    // client and the device's backend, stops before any of them goes away.
    CFakeUsbProcessor device;
    ScriptedClient client;
    WinMessageRecorder view;
    DurationLog log;
    // Built with the device's own backend; tests that need faulty reads build a port by hand over
    // FlakyBackend instead.
    CUsb_Port port{&view, client, device.Backend()};
};

// A backend in front of the fake device whose reads can fail or bring noise, as a flaky device would.
struct ReadFaults
{
    // Shared by reference between the test thread, which sets the values, and the worker's reads,
    // which consume them, hence the atomics.
    std::atomic<int> failures{0};   // the next reads that wait fail (the device stays present)
    std::atomic<bool> noise{false}; // reads bring reports that never start a frame
};

// Passes enumeration and presence checks straight through and wraps each opened device so its
// reads consult the shared faults; a null from the inner Open stays null.
class FlakyBackend final : public CHidBackend
{
public:
    FlakyBackend(CHidBackend& inner, ReadFaults& faults) : m_inner(inner), m_faults(faults) {}
    std::vector<HidDeviceInfo> Enumerate(std::uint16_t v, std::uint16_t p, std::uint16_t r) override
    {
        return m_inner.Enumerate(v, p, r);
    }
    bool IsPresent(const std::string& path) override { return m_inner.IsPresent(path); }
    std::unique_ptr<CHidDevice> Open(const std::string& path) override
    {
        auto dev = m_inner.Open(path);
        return dev ? std::make_unique<Device>(std::move(dev), m_faults) : nullptr;
    }

private:
    struct Device final : CHidDevice
    {
        Device(std::unique_ptr<CHidDevice> inner, ReadFaults& faults) : m_inner(std::move(inner)), m_faults(faults) {}
        int Write(const std::uint8_t* report, std::size_t len) override { return m_inner->Write(report, len); }
        // A zero-timeout read with failures pending returns 0 without using one up. A waiting read
        // uses up one failure and returns -1. Noise fills up to 64 bytes with 0x11 and reports 64.
        // Only when neither applies does the real device answer.
        int Read(std::uint8_t* buf, std::size_t size, int timeoutMs) override
        {
            // Only reads that wait for an answer fail; a look for stale input before a write finds nothing.
            if (timeoutMs == 0 && m_faults.failures > 0)
                return 0;
            if (m_faults.failures > 0) {
                --m_faults.failures;
                return -1;
            }
            if (m_faults.noise) {
                std::fill_n(buf, std::min<std::size_t>(size, 64), 0x11);
                return 64;
            }
            return m_inner->Read(buf, size, timeoutMs);
        }
        void Close() override { m_inner->Close(); }
        std::unique_ptr<CHidDevice> m_inner;
        ReadFaults& m_faults;
    };
    CHidBackend& m_inner;
    ReadFaults& m_faults;
};

// Each report is a zero report ID plus 64 frame bytes. Frame length is payload + 14, so payload 50
// gives 64 bytes and one report, 51 gives 65 and two, and 1208 gives 1222, which needs 20 reports
// because 19 × 64 = 1216.
TEST(UsbReports, FramesAreCutInto64ByteChunksBehindReportIdZero)
{
    struct Case
    {
        std::size_t payload; // frame length = payload + 14
        std::size_t reports;
    };
    for (const Case c : {Case{8, 1}, Case{50, 1}, Case{51, 2}, Case{1208, 20}}) {
        SCOPED_TRACE(c.payload);
        UsbFrameRecord rec;
        rec.frame.bytes = BuildFrame({0, CMD_WRITE_PRESET, 0, 1, 0, 0}, std::vector<BYTE>(c.payload, 0x11));
        const std::size_t length = rec.frame.bytes.size();
        std::vector<BYTE> joined;
        std::size_t reports = 0;
        UsbReport report{};
        while (!rec.lastChunk) {
            // Guards against lastChunk never being set, which would otherwise loop forever.
            ASSERT_LT(reports, 100u);
            NextUsbReport(rec, report);
            ++reports;
            EXPECT_EQ(report[0], 0);
            // Skips report[0], the ID, so joined holds only frame bytes and padding.
            joined.insert(joined.end(), report.begin() + 1, report.end());
        }
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(UsbReportCount(length), c.reports);
        ASSERT_EQ(joined.size(), 64 * c.reports);
        EXPECT_TRUE(std::equal(rec.frame.bytes.begin(), rec.frame.bytes.end(), joined.begin()));
        // Bytes past the frame's real end in the last report must be zero padding.
        EXPECT_TRUE(std::all_of(joined.begin() + static_cast<std::ptrdiff_t>(length), joined.end(),
                                [](BYTE b) { return b == 0; }));
    }
}

// The length field promises 100 + 14 = 114 bytes but only 70 exist. The first report carries bytes
// 0–63 and the second bytes 64–69 at report[1..6], so report[6] is the last real byte (0x22) and
// report[7] stays zero; the chunker still ends there.
TEST(UsbReports, AFrameShorterThanItsLengthFieldIsNotReadPastItsEnd)
{
    UsbFrameRecord rec;
    rec.frame.bytes = BuildFrame({0, CMD_WRITE_PRESET, 0, 1, 0, 0}, std::vector<BYTE>(100, 0x22));
    rec.frame.bytes.resize(70); // the length field still promises 114 bytes
    UsbReport report{};
    NextUsbReport(rec, report);
    NextUsbReport(rec, report);
    EXPECT_TRUE(rec.lastChunk);
    EXPECT_EQ(report[6], 0x22);
    EXPECT_EQ(report[7], 0);
}

TEST(UsbReports, PreparedFrameCarriesTheWaitMarks)
{
    struct Case
    {
        bool longWait, lastRead, lastWrite;
        bool expectLong, expectLastWrite;
    };
    // lastRead alone sets longWait but not lastWrite; longWait with lastWrite keeps both; the
    // frame bytes are unchanged in every case.
    for (const Case c : {Case{false, false, false, false, false}, Case{true, false, false, true, false},
                         Case{false, true, false, true, false}, Case{false, false, true, false, true},
                         Case{true, false, true, true, true}}) {
        const UsbFrame f = Frame(BuildIdleFrame(), c.longWait, c.lastRead, c.lastWrite);
        EXPECT_EQ(f.longWait, c.expectLong);
        EXPECT_EQ(f.lastWrite, c.expectLastWrite);
        EXPECT_EQ(f.bytes, BuildIdleFrame()->GetFrame());
    }
}

TEST(UsbPort, OpensOnlyTheProcessorsDeviceAndAnUnusedPortShutsDownAtOnce)
{
    // Same fake processor built with other identifiers; the port must find nothing to open on its
    // backend.
    CFakeUsbProcessor other(0x0483, 0x5750, 0x0100); // another version of the same product
    ScriptedClient client;
    WinMessageRecorder view;
    {
        CUsb_Port port(&view, client, other.Backend());
        EXPECT_FALSE(port.Open());
        EXPECT_FALSE(port.IsConnected());
    } // destroyed without a worker ever running
    CFakeUsbProcessor device;
    CUsb_Port port(&view, client, device.Backend());
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.IsConnected());
    EXPECT_EQ(port.DevicePath(), CFakeUsbProcessor::kPath);
    port.Close();
    EXPECT_FALSE(port.IsConnected());
    // Open and Close alone never call UsbPoll.
    EXPECT_EQ(client.polls, 0); // nothing is fetched before the fetch signal
}

TEST(UsbPort, ExchangesFramesOneAfterAnotherAndAsksAgainWhenNothingIsReady)
{
    UsbLink link;
    link.client.frames.push_back(Levels());
    // The second frame is marked longWait; its reply must still come back in order, after the
    // levels reply.
    link.client.frames.push_back(Frame(BuildReadFrame(BLOCK_NAME, ITEM_NAME, 3), true));
    ASSERT_TRUE(link.port.Open());
    ASSERT_TRUE(link.Run(2));
    EXPECT_EQ(link.client.replies[0].command, CMD_READ_LEVELS);
    EXPECT_EQ(link.client.replies[1].command, CMD_READ_ITEM);
    EXPECT_EQ(link.client.replies[1].preset, 3);
    // With nothing queued the worker keeps asking; a frame queued later goes out.
    ASSERT_TRUE(PumpUntil([&] { return link.client.polls > 5; }));
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(PumpUntil([&] { return link.client.replies.size() == 3; }));
    // A normal exchange needs no reopen and sends the view no message.
    EXPECT_EQ(link.device.OpenCount(), 1);
    EXPECT_TRUE(link.view.got.empty());
    // Every output report has the full report size and report ID zero.
    for (const auto& r : link.device.Reports()) {
        EXPECT_EQ(r.size(), kUsbReportSize);
        EXPECT_EQ(r[0], 0);
    }
}

// A reply that comes in unasked between two frames (late, repeated or another's) answers nothing written
// after it: it is thrown away before the write, not taken for the next frame's answer.
TEST(UsbPort, InputWaitingBeforeAWriteIsThrownAwayNotTakenForItsAnswer)
{
    UsbLink link;
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    ASSERT_TRUE(link.Run(1));
    // A complete reply frame is copied into a zeroed report and queued as device input before the
    // next frame is queued, so it is already waiting when the worker writes.
    const std::vector<BYTE> stale = BuildFrame({0, CMD_READ_ITEM, BLOCK_SYSTEM, 0, 0, 35}, std::vector<BYTE>(8, 1));
    CFakeHidBackend::Report report(kUsbReportSize, 0);
    std::copy(stale.begin(), stale.end(), report.begin());
    link.device.Backend().PushInput(CFakeUsbProcessor::kPath, report);
    link.client.frames.push_back(Frame(BuildReadFrame(BLOCK_NAME, ITEM_NAME, 3), true));
    ASSERT_TRUE(PumpUntil([&] { return link.client.replies.size() >= 2; }));
    // The result is ignored; this only gives a late duplicate time to show up.
    PumpUntil([] { return false; }, 100); // nothing more comes in
    ASSERT_EQ(link.client.replies.size(), 2u);
    EXPECT_EQ(link.client.replies[1].block, BLOCK_NAME);
    EXPECT_EQ(link.client.replies[1].preset, 3);
    // Only one read is written, so the waiting input caused neither a rewrite nor a second reply.
    EXPECT_EQ(CountOf(link.device.Received(), CMD_READ_ITEM), 1u);
}

TEST(UsbPort, AWholeProgramTravelsIn20ReportsEachWay)
{
    UsbLink link;
    CAudio_Data data;
    link.client.frames.push_back(Frame(BuildCommandFrame(data, CMD_WRITE_PRESET, BLOCK_PROGRAM, 4, 0, 0), true));
    link.client.frames.push_back(Frame(BuildCommandFrame(data, CMD_READ_PRESET, BLOCK_PROGRAM, 4, 0, 0), true));
    ASSERT_TRUE(link.port.Open());
    ASSERT_TRUE(link.Run(2));
    const auto received = link.device.Received();
    ASSERT_EQ(CountOf(received, CMD_WRITE_PRESET), 1u);
    EXPECT_EQ(received[0].payload.size(), 1208u);
    // 20 output reports carry the 1208-byte program and one more carries the read request.
    EXPECT_EQ(link.device.Reports().size(), 20u + 1u);
    EXPECT_EQ(link.client.replies[0].command, CMD_ACK);
    EXPECT_EQ(link.client.replies[1].command, CMD_READ_PRESET);
    EXPECT_EQ(link.client.replies[1].payload.size(), 1208u); // came back over 20 input reports
}

TEST(UsbPort, EachWaitRewritesTwiceAfterReopeningAndTheThirdTimeOutLosesTheLinkOnce)
{
    struct Case
    {
        bool longWait, lastRead, lastWrite;
        std::chrono::milliseconds wait;
    };
    // Nominal reply waits: 1000ms unmarked, 5000ms for longWait or lastRead, 10000ms for lastWrite
    // alone, and 5000ms when longWait and lastWrite are combined. The 30ms reply length shortens
    // each actual wait.
    for (const Case c :
         {Case{false, false, false, 1000ms}, Case{true, false, false, 5000ms}, Case{false, true, false, 5000ms},
          Case{false, false, true, 10000ms}, Case{true, false, true, 5000ms}}) {
        SCOPED_TRACE(c.wait.count());
        UsbLink link(30ms);
        // silent = -1 leaves every write of the first frame unanswered.
        link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = -1; });
        link.client.frames.push_back(Frame(BuildIdleFrame(), c.longWait, c.lastRead, c.lastWrite));
        link.client.frames.push_back(Levels());
        ASSERT_TRUE(link.port.Open());
        link.port.Signal(CUsb_Port::kFetchEvent);
        ASSERT_TRUE(PumpUntil([&] { return link.view.Count(WM_USB_LINK_LOST) > 0; }));
        for (const auto w : link.log.Of(UsbWait::Reply))
            EXPECT_EQ(w, c.wait);
        EXPECT_EQ(CountOf(link.device.Received(), CMD_READ_LEVELS), 3u); // first write and two rewrites
        EXPECT_EQ(link.device.OpenCount(), 3);                           // open and two reopens
        // Each of the three opens resets the client's receive state once.
        EXPECT_EQ(link.client.resets, 3);
        // Lost: no further writes and no second notice while the view has not closed the link yet.
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ(link.view.Count(WM_USB_LINK_LOST), 1u);
        EXPECT_EQ(link.view.got.front().wParam, kUsbLinkLostCode);
        EXPECT_EQ(CountOf(link.device.Received(), CMD_READ_LEVELS), 3u);
        // The levels frame is still queued, so the worker stopped polling after the loss.
        EXPECT_EQ(link.client.frames.size(), 1u);
    }
}

TEST(UsbPort, TwoSilencesAreSurvivedByEveryFrameAndALinkReopenedAfterALossWorksAgain)
{
    // silent = 2 lets the third write be answered, so one frame costs three writes.
    UsbLink link(250ms); // answers come well within it
    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = 2; });
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    ASSERT_TRUE(link.Run(1));
    EXPECT_EQ(CountOf(link.device.Received(), CMD_READ_LEVELS), 3u);
    // The next frame gets its own two rewrites.
    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = 2; });
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(PumpUntil([&] { return link.client.replies.size() == 2; }));
    EXPECT_EQ(CountOf(link.device.Received(), CMD_READ_LEVELS), 6u);
    EXPECT_TRUE(link.view.got.empty());

    // A lost link, closed by the view and opened again, runs and may report its own loss.
    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = 3; });
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(PumpUntil([&] { return link.view.Count(WM_USB_LINK_LOST) == 1; }));
    link.port.Close();
    // The reader may still hold part of a frame from before the loss; clearing it keeps the next
    // reply from being misread.
    link.client.reader.Reset();
    ASSERT_TRUE(link.port.Open());
    link.client.frames.push_back(Levels());
    // Three replies in total: the lost frame added none.
    ASSERT_TRUE(link.Run(3));
    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = -1; });
    link.client.frames.push_back(Levels());
    // The reopened link can send its own loss notice, so the once-only rule holds per open.
    ASSERT_TRUE(PumpUntil([&] { return link.view.Count(WM_USB_LINK_LOST) == 2; }));
}

TEST(UsbPort, ARefusalPausesThenTheFrameIsWrittenAgainAndEndlessRefusalsLoseTheLink)
{
    UsbLink link;
    // refuse = 1 refuses only the first write, so the rewrite is answered with levels.
    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().refuse = 1; });
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    ASSERT_TRUE(link.Run(2));
    EXPECT_EQ(link.client.replies[0].command, CMD_NAK);
    EXPECT_EQ(link.client.replies[1].command, CMD_READ_LEVELS);
    // One refusal asks for one pause of 1000ms nominal, and the rewrite follows a reopen (two
    // opens).
    EXPECT_EQ(link.log.Of(UsbWait::RefusalPause), std::vector<std::chrono::milliseconds>{1000ms});
    EXPECT_EQ(link.device.OpenCount(), 2);

    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().refuse = -1; });
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(PumpUntil([&] { return link.view.Count(WM_USB_LINK_LOST) == 1; }));
    // Two earlier replies plus three refusals make five. Four pauses mean each of the three
    // refusals paused, the last one included.
    EXPECT_EQ(link.client.replies.size(), 5u); // three refusals of the second frame
    EXPECT_EQ(link.log.Of(UsbWait::RefusalPause).size(), 4u);
}

TEST(UsbPort, ADamagedReplyMakesTheWorkerReopenAndWriteAgain)
{
    UsbLink link;
    // badCheck = 1 damages one reply; the reader counts it bad, the client returns Bad, and the
    // worker reopens and writes once more.
    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().badCheck = 1; });
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    ASSERT_TRUE(link.Run(1));
    EXPECT_EQ(CountOf(link.device.Received(), CMD_READ_LEVELS), 2u);
    EXPECT_EQ(link.device.OpenCount(), 2);
    EXPECT_TRUE(link.view.got.empty());
}

TEST(UsbPort, RemovalEndsTheLinkWithOneRemovalNotice)
{
    UsbLink link;
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    ASSERT_TRUE(link.Run(1));
    // The device is removed after a good exchange, and a new frame is queued so the worker tries
    // again.
    link.device.Remove();
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(PumpUntil([&] { return !link.view.got.empty(); }));
    PumpUntil([] { return false; }, 200);
    ASSERT_EQ(link.view.got.size(), 1u);
    EXPECT_EQ(link.view.got[0].msg, WM_DEVICECHANGE);
    // Removal is reported as WM_DEVICECHANGE with DBT_DEVICEREMOVECOMPLETE, never as a link loss.
    EXPECT_EQ(link.view.got[0].wParam, DBT_DEVICEREMOVECOMPLETE);
    link.port.Close();
    EXPECT_FALSE(link.port.IsConnected());
    EXPECT_FALSE(link.port.Open()); // nothing to open until it is plugged in again
    link.device.Plug();
    EXPECT_TRUE(link.port.Open());
}

TEST(UsbPort, CloseAndShutdownStopAWorkerWaitingForAReply)
{
    // An hour-long reply wait means only Close or Shutdown can end it.
    UsbLink link(std::chrono::hours(1)); // a wait nobody would sit out
    link.device.WithPeer([](peer::CPeerCore& p) { p.Faults().silent = -1; });
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    link.port.Signal(CUsb_Port::kFetchEvent);
    // Close is called only once a report is on the wire, so the worker is waiting for the answer.
    ASSERT_TRUE(PumpUntil([&] { return !link.device.Reports().empty(); }));
    link.port.Close();
    EXPECT_FALSE(link.port.IsConnected());

    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    link.port.Signal(CUsb_Port::kFetchEvent);
    // Two reports in total: the one before Close and the one from the reopened link.
    ASSERT_TRUE(PumpUntil([&] { return link.device.Reports().size() == 2; }));
    link.port.Shutdown();
    EXPECT_FALSE(link.port.IsConnected());
    PumpUntil([] { return false; }, 50);
    EXPECT_TRUE(link.view.got.empty());
    // After Shutdown the port refuses to open again.
    EXPECT_FALSE(link.port.Open());
}

TEST(UsbPort, ShutdownWhileTheUserInterfaceHasNotAnsweredDoesNotWaitForIt)
{
    UsbLink link;
    link.client.frames.push_back(Levels());
    ASSERT_TRUE(link.port.Open());
    link.port.Signal(CUsb_Port::kFetchEvent);
    // No events are processed here, so the worker's call for a frame stays unanswered.
    link.port.Shutdown();
    PumpUntil([] { return false; }, 50);
    // With no message pumping before Shutdown, the client is never polled, even 50ms later.
    EXPECT_EQ(link.client.polls, 0); // the abandoned call never runs
}

TEST(UsbPort, SixFailedReadsAreReadAgainTheSeventhCountsAsAFailure)
{
    CFakeUsbProcessor device;
    ReadFaults faults;
    FlakyBackend backend(device.Backend(), faults);
    ScriptedClient client;
    WinMessageRecorder view;
    DurationLog log;
    CUsb_Port port(&view, client, backend);
    port.SetDurationSeam(log.Seam());
    // Only waiting reads use up failures, so six of them fail and the seventh read gets the
    // answer.
    faults.failures = 6;
    client.frames.push_back(Levels());
    ASSERT_TRUE(port.Open());
    port.Signal(CUsb_Port::kFetchEvent);
    ASSERT_TRUE(PumpUntil([&] { return client.replies.size() == 1; }));
    // Six failed reads cost neither a reopen nor a read-error pause.
    EXPECT_EQ(device.OpenCount(), 1);
    EXPECT_TRUE(log.Of(UsbWait::ReadErrorPause).empty());

    faults.failures = 7;
    client.frames.push_back(Levels());
    ASSERT_TRUE(PumpUntil([&] { return client.replies.size() == 2; }));
    EXPECT_EQ(device.OpenCount(), 2); // reopened and written again
    // One write for the first frame and two for the second, whose seventh failure caused a 500ms
    // nominal pause, a reopen and a rewrite.
    EXPECT_EQ(CountOf(device.Received(), CMD_READ_LEVELS), 3u);
    EXPECT_EQ(log.Of(UsbWait::ReadErrorPause), std::vector<std::chrono::milliseconds>{500ms});
    EXPECT_TRUE(view.got.empty());
}

// No duration seam here, so the worker uses its nominal waits.
TEST(UsbPort, ADeviceThatNeverCompletesAFrameLosesTheLink)
{
    CFakeUsbProcessor device;
    ReadFaults faults;
    FlakyBackend backend(device.Backend(), faults);
    ScriptedClient client;
    WinMessageRecorder view;
    CUsb_Port port(&view, client, backend);
    // Every read brings 0x11-filled reports, so no reply frame ever finishes.
    faults.noise = true;
    client.frames.push_back(Levels());
    ASSERT_TRUE(port.Open());
    port.Signal(CUsb_Port::kFetchEvent);
    ASSERT_TRUE(PumpUntil([&] { return view.Count(WM_USB_LINK_LOST) == 1; }));
    // Three writes, the first and two rewrites, then a loss notice, and no reply ever reaches the
    // client.
    EXPECT_EQ(CountOf(device.Received(), CMD_READ_LEVELS), 3u);
    EXPECT_TRUE(client.replies.empty());
}

} // namespace
