/*
 * Tests how CCommand turns incoming bytes into frames and what each accepted frame changes: level
 * values, stored presets, the received record, system settings, device IDs, queued requests and
 * posted messages. Each fixture test drives one CCommand whose owner is a RecordingOwner that
 * collects posted messages, and whose head-finished hook copies every HeadFinished report into
 * finished. A test queues requests first, marked written or pending, and then feeds replies. A
 * reply removes the queue head only when that head is marked written and the reply matches it.
 * Data carried by a reply is stored whether or not it ends a request.
 */
#include "ParserTestUtil.h"

#include "model/FrameBuilders.h"
#include "platform/Language.h"
#include "platform/LinkSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

using namespace parsertest;

namespace {

// Builds an n-byte payload whose bytes count up from fill and wrap at 256, so every offset holds a
// value a test can predict; for example, Program(2)[1207] is (2 + 1207) mod 256 = 185.
Bytes Program(BYTE fill, std::size_t n = kDevicePresetPayloadSize)
{
    Bytes p(n);
    // std::iota on BYTE elements wraps modulo 256, so payloads longer than 256 bytes repeat the
    // pattern instead of overflowing.
    std::iota(p.begin(), p.end(), fill);
    return p;
}

// Fixture that gives each test one CCommand, its recording owner and the list of finished-head
// reports, in the state a connected link would leave them.
class ReplyParser : public ::testing::Test
{
protected:
    // The parser writes into process-wide tables, so ResetTables runs before the owner and hook
    // are bound; otherwise one test's stored presets or settings would show up in the next.
    void SetUp() override
    {
        ResetTables();
        cmd.SetOwner(&owner);
        // The hook captures this and pushes a copy of each report, so tests can check the end kind
        // and marks after the queue entry itself is gone.
        cmd.SetHeadFinishedHook([this](const HeadFinished& f) { finished.push_back(f); });
    }

    // Queues a request as the pumps would leave it: written unless told otherwise.
    CSendData* Queue(const Bytes& request, bool written = true)
    {
        // Ownership of the record passes to cmd; the returned raw pointer lets a test set marks
        // such as lastWrite or pending on the record while it is still queued.
        auto record = std::make_unique<CSendData>();
        record->SetData(request);
        // Pending means not yet on the wire; the tests show that a pending head is never ended by
        // a reply.
        record->SetPending(!written);
        CSendData* raw = record.get();
        cmd.AddCommand(std::move(record));
        return raw;
    }
    // Hands over the whole buffer in one call, so several frames or a split sync sequence in bytes
    // are parsed exactly as one read from the link.
    void Feed(const Bytes& bytes) { cmd.AssembleFrame(std::span<const BYTE>(bytes)); }

    // Declared before owner and finished, so it is destroyed after them.
    CCommand cmd;
    RecordingOwner owner;
    std::vector<HeadFinished> finished;
};

// A levels reply with eleven values, four of them above their range so that clamping shows: 15 and
// 40 at indices 1 and 3, and 28 and 255 at indices 8 and 9.
const Bytes kLevels = Frame(CMD_READ_LEVELS, 0, 0, 0, {3, 15, 20, 40, 0, 11, 16, 27, 28, 255, 5});
// Request whose payload is eight zero bytes; only its command code matters for matching the levels
// reply.
const Bytes kLevelsRequest = Frame(CMD_READ_LEVELS, 0, 0, 0, Bytes(8));

TEST_F(ReplyParser, FrameStartNeedsTwoSyncBytesThenAThird)
{
    // kLevels without its first three bytes, so each case's prefix alone decides whether a frame
    // start is found before the rest of the frame.
    const Bytes tail(kLevels.begin() + 3, kLevels.end());
    struct Case
    {
        const char* what;
        Bytes prefix;
        bool parsed;
    };
    const Case cases[] = {
        {"count ignores other bytes before arming", {0x00, 0x5A, 0x13, 0x5A, 0x5A}, true},
        {"other byte ends the armed state", {0x5A, 0x5A, 0x41, 0x5A, 0x5A, 0x5A}, true},
        {"0xAA keeps it armed", {0x5A, 0x5A, 0xAA, 0x5A}, true},
        {"0xAA twice keeps it armed", {0x5A, 0x5A, 0xAA, 0xAA, 0x5A}, true},
        {"disarmed and only one counted", {0x5A, 0x5A, 0x41, 0x5A}, false},
        {"two sync bytes only", {0x5A, 0x5A}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new CCommand per case, so the sync count armed by one case cannot carry over into the
        // next.
        CCommand fresh;
        fresh.AssembleFrame(std::span<const BYTE>(Cat({c.prefix, tail})));
        // 3 is kLevels' first value and lies in range, so it is stored unchanged; 0 means the
        // frame was never recognised.
        const int expected = c.parsed ? 3 : 0;
        EXPECT_EQ(fresh.GetLevels()[0], expected);
    }
}

TEST_F(ReplyParser, AcknowledgeEndsAWrittenWriteAndPostsNothing)
{
    // Preset 3 in the write matches the preset field of the ACK fed below.
    CSendData* head = Queue(Frame(CMD_WRITE_PRESET, 0, 3, 0, Program(0)));
    head->SetLastWrite(true);
    head->SetLongWait(true);
    // A pending entry behind the head shows that one ACK ends only the head and does not run on to
    // the next request.
    Queue(kLevelsRequest, false);
    Feed(Frame(CMD_ACK, 0, 3, 0));
    EXPECT_EQ(cmd.GetCount(), 1);
    EXPECT_EQ(cmd.GetHead()->GetCommand(), CMD_READ_LEVELS);
    // An acknowledgment ends the request but posts nothing to the owner; only the hook learns of
    // it.
    EXPECT_TRUE(owner.Received().empty());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].end, HeadEnd::Acknowledged);
    EXPECT_EQ(finished[0].command, CMD_WRITE_PRESET);
    EXPECT_EQ(finished[0].preset, 3);
    // The lastWrite and longWait marks set on the record travel into the report, so a hook can
    // tell what kind of request just ended.
    EXPECT_TRUE(finished[0].lastWrite);
    EXPECT_TRUE(finished[0].longWait);
    EXPECT_FALSE(finished[0].lastRead);
}

