/*
 * Checks how a simulated peer answers framed requests and how each request changes its state. Each
 * test builds a CPeerCore with a device ID, hands it raw request bytes through Feed or a decoded
 * PeerFrame through Answer, then compares the reply with exact bytes or with EncodeFrame of the
 * expected frame. Joined concatenates the reply chunks into one byte string. The tests then read
 * the peer's state through Current, Preset, System, Name and EffectPreset to see what a write left
 * behind or what stayed the same. The factory-state test checks that every stored image keeps its
 * fields inside fixed ranges.
 */
#include "PeerTestUtil.h"

#include "peer/PeerBus.h"
#include "peer/PeerCore.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace peer;
using peertest::Bytes;
using peertest::Hex;
using peertest::Joined;

namespace {

// Joins every chunk Feed returns, so a reply split into pieces still compares as one byte string,
// and no reply gives an empty string.
Bytes Ask(CPeerCore& core, const Bytes& request) { return Joined(core.Feed(request)); }

// XORs the bytes in the half-open range [from, to); for example from 0 to 3 gives b[0]^b[1]^b[2],
// and an empty range gives 0.
std::uint8_t Xor(const Bytes& b, std::size_t from, std::size_t to)
{
    std::uint8_t x = 0;
    for (std::size_t i = from; i < to; ++i)
        x ^= b[i];
    return x;
}

// A large reply: literal header, the payload, the XOR of all before it, 0xAA.
void ExpectImageReply(const Bytes& reply, const Bytes& header, const std::uint8_t* payload, std::size_t n)
{
    // The size is a 12-byte header, n payload bytes, one check byte and the 0xAA end byte; n = 48
    // gives 62 and n = 1208 gives 1222.
    ASSERT_EQ(reply.size(), n + 14);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 12), header);
    EXPECT_TRUE(std::equal(reply.begin() + 12, reply.begin() + 12 + static_cast<std::ptrdiff_t>(n), payload));
    // The check byte is the XOR of the header and the whole payload, computed here independently
    // of the peer's encoder.
    EXPECT_EQ(reply[n + 12], Xor(reply, 0, n + 12));
    EXPECT_EQ(reply[n + 13], 0xAA);
}

// One request and its expected reply, run against a fresh peer built with peerId.
struct Exchange
{
    const char* what;
    int peerId;
    const char* request;
    const char* reply; // empty: no reply
};

// Small requests with their replies byte for byte.
const Exchange kExchanges[] = {
    {"level request on a network link", 1, "5A 5A 5A 00 00 A9 00 00 00 00 08 00 00 00 00 00 00 00 00 00 FB AA",
     "5A 5A 5A 00 00 A9 00 00 00 00 0B 00 03 05 07 0B 10 14 1B 00 09 12 19 EF AA"},
    {"input B item 1 write", 1, "5A 5A 5A 01 00 A1 01 00 01 01 08 00 19 32 21 00 00 00 05 02 FE AA",
     "5A 5A 5A 01 00 AA 01 00 01 01 00 00 F0 AA"},
    {"name of stored preset 3", 1, "5A 5A 5A 01 00 A2 05 03 00 04 08 00 00 00 00 00 00 00 00 00 F3 AA",
     "5A 5A 5A 01 00 A2 05 03 00 04 10 00 55 73 65 72 2E 33 00 00 00 00 00 00 00 00 00 00 C7 AA"},
    {"effect volume triple", 1, "5A 5A 5A 01 00 A2 06 00 00 07 08 00 00 00 00 00 00 00 00 00 F0 AA",
     "5A 5A 5A 01 00 A2 06 00 00 07 08 00 32 1E 1E 00 00 00 00 00 C2 AA"},
    {"device value 11", 1, "5A 5A 5A 01 00 A2 06 00 00 0B 08 00 00 00 00 00 00 00 00 00 FC AA",
     "5A 5A 5A 01 00 A2 06 00 00 0B 08 00 56 36 2E 34 2E 30 00 00 98 AA"},
    {"ID probe for this peer", 37, "5A 5A 5A 25 00 A2 06 00 00 15 01 00 00 CF AA",
     "5A 5A 5A 25 00 A2 06 00 00 15 01 00 25 EA AA"},
    {"ID probe for another ID", 1, "5A 5A 5A 25 00 A2 06 00 00 15 01 00 00 CF AA", ""},
    {"request for another ID", 1, "5A 5A 5A 03 00 A9 00 00 00 00 08 00 00 00 00 00 00 00 00 00 F8 AA", ""},
    {"panel lock write", 1, "5A 5A 5A 01 00 A1 06 00 00 04 01 00 02 FB AA",
     "5A 5A 5A 01 00 AA 06 00 00 04 00 00 F3 AA"},
    {"read-only device value write", 1, "5A 5A 5A 01 00 A1 06 00 00 0A 08 00 00 00 00 00 00 00 00 00 FE AA",
     "5A 5A 5A 01 00 AB 06 00 00 0A 00 00 FC AA"},
    {"save into group 4", 1, "5A 5A 5A 00 00 A5 00 04 00 00 08 00 00 00 00 00 00 00 00 00 F3 AA",
     "5A 5A 5A 00 00 AA 00 04 00 00 00 00 F4 AA"},
    {"unknown command", 1, "5A 5A 5A 01 00 B0 00 00 00 00 08 00 00 00 00 00 00 00 00 00 E3 AA",
     "5A 5A 5A 01 00 AB 00 00 00 00 00 00 F0 AA"},
    {"recall of group 21", 1, "5A 5A 5A 00 00 A6 00 15 00 FF 08 00 00 00 00 00 00 00 00 00 1E AA",
     "5A 5A 5A 00 00 AB 00 15 00 FF 00 00 1B AA"},
    {"current program name write", 1,
     "5A 5A 5A 00 00 A1 05 00 00 04 10 00 50 61 72 74 79 00 00 00 00 00 00 00 00 00 00 00 A4 AA",
     "5A 5A 5A 00 00 AA 05 00 00 04 00 00 F1 AA"},
};

} // namespace

