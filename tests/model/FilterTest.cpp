// Band parameters, bypass rules, device records and crossover stepping.
#include "model/Filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void MakeCrossover(CFilter& f, int type, int freq)
{
    f.SetType(type);
    f.SetIsBand(false);
    f.SetFreq(freq);
}

// True only when every grid point is exactly 0 dB.
bool AllZero(const ResponseCurve& r)
{
    for (double v : r)
        if (v != 0.0)
            return false;
    return true;
}

// A default filter is a 1000 Hz PEQ at gain index 200 (0 dB), so it is bypassed and flat. Its sent
// frequency is 20 and nothing is pending.
TEST(Filter, StartsDefinedAndFlat)
{
    CFilter f;
    EXPECT_EQ(f.GetType(), FilterPeq);
    EXPECT_EQ(f.GetFreq(), 1000);
    EXPECT_EQ(f.GetGeqFreq(), 1000);
    EXPECT_EQ(f.GetSentFreq(), 20);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_FALSE(f.IsChanged());
    EXPECT_EQ(f.GetGainIndex(), 200);
    EXPECT_EQ(f.GetWidthIndex(), 29);
    EXPECT_TRUE(AllZero(f.GetResponse()));
}

TEST(Filter, GainAndBypassInvariants)
{
    CFilter f;
    // A 0 dB band is always bypassed.
    f.SetGainIndex(200);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetGain(), 0.0);

    // A 0 dB band cannot be un-bypassed; the call clears the override and marks nothing.
    f.SetAllBypass(true);
    // Clears the changed flag so the next call can be seen not to mark it.
    f.StepXoverFreq(false);
    f.SetBypass(false);
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_FALSE(f.GetAllBypassOverride());
    EXPECT_FALSE(f.IsChanged());

    f.SetAllBypass(true);
    // Any non-zero gain clears both its own bypass and the all-bypass override, and marks the band
    // changed.
    f.SetGainIndex(210); // +1 dB
    EXPECT_FALSE(f.IsBypassed());
    EXPECT_FALSE(f.GetOwnBypass());
    EXPECT_FALSE(f.GetAllBypassOverride());
    EXPECT_TRUE(f.IsChanged());

    // Bypassing a boosted band keeps its gain but reports 0 dB and a flat response.
    f.SetGainIndex(230);
    f.SetBypass(true);
    EXPECT_DOUBLE_EQ(f.GetGain(), 3.0);
    // While bypassed, the gain index and the device record's gain byte both report 200. The stored
    // +3 dB returns on un-bypass.
    EXPECT_EQ(f.GetGainIndex(), 200);
    EXPECT_EQ(f.ToDeviceBand()[6], 200);
    EXPECT_TRUE(AllZero(f.GetResponse()));
    f.SetBypass(false);
    EXPECT_EQ(f.GetGainIndex(), 230);
    EXPECT_FALSE(AllZero(f.GetResponse()));
}

TEST(Filter, AllBypassDoesNotStick)
{
    // On, edit one band, on again, off: every band is active again.
    CFilter a, b;
    a.SetGainIndex(230);
    b.SetGainIndex(170);
    for (CFilter* f : {&a, &b})
        f->SetAllBypass(true);
    EXPECT_TRUE(a.IsBypassed());
    EXPECT_TRUE(AllZero(b.GetResponse()));
    // Editing band a while all-bypass is on. Turning all-bypass on again and then off must still
    // reactivate both bands with their own gains.
    a.SetGainIndex(240);
    for (CFilter* f : {&a, &b})
        f->SetAllBypass(true);
    for (CFilter* f : {&a, &b})
        f->SetAllBypass(false);
    for (CFilter* f : {&a, &b}) {
        EXPECT_FALSE(f->IsBypassed());
        EXPECT_FALSE(AllZero(f->GetResponse()));
    }
    EXPECT_EQ(a.GetGainIndex(), 240);
    EXPECT_EQ(b.GetGainIndex(), 170);
}

