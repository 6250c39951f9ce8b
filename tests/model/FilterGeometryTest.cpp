// Handle boxes, drags and labels on a 600 x 300 plot (w div 3 = 200 pixels per decade).
#include "model/Filter.h"

#include "GeometryPrint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Plot size shared by every geometry expectation below. 600 pixels span the three decades from 20
// Hz to 20 kHz.
constexpr int kW = 600, kH = 300;
const Rect kPlot{0, 0, kW, kH};

// Builds a band on the shared plot. Gain index 200 is 0 dB, and each 10 steps is 1 dB.
void MakeBand(CFilter& f, int type, int freq, int gainIndex)
{
    f.SetType(type);
    f.SetFreq(freq);
    f.SetGainIndex(gainIndex);
    f.SetGraphRect(kPlot);
}

// SetIsBand(false) makes the filter a crossover, which changes its box placement and the drag
// rules that apply.
void MakeCrossover(CFilter& f, int type, int freq)
{
    f.SetType(type);
    f.SetIsBand(false);
    f.SetFreq(freq);
    f.SetGraphRect(kPlot);
}

// Client x of a frequency's plot column.
int ClientX(double hz) { return FreqToX(hz, kW) + 35; }

// True only when every grid point is exactly 0 dB, as for bypassed or switched-off filters.
bool AllZero(const ResponseCurve& r)
{
    return std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; });
}

// A main box is 16 pixels square, centred at column + 35 and row + 10, then pushed to stay in
// range. Row = 100 - 10 × dB, so gain index 230 (+3 dB) gives row 70 and centre y 80.
TEST(FilterGeometry, BandBoxesAtThePlotEdges)
{
    const struct
    {
        int freq, gainIndex;
        // Expected main box in client coordinates (left, top, right, bottom).
        Rect main;
    } rows[] = {
        {20, 230, {27, 72, 43, 88}},      // 20 Hz: 8 pixels out on the left; +3 dB row 70
        {20000, 230, {619, 72, 635, 88}}, // pushed inside on the right
        {1000, 300, {366, 10, 382, 26}},  // +10 dB: top held at the plot's top
        {1000, 0, {366, 294, 382, 310}},  // -20 dB: pushed up to end at h + 10
    };
    for (const auto& r : rows) {
        CFilter f;
        MakeBand(f, FilterPeq, r.freq, r.gainIndex);
        EXPECT_EQ(f.GetMainBox(), r.main) << r.freq << " Hz, gain index " << r.gainIndex;
    }
}

TEST(FilterGeometry, BypassedBandSitsOnZeroRowWithWidthBoxesAbove)
{
    CFilter f;
    MakeBand(f, FilterPeq, 1000, 140); // -6 dB
    f.SetWidthIndex(99);               // one octave
    f.SetBypass(true);
    // A bypassed band's handle sits on the 0 dB row (client 110) even though its gain is still -6
    // dB.
    EXPECT_EQ(f.GetMainBox().CenterPoint(), (Point{374, 110}));
    EXPECT_EQ(f.GetRightWidthBox(), (Rect{441, 96, 449, 104})); // x = FreqToX(2000) + 45 = 445, y = 110 - 10
    EXPECT_EQ(f.GetLeftWidthBox(), (Rect{300, 96, 308, 104}));  // x = FreqToX(500) + 25 = 304

    // Gain index 260 is +6 dB. With a boost, the width boxes move to 10 pixels below the main box
    // centre.
    f.SetGainIndex(260); // a boost puts them below
    EXPECT_EQ(f.GetRightWidthBox().CenterPoint().y, f.GetMainBox().CenterPoint().y + 10);
}

