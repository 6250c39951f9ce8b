/*
 * Designs the biquad sections for the band's current type, frequency, gain, width and slope, then
 * turns them into the dB curve drawn on the graph. UpdateResponse asks DesignSections for a
 * cascade; when it gets none, it fills the curve with 0 dB. Either way it then rewrites the
 * polygon's y values from m_response. Each crossover slope code has four table entries; a zero
 * entry becomes a pass section, so the number of real sections follows the table.
 */
#include "model/Filter.h"

#include <cmath>

// Response of the filter at the grid frequencies for a 96 kHz processor.

namespace {

constexpr double kRadiansPerHz = 6.544985e-05; // 2 pi / 96000

using DTable = std::array<std::array<double, 4>, kXoverSlopeCount>;

// Section coefficients d1-d4 per slope code; 0 is a pass section.
constexpr DTable kLinkwitzRiley = {{{1.0, 0, 0, 0},
                                    {1.0, 0.70422535211, 0, 0},
                                    {0.70422535211, 0.70422535211, 0, 0},
                                    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}}};
constexpr DTable kButterworth = {{{0.70422535, 0, 0, 0},
                                  {1.0, 0.5, 0, 0},
                                  {0.92592593, 0.38167939, 0, 0},
                                  {0.98039216, 0.83333333, 0.55555556, 0.1953125}}};
constexpr DTable kBesselHighPass = {{{0.70422535, 0, 0, 0},
                                     {0.756, 0.72463768, 0, 0},
                                     {0.96153846, 0.61728395, 0, 0},
                                     {0.98039216, 0.89285714, 0.70422535, 0.40650406}}};
constexpr std::array<double, kXoverSlopeCount> kBesselHighPassScale = {1.2683112435, 1.2854981442, 1.5006420029,
                                                                       1.679120141};
constexpr std::array<double, kXoverSlopeCount> kBesselLowPassScale = {1.3616541287, 1.75567236868, 2.1139176749,
                                                                      3.17961723751};

struct BesselPair
{
    double b, c;
};
// Bessel low-pass sections 1 / (c s^2 + b s + 1); b = 0 is a pass section.
constexpr std::array<std::array<BesselPair, 4>, kXoverSlopeCount> kBesselLowPass = {{
    {{{1.0, 0.3333333333}, {0, 0}, {0, 0}, {0, 0}}},
    {{{0.5693712514, 0.154812441}, {0.430628846, 0}, {0, 0}, {0, 0}}},
    {{{0.369, 0.087858766}, {0.6278294896, 0.109408}, {0, 0}, {0, 0}}},
    {{{0.117235677, 0.02064747}, {0.226516664, 0.0259273886}, {0.3067559, 0.0294683265}, {0.3494916166, 0.031272257}}},
}};

struct ShelfShape
{
    double w0Factor, s;
};
// [high shelf?][slope code]
constexpr std::array<std::array<ShelfShape, kShelfSlopeCount>, 2> kShelfShapes = {{
    {{{2.0, 0.5}, {1.2727272727, 1.05}}},           // low shelf
    {{{0.4545454546, 0.5}, {0.76923076923, 1.05}}}, // high shelf
}};

// Replaces a frequency with the grid frequency it falls on, so the curve's features line up with
// grid points.
double SnappedFreq(int hz) { return FreqGrid[static_cast<std::size_t>(FreqToIndex(hz))]; }

// Stands in for a zero leading denominator coefficient, so normalising by a0 during evaluation
// never divides by zero.
double GuardA0(double a0) { return a0 == 0.0 ? 1e-10 : a0; }

bool KnownKindAndSlope(int kind, int slope)
{
    return kind >= XoverLinkwitzRiley && kind <= XoverButterworth && slope >= 0 && slope < kXoverSlopeCount;
}

