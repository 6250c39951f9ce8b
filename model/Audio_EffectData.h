// The processor's echo and reverb effect channel: sixteen parameter bytes, a mode, a mute flag, an
// equaliser with three bands, its display curve and change flags. It encodes itself as the 48-byte effect
// block and decodes itself from one (also from the block the processor returns for an effect preset).
#pragma once

#include "model/ChannelColor.h"
#include "model/ChannelCurve.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/EQ.h"
#include "model/Geometry.h"

#include <array>

inline constexpr int kEffectParamCount = 16;
// Upper bound of each parameter byte, in block order.
inline constexpr std::array<BYTE, kEffectParamCount> kEffectParamMax = {
    99,  // 0 reverb direct
    60,  // 1 reverb time, 0.1 s
    100, // 2 reverb pre-delay
    50,  // 3 reverb hi damp
    99,  // 4 reverb volume
    100, // 5 noise gate
    50,  // 6 effect volume
    50,  // 7 echo hi damp
    250, // 8 echo left delay, ms
    250, // 9 echo left pre-delay, ms
    99,  // 10 echo left repeat
    99,  // 11 echo volume
    250, // 12 echo right delay, ms
    250, // 13 echo right pre-delay, ms
    99,  // 14 echo right repeat
    99,  // 15 echo direct
};

// The values of the effect that program files carry besides the equaliser.
// The everyday effect presets: the preset the processor is asked for and the mode it puts the effect of
// input C into. Every other preset leaves input C alone.
struct EverydayEffectPreset
{
    int preset;
    BYTE mode;
};
inline constexpr std::array<EverydayEffectPreset, 4> kEverydayEffectPresets = {{{22, 2}, {24, 4}, {26, 6}, {28, 8}}};
// The mode an effect preset puts input C's effect into; 0 when it leaves it alone.
constexpr BYTE EverydayEffectMode(int preset)
{
    for (const EverydayEffectPreset& p : kEverydayEffectPresets)
        if (p.preset == preset)
            return p.mode;
    return 0;
}

struct EffectFields
{
    std::array<BYTE, kEffectParamCount> params{};
    bool mute = true;
    BYTE mode = 1;

    friend bool operator==(const EffectFields&, const EffectFields&) = default;
};

class CAudio_EffectData
{
public:
    static constexpr int kBandCount = 3;
    static constexpr int kFilterCount = kBandCount + 2;
    static constexpr int kHighPassIndex = kBandCount;
    static constexpr int kLowPassIndex = kBandCount + 1;

    CAudio_EffectData() { m_eq.InitEffectEQ(); }
    CAudio_EffectData(const CAudio_EffectData&) = delete;
    CAudio_EffectData& operator=(const CAudio_EffectData&) = delete;

    // ---- Parameters: bytes 0-7 raise item-19 changed, bytes 8-15 item-20 changed ----
    void SetReverbDirect(BYTE v) { SetParam(0, v); }
    void SetReverbTime(BYTE v) { SetParam(1, v); }
    void SetReverbPreDelay(BYTE v) { SetParam(2, v); }
    void SetReverbHiDamp(BYTE v) { SetParam(3, v); }
    void SetReverbVolume(BYTE v) { SetParam(4, v); }
    void SetNoiseGate(BYTE v) { SetParam(5, v); }
    void SetEchoHiDamp(BYTE v) { SetParam(7, v); }
    void SetEchoDelayL(BYTE v) { SetParam(8, v); }
    void SetEchoPreDelayL(BYTE v) { SetParam(9, v); }
    void SetEchoRepeatL(BYTE v) { SetParam(10, v); }
    void SetEchoVolume(BYTE v) { SetParam(11, v); }
    void SetEchoDelayR(BYTE v) { SetParam(12, v); }
    void SetEchoPreDelayR(BYTE v) { SetParam(13, v); }
    void SetEchoRepeatR(BYTE v) { SetParam(14, v); }
    void SetEchoDirect(BYTE v) { SetParam(15, v); }