// A PEQ label spans from the main box's left edge to 210 pixels past its right edge, and a shelf
// label to 90 pixels past it. Near the right edge the label is held to end at 635, giving widths
// of 180 and 116.
TEST(FilterGeometry, LabelBoxes)
{
    CFilter peq, peqRight, peqLow, shelf, shelfRight;
    MakeBand(peq, FilterPeq, 100, 230);
    MakeBand(peqRight, FilterPeq, 5000, 230);
    MakeBand(peqLow, FilterPeq, 100, 5); // main box bottom at h - 15 or below: label goes above
    MakeBand(shelf, FilterLowShelf, 100, 230);
    MakeBand(shelfRight, FilterHighShelf, 15000, 230);
    const Rect& m = peq.GetMainBox();
    // The label sits 25 pixels below the main box unless the box is too low.
    EXPECT_EQ(peq.GetLabelBox(), (Rect{m.left, m.top + 25, m.right + 210, m.bottom + 25}));
    EXPECT_EQ(peqRight.GetLabelBox().right, 635);
    EXPECT_EQ(peqRight.GetLabelBox().left, 635 - 180);
    const Rect& low = peqLow.GetMainBox();
    EXPECT_EQ(peqLow.GetLabelBox(), (Rect{low.left, low.top - 25, low.right + 210, low.bottom - 25}));
    const Rect& s = shelf.GetMainBox();
    EXPECT_EQ(shelf.GetLabelBox(), (Rect{s.left, s.top + 25, s.right + 90, s.bottom + 25}));
    EXPECT_EQ(shelfRight.GetLabelBox().left, 635 - 116);
}

TEST(FilterGeometry, CrossoverBoxes)
{
    CFilter hp, lp;
    MakeCrossover(hp, FilterHighPass, 20);
    MakeCrossover(lp, FilterLowPass, 20000);
    // High-pass: top edge on the -15 dB row (250), may stick out 8 pixels on the left.
    EXPECT_EQ(hp.GetMainBox(), (Rect{27, 260, 43, 276}));
    EXPECT_EQ(hp.GetLabelBox(), (Rect{27, 275, 93, 301}));
    // Low-pass: top edge on the -17 dB row (270), 8 pixels out on the right; label held inside.
    EXPECT_EQ(lp.GetMainBox(), (Rect{627, 280, 643, 296}));
    EXPECT_EQ(lp.GetLabelBox(), (Rect{569, 265, 635, 316}));
}

// A main-handle drag sets frequency from the column and gain from the row, and reports whether
// anything changed.
TEST(FilterGeometry, MainDragMovesFrequencyAndGain)
{
    CFilter f;
    MakeBand(f, FilterPeq, 1000, 230);
    // Clears the changed flag so the later IsChanged check sees only the drag.
    f.StepXoverFreq(false);
    const Point c = f.GetMainBox().CenterPoint();
    // BeginDrag stores where the grab point sits relative to the box centre. Later drag points are
    // corrected by that offset.
    f.BeginDrag(c + Point{3, -2});
    EXPECT_EQ(f.GetGrabOffset(), (Point{3, -2}));

    // Target centre at the 100 Hz column (x 139.79 -> 140) and the -5 dB row (y 150).
    EXPECT_TRUE(f.DragMainHandle(Point{140 + 35 + 3, 150 + 10 - 2}));
    EXPECT_EQ(f.GetFreq(), XToFreq(140, kW));
    EXPECT_DOUBLE_EQ(f.GetGain(), -5.0);
    // -5 dB maps to gain index 150 (200 - 5 × 10).
    EXPECT_EQ(f.GetGainIndex(), 150);
    EXPECT_TRUE(f.IsChanged());
    EXPECT_EQ(f.GetMainBox().CenterPoint(), (Point{FreqToX(f.GetFreq(), kW) + 35, 160}));

    // The same spot again changes nothing.
    EXPECT_FALSE(f.DragMainHandle(Point{140 + 35 + 3, 150 + 10 - 2}));

    // Far outside the plot: clamped to 20 kHz and +10 dB; at the top edge the move always counts.
    EXPECT_TRUE(f.DragMainHandle(Point{5000, -400}));
    EXPECT_EQ(f.GetFreq(), 20000);
    EXPECT_DOUBLE_EQ(f.GetGain(), 10.0);
    EXPECT_TRUE(f.DragMainHandle(Point{5000, -400}));
}

// Dragging a band held off by all-bypass makes it active again. Dragging it onto the 0 dB row
// bypasses it on its own.
TEST(FilterGeometry, MainDragOutOfAllBypassAndOntoZero)
{
    CFilter f;
    MakeBand(f, FilterPeq, 1000, 230);
    f.SetAllBypass(true);
    ASSERT_TRUE(f.IsBypassed());
    const Point c = f.GetMainBox().CenterPoint();
    f.BeginDrag(c);
    // Onto the +3 dB row: the override clears and the gain index becomes 230.
    EXPECT_TRUE(f.DragMainHandle(Point{c.x, 10 + DbToY(3.0, kH)}));
    EXPECT_FALSE(f.IsBypassed());
    EXPECT_EQ(f.GetGainIndex(), 230);

    EXPECT_TRUE(f.DragMainHandle(Point{c.x, 10 + DbToY(0.0, kH)}));
    EXPECT_TRUE(f.IsBypassed());
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_TRUE(AllZero(f.GetResponse()));
}

