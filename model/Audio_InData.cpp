/*
 * Holds one input's state and moves it between three forms: setters that raise the item-0 or
 * item-1 change flag, LoadFields for program-file values, and EncodeBlock/DecodeBlock for the
 * device block. Loading and decoding hold values to their ranges, while the level setters store
 * what they are given. Neither loading nor decoding redraws the curve, so UpdateCurve must follow
 * a gain or equaliser change for the drawn curve to match.
 */
#include "model/Audio_InData.h"

#include <algorithm>

namespace {

// Clamps the int into 0..hi before narrowing, so 60 with hi 50 gives 50 and -1 gives 0 instead of
// wrapping round.
BYTE ClampByte(int v, int hi) { return static_cast<BYTE>(std::clamp(v, 0, hi)); }

// Runs NormalizeSelector on a local copy, so the caller's value is left as it was.
BYTE Normalized(BYTE sel)
{
    NormalizeSelector(&sel);
    return sel;
}

} // namespace

// ---- CAudio_InData ----

void CAudio_InData::SetName(std::string_view name)
{
    m_name = MakeChannelName(name);
    m_bItem0Changed = true;
}

void CAudio_InData::SetSourceSelector(BYTE sel)
{
    m_f.selector = sel;
    m_bItem1Changed = true;
}

void CAudio_InData::SetFbxMode(BYTE mode)
{
    m_f.fbxMode = mode;
    m_bItem1Changed = true;
}

void CAudio_InData::SetAutoDecay(BYTE decay)
{
    m_f.autoDecay = decay;
    m_bItem1Changed = true;
}

// Not const: a stored 25 is returned as 20 and also stays 20 in m_f afterwards.
BYTE CAudio_InData::GetAutoDecay()
{
    if (m_f.autoDecay > kAutoDecayMax)
        m_f.autoDecay = kAutoDecayMax;
    return m_f.autoDecay;
}

void CAudio_InData::SetEffectModeByte(int i, BYTE v)
{
    // Indices outside 0..3 are ignored, and no change flag is raised either way.
    if (i >= 0 && i < static_cast<int>(m_f.effectMode.size()))
        m_f.effectMode[static_cast<std::size_t>(i)] = v;
}

void CAudio_InData::LoadFields(const InFields& f)
{
    // Saved before the whole-struct copy and put back after it; the ranged fields are then
    // clamped, e.g. a gainIndex of -3 becomes 0 and a volume of 80 becomes 50.
    const BYTE channelIndex = m_f.channelIndex;
    m_f = f;
    m_f.channelIndex = channelIndex;
    m_f.delayIndex = std::clamp(f.delayIndex, 0, kDelayMax);
    m_f.gainIndex = std::clamp(f.gainIndex, 0, kChannelGainMax);
    m_f.volume = ClampByte(f.volume, kInputVolumeMax);
    m_f.selector = Normalized(f.selector);
    m_f.fbxMode = ClampByte(f.fbxMode, kFbxModeMax);
    m_f.autoDecay = ClampByte(f.autoDecay, kAutoDecayMax);
}

CFilter* CAudio_InData::GetFilter(int i) { return i >= 0 && i < m_eq.GetSize() ? m_eq.GetAt(i) : nullptr; }

const CFilter* CAudio_InData::GetFilter(int i) const { return i >= 0 && i < m_eq.GetSize() ? m_eq.GetAt(i) : nullptr; }

CFilter* CAudio_InData::GetHighPass() { return GetHighPassIndex() != 0 ? GetFilter(kHighPassIndex) : nullptr; }
CFilter* CAudio_InData::GetLowPass() { return GetLowPassIndex() != 0 ? GetFilter(kLowPassIndex) : nullptr; }

int CAudio_InData::GetHighPassIndex() const
{
    return m_nInputType == kInputTypeMusic || m_nInputType == kInputTypeMic ? kHighPassIndex : 0;
}

int CAudio_InData::GetLowPassIndex() const
{
    return m_nInputType == kInputTypeMusic || m_nInputType == kInputTypeMic ? kLowPassIndex : 0;
}

void CAudio_InData::SetAllBypass(bool on)
{
    for (int i = 0; i < m_eq.GetSize(); ++i)
        m_eq.GetAt(i)->SetAllBypass(on);
}

// An empty equaliser counts as not bypassed; the result is also cached for IsAllBypassed.
bool CAudio_InData::CheckAllBypassed()
{
    bool all = m_eq.GetSize() > 0;
    for (int i = 0; i < m_eq.GetSize(); ++i)
        all = all && m_eq.GetAt(i)->IsBypassed();
    m_bAllBypassed = all;
    return all;
}

void CAudio_InData::SetGraphRect(const Rect& plot)
{
    m_curve.SetGraphRect(plot, m_eq);
    UpdateCurve();
}

void CAudio_InData::UpdateCurve()
{
    const int h = m_curve.GetGraphHeight();
    // Both Y values carry kPlotTop, so the difference passed to TakeSum is only the channel gain's
    // shift from the 0 dB line in plot pixels; a gain index worth 0 dB shifts nothing.
    const int zeroY = DbToY(0.0, h) + kPlotTop;
    m_nGainOffsetY = DbToY(static_cast<double>(ChannelGainIndexToDb(m_f.gainIndex)), h) + kPlotTop;
    m_eq.SumCurve();
    m_curve.TakeSum(m_eq, m_nGainOffsetY - zeroY);
}

InBlock CAudio_InData::EncodeBlock()
{
    InBlock b{};
    std::copy(m_name.begin(), m_name.end(), b.begin());
    m_eq.WriteInputXoverFields(b.data());
    // A muted input is sent with volume 0 while m_f.volume keeps its stored level.
    b[8] = m_f.mute ? 0 : m_f.volume;
    b[9] = m_f.level9;
    b[10] = m_f.selector;
    b[11] = m_f.effectMode[0];
    b[12] = m_f.effectMode[1];
    b[13] = m_f.effectMode[2];
    b[14] = m_f.autoDecay;
    b[15] = m_f.fbxMode;
    m_eq.WriteBands(b.data(), kInBandsOffset, kBandCount);
    // The encoded block is kept for GetBlockBuffer.
    m_block = b;
    return b;
}

void CAudio_InData::DecodeBlock(const BYTE* block)
{
    m_name = ChannelNameFromBytes(block);
    m_f.volume = ClampByte(block[8], kInputVolumeMax);
    m_f.level9 = block[9];
    m_f.fbxMode = ClampByte(block[15], kFbxModeMax);
    m_f.selector = Normalized(block[10]);
    m_f.autoDecay = ClampByte(block[14], kAutoDecayMax);
    // The fourth effect-mode byte takes the raw auto-decay byte, as files have always carried it.
    for (std::size_t i = 0; i < m_f.effectMode.size(); ++i)
        m_f.effectMode[i] = block[11 + i];
    m_eq.ReadBlock(block, kInBandsOffset, kBandCount);
}
