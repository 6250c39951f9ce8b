/*
 * Places the band's handle, label and width-handle rectangles on the response graph and turns
 * pointer drags into new frequency, gain and width values. Positions are worked out in plot
 * coordinates from m_nPlotWidth and m_nPlotHeight, then shifted by kPlotLeft and kPlotTop into
 * client pixels. A main-handle drag needs BeginDrag first, because m_ptGrab holds the pointer's
 * offset from the handle centre. DragMainHandle then rewrites gain and frequency, snaps gain to
 * its index and recomputes the rectangles and the response curve. Crossover handles have their own
 * placement and drag, bounded by the other corner frequency.
 */
#include "model/Filter.h"

#include <algorithm>
#include <cmath>

// Handle boxes, label boxes and drags on the response graph, in graph client pixels.

namespace {

constexpr int kHandle = 16; // main box side
constexpr int kHalfHandle = 8;
constexpr int kWidthHalf = 4; // width boxes are 8 x 8

Rect Offset(int left, int top, int right, int bottom)
{
    return {left + kPlotLeft, top + kPlotTop, right + kPlotLeft, bottom + kPlotTop};
}

} // namespace

// Centres a 16-pixel box on the frequency and gain (0 dB when bypassed), then keeps it on the
// plot: the left edge may sit half a box past the left side, and the top never goes above 0.
// Example with a 600-pixel plot: a centre at x 596 gives left 588 and right 604, so the box is
// pushed back to 584-600.
void CFilter::CalcHandles()
{
    const int w = m_nPlotWidth, h = m_nPlotHeight;
    int left = FreqToX(GetFreq(), w) - kHalfHandle;
    int top = DbToY(IsBypassed() ? 0.0 : m_dGain, h) - kHalfHandle;
    left = std::max(left, -kHalfHandle);
    top = std::max(top, 0);
    int right = left + kHandle;
    int bottom = top + kHandle;
    if (right > w) {
        right = w;
        left = w - kHandle;
    }
    if (bottom >= h) {
        bottom = h;
        top = h - kHandle;
    }
    m_rcMain = Offset(left, top, right, bottom);

    const int plotRight = w + kPlotLeft;
    // The label goes 25 pixels below the handle. When the wider label would run past the plot's
    // right edge, it is anchored to that edge instead: 116 pixels wide for shelves and 180 for
    // peaking bands.
    if (m_nType == FilterLowShelf || m_nType == FilterHighShelf) {
        m_rcLabel.top = m_rcMain.top + 25;
        m_rcLabel.bottom = m_rcMain.bottom + 25;
        if (m_rcMain.right + 90 <= plotRight) {
            m_rcLabel.left = m_rcMain.left;
            m_rcLabel.right = m_rcMain.right + 90;
        } else {
            m_rcLabel.right = plotRight;
            m_rcLabel.left = plotRight - 116;
        }
    } else if (m_nType == FilterPeq) {
        m_rcLabel.top = m_rcMain.top + 25;
        m_rcLabel.bottom = m_rcMain.bottom + 25;
        if (m_rcMain.right + 200 <= plotRight) {
            m_rcLabel.left = m_rcMain.left;
            m_rcLabel.right = m_rcMain.right + 210;
        } else {
            m_rcLabel.right = plotRight;
            m_rcLabel.left = plotRight - 180;
        }
    }
    // Within 15 pixels of the bottom, the label flips above the handle. Types outside the branches
    // above leave m_rcLabel as it was.
    if (m_nType >= FilterPeq && m_nType <= FilterHighShelf && m_rcMain.bottom >= h - 15) {
        m_rcLabel.top = m_rcMain.top - 25;
        m_rcLabel.bottom = m_rcMain.bottom - 25;
    }
    CalcWidthHandles();
}

