#include "model/ProgramMerge.h"

#include "model/Audio_Data.h"
#include "model/Audio_EffectData.h"
#include "model/Audio_InData.h"
#include "model/Audio_OutData.h"
#include "model/ChangeScan.h"
#include "model/Filter.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kHighPassFreq = kXoverFieldsOffset;
constexpr std::size_t kLowPassFreq = kXoverFieldsOffset + 4;

// Where a channel keeps its values in its block, beside the crossovers at 16.
struct Layout
{
    std::size_t bands; // first band record
    int bandCount;
    bool named;    // bytes 0-7 are the channel name
    bool limiter;  // 16-bit limiter threshold at 8 and delay at 12
    bool selector; // the source selector at 10
};
constexpr std::size_t kSelectorAt = 10;
constexpr std::size_t kBandGainAt = 6; // in a band record
constexpr Layout kInputLayout{kInBandsOffset, CAudio_InData::kBandCount, true, false, true};
constexpr Layout kEffectLayout{kEffectBandsOffset, CAudio_EffectData::kBandCount, false, false, false};
constexpr Layout kOutputLayout{kOutBandsOffset, CAudio_OutData::kBandCount, true, true, false};

bool IsWord(const Layout& l, std::size_t at)
{
    if (at == kHighPassFreq || at == kLowPassFreq || (l.limiter && (at == 8 || at == 12)))
        return true;
    const std::size_t inBand = (at - l.bands) % kBandRecordSize;
    return at >= l.bands && inBand >= 2 && inBand % 2 == 0; // width, frequency, gain
}

bool IsBandGain(const Layout& l, std::size_t at)
{
    return at >= l.bands && (at - l.bands) % kBandRecordSize == kBandGainAt;
}

// The size of the field that starts at `at`.
std::size_t FieldSize(const Layout& l, std::size_t at)
{
    if (l.named && at == 0)
        return kChannelNameSize;
    return IsWord(l, at) ? 2 : 1;
}

template <class Channel>
CFilter* FilterAt(Channel& ch, const Layout& l, std::size_t at)
{
    if (at >= l.bands)
        return ch.GetFilter(static_cast<int>((at - l.bands) / kBandRecordSize));
    if (at >= kXoverFieldsOffset && at < static_cast<std::size_t>(kXoverFieldsEnd))
        return ch.GetFilter(at < kLowPassFreq ? Channel::kHighPassIndex : Channel::kLowPassIndex);
    return nullptr;
}

// Whether two images hold the same bytes in [at, at + n).
bool SameBytes(const DevicePreset& a, const DevicePreset& b, std::size_t at, std::size_t n)
{
    const auto first = static_cast<std::ptrdiff_t>(at);
    return std::equal(a.begin() + first, a.begin() + first + static_cast<std::ptrdiff_t>(n), b.begin() + first);
}

// Raises or lowers the flag of the item that holds byte `at` of the channel's block (not a filter's item).
void SetValueItem(CAudio_InData& in, std::size_t at, bool on)
{
    if (at < kItemSize)
        in.SetItem0Changed(on);
    else
        in.SetItem1Changed(on);
}
void SetValueItem(CAudio_EffectData& fx, std::size_t at, bool on)
{
    if (at < kItemSize)
        fx.SetItem19Changed(on);
    else
        fx.SetItem20Changed(on);
}
void SetValueItem(CAudio_OutData& out, std::size_t at, bool on)
{
    if (at < kItemSize)
        out.SetItem0Changed(on);
    else if (at < 2 * kItemSize)
        out.SetItem1Changed(on);
    else
        out.SetItem3Changed(on);
}

// Every channel, in the order of the image, with its block's place in the image, its layout and the index of
// its first band among the bands of all channels.
template <class Visit>
void ForEachChannel(CAudio_Data& data, Visit visit)
{
    std::size_t firstBand = 0;
    const auto next = [&](auto& ch, std::size_t offset, std::size_t size, const Layout& l) {
        visit(ch, offset, size, l, firstBand);
        firstBand += static_cast<std::size_t>(l.bandCount);
    };
    for (int i = 0; i < kInputCount; ++i)
        next(*data.GetInData(i), InBlockOffset(i), kInBlockSize, kInputLayout);
    next(*data.GetEffectData(0), kEffectBlockOffset, kEffectBlockSize, kEffectLayout);
    for (int j = 0; j < kOutputCount; ++j)
        next(*data.GetOutData(j), OutBlockOffset(j), kOutBlockSize, kOutputLayout);
}