TEST(PeerCore, AnswersSmallRequestsByteForByte)
{
    for (const Exchange& e : kExchanges) {
        SCOPED_TRACE(e.what);
        // Each case gets a new core, so a write in one case cannot change the factory state that a
        // later case expects.
        CPeerCore core(static_cast<std::uint8_t>(e.peerId));
        EXPECT_EQ(Ask(core, Hex(e.request)), Hex(e.reply));
        // The request is logged once in Received even when the peer stays silent, as it does for
        // frames addressed to another ID.
        EXPECT_EQ(core.Received().size(), 1u);
    }
}

TEST(PeerCore, WritesChangeTheState)
{
    CPeerCore core(1);
    Ask(core, Hex("5A 5A 5A 01 00 A1 01 00 01 01 08 00 19 32 21 00 00 00 05 02 FE AA"));
    // The eight payload bytes of the input B write must appear in the current image at offsets 160
    // to 167.
    const Bytes inputB(core.Current().begin() + 152 + 8, core.Current().begin() + 152 + 16);
    EXPECT_EQ(inputB, Hex("19 32 21 00 00 00 05 02"));

    Ask(core, Hex("5A 5A 5A 01 00 A1 06 00 00 04 01 00 02 FB AA"));
    EXPECT_EQ(core.System()[16], 2);

    Ask(core, Hex("5A 5A 5A 00 00 A1 05 00 00 04 10 00 50 61 72 74 79 00 00 00 00 00 00 00 00 00 00 00 A4 AA"));
    EXPECT_EQ(core.Name(0), "Party");

    // A refused write changes nothing.
    const SystemValues before = core.System();
    // A write the peer refuses, answered with command AB in the exchange table, must leave every
    // system value as it was.
    Ask(core, Hex("5A 5A 5A 01 00 A1 06 00 00 0A 08 00 00 00 00 00 00 00 00 00 FE AA"));
    EXPECT_EQ(core.System(), before);
}

TEST(PeerCore, NewDeviceIdIsAcknowledgedUnderTheOldOne)
{
    CPeerCore core(37);
    // The acknowledgement still carries the old ID 37 in its address byte, and the new ID only
    // applies afterwards.
    EXPECT_EQ(Ask(core, Hex("5A 5A 5A 25 00 A1 06 00 00 15 01 00 05 C9 AA")),
              Hex("5A 5A 5A 25 00 AA 06 00 00 15 00 00 C6 AA"));
    EXPECT_EQ(core.DeviceId(), 5);
    EXPECT_TRUE(Ask(core, Hex("5A 5A 5A 25 00 A2 06 00 00 15 01 00 00 CF AA")).empty()); // 37 no longer answers

    // Writes ID 0 through the same item (21) that the probe reads; the peer refuses it and keeps
    // 37, so zero is never accepted as a device ID.
    PeerFrame zeroId{37, CmdWriteItem, 6, 0, 0, 21, {0}};
    core.SetDeviceId(37);
    EXPECT_EQ(Joined(core.Answer(zeroId)), EncodeFrame(RefusalFor(zeroId)));
    EXPECT_EQ(core.DeviceId(), 37);
}

