/*
 * Tests CAudio_Data, which holds three input channels, one effect channel and eight output
 * channels and mirrors them into a 1224-byte device image. The tests fix this layout: 152-byte
 * input blocks at 0, 152 and 304, the effect block at 456, 88-byte output blocks from 504 in steps
 * of 88, and the program name in the 16 bytes from 1208. LoadDevicePreset keeps the incoming bytes
 * and decodes each block into its channel, clamping out-of-range values. GatherDevicePreset
 * encodes every channel back to its offset without writing the name bytes, and the
 * Encode…IntoImage calls rewrite a single block and return a pointer to it.
 */
#include "model/Audio_Data.h"

#include "ChannelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace channel_test;

namespace {

// A legal image: every block distinct, a program name in the last 16 bytes.
DevicePreset LegalImage()
{
    // Value-initialised, so the four name bytes after the twelve copied below stay zero and the
    // image can compare equal byte for byte after a round trip.
    DevicePreset image{};
    for (int i = 0; i < 3; ++i) {
        const InBlock b = LegalInBlock(i);
        // Input block i starts at 152 * i (0, 152, 304), so the effect block follows directly at
        // 456 = 3 * 152.
        std::copy(b.begin(), b.end(), image.begin() + 152 * i);
    }
    const EffectBlock e = LegalEffectBlock();
    std::copy(e.begin(), e.end(), image.begin() + 456);
    for (int j = 0; j < 8; ++j) {
        const OutBlock b = LegalOutBlock(j);
        // Output j starts at 504 + 88 * j, so the last output begins at 1120 and ends at 1208,
        // where the name starts.
        std::copy(b.begin(), b.end(), image.begin() + 504 + 88 * j);
    }
    std::memcpy(image.data() + 1208, "Program-Name", 12);
    return image;
}

// A default program has the name "NewProgram", inputs named A to C, outputs "1" to "8", and a
// graph height of zero until SetGraphRect is called.
TEST(AudioData, FreshProgram)
{
    CAudio_Data program;
    EXPECT_EQ(program.GetProgramName(), "NewProgram");
    EXPECT_EQ(program.GetGraphMode(), 0);
    EXPECT_EQ(program.GetGraphHeight(), 0);
    const char* inputs[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(program.GetInData(i)->GetName(), inputs[i]);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(program.GetOutData(j)->GetName(), std::to_string(j + 1));
    EXPECT_EQ(program.GetOutData(7)->GetChannelIndex(), 7); // SURR.B.R
    EXPECT_NE(program.GetEffectData(0), nullptr);
}

// Each row records which getters accept the index: inputs take 0..2, outputs 0..7 and the effect
// only 0. Negative and large indices return nullptr.
TEST(AudioData, ElementAccessIsBoundsChecked)
{
    CAudio_Data program;
    const struct
    {
        int index;
        bool in, out, effect;
    } rows[] = {{-1, false, false, false}, {0, true, true, true},      {1, true, true, false},
                {2, true, true, false},    {3, false, true, false},    {7, false, true, false},
                {8, false, false, false},  {1000, false, false, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(program.GetInData(r.index) != nullptr, r.in);
        EXPECT_EQ(program.GetOutData(r.index) != nullptr, r.out);
        EXPECT_EQ(program.GetEffectData(r.index) != nullptr, r.effect);
    }
}

// The image a fresh program holds before any gather differs from what its channels would encode.
// For example, its name bytes are spaces and its crossover kind and slope bytes are zero, while an
// encoded input carries the name and the bytes 2 and 3.
TEST(AudioData, StartImage)
{
    const DevicePreset image = CAudio_Data().GetDeviceImage();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const BYTE* in = image.data() + 152 * i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(in), 8), std::string(8, ' '));
        EXPECT_EQ(Get16(in + 16), 20);
        EXPECT_EQ(Get16(in + 20), 20000);
        EXPECT_EQ(in[18] | in[19] | in[22] | in[23], 0);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(Get16(in + 24 + 8 * k + 4), 20);
    }
    // The effect block also starts with its high-pass word at 20 Hz, at block offset 16.
    EXPECT_EQ(Get16(image.data() + 456 + 16), 20);
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        const BYTE* out = image.data() + 504 + 88 * j;
        EXPECT_EQ(out[0], ' ');
        EXPECT_EQ(Get16(out + 8), 400);
        EXPECT_EQ(Get16(out + 12), 0);
        EXPECT_EQ(Get16(out + 20), 20000);
        EXPECT_EQ(Get16(out + 32 + 8 * 6 + 4), 20);
    }
    for (int n = 1208; n < 1224; ++n)
        EXPECT_EQ(image[static_cast<std::size_t>(n)], 0);
}