TEST_F(ReplyParser, AReplyNeverEndsAnUnwrittenHead)
{
    // Unwritten head: neither the NAK nor the matching levels reply may end it.
    Queue(kLevelsRequest, false);
    Feed(Frame(CMD_NAK, 0, 0, 0));
    Feed(kLevels);
    EXPECT_EQ(cmd.GetCount(), 1);
    EXPECT_TRUE(finished.empty());
    // 15 arrives at index 1 and is held to 11, which shows the payload was stored even though no
    // request ended.
    EXPECT_EQ(cmd.GetLevels()[1], 11); // stored all the same

    // After MarkHeadWritten, the same reply now ends the head.
    cmd.MarkHeadWritten(); // a link that keeps the pending mark tells it this way
    Feed(kLevels);
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(ReplyParser, LateDuplicateReplyLeavesTheNextFrame)
{
    // Preset 5's read is written and preset 6's read is pending behind it.
    Queue(Frame(CMD_READ_PRESET, 0, 5, ITEM_NONE, Bytes(8)));
    Queue(Frame(CMD_READ_PRESET, 0, 6, ITEM_NONE, Bytes(8)), false);
    const Bytes reply = Frame(CMD_READ_PRESET, 0, 5, ITEM_NONE, Program(1));
    // The reply arrives twice in one read: the first copy ends preset 5's read, and the second
    // must not end preset 6's.
    Feed(Cat({reply, reply}));
    ASSERT_EQ(cmd.GetCount(), 1);
    // The preset byte of the remaining head's request confirms it is preset 6's read.
    EXPECT_EQ(cmd.GetHead()->GetData()[kFrameOffPreset], 6);
    // Even once written, preset 6's read is not answered by preset 5's data.
    cmd.GetHead()->SetPending(false);
    // Preset 6's read is now written, yet a reply for preset 5 still does not end it, because the
    // preset numbers differ.
    Feed(reply);
    EXPECT_EQ(cmd.GetCount(), 1);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].end, HeadEnd::Answered);
    // Preset n is stored at index n - 1; Program(1) puts 1 + 100 = 101 at byte 100.
    EXPECT_EQ(g_aPresets[4][100], 101);
}

TEST_F(ReplyParser, RefusalEndsAnyWrittenHead)
{
    // Recall of preset 4 marked lastRead; the NAK below names preset 9 and still ends it.
    CSendData* head = Queue(Frame(CMD_RECALL_PRESET, 0, 4, ITEM_NONE, Bytes(8)));
    head->SetLastRead(true);
    // A NAK ends a written head whatever its preset field holds, unlike an ACK or a data reply.
    Feed(Frame(CMD_NAK, 0, 9, 0));
    EXPECT_EQ(cmd.GetCount(), 0);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].end, HeadEnd::Refused);
    EXPECT_TRUE(finished[0].lastRead);
    EXPECT_TRUE(owner.Received().empty());
}

