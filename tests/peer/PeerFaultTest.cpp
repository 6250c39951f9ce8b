/*
 * Exercises the fault switches a CPeerCore exposes through Faults(), such as silence, refusal,
 * refusal that ends the line, a corrupted check byte, splitting into pieces, delays and duplicate
 * replies. Each test sets some switches, feeds raw requests and inspects the returned chunks
 * (bytes, delayMs, startsFrame, endsLine) along with the peer's state. Assigning PeerFaults{}
 * clears every switch between scenarios. Other tests check CPeerBus with several IDs on one line,
 * CPeerFrameReader resynchronising on noisy, split or damaged streams, and CPeerInProcess carrying
 * frames in 64-byte reports.
 */
#include "PeerTestUtil.h"

#include "peer/PeerBus.h"
#include "peer/PeerCore.h"
#include "peer/PeerInProcess.h"

#include <gtest/gtest.h>

using namespace peer;
using peertest::Bytes;
using peertest::Hex;
using peertest::Joined;

namespace {

// A level request to ID 0 and its 25-byte reply: 12 header bytes, 11 payload bytes, the check byte
// and 0xAA.
const Bytes kLevelRequest = Hex("5A 5A 5A 00 00 A9 00 00 00 00 08 00 00 00 00 00 00 00 00 00 FB AA");
const Bytes kLevelReply = Hex("5A 5A 5A 00 00 A9 00 00 00 00 0B 00 03 05 07 0B 10 14 1B 00 09 12 19 EF AA");
const Bytes kPanelLockWrite = Hex("5A 5A 5A 01 00 A1 06 00 00 04 01 00 02 FB AA");

} // namespace

TEST(PeerFaults, SilenceForTheNextRepliesOnly)
{
    CPeerCore core(1);
    // A silence count of 2 swallows the next two replies; the requests are still handled, as the
    // panel lock value shows.
    core.Faults().silent = 2;
    EXPECT_TRUE(core.Feed(kLevelRequest).empty());
    EXPECT_TRUE(core.Feed(kPanelLockWrite).empty());
    EXPECT_EQ(core.System()[16], 2); // taken and acted on, only the answer is lost
    EXPECT_EQ(Joined(core.Feed(kLevelRequest)), kLevelReply);
    // All three requests are logged, including the two that got no answer.
    EXPECT_EQ(core.Received().size(), 3u);

    // A count of -1 keeps the peer silent without running down, here for five requests in a row.
    core.Faults().silent = -1;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(core.Feed(kLevelRequest).empty());
}

TEST(PeerFaults, RefusalLeavesTheStateAlone)
{
    CPeerCore core(1);
    // One refusal is used up by the first write, which gets an AB reply and changes nothing; the
    // second identical write is accepted.
    core.Faults().refuse = 1;
    EXPECT_EQ(Joined(core.Feed(kPanelLockWrite)), Hex("5A 5A 5A 01 00 AB 06 00 00 04 00 00 F2 AA"));
    EXPECT_EQ(core.System()[16], 0);
    EXPECT_EQ(Joined(core.Feed(kPanelLockWrite)), Hex("5A 5A 5A 01 00 AA 06 00 00 04 00 00 F3 AA"));
    EXPECT_EQ(core.System()[16], 2);
}

TEST(PeerFaults, ARefusalThatEndsTheLineComesOnlyForTheChosenCommand)
{
    CPeerCore core(1);
    // The value is the command byte of the request to refuse; requests with any other command are
    // answered as usual.
    core.Faults().refuseAndHangUp = 0xA1;
    const auto levels = core.Feed(kLevelRequest);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].bytes, kLevelReply);
    EXPECT_FALSE(levels[0].endsLine);

    const auto refused = core.Feed(kPanelLockWrite);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].bytes, Hex("5A 5A 5A 01 00 AB 06 00 00 04 00 00 F2 AA"));
    // The refusal is marked endsLine and the write is not applied.
    EXPECT_TRUE(refused[0].endsLine);
    EXPECT_EQ(core.System()[16], 0);
}

TEST(PeerFaults, BadCheckByteIsCaughtByAnIndependentReader)
{
    CPeerCore core(1);
    // Corrupts the check byte, the second-to-last byte, of the next reply only.
    core.Faults().badCheck = 1;
    Bytes reply = Joined(core.Feed(kLevelRequest));
    ASSERT_EQ(reply.size(), kLevelReply.size());
    EXPECT_NE(reply[reply.size() - 2], kLevelReply[kLevelReply.size() - 2]);
    reply[reply.size() - 2] = kLevelReply[kLevelReply.size() - 2];
    EXPECT_EQ(reply, kLevelReply); // only the check byte differs

    CPeerFrameReader reader;
    Bytes stream = Joined(core.Feed(kLevelRequest)); // this one is good again
    Bytes bad = kLevelReply;
    // Flipping the lowest bit of the check byte makes the frame fail its XOR check in the reader.
    bad[bad.size() - 2] ^= 0x01;
    bad.insert(bad.end(), stream.begin(), stream.end());
    const auto frames = reader.Feed(bad);
    // The reader drops the damaged frame, counts it, and still decodes the good frame right behind
    // it.
    ASSERT_EQ(frames.size(), 1u); // the damaged frame is dropped and the next one still found
    EXPECT_EQ(reader.BadFrames(), 1u);
    EXPECT_EQ(EncodeFrame(frames[0]), kLevelReply);
}