// Width boxes sit at the centre frequency multiplied and divided by 2 raised to the width in
// octaves; width 1 around 1000 Hz puts them at 2000 and 500 Hz. They sit 10 pixels lower in y than
// the handle centre for zero or positive gain, and 10 higher for negative gain.
void CFilter::CalcWidthHandles()
{
    const int w = m_nPlotWidth;
    Point c = m_rcMain.CenterPoint();
    c.y += m_dGain >= 0.0 ? 10 : -10;
    int rightX = 0, leftX = 0;
    if (m_bGeqMode) {
        const double span = std::pow(2.0, m_dGeqWidth);
        rightX = FreqToX(m_nGeqFreq * span, w) + kPlotLeft;
        leftX = FreqToX(m_nGeqFreq / span, w) + kPlotLeft;
    } else {
        const double span = std::pow(2.0, m_dWidth);
        rightX = FreqToX(m_nFreq * span, w) + 45;
        leftX = FreqToX(m_nFreq / span, w) + 25;
    }
    m_rcRightWidth = {rightX - kWidthHalf, c.y - kWidthHalf, rightX + kWidthHalf, c.y + kWidthHalf};
    m_rcLeftWidth = {leftX - kWidthHalf, c.y - kWidthHalf, leftX + kWidthHalf, c.y + kWidthHalf};
}

void CFilter::CalcXoverHandles()
{
    const int w = m_nPlotWidth, h = m_nPlotHeight;
    const bool highPass = m_nType == FilterHighPass;
    int left = std::max(FreqToX(GetFreq(), w) - kHalfHandle, -kHalfHandle);
    const int top = DbToY(highPass ? -15.0 : -17.0, h);
    int right = left + kHandle;
    const int bottom = top + kHandle;
    if (right > w + kHalfHandle) {
        right = w + kHalfHandle;
        left = right - kHandle;
    }
    m_rcMain = Offset(left, top, right, bottom);

    const int plotRight = w + kPlotLeft;
    if (m_rcMain.right + 50 <= plotRight) {
        m_rcLabel.left = m_rcMain.left;
        m_rcLabel.right = m_rcMain.right + 50;
    } else {
        m_rcLabel.right = plotRight;
        m_rcLabel.left = plotRight - 66;
    }
    if (highPass) {
        m_rcLabel.top = m_rcMain.top + 15;
        m_rcLabel.bottom = m_rcMain.bottom + 25;
    } else {
        m_rcLabel.top = m_rcMain.top - 15;
        m_rcLabel.bottom = m_rcMain.bottom + 20;
    }
}

// Must come before DragMainHandle. It stores the pointer's offset from the handle centre, so the
// handle does not jump onto the pointer when a drag starts.
void CFilter::BeginDrag(Point pointer) { m_ptGrab = pointer - m_rcMain.CenterPoint(); }

bool CFilter::DragMainHandle(Point pointer)
{
    const int w = m_nPlotWidth, h = m_nPlotHeight;
    const Point target = pointer - m_ptGrab;
    const int x = std::clamp(target.x - kPlotLeft, 0, std::max(w, 0));
    const int y = target.y - kPlotTop;

    const int oldFreq = GetFreqAlt();
    const int oldGainIndex = GetGainIndex();

    int freq = m_nFreq;
    if (!m_bGeqMode) {
        freq = XToFreq(x, w);
        if (m_nType == FilterLowShelf)
            freq = std::min(freq, kShelfSplitFreq);
        else if (m_nType == FilterHighShelf)
            freq = std::max(freq, kShelfSplitFreq);
        m_nFreq = freq;
    }
    m_dGain = std::clamp(YToDb(y, h), -20.0, 10.0);
    if (m_dGain != 0.0) {
        // Dragging a band out of All Bypass makes it active again.
        m_bBypass = false;
        m_bAllBypass = false;
    } else {
        m_bBypass = true;
    }

    // A pointer at or above the plot top also counts as a change. GEQ mode always reports a change
    // and sets m_bChanged; otherwise SetFreq commits the frequency only when the frequency or gain
    // index moved.
    bool changed = GetFreqAlt() != oldFreq || GetGainIndex() != oldGainIndex || y < 1;
    if (m_bGeqMode)
        m_bChanged = changed = true;
    else if (changed)
        SetFreq(freq);
    m_dGain = EqGainIndexToDb(GetGainIndex());
    CalcHandles();
    CalcWidthHandles();
    UpdateResponse();
    return changed;
}

