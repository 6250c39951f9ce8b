/*
 * Checks the exact bytes that each frame builder produces against literal hex. The tests use one
 * CAudio_Data per test plus global state: the device id, system settings, stored presets and
 * current preset name. Each test sets what it needs, and TearDown resets it. Every frame shown
 * starts with 5A5A5A and the device id's low byte at index 3. Then come the command at 5, block at
 * 6, preset number at 7, channel at 8, item at 9, a little-endian payload length at 10-11 and the
 * payload from 12, followed by an XOR check byte and a closing AA. Builders refuse bad arguments
 * by returning null, and item and block writes also leave their encoding in the data's device
 * image.
 */
#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"
#include "support/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Because the builders read globals, anything a test writes must be undone in TearDown, or it
// changes the bytes that later tests expect.
class FrameBuilders : public testing::Test
{
protected:
    void SetUp() override
    {
        // This id is why every expected frame below has 03 at index 3, unless a test sets its own
        // id.
        g_nDeviceId = 3;
        data.ResetOutputLinks();
    }
    void TearDown() override
    {
        // These are the globals the tests write, restored so that results do not depend on the
        // order the tests run in.
        g_nDeviceId = 0;
        ResetSysSettings();
        g_aPresets = {};
        g_szCurrentPresetName = {};
    }

    static std::vector<BYTE> Bytes(const std::unique_ptr<CSendData>& rec)
    {
        // A null record is recorded as a failure but turned into an empty vector, so the
        // comparison that follows fails instead of dereferencing null.
        EXPECT_NE(rec, nullptr);
        if (!rec)
            return {};
        // The length the record reports must agree with the vector it hands out, so no frame
        // carries padding or is cut short.
        EXPECT_EQ(rec->GetLength(), static_cast<int>(rec->GetFrame().size()));
        return rec->GetFrame();
    }

    static BYTE Xor(const std::vector<BYTE>& frame)
    {
        BYTE x = 0;
        // Writing "i + 2 < size" leaves out the check byte and the AA trailer, and it cannot
        // underflow on frames shorter than two bytes.
        for (std::size_t i = 0; i + 2 < frame.size(); ++i)
            x ^= frame[i];
        return x;
    }

    CAudio_Data data;
};

TEST_F(FrameBuilders, LevelRequest)
{
    g_nDeviceId = 0;
    // Worked check: with id 0 the only nonzero bytes before the check byte are 5A three times, A9
    // and 08, and 5A^5A^5A^A9^08 = FB.
    EXPECT_EQ(Bytes(BuildIdleFrame()), HexBytes("5A5A5A 00 00 A9 00 00 00 00 0800 0000000000000000 FB AA"));
    g_nDeviceId = 0x107; // only the low byte travels
    // Adding the id byte 07 changes the check from FB to FB^07 = FC.
    EXPECT_EQ(Bytes(BuildIdleFrame()), HexBytes("5A5A5A 07 00 A9 00 00 00 00 0800 0000000000000000 FC AA"));
}

