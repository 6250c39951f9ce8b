// The USB receiver: reply frames arrive in 64-byte input reports, zero-filled after the frame.
#include "ParserTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace parsertest;

namespace {

// Cuts a frame into 64-byte reports and zero-fills the last one. For example, a 65-byte frame
// gives two reports, the second holding one byte followed by 63 zeros, and an empty frame gives
// none.
std::vector<Bytes> Reports(const Bytes& frame)
{
    std::vector<Bytes> out;
    for (std::size_t at = 0; at < frame.size(); at += 64) {
        Bytes r(64, 0);
        std::copy(frame.begin() + static_cast<std::ptrdiff_t>(at),
                  frame.begin() + static_cast<std::ptrdiff_t>(std::min(frame.size(), at + 64)), r.begin());
        out.push_back(r);
    }
    return out;
}

class UsbIntake : public ::testing::Test
{
protected:
    // Each test starts from reset tables. The refusal pause is set to zero so a NAK does not hold
    // up the test, and the hook keeps every finished head in order.
    void SetUp() override
    {
        ResetTables();
        cmd.SetOwner(&owner);
        cmd.SetUsbRefusalPause(std::chrono::milliseconds(0));
        cmd.SetHeadFinishedHook([this](const HeadFinished& f) { finished.push_back(f); });
    }
    void Queue(const Bytes& request)
    {
        auto record = std::make_unique<CSendData>();
        record->SetData(request);
        cmd.AddCommand(std::move(record));
        cmd.MarkHeadWritten(); // the USB worker keeps the pending mark
    }
    // The results of OnUsbBytes, report by report.
    std::vector<int> Send(const Bytes& frame)
    {
        std::vector<int> results;
        for (const Bytes& r : Reports(frame))
            results.push_back(cmd.OnUsbBytes(r.data(), static_cast<int>(r.size())));
        return results;
    }

    CCommand cmd;
    RecordingOwner owner;
    std::vector<HeadFinished> finished;
};

TEST_F(UsbIntake, ProgramAcrossTwentyReportsCompletesOnTheLast)
{
    // The program's byte 8 is 45 but the music volume is set to 40, so the received record shows
    // 40 at byte 8 while byte 9 keeps its 7.
    g_sysSettings[kSysMusicVolumeByte] = 40;
    Bytes program(kDevicePresetPayloadSize, 7);
    program[8] = 45;
    Queue(Frame(CMD_READ_PRESET, 0, 0, ITEM_NONE, Bytes(8)));
    const auto results = Send(Frame(CMD_READ_PRESET, 0, 0, ITEM_NONE, program));
    // The frame fills twenty reports, and only the last returns 1.
    ASSERT_EQ(results.size(), 20u);
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 19);
    EXPECT_EQ(results.back(), 1);
    EXPECT_FALSE(g_usbReceive.error);
    // After a complete frame the receiver is no longer in sync, so it looks for the next frame's
    // start again.
    EXPECT_FALSE(g_usbReceive.synced);
    EXPECT_EQ(cmd.GetReceivedRecord()[8], 40);
    EXPECT_EQ(cmd.GetReceivedRecord()[9], 7);
    EXPECT_EQ(cmd.GetCount(), 0);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].end, HeadEnd::Answered);
    EXPECT_EQ(owner.Received(), (std::vector<Message>{{WM_DEVICE_PRESET_RECEIVED, 0, 0}, {WM_TRANSFER_DONE, 0, 0}}));
}

TEST_F(UsbIntake, AnyThreeSyncBytesStartAFrameAndOtherBytesAreSkipped)
{
    const Bytes levels = Frame(CMD_READ_LEVELS, 0, 0, 0, {3, 15, 20, 40, 0, 0, 0, 0, 0, 0, 0});
    // A single report holds the levels frame without its first two bytes, after a prefix mixing
    // sync and other bytes. No head is queued, yet the levels are still taken.
    const Bytes report = Cat({{0x00, 0x5A, 0x13, 0x5A, 0x41}, Bytes(levels.begin() + 2, levels.end())});
    EXPECT_EQ(cmd.OnUsbBytes(report.data(), static_cast<int>(report.size())), 1);
    EXPECT_EQ(cmd.GetLevels()[1], 11);
    EXPECT_EQ(cmd.GetLevels()[3], 27);
}

