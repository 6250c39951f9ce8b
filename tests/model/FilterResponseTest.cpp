// Response curves: golden values, snapping, flat cases, finiteness and the fast evaluation's agreement.
#include "model/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr int kGrid1000 = 136; // FreqGrid[136] == 1000 Hz

// True only when every grid point is exactly 0 dB.
bool AllZero(const ResponseCurve& r)
{
    return std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; });
}

// Builds a crossover of the given kind and slope code at one frequency.
void MakeCrossover(CFilter& f, int type, int kind, int slope, int freq)
{
    f.SetType(type);
    f.SetIsBand(false);
    f.SetXoverKind(kind);
    f.SetSlope(slope);
    f.SetFreq(freq);
}

// Golden values, computed once with a separate double-precision script written straight from the
// section formulas (each section's coefficients, divided by a0, evaluated as
// 20 log10 sqrt(|num|^2 / |den|^2) at w = 6.2831852 f / 96000, and the sections' dB added):
// the value at the 1000 Hz grid point of a crossover filter set to 1000 Hz, per kind and slope code.
TEST(FilterResponse, CrossoverCornerGoldenValues)
{
    // One row per crossover kind, giving the 1000 Hz value of a 1000 Hz high-pass and low-pass for
    // slope codes 0 to 3. Linkwitz-Riley sits near -6 dB and Butterworth near -3 dB.
    const struct
    {
        int kind;
        double hp[4], lp[4];
    } rows[] = {
        {XoverLinkwitzRiley,
         {-6.02060046664, -5.98513381226, -5.94966715788, -5.62005926408},
         {-6.02059935992, -5.98513215219, -5.94966494446, -5.62005483723}},
        {XoverBessel,
         {-1.38660969314, -2.83309895649, -2.84021557304, -3.02610613862},
         {-3.01128704099, -3.01188609105, -2.96160359648, -3.01229713745}},
        {XoverButterworth,
         {-2.97483355292, -3.01030078667, -3.00670005099, -3.03592425131},
         {-2.97483244621, -3.01029912661, -3.00669783757, -3.03591982446}},
    };
    for (const auto& r : rows) {
        for (int slope = 0; slope < 4; ++slope) {
            CFilter hp, lp;
            MakeCrossover(hp, FilterHighPass, r.kind, slope, 1000);
            MakeCrossover(lp, FilterLowPass, r.kind, slope, 1000);
            // A tolerance of 1e-9 dB means the evaluation must follow the formulas almost exactly.
            EXPECT_NEAR(hp.GetResponse()[kGrid1000], r.hp[slope], 1e-9) << "kind " << r.kind << " slope " << slope;
            EXPECT_NEAR(lp.GetResponse()[kGrid1000], r.lp[slope], 1e-9) << "kind " << r.kind << " slope " << slope;
        }
    }
}

TEST(FilterResponse, PeakGoldenValuesAndShape)
{
    // 1000 Hz, +6 dB, width index 99 (one octave); golden values from the same script.
    CFilter f;
    f.SetFreq(1000);
    f.SetWidthIndex(99);
    f.SetGainIndex(260);
    const ResponseCurve& r = f.GetResponse();
    EXPECT_NEAR(r[kGrid1000], 6.0, 1e-9);
    EXPECT_NEAR(r[112], 3.00109263099, 1e-9); // 500 Hz
    EXPECT_NEAR(r[160], 2.99722643454, 1e-9); // 2000 Hz
    // The peak of the curve must fall exactly on the centre frequency's grid point.
    EXPECT_EQ(std::max_element(r.begin(), r.end()) - r.begin(), kGrid1000);
}

TEST(FilterResponse, ShelfGoldenValues)
{
    const struct
    {
        int type, slope, freq, gainIndex;
        // front() is the lowest grid point and back() the highest. A low shelf nears its full -6
        // dB at the low end, and a high shelf its full +6 dB at the high end.
        double atCorner, atLow, atHigh; // grid points fc, 19.7 Hz, 20000 Hz
    } rows[] = {
        {FilterLowShelf, 0, 1000, 140, -4.75725036345, -5.99937232429, -0.0469160541857},
        {FilterLowShelf, 1, 1000, 140, -4.36292233406, -6.00007357323, 0.000855202356901},
        {FilterHighShelf, 0, 4000, 260, 4.93663811344, 0.000759845498781, 5.96118482658},
        {FilterHighShelf, 1, 4000, 260, 4.47442107454, -1.25696910935e-05, 6.00341160537},
    };
    for (const auto& r : rows) {
        CFilter f;
        f.SetType(r.type);
        f.SetSlope(r.slope);
        f.SetFreq(r.freq);
        f.SetGainIndex(r.gainIndex);
        // Maps the corner frequency to its grid index.
        const int corner = FreqToIndex(r.freq);
        EXPECT_NEAR(f.GetResponse()[static_cast<std::size_t>(corner)], r.atCorner, 1e-9) << r.type << "/" << r.slope;
        EXPECT_NEAR(f.GetResponse().front(), r.atLow, 1e-9) << r.type << "/" << r.slope;
        EXPECT_NEAR(f.GetResponse().back(), r.atHigh, 1e-9) << r.type << "/" << r.slope;
    }
}