TEST_F(FrameBuilders, ItemWritesCarryTheFreshlyEncodedItem)
{
    // Input C's selector 0x12 comes out as payload byte 2 of its item 1, in the "input C levels"
    // row.
    data.GetInData(2)->SetSourceSelector(0x12);
    data.GetInData(2)->SetFbxMode(3);
    data.GetInData(2)->SetAutoDecay(7);
    CAudio_EffectData& fx = *data.GetEffectData(0);
    // Item 20 carries these eight bytes in this same order, as payload bytes 8-15 of the effect.
    const BYTE echo[8] = {0x78, 0x0A, 0x32, 0x50, 0x79, 0x0B, 0x33, 0x63};
    fx.SetEchoDelayL(echo[0]);
    fx.SetEchoPreDelayL(echo[1]);
    fx.SetEchoRepeatL(echo[2]);
    fx.SetEchoVolume(echo[3]);
    fx.SetEchoDelayR(echo[4]);
    fx.SetEchoPreDelayR(echo[5]);
    fx.SetEchoRepeatR(echo[6]);
    fx.SetEchoDirect(echo[7]);
    // The "effect band 0" row encodes these as 00 00 63 00 E8 03 E6 00: width 99 at byte 2,
    // frequency 1000 as little-endian E803 at 4-5, and gain 230 at 6.
    fx.GetFilter(0)->SetFreq(1000);
    fx.GetFilter(0)->SetGainIndex(230);
    fx.GetFilter(0)->SetWidthIndex(99);
    // Traced into the block 4, channel 3, item 1 row: 3C is 60, then 05 and 02, the delay 300 as
    // little-endian 2C01 at payload 4-5, and the gain 45 (2D) at byte 6.
    CAudio_OutData& out3 = *data.GetOutData(3);
    out3.SetLimitThreshold(60);
    out3.SetLimitAttack(5);
    out3.SetLimitRelease(2);
    out3.SetDelay(300);
    out3.SetGain(45);

    const struct
    {
        int block, channel, item;
        const char* hex;
    } rows[] = {
        {1, 0, 0, "5A5A5A 03 00 A1 01 00 00 00 0800 4100000000000000 B0 AA"},   // input A name
        {1, 1, 2, "5A5A5A 03 00 A1 01 00 01 02 0800 14000203 204E0203 88 AA"},  // input B crossovers
        {2, 2, 1, "5A5A5A 03 00 A1 02 00 00 01 0800 1E321200 00000703 C9 AA"},  // input C levels
        {3, 0, 20, "5A5A5A 03 00 A1 03 00 00 14 0800 780A3250 790B3363 D5 AA"}, // effect bytes 8-15
        {3, 0, 22, "5A5A5A 03 00 A1 03 00 00 16 0800 00006300 E803E600 8B AA"}, // effect band 0
        {4, 3, 1, "5A5A5A 03 00 A1 04 00 03 01 0800 3C000502 2C012D00 CD AA"},  // limiter, delay, gain
        {4, 7, 3, "5A5A5A 03 00 A1 04 00 07 03 0800 00630063 01010101 F0 AA"},  // right output's mix
        {4, 0, 10, "5A5A5A 03 00 A1 04 00 00 0A 0800 00001D00 CF20C800 C4 AA"}, // output band 6
    };
    // The message names the row by block/channel/item, because the eight rows share one assertion.
    for (const auto& r : rows)
        EXPECT_EQ(Bytes(BuildItemFrame(data, r.block, r.channel, r.item)), HexBytes(r.hex))
            << r.block << "/" << r.channel << "/" << r.item;
}

TEST_F(FrameBuilders, ItemWriteLeavesTheEncodedChannelInTheImage)
{
    data.GetOutData(5)->SetGain(47);
    const auto frame = Bytes(BuildItemFrame(data, BLOCK_OUTPUT, 5, 0));
    // The output block in the image holds the gain at byte 14 and the name from byte 0; output 5's
    // name starts with '6', which is also the first payload byte at frame index 12.
    const BYTE* block = data.GetDeviceImage().data() + OutBlockOffset(5);
    EXPECT_EQ(block[14], 47);
    EXPECT_EQ(block[0], '6');
    EXPECT_EQ(frame[12], '6');
}