// A band that is already bypassed by its own 0 dB gain is not marked by either all-bypass toggle.
TEST(Filter, AllBypassLeavesOwnBypassedBandUnmarked)
{
    CFilter f;
    ASSERT_TRUE(f.GetOwnBypass());
    f.SetAllBypass(true);
    EXPECT_FALSE(f.IsChanged());
    f.SetAllBypass(false);
    EXPECT_FALSE(f.IsChanged());

    CFilter active;
    active.SetGainIndex(250);
    // An active band, with its flag cleared first, is marked when all-bypass switches it off.
    active.StepXoverFreq(false);
    active.SetAllBypass(true);
    EXPECT_TRUE(active.IsChanged());
}

TEST(Filter, IndexInversesOverFullRanges)
{
    CFilter f;
    // Gain and width indices round-trip exactly over their whole ranges. Only gain index
    // kEqGainZero is bypassed.
    for (int i = 0; i <= kEqGainMax; ++i) {
        f.SetGainIndex(i);
        ASSERT_EQ(f.GetGainIndex(), i) << i;
        ASSERT_EQ(f.IsBypassed(), i == kEqGainZero) << i;
    }
    for (int i = 0; i <= kEqWidthMax; ++i) {
        f.SetWidthIndex(i);
        ASSERT_EQ(f.GetWidthIndex(), i) << i;
    }
    // Widths off the grid report the nearest hundredth; out-of-range indices stay in the table.
    f.SetWidth(1.234);
    // 1.234 octaves rounds to 1.23, which is width index 122 (hundredths minus 1).
    EXPECT_EQ(f.GetWidthIndex(), 122);
    f.SetWidthIndex(400);
    EXPECT_EQ(f.GetWidthIndex(), kEqWidthMax);
    f.SetWidthIndex(-3);
    EXPECT_EQ(f.GetWidthIndex(), 0);
}

// A device band is eight bytes: type, slope, then width index, frequency and gain index, each as
// two bytes with the low byte first.
TEST(Filter, BandRecordBytes)
{
    CFilter peq;
    peq.SetWidthIndex(149);
    peq.SetFreq(1000);
    peq.SetGainIndex(230);
    // 0x95 = 149 (width), 0x03E8 = 1000 Hz, 0xE6 = 230 (gain index).
    EXPECT_EQ(peq.ToDeviceBand(), (EqBandRecord{0x00, 0x00, 0x95, 0x00, 0xE8, 0x03, 0xE6, 0x00}));
    EXPECT_EQ(peq.GetBandRecord(), peq.ToDeviceBand());

    CFilter shelf;
    shelf.SetType(FilterLowShelf);
    shelf.SetSlope(1);
    shelf.SetFreq(120);
    shelf.SetGainIndex(150);
    // For a shelf, the width bytes carry the slope code (1), not the width index.
    EXPECT_EQ(shelf.ToDeviceBand(), (EqBandRecord{0x01, 0x01, 0x01, 0x00, 0x78, 0x00, 0x96, 0x00}));
}

TEST(Filter, FromDeviceBandRoundTripsAndLeavesChangedFlag)
{
    CFilter src;
    src.SetType(FilterHighShelf);
    src.SetSlope(1);
    src.SetFreq(6000);
    src.SetGainIndex(77);
    CFilter dst;
    dst.FromDeviceBand(src.ToDeviceBand());
    EXPECT_FALSE(dst.IsChanged());
    EXPECT_EQ(dst.GetType(), FilterHighShelf);
    EXPECT_EQ(dst.GetSlope(), 1);
    EXPECT_EQ(dst.GetFreq(), 6000);
    EXPECT_EQ(dst.GetGainIndex(), 77);
    // Width index 1 gives (1 + 1) / 100 = 0.02 octaves.
    EXPECT_DOUBLE_EQ(dst.GetWidth(), 0.02); // a shelf's width field is its slope code
    EXPECT_EQ(dst.ToDeviceBand(), src.ToDeviceBand());
}