// Gain index 250 (+5 dB). A low shelf dragged up to 5 kHz and a high shelf dragged down to 500 Hz
// both stop at 2000 Hz.
TEST(FilterGeometry, ShelvesStopAt2000Hz)
{
    const struct
    {
        int type, startFreq;
        double target;
    } rows[] = {{FilterLowShelf, 500, 5000.0}, {FilterHighShelf, 5000, 500.0}};
    for (const auto& r : rows) {
        CFilter f;
        MakeBand(f, r.type, r.startFreq, 250);
        const Point c = f.GetMainBox().CenterPoint();
        f.BeginDrag(c);
        f.DragMainHandle(Point{ClientX(r.target), c.y});
        EXPECT_EQ(f.GetFreq(), 2000) << r.type;
    }
}

TEST(FilterGeometry, WidthDragClampsToTheTable)
{
    CFilter f;
    MakeBand(f, FilterPeq, 1000, 250);
    // Clears the changed flag so the first width drag has to set it.
    f.StepXoverFreq(false);

    // The width handle in use is chosen by these flags. The right box's x is the frequency column
    // + 45, and the left box's is + 25.
    f.SetRightDragged(true);
    // Column 600 is 20 kHz, more than three octaves above 1000 Hz, so the width is held at 3.0.
    // Width index = hundredths of an octave minus 1, so 3.0 gives 299.
    EXPECT_TRUE(f.DragWidthHandle(Point{600 + 45, 0})); // 20 kHz: more than three octaves
    EXPECT_DOUBLE_EQ(f.GetWidth(), 3.0);
    EXPECT_EQ(f.GetWidthIndex(), 299);
    EXPECT_TRUE(f.IsChanged());
    // 2000 Hz is one octave above 1000 Hz: width 1.00, index 99.
    EXPECT_TRUE(f.DragWidthHandle(Point{FreqToX(2000, kW) + 45, 0})); // one octave up
    EXPECT_EQ(f.GetWidthIndex(), 99);
    f.SetRightDragged(false);

    f.SetLeftDragged(true);
    EXPECT_TRUE(f.DragWidthHandle(Point{FreqToX(2000, kW) + 25, 0})); // past the centre
    // Taking the left handle past the centre gives the narrowest width, index 0 (0.01 octave).
    EXPECT_EQ(f.GetWidthIndex(), 0);
    // 144.3 equals sqrt(2^N)/(2^N - 1) for N = 0.01. The same relation gives 4.800 for index 29 (N
    // = 0.30) in the label table.
    EXPECT_EQ(f.GetLabelText(), "1000HZ 144.3Oct 5.0dB");
    f.SetLeftDragged(false);

    // No width box dragged: reported, nothing changes.
    EXPECT_TRUE(f.DragWidthHandle(Point{0, 0}));
    EXPECT_EQ(f.GetWidthIndex(), 0);
}

TEST(FilterGeometry, LowPassDragToTheTopSwitchesItOff)
{
    CFilter lp;
    MakeCrossover(lp, FilterLowPass, 10000);
    lp.BeginDrag(lp.GetMainBox().CenterPoint());
    // The second argument limits how far the low-pass may move down. Column 2000 lies past the
    // plot, so the frequency reaches 20000, the filter bypasses itself and its response is flat.
    EXPECT_TRUE(lp.DragXoverHandle(Point{2000, 0}, 20));
    EXPECT_EQ(lp.GetFreq(), 20000);
    EXPECT_TRUE(lp.GetOwnBypass());
    EXPECT_TRUE(AllZero(lp.GetResponse()));
    EXPECT_FALSE(lp.DragXoverHandle(Point{2000, 0}, 20)); // no change

    // Back onto the 10 kHz column: own bypass clears and the response returns. The
    // column-to-frequency step allows only about 150 Hz of accuracy.
    EXPECT_TRUE(lp.DragXoverHandle(Point{ClientX(10000) + 1, 0}, 20));
    EXPECT_NEAR(lp.GetFreq(), 10000, 150);
    EXPECT_FALSE(lp.GetOwnBypass());
    EXPECT_FALSE(AllZero(lp.GetResponse()));
}

