// Equaliser layouts, crossover fields, summed curves, copies and filter records.
#include "model/EQ.h"

#include "model/Archive.h"

#include "GeometryPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Plot rectangle of 600 by 300 pixels. The expectations below place each graph point at its plot
// column plus 35 and its plot row plus 10.
const Rect kPlot{0, 0, 600, 300};

using Bytes = std::vector<BYTE>;

// Copies bytes 16 to 23 of a device block. These are the eight crossover bytes the writers fill:
// the high-pass frequency as two bytes, low byte first, then its kind and slope, then the same
// four for the low-pass. The stepping test below reads the frequency back the same way.
Bytes XoverBytes(const Bytes& block) { return Bytes(block.begin() + 16, block.begin() + 24); }

// Table-driven: each row names one CEQ initialiser and the band and crossover layout it must
// produce.
TEST(EQ, Layouts)
{
    const struct
    {
        const char* name;
        // Member-function pointer, called on a fresh CEQ through .* in the loop.
        void (CEQ::*init)();
        // Expected frequency of each band in slot order. Its length also sets how many band slots
        // come before the two crossovers.
        std::vector<int> bandFreqs;
        // firstId is the id of band 0, and later bands count up from it. xoverId is shared by the
        // high-pass and the low-pass. kind and slope are expected on both crossovers.
        int firstId, xoverId, kind, slope;
        // Whether every band comes with its GEQ frequency set, in which case it must equal the
        // band frequency.
        bool geqFreqs;
    } rows[] = {
        {"input", &CEQ::InitInputEQ, {InEqDefaultFreqs.begin(), InEqDefaultFreqs.end()}, 1, 2, 2, 3, false},
        {"mic", &CEQ::InitMicEQ, {InEqDefaultFreqs.begin(), InEqDefaultFreqs.end()}, 3, 2, 2, 3, false},
        {"output", &CEQ::InitOutputEQ, {47, 112, 266, 631, 1495, 3544, 8399}, 4, 2, 0, 0, true},
        {"effect", &CEQ::InitEffectEQ, {20, 33, 54}, 22, 21, 2, 3, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A new equaliser per row, so rows share no state.
        CEQ eq;
        (eq.*r.init)();
        const int bands = static_cast<int>(r.bandFreqs.size());
        // Bands come first, then the high-pass, then the low-pass. The effect layout has 3 bands,
        // so its size is 5.
        ASSERT_EQ(eq.GetSize(), bands + 2);
        // Every band starts as a bypassed PEQ with width index 29, already marked changed.
        for (int i = 0; i < bands; ++i) {
            const CFilter& f = *eq.GetAt(i);
            EXPECT_EQ(f.GetType(), FilterPeq);
            EXPECT_TRUE(f.IsBand());
            EXPECT_EQ(f.GetFreq(), r.bandFreqs[static_cast<std::size_t>(i)]);
            // Ids run consecutively. The effect bands are 22, 23 and 24.
            EXPECT_EQ(f.GetId(), r.firstId + i);
            EXPECT_TRUE(f.IsBypassed());
            EXPECT_EQ(f.GetWidthIndex(), 29);
            EXPECT_TRUE(f.IsChanged());
            EXPECT_EQ(f.IsGeqFreqSet(), r.geqFreqs);
            if (r.geqFreqs) {
                EXPECT_EQ(f.GetGeqFreq(), f.GetFreq());
            }
        }
        const CFilter* hp = eq.GetHighPass();
        const CFilter* lp = eq.GetLowPass();
        // The crossover accessors must return the very objects in the two trailing slots, not
        // copies.
        ASSERT_EQ(hp, eq.GetAt(bands));
        ASSERT_EQ(lp, eq.GetAt(bands + 1));
        EXPECT_EQ(hp->GetType(), FilterHighPass);
        EXPECT_EQ(lp->GetType(), FilterLowPass);
        for (const CFilter* f : {hp, lp}) {
            EXPECT_FALSE(f->IsBand());
            EXPECT_EQ(f->GetId(), r.xoverId);
            EXPECT_EQ(f->GetXoverKind(), r.kind);
            EXPECT_EQ(f->GetSlope(), r.slope);
            EXPECT_TRUE(f->IsChanged());
        }
        // The crossovers start fully open at 20 Hz and 20000 Hz, with their sent frequency already
        // equal to their frequency.
        EXPECT_EQ(hp->GetFreq(), 20);
        EXPECT_EQ(hp->GetSentFreq(), 20);
        EXPECT_EQ(lp->GetFreq(), 20000);
        EXPECT_EQ(lp->GetSentFreq(), 20000);
        EXPECT_EQ(eq.GetUserValue(), 0);
    }
}

// A fresh output equaliser has only bypassed bands and crossovers at 20 Hz and 20000 Hz, so the
// summed curve is 0 dB everywhere. That is plot row 100, or client row 110.
TEST(EQ, FreshEqualiserSumsFlatOnTheZeroRow)
{
    CEQ eq;
    eq.InitOutputEQ();
    eq.SetGraphRect(kPlot);
    eq.SumCurve();
    for (int i = 0; i < kFreqGridSize; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // x follows the grid frequency's column plus 35, and y is the 0 dB row plus the top offset
        // of 10.
        ASSERT_EQ(eq.GetSumPoints()[k], (Point{FreqToX(FreqGrid[k], 600) + 35, 110}));
        ASSERT_EQ(eq.GetSumPointsF()[k].y, 110.0f);
    }
}

// Two identical -5 dB bands at 1000 Hz plus a moved high-pass. The third band stays bypassed and
// the low-pass stays at 20000 Hz, so both are flat.
TEST(EQ, SumCurveAddsDecibels)
{
    CEQ eq;
    eq.InitEffectEQ();
    eq.SetGraphRect(kPlot);
    for (int i : {0, 1}) {
        eq.GetAt(i)->SetFreq(1000);
        eq.GetAt(i)->SetWidthIndex(99);
        eq.GetAt(i)->SetGainIndex(150); // -5 dB each
    }
    CFilter* hp = eq.GetHighPass();
    // Moving the high-pass off 20 Hz gives it a non-flat response that joins the sum.
    hp->SetFreq(200);
    eq.SumCurve();
    const ResponseCurve& band = eq.GetAt(0)->GetResponse();
    for (int i = 0; i < kFreqGridSize; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The sum adds dB values point by point. The two equal bands count twice, and the flat
        // filters add zero.
        const double sum = 2.0 * band[k] + hp->GetResponse()[k];
        // Integer points use DbToY and float points use DbToYF, each plus the top offset of 10.
        ASSERT_EQ(eq.GetSumPoints()[k].y, DbToY(sum, 300) + 10) << i;
        ASSERT_EQ(eq.GetSumPointsF()[k].y, static_cast<float>(DbToYF(sum, 300) + 10)) << i;
    }
    // Grid index 136 is 1000 Hz, where the two -5 dB peaks add to -10 dB. At this pixel the
    // high-pass at 200 Hz adds nothing visible.
    EXPECT_EQ(eq.GetSumPoints()[136].y, DbToY(-10.0, 300) + 10);

    // Rebuilds the same points from the crossovers alone. The bands drop out, and only the
    // high-pass is non-flat.
    eq.SumCrossoverCurve();
    for (int i = 0; i < kFreqGridSize; ++i) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(eq.GetSumPoints()[k].y, DbToY(hp->GetResponse()[k], 300) + 10) << i;
    }
}