    BYTE GetReverbDirect() const { return GetParam(0); }
    BYTE GetReverbTime() const { return GetParam(1); }
    BYTE GetReverbPreDelay() const { return GetParam(2); }
    BYTE GetReverbHiDamp() const { return GetParam(3); }
    BYTE GetReverbVolume() const { return GetParam(4); }
    BYTE GetNoiseGate() const { return GetParam(5); }
    BYTE GetEffectVolume() const { return GetParam(6); }
    BYTE GetEchoHiDamp() const { return GetParam(7); }
    BYTE GetEchoDelayL() const { return GetParam(8); }
    BYTE GetEchoPreDelayL() const { return GetParam(9); }
    BYTE GetEchoRepeatL() const { return GetParam(10); }
    BYTE GetEchoVolume() const { return GetParam(11); }
    BYTE GetEchoDelayR() const { return GetParam(12); }
    BYTE GetEchoPreDelayR() const { return GetParam(13); }
    BYTE GetEchoRepeatR() const { return GetParam(14); }
    BYTE GetEchoDirect() const { return GetParam(15); }

    // Parameter byte i (0-15); 0 out of range.
    BYTE GetParam(int i) const;

    void SetMode(BYTE mode);
    BYTE GetMode() const { return m_f.mode; }
    bool IsMuted() const { return m_f.mute; }

    // ---- Values program files carry; loading holds each parameter to its range ----
    const EffectFields& GetFields() const { return m_f; }
    void LoadFields(const EffectFields& f);

    // ---- Set-up by the route ----
    void SetCurveColor(COLORREF c) { m_crCurve = c; }
    void SetGdiplusColor(ARGB c) { m_argb = c; }
    void SetChannelIndex(BYTE index) { m_nChannelIndex = index; }
    BYTE GetChannelIndex() const { return m_nChannelIndex; }
    COLORREF GetCurveColor() const { return m_crCurve; }
    ARGB GetGdiplusColor() const { return m_argb; }

    // ---- Equaliser ----
    CEQ* GetEQ() { return &m_eq; }
    const CEQ* GetEQ() const { return &m_eq; }
    int GetFilterCount() const { return m_eq.GetSize(); }
    CFilter* GetFilter(int i); // nullptr out of range
    const CFilter* GetFilter(int i) const;
    CFilter* GetHighPass() { return GetFilter(kHighPassIndex); }
    CFilter* GetLowPass() { return GetFilter(kLowPassIndex); }
    static constexpr int GetBandCount() { return kBandCount; }

    // ---- Bypass: switches all five filters, but only the bands count as all bypassed ----
    void SetAllBypass(bool on);
    bool CheckAllBypassed();
    bool IsAllBypassed() const { return m_bAllBypassed; }

    // ---- Curve ----
    void SetGraphRect(const Rect& plot);
    void UpdateCurve();
    const ChannelCurve& GetCurve() const { return m_curve; }

    // ---- Change flags of device items 19 (bytes 0-7) and 20 (bytes 8-15), and of the mode ----
    bool IsItem19Changed() const { return m_bItem19Changed; }
    bool IsItem20Changed() const { return m_bItem20Changed; }
    bool IsModeChanged() const { return m_bModeChanged; }
    void SetItem19Changed(bool b) { m_bItem19Changed = b; }
    void SetItem20Changed(bool b) { m_bItem20Changed = b; }
    void SetModeChanged(bool b) { m_bModeChanged = b; }

    // ---- Device image ----
    EffectBlock EncodeBlock();
    const EffectBlock& GetBlockBuffer() const { return m_block; }
    // Holds every parameter to its range; the mode, the mute flag and the change flags stay.
    void DecodeBlock(const BYTE* block);

private:
    void SetParam(int i, BYTE v);

    ChannelCurve m_curve;
    COLORREF m_crCurve = 0;
    ARGB m_argb = 0;
    EffectFields m_f;
    BYTE m_nChannelIndex = 0;
    bool m_bItem19Changed = false;
    bool m_bItem20Changed = false;
    bool m_bModeChanged = false;
    CEQ m_eq;
    bool m_bAllBypassed = false;
    EffectBlock m_block{};
};
