// Biquad sections of the filter responses and their evaluation on the frequency grid at 96 kHz.
#pragma once

#include "model/DataDefine.h"

#include <array>

using ResponseCurve = std::array<double, kFreqGridSize>;

// One section: (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
struct BiquadSection
{
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
};

// Up to four sections whose dB values add; sections beyond count are pass sections (0 dB).
struct SectionCascade
{
    std::array<BiquadSection, 4> sections{};
    int count = 0;

    void Add(const BiquadSection& s) { sections[static_cast<std::size_t>(count++)] = s; }
};

// Evaluation angle of grid point i: 6.2831852 x FreqGrid[i] / 96000.
double GridAngle(int i);

// Magnitude in dB at every grid point, section by section exactly as written: cosine and sine of the
// angle, both polynomials, the square root and the logarithm for each section.
void EvaluateCascadeLiteral(const SectionCascade& cascade, ResponseCurve& out);

// Same magnitudes from tabled grid cosines and sines, the squared ratios of all sections multiplied
// and one logarithm per point. Agrees with the literal form to well below 1e-6 dB above -60 dB.
void EvaluateCascade(const SectionCascade& cascade, ResponseCurve& out);