TEST_F(FrameBuilders, NameAndSystemWrites)
{
    // With preset 0, block 5 item 4 sends this current name; with preset 3 it sends
    // PresetNameBytes(3), and index 7 reads 03. Both use a 16-byte payload (length 1000) padded
    // with zeros.
    std::memcpy(g_szCurrentPresetName.data(), "Live", 4);
    std::memcpy(PresetNameBytes(3), "Party", 5);
    g_sysSettings[kSysPanelLockByte] = 2;
    g_sysSettings[kSysModeByte] = 2;
    // Settings 7, 8 and 9 travel as the first three payload bytes of system item 7 (32 14 0A), and
    // settings 13-15 as those of item 9 (1E 0F 05).
    g_sysSettings[7] = 50;
    g_sysSettings[8] = 20;
    g_sysSettings[9] = 10;
    g_sysSettings[13] = 30;
    g_sysSettings[14] = 15;
    g_sysSettings[15] = 5;
    const struct
    {
        int block, item, preset;
        const char* hex;
    } rows[] = {
        {5, 4, 0, "5A5A5A 03 00 A1 05 00 00 04 1000 4C697665 00000000 00000000 00000000 DF AA"},
        {5, 4, 3, "5A5A5A 03 00 A1 05 03 00 04 1000 50617274 79000000 00000000 00000000 A4 AA"},
        {6, 4, 0, "5A5A5A 03 00 A1 06 00 00 04 0100 02 F9 AA"},
        {6, 7, 0, "5A5A5A 03 00 A1 06 00 00 07 0800 32140A00 00000000 DD AA"},
        {6, 9, 0, "5A5A5A 03 00 A1 06 00 00 09 0800 1E0F0500 00000000 EB AA"},
        {6, 3, 0, "5A5A5A 03 00 A1 06 00 00 03 0800 02000000 00000000 F7 AA"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Bytes(BuildNameOrSystemFrame(r.block, r.item, r.preset)), HexBytes(r.hex))
            << r.block << "/" << r.item << "/" << r.preset;
}

TEST_F(FrameBuilders, DeviceIdFramesCarryTheirOwnId)
{
    g_nDeviceId = 5;
    // With true, header byte 3 carries the id passed in (37) rather than the global 5; the frame
    // is a read (A2) with a zero payload byte.
    EXPECT_EQ(Bytes(BuildDeviceIdFrame(37, true)), HexBytes("5A5A5A 25 00 A2 06 00 00 15 0100 00 CF AA"));
    g_nDeviceId = 37;
    // With false, the frame is a write (A1): the header keeps the global id 37, and the single
    // payload byte carries the id passed in, 5.
    EXPECT_EQ(Bytes(BuildDeviceIdFrame(5, false)), HexBytes("5A5A5A 25 00 A1 06 00 00 15 0100 05 C9 AA"));
}

TEST_F(FrameBuilders, ReadsAndShortCommands)
{
    const struct
    {
        std::function<std::unique_ptr<CSendData>()> build;
        const char* hex;
    } rows[] = {
        {[] { return BuildReadFrame(5, 4, 20); }, "5A5A5A 03 00 A2 05 14 00 04 0800 0000000000000000 E6 AA"},
        {[] { return BuildReadFrame(6, 11, 0); }, "5A5A5A 03 00 A2 06 00 00 0B 0800 0000000000000000 FE AA"},
        {[this] { return BuildCommandFrame(data, CMD_EFFECT_PRESET, 3, 5, 0, ITEM_NONE); },
         "5A5A5A 03 00 A4 03 05 00 FF 0800 0000000000000000 0C AA"},
        {[this] { return BuildCommandFrame(data, CMD_SAVE_PRESET, 0, 11, 0, 0); },
         "5A5A5A 03 00 A5 00 0B 00 00 0800 0000000000000000 FF AA"},
        {[this] { return BuildCommandFrame(data, CMD_RECALL_PRESET, 0, 20, 0, ITEM_NONE); },
         "5A5A5A 03 00 A6 00 14 00 FF 0800 0000000000000000 1C AA"},
        {[this] { return BuildCommandFrame(data, CMD_READ_PRESET, 0, 0, 0, ITEM_NONE); },
         "5A5A5A 03 00 A8 00 00 00 FF 0800 0000000000000000 06 AA"},
    };
    for (const auto& r : rows) {
        const auto rec = r.build();
        EXPECT_EQ(Bytes(rec), HexBytes(r.hex)) << r.hex;
        if (rec) {
            // The record reports as its command the same byte that index 5 holds.
            EXPECT_EQ(rec->GetCommand(), HexBytes(r.hex)[5]);
        }
    }
}

TEST_F(FrameBuilders, OutputBlockWrite)
{
    data.GetOutData(2)->SetDelay(0x123);
    const auto frame = Bytes(BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 2, ITEM_NONE));
    // The frame is 102 bytes: a 12-byte header, an 88-byte payload (length 5800, that is 0x58) and
    // two closing bytes. Output 2 sits at index 8 and the item byte is FF.
    ASSERT_EQ(frame.size(), 102u);
    EXPECT_EQ(std::vector<BYTE>(frame.begin(), frame.begin() + 12), HexBytes("5A5A5A 03 00 A3 04 00 02 FF 5800"));
    const std::vector<BYTE> payload(frame.begin() + 12, frame.end() - 2);
    EXPECT_EQ(std::vector<BYTE>(payload.begin(), payload.begin() + 16),
              HexBytes("33000000 00000000 5000 00 00 2301 28 00")); // name "3", limiter, delay, gain
    EXPECT_EQ(std::vector<BYTE>(payload.begin() + 24, payload.begin() + 32), HexBytes("63633232 01010101"));
    // Building the block write also encodes output 2 into the device image, so the payload must
    // match the image bytes at that output's offset.
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), data.GetDeviceImage().begin() + OutBlockOffset(2)));
    EXPECT_EQ(frame[100], Xor(frame));
    EXPECT_EQ(frame[101], 0xAA);
}