TEST_F(ReplyParser, SaveCodeReplyIsIgnoredAndTheReceiverStaysReady)
{
    Queue(Frame(CMD_SAVE_PRESET, 0, 2, 0, Bytes(8)));
    // A frame bearing the save code as a reply is skipped and leaves the save request queued.
    Feed(Frame(CMD_SAVE_PRESET, 0, 2, 0, Bytes(8)));
    EXPECT_EQ(cmd.GetCount(), 1);
    // The ACK that follows is parsed normally, which shows the skipped frame left the receiver
    // waiting for a new frame start.
    Feed(Frame(CMD_ACK, 0, 2, 0));
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(ReplyParser, BadEndOrCheckByteChangesNothing)
{
    Queue(kLevelsRequest);
    Bytes badCheck = kLevels;
    // Flipping the lowest bit of the second-to-last byte spoils the check byte.
    badCheck[badCheck.size() - 2] ^= 0x01;
    Bytes badEnd = kLevels;
    // Replacing the last byte spoils the end byte; a frame is rejected as a whole in both cases.
    badEnd.back() = 0xAB;
    Feed(badCheck);
    Feed(badEnd);
    EXPECT_EQ(cmd.GetCount(), 1);
    // Level 0 would be 3 had either frame been taken.
    EXPECT_EQ(cmd.GetLevels()[0], 0);
    EXPECT_TRUE(owner.Received().empty());
    // The good frame after two rejected ones is parsed, so a rejection leaves the receiver ready
    // for the next frame start.
    Feed(kLevels); // and the next good frame is taken
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(ReplyParser, LevelsAreClampedPerRange)
{
    Queue(kLevelsRequest);
    Feed(kLevels);
    // Index 1 is held to 11 (15 becomes 11) and indices 3, 8 and 9 are held to 27 (40, 28 and 255
    // become 27); the other values are already in range.
    const std::array<int, 11> expected{3, 11, 20, 27, 0, 11, 16, 27, 27, 27, 5};
    EXPECT_EQ(cmd.GetLevels(), expected);
    // A levels reply posts WM_METERS_RECEIVED with both parameters zero, besides ending the
    // request.
    EXPECT_EQ(owner.Received(), (std::vector<Message>{{WM_METERS_RECEIVED, 0, 0}}));
    EXPECT_EQ(cmd.GetCount(), 0);
}

TEST_F(ReplyParser, ProgramVolumesAreLoweredToTheMaximaButStoredPresetsAreNot)
{
    // Sets the three volume maxima that a received program is lowered to.
    g_sysSettings[kSysMusicVolumeByte] = 40;
    g_sysSettings[kSysMicVolumeByte] = 30;
    g_sysSettings[kSysEffectVolumeByte] = 20;
    Bytes program = Program(0);
    // Bytes 8 and 160 exceed the 40 set as the music maximum, byte 312 exceeds 30 and byte 462
    // exceeds 20; byte 9 at 39 is below its limit.
    program[8] = program[160] = 45;
    program[312] = 31;
    program[462] = 21;
    program[9] = 39;

    Queue(Frame(CMD_RECALL_PRESET, 0, 7, ITEM_NONE, Bytes(8)));
    // A recall reply fills the received record, lowers the volume bytes to the maxima and posts
    // two messages carrying preset 7.
    Feed(Frame(CMD_RECALL_PRESET, 0, 7, ITEM_NONE, program));
    const DevicePreset& rec = cmd.GetReceivedRecord();
    EXPECT_EQ(rec[8], 40);
    EXPECT_EQ(rec[160], 40);
    EXPECT_EQ(rec[312], 30);
    EXPECT_EQ(rec[462], 20);
    // 39 is already under 40, so it is kept.
    EXPECT_EQ(rec[9], 39);
    // Bytes outside the volume positions are copied as received.
    EXPECT_EQ(rec[1000], program[1000]);
    EXPECT_EQ(owner.Received(), (std::vector<Message>{{WM_DEVICE_PRESET_RECEIVED, 7, 0}, {WM_TRANSFER_DONE, 7, 0}}));
    EXPECT_EQ(cmd.GetCount(), 0);

    // A read of stored preset 5 keeps the raw 45 and 21 and posts nothing; only the record shown
    // to the user is lowered.
    Feed(Frame(CMD_READ_PRESET, 0, 5, ITEM_NONE, program));
    EXPECT_EQ(g_aPresets[4][8], 45);
    EXPECT_EQ(g_aPresets[4][462], 21);
    EXPECT_EQ(owner.Received().size(), 2u); // presets 1-19 report nothing

    // Preset 0 goes into the received record rather than the table, so it is lowered like a
    // recall.
    Feed(Frame(CMD_READ_PRESET, 0, 0, ITEM_NONE, program));
    EXPECT_EQ(cmd.GetReceivedRecord()[8], 40);
    // Delivered before the next reply, as the event loop would: a transfer-done equal to one still waiting
    // would not be queued a second time.
    owner.Received();
    // Preset 20 is stored raw at index 19 and posts WM_ALL_PRESETS_RECEIVED with 20 and another
    // transfer-done with 0; that second transfer-done appears only because the earlier one was
    // delivered first.
    Feed(Frame(CMD_READ_PRESET, 0, 20, ITEM_NONE, program));
    EXPECT_EQ(g_aPresets[19][8], 45);
    EXPECT_EQ(owner.Received(),
              (std::vector<Message>{{WM_DEVICE_PRESET_RECEIVED, 7, 0},
                                    {WM_TRANSFER_DONE, 7, 0},
                                    {WM_DEVICE_PRESET_RECEIVED, 0, 0},
                                    {WM_TRANSFER_DONE, 0, 0},
                                    {WM_ALL_PRESETS_RECEIVED, 20, 0},
                                    {WM_TRANSFER_DONE, 0, 0}}));
}

TEST_F(ReplyParser, ImagePayloadsAreCopiedOnlyAsFarAsTheyFit)
{
    // The name travels apart: a 1,208-byte image keeps the stored name, a full one replaces it, and
    // a longer payload never reaches past the entry.
    PresetName name{'K', 'e', 'e', 'p'};
    // Preset 3's name bytes are preset first so the test can tell whether the image copy reaches
    // them.
    std::copy(name.begin(), name.end(), PresetNameBytes(3));
    // A payload of kDevicePresetPayloadSize bytes ends before the name, so 'K' survives.
    Feed(Frame(CMD_READ_PRESET, 0, 3, ITEM_NONE, Program(2)));
    EXPECT_EQ(PresetNameBytes(3)[0], 'K');
    // The image's last byte holds (2 + 1207) mod 256.
    EXPECT_EQ(g_aPresets[2][1207], static_cast<BYTE>(2 + 1207));

    // A payload of kDevicePresetSize bytes also covers the name; byte 1208 of the payload becomes
    // the name's first byte.
    Feed(Frame(CMD_READ_PRESET, 0, 3, ITEM_NONE, Program(5, kDevicePresetSize)));
    EXPECT_EQ(PresetNameBytes(3)[0], static_cast<BYTE>(5 + 1208));
    // Preset 4's entry at index 3 stays zero, so the full payload did not run into the next entry.
    EXPECT_EQ(g_aPresets[3][0], 0);

    // A truncated image is not stored at all.
    Feed(Frame(CMD_READ_PRESET, 0, 3, ITEM_NONE, Bytes(100, 0xEE)));
    // A truncated recall image is also rejected: the record stays zero and nothing is posted.
    Feed(Frame(CMD_RECALL_PRESET, 0, 1, ITEM_NONE, Bytes(100, 0xEE)));
    // Byte 0 still holds the 5 written by Program(5), so the 100-byte image was not stored.
    EXPECT_EQ(g_aPresets[2][0], 5);
    EXPECT_EQ(cmd.GetReceivedRecord()[0], 0);
    EXPECT_TRUE(owner.Received().empty());
    // Presets outside 1-20 are ignored.
    const auto before = g_aPresets;
    // Preset 21 lies beyond the table, so the whole table must compare equal afterwards.
    Feed(Frame(CMD_READ_PRESET, 0, 21, ITEM_NONE, Program(9)));
    EXPECT_EQ(g_aPresets, before);
}

TEST_F(ReplyParser, NamesGoToTheirPresetOrTheCurrentProgram)
{
    // Name reads use the name block and item; a 16-byte name fills the name field exactly.
    Queue(Frame(CMD_READ_ITEM, BLOCK_NAME, 4, ITEM_NAME, Bytes(8)));
    const Bytes full{'S', 'o', 'n', 'g', ' ', 'r', 'o', 'o', 'm', ' ', 'n', 'u', 'm', 'b', 'e', 'r'};
    Feed(Frame(CMD_READ_ITEM, BLOCK_NAME, 4, ITEM_NAME, full));
    EXPECT_TRUE(std::equal(full.begin(), full.end(), PresetNameBytes(4)));
    EXPECT_EQ(cmd.GetCount(), 0);

    // A short name leaves nothing of the longer one behind.
    Feed(Frame(CMD_READ_ITEM, BLOCK_NAME, 4, ITEM_NAME, {'H', 'i'}));
    // A two-byte name is stored and the remaining 14 bytes are zeroed, so no tail of the earlier
    // name is left.
    EXPECT_EQ(PresetNameBytes(4)[1], 'i');
    EXPECT_TRUE(std::all_of(PresetNameBytes(4) + 2, PresetNameBytes(4) + 16, [](BYTE b) { return b == 0; }));

    // Preset 0 names go to g_szCurrentPresetName; the 20-byte payload is cut to the name's size.
    Feed(Frame(CMD_READ_ITEM, BLOCK_NAME, 0, ITEM_NAME, Bytes(20, 'x')));
    PresetName xs;
    xs.fill('x');
    EXPECT_EQ(g_szCurrentPresetName, xs);
    // Preset 1's name byte stays zero, so the current-name copy did not spill into the table.
    EXPECT_EQ(g_aPresets[0][kPresetNameOffset], 0); // did not run into another field

    const auto before = g_aPresets;
    // Preset 21 is outside 1 to 20: the table is unchanged and no message is posted.
    Feed(Frame(CMD_READ_ITEM, BLOCK_NAME, 21, ITEM_NAME, full));
    EXPECT_EQ(g_aPresets, before);
    EXPECT_TRUE(owner.Received().empty());
}

TEST_F(ReplyParser, SystemParametersLandInTheirBytes)
{
    struct Case
    {
        int item;
        Bytes payload;
        std::size_t offset;
        Bytes stored;
    };
    // Items 3, 4 and 6 store one byte each, items 7 to 9 store three, item 10 stores eight, and
    // item 39 lands at byte 39; a payload shorter than the span fills the rest with zeros.
    const Case cases[] = {
        {4, {2, 9, 9, 9, 9, 9, 9, 9}, kSysPanelLockByte, {2}},
        {7, {50, 20, 10, 0, 0, 0, 0, 0}, kSysEffectVolumeByte, {50, 20, 10}},
        {8, {40, 30, 20, 0, 0, 0, 0, 0}, kSysMicVolumeByte, {40, 30, 20}},
        {9, {45, 35, 25}, kSysMusicVolumeByte, {45, 35, 25}},
        {9, {44}, kSysMusicVolumeByte, {44, 0, 0}}, // short: no stale bytes left
        {10, {1, 2, 3, 4, 5, 6, 7, 8}, kSysValue10Byte, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, {2, 0, 0, 0, 0, 0, 0, 0}, kSysModeByte, {2}},
        {6, {0x21, 0, 0, 0, 0, 0, 0, 0}, kSysSourceByte, {0x21}},
        {39, {77}, 39, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Filling every byte with 0xEE makes any byte written outside the expected span show up in
        // the loop below.
        g_sysSettings.fill(0xEE);
        Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, static_cast<BYTE>(c.item), c.payload));
        for (std::size_t i = 0; i < kSysSettingsSize; ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.stored.size();
            // For example, item 9 with payload {44} gives byte kSysMusicVolumeByte 44 and the next
            // two bytes 0, while every other byte stays 0xEE.
            EXPECT_EQ(g_sysSettings[i], inside ? c.stored[i - c.offset] : 0xEE) << "byte " << i;
        }
    }
    // No system parameter reply in this list posts a message.
    EXPECT_TRUE(owner.Received().empty());
}

// Volumes are held where they arrive: the maximum to the volumes' range 0-50, the current and the start
// volume to the maximum, so no screen shows, and no write sends back, a value out of range.
TEST_F(ReplyParser, VolumesFromTheProcessorAreHeldToTheirRange)
{
    struct Case
    {
        Bytes payload;
        Bytes stored;
    };
    // Traced: {40, 255, 90} keeps the maximum 40 and holds the current and start values to it,
    // giving {40, 40, 40}; {0, 9, 9} gives all zeros; {200} holds the maximum to 50 and zero-fills
    // the two missing bytes.
    const Case cases[] = {
        {{255, 255, 255, 0, 0, 0, 0, 0}, {50, 50, 50}},
        {{51, 30, 51}, {50, 30, 50}},
        {{255, 30, 255}, {50, 30, 50}},
        {{40, 255, 90}, {40, 40, 40}},
        {{40, 41, 39}, {40, 40, 39}},
        {{0, 9, 9}, {0, 0, 0}},
        {{200}, {50, 0, 0}},
        {{50, 50, 50}, {50, 50, 50}},
    };
    // Every case runs for each of the three volume parameters, mapping the first byte offset to
    // its item code.
    for (const std::size_t first : {kSysEffectVolumeByte, kSysMicVolumeByte, kSysMusicVolumeByte}) {
        const auto param = static_cast<BYTE>(first == kSysEffectVolumeByte    ? SYS_EFFECT_VOLUME
                                                 : first == kSysMicVolumeByte ? SYS_MIC_VOLUME
                                                                              : SYS_MUSIC_VOLUME);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "parameter " << int{param} << ", " << int{c.payload[0]});
            // Resetting before each case gives a known baseline, so bytes outside the three must
            // equal before.
            ResetSysSettings();
            const SysSettings before = g_sysSettings;
            Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, param, c.payload));
            for (std::size_t i = 0; i < kSysSettingsSize; ++i) {
                const bool inside = i >= first && i < first + 3;
                EXPECT_EQ(g_sysSettings[i], inside ? c.stored[i - first] : before[i]) << "byte " << i;
            }
        }
    }
}