TEST(EQ, XoverFieldBytes)
{
    CEQ input, output, effect;
    input.InitInputEQ();
    output.InitOutputEQ();
    effect.InitEffectEQ();
    // Filled with 0xEE so that any write outside bytes 16 to 23 would show in the neighbours
    // checked below.
    Bytes block(40, 0xEE);
    input.WriteInputXoverFields(block.data());
    // Input layout: high-pass 20 Hz with kind 2 and slope 3, then low-pass 20000 Hz (0x4E20) with
    // kind 2 and slope 3.
    EXPECT_EQ(XoverBytes(block), (Bytes{0x14, 0x00, 0x02, 0x03, 0x20, 0x4E, 0x02, 0x03}));
    EXPECT_EQ(block[15], 0xEE);
    EXPECT_EQ(block[24], 0xEE);

    // Gives every low-pass kind 1 and slope 2, to see which writer carries the change.
    for (CEQ* eq : {&input, &output, &effect}) {
        eq->GetLowPass()->SetXoverKind(1);
        eq->GetLowPass()->SetSlope(2);
    }
    output.WriteXoverFields(block.data());
    // Only the output writer puts the low-pass's own kind 1 and slope 2 in the block. Its
    // high-pass bytes stay at the layout's kind 0 and slope 0.
    EXPECT_EQ(XoverBytes(block), (Bytes{0x14, 0x00, 0x00, 0x00, 0x20, 0x4E, 0x01, 0x02}));
    input.WriteInputXoverFields(block.data());
    // The input and effect writers still emit kind 2 and slope 3 for the low-pass after the change
    // above.
    EXPECT_EQ(XoverBytes(block), (Bytes{0x14, 0x00, 0x02, 0x03, 0x20, 0x4E, 0x02, 0x03}));
    effect.WriteEffectXoverFields(block.data());
    EXPECT_EQ(XoverBytes(block), (Bytes{0x14, 0x00, 0x02, 0x03, 0x20, 0x4E, 0x02, 0x03}));
}