TEST(PeerFaults, PiecesLateAndDuplicates)
{
    CPeerCore core(1);
    core.Faults().pieceSize = 10;
    core.Faults().pieceGapMs = 5;
    core.Faults().lateMs = 100;
    auto chunks = core.Feed(kLevelRequest);
    // The 25 bytes are cut into pieces of at most 10, which gives 10, 10 and 5.
    ASSERT_EQ(chunks.size(), 3u); // 25 bytes in pieces of 10, 10, 5
    EXPECT_EQ(chunks[0].bytes.size(), 10u);
    EXPECT_EQ(chunks[2].bytes.size(), 5u);
    EXPECT_EQ(chunks[0].delayMs, 100);
    // Each piece is due lateMs plus its index times pieceGapMs: 100, 105 and 110.
    EXPECT_EQ(chunks[1].delayMs, 105);
    EXPECT_EQ(chunks[2].delayMs, 110);
    // Only the first piece starts a frame.
    EXPECT_TRUE(chunks[0].startsFrame);
    EXPECT_FALSE(chunks[1].startsFrame);
    EXPECT_EQ(Joined(chunks), kLevelReply);

    // Resetting to a default PeerFaults clears every switch set above.
    core.Faults() = PeerFaults{};
    core.Faults().duplicate = 1;
    chunks = core.Feed(kLevelRequest);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].bytes, kLevelReply);
    EXPECT_EQ(chunks[1].bytes, kLevelReply);
    // With duplicate = 1 only one reply is doubled; the next one comes once.
    EXPECT_EQ(core.Feed(kLevelRequest).size(), 1u); // the count ran out

    // Only the replies to one command doubled, the copy some time after the first.
    core.Faults() = PeerFaults{};
    core.Faults().duplicate = 1;
    core.Faults().duplicateOf = 0xA9;
    core.Faults().duplicateGapMs = 700;
    core.Faults().lateMs = 100;
    // duplicateOf limits doubling to replies to command 0xA9; the acknowledgement of the A1 write
    // is not doubled and does not use up the count.
    EXPECT_EQ(core.Feed(kPanelLockWrite).size(), 1u) << "an acknowledgement is not doubled";
    chunks = core.Feed(kLevelRequest);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].bytes, kLevelReply);
    EXPECT_EQ(chunks[0].delayMs, 100);
    // The copy comes duplicateGapMs after the first reply: 100 + 700 = 800.
    EXPECT_EQ(chunks[1].delayMs, 800);
    EXPECT_EQ(core.Feed(kLevelRequest).size(), 1u);

    // The replies to one command come at once, the others late.
    core.Faults() = PeerFaults{};
    core.Faults().lateMs = 100;
    // Replies to promptOf's command come with no delay; replies to every other command still wait
    // lateMs.
    core.Faults().promptOf = 0xA9;
    chunks = core.Feed(kLevelRequest);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].delayMs, 0);
    chunks = core.Feed(kPanelLockWrite);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].delayMs, 100) << "the acknowledgement is late";
}

TEST(PeerFaults, SeveralDeviceIdsOnOneLine)
{
    CPeerBus bus;
    // Both cores share one line: every frame fed to the bus reaches each of them, and only a core
    // whose ID matches (or ID 0) answers.
    CPeerCore& three = bus.Add(3);
    CPeerCore& seven = bus.Add(7);
    // Only the probed ID answers the probe.
    EXPECT_EQ(Joined(bus.Feed(Hex("5A 5A 5A 07 00 A2 06 00 00 15 01 00 00 ED AA"))),
              Hex("5A 5A 5A 07 00 A2 06 00 00 15 01 00 07 EA AA"));
    // No core has ID 9, so the probe gets no reply.
    EXPECT_TRUE(bus.Feed(Hex("5A 5A 5A 09 00 A2 06 00 00 15 01 00 00 E3 AA")).empty());
    // An addressed write reaches one processor; both saw every frame.
    bus.Feed(Hex("5A 5A 5A 03 00 A9 00 00 00 00 08 00 00 00 00 00 00 00 00 00 F8 AA"));
    // Both cores logged all three frames fed so far, whichever ID each frame was addressed to.
    EXPECT_EQ(three.Received().size(), 3u);
    EXPECT_EQ(seven.Received().size(), 3u);
    // ID 0 is everybody's: both answer, and the replies collide on the line.
    EXPECT_EQ(bus.Feed(kLevelRequest).size(), 2u);
    // A damaged frame on the line is counted by every processor on it.
    Bytes damaged = kLevelRequest;
    damaged[damaged.size() - 2] ^= 0x01;
    // The damaged frame gets no reply, and each core counts it as one bad frame.
    EXPECT_TRUE(bus.Feed(damaged).empty());
    EXPECT_EQ(three.BadFrames(), 1u);
    EXPECT_EQ(seven.BadFrames(), 1u);
}

