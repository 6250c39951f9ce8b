/*
 * Tests CAudio_InRoute and CAudio_InData: three inputs A, B and C, each with 18 filters, namely 16
 * bands and then the high-pass and low-pass at indices 16 and 17. The tests encode and decode the
 * 152-byte input block. In that block the name takes bytes 0..7, volume is byte 8, level byte 9,
 * selector byte 10, auto decay byte 14 and fbx mode byte 15. The crossover record takes bytes
 * 16..23, and 16 band records of 8 bytes start at 24, with type, width, frequency and gain words.
 * Further tests cover clamping, change flags and the response curve drawn in the graph rect.
 */
#include "model/Audio_InRoute.h"

#include "ChannelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace channel_test;

namespace {

// Input C gets channel index 0 and input type 2, while A and B are type 1. COLORREF is 0xBBGGRR,
// so 0x0000FF maps to the red ARGB 0xFFFF0000.
TEST(InRoute, Defaults)
{
    CAudio_InRoute route;
    const struct
    {
        const char* name;
        int channel;
        int type;
        COLORREF curve;
        ARGB argb;
    } rows[] = {
        {"A", 0, 1, 0x0000FF, 0xFFFF0000},
        {"B", 1, 1, 0x00FFFF, 0xFFFFFF00},
        {"C", 0, 2, 0x00FF00, 0xFF00FF00},
    };
    ASSERT_EQ(route.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CAudio_InData* in = route.GetAt(i);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->GetName(), rows[i].name);
        EXPECT_EQ(in->GetChannelIndex(), rows[i].channel);
        EXPECT_EQ(in->GetInputType(), rows[i].type);
        EXPECT_EQ(in->GetCurveColor(), rows[i].curve);
        EXPECT_EQ(in->GetGdiplusColor(), rows[i].argb);
        EXPECT_EQ(ArgbFromColorRef(in->GetCurveColor()), in->GetGdiplusColor());
        EXPECT_TRUE(in->IsItem0Changed()); // a new program sends its names
        EXPECT_FALSE(in->IsItem1Changed());
        EXPECT_EQ(in->GetVolume(), 30);
        EXPECT_EQ(in->GetLevel9(), 50);
        EXPECT_EQ(in->GetSourceSelector(), 0xFF);
        EXPECT_EQ(in->GetGainIndex(), 40);
        EXPECT_EQ(in->GetFields().storedWord, 0u);
        EXPECT_TRUE(in->IsCurveShown());
        EXPECT_FALSE(in->IsAllBypassed());
        ASSERT_EQ(in->GetFilterCount(), 18);
        // The crossovers are always the last two filters. Index 18 and negative indices return
        // nullptr.
        EXPECT_EQ(in->GetHighPass(), in->GetFilter(16));
        EXPECT_EQ(in->GetLowPass(), in->GetFilter(17));
        EXPECT_EQ(in->GetHighPass()->GetType(), FilterHighPass);
        EXPECT_EQ(in->GetLowPass()->GetType(), FilterLowPass);
    }
    EXPECT_EQ(route.GetAt(-1), nullptr);
    EXPECT_EQ(route.GetAt(3), nullptr);
    EXPECT_EQ(route.GetAt(1)->GetFilter(18), nullptr);
    EXPECT_EQ(route.GetAt(1)->GetFilter(-1), nullptr);
}

// A bare input after InitEQ has no high-pass and reports low-pass index 0. Only once an input type
// such as mic is set do the crossovers appear at 16 and 17.
TEST(InData, HighAndLowPassNeedAKnownInputType)
{
    CAudio_InData in;
    in.InitEQ();
    EXPECT_EQ(in.GetHighPass(), nullptr);
    EXPECT_EQ(in.GetLowPassIndex(), 0);
    in.SetInputType(kInputTypeMic);
    EXPECT_EQ(in.GetHighPassIndex(), 16);
    EXPECT_EQ(in.GetLowPass(), in.GetFilter(17));
}