TEST(Filter, FromDeviceBandClampsEveryField)
{
    const struct
    {
        EqBandRecord in;
        int type, slope, freq, gainIndex, widthIndex;
        bool bypassed;
    } rows[] = {
        // type 9 -> high shelf, slope 7 -> 1, frequency 30000 -> 20000, gain 400 -> 300, width 500 -> 299
        {{0x09, 0x07, 0xF4, 0x01, 0x30, 0x75, 0x90, 0x01}, 2, 1, 20000, 300, 299, false},
        // negative frequency, gain and width
        {{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFB, 0xFF}, 0, 0, 20, 0, 0, false},
        // frequency 0, gain 200: bypassed
        {{0x00, 0x01, 0x1D, 0x00, 0x00, 0x00, 0xC8, 0x00}, 0, 1, 20, 200, 29, true},
        // a low shelf at 5000 Hz stops at 2000 Hz, a high shelf at 500 Hz too
        {{0x01, 0x00, 0x00, 0x00, 0x88, 0x13, 0xD2, 0x00}, 1, 0, 2000, 210, 0, false},
        {{0x02, 0x00, 0x00, 0x00, 0xF4, 0x01, 0xD2, 0x00}, 2, 0, 2000, 210, 0, false},
    };
    for (const auto& r : rows) {
        CFilter f;
        // All-bypass is set first to show that reading a record always clears the override.
        f.SetAllBypass(true);
        f.FromDeviceBand(r.in);
        EXPECT_EQ(f.GetType(), r.type);
        EXPECT_EQ(f.GetSlope(), r.slope);
        EXPECT_EQ(f.GetFreq(), r.freq);
        EXPECT_EQ(f.GetGainIndex(), r.gainIndex);
        EXPECT_EQ(f.GetWidthIndex(), r.widthIndex);
        EXPECT_EQ(f.IsBypassed(), r.bypassed);
        EXPECT_FALSE(f.GetAllBypassOverride());
    }
}

// The high-pass takes the first four crossover bytes and the low-pass the next four. Each sets its
// frequency and sent frequency, clamps kind and slope, and clears the changed flag.
TEST(Filter, FromXoverFieldsClampsAndTakesSentFrequency)
{
    std::vector<BYTE> block(kXoverFieldsEnd, 0);
    // high-pass 250 Hz, kind 7, slope 9; low-pass 0xFFFF (-1), kind 1, slope 2
    const BYTE fields[] = {0xFA, 0x00, 0x07, 0x09, 0xFF, 0xFF, 0x01, 0x02};
    std::copy(std::begin(fields), std::end(fields), block.begin() + kXoverFieldsOffset);

    CFilter hp;
    MakeCrossover(hp, FilterHighPass, 20);
    CFilter lp;
    MakeCrossover(lp, FilterLowPass, 20000);
    hp.StepXoverFreq(false);
    lp.StepXoverFreq(false);
    hp.FromXoverFields(block.data());
    lp.FromXoverFields(block.data());
    EXPECT_EQ(hp.GetFreq(), 250);
    EXPECT_EQ(hp.GetSentFreq(), 250);
    // Kind 7 is held to Butterworth and slope 9 to 3.
    EXPECT_EQ(hp.GetXoverKind(), XoverButterworth);
    EXPECT_EQ(hp.GetSlope(), 3);
    // 0xFFFF reads as -1 and is raised to 20 Hz, even for a low-pass.
    EXPECT_EQ(lp.GetFreq(), 20);
    EXPECT_EQ(lp.GetSentFreq(), 20);
    EXPECT_EQ(lp.GetXoverKind(), XoverBessel);
    EXPECT_EQ(lp.GetSlope(), 2);
    EXPECT_FALSE(hp.IsChanged());
    EXPECT_FALSE(lp.IsChanged());

    CFilter band;
    band.FromXoverFields(block.data());
    // A band ignores the crossover fields and keeps its 1000 Hz.
    EXPECT_EQ(band.GetFreq(), 1000);
}

