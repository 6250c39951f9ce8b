// One of the processor's eight outputs (MAIN.L, MAIN.R, CEN, SUB, SURR.L, SURR.R, SURR.B.L, SURR.B.R): gain,
// delay, limiter, four-source mix, equaliser, display curve and the change flags of its device items. It
// encodes itself as the 88-byte output block and decodes itself from one. Outputs whose g_eqLink entries
// are equal form a link group: level and mix changes on one are copied to the others.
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

class CAudio_OutData;

// Link groups: outputs whose entries are equal are linked. Entry i = i means no links.
extern std::array<int, kOutputCount> g_eqLink;
// Whether outputs a and b (0-7) are in one link group.
inline bool OutputsLinked(int a, int b)
{
    return g_eqLink[static_cast<std::size_t>(a)] == g_eqLink[static_cast<std::size_t>(b)];
}
// The lowest-numbered other output in output's link group, or -1 when it is linked to none.
inline int FirstLinkedOutput(int output)
{
    for (int i = 0; i < kOutputCount; ++i)
        if (i != output && OutputsLinked(i, output))
            return i;
    return -1;
}
// Output i of the current program (nullptr until a program fills the table).
extern std::array<CAudio_OutData*, kOutputCount> g_apOutData;
// The output the output EQ page shows (0-7); that page's link copies start from it.
extern int g_nCurOutput;

// Mix sources, in block order.
enum MixSource : int { MixMicL = 0, MixMicR = 1, MixMusicL = 2, MixMusicR = 3 };
inline constexpr BYTE kMixLevelMax = 99;

enum class OutputSide { Left, Right, Centre };
// Outputs 0, 4, 6 are left, 1, 5, 7 right, 2 (CEN) and 3 (SUB) centre.
constexpr OutputSide SideOfOutput(int index)
{
    switch (index) {
    case 1:
    case 5:
    case 7: return OutputSide::Right;
    case 2:
    case 3: return OutputSide::Centre;
    default: return OutputSide::Left;
    }
}

// The values of an output that program files carry besides the name and the equaliser.
struct OutFields
{
    BYTE storedByte1 = 0;
    std::uint32_t storedWord = 0;
    BYTE storedByte2 = 1;
    int gainIndex = kChannelGainZero;
    BYTE polarity = 1;
    BYTE optionBits = 8;
    int delayIndex = 0;
    BYTE storedByte3 = 1;
    std::array<BYTE, 4> mixLevels{};
    std::array<bool, 4> mixOn{true, true, true, true};
    int limitThreshold = kLimitThresholdMax;
    int limitAttack = 0;
    int limitRelease = 0;
    BYTE storedByte4 = 0;
    BYTE storedByte5 = 17;
    BYTE channelIndex = 0;
    int eqMode = 0;

    friend bool operator==(const OutFields&, const OutFields&) = default;
};

class CAudio_OutData
{
public:
    static constexpr int kBandCount = 7;
    static constexpr int kFilterCount = kBandCount + 2;
    static constexpr int kHighPassIndex = kBandCount;
    static constexpr int kLowPassIndex = kBandCount + 1;

    CAudio_OutData() = default;
    CAudio_OutData(const CAudio_OutData&) = delete;
    CAudio_OutData& operator=(const CAudio_OutData&) = delete;

    // ---- Set-up by the route ----
    void SetName(std::string_view name); // raises name changed
    // Stores the index (0-7) and sets the default mix of that position.
    void SetChannelIndex(BYTE index);
    void SetGdiplusColorFromRef(COLORREF c) { m_argb = ArgbFromColorRef(c); }
    void SetCurveColor(COLORREF c) { m_crCurve = c; }
    void SetGdiplusColor(ARGB c) { m_argb = c; }
    void InitEQ(int, int, int) { m_eq.InitOutputEQ(); }

    // ---- Name ----
    std::string GetName() const { return ChannelNameText(m_name); }
    const ChannelName& GetNameBytes() const { return m_name; }
    void AssignName(std::string_view name) { m_name = MakeChannelName(name); }

    // ---- Levels: store, raise item-1 changed, copy limiter, gain and delay to the link group ----
    void SetGain(int index);
    void SetDelay(int index);
    void SetLimitThreshold(int index);
    void SetLimitAttack(int index);
    void SetLimitRelease(int index);
    int GetGain() const { return m_f.gainIndex; }
    int GetDelay() const { return m_f.delayIndex; }
    int GetLimitThreshold() const { return m_f.limitThreshold; }
    int GetLimitAttack() const { return m_f.limitAttack; }
    int GetLimitRelease() const { return m_f.limitRelease; }
    BYTE GetPolarity() const { return m_f.polarity; }

    // ---- Mix: store, raise mix changed, copy the mix to the link group ----
    void SetMicLevel(BYTE level); // own side (both on a centre output)
    void SetMicLevelBoth(BYTE level);
    void SetMusicLevel(BYTE level); // own side (both on a centre output)
    void SetMusicLevelBoth(BYTE level);
    void SetMicOn(bool on);   // both Mic flags
    void SetMusicOn(bool on); // both Music flags
    void SetMicOnAlt(bool on) { SetMicOn(on); }
    void SetMusicOnAlt(bool on) { SetMusicOn(on); }
    // Level of the own side: R on a right output, L on every other.
    BYTE GetMicLevel() const;
    BYTE GetMusicLevel() const;
    BYTE GetMicLevelR() const { return m_f.mixLevels[MixMicR]; }
    BYTE GetMusicLevelR() const { return m_f.mixLevels[MixMusicR]; }
    BYTE GetMixLevel(MixSource s) const { return m_f.mixLevels[static_cast<std::size_t>(s)]; }
    bool GetMicOnL() const { return m_f.mixOn[MixMicL]; }
    bool GetMicOnR() const { return m_f.mixOn[MixMicR]; }
    bool GetMusicOnL() const { return m_f.mixOn[MixMusicL]; }
    bool GetMusicOnR() const { return m_f.mixOn[MixMusicR]; }