TEST(FilterResponse, BandsSnapToTheGridButLowPassDoesNot)
{
    CFilter at1015, at1030;
    for (auto [f, hz] : {std::pair{&at1015, 1015}, std::pair{&at1030, 1030}}) {
        f->SetFreq(hz);
        f->SetGainIndex(250);
    }
    // Bands snap to a grid point, so 1015 Hz and 1030 Hz give identical curves.
    EXPECT_EQ(at1015.GetResponse(), at1030.GetResponse());

    CFilter lp1015, lp1030, lp1000;
    MakeCrossover(lp1015, FilterLowPass, XoverButterworth, 2, 1015);
    MakeCrossover(lp1030, FilterLowPass, XoverButterworth, 2, 1030);
    MakeCrossover(lp1000, FilterLowPass, XoverButterworth, 2, 1000);
    // The low-pass uses its exact frequency, so all three low-pass curves differ.
    EXPECT_NE(lp1015.GetResponse(), lp1030.GetResponse());
    EXPECT_NE(lp1015.GetResponse(), lp1000.GetResponse());

    CFilter hp1015, hp1030;
    MakeCrossover(hp1015, FilterHighPass, XoverButterworth, 2, 1015);
    MakeCrossover(hp1030, FilterHighPass, XoverButterworth, 2, 1030);
    // The high-pass snaps like the bands.
    EXPECT_EQ(hp1015.GetResponse(), hp1030.GetResponse());
}

TEST(FilterResponse, FlatCases)
{
    CFilter hp20, lp20000, lp19999, bypassedHp;
    MakeCrossover(hp20, FilterHighPass, XoverButterworth, 3, 20);
    MakeCrossover(lp20000, FilterLowPass, XoverButterworth, 3, 20000);
    MakeCrossover(lp19999, FilterLowPass, XoverButterworth, 3, 19999);
    // A high-pass at 20 Hz and a low-pass at 20000 Hz are exactly flat. At 19999 Hz the low-pass
    // is already active.
    EXPECT_TRUE(AllZero(hp20.GetResponse()));
    EXPECT_TRUE(AllZero(lp20000.GetResponse()));
    EXPECT_FALSE(AllZero(lp19999.GetResponse()));

    // Bypass plays no part for crossovers.
    MakeCrossover(bypassedHp, FilterHighPass, XoverLinkwitzRiley, 2, 500);
    bypassedHp.SetAllBypass(true);
    bypassedHp.SetBypass(true);
    // Both bypass flags are set, yet the 500 Hz high-pass still cuts more than 40 dB at the lowest
    // grid point.
    EXPECT_LT(bypassedHp.GetResponse().front(), -40.0);

    CFilter shelfZero;
    shelfZero.SetType(FilterLowShelf);
    shelfZero.SetGainIndex(200);
    // Gain index 200 (0 dB) flattens a shelf as well.
    EXPECT_TRUE(AllZero(shelfZero.GetResponse()));
}

// Unknown type, kind or slope codes give a flat curve. This includes shelf slope 2 and crossover
// slopes 4 and 9.
TEST(FilterResponse, UnknownCodesGiveFlatResponse)
{
    const struct
    {
        int type, kind, slope;
    } rows[] = {
        {7, 0, 0},
        {-1, 0, 0},
        {FilterHighPass, 3, 0},
        {FilterLowPass, -1, 0},
        {FilterHighPass, 0, 4},
        {FilterLowPass, 1, 9},
        {FilterLowShelf, 0, 2},
        {FilterHighShelf, 0, -1},
    };
    for (const auto& r : rows) {
        CFilter f;
        f.SetGainIndex(260);
        f.SetFreq(1000);
        f.SetType(r.type);
        f.SetXoverKind(r.kind);
        f.SetSlope(r.slope);
        EXPECT_TRUE(AllZero(f.GetResponse())) << r.type << " " << r.kind << " " << r.slope;
    }
}