// GetDeviceImage returns a writable reference, so the name can be planted directly in the image to
// show that gathering does not overwrite it.
TEST(AudioData, GatherLeavesTheNameBytes)
{
    CAudio_Data program;
    std::memcpy(program.GetDeviceImage().data() + 1208, "KeepThisName1234", 16);
    program.GatherDevicePreset();
    EXPECT_EQ(std::memcmp(program.GetDeviceImage().data() + 1208, "KeepThisName1234", 16), 0);
    // The channels are now in the image at their offsets.
    EXPECT_EQ(program.GetDeviceImage()[152], 'B');
    // 304 is the first name byte of input C, and 1120 (504 + 88 * 7) is the first name byte of
    // output 8.
    EXPECT_EQ(program.GetDeviceImage()[304], 'C');
    EXPECT_EQ(program.GetDeviceImage()[504 + 88 * 7], '8');
}

TEST(AudioData, WholeImageRoundTripByteForByte)
{
    const DevicePreset src = LegalImage();
    CAudio_Data program;
    program.LoadDevicePreset(src);
    // A load stores the source verbatim in the image, before any clamping applied to the channels.
    EXPECT_EQ(program.GetDeviceImage(), src);
    // Each channel holds the block of its own position.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(program.GetInData(i)->GetName(), "Music-X" + std::to_string(i));
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(program.GetOutData(j)->GetName(), "Out" + std::to_string(j + 1));
        EXPECT_EQ(program.GetOutData(j)->GetDelay(), 500 + j);
    }
    // Image byte 457 is byte 1 of the effect block, the reverb-time byte according to the setter
    // table of the effect tests.
    EXPECT_EQ(program.GetEffectData(0)->GetReverbTime(), src[457]);

    program.GetDeviceImage().fill(0xAB); // everything but the name comes back from the channels
    // The name bytes must be restored by hand because the gather below never writes 1208..1223.
    // Without this step they would stay 0xAB and the byte comparison would fail.
    std::copy(src.begin() + 1208, src.end(), program.GetDeviceImage().begin() + 1208);
    program.GatherDevicePreset();
    const DevicePreset& out = program.GetDeviceImage();
    for (std::size_t n = 0; n < src.size(); ++n)
        ASSERT_EQ(out[n], src[n]) << "byte " << n;

    // Each block sits at its layout offset.
    for (int i = 0; i < 3; ++i) {
        const InBlock b = program.GetInData(i)->EncodeBlock();
        EXPECT_TRUE(std::equal(b.begin(), b.end(), out.begin() + 152 * i)) << i;
    }
    const EffectBlock e = program.GetEffectData(0)->EncodeBlock();
    EXPECT_TRUE(std::equal(e.begin(), e.end(), out.begin() + 456));
    for (int j = 0; j < 8; ++j) {
        const OutBlock b = program.GetOutData(j)->EncodeBlock();
        EXPECT_TRUE(std::equal(b.begin(), b.end(), out.begin() + 504 + 88 * j)) << j;
    }
}

// Gathering first makes the image equal to what the channels encode, so after the two edits only
// the delay word of output 5 and the fbx byte of input 2 may differ.
TEST(AudioData, EncodingOneChannelTouchesOnlyItsBlock)
{
    CAudio_Data program;
    program.GatherDevicePreset();
    const DevicePreset before = program.GetDeviceImage();
    program.GetOutData(5)->SetDelay(0x0123);
    program.GetInData(2)->SetFbxMode(3);
    // Output 5 starts at 504 + 440 = 944 and input 2 at 304. Re-encoding the unchanged effect
    // channel rewrites its block with identical bytes.
    EXPECT_EQ(program.EncodeOutDataIntoImage(5), program.GetDeviceImage().data() + 504 + 88 * 5);
    EXPECT_EQ(program.EncodeInDataIntoImage(2), program.GetDeviceImage().data() + 304);
    EXPECT_EQ(program.EncodeEffectIntoImage(), program.GetDeviceImage().data() + 456);
    // Indices outside the channel range return nullptr and leave the image as it was.
    EXPECT_EQ(program.EncodeOutDataIntoImage(8), nullptr);
    EXPECT_EQ(program.EncodeInDataIntoImage(-1), nullptr);
    const DevicePreset& after = program.GetDeviceImage();
    for (std::size_t n = 0; n < after.size(); ++n) {
        // The delay is a little-endian word at output offset 12, so 0x0123 lands as 0x23 at 956
        // and 0x01 at 957. The fbx mode is input byte 15, at 304 + 15 = 319.
        if (n == 504 + 88 * 5 + 12 || n == 504 + 88 * 5 + 13 || n == 304 + 15)
            continue;
        ASSERT_EQ(after[n], before[n]) << "byte " << n;
    }
    EXPECT_EQ(after[504 + 88 * 5 + 12], 0x23);
    EXPECT_EQ(after[504 + 88 * 5 + 13], 0x01);
    EXPECT_EQ(after[304 + 15], 3);
}