// Bessel low-pass never comes here, since CalcLowPassResponse returns early for it. Every other
// kind that is not Butterworth or Bessel high-pass gets the Linkwitz-Riley table.
const DTable& DTableFor(int kind, bool highPass)
{
    if (kind == XoverButterworth)
        return kButterworth;
    if (kind == XoverBessel && highPass)
        return kBesselHighPass;
    return kLinkwitzRiley;
}

} // namespace

// Returns false for a flat response: a bypassed peaking band or shelf, a high-pass at kFreqMin, a
// low-pass at kFreqMax, an unknown type, or a designer that added no section (an out-of-range
// slope or crossover kind).
bool CFilter::DesignSections(SectionCascade& out) const
{
    out = SectionCascade{};
    switch (m_nType) {
    case FilterPeq:
        if (IsBypassed())
            return false;
        CalcPeakResponse(out);
        break;
    case FilterLowShelf:
    case FilterHighShelf:
        if (IsBypassed())
            return false;
        CalcShelfResponse(out);
        break;
    case FilterHighPass:
        if (m_nFreq == kFreqMin)
            return false;
        CalcHighPassResponse(out);
        break;
    case FilterLowPass:
        if (m_nFreq == kFreqMax)
            return false;
        CalcLowPassResponse(out);
        break;
    default:
        // A type from nowhere in the tables: flat rather than a stale or undefined curve.
        return false;
    }
    return out.count > 0;
}

void CFilter::UpdateResponse()
{
    SectionCascade cascade;
    if (DesignSections(cascade))
        EvaluateCascade(cascade, m_response);
    else
        m_response.fill(0.0);
    UpdatePolygonRows();
}

// Writes polygon points 1 through kFreqGridSize; point 0 keeps whatever it held.
void CFilter::UpdatePolygonRows()
{
    for (int i = 0; i < kFreqGridSize; ++i)
        m_polygon[static_cast<std::size_t>(i + 1)].y =
            DbToY(m_response[static_cast<std::size_t>(i)], m_nPlotHeight) + kPlotTop;
}

// With a = 10^(gain/40), the numerator and denominator differ only in alpha times a versus alpha
// divided by a. At 0 dB, a is 1, so the two match and the section is flat.
void CFilter::CalcPeakResponse(SectionCascade& out) const
{
    const double fc = SnappedFreq(GetFreq());
    const double width = m_bGeqMode ? m_dGeqWidth : m_dWidth;
    const double w0 = fc * kRadiansPerHz;
    const double a = std::pow(10.0, m_dGain / 40.0);
    const double sw0 = std::sin(w0);
    const double alpha = std::sinh(0.69314718 * width * w0 / sw0) * sw0;
    const double cw0 = std::cos(w0);
    out.Add({1.0 + alpha / a, -2.0 * cw0, 1.0 - alpha / a, 1.0 + alpha * a, -2.0 * cw0, 1.0 - alpha * a});
}

void CFilter::CalcShelfResponse(SectionCascade& out) const
{
    if (m_nSlope < 0 || m_nSlope >= kShelfSlopeCount)
        return;
    // Zero gain adds one pass section, so DesignSections still sees a count of 1. An out-of-range
    // slope adds nothing, which makes it report a flat curve.
    if (m_dGain == 0.0) {
        out.Add({});
        return;
    }
    const bool high = m_nType == FilterHighShelf;
    const ShelfShape shape = kShelfShapes[high ? 1 : 0][static_cast<std::size_t>(m_nSlope)];
    const double fc = SnappedFreq(m_nFreq);
    const double a = std::pow(10.0, m_dGain / 40.0);
    const double w0 = fc * kRadiansPerHz * shape.w0Factor;
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((1.0 / a + a) * (1.0 / shape.s - 1.0) + 2.0);
    const double k = 2.0 * std::sqrt(a) * alpha;
    const double c0 = std::cos(w0);
    if (high) {
        out.Add({(a + 1) - (a - 1) * c0 + k, 2.0 * ((a - 1) - (a + 1) * c0), (a + 1) - (a - 1) * c0 - k,
                 a * ((a + 1) + (a - 1) * c0 + k), -2.0 * a * ((a - 1) + (a + 1) * c0),
                 a * ((a + 1) + (a - 1) * c0 - k)});
    } else {
        out.Add({(a + 1) + (a - 1) * c0 + k, -2.0 * ((a - 1) + (a + 1) * c0), (a + 1) + (a - 1) * c0 - k,
                 a * ((a + 1) - (a - 1) * c0 + k), 2.0 * a * ((a - 1) - (a + 1) * c0),
                 a * ((a + 1) - (a - 1) * c0 - k)});
    }
}