// Each bad frame still ends in its one report with a result of 1, but it sets the error flag,
// keeps the queued head and leaves the levels untouched.
TEST_F(UsbIntake, BadFramesSetTheErrorFlagAndLeaveTheHead)
{
    Queue(Frame(CMD_READ_LEVELS, 0, 0, 0, Bytes(8)));
    const Bytes good = Frame(CMD_READ_LEVELS, 0, 0, 0, Bytes(11, 5));
    Bytes badCheck = good;
    // Flipping one bit of the check byte is enough to reject the frame.
    badCheck[badCheck.size() - 2] ^= 1;
    Bytes badEnd = good;
    // Zeroing the final byte also gets the frame rejected, though its check still matches.
    badEnd.back() = 0x00;
    Bytes oversize = good;
    oversize[kFrameOffLength] = 0xD7; // 1,239 payload bytes
    oversize[kFrameOffLength + 1] = 0x04;
    for (const Bytes* bad : {&badCheck, &badEnd, &oversize}) {
        EXPECT_EQ(Send(*bad), std::vector<int>{1});
        EXPECT_TRUE(g_usbReceive.error);
        EXPECT_EQ(cmd.GetCount(), 1);
        EXPECT_EQ(cmd.GetLevels()[0], 0);
    }
    // The receiver starts over by itself: the next good frame is taken and clears the flag.
    EXPECT_EQ(Send(good), std::vector<int>{1});
    EXPECT_FALSE(g_usbReceive.error);
    EXPECT_EQ(cmd.GetLevels()[0], 5);
    EXPECT_EQ(cmd.GetCount(), 0);
    // Only the good frame posted a message.
    EXPECT_EQ(owner.Received().size(), 1u);
}

