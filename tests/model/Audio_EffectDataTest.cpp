/*
 * Tests CAudio_EffectRoute and its single CAudio_EffectData channel. The tests cover the defaults;
 * the mapping of each parameter setter to one byte of the effect block; the change flags, where
 * bytes 0..7 raise item 19 and bytes 8 and up raise item 20; a decode/encode round trip;
 * crossovers that always encode as the same kind and slope; clamping of an all-0xFF block and of
 * loaded fields; and the all-bypass switch.
 */
#include "model/Audio_EffectRoute.h"

#include "ChannelTestSupport.h"

#include <gtest/gtest.h>

using namespace channel_test;

namespace {

// The route holds exactly one effect channel, so every index except 0 returns nullptr. The colour
// is a COLORREF stored as 0xBBGGRR, so 0xD3BC22 becomes an ARGB with red 34, green 188 and blue
// 211.
TEST(EffectRoute, Defaults)
{
    CAudio_EffectRoute route;
    ASSERT_EQ(route.GetCount(), 1);
    EXPECT_EQ(route.GetAt(1), nullptr);
    EXPECT_EQ(route.GetAt(-1), nullptr);
    const CAudio_EffectData& fx = *route.GetAt(0);
    EXPECT_EQ(fx.GetCurveColor(), 0xD3BC22u);
    EXPECT_EQ(fx.GetGdiplusColor(), MakeArgb(34, 188, 211));
    EXPECT_EQ(ArgbFromColorRef(fx.GetCurveColor()), fx.GetGdiplusColor());
    EXPECT_EQ(fx.GetChannelIndex(), 0);
    EXPECT_EQ(fx.GetMode(), 1);
    EXPECT_TRUE(fx.IsMuted());
    EXPECT_FALSE(fx.IsItem19Changed() || fx.IsItem20Changed() || fx.IsModeChanged());
    // Of the five filters, three are bands. The others are the high-pass and low-pass crossovers
    // reached through GetHighPass and GetLowPass.
    EXPECT_EQ(fx.GetFilterCount(), 5);
    EXPECT_EQ(fx.GetBandCount(), 3);
    EXPECT_EQ(fx.GetCurve().GetGraphHeight(), 0);
    EXPECT_EQ(fx.GetFilter(5), nullptr);
}

// Each row pairs a block byte with its setter and getter. The value 42 must come back from the
// getter, appear at that byte of the encoded block, and raise item 19 for bytes below 8 or item 20
// otherwise.
TEST(EffectData, SettersRaiseTheFlagOfTheirItem)
{
    using Setter = void (CAudio_EffectData::*)(BYTE);
    using Getter = BYTE (CAudio_EffectData::*)() const;
    const struct
    {
        int byte;
        Setter set;
        Getter get;
    } rows[] = {
        {0, &CAudio_EffectData::SetReverbDirect, &CAudio_EffectData::GetReverbDirect},
        {1, &CAudio_EffectData::SetReverbTime, &CAudio_EffectData::GetReverbTime},
        {2, &CAudio_EffectData::SetReverbPreDelay, &CAudio_EffectData::GetReverbPreDelay},
        {3, &CAudio_EffectData::SetReverbHiDamp, &CAudio_EffectData::GetReverbHiDamp},
        {4, &CAudio_EffectData::SetReverbVolume, &CAudio_EffectData::GetReverbVolume},
        {5, &CAudio_EffectData::SetNoiseGate, &CAudio_EffectData::GetNoiseGate},
        {7, &CAudio_EffectData::SetEchoHiDamp, &CAudio_EffectData::GetEchoHiDamp},
        {8, &CAudio_EffectData::SetEchoDelayL, &CAudio_EffectData::GetEchoDelayL},
        {9, &CAudio_EffectData::SetEchoPreDelayL, &CAudio_EffectData::GetEchoPreDelayL},
        {10, &CAudio_EffectData::SetEchoRepeatL, &CAudio_EffectData::GetEchoRepeatL},
        {11, &CAudio_EffectData::SetEchoVolume, &CAudio_EffectData::GetEchoVolume},
        {12, &CAudio_EffectData::SetEchoDelayR, &CAudio_EffectData::GetEchoDelayR},
        {13, &CAudio_EffectData::SetEchoPreDelayR, &CAudio_EffectData::GetEchoPreDelayR},
        {14, &CAudio_EffectData::SetEchoRepeatR, &CAudio_EffectData::GetEchoRepeatR},
        {15, &CAudio_EffectData::SetEchoDirect, &CAudio_EffectData::GetEchoDirect},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.byte);
        // A new object for each row keeps a flag raised by an earlier row from passing the checks
        // of a later one.
        CAudio_EffectData fx;
        (fx.*r.set)(42);
        EXPECT_EQ((fx.*r.get)(), 42);
        EXPECT_EQ(fx.EncodeBlock()[static_cast<std::size_t>(r.byte)], 42);
        EXPECT_EQ(fx.IsItem19Changed(), r.byte < 8);
        EXPECT_EQ(fx.IsItem20Changed(), r.byte >= 8);
        EXPECT_FALSE(fx.IsModeChanged());
    }
    CAudio_EffectData fx;
    // SetMode raises only the mode flag, not the item flags.
    fx.SetMode(6);
    EXPECT_TRUE(fx.IsModeChanged());
    EXPECT_FALSE(fx.IsItem19Changed());
}