TEST(EQ, XoverFieldsCarryTheSteppedFrequency)
{
    CEQ eq;
    eq.InitInputEQ();
    CFilter* hp = eq.GetHighPass();
    // Clears the pending change left by initialisation, so only SetFreq(1000) starts the steps.
    // The sent frequency is still 20 here.
    hp->StepXoverFreq(false);
    hp->SetFreq(1000);
    std::vector<int> carried;
    Bytes block(24, 0);
    // Each step doubles the sent frequency from 20 until it would pass 1000, where it is held. The
    // writer emits the stepped value, not the target. The last step repeats 1000 and clears the
    // flag, hence two 1000s.
    while (hp->IsChanged()) {
        hp->StepXoverFreq(false);
        eq.WriteInputXoverFields(block.data());
        // Frequency from bytes 16 and 17, low byte first.
        carried.push_back(block[16] | (block[17] << 8));
    }
    EXPECT_EQ(carried, (std::vector<int>{40, 80, 160, 320, 640, 1000, 1000}));

    // Decoding the block back gives the stepped value as frequency and sent frequency.
    CEQ other;
    other.InitInputEQ();
    // Decoding sets both the frequency and the sent frequency from the block.
    other.GetHighPass()->FromXoverFields(block.data());
    EXPECT_EQ(other.GetHighPass()->GetFreq(), 1000);
    EXPECT_EQ(other.GetHighPass()->GetSentFreq(), 1000);
}

TEST(EQ, CopyFromLeavesChangedFlags)
{
    CEQ src, dst;
    src.InitOutputEQ();
    dst.InitOutputEQ();
    dst.SetGraphRect(kPlot);
    src.GetAt(2)->SetGainIndex(260);
    src.GetAt(2)->SetWidthIndex(50);
    src.GetHighPass()->SetFreq(300);
    // Source edits: gain index 260 is +6 dB on band 2, plus a moved high-pass and a new low-pass
    // kind.
    src.GetLowPass()->SetXoverKind(1);
    // Every other target filter has a pending change (a fresh crossover's sent frequency is its frequency).
    for (int i = 0; i < dst.GetSize(); ++i)
        dst.GetAt(i)->StepXoverFreq(i % 2 == 1);

    // Copies parameters and responses, but each target keeps its own changed flag.
    dst.CopyFrom(src);
    for (int i = 0; i < dst.GetSize(); ++i) {
        // Odd slots were kept pending by StepXoverFreq(true). Even slots were cleared by
        // StepXoverFreq(false), and the copy does not mark them.
        EXPECT_EQ(dst.GetAt(i)->IsChanged(), i % 2 == 1) << i;
        EXPECT_EQ(dst.GetAt(i)->GetFreq(), src.GetAt(i)->GetFreq()) << i;
        // Ids match only because both sides were built from the same output layout.
        EXPECT_EQ(dst.GetAt(i)->GetId(), src.GetAt(i)->GetId()) << i;
    }
    EXPECT_EQ(dst.GetAt(2)->GetGainIndex(), 260);
    EXPECT_EQ(dst.GetAt(2)->GetWidthIndex(), 50);
    EXPECT_EQ(dst.GetAt(2)->GetResponse(), src.GetAt(2)->GetResponse());
    // The copied high-pass has its sent frequency on the copied 300 Hz, so no stepping is pending.
    EXPECT_EQ(dst.GetHighPass()->GetSentFreq(), 300);
    EXPECT_EQ(dst.GetLowPass()->GetXoverKind(), 1);
    // The copy's geometry follows its own graph rectangle.
    EXPECT_EQ(dst.GetAt(2)->GetMainBox().CenterPoint().y, DbToY(6.0, 300) + 10);
}