TEST_F(ReplyParser, LanguageIsReportedNotStoredAndItem11NormalisesTheSelector)
{
    // A written read of item 0 is queued ahead of a pending read of item 11.
    Queue(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 0, Bytes(8)));
    Queue(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 11, Bytes(8)));
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0}));
    // The item 0 reply changes no setting byte; it is only reported, with the language 1 as
    // lParam.
    EXPECT_EQ(g_sysSettings, StartSysSettings());
    EXPECT_EQ(cmd.GetCount(), 1);

    g_sysSettings[kSysSourceByte] = 0x44;
    // Marks the item 11 read as written so its reply can end it.
    cmd.GetHead()->SetPending(false);
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 11, {8, 7, 6, 5, 4, 3, 2, 1}));
    // Item 11 stores its eight bytes at kSysValue11Byte and also resets the source selector from
    // 0x44 to 0x00.
    EXPECT_EQ(g_sysSettings[kSysSourceByte], 0x00);
    EXPECT_EQ(g_sysSettings[kSysValue11Byte], 8);
    EXPECT_EQ(g_sysSettings[kSysValue11Byte + 7], 1);
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_EQ(owner.Received(),
              (std::vector<Message>{{WM_DEVICE_LANGUAGE_RECEIVED, 0, 1}, {WM_SYSTEM_VALUES_RECEIVED, 0, 0}}));
}