template <class Channel>
void WriteSetFrequencies(Channel& ch, BYTE* block)
{
    PutU16(block + kHighPassFreq, ch.GetFilter(Channel::kHighPassIndex)->GetFreq());
    PutU16(block + kLowPassFreq, ch.GetFilter(Channel::kLowPassIndex)->GetFreq());
}

DevicePreset ShownImage(CAudio_Data& data)
{
    DevicePreset image = data.GetDeviceImage();
    ForEachChannel(data, [&image](auto& ch, std::size_t offset, std::size_t, const Layout&, std::size_t) {
        const auto block = ch.EncodeBlock();
        std::copy(block.begin(), block.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
        WriteSetFrequencies(ch, image.data() + offset);
    });
    return image;
}

} // namespace

ShownProgram ShownState(CAudio_Data& data)
{
    ShownProgram shown{ShownImage(data), {}};
    ForEachChannel(data, [&shown](auto& ch, std::size_t, std::size_t, const Layout& l, std::size_t) {
        for (int k = 0; k < l.bandCount; ++k) {
            const CFilter& band = *ch.GetFilter(k);
            shown.bands.push_back({band.GetStoredGainIndex(), band.GetOwnBypass(), band.GetAllBypassOverride()});
        }
    });
    return shown;
}

DevicePreset ShownImageOf(const DevicePreset& image)
{
    const auto program = std::make_unique<CAudio_Data>();
    program->LoadDevicePreset(image);
    return ShownImage(*program);
}

bool MergeProgram(CAudio_Data& data, const ShownProgram& before, const DevicePreset& received,
                  const std::vector<ShownProgram>& sent)
{
    return MergeShown(data, before, ShownState(data), received, sent);
}

namespace {

// Whether the merge takes in every channel or the effect alone.
enum class Scope { Program, Effect };

bool Merge(CAudio_Data& data, const ShownProgram& before, const ShownProgram& now, const DevicePreset& received,
           const std::vector<ShownProgram>& sent, Scope scope)
{
    DevicePreset merged = received;
    // Whether what the screen showed at any moment since the read (now, or when its edits went out) differs
    // from what it showed at the read in the bytes [at, at + n).
    const auto changed = [&](std::size_t at, std::size_t n) {
        const auto differs = [&](const DevicePreset& image) { return !SameBytes(image, before.image, at, n); };
        return differs(now.image) ||
            std::any_of(sent.begin(), sent.end(), [&](const ShownProgram& s) { return differs(s.image); });
    };
    const auto bandChanged = [&](std::size_t band, auto field) {
        const auto was = field(before.bands[band]);
        return field(now.bands[band]) != was ||
            std::any_of(sent.begin(), sent.end(), [&](const ShownProgram& s) { return field(s.bands[band]) != was; });
    };
    // What the user's fields ask of the program once it is loaded: the bypass switches the user threw, over
    // the gain the band then holds, and the change flags of the items that hold them, raised anew so that they
    // go out only where they still hold.
    std::vector<std::function<void()>> switches;
    std::vector<std::function<void()>> flags;
    ForEachChannel(data, [&](auto& ch, std::size_t offset, std::size_t size, const Layout& l, std::size_t firstBand) {
        if (scope == Scope::Effect && offset != kEffectBlockOffset)
            return;
        const auto user = [&ch, &l, &received, offset, &flags](std::size_t at) {
            flags.emplace_back([&ch, &l, &received, offset, at] {
                CFilter* f = FilterAt(ch, l, at);
                if (!f) {
                    SetValueItem(ch, at, true);
                    return;
                }
                // The processor holds its own frequency: the series to the user's starts there.
                if (at == kHighPassFreq || at == kLowPassFreq)
                    f->SetSentFreq(std::clamp(GetS16(received.data() + offset + at), kFreqMin, kFreqMax));
                f->MarkChanged();
            });
        };
        for (std::size_t at = 0; at < size;) {
            const std::size_t n = FieldSize(l, at);
            const auto first = static_cast<std::ptrdiff_t>(offset + at);
            if (IsBandGain(l, at)) {
                // Read from the holds: a bypass reads as 0 dB in the image.
                const auto k = static_cast<int>((at - l.bands) / kBandRecordSize);
                const std::size_t b = firstBand + static_cast<std::size_t>(k);
                const BandHold& is = now.bands[b];
                const bool gain = bandChanged(b, [](const BandHold& h) { return h.storedGain; });
                // A gain set brings its bypass along (the gain setter clears it, 0 dB sets it).
                const bool bypass = gain || bandChanged(b, [](const BandHold& h) { return h.bypass; });
                const bool allBypass = bandChanged(b, [](const BandHold& h) { return h.allBypass; });
                if (gain)
                    PutU16(merged.data() + offset + at, is.storedGain);
                if (bypass || allBypass) {
                    switches.emplace_back([&ch, k, is, bypass, allBypass] {
                        CFilter& band = *ch.GetFilter(k);
                        if (bypass)
                            band.SetBypass(is.bypass);
                        if (allBypass && is.allBypass)
                            band.SetAllBypass(true);
                    });
                    user(at);
                }
            } else if (l.selector && at == kSelectorAt) {
                // Each half of the selector on its own.
                const std::size_t i = offset + at;
                BYTE mine = ChangedHalves(before.image[i], now.image[i]);
                for (const ShownProgram& moment : sent)
                    mine |= ChangedHalves(before.image[i], moment.image[i]);
                if (mine != 0) {
                    merged[i] = TakeHalves(mine, now.image[i], received[i]);
                    user(at);
                }
            } else if (changed(offset + at, n)) {
                std::copy_n(now.image.begin() + first, n, merged.begin() + first);
                user(at);
            }
            at += n;
        }
    });
    if (scope == Scope::Effect) {
        const auto block = merged.begin() + static_cast<std::ptrdiff_t>(kEffectBlockOffset);
        std::copy_n(block, kEffectBlockSize, data.GetDeviceImage().begin() + kEffectBlockOffset);
        CAudio_EffectData& fx = *data.GetEffectData(0);
        fx.DecodeBlock(&*block);
        for (const auto& s : switches)
            s();
        fx.UpdateCurve();
        ClearEffectChangeFlags(fx);
    } else {
        data.LoadDevicePreset(merged);
        for (const auto& s : switches)
            s();
        ClearChangeFlags(data);
    }
    for (const auto& f : flags)
        f();
    return !flags.empty();
}

} // namespace