TEST(EQ, FilterRecordsRoundTrip)
{
    CEQ src;
    src.InitInputEQ();
    src.GetAt(0)->SetType(FilterLowShelf);
    src.GetAt(0)->SetGainIndex(180);
    src.GetAt(0)->SetSlope(1);
    src.GetAt(5)->SetWidthIndex(200);
    src.GetAt(5)->SetGainIndex(240);
    src.GetAt(7)->SetAllBypass(true);
    src.GetHighPass()->SetFreq(90);
    ArchiveWriter out;
    src.Store(out);
    // Input layout has 18 filters, 16 bands plus two crossovers, each stored as a fixed 60-byte
    // record.
    ASSERT_EQ(out.Bytes().size(), 18u * 60u);
    // Record 0: type 1, frequency 20, GEQ frequency 1000, sent 20, gain -2.0 ...
    const Bytes head(out.Bytes().begin(), out.Bytes().begin() + 16);
    // Each field is four bytes, low byte first: type, frequency, GEQ frequency, sent frequency.
    EXPECT_EQ(head, (Bytes{1, 0, 0, 0, 20, 0, 0, 0, 0xE8, 3, 0, 0, 20, 0, 0, 0}));
    EXPECT_TRUE(src.GetAt(5)->IsChanged()); // storing does not acknowledge pending changes

    CEQ dst;
    dst.InitInputEQ();
    // Giving the target a graph rectangle lets Load rebuild handle boxes, which are checked below.
    dst.SetGraphRect(kPlot);
    ArchiveReader in(out.Bytes());
    ASSERT_TRUE(dst.Load(in));
    // Load consumes exactly the bytes Store wrote, with nothing left over.
    EXPECT_EQ(in.Remaining(), 0u);
    ArchiveWriter again;
    dst.Store(again);
    // Storing the loaded equaliser reproduces the file byte for byte.
    EXPECT_EQ(again.Bytes(), out.Bytes());
    for (int i = 0; i < dst.GetSize(); ++i) {
        // Unlike CopyFrom, Load leaves every filter's changed flag clear.
        EXPECT_FALSE(dst.GetAt(i)->IsChanged()) << i;
        EXPECT_EQ(dst.GetAt(i)->GetResponse(), src.GetAt(i)->GetResponse()) << i;
    }
    // The all-bypass override set on band 7 is carried through the file.
    EXPECT_TRUE(dst.GetAt(7)->GetAllBypassOverride());
    // Gain index 240 is +4 dB (200 is 0 dB, 10 per dB), so band 5's box centre sits on DbToY(4.0)
    // plus 10.
    EXPECT_EQ(dst.GetAt(5)->GetMainBox().CenterPoint().y, DbToY(4.0, 300) + 10);
}

TEST(EQ, ShortInputChangesNothing)
{
    CEQ src;
    src.InitEffectEQ();
    src.GetAt(1)->SetGainIndex(280);
    ArchiveWriter out;
    src.Store(out);
    Bytes bytes = out.Bytes();
    // Drops the final byte so the last record is incomplete.
    bytes.pop_back();

    CEQ dst;
    dst.InitEffectEQ();
    ArchiveReader in(bytes);
    // A failed load applies nothing. The reader reports the failure, and band 1 keeps its initial
    // gain index 200 and its pending change instead of taking 280.
    EXPECT_FALSE(dst.Load(in));
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(dst.GetAt(1)->GetGainIndex(), 200);
    EXPECT_TRUE(dst.GetAt(1)->IsChanged());
}