// Every type x kind x slope x grid frequency x gain (every 10th gain index plus the ends, with the
// narrowest and widest widths for bands): finite, and the fast evaluation matches the literal one.
TEST(FilterResponse, SweepIsFiniteAndMatchesLiteralEvaluation)
{
    // Largest absolute dB difference, over points where the literal value exceeds -60 dB. points
    // counts those compared points.
    double worstAbove60 = 0.0;
    long points = 0;
    // If DesignSections fails, the literal reference stays all zero. Every fast value must be
    // finite. Literal values that are non-finite or at or below -60 dB are left out of the
    // comparison.
    auto check = [&](const CFilter& f, const char* what) {
        SectionCascade cascade;
        ResponseCurve literal{};
        if (f.DesignSections(cascade))
            EvaluateCascadeLiteral(cascade, literal);
        for (int i = 0; i < kFreqGridSize; ++i) {
            const double fast = f.GetResponse()[static_cast<std::size_t>(i)];
            const double ref = literal[static_cast<std::size_t>(i)];
            ASSERT_TRUE(std::isfinite(fast)) << what << " type " << f.GetType() << " freq " << f.GetFreq();
            if (std::isfinite(ref) && ref > -60.0) {
                worstAbove60 = std::max(worstAbove60, std::abs(fast - ref));
                ++points;
            }
        }
    };
    std::vector<int> gains;
    for (int g = 0; g <= kEqGainMax; g += 10)
        gains.push_back(g);
    // Adds 199 and 201, the gain indices on either side of 0 dB (200).
    gains.push_back(199);
    gains.push_back(201);
    // Band types: a PEQ uses slope 0 only but three widths (0, 29, 299). Each shelf slope code is
    // tried at width 29.
    for (int type = FilterPeq; type <= FilterHighShelf; ++type) {
        for (int slope = 0; slope < (type == FilterPeq ? 1 : kShelfSlopeCount); ++slope) {
            for (int width : (type == FilterPeq ? std::vector<int>{0, 29, 299} : std::vector<int>{29})) {
                CFilter f;
                f.SetType(type);
                f.SetSlope(slope);
                f.SetWidthIndex(width);
                for (double hz : FreqGrid) {
                    // Grid frequencies are truncated to whole hertz, as SetFreq takes an int.
                    f.SetFreq(static_cast<int>(hz));
                    for (int g : gains) {
                        f.SetGainIndex(g);
                        check(f, "band");
                    }
                }
            }
        }
    }
    for (int type : {FilterHighPass, FilterLowPass}) {
        for (int kind = 0; kind < 3; ++kind) {
            for (int slope = 0; slope < kXoverSlopeCount; ++slope) {
                CFilter f;
                MakeCrossover(f, type, kind, slope, 1000);
                for (double hz : FreqGrid) {
                    f.SetFreq(static_cast<int>(hz));
                    check(f, "crossover");
                }
                // Adds 19999 Hz, the highest setting at which the low-pass is still active.
                f.SetFreq(19999);
                check(f, "crossover");
            }
        }
    }
    // Makes sure the sweep really compared more than a million points.
    EXPECT_GT(points, 1000000);
    EXPECT_LE(worstAbove60, 1e-6);
    std::ostringstream worst;
    worst << std::scientific << worstAbove60;
    // Stores the worst difference as a test property in gtest's output.
    RecordProperty("worst_difference_db_above_minus_60", worst.str());
}

// The polygon starts and ends on the 0 dB row at the plot's edges, with one point per grid
// frequency in between.
TEST(FilterResponse, PolygonFollowsResponse)
{
    CFilter f;
    f.SetGraphRect({0, 0, 600, 300});
    // Gain index 100 is -10 dB, which puts the 1000 Hz point on row 200, client 210.
    f.SetGainIndex(100); // -10 dB
    const auto& poly = f.GetPolygon();
    EXPECT_EQ(poly.front(), (Point{35, 110}));
    EXPECT_EQ(poly.back(), (Point{635, 110}));
    for (int i = 0; i < kFreqGridSize; ++i) {
        // Polygon index i + 1 holds grid point i, because index 0 is the left edge point.
        const auto& p = poly[static_cast<std::size_t>(i + 1)];
        ASSERT_EQ(p.x, FreqToX(FreqGrid[static_cast<std::size_t>(i)], 600) + 35);
        ASSERT_EQ(p.y, DbToY(f.GetResponse()[static_cast<std::size_t>(i)], 300) + 10);
    }
    EXPECT_EQ(poly[kGrid1000 + 1].y, DbToY(-10.0, 300) + 10);
}

} // namespace