TEST_F(ReplyParser, ParameterRepliesOutsideTheirRangesAreIgnored)
{
    // Item 40 lies past the last stored item, 39, so its reply stores nothing and its request
    // stays queued.
    Queue(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 40, Bytes(8)));
    const auto before = g_sysSettings;
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 40, {5}));
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 200, {5}));
    // An empty payload for item 5 is ignored, as is an unknown block number 7 in the next frame.
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 5, {}));
    Feed(Frame(CMD_READ_ITEM, 7, 0, 5, {5}));
    EXPECT_EQ(g_sysSettings, before);
    EXPECT_EQ(cmd.GetCount(), 1);
}

TEST_F(ReplyParser, DeviceIdRepliesFillTheTableWithinOneTo250)
{
    // The table is zeroed so only the IDs accepted below appear.
    g_aDeviceIds.fill(0);
    // Each reply carries the ID both as its payload and as Frame's last argument; 0, 251 and 255
    // fall outside 1 to 250 and are dropped.
    for (const BYTE id : {BYTE{7}, BYTE{0}, BYTE{251}, BYTE{255}, BYTE{1}})
        Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, ITEM_DEVICE_ID, {id}, id));
    for (int i = 1; i <= kDeviceIdCount; ++i)
        EXPECT_EQ(g_aDeviceIds[static_cast<std::size_t>(i - 1)], (i == 7 || i == 1) ? i : 0) << i;
}

TEST_F(ReplyParser, Id250EndsTheSearchOnlyWhileASearchWindowIsSet)
{
    const Bytes reply = Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, ITEM_DEVICE_ID, {250}, 250);
    // Without a search window, ID 250 is stored but posts nothing to the owner.
    Feed(reply);
    EXPECT_TRUE(owner.Received().empty());

    RecordingOwner search;
    cmd.SetSearchWnd(&search);
    // With a search window set, ID 250 sends WM_ID_SEARCH_DONE with 1 to that window.
    Feed(reply);
    // Sent: there before any posted event is delivered.
    EXPECT_EQ(search.messages, (std::vector<Message>{{WM_ID_SEARCH_DONE, 1, 0}}));
    // ID 249 is stored but does not end the search, so the window gets no second message.
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, ITEM_DEVICE_ID, {249}, 249));
    EXPECT_EQ(search.messages.size(), 1u);
    EXPECT_TRUE(owner.Received().empty());
    // ID 250 was stored at index 249 like any other ID.
    EXPECT_EQ(g_aDeviceIds[249], 250);
}

TEST_F(ReplyParser, EffectBlockOnlyForBlock3WithItsVolumeLowered)
{
    // Sets the effect maximum that byte 6 of the block is lowered to.
    g_sysSettings[kSysEffectVolumeByte] = 25;
    Bytes block = Program(10, kEffectBlockSize);
    block[6] = 30;
    Queue(Frame(CMD_EFFECT_PRESET, BLOCK_EFFECT, 2, ITEM_NONE, Bytes(8)));
    // Block number 4 is not the effect block, so nothing is stored and the request stays queued.
    Feed(Frame(CMD_EFFECT_PRESET, 4, 2, ITEM_NONE, block));
    EXPECT_EQ(cmd.GetReceivedRecord()[kEffectBlockOffset], 0);
    EXPECT_EQ(cmd.GetCount(), 1);

    Feed(Frame(CMD_EFFECT_PRESET, BLOCK_EFFECT, 2, ITEM_NONE, block));
    const DevicePreset& rec = cmd.GetReceivedRecord();
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 6, rec.begin() + kEffectBlockOffset));
    // 30 exceeds the maximum of 25 and is lowered; the other bytes are copied as they came.
    EXPECT_EQ(rec[kEffectBlockOffset + 6], 25);
    EXPECT_EQ(rec[kEffectBlockOffset + 47], block[47]);
    // The copy stops at byte 48 of the region, which the test names as the first output block.
    EXPECT_EQ(rec[kEffectBlockOffset + 48], 0); // the first output block is untouched
    EXPECT_EQ(cmd.GetCount(), 0);
    // An effect block posts its own message followed by a transfer-done, both with zero
    // parameters.
    EXPECT_EQ(owner.Received(), (std::vector<Message>{{WM_EFFECT_BLOCK_RECEIVED, 0, 0}, {WM_TRANSFER_DONE, 0, 0}}));
}