// Bessel first divides the corner by its per-slope scale. Slope code 1 begins with a first-order
// section whose numerator 1, -1 has a zero at DC. The second-order sections share the numerator (1
// + cos w0)/2 times 1, -2, 1, which is also zero at DC.
void CFilter::CalcHighPassResponse(SectionCascade& out) const
{
    if (!KnownKindAndSlope(m_nXoverKind, m_nSlope))
        return;
    const auto slope = static_cast<std::size_t>(m_nSlope);
    double fc = SnappedFreq(m_nFreq);
    if (m_nXoverKind == XoverBessel)
        fc /= kBesselHighPassScale[slope];
    const double w0 = fc * kRadiansPerHz;
    const double c0 = std::cos(w0), s0 = std::sin(w0), t = std::tan(w0 * 0.5);
    const auto& d = DTableFor(m_nXoverKind, true)[slope];
    for (std::size_t k = 0; k < 4; ++k) {
        if (k == 0 && m_nSlope == 1) {
            out.Add({GuardA0(d[0] * t + 1.0), d[0] * t - 1.0, 0.0, 1.0, -1.0, 0.0});
        } else if (d[k] == 0.0) {
            out.Add({});
        } else {
            const double alpha = s0 * d[k];
            const double b0 = (1.0 + c0) * 0.5;
            out.Add({GuardA0(1.0 + alpha), -2.0 * c0, 1.0 - alpha, b0, -2.0 * b0, b0});
        }
    }
}

// Unlike the high-pass, this uses m_nFreq directly rather than the snapped grid frequency. Bessel
// sections come from the b and c pairs via t = tan(w0/2). Their numerator t², 2t², t² is zero at
// the Nyquist frequency, and every other kind uses the same d-table layout as the high-pass.
void CFilter::CalcLowPassResponse(SectionCascade& out) const
{
    if (!KnownKindAndSlope(m_nXoverKind, m_nSlope))
        return;
    const auto slope = static_cast<std::size_t>(m_nSlope);
    double fc = m_nFreq;
    if (m_nXoverKind == XoverBessel) {
        fc /= kBesselLowPassScale[slope];
        const double t = std::tan(fc * kRadiansPerHz * 0.5);
        const double t2 = t * t;
        for (const BesselPair& p : kBesselLowPass[slope]) {
            if (p.b == 0.0)
                out.Add({});
            else
                out.Add({p.b * t + t2 + p.c, 2.0 * t2 - 2.0 * p.c, t2 - p.b * t + p.c, t2, 2.0 * t2, t2});
        }
        return;
    }
    const double w0 = fc * kRadiansPerHz;
    const double c0 = std::cos(w0), s0 = std::sin(w0), t = std::tan(w0 * 0.5);
    const auto& d = DTableFor(m_nXoverKind, false)[slope];
    for (std::size_t k = 0; k < 4; ++k) {
        if (k == 0 && m_nSlope == 1) {
            out.Add({GuardA0(t + d[0]), t - d[0], 0.0, t, t, 0.0});
        } else if (d[k] == 0.0) {
            out.Add({});
        } else {
            const double alpha = s0 * d[k];
            const double b0 = (1.0 - c0) * 0.5;
            out.Add({GuardA0(1.0 + alpha), -2.0 * c0, 1.0 - alpha, b0, 2.0 * b0, b0});
        }
    }
}