TEST(PeerCore, BlockWriteReplacesOneOutput)
{
    CPeerCore core(1);
    // A block write to block 4, channel 6, item 0xFF with 88 payload bytes 0..87; the numbers make
    // it easy to spot a misplaced copy.
    PeerFrame rq{0, CmdWriteBlock, 4, 0, 6, 0xFF, Bytes(88)};
    for (std::size_t i = 0; i < 88; ++i)
        rq.payload[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Joined(core.Feed(EncodeFrame(rq))), Hex("5A 5A 5A 00 00 AA 04 00 06 FF 00 00 0D AA"));
    // The payload replaces exactly the 88 bytes starting at 504 + 6 * 88 = 1032 in the current
    // image.
    EXPECT_TRUE(std::equal(rq.payload.begin(), rq.payload.end(), core.Current().begin() + 504 + 6 * 88));
    // The neighbours are untouched.
    EXPECT_EQ(core.Current()[504 + 5 * 88], '6');
    EXPECT_EQ(core.Current()[504 + 7 * 88], '8');
}

TEST(PeerCore, EffectPresetIsSelectedAndReturned)
{
    CPeerCore core(1);
    // Selects effect preset 2 with command A4; the reply echoes the request header with payload
    // length 0x0030 = 48 and the preset's bytes.
    const Bytes reply = Ask(core, Hex("5A 5A 5A 00 00 A4 03 02 00 FF 08 00 00 00 00 00 00 00 00 00 08 AA"));
    EXPECT_EQ(reply.size(), 62u); // the 62-byte frame the program reads for
    ExpectImageReply(reply, Hex("5A 5A 5A 00 00 A4 03 02 00 FF 30 00"), core.EffectPreset(2).data(), 48);
    // Selecting the preset also copies its 48 bytes into the current image at offset 456.
    EXPECT_TRUE(std::equal(core.EffectPreset(2).begin(), core.EffectPreset(2).end(), core.Current().begin() + 456));
}

// The preset bytes of the home page's effect-preset buttons, the four visible ones first.
TEST(PeerCore, EveryEffectPresetTheProgramSendsIsAnswered)
{
    // Each preset with input C's three effect-mode bytes after it, from bytes that no preset writes;
    // 0xEE: left as they were.
    struct Case
    {
        std::uint8_t preset;
        std::uint8_t mode;
    };
    // Presets 22 to 28 (even) set all three mode bytes to 2, 4, 6 or 8; the others in the list
    // must leave the 0xEE fill untouched.
    const Case cases[] = {{22, 2}, {24, 4}, {26, 6}, {28, 8}, {25, 0xEE}, {27, 0xEE}, {29, 0xEE}, {30, 0xEE}};
    CPeerCore core(1);
    // The three mode bytes start 11 bytes into the block at InBlockOffset(2).
    const std::size_t modes = InBlockOffset(2) + 11;
    for (const auto [n, mode] : cases) {
        SCOPED_TRACE(int{n});
        Image start = core.Current();
        // The mode bytes are filled with 0xEE before each case, so a byte that no preset writes
        // shows up as unchanged.
        std::fill_n(start.begin() + static_cast<std::ptrdiff_t>(modes), 3, std::uint8_t{0xEE});
        core.SetCurrent(start);
        const PeerFrame rq{0, CmdEffectPreset, 3, n, 0, 0xFF, Bytes(8)};
        // The expected reply is the request frame with its eight zero bytes replaced by the
        // preset's own bytes.
        PeerFrame reply = rq;
        reply.command = CmdEffectPreset;
        reply.payload.assign(core.EffectPreset(n).begin(), core.EffectPreset(n).end());
        EXPECT_EQ(Joined(core.Feed(EncodeFrame(rq))), EncodeFrame(reply));
        EXPECT_TRUE(std::equal(core.EffectPreset(n).begin(), core.EffectPreset(n).end(), core.Current().begin() + 456));
        EXPECT_EQ(Bytes(core.Current().begin() + modes, core.Current().begin() + modes + 3), Bytes(3, mode));
    }
    // Each visible preset sounds different: no two carry the same parameters.
    for (const int a : {22, 24, 26, 28})
        for (const int b : {22, 24, 26, 28})
            if (a < b) {
                // Only the first 16 bytes of each pair are compared; any difference there is
                // enough to tell the presets apart.
                EXPECT_FALSE(std::equal(core.EffectPreset(a).begin(), core.EffectPreset(a).begin() + 16,
                                        core.EffectPreset(b).begin()))
                    << a << " and " << b;
            }
}

