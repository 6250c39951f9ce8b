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

// The item of the first raised filter: a band's own item or the crossovers' item; -1 when none is raised.
template <class Channel>
int ScanFilters(Channel& ch, int firstBandItem, int xoverItem)
{
    for (int k = 0; k < Channel::kBandCount; ++k)
        if (TakeFilter(ch.GetFilter(k)))
            return firstBandItem + k;
    if (TakeFilter(ch.GetFilter(Channel::kHighPassIndex)) || TakeFilter(ch.GetFilter(Channel::kLowPassIndex)))
        return xoverItem;
    return -1;
}

// The first raised item of an input, or -1.
int ScanInput(CAudio_InData& in)
{
    if (TakeFlag(in, &CAudio_InData::IsItem0Changed, &CAudio_InData::SetItem0Changed))
        return 0;
    if (TakeFlag(in, &CAudio_InData::IsItem1Changed, &CAudio_InData::SetItem1Changed))
        return 1;
    return ScanFilters(in, 3, 2);
}

int ScanEffect(CAudio_EffectData& fx)
{
    if (TakeFlag(fx, &CAudio_EffectData::IsItem20Changed, &CAudio_EffectData::SetItem20Changed))
        return 20;
    if (TakeFlag(fx, &CAudio_EffectData::IsItem19Changed, &CAudio_EffectData::SetItem19Changed))
        return 19;
    return ScanFilters(fx, 22, 21);
}

int ScanOutput(CAudio_OutData& out)
{
    if (TakeFlag(out, &CAudio_OutData::IsItem0Changed, &CAudio_OutData::SetItem0Changed))
        return 0;
    if (const int item = ScanFilters(out, 4, 2); item >= 0)
        return item;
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

template <class Channel>
bool AnyFilterRaised(const Channel& ch)
{
    for (int i = 0; i < ch.GetFilterCount(); ++i)
        if (const CFilter* f = ch.GetFilter(i); f && f->IsChanged())
            return true;
    return false;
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

bool HasPendingChanges(const CAudio_Data& data)
{
    for (int i = 0; i < kInputCount; ++i) {
        const CAudio_InData& in = *data.GetInData(i);
        if (in.IsItem0Changed() || in.IsItem1Changed() || AnyFilterRaised(in))
            return true;
    }
    const CAudio_EffectData& fx = *data.GetEffectData(0);
    if (fx.IsItem20Changed() || fx.IsItem19Changed() || AnyFilterRaised(fx))
        return true;
    for (int j = 0; j < kOutputCount; ++j) {
        const CAudio_OutData& out = *data.GetOutData(j);
        if (out.IsItem0Changed() || out.IsItem3Changed() || out.IsItem1Changed() || AnyFilterRaised(out))
            return true;
    }
    return false;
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