// Multi-byte words are little-endian, so 20000 = 0x4E20 is stored as 0x20, 0x4E. The name is
// padded with zero bytes to 8.
TEST(InData, EncodeFacts)
{
    CAudio_InRoute route;
    CAudio_InData& a = *route.GetAt(0);
    InBlock b = a.EncodeBlock();
    const BYTE nameA[8] = {'A', 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b.data(), nameA, 8), 0);
    // Crossover record of a fresh input: 20 Hz, 20000 Hz, Butterworth 48 dB.
    const BYTE xover[8] = {0x14, 0x00, 0x02, 0x03, 0x20, 0x4E, 0x02, 0x03};
    EXPECT_EQ(std::memcmp(b.data() + 16, xover, 8), 0);
    EXPECT_EQ(b[8], 30);
    EXPECT_EQ(b[9], 50);
    EXPECT_EQ(b[10], 0xFF);
    // The first band: PEQ at 20 Hz, width index 29 (0.3 octave), bypassed so 0 dB.
    EXPECT_EQ(b[24], 0);
    // Band k begins at 24 + 8 * k: type at +0, width word at +2, frequency word at +4 and gain
    // word at +6. The last band's frequency is at 24 + 120 + 4.
    EXPECT_EQ(Get16(&b[26]), 29);
    EXPECT_EQ(Get16(&b[28]), 20);
    EXPECT_EQ(Get16(&b[30]), 200);
    EXPECT_EQ(Get16(&b[24 + 8 * 15 + 4]), 20000);
    EXPECT_EQ(a.GetBlockBuffer(), b);

    // Names are cut to 8 bytes, in the block and in the stored name alike.
    a.SetName("LongerThanEight");
    b = a.EncodeBlock();
    EXPECT_EQ(std::memcmp(b.data(), "LongerTh", 8), 0);
    EXPECT_EQ(a.GetName(), "LongerTh");

    // Crossovers of inputs always travel as Butterworth 48 dB, whatever the filters hold.
    a.GetHighPass()->SetXoverKind(XoverBessel);
    // Neither the kind set on the high-pass nor the slope set on the low-pass reaches the block.
    a.GetLowPass()->SetSlope(1);
    b = a.EncodeBlock();
    EXPECT_EQ(b[18], 2);
    EXPECT_EQ(b[19], 3);
    EXPECT_EQ(b[22], 2);
    EXPECT_EQ(b[23], 3);
}

// A muted input encodes volume byte 0 but keeps its stored volume of 42, so unmuting can restore
// it.
TEST(InData, MuteEncodesVolumeZero)
{
    CAudio_InData in;
    InFields f = in.GetFields();
    f.mute = true;
    f.volume = 42;
    in.LoadFields(f);
    EXPECT_TRUE(in.IsMuted());
    EXPECT_EQ(in.GetVolume(), 42);
    EXPECT_EQ(in.EncodeBlock()[8], 0);
}

// SetAutoDecay stores 25 as given. GetAutoDecay clamps the value to 20 and writes it back, which
// is why the next encode sends 20.
TEST(InData, AutoDecayIsLoweredWhenRead)
{
    CAudio_InData in;
    in.SetAutoDecay(25);
    EXPECT_TRUE(in.IsItem1Changed());
    EXPECT_EQ(in.EncodeBlock()[14], 25); // sent as stored until read
    EXPECT_EQ(in.GetAutoDecay(), 20);
    EXPECT_EQ(in.EncodeBlock()[14], 20);
}

// The selector and fbx setters raise item 1 only. SetEffectModeByte accepts slots 0..3, raises no
// flag and ignores any other slot.
TEST(InData, LevelSettersRaiseItemOneOnly)
{
    CAudio_InData in;
    in.SetSourceSelector(0x21);
    EXPECT_TRUE(in.IsItem1Changed());
    EXPECT_FALSE(in.IsItem0Changed());
    in.SetItem1Changed(false);
    in.SetFbxMode(2);
    EXPECT_TRUE(in.IsItem1Changed());
    in.SetItem1Changed(false);
    in.SetEffectModeByte(3, 9); // the home page writes these without a flag
    in.SetEffectModeByte(4, 9); // out of range: ignored
    EXPECT_FALSE(in.IsItem1Changed());
    EXPECT_EQ(in.GetEffectModeBytes()[3], 9);
}

// Each seed gives a distinct legal block. Decoding it raises no flag, and re-encoding reproduces
// the block exactly.
TEST(InData, DecodeThenEncodeGivesTheBlockBack)
{
    for (int seed = 0; seed < 3; ++seed) {
        SCOPED_TRACE(seed);
        CAudio_InRoute route;
        CAudio_InData& in = *route.GetAt(seed);
        in.SetItem0Changed(false);
        const InBlock src = LegalInBlock(seed);
        in.DecodeBlock(src.data());
        EXPECT_FALSE(in.IsItem0Changed());
        EXPECT_FALSE(in.IsItem1Changed());
        EXPECT_EQ(in.GetName(), "Music-X" + std::to_string(seed));
        EXPECT_EQ(in.GetEffectModeBytes()[3], src[14]); // fourth effect-mode byte takes byte 14
        EXPECT_EQ(in.EncodeBlock(), src);
    }
}