TEST(PeerCore, ProgramsTravelWithoutTheirName)
{
    CPeerCore core(1);
    // Reads preset 20 (0x14); the reply header ends in B8 04, the little-endian payload length
    // 0x04B8 = 1208.
    const Bytes read = Ask(core, Hex("5A 5A 5A 00 00 A8 00 14 00 FF 08 00 00 00 00 00 00 00 00 00 11 AA"));
    ExpectImageReply(read, Hex("5A 5A 5A 00 00 A8 00 14 00 FF B8 04"), core.Preset(20).data(), 1208);

    const Bytes recall = Ask(core, Hex("5A 5A 5A 00 00 A6 00 02 00 FF 08 00 00 00 00 00 00 00 00 00 09 AA"));
    // A recall copies the whole stored image into the current one and gives the current program
    // the stored name, here "User.2".
    EXPECT_EQ(core.Current(), core.Preset(2));
    EXPECT_EQ(core.Name(0), "User.2");
    ExpectImageReply(recall, Hex("5A 5A 5A 00 00 A6 00 02 00 FF B8 04"), core.Preset(2).data(), 1208);

    // With a reply length of 1224 the same read returns 16 more bytes, and the header length
    // becomes C8 04 = 1224.
    core.SetImageReplyLength(1224);
    const Bytes whole = Ask(core, Hex("5A 5A 5A 00 00 A8 00 14 00 FF 08 00 00 00 00 00 00 00 00 00 11 AA"));
    ExpectImageReply(whole, Hex("5A 5A 5A 00 00 A8 00 14 00 FF C8 04"), core.Preset(20).data(), 1224);
}

TEST(PeerCore, SaveAndWriteKeepTheGroupName)
{
    CPeerCore core(1);
    Ask(core, Hex("5A 5A 5A 00 00 A5 00 04 00 00 08 00 00 00 00 00 00 00 00 00 F3 AA"));
    // Saving into group 4 copies the first 1208 bytes of the current image; the group's name
    // "User.4" stays as it was.
    EXPECT_TRUE(std::equal(core.Current().begin(), core.Current().begin() + 1208, core.Preset(4).begin()));
    EXPECT_EQ(core.Name(4), "User.4");

    PeerFrame write{0, CmdWritePreset, 0, 11, 0, 0, Bytes(1208, 0)};
    std::copy_n(core.Preset(1).begin(), 1208, write.payload.begin());
    // Writing preset 1's bytes into preset 11 takes 1208 bytes and is acknowledged, but preset 11
    // keeps its own name "System.1".
    EXPECT_EQ(Joined(core.Feed(EncodeFrame(write))), EncodeFrame(AckFor(write)));
    EXPECT_TRUE(std::equal(write.payload.begin(), write.payload.end(), core.Preset(11).begin()));
    EXPECT_EQ(core.Name(11), "System.1");

    write.payload.resize(1207); // a short image is refused and writes nothing
    write.preset = 12;
    // Preset 12's image is copied first, so the refused short write can be shown to have changed
    // none of its bytes.
    const Image before = core.Preset(12);
    EXPECT_EQ(Joined(core.Feed(EncodeFrame(write))), EncodeFrame(RefusalFor(write)));
    EXPECT_EQ(core.Preset(12), before);
}

TEST(PeerCore, RefusesOutOfRangeRequests)
{
    const PeerFrame cases[] = {
        {0, CmdWriteItem, 1, 0, 2, 1, Bytes(8)},  // input channel 2 in block 1
        {0, CmdWriteItem, 2, 0, 1, 1, Bytes(8)},  // input C has channel 0 only
        {0, CmdWriteItem, 1, 0, 0, 19, Bytes(8)}, // input item beyond 18
        {0, CmdWriteItem, 3, 0, 0, 18, Bytes(8)}, // effect items start at 19
        {0, CmdWriteItem, 4, 0, 8, 1, Bytes(8)},  // output 8
        {0, CmdWriteItem, 4, 0, 0, 1, Bytes(7)},  // short item
        {0, CmdWriteItem, 6, 0, 0, 40, Bytes(8)}, // parameter 40
        {0, CmdReadItem, 5, 21, 0, 4, Bytes(8)},  // name 21
        {0, CmdReadItem, 1, 0, 0, 1, Bytes(8)},   // channel blocks cannot be read item by item
        {0, CmdEffectPreset, 3, 31, 0, 0xFF, Bytes(8)}, {0, CmdSavePreset, 0, 0, 0, 0, Bytes(8)},
        {0, CmdReadPreset, 0, 21, 0, 0xFF, Bytes(8)},   {0, CmdWriteBlock, 3, 0, 0, 0xFF, Bytes(48)},
    };
    // Each case runs on a fresh core; the reply must be the refusal of that exact frame and the
    // current image must stay unchanged.
    for (const PeerFrame& rq : cases) {
        SCOPED_TRACE(testing::Message() << "command " << int(rq.command) << " block " << int(rq.block));
        CPeerCore core(1);
        const Image before = core.Current();
        EXPECT_EQ(Joined(core.Feed(EncodeFrame(rq))), EncodeFrame(RefusalFor(rq)));
        EXPECT_EQ(core.Current(), before);
    }
}