// Width in octaves is the log2 ratio between the centre frequency and the frequency under the
// pointer, using the same 25 or 45 pixel offsets that CalcWidthHandles adds. Example: centre 1000
// Hz with the right box at 2000 Hz gives 1 octave. The result is clamped to 0.01..3 and snapped
// through the width index.
bool CFilter::DragWidthHandle(Point pointer)
{
    if (m_bGeqMode)
        return false;
    double width = 0.0;
    if (m_bLeftDragged) {
        const int f = XToFreq(pointer.x - 25, m_nPlotWidth);
        width = std::log2(static_cast<double>(m_nFreq) / f);
    } else if (m_bRightDragged) {
        const int f = XToFreq(pointer.x - 45, m_nPlotWidth);
        width = std::log2(static_cast<double>(f) / m_nFreq);
    } else {
        return true;
    }
    m_dWidth = std::clamp(width, 0.01, 3.0);
    SetWidthIndex(GetWidthIndex());
    return true;
}

// A high-pass is kept at or below otherCornerFreq and a low-pass at or above it. Dragging a
// high-pass to the left edge or beyond sets kFreqMin. If the frequency is unchanged, the method
// returns false.
bool CFilter::DragXoverHandle(Point pointer, int otherCornerFreq)
{
    if (m_nType != FilterHighPass && m_nType != FilterLowPass)
        return false;
    const int w = m_nPlotWidth;
    int x = pointer.x - m_ptGrab.x - kPlotLeft;
    if (x <= 0) {
        x = 0;
        if (m_nType == FilterHighPass) {
            SetFreq(kFreqMin); // a high-pass at 20 Hz is flat
            CalcXoverHandles();
            return true;
        }
    }
    if (x >= w)
        x = w;
    const int f = XToFreq(x, w);
    if (f == GetFreqAlt())
        return false;
    if (m_nType == FilterHighPass) {
        SetFreq(f <= otherCornerFreq ? f : otherCornerFreq);
        m_bBypass = false;
        return true;
    }
    SetFreq(f >= otherCornerFreq ? f : otherCornerFreq);
    CalcXoverHandles();
    // A low-pass at the top of the range is off.
    m_bBypass = m_nFreq == kFreqMax;
    UpdateResponse();
    return true;
}

// Builds the label from the current values and keeps a copy in m_strLabel. A peaking band shows
// either its GEQ octave width or the Q looked up by width index, with 3 decimals up to 100 and 1
// above. Unknown types give an empty string.
std::string CFilter::GetLabelText()
{
    std::string text;
    const std::string gain = IsBypassed() ? std::string("0.0") : FormatFixed(m_dGain, 1);
    switch (m_nType) {
    case FilterPeq: {
        std::string width;
        if (m_bGeqMode) {
            width = FormatFixed(m_dGeqWidth, 2);
        } else {
            const double q = WidthToQTable[static_cast<std::size_t>(GetWidthIndex())];
            width = FormatFixed(q, q <= 100.0 ? 3 : 1);
        }
        text = std::to_string(GetFreq()) + "HZ " + width + "Oct " + gain + "dB";
        break;
    }
    case FilterLowShelf:
    case FilterHighShelf: text = std::to_string(GetFreq()) + "HZ " + gain + "dB"; break;
    case FilterHighPass:
    case FilterLowPass: text = std::to_string(GetFreq()) + "HZ "; break;
    default: break;
    }
    m_strLabel = text;
    return text;
}