// Loading an image changes neither the program name, nor the global link table, nor any change
// flag, in either direction.
TEST(AudioData, LoadLeavesNameLinksAndFlagsAlone)
{
    CAudio_Data program;
    program.ResetOutputLinks();
    // Giving output 1 the link entry of output 0 joins the two outputs. The check below shows that
    // a load leaves this entry alone.
    g_eqLink[1] = 0;
    program.GetInData(0)->SetItem0Changed(false);
    DevicePreset src = LegalImage();
    src[10] = 0x4F; // input A selector
    program.LoadDevicePreset(src);
    EXPECT_EQ(program.GetProgramName(), "NewProgram");
    EXPECT_EQ(g_eqLink[1], 0);
    EXPECT_FALSE(program.GetInData(0)->IsItem0Changed());
    EXPECT_TRUE(program.GetOutData(0)->IsItem0Changed()); // raised at construction, still raised
    // The channel normalises selector 0x4F to 0x00 while the image keeps the raw byte.
    EXPECT_EQ(program.GetInData(0)->GetSourceSelector(), 0x00);
    EXPECT_EQ(program.GetDeviceImage()[10], 0x4F); // the image keeps what came in
    // Restores the identity link table, so the edit to g_eqLink does not reach later tests.
    program.ResetOutputLinks();
}

// An all-0xFF image loads without error. Each value is held to its maximum or minimum, and channel
// indices come from the route position, not from the bytes.
TEST(AudioData, HostileImageLoadsClamped)
{
    CAudio_Data program;
    DevicePreset src{};
    src.fill(0xFF);
    program.LoadDevicePreset(src);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(program.GetInData(i)->GetVolume(), 50);
        EXPECT_EQ(program.GetInData(i)->GetChannelIndex(), CAudio_InRoute::ChannelIndexOf(i));
    }
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(program.GetOutData(j)->GetChannelIndex(), j);
        EXPECT_EQ(program.GetOutData(j)->GetLimitThreshold(), 0); // 0xFFFF reads as -1
        EXPECT_EQ(program.GetOutData(j)->GetGain(), 50);
    }
    EXPECT_EQ(program.GetEffectData(0)->GetEchoDelayR(), 250);
}

// Spans of 1223 and 1225 bytes are both refused, and the refusal leaves the image and the channels
// untouched. Only an exact 1224-byte span loads.
TEST(AudioData, LoadFromSpanChecksTheLength)
{
    CAudio_Data program;
    const DevicePreset before = program.GetDeviceImage();
    std::vector<BYTE> shortRecord(1223, 0x11);
    EXPECT_FALSE(program.LoadDevicePreset(std::span<const BYTE>(shortRecord)));
    std::vector<BYTE> longRecord(1225, 0x11);
    EXPECT_FALSE(program.LoadDevicePreset(std::span<const BYTE>(longRecord)));
    EXPECT_EQ(program.GetDeviceImage(), before);
    EXPECT_EQ(program.GetInData(0)->GetName(), "A");
    const DevicePreset src = LegalImage();
    EXPECT_TRUE(program.LoadDevicePreset(std::span<const BYTE>(src)));
    EXPECT_EQ(program.GetDeviceImage(), src);
}

// SetGraphRect stores the width and height on the program and passes them to the curve of every
// input, output and effect channel.
TEST(AudioData, SetGraphRectReachesEveryChannel)
{
    CAudio_Data program;
    program.SetGraphRect(Rect{0, 0, 900, 330});
    EXPECT_EQ(program.GetGraphWidth(), 900);
    EXPECT_EQ(program.GetGraphHeight(), 330);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(program.GetInData(i)->GetCurve().GetGraphWidth(), 900);
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(program.GetOutData(j)->GetCurve().GetGraphHeight(), 330);
    // The last curve point (index 240) sits at the x of 20000 Hz on a 900-pixel graph, shifted
    // right by a 35-pixel margin.
    EXPECT_EQ(program.GetEffectData(0)->GetCurve().Points()[240].x, FreqToX(20000.0, 900) + 35);
}

} // namespace