TEST(FilterGeometry, CrossoversNeverPassEachOther)
{
    CFilter lp;
    MakeCrossover(lp, FilterLowPass, 5000);
    lp.BeginDrag(lp.GetMainBox().CenterPoint());
    // The low-pass stops at the 1000 Hz limit instead of following the drag down to 500 Hz.
    EXPECT_TRUE(lp.DragXoverHandle(Point{ClientX(500), 0}, 1000));
    EXPECT_EQ(lp.GetFreq(), 1000);
    EXPECT_FALSE(lp.GetOwnBypass());
    EXPECT_FALSE(AllZero(lp.GetResponse()));

    CFilter lpTop;
    MakeCrossover(lpTop, FilterLowPass, 20000);
    lpTop.BeginDrag(lpTop.GetMainBox().CenterPoint());
    // With the limit at 20000, the low-pass cannot leave the top and stays switched off.
    EXPECT_TRUE(lpTop.DragXoverHandle(Point{ClientX(500), 0}, 20000));
    EXPECT_EQ(lpTop.GetFreq(), 20000);
    EXPECT_TRUE(lpTop.GetOwnBypass());

    CFilter hp;
    MakeCrossover(hp, FilterHighPass, 100);
    hp.BeginDrag(hp.GetMainBox().CenterPoint());
    // The high-pass is limited from above and stops at 2000 Hz short of 5000 Hz.
    EXPECT_TRUE(hp.DragXoverHandle(Point{ClientX(5000), 0}, 2000));
    EXPECT_EQ(hp.GetFreq(), 2000);
}

TEST(FilterGeometry, HighPassToTheLeftEdge)
{
    CFilter hp;
    MakeCrossover(hp, FilterHighPass, 300);
    hp.BeginDrag(hp.GetMainBox().CenterPoint());
    for (int move = 0; move < 2; ++move) {
        // Past the left edge the high-pass lands on 20 Hz with a flat response. Both drags report
        // true, the repeat included.
        EXPECT_TRUE(hp.DragXoverHandle(Point{-50, 0}, 20000)) << move;
        EXPECT_EQ(hp.GetFreq(), 20);
        EXPECT_TRUE(AllZero(hp.GetResponse()));
    }

    CFilter band;
    MakeBand(band, FilterPeq, 300, 230);
    // A band is not moved by crossover drags and reports no change.
    EXPECT_FALSE(band.DragXoverHandle(Point{-50, 0}, 20000));
    EXPECT_EQ(band.GetFreq(), 300);
}

// PEQ labels show frequency, a width value and gain. Shelves omit the width, a bypassed band shows
// 0.0 dB, and a crossover shows only its frequency and a space.
TEST(FilterGeometry, LabelTexts)
{
    const struct
    {
        int type, freq, gainIndex, widthIndex;
        bool bypass;
        const char* text;
    } rows[] = {
        {FilterPeq, 1000, 230, 29, false, "1000HZ 4.800Oct 3.0dB"},
        {FilterPeq, 1000, 230, 29, true, "1000HZ 4.800Oct 0.0dB"},
        {FilterPeq, 63, 35, 0, false, "63HZ 144.3Oct -16.5dB"},
        {FilterLowShelf, 2000, 135, 29, false, "2000HZ -6.5dB"},
        {FilterHighShelf, 8000, 200, 29, false, "8000HZ 0.0dB"},
    };
    for (const auto& r : rows) {
        CFilter f;
        MakeBand(f, r.type, r.freq, r.gainIndex);
        f.SetWidthIndex(r.widthIndex);
        if (r.bypass)
            f.SetBypass(true);
        EXPECT_EQ(f.GetLabelText(), r.text);
        // GetLabel returns the same text as GetLabelText.
        EXPECT_EQ(f.GetLabel(), r.text);
    }
    CFilter hp;
    MakeCrossover(hp, FilterHighPass, 20);
    EXPECT_EQ(hp.GetLabelText(), "20HZ ");
}

} // namespace