TEST_F(UsbIntake, RefusalKeepsTheHeadForTheRewrite)
{
    Queue(Frame(CMD_WRITE_ITEM, BLOCK_IN_AB, 0, 3, Bytes(8)));
    // A refusal sets the error flag, but it neither removes the head nor reports its end, so the
    // next write of the frame can still be answered by an ACK.
    EXPECT_EQ(Send(Frame(CMD_NAK, BLOCK_IN_AB, 0, 3)), std::vector<int>{1});
    EXPECT_TRUE(g_usbReceive.error);
    EXPECT_EQ(cmd.GetCount(), 1);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(Send(Frame(CMD_ACK, BLOCK_IN_AB, 0, 3)), std::vector<int>{1});
    EXPECT_FALSE(g_usbReceive.error);
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(UsbIntake, SplitReportsAndReportsWithoutAFrame)
{
    // An all-zero report and a null pointer both return 0 and start no frame.
    EXPECT_EQ(cmd.OnUsbBytes(Bytes(64, 0).data(), 64), 0);
    EXPECT_EQ(cmd.OnUsbBytes(nullptr, 64), 0);
    const Bytes name = Frame(CMD_READ_ITEM, BLOCK_NAME, 12, ITEM_NAME, Bytes(16, 'u'));
    // With one byte per call, every byte before the last returns 0 and the last returns 1. The
    // name then lands in preset 12's name bytes.
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        ASSERT_EQ(cmd.OnUsbBytes(&name[i], 1), 0) << i;
    EXPECT_EQ(cmd.OnUsbBytes(&name.back(), 1), 1);
    EXPECT_EQ(PresetNameBytes(12)[15], 'u');
}

// Which written head a checked reply ends.
TEST(ReplyMatch, AReplyEndsOnlyTheFrameItAnswers)
{
    // Each case pairs a queued request with a reply, whether the reply should end it, and the
    // expected end.
    struct Case
    {
        const char* what;
        Bytes request;
        Bytes reply;
        bool answers;
        HeadEnd end;
    };
    const Bytes eight(8);
    // The cases show that block, preset and item must match where the request names them. An ACK
    // ends writes and saves but not reads, while a NAK ends a read as Refused. A levels reply ends
    // any levels request whatever its fields. A recall reply matches on the preset even with
    // another block, and an effect reply matches on the block even with another preset.
    const Case cases[] = {
        {"refusal of a read", Frame(CMD_READ_PRESET, 0, 3, ITEM_NONE, eight), Frame(CMD_NAK, 0, 0, 0), true,
         HeadEnd::Refused},
        {"ack of an item write", Frame(CMD_WRITE_ITEM, 1, 0, 3, eight), Frame(CMD_ACK, 1, 0, 3), true,
         HeadEnd::Acknowledged},
        {"ack of a block write", Frame(CMD_WRITE_BLOCK, 4, 0, ITEM_NONE, Bytes(88)), Frame(CMD_ACK, 4, 0, 0), true,
         HeadEnd::Acknowledged},
        {"ack of a save", Frame(CMD_SAVE_PRESET, 0, 4, 0, eight), Frame(CMD_ACK, 0, 4, 0), true, HeadEnd::Acknowledged},
        {"ack of a preset write", Frame(CMD_WRITE_PRESET, 0, 4, 0, Bytes(1208)), Frame(CMD_ACK, 0, 4, 0), true,
         HeadEnd::Acknowledged},
        {"ack does not answer a read",
         Frame(CMD_READ_PRESET, 0, 3, ITEM_NONE, eight),
         Frame(CMD_ACK, 0, 3, 0),
         false,
         {}},
        {"ack does not answer levels", Frame(CMD_READ_LEVELS, 0, 0, 0, eight), Frame(CMD_ACK, 0, 0, 0), false, {}},
        {"name of the same preset", Frame(CMD_READ_ITEM, 5, 3, 4, eight), Frame(CMD_READ_ITEM, 5, 3, 4, Bytes(16)),
         true, HeadEnd::Answered},
        {"name of another preset",
         Frame(CMD_READ_ITEM, 5, 3, 4, eight),
         Frame(CMD_READ_ITEM, 5, 4, 4, Bytes(16)),
         false,
         {}},
        {"parameter of the same item", Frame(CMD_READ_ITEM, 6, 0, 9, eight), Frame(CMD_READ_ITEM, 6, 0, 9, eight), true,
         HeadEnd::Answered},
        {"parameter of another item",
         Frame(CMD_READ_ITEM, 6, 0, 9, eight),
         Frame(CMD_READ_ITEM, 6, 0, 8, eight),
         false,
         {}},
        {"name for a parameter read",
         Frame(CMD_READ_ITEM, 6, 0, 4, eight),
         Frame(CMD_READ_ITEM, 5, 0, 4, Bytes(16)),
         false,
         {}},
        {"ID probe answered", Frame(CMD_READ_ITEM, 6, 0, 21, {0}, 9), Frame(CMD_READ_ITEM, 6, 0, 21, {9}, 9), true,
         HeadEnd::Answered},
        {"effect block", Frame(CMD_EFFECT_PRESET, 3, 2, ITEM_NONE, eight),
         Frame(CMD_EFFECT_PRESET, 3, 7, ITEM_NONE, Bytes(48)), true, HeadEnd::Answered},
        {"effect reply of another block",
         Frame(CMD_EFFECT_PRESET, 3, 2, ITEM_NONE, eight),
         Frame(CMD_EFFECT_PRESET, 4, 2, ITEM_NONE, Bytes(48)),
         false,
         {}},
        {"recall of the same preset", Frame(CMD_RECALL_PRESET, 0, 6, ITEM_NONE, eight),
         Frame(CMD_RECALL_PRESET, 1, 6, 0, Bytes(1208)), true, HeadEnd::Answered},
        {"recall of another preset",
         Frame(CMD_RECALL_PRESET, 0, 6, ITEM_NONE, eight),
         Frame(CMD_RECALL_PRESET, 0, 5, ITEM_NONE, Bytes(1208)),
         false,
         {}},
        {"read reply for a recall",
         Frame(CMD_RECALL_PRESET, 0, 6, ITEM_NONE, eight),
         Frame(CMD_READ_PRESET, 0, 6, ITEM_NONE, Bytes(1208)),
         false,
         {}},
        {"read of the same preset", Frame(CMD_READ_PRESET, 0, 0, ITEM_NONE, eight),
         Frame(CMD_READ_PRESET, 0, 0, ITEM_NONE, Bytes(1208)), true, HeadEnd::Answered},
        {"levels", Frame(CMD_READ_LEVELS, 0, 0, 0, eight), Frame(CMD_READ_LEVELS, 9, 9, 9, Bytes(11)), true,
         HeadEnd::Answered},
        {"levels for a write",
         Frame(CMD_WRITE_ITEM, 1, 0, 3, eight),
         Frame(CMD_READ_LEVELS, 0, 0, 0, Bytes(11)),
         false,
         {}},
        {"not a reply code", Frame(CMD_SAVE_PRESET, 0, 2, 0, eight), Frame(CMD_SAVE_PRESET, 0, 2, 0, eight), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSendData head;
        head.SetData(c.request);
        // Starting at Cleared shows that a reply which answers nothing leaves the end untouched.
        HeadEnd end = HeadEnd::Cleared;
        EXPECT_EQ(ReplyAnswersHead(c.reply, head, &end), c.answers);
        EXPECT_EQ(end, c.answers ? c.end : HeadEnd::Cleared);
    }
}

} // namespace