TEST_F(ReplyParser, RecordDefaultsForceCrossoverKindAndSlope)
{
    // Fills the record with 0x11 so only the bytes SetRecordDefaults writes change.
    Feed(Frame(CMD_RECALL_PRESET, 0, 1, ITEM_NONE, Bytes(kDevicePresetPayloadSize, 0x11)));
    const DevicePreset& rec = cmd.SetRecordDefaults();
    // Blocks start at 0, 152, 304 and 456; in each, bytes 18 and 22 become 2 and bytes 19 and 23
    // become 3, while neighbours 17 and 24 keep 0x11.
    for (const std::size_t block : {std::size_t{0}, std::size_t{152}, std::size_t{304}, std::size_t{456}}) {
        EXPECT_EQ(rec[block + 18], 2);
        EXPECT_EQ(rec[block + 22], 2);
        EXPECT_EQ(rec[block + 19], 3);
        EXPECT_EQ(rec[block + 23], 3);
        EXPECT_EQ(rec[block + 17], 0x11);
        EXPECT_EQ(rec[block + 24], 0x11);
    }
    // The block at 504 is not among the four, so it keeps the received value.
    EXPECT_EQ(rec[504 + 18], 0x11); // outputs keep theirs
}

TEST_F(ReplyParser, OversizeLengthResynchronisesOnTheNextFrame)
{
    Queue(kLevelsRequest);
    // Lengths just above kDevicePresetSize and far beyond it, up to the largest value the two-byte
    // field can hold.
    for (const int length : {int{kDevicePresetSize} + 1, 1987, 0xFFFF}) {
        SCOPED_TRACE(length);
        Bytes junk = Frame(CMD_READ_PRESET, 0, 0, ITEM_NONE);
        // The length field is little-endian: low byte at kFrameOffLength, high byte after it.
        junk[kFrameOffLength] = static_cast<BYTE>(length & 0xFF);
        junk[kFrameOffLength + 1] = static_cast<BYTE>(length >> 8);
        // The oversize frame and the 40 junk bytes must be skipped until the real levels frame's
        // start is found.
        Feed(Cat({junk, Bytes(40, 0x11), kLevels}));
        EXPECT_EQ(cmd.GetLevels()[0], 3);
        EXPECT_EQ(cmd.GetCount(), 0);
        // Requeues the levels request so the next length starts from the same queue.
        Queue(kLevelsRequest);
        CCommand other; // the largest real reply still fits
        other.AssembleFrame(
            std::span<const BYTE>(Frame(CMD_RECALL_PRESET, 0, 0, ITEM_NONE, Program(3, kDevicePresetSize))));
        // A separate CCommand shows a recall payload of exactly kDevicePresetSize is still
        // accepted, so the limit sits between it and the lengths above.
        EXPECT_EQ(other.GetReceivedRecord()[kPresetNameOffset], static_cast<BYTE>(3 + kPresetNameOffset));
    }
}

TEST_F(ReplyParser, FramesFollowingInOneReadAreAllParsed)
{
    Queue(Frame(CMD_WRITE_ITEM, BLOCK_OUTPUT, 0, 3, Bytes(8)));
    Queue(kLevelsRequest);
    // Three frames in one read: the ACK ends the write item, the levels reply ends the levels
    // read, and the name is stored with no request left to end.
    Feed(Cat({Frame(CMD_ACK, BLOCK_OUTPUT, 0, 3), kLevels, Frame(CMD_READ_ITEM, BLOCK_NAME, 2, ITEM_NAME, {'A'})}));
    EXPECT_EQ(cmd.GetCount(), 0);
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(PresetNameBytes(2)[0], 'A');
}

TEST_F(ReplyParser, RawBufferAndNetworkIntakeRunTheSameSteps)
{
    // Copies a frame straight into the receive buffer, the path used when the link reads into it
    // directly.
    std::copy(kLevels.begin(), kLevels.end(), cmd.GetRawBuffer());
    // The byte-count form returns 1 after parsing, and index 3's 40 is stored as 27.
    EXPECT_EQ(cmd.AssembleFrame(static_cast<int>(kLevels.size())), 1);
    EXPECT_EQ(cmd.GetLevels()[3], 27);

    CCommand net;
    const Bytes name = Frame(CMD_READ_ITEM, BLOCK_NAME, 9, ITEM_NAME, {'N'});
    // The name frame split after five bytes is kept across calls and completed by the second call.
    EXPECT_EQ(net.OnNetBytes(name.data(), 5), 1);
    EXPECT_EQ(net.OnNetBytes(name.data() + 5, static_cast<int>(name.size()) - 5), 1);
    EXPECT_EQ(PresetNameBytes(9)[0], 'N');
    // A null pointer and negative or over-large counts each return 1 in the cases shown, without
    // parsing anything.
    EXPECT_EQ(net.OnNetBytes(nullptr, 3), 1);
    EXPECT_EQ(net.AssembleFrame(-4), 1);
    EXPECT_EQ(net.AssembleFrame(CCommand::kBufferSize + 1000), 1);
}

TEST_F(ReplyParser, LinksEndingTheHeadReportItWithItsMarks)
{
    // Three entries: the head marked lastRead, a preset read marked lastWrite, and a plain levels
    // read.
    CSendData* first = Queue(kLevelsRequest);
    first->SetLastRead(true);
    Queue(Frame(CMD_READ_PRESET, 0, 1, ITEM_NONE, Bytes(8)))->SetLastWrite(true);
    Queue(kLevelsRequest);
    // RemoveHead returns how many entries remain and reports the head as Dropped.
    EXPECT_EQ(cmd.RemoveHead(), 2);
    // ClearQueue empties the queue but reports only the entry at the head, as Cleared; the third
    // entry gets no report.
    cmd.ClearQueue();
    EXPECT_EQ(cmd.GetCount(), 0);
    // Clearing or removing from an empty queue reports nothing, and RemoveHead returns 0.
    cmd.ClearQueue();
    EXPECT_EQ(cmd.RemoveHead(), 0);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].end, HeadEnd::Dropped);
    EXPECT_TRUE(finished[0].lastRead);
    EXPECT_EQ(finished[1].end, HeadEnd::Cleared);
    EXPECT_EQ(finished[1].command, CMD_READ_PRESET);
    EXPECT_TRUE(finished[1].lastWrite);
}