TEST_F(FrameBuilders, PresetWriteOfTheCurrentProgramIsReencodedWithoutTheName)
{
    auto& image = data.GetDeviceImage();
    std::memcpy(image.data() + kPresetNameOffset, "Stored", 6);
    data.GetInData(0)->SetName("Mic");
    data.GetOutData(7)->SetGain(12);
    const auto frame = Bytes(BuildCommandFrame(data, CMD_WRITE_PRESET, 0, 0, 0, 0));
    // The frame is 1222 bytes: 12 + 1208 (0x04B8, written B804) + 2.
    ASSERT_EQ(frame.size(), 1222u);
    EXPECT_EQ(std::vector<BYTE>(frame.begin(), frame.begin() + 12), HexBytes("5A5A5A 03 00 A7 00 00 00 00 B804"));
    // These bytes are "Mic", so input 0's freshly set name opens the image that is sent.
    EXPECT_EQ(std::vector<BYTE>(frame.begin() + 12, frame.begin() + 15), HexBytes("4D6963"));
    EXPECT_EQ(frame[12 + OutBlockOffset(7) + 14], 12);
    // Output 7's gain at image offset OutBlockOffset(7) + 14 already shows that the channels were
    // re-encoded; the whole payload must equal the image after the build.
    EXPECT_TRUE(std::equal(frame.begin() + 12, frame.end() - 2, image.begin()));
    // The preset name region in the image keeps what was there; re-encoding the channels does not
    // overwrite it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + kPresetNameOffset)), "Stored");
    EXPECT_EQ(frame[1220], Xor(frame));
    EXPECT_EQ(frame[1221], 0xAA);
}

TEST_F(FrameBuilders, PresetWriteOfAStoredPreset)
{
    auto& stored = g_aPresets[3];
    // Because 13 is odd, any 256 consecutive positions get different bytes, so a copy taken from a
    // shifted offset or another slot would not compare equal.
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<BYTE>(i * 13 + 1);
    // Preset number 4 at index 7 sends slot 3 of g_aPresets, whereas preset 0 sends the current
    // program.
    const auto frame = Bytes(BuildCommandFrame(data, CMD_WRITE_PRESET, 0, 4, 0, 0));
    ASSERT_EQ(frame.size(), 1222u);
    EXPECT_EQ(frame[7], 4);
    EXPECT_TRUE(std::equal(frame.begin() + 12, frame.end() - 2, stored.begin()));
    EXPECT_EQ(frame[1220], Xor(frame));
}

