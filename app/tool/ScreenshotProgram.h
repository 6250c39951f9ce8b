// A tuned program for the screenshots, so the pages show values as a room would have them rather than the
// defaults of a new program.
#pragma once

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"

#include <array>

// Writes fixed values into inputs A and B, input C, effect 0 and every output, then clears the
// data's change flags; any filter or field not named here keeps the value it had.
inline void TuneScreenshotProgram(CAudio_Data& data)
{
    struct Band
    {
        int band, freq, width, gain;
    };
    // Only these five music bands are touched; the remaining bands of inputs A and B stay as they
    // were.
    constexpr std::array kMusic = {Band{0, 63, 120, 230}, Band{2, 160, 90, 185}, Band{4, 400, 150, 215},
                                   Band{9, 6300, 99, 175}, Band{12, 16000, 60, 245}};
    // Inputs A and B receive identical bands from the same table.
    for (int input : {kInputA, kInputB})
        for (const Band& b : kMusic) {
            CFilter* f = data.GetInData(input)->GetFilter(b.band);
            f->SetFreq(b.freq);
            f->SetWidthIndex(b.width);
            f->SetGainIndex(b.gain);
        }
    // Input C gets a low shelf on filter 1, two more band gains and its own high- and low-pass
    // frequencies.
    CAudio_InData* mic = data.GetInData(kInputC);
    mic->GetFilter(1)->SetType(FilterLowShelf);
    mic->GetFilter(1)->SetFreq(120);
    mic->GetFilter(1)->SetGainIndex(160);
    mic->GetFilter(3)->SetGainIndex(235);
    mic->GetFilter(5)->SetGainIndex(170);
    mic->GetFilter(5)->SetFreq(12500);
    mic->GetHighPass()->SetFreq(100);
    mic->GetLowPass()->SetFreq(16000);

    CAudio_EffectData* effect = data.GetEffectData(0);
    // The fields are read, their sixteen params replaced and loaded back, so every other effect
    // field keeps its current value.
    EffectFields fields = effect->GetFields();
    fields.params = {60, 25, 20, 30, 70, 40, 50, 25, 180, 20, 45, 80, 250, 30, 55, 90};
    effect->LoadFields(fields);
    effect->GetFilter(0)->SetFreq(20000);
    effect->GetFilter(0)->SetGainIndex(185);
    effect->GetFilter(1)->SetFreq(2500);
    effect->GetFilter(1)->SetGainIndex(230);
    effect->GetHighPass()->SetFreq(150);
    effect->GetLowPass()->SetFreq(8000);

    // Outputs as an installer leaves them: the mains cut low, the sub high, the surrounds delayed.
    struct Output
    {
        int highPass, lowPass, kind, slope, gain, delay, threshold, attack, release;
    };
    // One row per output index; the loop below reads kOutputs[k] for each k below kOutputCount, so
    // that count must not exceed these eight rows.
    constexpr std::array kOutputs = {
        Output{60, 20000, XoverLinkwitzRiley, 2, 40, 0, 72, 10, 1},
        Output{60, 20000, XoverLinkwitzRiley, 2, 40, 0, 72, 10, 1},
        Output{80, 18000, XoverBessel, 1, 38, 24, 70, 12, 2},
        Output{20, 120, XoverLinkwitzRiley, 3, 43, 0, 66, 20, 3},
        Output{100, 16000, XoverButterworth, 0, 36, 476, 68, 8, 0},
        Output{100, 16000, XoverButterworth, 0, 36, 476, 68, 8, 0},
        Output{120, 15000, XoverButterworth, 1, 34, 560, 64, 30, 4},
        Output{120, 15000, XoverButterworth, 1, 34, 560, 64, 30, 4},
    };
    constexpr std::array kOutputBands = {Band{0, 80, 99, 225},    Band{1, 250, 150, 180}, Band{2, 800, 60, 210},
                                         Band{3, 2500, 120, 190}, Band{4, 6300, 99, 215}, Band{5, 10000, 80, 205},
                                         Band{6, 14000, 99, 195}};
    for (int k = 0; k < kOutputCount; ++k) {
        const Output& o = kOutputs[static_cast<std::size_t>(k)];
        CAudio_OutData* out = data.GetOutData(k);
        // High- and low-pass share one crossover kind and slope, but get separate frequencies just
        // below.
        for (CFilter* f : {out->GetHighPass(), out->GetLowPass()}) {
            f->SetXoverKind(o.kind);
            f->SetSlope(o.slope);
        }
        out->GetHighPass()->SetFreq(o.highPass);
        out->GetLowPass()->SetFreq(o.lowPass);
        for (const Band& b : kOutputBands) {
            CFilter* f = out->GetFilter(b.band);
            f->SetFreq(b.freq);
            f->SetWidthIndex(b.width);
            // Gains step by output: output 0 adds 0, output 1 adds 5, output 2 adds 10, output 3
            // adds 0 again, so band 0 on output 2 is 225 + 10 = 235.
            f->SetGainIndex(b.gain + (k % 3) * 5);
        }
        if (k == 3)
            out->GetFilter(0)->SetType(FilterLowShelf); // the sub's bass shelf
        out->SetGain(o.gain);
        out->SetDelay(o.delay);
        out->SetLimitThreshold(o.threshold);
        out->SetLimitAttack(o.attack);
        out->SetLimitRelease(o.release);
    }
    // Done after every setter, so no change made above is left flagged.
    ClearChangeFlags(data);
}