// Rows of raw selector bytes and what decoding makes of them: 0x25 becomes 0x20, 0xFF and 0x4F
// become 0x00, and 0x32 is kept.
TEST(InData, DecodeNormalisesTheSelector)
{
    const struct
    {
        BYTE in, out;
    } rows[] = {{0x25, 0x20}, {0xFF, 0x00}, {0x32, 0x32}, {0x4F, 0x00}};
    for (const auto& r : rows) {
        CAudio_InData in;
        InBlock b = LegalInBlock(0);
        b[10] = r.in;
        in.DecodeBlock(b.data());
        EXPECT_EQ(in.GetSourceSelector(), r.out) << int(r.in);
    }
}

// Mute and gain index are not taken from the block, so the values set through LoadFields survive
// the decode, while the volume follows byte 8.
TEST(InData, DecodeKeepsMuteAndGain)
{
    CAudio_InData in;
    in.InitEQ();
    InFields f = in.GetFields();
    f.mute = true;
    f.gainIndex = 45;
    in.LoadFields(f);
    const InBlock b = LegalInBlock(1);
    in.DecodeBlock(b.data());
    EXPECT_TRUE(in.IsMuted());
    EXPECT_EQ(in.GetGainIndex(), 45);
    EXPECT_EQ(in.GetVolume(), b[8]);
}

// Volume is capped at 50 and fbx mode at 4, while level 9 is taken as it comes. Auto decay is
// capped at 20 but 0 is kept, and the fourth effect-mode byte always keeps the raw byte 14.
TEST(InData, LevelBytesAreHeldToTheirBounds)
{
    const struct
    {
        std::size_t at;
        BYTE raw;
        BYTE (CAudio_InData::*get)() const;
        BYTE expect;
    } rows[] = {
        {8, 50, &CAudio_InData::GetVolume, 50},   {8, 51, &CAudio_InData::GetVolume, 50},
        {15, 4, &CAudio_InData::GetFbxMode, 4},   {15, 5, &CAudio_InData::GetFbxMode, 4},
        {9, 200, &CAudio_InData::GetLevel9, 200}, // no screen changes it; its range is the processor's
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.at << "=" << int(r.raw));
        CAudio_InData in;
        InBlock b = LegalInBlock(0);
        b[r.at] = r.raw;
        in.DecodeBlock(b.data());
        EXPECT_EQ((in.*r.get)(), r.expect);
    }
    const struct
    {
        BYTE raw, expect;
    } decay[] = {{20, 20}, {21, 20}, {255, 20}, {0, 0}};
    for (const auto& r : decay) {
        CAudio_InData in;
        InBlock b = LegalInBlock(0);
        b[14] = r.raw;
        in.DecodeBlock(b.data());
        EXPECT_EQ(in.GetFields().autoDecay, r.expect) << int(r.raw);
        EXPECT_EQ(in.GetEffectModeBytes()[3], r.raw);
    }
}

// From an all-0xFF block, the name bytes are copied raw while the levels clamp. The channel index
// stays the route's value for input C, which is 0. Only the 16 bands have their type checked
// against 0..2, because filters 16 and 17 must stay high-pass and low-pass.
TEST(InData, HostileBlockDecodesToClampedValues)
{
    CAudio_InRoute route;
    CAudio_InData& in = *route.GetAt(2);
    InBlock b{};
    b.fill(0xFF);
    b[14] = 99;
    in.DecodeBlock(b.data());
    EXPECT_EQ(in.GetVolume(), 50);
    EXPECT_EQ(in.GetFbxMode(), 4);
    EXPECT_EQ(in.GetSourceSelector(), 0);
    EXPECT_EQ(in.GetFields().autoDecay, 20);
    EXPECT_EQ(in.GetEffectModeBytes()[3], 99); // raw, as files carry it
    EXPECT_EQ(in.GetName(), std::string(8, '\xFF'));
    EXPECT_EQ(in.GetChannelIndex(), 0);
    for (int i = 0; i < in.GetFilterCount(); ++i) {
        SCOPED_TRACE(i);
        const CFilter* f = in.GetFilter(i);
        EXPECT_GE(f->GetFreq(), 20);
        EXPECT_LE(f->GetFreq(), 20000);
        EXPECT_GE(f->GetGainIndex(), 0);
        EXPECT_LE(f->GetGainIndex(), 300);
        EXPECT_GE(f->GetWidthIndex(), 0);
        EXPECT_LE(f->GetWidthIndex(), 299);
        EXPECT_GE(f->GetSlope(), 0);
        EXPECT_LE(f->GetSlope(), 3);
        EXPECT_GE(f->GetXoverKind(), 0);
        EXPECT_LE(f->GetXoverKind(), 2);
        if (i < 16) {
            EXPECT_GE(f->GetType(), 0);
            EXPECT_LE(f->GetType(), 2);
        }
    }
    EXPECT_EQ(in.GetHighPass()->GetType(), FilterHighPass);
    EXPECT_EQ(in.GetLowPass()->GetType(), FilterLowPass);
}