// The frequencies the change scan frames: while the flag is set, StepXoverFreq(0), then one frame.
std::vector<int> Frames(CFilter& f)
{
    std::vector<int> sent;
    // The guard stops after 100 steps if the flag never clears.
    for (int guard = 0; f.IsChanged() && guard < 100; ++guard) {
        f.StepXoverFreq(false);
        sent.push_back(f.GetSentFreq());
    }
    return sent;
}

// Each row gives a start frequency, a target, and the sent frequencies seen per step. The
// high-pass doubles and the low-pass halves with integer division (625 to 312), capped at the
// target. The last frame repeats the target as the flag clears.
TEST(Filter, StepXoverFreqSequences)
{
    const struct
    {
        int type, from, to;
        std::vector<int> frames;
    } rows[] = {
        {FilterHighPass, 20, 1000, {40, 80, 160, 320, 640, 1000, 1000}},
        {FilterLowPass, 20000, 100, {10000, 5000, 2500, 1250, 625, 312, 156, 100, 100}},
        {FilterLowPass, 16000, 10000, {10000, 10000}},
        {FilterHighPass, 20, 39, {39, 39}},
    };
    for (const auto& r : rows) {
        CFilter f;
        MakeCrossover(f, r.type, r.from);
        // Puts the sent frequency on the start, so that clearing the flag leaves no stepping
        // pending.
        f.SetSentFreq(r.from);
        f.StepXoverFreq(false);
        ASSERT_FALSE(f.IsChanged());
        f.SetFreq(r.to);
        EXPECT_EQ(Frames(f), r.frames) << r.from << " -> " << r.to;
    }
}

TEST(Filter, StepXoverFreqFromNonPositiveSentFrequency)
{
    // A sent frequency of zero or below cannot be doubled, so the first step goes straight to the
    // target.
    for (int sent : {0, -1, -20000}) {
        CFilter f;
        MakeCrossover(f, FilterHighPass, 500);
        f.SetSentFreq(sent);
        EXPECT_EQ(Frames(f), (std::vector<int>{500, 500})) << sent;
    }
}

TEST(Filter, StepXoverFreqOnBandsAndKeep)
{
    CFilter band;
    band.SetFreq(5000);
    // StepXoverFreq(true) marks even a band changed, and false clears the flag. A band's sent
    // frequency stays at 20.
    band.StepXoverFreq(true);
    EXPECT_TRUE(band.IsChanged());
    band.StepXoverFreq(false);
    EXPECT_FALSE(band.IsChanged());
    EXPECT_EQ(band.GetSentFreq(), 20); // bands never step
}

TEST(Filter, SetTypeLowPassSetsSentFrequency)
{
    CFilter f;
    f.SetType(FilterLowPass);
    // Making a filter a low-pass puts its sent frequency on 20000, the top of the range.
    EXPECT_EQ(f.GetSentFreq(), 20000);
}

// Parameter setters mark the filter changed even when the value equals the default, as
// SetGainIndex(200) does. Id, display, GEQ frequency and device-record reads do not mark it.
TEST(Filter, ChangedFlagByOperation)
{
    const struct
    {
        const char* name;
        void (*op)(CFilter&);
        bool marks;
    } rows[] = {
        {"SetFreq", [](CFilter& f) { f.SetFreq(500); }, true},
        {"SetType", [](CFilter& f) { f.SetType(1); }, true},
        {"SetSlope", [](CFilter& f) { f.SetSlope(1); }, true},
        {"SetXoverKind", [](CFilter& f) { f.SetXoverKind(2); }, true},
        {"SetWidthIndex", [](CFilter& f) { f.SetWidthIndex(5); }, true},
        {"SetGainIndex", [](CFilter& f) { f.SetGainIndex(200); }, true},
        {"SetGeqMode", [](CFilter& f) { f.SetGeqMode(false); }, true},
        {"SetGeqFreq", [](CFilter& f) { f.SetGeqFreq(500); }, false},
        {"SetIsBand", [](CFilter& f) { f.SetIsBand(false); }, false},
        {"SetId", [](CFilter& f) { f.SetId(7); }, false},
        {"SetShown", [](CFilter& f) { f.SetShown(false); }, false},
        {"SetGraphRect",
         [](CFilter& f) {
             f.SetGraphRect({0, 0, 600, 300});
         },
         false},
        {"FromDeviceBand",
         [](CFilter& f) {
             f.FromDeviceBand({0, 0, 10, 0, 100, 0, 250, 0});
         },
         false},
    };
    for (const auto& r : rows) {
        CFilter f;
        r.op(f);
        EXPECT_EQ(f.IsChanged(), r.marks) << r.name;
    }
}

