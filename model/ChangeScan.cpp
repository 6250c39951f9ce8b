#include "model/ChangeScan.h"

#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"

namespace {

// Acknowledges a raised filter: a band clears at once, a crossover moves its sent frequency one step.
bool TakeFilter(CFilter* f)
{
    if (!f || !f->IsChanged())
        return false;
    f->StepXoverFreq(false);
    return true;
}

// Clears a raised channel flag and reports whether it was raised.
template <class C>
bool TakeFlag(C& ch, bool (C::*isRaised)() const, void (C::*set)(bool))
{
    if (!(ch.*isRaised)())
        return false;
    (ch.*set)(false);
    return true;
}

// The first raised item of an input, or -1.
int ScanInput(CAudio_InData& in)
{
    if (TakeFlag(in, &CAudio_InData::IsItem0Changed, &CAudio_InData::SetItem0Changed))
        return 0;
    if (TakeFlag(in, &CAudio_InData::IsItem1Changed, &CAudio_InData::SetItem1Changed))
        return 1;
    for (int k = 0; k < CAudio_InData::kBandCount; ++k)
        if (TakeFilter(in.GetFilter(k)))
            return 3 + k;
    if (TakeFilter(in.GetFilter(CAudio_InData::kHighPassIndex)) ||
        TakeFilter(in.GetFilter(CAudio_InData::kLowPassIndex)))
        return 2;
    return -1;
}

int ScanEffect(CAudio_EffectData& fx)
{
    if (TakeFlag(fx, &CAudio_EffectData::IsItem20Changed, &CAudio_EffectData::SetItem20Changed))
        return 20;
    if (TakeFlag(fx, &CAudio_EffectData::IsItem19Changed, &CAudio_EffectData::SetItem19Changed))
        return 19;
    for (int k = 0; k < CAudio_EffectData::kBandCount; ++k)
        if (TakeFilter(fx.GetFilter(k)))
            return 22 + k;
    if (TakeFilter(fx.GetFilter(CAudio_EffectData::kHighPassIndex)) ||
        TakeFilter(fx.GetFilter(CAudio_EffectData::kLowPassIndex)))
        return 21;
    return -1;
}

int ScanOutput(CAudio_OutData& out)
{
    if (TakeFlag(out, &CAudio_OutData::IsItem0Changed, &CAudio_OutData::SetItem0Changed))
        return 0;
    for (int k = 0; k < CAudio_OutData::kBandCount; ++k)
        if (TakeFilter(out.GetFilter(k)))
            return 4 + k;
    if (TakeFilter(out.GetFilter(CAudio_OutData::kHighPassIndex)) ||
        TakeFilter(out.GetFilter(CAudio_OutData::kLowPassIndex)))
        return 2;
    if (TakeFlag(out, &CAudio_OutData::IsItem3Changed, &CAudio_OutData::SetItem3Changed))
        return 3;
    if (TakeFlag(out, &CAudio_OutData::IsItem1Changed, &CAudio_OutData::SetItem1Changed))
        return 1;
    return -1;
}

template <class Channel>
void StepAllFilters(Channel& ch)
{
    for (int i = 0; i < ch.GetFilterCount(); ++i)
        ch.GetFilter(i)->StepXoverFreq(false);
}

} // namespace

std::unique_ptr<CSendData> GetNextChangeFrame(CAudio_Data& data)
{
    for (int i = 0; i < kInputCount; ++i) {
        const int item = ScanInput(*data.GetInData(i));
        if (item >= 0)
            return BuildItemFrame(data, i == 2 ? BLOCK_IN_C : BLOCK_IN_AB, i, item);
    }
    if (const int item = ScanEffect(*data.GetEffectData(0)); item >= 0)
        return BuildItemFrame(data, BLOCK_EFFECT, 0, item);
    for (int j = 0; j < kOutputCount; ++j) {
        const int item = ScanOutput(*data.GetOutData(j));
        if (item >= 0)
            return BuildItemFrame(data, BLOCK_OUTPUT, j, item);
    }
    return BuildIdleFrame();
}

void ClearChangeFlags(CAudio_Data& data)
{
    for (int i = 0; i < kInputCount; ++i) {
        CAudio_InData& in = *data.GetInData(i);
        in.SetItem1Changed(false);
        in.SetItem0Changed(false);
        StepAllFilters(in);
    }
    CAudio_EffectData& fx = *data.GetEffectData(0);
    fx.SetItem20Changed(false);
    fx.SetModeChanged(false);
    fx.SetItem19Changed(false);
    StepAllFilters(fx);
    for (int j = 0; j < kOutputCount; ++j) {
        CAudio_OutData& out = *data.GetOutData(j);
        out.SetItem0Changed(false);
        out.SetItem1Changed(false);
        out.SetItem3Changed(false);
        StepAllFilters(out);
    }
}