TEST(PeerCore, FactoryStateIsLegal)
{
    CPeerCore core(1);
    // Reads two bytes little-endian; for example bytes 0x20 and 0x4E give 0x4E20 = 20000.
    const auto u16 = [](const std::uint8_t* p) { return p[0] | (p[1] << 8); };
    // Each band is 8 bytes: a type byte of at most 2, then three 16-bit values with their own
    // limits.
    const auto checkBand = [&](const std::uint8_t* b) {
        EXPECT_LE(b[0], 2);
        EXPECT_LE(u16(b + 2), 299);
        EXPECT_GE(u16(b + 4), 20);
        EXPECT_LE(u16(b + 4), 20000);
        EXPECT_LE(u16(b + 6), 300);
    };
    // Checks the same crossover fields at offsets 16 to 23 of the input, effect and output blocks.
    const auto checkXover = [&](const std::uint8_t* block) {
        EXPECT_GE(u16(block + 16), 20);
        EXPECT_LE(u16(block + 20), 20000);
        EXPECT_LE(block[18], 2);
        EXPECT_LE(block[19], 3);
        EXPECT_LE(block[22], 2);
        EXPECT_LE(block[23], 3);
    };
    const SystemValues& sys = core.System();
    for (int n = 0; n <= 20; ++n) {
        SCOPED_TRACE(n);
        // Index 0 stands for the current image and 1 to 20 for the stored presets, so all 21
        // images are checked.
        const Image& img = n == 0 ? core.Current() : core.Preset(n);
        for (int i = 0; i < 3; ++i) {
            const std::uint8_t* in = img.data() + InBlockOffset(i);
            EXPECT_EQ(in[0], "ABC"[i]);
            // Input C (i == 2) is bounded by system value 10, and inputs A and B by value 13.
            EXPECT_LE(in[8], i == 2 ? sys[10] : sys[13]); // below the volume maxima, so never clamped
            EXPECT_EQ(in[10] & 0xCC, 0);                  // selector nibbles 0-3
            EXPECT_LE(in[14], 20);
            EXPECT_LE(in[15], 4);
            EXPECT_EQ(in[18], 2);
            EXPECT_EQ(in[19], 3);
            checkXover(in);
            for (int k = 0; k < 16; ++k)
                checkBand(in + 24 + 8 * k);
        }
        const std::uint8_t* fx = img.data() + 456;
        EXPECT_LE(fx[6], sys[7]);
        checkXover(fx);
        for (int k = 0; k < 3; ++k)
            checkBand(fx + 24 + 8 * k);
        for (int j = 0; j < 8; ++j) {
            const std::uint8_t* out = img.data() + OutBlockOffset(j);
            // Output j is labelled with the character '1' + j, so output 0 is '1' and output 7 is
            // '8'.
            EXPECT_EQ(out[0], '1' + j);
            EXPECT_LE(u16(out + 8), 80);
            EXPECT_LE(out[10], 106);
            EXPECT_LE(out[11], 5);
            EXPECT_LE(u16(out + 12), 566);
            EXPECT_LE(out[14], 50);
            EXPECT_EQ(out[15], 0);
            checkXover(out);
            for (int m = 0; m < 4; ++m) {
                EXPECT_LE(out[24 + m], 99);
                EXPECT_LE(out[28 + m], 1);
            }
            for (int k = 0; k < 7; ++k)
                checkBand(out + 32 + 8 * k);
        }
        // Byte 1223, the last one checked in each image, must be 0, so every stored name is
        // terminated.
        EXPECT_EQ(img[1223], 0); // the name is terminated
    }
    EXPECT_EQ(core.Name(0), "Program");
    EXPECT_EQ(core.Name(1), "User.1");
    EXPECT_EQ(core.Name(10), "User.10");
    EXPECT_EQ(core.Name(11), "System.1");
    EXPECT_NE(core.Preset(1), core.Preset(2)); // groups can be told apart
    // Every level byte must fall within 0..11 or 16..27.
    for (const std::uint8_t level : core.LevelBytes())
        EXPECT_TRUE(level <= 11 || (level >= 16 && level <= 27));
}