TEST(Filter, AssignmentCopiesParametersOnly)
{
    CFilter src;
    src.SetType(FilterLowShelf);
    // The frequency is held to 2000 on copy, while the sent frequency takes the source's 5000.
    src.SetFreq(5000); // setters do not apply the shelf limit; a copy does
    src.SetGainIndex(260);
    src.SetSlope(1);
    src.SetWidthIndex(80);
    src.SetId(9);

    CFilter dst;
    dst.SetId(3);
    dst.SetGeqFreq(777);
    dst.StepXoverFreq(false);
    dst = src;
    EXPECT_FALSE(dst.IsChanged());
    EXPECT_EQ(dst.GetType(), FilterLowShelf);
    EXPECT_EQ(dst.GetFreq(), 2000);
    EXPECT_EQ(dst.GetSentFreq(), 5000);
    EXPECT_EQ(dst.GetGainIndex(), 260);
    EXPECT_EQ(dst.GetSlope(), 1);
    EXPECT_EQ(dst.GetWidthIndex(), 80);
    // Assignment keeps the target's id, GEQ frequency and cleared flag.
    EXPECT_EQ(dst.GetId(), 3);
    EXPECT_EQ(dst.GetGeqFreq(), 777);
    // The response is recomputed after the limit, so it matches a low shelf built at 2000 Hz.
    EXPECT_EQ(dst.GetResponse(), [] {
        CFilter ref;
        ref.SetType(FilterLowShelf);
        ref.SetSlope(1);
        ref.SetFreq(2000);
        ref.SetGainIndex(260);
        return ref.GetResponse();
    }());

    // A copied crossover has its sent frequency on its frequency: the scan does not step it.
    CFilter hpSrc;
    MakeCrossover(hpSrc, FilterHighPass, 800);
    CFilter hp;
    MakeCrossover(hp, FilterHighPass, 20);
    hp.StepXoverFreq(false);
    hp = hpSrc;
    EXPECT_EQ(hp.GetSentFreq(), 800);
    EXPECT_FALSE(hp.IsChanged());
}

TEST(Filter, TextGetters)
{
    CFilter f;
    f.SetGainIndex(235);
    f.SetWidthIndex(149);
    EXPECT_EQ(f.GetFreqText(), "1000");
    // Gain index 235 is +3.5 dB, and width index 149 is 1.50 octaves.
    EXPECT_EQ(f.GetGainText(), "3.5");
    EXPECT_EQ(f.GetWidthText(), "1.50");
    EXPECT_EQ(f.GetTypeName(), "PEQ");
    f.SetBypass(true);
    // A bypassed band's gain text reads 0.0 whatever its stored gain.
    EXPECT_EQ(f.GetGainText(), "0.0");
    f.SetType(FilterHighShelf);
    f.SetSlope(1);
    f.SetXoverKind(2);
    EXPECT_EQ(f.GetTypeName(), "Hi_Shf");
    EXPECT_EQ(f.GetShelfSlopeName(), "12dB");
    EXPECT_EQ(f.GetXoverSlopeName(), "18dB");
    EXPECT_EQ(f.GetXoverKindName(), "BTWorth");
    f.SetType(3);
    // An unknown type code has an empty name, and GEQ mode names the filter "GEQ" whatever its
    // type.
    EXPECT_EQ(f.GetTypeName(), "");
    f.SetGeqMode(true);
    EXPECT_EQ(f.GetTypeName(), "GEQ");
}

} // namespace