TEST_F(ReplyParser, HookMayQueueTheNextFrame)
{
    // The hook queues a pending request only after the ended head has already left the queue, so
    // GetCount is 0 inside it.
    cmd.SetHeadFinishedHook([this](const HeadFinished&) {
        if (cmd.GetCount() == 0)
            Queue(kLevelsRequest, false);
    });
    Queue(kLevelsRequest);
    Feed(kLevels);
    // The new pending request is the head, so the hook may safely add to the queue while a reply
    // is being handled.
    EXPECT_EQ(cmd.GetCount(), 1);
    EXPECT_TRUE(cmd.GetHead()->IsPending());
}

TEST(CommandObject, IsTheProcessWideOneAndResetsTheDeviceIds)
{
    // Zeroed first so the constructor's filling is what the checks see.
    g_aDeviceIds.fill(0);
    {
        CCommand cmd;
        EXPECT_EQ(g_pCommand, &cmd);
        // Construction fills ID i at index i - 1 for 1 to 250 and makes this object g_pCommand.
        EXPECT_EQ(g_aDeviceIds[0], 1);
        EXPECT_EQ(g_aDeviceIds[249], 250);
    }
    // Destruction clears g_pCommand again.
    EXPECT_EQ(g_pCommand, nullptr);
}

// Answers to the reads after connecting that come while the user's writes of the same value wait in the
// queue: a value changed and changed back is the processor's, and so are the waiting writes; a write already
// on the wire stays as it went, and every write keeps the device ID it was queued for.
TEST_F(ReplyParser, SystemAnswersRefreshTheWritesQueuedBehindThem)
{
    // The language is saved so the switched-and-back writes can be built around it.
    const int language = g_nLanguage;
    // The writes are queued while the device ID is 7 and the answers come after it is changed to
    // 9; every write must still carry 7.
    g_nDeviceId = 7;
    // Marks where the settings read starts, against which later user changes are compared.
    cmd.NoteSystemRead();
    const auto queueWrite = [this](int item, bool written) {
        // Each write is built from the current settings, so the value queued is whatever the user
        // set just before.
        auto frame = BuildNameOrSystemFrame(BLOCK_SYSTEM, item, 0);
        frame->SetPending(!written);
        CSendData* raw = frame.get();
        cmd.AddCommand(std::move(frame));
        if (written)
            cmd.MarkHeadWritten();
        return raw;
    };
    // The music maximum lowered (that write is on the wire) and raised back; the language switched and back.
    const BYTE max = g_sysSettings[kSysMusicVolumeByte];
    g_sysSettings[kSysMusicVolumeByte] = 35;
    CSendData* onWire = queueWrite(SYS_MUSIC_VOLUME, true);
    const Bytes wentOut = onWire->GetFrame();
    g_sysSettings[kSysMusicVolumeByte] = max;
    CSendData* back = queueWrite(SYS_MUSIC_VOLUME, false);
    g_nLanguage = 1 - language;
    g_sysSettings[kSysLanguageByte] = static_cast<BYTE>(g_nLanguage);
    CSendData* switched = queueWrite(SYS_LANGUAGE, false);
    g_nLanguage = language;
    g_sysSettings[kSysLanguageByte] = static_cast<BYTE>(g_nLanguage);
    CSendData* switchedBack = queueWrite(SYS_LANGUAGE, false);
    g_nDeviceId = 9;

    // The processor answers with the other language, so both language writes are expected to carry
    // it.
    const BYTE theirs = static_cast<BYTE>(1 - language);
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, SYS_MUSIC_VOLUME, {40, 30, 25, 0, 0, 0, 0, 0}));
    Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, SYS_LANGUAGE, {theirs, 0, 0, 0, 0, 0, 0, 0}));

    // The maximum changed and changed back is treated as the processor's, so the answer's 40
    // replaces it.
    EXPECT_EQ(g_sysSettings[kSysMusicVolumeByte], 40);
    // The write already on the wire keeps its bytes exactly as sent.
    EXPECT_EQ(onWire->GetFrame(), wentOut);
    const auto payload = [](const CSendData* f) { return f->GetFrame()[kFrameHeaderSize]; };
    EXPECT_EQ(payload(back), 40);
    EXPECT_EQ(payload(switched), theirs);
    EXPECT_EQ(payload(switchedBack), theirs);
    for (const CSendData* f : {back, switched, switchedBack}) {
        const Bytes& bytes = f->GetFrame();
        EXPECT_EQ(bytes[kFrameOffDeviceId], 7);
        // The check byte is the XOR of every byte before the last two; the rewritten writes must
        // have it recomputed.
        BYTE check = 0;
        for (std::size_t i = 0; i + 2 < bytes.size(); ++i)
            check ^= bytes[i];
        EXPECT_EQ(bytes[bytes.size() - 2], check);
    }
    // The view is told the processor's language and takes it on there.
    const auto& got = owner.Received();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().msg, WM_DEVICE_LANGUAGE_RECEIVED);
    EXPECT_EQ(got.back().lParam, theirs);
    // Restores the device ID global so later tests start from 0.
    g_nDeviceId = 0;
}