bool MergeShown(CAudio_Data& data, const ShownProgram& before, const ShownProgram& now, const DevicePreset& received,
                const std::vector<ShownProgram>& sent)
{
    return Merge(data, before, now, received, sent, Scope::Program);
}

bool MergeEffect(CAudio_Data& data, const ShownProgram& before, const DevicePreset& received)
{
    return Merge(data, before, ShownState(data), received, {}, Scope::Effect);
}

void FlagDifferences(CAudio_Data& data, const DevicePreset& holds, bool withEffect)
{
    const DevicePreset shown = ShownImage(data);
    ForEachChannel(data, [&](auto& ch, std::size_t offset, std::size_t size, const Layout& l, std::size_t) {
        if (!withEffect && offset == kEffectBlockOffset)
            return;
        using Channel = std::remove_reference_t<decltype(ch)>;
        const auto differs = [&](std::size_t at, std::size_t n) { return !SameBytes(shown, holds, offset + at, n); };
        for (std::size_t at = 0; at < size; at += kItemSize) {
            if (at == kHighPassFreq) {
                // Both crossovers travel in one item, each in four bytes; each steps from what is held.
                for (const auto& [index, from] : {std::pair{Channel::kHighPassIndex, kHighPassFreq},
                                                  std::pair{Channel::kLowPassIndex, kLowPassFreq}}) {
                    CFilter& f = *ch.GetFilter(index);
                    f.SetSentFreq(std::clamp(GetS16(holds.data() + offset + from), kFreqMin, kFreqMax));
                    if (differs(from, 4))
                        f.MarkChanged();
                    else
                        f.StepXoverFreq(false);
                }
                continue;
            }
            const bool on = differs(at, kItemSize);
            if (CFilter* band = FilterAt(ch, l, at)) {
                if (on)
                    band->MarkChanged();
                else
                    band->StepXoverFreq(false); // a band's flag just clears
            } else {
                SetValueItem(ch, at, on);
            }
        }
    });
}