TEST(EQ, LoadHoldsFieldsToTheirRanges)
{
    CEQ src;
    src.InitEffectEQ();
    ArchiveWriter out;
    src.Store(out);
    Bytes bytes = out.Bytes();
    // Writes a 32-bit value low byte first, overwriting a field in the stored records.
    auto putDword = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    };
    // Writes a double's raw bytes in host order, as the gain and width fields are stored.
    auto putDouble = [&](std::size_t at, double v) { std::memcpy(&bytes[at], &v, sizeof v); };
    // Band 0: type 9, frequency 99999, gain NaN, width 50 octaves, slope 7.
    putDword(0, 9);
    putDword(4, 99999);
    putDouble(16, std::nan(""));
    putDouble(32, 50.0);
    putDword(52, 7);
    // High-pass (record 3): type 0 in a crossover slot, sent frequency -5, kind 9.
    putDword(180 + 0, 0);
    // Record 3 starts at byte 180 (3 × 60) because the effect layout has three bands ahead of the
    // high-pass.
    putDword(180 + 12, static_cast<std::uint32_t>(-5));
    putDword(180 + 44, 9);
    // Low-pass (record 4): the other crossover's type; the slot keeps its own.
    putDword(240 + 0, FilterHighPass);

    CEQ dst;
    dst.InitEffectEQ();
    ArchiveReader in(bytes);
    ASSERT_TRUE(dst.Load(in));
    const CFilter& band = *dst.GetAt(0);
    // Type 9 is held to the high shelf. Frequency 99999 is held to 20000. A NaN gain becomes 0 dB,
    // which bypasses the band. Width 50 is held to 3 octaves, and slope 7 to 1.
    EXPECT_EQ(band.GetType(), FilterHighShelf);
    EXPECT_EQ(band.GetFreq(), 20000);
    EXPECT_EQ(band.GetGain(), 0.0);
    EXPECT_TRUE(band.IsBypassed());
    EXPECT_DOUBLE_EQ(band.GetWidth(), 3.0);
    EXPECT_EQ(band.GetSlope(), 1);
    const CFilter& hp = *dst.GetHighPass();
    // A crossover slot keeps its own type whatever the record says. The sent frequency comes back
    // as the high-pass's 20 Hz, and kind 9 is held to Butterworth.
    EXPECT_EQ(hp.GetType(), FilterHighPass);
    EXPECT_EQ(hp.GetSentFreq(), 20);
    EXPECT_EQ(hp.GetXoverKind(), XoverButterworth);
    // The low-pass slot stays a low-pass even though its record names the high-pass type.
    EXPECT_EQ(dst.GetLowPass()->GetType(), FilterLowPass);
}

// A crossover typed while nothing was sent (offline, or with its series still on its way) is kept in the file
// at its set frequency, and a file that kept the frequency last sent loads at the set frequency all the same.
TEST(EQ, CrossoversTravelInFilesAtTheirSetFrequency)
{
    CEQ src;
    src.InitEffectEQ();
    src.GetHighPass()->SetFreq(200);
    src.GetLowPass()->SetFreq(100);
    src.GetAt(1)->SetFreq(500);
    // SetFreq alone does not move a crossover's sent frequency, which stays at 20.
    ASSERT_EQ(src.GetHighPass()->GetSentFreq(), 20);
    ArchiveWriter out;
    src.Store(out);
    Bytes bytes = out.Bytes();
    // Reads a four-byte field, low byte first.
    const auto dword = [&bytes](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
    };
    // The sent-frequency field sits at byte 12 of each 60-byte record. Records 3 and 4 are the
    // effect layout's high-pass and low-pass.
    constexpr std::size_t kHighPassSent = 3 * 60 + 12;
    constexpr std::size_t kLowPassSent = 4 * 60 + 12;
    constexpr std::size_t kBandSent = 1 * 60 + 12;
    // Store writes a crossover's set frequency into the sent field: 200 here, not the 20 actually
    // sent.
    EXPECT_EQ(dword(kHighPassSent), 200);
    EXPECT_EQ(dword(kLowPassSent), 100);
    EXPECT_EQ(dword(kBandSent), src.GetAt(1)->GetSentFreq()) << "a band's field is stored as it is";

    // As an older file kept them: the frequencies last sent.
    for (const auto& [at, hz] : {std::pair{kHighPassSent, 20}, {kLowPassSent, 20000}, {kBandSent, 777}})
        for (std::size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<BYTE>(hz >> (8 * i));
    CEQ dst;
    dst.InitEffectEQ();
    ArchiveReader in(bytes);
    ASSERT_TRUE(dst.Load(in));
    // Load puts each crossover's sent frequency on its set frequency, overriding the stored 20 and
    // 20000. A band keeps the stored 777.
    EXPECT_EQ(dst.GetHighPass()->GetSentFreq(), 200);
    EXPECT_EQ(dst.GetLowPass()->GetSentFreq(), 100);
    EXPECT_EQ(dst.GetAt(1)->GetSentFreq(), 777);
    // Loading leaves the high-pass with nothing pending, so no stepping follows.
    EXPECT_FALSE(dst.GetHighPass()->IsChanged());
}

} // namespace