// The source selector holds two choices: the answer to its read keeps the half the user changed since the
// read was queued and brings the processor's other half, and the write queued behind it carries both. A
// selector replaced whole (a program file's) is the user's whole, with any half picked after it.
TEST_F(ReplyParser, TheSourceAndItsHdmiPortAnswerEachInTheHalfTheUserLeftAlone)
{
    struct Case
    {
        const char* what;
        BYTE atRead;
        std::vector<BYTE> chosen; // the bytes the user's picks made, in order
        BYTE theirs;
        BYTE expected;
        bool fileFirst = false; // the first of them replaced the selector whole
    };
    // Traced: from 0x00 the user changes only the low half to 0x01, the processor answers 0x22,
    // and the result keeps the user's 1 with the processor's 2, giving 0x21; picking 0x11 then
    // back to 0x10 changes nothing, so 0x22 wins.
    const Case cases[] = {
        {"the source picked", 0x00, {0x01}, 0x22, 0x21},
        {"the port picked", 0x00, {0x30}, 0x22, 0x32},
        {"both picked", 0x00, {0x01, 0x31}, 0x22, 0x31},
        {"a source picked and picked back", 0x10, {0x11, 0x10}, 0x22, 0x22},
        {"nothing picked", 0x10, {}, 0x22, 0x22},
        {"a file's with the source shown", 0x00, {0x20}, 0x02, 0x20, true},
        {"a file's as shown", 0x00, {0x00}, 0x02, 0x00, true},
        {"a file's, then the port shown picked", 0x00, {0x20, 0x00}, 0x02, 0x00, true},
        {"a file's, then a source picked", 0x00, {0x20, 0x21}, 0x02, 0x21, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first keeps an earlier case's writes from being rewritten by this case's
        // answer.
        cmd.ClearQueue();
        g_sysSettings[kSysSourceByte] = c.atRead;
        // The selector value at this call is the baseline for deciding which half the user
        // changed.
        cmd.NoteSystemRead();
        std::vector<CSendData*> writes;
        for (const BYTE chosen : c.chosen) {
            g_sysSettings[kSysSourceByte] = chosen;
            // Only the first pick is marked as replacing the whole byte, so later picks are judged
            // half by half against it.
            if (c.fileFirst && writes.empty())
                cmd.NoteSystemReplaced(kSysSourceByte);
            auto frame = BuildNameOrSystemFrame(BLOCK_SYSTEM, SYS_SOURCE, 0);
            writes.push_back(frame.get());
            cmd.AddCommand(std::move(frame));
        }
        Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, SYS_SOURCE, {c.theirs, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(g_sysSettings[kSysSourceByte], c.expected);
        for (const CSendData* w : writes)
            EXPECT_EQ(w->GetFrame()[kFrameHeaderSize], c.expected);
    }
    g_sysSettings[kSysSourceByte] = 0;
}

// The volume rule run on the record while the settings are read (the settings dialog applied a maximum):
// what it lowers in a volume the user left alone is held again from the processor's volume when that comes,
// on the screen's record and in the write queued behind the read; a volume the user set stays the user's,
// held to the maximum.
TEST_F(ReplyParser, VolumesTheRuleLoweredDuringTheReadAreHeldAgainFromTheAnswer)
{
    using Triple = std::array<BYTE, 3>; // maximum, current, start
    struct Case
    {
        const char* what;
        Triple atRead;
        Triple set; // the record when the rule runs: the user's maximum, and what else the user set
        Triple theirs;
        Triple expected;
    };
    // Traced for the first case: the rule lowers the maximum to 30 while the current 38 and start
    // 20 are untouched; the answer {45, 11, 40} gives current 11 (under 30) and start 40 held to
    // 30, so {30, 11, 30}.
    const Case cases[] = {
        {"the current left alone, the processor's below", {50, 38, 20}, {30, 38, 20}, {45, 11, 40}, {30, 11, 30}},
        {"the current left alone, the processor's above", {50, 38, 20}, {30, 38, 20}, {45, 35, 10}, {30, 30, 10}},
        {"the start left alone", {50, 10, 40}, {30, 10, 40}, {45, 11, 20}, {30, 11, 20}},
        {"the current set by the user", {50, 38, 20}, {30, 45, 20}, {45, 11, 40}, {30, 30, 30}},
        {"the maximum left alone", {50, 38, 20}, {50, 38, 20}, {45, 11, 40}, {45, 11, 40}},
    };
    const auto record = [] {
        return Triple{g_sysSettings[kSysMusicVolumeByte], g_sysSettings[kSysMusicVolumeByte + 1],
                      g_sysSettings[kSysMusicVolumeByte + 2]};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cmd.ClearQueue();
        // Sets the values at read time before NoteSystemRead, so later changes can be told apart
        // from them.
        std::copy(c.atRead.begin(), c.atRead.end(), g_sysSettings.begin() + kSysMusicVolumeByte);
        cmd.NoteSystemRead();
        std::copy(c.set.begin(), c.set.end(), g_sysSettings.begin() + kSysMusicVolumeByte);
        // Runs the volume rule on the record after the user's changes, as the settings dialog
        // would.
        cmd.HoldSystemVolumes();
        auto frame = BuildNameOrSystemFrame(BLOCK_SYSTEM, SYS_MUSIC_VOLUME, 0);
        const CSendData* write = frame.get();
        cmd.AddCommand(std::move(frame));

        // The answer carries only three bytes, the maximum, current and start values.
        Feed(Frame(CMD_READ_ITEM, BLOCK_SYSTEM, 0, SYS_MUSIC_VOLUME, {c.theirs[0], c.theirs[1], c.theirs[2]}));
        EXPECT_EQ(record(), c.expected);
        const Bytes& sent = write->GetFrame();
        // The queued write carries the same three values as the record.
        EXPECT_EQ((Triple{sent[kFrameHeaderSize], sent[kFrameHeaderSize + 1], sent[kFrameHeaderSize + 2]}), c.expected);
    }
    // Restores the settings so later tests see the starting values.
    ResetSysSettings();
}

} // namespace