// LoadFields ignores the channel index and keeps the route's 1. It clamps delay to 566 and gain to
// 0, maps the selector as a decode would, passes storedWord through unchanged and raises no flag.
TEST(InData, LoadFieldsClampsAndKeepsTheRouteIndex)
{
    CAudio_InRoute route;
    CAudio_InData& b = *route.GetAt(1);
    InFields f;
    f.channelIndex = 200;
    f.volume = 255;
    f.fbxMode = 9;
    f.autoDecay = 77;
    f.selector = 0x4F;
    f.delayIndex = 10000;
    f.gainIndex = -5;
    f.storedWord = 0xDEADBEEF;
    b.LoadFields(f);
    EXPECT_EQ(b.GetChannelIndex(), 1);
    EXPECT_EQ(b.GetVolume(), 50);
    EXPECT_EQ(b.GetFbxMode(), 4);
    EXPECT_EQ(b.GetFields().autoDecay, 20);
    EXPECT_EQ(b.GetSourceSelector(), 0);
    EXPECT_EQ(b.GetFields().delayIndex, 566);
    EXPECT_EQ(b.GetGainIndex(), 0);
    EXPECT_EQ(b.GetFields().storedWord, 0xDEADBEEFu);
    EXPECT_FALSE(b.IsItem1Changed());
}

// Unlike the effect and output channels, an input counts its crossovers in CheckAllBypassed, and
// SetAllBypass switches them as well.
TEST(InData, AllBypassCountsTheCrossovers)
{
    CAudio_InRoute route;
    CAudio_InData& in = *route.GetAt(0);
    // Every band is at 0 dB; only the active high-pass keeps the input from counting as all bypassed.
    in.GetHighPass()->SetGainIndex(210);
    ASSERT_FALSE(in.GetHighPass()->IsBypassed());
    EXPECT_FALSE(in.CheckAllBypassed());
    in.SetAllBypass(true);
    EXPECT_TRUE(in.GetHighPass()->IsBypassed());
    EXPECT_TRUE(in.CheckAllBypassed());
    EXPECT_TRUE(in.IsAllBypassed());
    in.SetAllBypass(false);
    EXPECT_FALSE(in.CheckAllBypassed());
}

// Curve point i sits at FreqToX of its grid frequency plus 35 and at DbToY of its level plus 10.
// Points is held by reference, so it reflects the later UpdateCurve.
TEST(InData, CurveFollowsTheGraphRectAndTheGain)
{
    CAudio_InRoute route;
    CAudio_InData& in = *route.GetAt(0);
    in.SetGraphRect(Rect{0, 0, 600, 300});
    const auto& pts = in.GetCurve().Points();
    EXPECT_EQ(in.GetCurve().GetGraphWidth(), 600);
    EXPECT_EQ(pts[0].x, FreqToX(FreqGrid[0], 600) + 35);
    EXPECT_EQ(pts[240].x, FreqToX(20000.0, 600) + 35);
    EXPECT_EQ(pts[136].y, DbToY(0.0, 300) + 10); // flat at 0 dB
    InFields f = in.GetFields();
    f.gainIndex = 46; // +6 dB lifts the integer curve
    in.LoadFields(f);
    // LoadFields does not redraw, so UpdateCurve is needed before the new gain shows. The gain
    // shifts the integer points by the gain offset, while the float points stay at 0 dB.
    in.UpdateCurve();
    EXPECT_EQ(in.GetGainOffsetY(), DbToY(6.0, 300) + 10);
    EXPECT_EQ(pts[136].y, DbToY(6.0, 300) + 10);
    EXPECT_FLOAT_EQ(in.GetCurve().PointsF()[136].y, static_cast<float>(DbToYF(0.0, 300) + 10));
}

// Before any SetGraphRect the width is 0, so every point is drawn at x = 0 rather than from
// uninitialised values.
TEST(InData, CurveBeforeAnyGraphRectIsDefined)
{
    CAudio_InRoute route;
    CAudio_InData& in = *route.GetAt(0);
    in.UpdateCurve();
    for (const auto& p : in.GetCurve().Points())
        EXPECT_EQ(p.x, 0);
    EXPECT_EQ(in.GetCurve().GetGraphHeight(), 0);
}

} // namespace
