// A tuned program for the screenshots, so the pages show values as a room would have them rather than the
// defaults of a new program.
#pragma once

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/ChangeScan.h"

#include <array>

inline void TuneScreenshotProgram(CAudio_Data& data)
{
    struct Band
    {
        int band, freq, width, gain;
    };
    constexpr std::array kMusic = {Band{0, 63, 120, 230}, Band{2, 160, 90, 185}, Band{4, 400, 150, 215},
                                   Band{9, 6300, 99, 175}, Band{12, 16000, 60, 245}};
    for (int input : {kInputA, kInputB})
        for (const Band& b : kMusic) {
            CFilter* f = data.GetInData(input)->GetFilter(b.band);
            f->SetFreq(b.freq);
            f->SetWidthIndex(b.width);
            f->SetGainIndex(b.gain);
        }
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
    EffectFields fields = effect->GetFields();
    fields.params = {60, 25, 20, 30, 70, 40, 50, 25, 180, 20, 45, 80, 250, 30, 55, 90};
    effect->LoadFields(fields);
    effect->GetFilter(0)->SetFreq(20000);
    effect->GetFilter(0)->SetGainIndex(185);
    effect->GetFilter(1)->SetFreq(2500);
    effect->GetFilter(1)->SetGainIndex(230);
    effect->GetHighPass()->SetFreq(150);
    effect->GetLowPass()->SetFreq(8000);
    ClearChangeFlags(data);
}
