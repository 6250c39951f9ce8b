#include "model/ChangeScan.h"

#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"

#include <optional>
#include <type_traits>

namespace {

// The scan either takes what it finds (Take: the frame is built next) or only looks (a check for pending
// edits, the list of what is still to be framed); all go through the same flags in the same order.

// A raised filter; taking it acknowledges it: a band clears at once, a crossover moves its sent frequency one
// step.
template <bool Take, class F>
bool Filter(F* f)
{
    if (!f || !f->IsChanged())
        return false;
    if constexpr (Take)
        f->StepXoverFreq(false);
    return true;
}

// A raised channel flag; taking it clears it.
template <bool Take, class Ch, class C>
bool Flag(Ch& ch, bool (C::*isRaised)() const, void (C::*set)(bool))
{
    if (!(ch.*isRaised)())
        return false;
    if constexpr (Take)
        (ch.*set)(false);
    return true;
}

// A walk over a channel's raised items in scan order calls found(item) for each; found returns true to stop
// there, and the walk then returns true. A taking walk stops at the first.

template <bool Take, class Channel, class Found>
bool ScanFilters(Channel& ch, int firstBandItem, int xoverItem, Found& found)
{
    using Plain = std::remove_const_t<Channel>;
    for (int k = 0; k < Plain::kBandCount; ++k)
        if (Filter<Take>(ch.GetFilter(k)) && found(firstBandItem + k))
            return true;
    // Both crossovers travel in one item: a raised high-pass is taken first.
    const bool crossovers =
        Filter<Take>(ch.GetFilter(Plain::kHighPassIndex)) || Filter<Take>(ch.GetFilter(Plain::kLowPassIndex));
    return crossovers && found(xoverItem);
}

template <bool Take, class In, class Found>
bool ScanInput(In& in, Found& found)
{
    return (Flag<Take>(in, &CAudio_InData::IsItem0Changed, &CAudio_InData::SetItem0Changed) && found(0)) ||
        (Flag<Take>(in, &CAudio_InData::IsItem1Changed, &CAudio_InData::SetItem1Changed) && found(1)) ||
        ScanFilters<Take>(in, 3, 2, found);
}

template <bool Take, class Fx, class Found>
bool ScanEffect(Fx& fx, Found& found)
{
    return (Flag<Take>(fx, &CAudio_EffectData::IsItem20Changed, &CAudio_EffectData::SetItem20Changed) && found(20)) ||
        (Flag<Take>(fx, &CAudio_EffectData::IsItem19Changed, &CAudio_EffectData::SetItem19Changed) && found(19)) ||
        ScanFilters<Take>(fx, 22, 21, found);
}

template <bool Take, class Out, class Found>
bool ScanOutput(Out& out, Found& found)
{
    return (Flag<Take>(out, &CAudio_OutData::IsItem0Changed, &CAudio_OutData::SetItem0Changed) && found(0)) ||
        ScanFilters<Take>(out, 4, 2, found) ||
        (Flag<Take>(out, &CAudio_OutData::IsItem3Changed, &CAudio_OutData::SetItem3Changed) && found(3)) ||
        (Flag<Take>(out, &CAudio_OutData::IsItem1Changed, &CAudio_OutData::SetItem1Changed) && found(1));
}

// The program's raised items in scan order (inputs A, B, C, the effect, outputs 1-8), through
// found(ChangeItem); returns whether found stopped the walk.
template <bool Take, class Data, class Found>
bool ScanProgram(Data& data, Found found)
{
    for (int i = 0; i < kInputCount; ++i) {
        auto atInput = [&](int item) { return found(ChangeItem{i == kInputC ? BLOCK_IN_C : BLOCK_IN_AB, i, item}); };
        if (ScanInput<Take>(*data.GetInData(i), atInput))
            return true;
    }
    auto atEffect = [&](int item) { return found(ChangeItem{BLOCK_EFFECT, 0, item}); };
    if (ScanEffect<Take>(*data.GetEffectData(0), atEffect))
        return true;
    for (int j = 0; j < kOutputCount; ++j) {
        auto atOutput = [&](int item) { return found(ChangeItem{BLOCK_OUTPUT, j, item}); };
        if (ScanOutput<Take>(*data.GetOutData(j), atOutput))
            return true;
    }
    return false;
}

// The first raised item; taking it acknowledges it.
template <bool Take, class Data>
std::optional<ChangeItem> FirstRaised(Data& data)
{
    std::optional<ChangeItem> first;
    ScanProgram<Take>(data, [&first](const ChangeItem& item) {
        first = item;
        return true;
    });
    return first;
}

template <class Channel>
void StepAllFilters(Channel& ch)
{
    for (int i = 0; i < ch.GetFilterCount(); ++i)
        ch.GetFilter(i)->StepXoverFreq(false);
}

} // namespace

std::vector<ChangeItem> PendingItems(const CAudio_Data& data)
{
    std::vector<ChangeItem> pending;
    ScanProgram<false>(data, [&pending](const ChangeItem& item) {
        pending.push_back({item.block, FrameChannel(item.block, item.channel), item.item});
        return false;
    });
    return pending;
}

std::unique_ptr<CSendData> GetNextChangeFrame(CAudio_Data& data)
{
    if (const auto raised = FirstRaised<true>(data))
        return BuildItemFrame(data, raised->block, raised->channel, raised->item);
    return BuildIdleFrame();
}

bool HasPendingChanges(const CAudio_Data& data) { return FirstRaised<false>(data).has_value(); }

std::vector<std::unique_ptr<CSendData>> TakePendingChangeFrames(CAudio_Data& data)
{
    std::vector<std::unique_ptr<CSendData>> frames;
    while (const auto raised = FirstRaised<true>(data))
        if (auto frame = BuildItemFrame(data, raised->block, raised->channel, raised->item))
            frames.push_back(std::move(frame));
    return frames;
}

void ClearEffectChangeFlags(CAudio_EffectData& fx)
{
    fx.SetItem20Changed(false);
    fx.SetModeChanged(false);
    fx.SetItem19Changed(false);
    StepAllFilters(fx);
}

void ClearChangeFlags(CAudio_Data& data)
{
    for (int i = 0; i < kInputCount; ++i) {
        CAudio_InData& in = *data.GetInData(i);
        in.SetItem1Changed(false);
        in.SetItem0Changed(false);
        StepAllFilters(in);
    }
    ClearEffectChangeFlags(*data.GetEffectData(0));
    for (int j = 0; j < kOutputCount; ++j) {
        CAudio_OutData& out = *data.GetOutData(j);
        out.SetItem0Changed(false);
        out.SetItem1Changed(false);
        out.SetItem3Changed(false);
        StepAllFilters(out);
    }
}