// The mode and the mute state survive a decode, so they are not taken from the block. The decode
// raises no flag, and GetBlockBuffer holds the block just encoded.
TEST(EffectData, DecodeThenEncodeGivesTheBlockBack)
{
    CAudio_EffectData fx;
    fx.SetMode(4);
    fx.SetModeChanged(false);
    const EffectBlock src = LegalEffectBlock();
    fx.DecodeBlock(src.data());
    EXPECT_EQ(fx.GetMode(), 4);
    EXPECT_TRUE(fx.IsMuted());
    EXPECT_FALSE(fx.IsItem19Changed() || fx.IsItem20Changed() || fx.IsModeChanged());
    EXPECT_EQ(fx.GetEffectVolume(), src[6]);
    EXPECT_EQ(fx.EncodeBlock(), src);
    EXPECT_EQ(fx.GetBlockBuffer(), src);
}

// Whatever kind and slope the crossover filters hold, the encoded block carries kind 2 and slope 3
// at bytes 18–19 and 22–23, next to the 20 Hz and 20000 Hz words at 16 and 20.
TEST(EffectData, CrossoversAlwaysTravelAsButterworth48)
{
    CAudio_EffectData fx;
    fx.GetHighPass()->SetXoverKind(XoverLinkwitzRiley);
    fx.GetHighPass()->SetSlope(0);
    fx.GetLowPass()->SetXoverKind(XoverBessel);
    const EffectBlock b = fx.EncodeBlock();
    EXPECT_EQ(Get16(&b[16]), 20);
    EXPECT_EQ(b[18], 2);
    EXPECT_EQ(b[19], 3);
    EXPECT_EQ(Get16(&b[20]), 20000);
    EXPECT_EQ(b[22], 2);
    EXPECT_EQ(b[23], 3);
}

// Each of the first 16 parameters decodes from 0xFF to its entry in kEffectParamMax, and parameter
// 16 reads 0. Every filter stays within 20..20000 Hz and a gain index of at most 300.
TEST(EffectData, HostileBlockDecodesToClampedValues)
{
    CAudio_EffectData fx;
    EffectBlock b{};
    b.fill(0xFF);
    fx.DecodeBlock(b.data());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fx.GetParam(i), kEffectParamMax[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(fx.GetParam(16), 0);
    for (int i = 0; i < fx.GetFilterCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(fx.GetFilter(i)->GetFreq(), 20);
        EXPECT_LE(fx.GetFilter(i)->GetFreq(), 20000);
        EXPECT_LE(fx.GetFilter(i)->GetGainIndex(), 300);
    }
    EffectFields f;
    f.params.fill(0xFF);
    // LoadFields clamps in the same way: echo delay L stops at 250 and reverb time at 60.
    fx.LoadFields(f);
    EXPECT_EQ(fx.GetEchoDelayL(), 250);
    EXPECT_EQ(fx.GetReverbTime(), 60);
}

// CheckAllBypassed looks only at the three bands, so a crossover gain of 210 changes nothing,
// while band 1 at 190 breaks the bypass. SetAllBypass switches all five filters, crossovers
// included.
TEST(EffectData, AllBypassSwitchesFiveButCountsThree)
{
    CAudio_EffectData fx;
    fx.GetHighPass()->SetGainIndex(210);
    EXPECT_TRUE(fx.CheckAllBypassed()); // the bands are all at 0 dB
    fx.GetFilter(1)->SetGainIndex(190);
    EXPECT_FALSE(fx.CheckAllBypassed());
    fx.SetAllBypass(true);
    EXPECT_TRUE(fx.CheckAllBypassed());
    EXPECT_TRUE(fx.GetHighPass()->IsBypassed()); // the crossovers are switched too
    fx.SetAllBypass(false);
    EXPECT_FALSE(fx.GetHighPass()->IsBypassed());
    EXPECT_FALSE(fx.CheckAllBypassed());
}

} // namespace
