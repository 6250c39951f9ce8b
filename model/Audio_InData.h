// One of the processor's three inputs (A and B the Music channels, C the MIC channel): its levels, its
// equaliser, its display curve and the change flags of its device items; it encodes itself as the 152-byte
// input block of the device image and decodes itself from one.
#pragma once

#include "model/ChannelColor.h"
#include "model/ChannelCurve.h"
#include "model/ChannelName.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/EQ.h"
#include "model/Geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kInputTypeMusic = 1;
inline constexpr int kInputTypeMic = 2;
inline constexpr BYTE kInputVolumeMax = 50;
inline constexpr BYTE kFbxModeMax = 4;
inline constexpr BYTE kAutoDecayMax = 20;

// The values of an input that program files carry besides the name and the equaliser.
struct InFields
{
    BYTE storedByte1 = 1;
    BYTE polarity = 1;
    int delayIndex = 0;
    int gainIndex = kChannelGainZero;
    BYTE storedByte2 = 0;
    std::uint32_t storedWord = 0;
    BYTE storedByte3 = 0;
    BYTE channelIndex = 0;
    BYTE volume = 30;
    BYTE level9 = 50;
    BYTE selector = 0xFF;
    bool mute = false;
    BYTE fbxMode = 0;
    BYTE autoDecay = 0;
    std::array<BYTE, 4> effectMode{};

    friend bool operator==(const InFields&, const InFields&) = default;
};

class CAudio_InData
{
public:
    static constexpr int kBandCount = 16;
    static constexpr int kFilterCount = kBandCount + 2;
    static constexpr int kHighPassIndex = kBandCount;
    static constexpr int kLowPassIndex = kBandCount + 1;

    CAudio_InData() = default;
    CAudio_InData(const CAudio_InData&) = delete;
    CAudio_InData& operator=(const CAudio_InData&) = delete;

    // ---- Set-up by the route ----
    void SetName(std::string_view name); // raises item-0 changed
    void SetChannelIndex(BYTE index) { m_f.channelIndex = index; }
    void SetInputType(BYTE type) { m_nInputType = type; }
    void SetCurveColor(COLORREF c) { m_crCurve = c; }
    void SetGdiplusColor(ARGB c) { m_argb = c; }
    void InitEQ() { m_eq.InitInputEQ(); }
    void InitMicEQ() { m_eq.InitMicEQ(); }

    // ---- Name ----
    std::string GetName() const { return ChannelNameText(m_name); }
    const ChannelName& GetNameBytes() const { return m_name; }
    // Stores a name without raising a flag (program files).
    void AssignName(std::string_view name) { m_name = MakeChannelName(name); }

    // ---- Levels: each setter raises item-1 changed; callers pass valid values ----
    void SetSourceSelector(BYTE sel);
    void SetFbxMode(BYTE mode);
    void SetAutoDecay(BYTE decay);
    BYTE GetSourceSelector() const { return m_f.selector; }
    BYTE GetFbxMode() const { return m_f.fbxMode; }
    BYTE GetVolume() const { return m_f.volume; }
    bool IsMuted() const { return m_f.mute; }
    // Lowers a stored value above the bound to the bound first.
    BYTE GetAutoDecay();
    BYTE GetLevel9() const { return m_f.level9; }
    BYTE GetChannelIndex() const { return m_f.channelIndex; }
    BYTE GetInputType() const { return m_nInputType; }
    int GetGainIndex() const { return m_f.gainIndex; }

    // The effect-mode bytes: the home page writes them directly, without a change flag.
    const std::array<BYTE, 4>& GetEffectModeBytes() const { return m_f.effectMode; }
    void SetEffectModeByte(int i, BYTE v);
    // Every effect-mode byte: the effect's mode, as an everyday effect preset sets it.
    void SetEffectModeBytes(BYTE mode) { m_f.effectMode.fill(mode); }

    int GetBandScrollPos() const { return m_nBandScrollPos; }
    void SetBandScrollPos(int pos) { m_nBandScrollPos = pos; }

    // ---- Values program files carry; loading holds each to its range and keeps the route's channel index ----
    const InFields& GetFields() const { return m_f; }
    void LoadFields(const InFields& f);

    // ---- Equaliser ----
    CEQ* GetEQ() { return &m_eq; }
    const CEQ* GetEQ() const { return &m_eq; }
    int GetFilterCount() const { return m_eq.GetSize(); }
    // nullptr outside 0 .. GetFilterCount() - 1.
    CFilter* GetFilter(int i);
    const CFilter* GetFilter(int i) const;
    // These four answer for a music or microphone input only (nullptr or 0 otherwise).
    CFilter* GetHighPass();
    CFilter* GetLowPass();
    int GetHighPassIndex() const;
    int GetLowPassIndex() const;

    // ---- Bypass: every filter, the crossovers included ----
    void SetAllBypass(bool on);
    bool CheckAllBypassed();
    bool IsAllBypassed() const { return m_bAllBypassed; }

    // ---- Curve ----
    void SetGraphRect(const Rect& plot);
    void UpdateCurve();
    bool IsCurveShown() const { return m_bCurveShown; }
    COLORREF GetCurveColor() const { return m_crCurve; }
    ARGB GetGdiplusColor() const { return m_argb; }
    const ChannelCurve& GetCurve() const { return m_curve; }
    int GetGainOffsetY() const { return m_nGainOffsetY; }

    // ---- Change flags of device items 0 (name) and 1 (bytes 8-15) ----
    bool IsItem0Changed() const { return m_bItem0Changed; }
    bool IsItem1Changed() const { return m_bItem1Changed; }
    void SetItem0Changed(bool b) { m_bItem0Changed = b; }
    void SetItem1Changed(bool b) { m_bItem1Changed = b; }

    // ---- Device image ----
    InBlock EncodeBlock();
    const InBlock& GetBlockBuffer() const { return m_block; }
    // Holds every field to its range; raises no flag and leaves the curve to the caller.
    void DecodeBlock(const BYTE* block);

private:
    ChannelCurve m_curve;
    int m_nGainOffsetY = 0;
    CEQ m_eq;
    ChannelName m_name{};
    int m_nBandScrollPos = 0;
    InFields m_f;
    BYTE m_nInputType = 0;
    bool m_bCurveShown = true;
    COLORREF m_crCurve = 0;
    ARGB m_argb = 0;
    bool m_bItem1Changed = false;
    bool m_bItem0Changed = false;
    InBlock m_block{};
    bool m_bAllBypassed = false;
};
