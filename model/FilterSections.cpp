/*
 * Evaluates a section cascade's magnitude in dB at each point of the frequency grid. Trig computes
 * the grid cosines and sines once, on first use, and EvaluateCascade reads them from there.
 * EvaluateCascadeLiteral recomputes them for each section and adds per-section dB, while
 * EvaluateCascade multiplies the squared magnitudes and takes one logarithm per point.
 */
#include "model/FilterSections.h"

#include <cmath>

namespace {

struct GridTrig
{
    std::array<double, kFreqGridSize> c{};
    std::array<double, kFreqGridSize> s{};
};

// A function-local static, so the table is filled once on first call and C++ guarantees a single
// initialisation.
const GridTrig& Trig()
{
    static const GridTrig t = [] {
        GridTrig g;
        for (int i = 0; i < kFreqGridSize; ++i) {
            const double w = GridAngle(i);
            g.c[static_cast<std::size_t>(i)] = std::cos(w);
            g.s[static_cast<std::size_t>(i)] = std::sin(w);
        }
        return g;
    }();
    return t;
}

bool IsPass(const BiquadSection& q)
{
    return q.a0 == 1.0 && q.a1 == 0.0 && q.a2 == 0.0 && q.b0 == 1.0 && q.b1 == 0.0 && q.b2 == 0.0;
}

// 10 / ln 10: dB of a squared magnitude from its natural logarithm.
constexpr double kDbPerNeper2 = 4.3429448190325182765;
// Squared magnitudes below this count as this: about -3000 dB, so every value stays finite.
constexpr double kMagnitude2Floor = 1e-300;

} // namespace

double GridAngle(int i) { return 6.2831852 * FreqGrid[static_cast<std::size_t>(i)] / 96000.0; }

void EvaluateCascadeLiteral(const SectionCascade& cascade, ResponseCurve& out)
{
    out.fill(0.0);
    for (int k = 0; k < cascade.count; ++k) {
        const BiquadSection& q = cascade.sections[static_cast<std::size_t>(k)];
        const double a1 = q.a1 / q.a0, a2 = q.a2 / q.a0;
        const double b0 = q.b0 / q.a0, b1 = q.b1 / q.a0, b2 = q.b2 / q.a0;
        for (int i = 0; i < kFreqGridSize; ++i) {
            const double w = GridAngle(i);
            const double c = std::cos(w), s = std::sin(w);
            // Both polynomials are multiplied by e^{jw}: the denominator becomes e^{jw} + a1 + a2
            // e^{-jw}, giving real part c + a1 + a2 c and imaginary part s - a2 s. That factor has
            // magnitude 1, so the ratio is unchanged.
            const double dr = c + a1 + a2 * c, di = s - a2 * s;
            const double nr = b0 * c + b1 + b2 * c, ni = b0 * s - b2 * s;
            out[static_cast<std::size_t>(i)] += 20.0 * std::log10(std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di)));
        }
    }
}

void EvaluateCascade(const SectionCascade& cascade, ResponseCurve& out)
{
    const GridTrig& t = Trig();
    std::array<double, kFreqGridSize> num;
    std::array<double, kFreqGridSize> den;
    num.fill(1.0);
    den.fill(1.0);
    bool any = false;
    for (int k = 0; k < cascade.count; ++k) {
        const BiquadSection& q = cascade.sections[static_cast<std::size_t>(k)];
        if (IsPass(q))
            continue;
        any = true;
        // The same normalised polynomials as the literal form, regrouped: (b0 + b2) c + b1 and (b0 - b2) s.
        const double a1 = q.a1 / q.a0, a2 = q.a2 / q.a0;
        const double b0 = q.b0 / q.a0, b1 = q.b1 / q.a0, b2 = q.b2 / q.a0;
        const double dc = 1.0 + a2, ds = 1.0 - a2, nc = b0 + b2, ns = b0 - b2;
        for (std::size_t i = 0; i < kFreqGridSize; ++i) {
            const double dr = dc * t.c[i] + a1, di = ds * t.s[i];
            const double nr = nc * t.c[i] + b1, ni = ns * t.s[i];
            num[i] *= nr * nr + ni * ni;
            den[i] *= dr * dr + di * di;
        }
    }
    // A cascade made only of pass sections is 0 dB exactly, and the product loop is skipped.
    if (!any) {
        out.fill(0.0);
        return;
    }
    for (std::size_t i = 0; i < kFreqGridSize; ++i) {
        // A NaN ratio (such as 0/0) is treated as 0 dB, and the ratio is held between 1e-300 and
        // 1e300 so the logarithm stays finite. 10/ln 10 times ln m2 equals 20 log10 of the
        // magnitude.
        double m2 = num[i] / den[i];
        if (std::isnan(m2))
            m2 = 1.0;
        else if (m2 < kMagnitude2Floor)
            m2 = kMagnitude2Floor;
        else if (m2 > 1e300)
            m2 = 1e300;
        out[i] = kDbPerNeper2 * std::log(m2);
    }
}
