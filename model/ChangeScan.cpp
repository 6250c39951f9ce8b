#include "model/ChangeScan.h"

#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"

#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// The scan either takes what it finds (Take: the frame is built next) or only looks (a check for pending
// edits); both go through the same flags in the same order.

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

// The item of the first raised filter: a band's own item or the crossovers' item; -1 when none is raised.
template <bool Take, class Channel>
int ScanFilters(Channel& ch, int firstBandItem, int xoverItem)
{
    using Plain = std::remove_const_t<Channel>;
    for (int k = 0; k < Plain::kBandCount; ++k)
        if (Filter<Take>(ch.GetFilter(k)))
            return firstBandItem + k;
    if (Filter<Take>(ch.GetFilter(Plain::kHighPassIndex)) || Filter<Take>(ch.GetFilter(Plain::kLowPassIndex)))
        return xoverItem;
    return -1;
}

// The first raised item of an input, or -1.
template <bool Take, class In>
int ScanInput(In& in)
{
    if (Flag<Take>(in, &CAudio_InData::IsItem0Changed, &CAudio_InData::SetItem0Changed))
        return 0;
    if (Flag<Take>(in, &CAudio_InData::IsItem1Changed, &CAudio_InData::SetItem1Changed))
        return 1;
    return ScanFilters<Take>(in, 3, 2);
}

template <bool Take, class Fx>
int ScanEffect(Fx& fx)
{
    if (Flag<Take>(fx, &CAudio_EffectData::IsItem20Changed, &CAudio_EffectData::SetItem20Changed))
        return 20;
    if (Flag<Take>(fx, &CAudio_EffectData::IsItem19Changed, &CAudio_EffectData::SetItem19Changed))
        return 19;
    return ScanFilters<Take>(fx, 22, 21);
}

template <bool Take, class Out>
int ScanOutput(Out& out)
{
    if (Flag<Take>(out, &CAudio_OutData::IsItem0Changed, &CAudio_OutData::SetItem0Changed))
        return 0;
    if (const int item = ScanFilters<Take>(out, 4, 2); item >= 0)
        return item;
    if (Flag<Take>(out, &CAudio_OutData::IsItem3Changed, &CAudio_OutData::SetItem3Changed))
        return 3;
    if (Flag<Take>(out, &CAudio_OutData::IsItem1Changed, &CAudio_OutData::SetItem1Changed))
        return 1;
    return -1;
}

struct RaisedItem
{
    int block;
    int channel;
    int item;
};

// The first raised item of the program in scan order: inputs A, B, C, the effect, outputs 1-8.
template <bool Take, class Data>
std::optional<RaisedItem> FirstRaised(Data& data)
{
    for (int i = 0; i < kInputCount; ++i)
        if (const int item = ScanInput<Take>(*data.GetInData(i)); item >= 0)
            return RaisedItem{i == 2 ? BLOCK_IN_C : BLOCK_IN_AB, i, item};
    if (const int item = ScanEffect<Take>(*data.GetEffectData(0)); item >= 0)
        return RaisedItem{BLOCK_EFFECT, 0, item};
    for (int j = 0; j < kOutputCount; ++j)
        if (const int item = ScanOutput<Take>(*data.GetOutData(j)); item >= 0)
            return RaisedItem{BLOCK_OUTPUT, j, item};
    return std::nullopt;
}

template <class Channel>
void StepAllFilters(Channel& ch)
{
    for (int i = 0; i < ch.GetFilterCount(); ++i)
        ch.GetFilter(i)->StepXoverFreq(false);
}

// Every raised filter item of a channel, as ScanFilters finds the first.
template <class Channel>
void PendingFilters(const Channel& ch, int firstBandItem, int xoverItem, std::vector<int>& items)
{
    for (int k = 0; k < Channel::kBandCount; ++k)
        if (Filter<false>(ch.GetFilter(k)))
            items.push_back(firstBandItem + k);
    if (Filter<false>(ch.GetFilter(Channel::kHighPassIndex)) || Filter<false>(ch.GetFilter(Channel::kLowPassIndex)))
        items.push_back(xoverItem);
}

// Every raised item of a channel, as ScanInput, ScanEffect and ScanOutput find the first.
std::vector<int> PendingOf(const CAudio_InData& in)
{
    std::vector<int> items;
    for (const auto& [raised, item] : {std::pair{in.IsItem0Changed(), 0}, std::pair{in.IsItem1Changed(), 1}})
        if (raised)
            items.push_back(item);
    PendingFilters(in, 3, 2, items);
    return items;
}

std::vector<int> PendingOf(const CAudio_EffectData& fx)
{
    std::vector<int> items;
    for (const auto& [raised, item] : {std::pair{fx.IsItem20Changed(), 20}, std::pair{fx.IsItem19Changed(), 19}})
        if (raised)
            items.push_back(item);
    PendingFilters(fx, 22, 21, items);
    return items;
}

std::vector<int> PendingOf(const CAudio_OutData& out)
{
    std::vector<int> items;
    if (out.IsItem0Changed())
        items.push_back(0);
    PendingFilters(out, 4, 2, items);
    for (const auto& [raised, item] : {std::pair{out.IsItem3Changed(), 3}, std::pair{out.IsItem1Changed(), 1}})
        if (raised)
            items.push_back(item);
    return items;
}

} // namespace

std::vector<ChangeItem> PendingItems(const CAudio_Data& data)
{
    std::vector<ChangeItem> pending;
    const auto add = [&](int block, int channel, const std::vector<int>& items) {
        for (const int item : items)
            pending.push_back({block, channel, item});
    };
    // Input C's frames carry channel 0.
    for (int i = 0; i < kInputCount; ++i)
        add(i == 2 ? BLOCK_IN_C : BLOCK_IN_AB, i == 2 ? 0 : i, PendingOf(*data.GetInData(i)));
    add(BLOCK_EFFECT, 0, PendingOf(*data.GetEffectData(0)));
    for (int j = 0; j < kOutputCount; ++j)
        add(BLOCK_OUTPUT, j, PendingOf(*data.GetOutData(j)));
    return pending;
}

std::unique_ptr<CSendData> GetNextChangeFrame(CAudio_Data& data)
{
    if (const auto raised = FirstRaised<true>(data))
        return BuildItemFrame(data, raised->block, raised->channel, raised->item);
    return BuildIdleFrame();
}

bool HasPendingChanges(const CAudio_Data& data) { return FirstRaised<false>(data).has_value(); }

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