    // ---- Page state ----
    void SetBandScrollPos(int pos) { m_nBandScrollPos = pos; }
    int GetBandScrollPos() const { return m_nBandScrollPos; }
    void SetSelectedRow(int row) { m_nSelectedRow = row; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    void SetSelectedRowScrollPos(int pos) { m_nSelectedRowScrollPos = pos; }
    int GetSelectedRowScrollPos() const { return m_nSelectedRowScrollPos; }

    // ---- Values program files carry; loading holds each to its range and keeps the route's channel index ----
    const OutFields& GetFields() const { return m_f; }
    void LoadFields(const OutFields& f);
    BYTE GetChannelIndex() const { return m_f.channelIndex; }

    // ---- Equaliser ----
    CEQ* GetEQ() { return &m_eq; }
    const CEQ* GetEQ() const { return &m_eq; }
    int GetFilterCount() const { return m_eq.GetSize(); }
    CFilter* GetFilter(int i); // nullptr out of range
    const CFilter* GetFilter(int i) const;
    CFilter* GetHighPass() { return GetFilter(kHighPassIndex); }
    CFilter* GetLowPass() { return GetFilter(kLowPassIndex); }
    static constexpr int GetHighPassIndex() { return kHighPassIndex; }
    static constexpr int GetLowPassIndex() { return kLowPassIndex; }

    // ---- Bypass: the bands only ----
    void SetAllBypass(bool on);
    bool CheckAllBypassed();
    bool IsAllBypassed() const { return m_bAllBypassed; }

    // ---- Curve (the channel gain does not shift an output's curve) ----
    void SetGraphRect(const Rect& plot);
    void UpdateCurve();
    bool IsCurveShown() const { return m_bCurveShown; }
    COLORREF GetCurveColor() const { return m_crCurve; }
    ARGB GetGdiplusColor() const { return m_argb; }
    const ChannelCurve& GetCurve() const { return m_curve; }

    // ---- Change flags of device items 0 (name), 1 (limiter, delay, gain) and 3 (mix) ----
    bool IsItem0Changed() const { return m_bItem0Changed; }
    bool IsItem1Changed() const { return m_bItem1Changed; }
    bool IsItem3Changed() const { return m_bItem3Changed; }
    void SetItem0Changed(bool b) { m_bItem0Changed = b; }
    void SetItem1Changed(bool b) { m_bItem1Changed = b; }
    void SetItem3Changed(bool b) { m_bItem3Changed = b; }

    // ---- Link group ----
    // Calls fn(CAudio_OutData&) on every other output of this output's link group: each output of the current
    // program (g_apOutData) whose g_eqLink entry equals this output's.
    template <class Fn>
    void ForEachLinkedOutput(Fn&& fn) const
    {
        const int own = m_f.channelIndex;
        if (own < 0 || own >= kOutputCount)
            return;
        for (int j = 0; j < kOutputCount; ++j) {
            CAudio_OutData* target = g_apOutData[static_cast<std::size_t>(j)];
            if (j != own && OutputsLinked(j, own) && target != nullptr && target != this)
                fn(*target);
        }
    }

    // Linking a pair: polarity, delay, gain, the mix by this output's side, the equaliser and the limiter.
    // Raises no flag and leaves the curve to the caller.
    void CopyFrom(const CAudio_OutData& src);

    // ---- Device image ----
    OutBlock EncodeBlock();
    const OutBlock& GetBlockBuffer() const { return m_block; }
    // Holds every field to its range; raises no flag and leaves the curve to the caller.
    void DecodeBlock(const BYTE* block);

private:
    // Stores one level of device item 1, raises its flag and copies the levels to the link group.
    void SetLevel(int OutFields::*field, int index);
    void CopyLevelsToGroup();
    void CopyMixToGroup();
    // One mix source's pair of levels: this output's side (both on a centre output), or both sides.
    void SetSourceLevel(int left, int right, BYTE level, bool bothSides);
    void SetSourceOn(int left, int right, bool on);
    BYTE SourceLevel(int left, int right) const;
    // Copies the four levels from src the way a member on this output's side takes them.
    void TakeMixLevelsBySide(const CAudio_OutData& src);

    ChannelCurve m_curve;
    CEQ m_eq;
    ChannelName m_name{};
    OutFields m_f;
    int m_nBandScrollPos = 0;
    int m_nSelectedRow = -1;
    int m_nSelectedRowScrollPos = -1;
    bool m_bCurveShown = true;
    ARGB m_argb = 0;
    COLORREF m_crCurve = 0x0000FF;
    bool m_bItem0Changed = false;
    bool m_bItem1Changed = false;
    bool m_bItem3Changed = false;
    OutBlock m_block{};
    bool m_bAllBypassed = false;
};
