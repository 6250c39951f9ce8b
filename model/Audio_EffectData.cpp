/*
 * Holds the effect's parameter bytes to per-byte limits and tracks which device item each edit
 * touches. Edits through SetParam raise the item-19 flag for bytes 0-7 and the item-20 flag for
 * bytes 8-15. LoadFields and DecodeBlock clamp values without touching any flag. EncodeBlock lays
 * out parameters, crossover fields and bands, and keeps a copy.
 */
#include "model/Audio_EffectData.h"

#include <algorithm>

namespace {

inline constexpr int kItem20FirstParam = 8;

// Example: a stored 255 for byte 1, reverb time, becomes 60.
BYTE ClampParam(std::size_t i, BYTE v) { return std::min(v, kEffectParamMax[i]); }

} // namespace

BYTE CAudio_EffectData::GetParam(int i) const
{
    return i >= 0 && i < kEffectParamCount ? m_f.params[static_cast<std::size_t>(i)] : 0;
}

void CAudio_EffectData::SetParam(int i, BYTE v)
{
    // The value is stored as given; clamping happens only in LoadFields and DecodeBlock.
    m_f.params[static_cast<std::size_t>(i)] = v;
    if (i < kItem20FirstParam)
        m_bItem19Changed = true;
    else
        m_bItem20Changed = true;
}

void CAudio_EffectData::SetMode(BYTE mode)
{
    m_f.mode = mode;
    m_bModeChanged = true;
}

void CAudio_EffectData::LoadFields(const EffectFields& f)
{
    // The whole struct is copied first so the mute flag and mode come along, then each parameter
    // is clamped.
    m_f = f;
    for (std::size_t i = 0; i < m_f.params.size(); ++i)
        m_f.params[i] = ClampParam(i, f.params[i]);
}

CFilter* CAudio_EffectData::GetFilter(int i) { return i >= 0 && i < m_eq.GetSize() ? m_eq.GetAt(i) : nullptr; }

const CFilter* CAudio_EffectData::GetFilter(int i) const
{
    return i >= 0 && i < m_eq.GetSize() ? m_eq.GetAt(i) : nullptr;
}

void CAudio_EffectData::SetAllBypass(bool on)
{
    for (int i = 0; i < m_eq.GetSize(); ++i)
        m_eq.GetAt(i)->SetAllBypass(on);
}

bool CAudio_EffectData::CheckAllBypassed()
{
    // Fewer filters than bands means not all bypassed; the high-pass and low-pass filters are
    // never checked.
    bool all = m_eq.GetSize() >= kBandCount;
    for (int k = 0; k < kBandCount && k < m_eq.GetSize(); ++k)
        all = all && m_eq.GetAt(k)->IsBypassed();
    m_bAllBypassed = all;
    return all;
}

void CAudio_EffectData::SetGraphRect(const Rect& plot)
{
    m_curve.SetGraphRect(plot, m_eq);
    UpdateCurve();
}

void CAudio_EffectData::UpdateCurve()
{
    // The sum must be rebuilt before the curve copies it.
    m_eq.SumCurve();
    m_curve.TakeSum(m_eq, 0);
}

EffectBlock CAudio_EffectData::EncodeBlock()
{
    EffectBlock b{};
    std::copy(m_f.params.begin(), m_f.params.end(), b.begin());
    m_eq.WriteEffectXoverFields(b.data());
    m_eq.WriteBands(b.data(), kEffectBandsOffset, kBandCount);
    // The copy backs GetBlockBuffer.
    m_block = b;
    return b;
}

void CAudio_EffectData::DecodeBlock(const BYTE* block)
{
    // The block carries only parameters, crossover fields and bands, so the mode and mute flag
    // stay as they were.
    for (std::size_t i = 0; i < m_f.params.size(); ++i)
        m_f.params[i] = ClampParam(i, block[i]);
    m_eq.ReadBlock(block, kEffectBandsOffset, kBandCount);
}
