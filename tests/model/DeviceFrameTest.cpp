/*
 * Checks BuildFrame's byte-for-byte envelope and the CSendData record. The tests show a frame as
 * the header fields, then a two-byte little-endian payload length at offsets 10 and 11, then the
 * payload from offset 12, an XOR check byte, and a closing 0xAA, for 14 bytes of overhead. A
 * payload of 0x10000 bytes or more throws. MakeSendData wraps a built frame and reads its length
 * and command back from the bytes.
 */
#include "model/DeviceFrame.h"
#include "model/SendData.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DeviceFrame, EnvelopeByteForByte)
{
    const BYTE zeros[8] = {};
    const BYTE one[1] = {0x05};
    // Each row pairs a header and payload with the exact frame bytes that must come out.
    const struct
    {
        FrameHeader h;
        std::vector<BYTE> payload;
        const char* hex;
    } rows[] = {
        {{0x00, CMD_READ_LEVELS, 0, 0, 0, 0},
         {zeros, zeros + 8},
         "5A5A5A 00 00 A9 00 00 00 00 0800 0000000000000000 FB AA"},
        {{0x25, CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 0, ITEM_DEVICE_ID},
         {one, one + 1},
         "5A5A5A 25 00 A1 06 00 00 15 0100 05 C9 AA"},
        {{0x07, CMD_READ_PRESET, BLOCK_PROGRAM, 20, 0, ITEM_NONE},
         {zeros, zeros + 8},
         "5A5A5A 07 00 A8 00 14 00 FF 0800 0000000000000000 16 AA"},
        {{0x01, CMD_WRITE_ITEM, BLOCK_OUTPUT, 0, 7, 3},
         {0x63, 0x00, 0x63, 0x00, 0x01, 0x01, 0x01, 0x01},
         "5A5A5A 01 00 A1 04 00 07 03 0800 63006300 01010101 F2 AA"},
    };
    for (const auto& r : rows) {
        const auto frame = BuildFrame(r.h, r.payload);
        EXPECT_EQ(frame, HexBytes(r.hex)) << r.hex;
        EXPECT_EQ(frame.size(), r.payload.size() + 14);
    }
}

TEST(DeviceFrame, LongPayloadLengthIsLittleEndianAndCheckCoversAll)
{
    std::vector<BYTE> payload(1208);
    // Multiplying by 7 fills the payload with bytes that change from one to the next, so a
    // misplaced or dropped byte shows up in the comparison.
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<BYTE>(i * 7);
    const auto frame = BuildFrame({0x09, CMD_WRITE_PRESET, 0, 3, 0, 0}, payload);
    ASSERT_EQ(frame.size(), 1222u);
    EXPECT_EQ(frame[10], 0xB8); // 1208 = 0x04B8
    EXPECT_EQ(frame[11], 0x04);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), frame.begin() + 12));
    BYTE x = 0;
    // The check byte is the XOR of every byte before it, from the first header byte through the
    // last payload byte.
    for (std::size_t i = 0; i + 2 < frame.size(); ++i)
        x ^= frame[i];
    EXPECT_EQ(frame[1220], x);
    EXPECT_EQ(frame[1221], 0xAA);
    // A whole frame XORs to zero up to and including its check byte.
    EXPECT_EQ(FrameChecksum(std::span(frame).first(1221)), 0);
}

TEST(DeviceFrame, EmptyPayloadAndOverlongPayload)
{
    // An empty payload still gives a full 14-byte frame with a zero length field.
    const auto frame = BuildFrame({0, CMD_ACK, 1, 0, 0, 0}, {});
    EXPECT_EQ(frame, HexBytes("5A5A5A 00 00 AA 01 00 00 00 0000 F1 AA"));
    // 0x10000 is one more than the two length bytes can hold.
    const std::vector<BYTE> tooLong(0x10000);
    EXPECT_THROW(BuildFrame({}, tooLong), std::length_error);
}

TEST(SendData, StartValuesAndMarks)
{
    CSendData d;
    EXPECT_EQ(d.GetData(), nullptr);
    EXPECT_EQ(d.GetLength(), 0);
    EXPECT_EQ(d.GetTicks(), 0);
    // A new record starts out pending, with no data, zero length and zero ticks.
    EXPECT_TRUE(d.IsPending());
    EXPECT_FALSE(d.IsLongWait());
    EXPECT_FALSE(d.IsLastRead());
    EXPECT_FALSE(d.IsLastWrite());
    EXPECT_EQ(d.GetSearchId(), 0);

    d.SetTicks(3);
    d.SetPending(false);
    d.SetLongWait(true);
    d.SetLastRead(true);
    d.SetLastWrite(true);
    d.SetSearchId(37);
    EXPECT_EQ(d.GetTicks(), 3);
    EXPECT_FALSE(d.IsPending());
    EXPECT_TRUE(d.IsLongWait());
    EXPECT_TRUE(d.IsLastRead());
    EXPECT_TRUE(d.IsLastWrite());
    EXPECT_EQ(d.GetSearchId(), 37);
}

TEST(SendData, RecordTakesLengthAndCommandFromTheFrame)
{
    const auto rec = MakeSendData({0x02, CMD_RECALL_PRESET, 0, 11, 0, ITEM_NONE}, std::vector<BYTE>(8));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetLength(), 22);
    EXPECT_EQ(rec->GetCommand(), CMD_RECALL_PRESET);
    ASSERT_NE(rec->GetData(), nullptr);
    // The command sits at offset 5, as in the hex rows above.
    EXPECT_EQ(rec->GetData()[5], 0xA6);
    EXPECT_TRUE(rec->IsPending());

    CSendData shortFrame;
    shortFrame.SetData(HexBytes("5A5A5A"));
    // A frame too short to reach offset 5 reads as command 0, while its length is still the raw
    // byte count.
    EXPECT_EQ(shortFrame.GetCommand(), 0);
    EXPECT_EQ(shortFrame.GetLength(), 3);
}

} // namespace