TEST(PeerFrameReader, FindsFramesInAnyChunking)
{
    const Bytes frame = kLevelReply;
    // The noise holds a lone 5A and a partial 5A 5A start, so the reader must not lock on to a
    // false frame start.
    Bytes stream = Hex("00 5A 13 5A 5A 00 00");
    stream.insert(stream.end(), frame.begin(), frame.end());
    stream.insert(stream.end(), {0, 0, 0});
    stream.insert(stream.end(), frame.begin(), frame.end());

    CPeerFrameReader whole;
    EXPECT_EQ(whole.Feed(stream).size(), 2u);
    // The stream is split in two at every possible point; fed in two calls, the reader must still
    // find both frames.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        CPeerFrameReader reader;
        auto a = reader.Feed({stream.data(), cut});
        auto b = reader.Feed({stream.data() + cut, stream.size() - cut});
        a.insert(a.end(), b.begin(), b.end());
        ASSERT_EQ(a.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(EncodeFrame(a[1]), frame);
    }
}

TEST(PeerFrameReader, OversizeLengthResynchronises)
{
    // A header that claims a 0xFFFF-byte payload must not make the reader wait for it; it gives up
    // and finds the level reply that follows.
    Bytes stream = Hex("5A 5A 5A 00 00 A8 00 00 00 00 FF FF");
    stream.insert(stream.end(), kLevelReply.begin(), kLevelReply.end());
    CPeerFrameReader reader;
    const auto frames = reader.Feed(stream);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(EncodeFrame(frames[0]), kLevelReply);
    EXPECT_GE(reader.BadFrames(), 1u);
}

TEST(PeerInProcess, ExchangesHidReports)
{
    CPeerCore core(1);
    CPeerInProcess usb(core);
    // The request is zero-padded to a full 64-byte report.
    Bytes report(64, 0);
    const Bytes request = Hex("5A 5A 5A 00 00 A8 00 14 00 FF 08 00 00 00 00 00 00 00 00 00 11 AA");
    std::copy(request.begin(), request.end(), report.begin());
    usb.WriteReport(report);
    // The 1222-byte reply (1208 + 14) needs 20 reports, since 19 * 64 = 1216 is too few.
    ASSERT_EQ(usb.PendingReports(), 20u); // 1,222 bytes in 64-byte reports
    Bytes stream;
    while (auto r = usb.ReadReport())
        stream.insert(stream.end(), r->begin(), r->end());
    ASSERT_EQ(stream.size(), 20u * 64);
    // The bytes after the frame in the last report are zero padding.
    EXPECT_TRUE(std::all_of(stream.begin() + 1222, stream.end(), [](std::uint8_t b) { return b == 0; }));
    CPeerFrameReader reader;
    const auto frames = reader.Feed(stream);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command, CmdReadPreset);
    EXPECT_TRUE(std::equal(frames[0].payload.begin(), frames[0].payload.end(), core.Preset(20).begin()));

    // A duplicated reply starts its own report; a late one is not readable before its time.
    core.Faults().duplicate = 1;
    std::fill(report.begin(), report.end(), 0);
    std::copy(kLevelRequest.begin(), kLevelRequest.end(), report.begin());
    usb.WriteReport(report);
    // Each copy of the duplicated 25-byte reply starts its own report, so two are pending.
    EXPECT_EQ(usb.PendingReports(), 2u);
    ASSERT_TRUE(usb.WaitReport(std::chrono::milliseconds(1000)));
    ASSERT_TRUE(usb.ReadReport());

    // A 60 s delay leaves the reply queued but not yet readable.
    core.Faults().lateMs = 60000;
    usb.WriteReport(report);
    EXPECT_EQ(usb.PendingReports(), 1u);
    EXPECT_FALSE(usb.ReadReport());
    // WithEndpoint reaches the core behind the adapter; it logged one request for each of the
    // three reports written.
    EXPECT_EQ(usb.WithEndpoint([](IPeerEndpoint& e) { return static_cast<CPeerCore&>(e).Received().size(); }), 3u);
}
