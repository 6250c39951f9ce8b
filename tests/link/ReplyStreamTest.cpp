// The receiver must not depend on how a link cuts the byte stream.
#include "ParserTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

using namespace parsertest;

namespace {

// Everything one parse can change: the parser's state, the global tables it fills, the queue
// length, the posted messages and how each head ended. The defaulted == lets one comparison check
// all of it.
struct Outcome
{
    DevicePreset received{};
    std::array<int, CCommand::kLevelCount> levels{};
    std::array<DevicePreset, kPresetCount> presets{};
    SysSettings settings{};
    std::array<std::uint16_t, kDeviceIdCount> ids{};
    PresetName currentName{};
    int queued = 0;
    std::vector<Message> messages;
    std::vector<HeadEnd> ends;
    bool operator==(const Outcome&) const = default;
};

// Gives n bytes counting up from seed and wrapping at 256. For example, Image(9, ...) starts 9,
// 10, 11, which lets the test find the preset-2 read through presets[1][0] == 9.
Bytes Image(BYTE seed, std::size_t n)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), seed);
    return b;
}

// A session's worth of replies with noise, a damaged frame, an impossible length and a stray reply.
Bytes Stream()
{
    Bytes badCheck = Frame(CMD_READ_ITEM, BLOCK_NAME, 7, ITEM_NAME, Bytes(16, 'q'));
    // Flipping the second-to-last byte spoils the check, so this name for preset 7 must be
    // dropped.
    badCheck[badCheck.size() - 2] ^= 0xFF;
    Bytes oversize = Frame(CMD_READ_PRESET, 0, 4, ITEM_NONE);
    // The length field is little-endian, so 0x20 in its high byte declares at least 0x2000 payload
    // bytes. The preset-4 read must be rejected, leaving presets[3] at zero.
    oversize[kFrameOffLength + 1] = 0x20;
    return Cat({
        {0x00, 0x13, 0xAA}, // a stray 0x5A would count towards the next frame's start
        Frame(CMD_READ_ITEM, BLOCK_NAME, 1, ITEM_NAME, {'R', 'o', 'o', 'm'}),
        {0xAA, 0x00},
        Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 7, {45, 30, 20, 0, 0, 0, 0, 0}),
        badCheck,
        Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 11, {1, 2, 3, 4, 5, 6, 7, 8}),
        oversize,
        {0x5A, 0x5A, 0x41}, // armed, then disarmed: the frame's own sync bytes start it
        Frame(CMD_READ_PRESET, 0, 2, ITEM_NONE, Image(9, kDevicePresetSize)),
        Frame(CMD_SAVE_PRESET, 0, 2, 0, Bytes(8)),
        Frame(CMD_READ_LEVELS, 0, 0, 0, {1, 14, 30, 4, 5, 6, 7, 8, 9, 10, 11}),
        Frame(CMD_ACK, BLOCK_OUTPUT, 0, 2),
        Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, ITEM_DEVICE_ID, {9}, 9),
        Frame(CMD_EFFECT_PRESET, BLOCK_EFFECT, 3, ITEM_NONE, Image(60, kEffectBlockSize)),
        Frame(CMD_RECALL_PRESET, 0, 6, ITEM_NONE, Image(1, kDevicePresetPayloadSize)),
        {0x5A, 0x5A, 0x01},
    });
}