TEST_F(FrameBuilders, ArgumentsOutOfRangeAreRefused)
{
    // Taken together, the rows show the accepted ranges: inputs A/B on channels 0-1 with items up
    // to 18; input C only as channel 2; effect items 19-24 on channel 0 only; outputs 0-7 with
    // items 0-10; preset numbers 0-20 (save 1-20); system items below 40; effect presets below
    // 256; and no level request through BuildCommandFrame.
    const std::function<std::unique_ptr<CSendData>()> refused[] = {
        [this] { return BuildItemFrame(data, 1, 2, 0); }, // inputs A/B are channels 0 and 1
        [this] { return BuildItemFrame(data, 2, 0, 0); }, // input C is addressed as input 2
        [this] { return BuildItemFrame(data, 1, 0, 19); },
        [this] { return BuildItemFrame(data, 3, 0, 18); },
        [this] { return BuildItemFrame(data, 3, 0, 25); },
        [this] { return BuildItemFrame(data, 3, 1, 19); },
        [this] { return BuildItemFrame(data, 4, 8, 0); },
        [this] { return BuildItemFrame(data, 4, -1, 0); },
        [this] { return BuildItemFrame(data, 4, 0, 11); },
        [this] { return BuildItemFrame(data, 5, 0, 0); },
        [] { return BuildNameOrSystemFrame(5, 4, 21); },
        [] { return BuildNameOrSystemFrame(5, 4, -1); },
        [] { return BuildNameOrSystemFrame(6, 40, 0); },
        [] { return BuildNameOrSystemFrame(6, -1, 0); },
        [] { return BuildNameOrSystemFrame(4, 0, 0); },
        [] { return BuildReadFrame(5, 4, 21); },
        [] { return BuildReadFrame(6, 40, 0); },
        [] { return BuildReadFrame(1, 0, 0); },
        [this] { return BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_OUTPUT, 0, 8, ITEM_NONE); },
        [this] { return BuildCommandFrame(data, CMD_WRITE_BLOCK, BLOCK_IN_AB, 0, 0, ITEM_NONE); },
        [this] { return BuildCommandFrame(data, CMD_SAVE_PRESET, 0, 0, 0, 0); },
        [this] { return BuildCommandFrame(data, CMD_SAVE_PRESET, 0, 21, 0, 0); },
        [this] { return BuildCommandFrame(data, CMD_RECALL_PRESET, 0, 21, 0, ITEM_NONE); },
        [this] { return BuildCommandFrame(data, CMD_WRITE_PRESET, 0, 21, 0, 0); },
        [this] { return BuildCommandFrame(data, CMD_WRITE_PRESET, 0, -1, 0, 0); },
        [this] { return BuildCommandFrame(data, CMD_READ_PRESET, 0, 21, 0, ITEM_NONE); },
        [this] { return BuildCommandFrame(data, CMD_EFFECT_PRESET, 3, 256, 0, ITEM_NONE); },
        [this] { return BuildCommandFrame(data, CMD_READ_LEVELS, 0, 0, 0, 0); },
    };
    int row = 0;
    // The row counter names which builder call failed to refuse its arguments.
    for (const auto& build : refused)
        EXPECT_EQ(build(), nullptr) << "row " << row++;
}

TEST_F(FrameBuilders, EveryBuildHasItsOwnBuffer)
{
    const auto first = BuildIdleFrame();
    g_nDeviceId = 9;
    const auto second = BuildIdleFrame();
    // The second build must not reuse the first record's storage, so the first frame keeps id 3
    // after the global id changes to 9.
    EXPECT_NE(first->GetData(), second->GetData());
    EXPECT_EQ(first->GetData()[3], 3);
    EXPECT_EQ(second->GetData()[3], 9);
}

} // namespace