Outcome Parse(const Bytes& stream, std::size_t split)
{
    // Resets the global tables, so every split starts from the same state and the comparison does
    // not see leftovers from an earlier parse.
    ResetTables();
    RecordingOwner owner;
    Outcome out;
    CCommand cmd;
    cmd.SetOwner(&owner);
    cmd.SetHeadFinishedHook([&out](const HeadFinished& f) { out.ends.push_back(f.end); });
    // The seven requests are queued in the order the stream answers them. The ends come out in
    // this order, and a reply that answers no request does not end the head.
    for (const Bytes& request :
         {Frame(CMD_READ_ITEM, BLOCK_NAME, 1, ITEM_NAME, Bytes(8)), Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 7, Bytes(8)),
          Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 11, Bytes(8)), Frame(CMD_READ_PRESET, 0, 2, ITEM_NONE, Bytes(8)),
          Frame(CMD_READ_LEVELS, 0, 0, 0, Bytes(8)), Frame(CMD_WRITE_ITEM, BLOCK_OUTPUT, 0, 2, Bytes(8)),
          Frame(CMD_RECALL_PRESET, 0, 6, ITEM_NONE, Bytes(8))}) {
        auto record = std::make_unique<CSendData>();
        record->SetData(request);
        record->SetPending(false);
        cmd.AddCommand(std::move(record));
    }
    const std::span<const BYTE> all(stream);
    // The stream is fed in two chunks. A split of 0 makes the first chunk empty, and a split at
    // the full size makes the second chunk empty.
    cmd.AssembleFrame(all.first(split));
    cmd.AssembleFrame(all.subspan(split));

    out.received = cmd.GetReceivedRecord();
    out.levels = cmd.GetLevels();
    out.presets = g_aPresets;
    out.settings = g_sysSettings;
    out.ids = g_aDeviceIds;
    out.currentName = g_szCurrentPresetName;
    out.queued = cmd.GetCount();
    out.messages = owner.Received();
    return out;
}

TEST(ReplyStream, EveryTwoChunkSplitGivesTheWholeStreamsResult)
{
    const Bytes stream = Stream();
    const Outcome whole = Parse(stream, stream.size());

    // The whole stream did what it should, so equality below means something.
    EXPECT_EQ(whole.queued, 0);
    EXPECT_EQ(whole.ends,
              (std::vector<HeadEnd>{HeadEnd::Answered, HeadEnd::Answered, HeadEnd::Answered, HeadEnd::Answered,
                                    HeadEnd::Answered, HeadEnd::Acknowledged, HeadEnd::Answered}));
    EXPECT_EQ(whole.presets[0][kPresetNameOffset], 'R');
    // Preset 7's name came in the damaged frame, so its name stays zero. Table index n holds
    // preset n+1.
    EXPECT_EQ(whole.presets[6][kPresetNameOffset], 0);
    EXPECT_EQ(whole.presets[1][0], 9);
    EXPECT_EQ(whole.presets[3][0], 0);
    EXPECT_EQ(whole.settings[kSysEffectVolumeByte], 45);
    EXPECT_EQ(whole.settings[kSysValue11Byte], 1);
    EXPECT_EQ(whole.levels[1], 11);
    EXPECT_EQ(whole.ids[8], 9);
    // The recall of preset 6 arrives last and overwrites the received record from the read of
    // preset 2. Image(1, ...) puts 1 at byte 0 and 1+offset at any later offset.
    EXPECT_EQ(whole.received[0], 1); // the recalled program, effect block included, came last
    EXPECT_EQ(whole.received[kEffectBlockOffset], static_cast<BYTE>(1 + kEffectBlockOffset));
    EXPECT_EQ(whole.messages,
              (std::vector<Message>{{WM_SYSTEM_VALUES_RECEIVED, 0, 0},
                                    {WM_METERS_RECEIVED, 0, 0},
                                    {WM_EFFECT_BLOCK_RECEIVED, 0, 0},
                                    {WM_TRANSFER_DONE, 0, 0},
                                    {WM_DEVICE_PRESET_RECEIVED, 6, 0},
                                    {WM_TRANSFER_DONE, 6, 0}}));

    // Tries every split point from 0 to size-1. The ASSERT stops at the first split that differs
    // and reports where it was.
    for (std::size_t split = 0; split < stream.size(); ++split) {
        const Outcome parts = Parse(stream, split);
        ASSERT_TRUE(parts == whole) << "split at " << split;
    }
}

} // namespace
