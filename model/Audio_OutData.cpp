/*
 * Defines the shared link tables and each output's behaviour: setters store a value, raise the
 * change flag of its device item and copy the change to every output linked through g_eqLink and
 * reached through g_apOutData. Linked outputs are written field by field rather than through
 * setters, so a change spreads one step and never comes back. LoadFields, CopyFrom and DecodeBlock
 * raise no flags; EncodeBlock and DecodeBlock map the fields to fixed offsets of the output block.
 */
#include "model/Audio_OutData.h"

#include <algorithm>

// Each output starts as its own group; making entries equal links them, e.g. setting entry 1 to 0
// links outputs 0 and 1.
std::array<int, kOutputCount> g_eqLink = {0, 1, 2, 3, 4, 5, 6, 7};
std::array<CAudio_OutData*, kOutputCount> g_apOutData{};
int g_nCurOutput = 0;

namespace {

// Default mix by position: Mic L, Mic R, Music L, Music R.
constexpr std::array<BYTE, 4> DefaultMix(int index)
{
    // Example: output 5 is a right output and gets {0, 99, 0, 99}, both R sources full; CEN takes
    // both Mic sides at 99 and Music at 50, SUB only Music at 99.
    switch (index) {
    case 2: return {99, 99, 50, 50};
    case 3: return {0, 0, 99, 99};
    default:
        return SideOfOutput(index) == OutputSide::Right ? std::array<BYTE, 4>{0, 99, 0, 99}
                                                        : std::array<BYTE, 4>{99, 0, 99, 0};
    }
}

BYTE ClampLevel(int v) { return static_cast<BYTE>(std::clamp(v, 0, static_cast<int>(kMixLevelMax))); }

} // namespace

void CAudio_OutData::SetName(std::string_view name)
{
    m_name = MakeChannelName(name);
    m_bItem0Changed = true;
}

// Overwrites the whole mix with the position's default, so a mix loaded before this call is
// replaced.
void CAudio_OutData::SetChannelIndex(BYTE index)
{
    m_f.channelIndex = index;
    m_f.mixLevels = DefaultMix(index);
}

// ---- Levels ----

void CAudio_OutData::SetLevel(int OutFields::*field, int index)
{
    // Stored unchecked; the own flag is raised before the copy, and the copy sends all five
    // levels, not only the one just set.
    m_f.*field = index;
    m_bItem1Changed = true;
    CopyLevelsToGroup();
}

void CAudio_OutData::SetGain(int index)
{
    SetLevel(&OutFields::gainIndex, index);
    // Redraws only this output's curve; linked outputs that received the gain are not redrawn
    // here.
    UpdateCurve();
}

void CAudio_OutData::SetDelay(int index) { SetLevel(&OutFields::delayIndex, index); }
void CAudio_OutData::SetLimitThreshold(int index) { SetLevel(&OutFields::limitThreshold, index); }
void CAudio_OutData::SetLimitAttack(int index) { SetLevel(&OutFields::limitAttack, index); }
void CAudio_OutData::SetLimitRelease(int index) { SetLevel(&OutFields::limitRelease, index); }

// ---- Mix ----

void CAudio_OutData::SetSourceLevel(int left, int right, BYTE level, bool bothSides)
{
    const OutputSide side = SideOfOutput(m_f.channelIndex);
    // A centre output passes both tests and writes both slots. Example: on output 1,
    // SetMicLevel(40) sets only mixLevels[MixMicR].
    if (bothSides || side != OutputSide::Right)
        m_f.mixLevels[static_cast<std::size_t>(left)] = level;
    if (bothSides || side != OutputSide::Left)
        m_f.mixLevels[static_cast<std::size_t>(right)] = level;
    m_bItem3Changed = true;
    CopyMixToGroup();
}

void CAudio_OutData::SetSourceOn(int left, int right, bool on)
{
    m_f.mixOn[static_cast<std::size_t>(left)] = m_f.mixOn[static_cast<std::size_t>(right)] = on;
    m_bItem3Changed = true;
    CopyMixToGroup();
}

BYTE CAudio_OutData::SourceLevel(int left, int right) const
{
    return m_f.mixLevels[static_cast<std::size_t>(SideOfOutput(m_f.channelIndex) == OutputSide::Right ? right : left)];
}

void CAudio_OutData::SetMicLevel(BYTE level) { SetSourceLevel(MixMicL, MixMicR, level, false); }
void CAudio_OutData::SetMicLevelBoth(BYTE level) { SetSourceLevel(MixMicL, MixMicR, level, true); }
void CAudio_OutData::SetMusicLevel(BYTE level) { SetSourceLevel(MixMusicL, MixMusicR, level, false); }
void CAudio_OutData::SetMusicLevelBoth(BYTE level) { SetSourceLevel(MixMusicL, MixMusicR, level, true); }
void CAudio_OutData::SetMicOn(bool on) { SetSourceOn(MixMicL, MixMicR, on); }
void CAudio_OutData::SetMusicOn(bool on) { SetSourceOn(MixMusicL, MixMusicR, on); }
BYTE CAudio_OutData::GetMicLevel() const { return SourceLevel(MixMicL, MixMicR); }
BYTE CAudio_OutData::GetMusicLevel() const { return SourceLevel(MixMusicL, MixMusicR); }

// ---- Link groups ----

void CAudio_OutData::CopyLevelsToGroup()
{
    // Targets are written directly instead of through SetLevel, so they do not copy onward to
    // their own group.
    ForEachLinkedOutput([this](CAudio_OutData& target) {
        target.m_f.limitThreshold = m_f.limitThreshold;
        target.m_f.limitAttack = m_f.limitAttack;
        target.m_f.limitRelease = m_f.limitRelease;
        target.m_f.gainIndex = m_f.gainIndex;
        target.m_f.delayIndex = m_f.delayIndex;
        target.m_bItem1Changed = true;
    });
}

void CAudio_OutData::TakeMixLevelsBySide(const CAudio_OutData& src)
{
    auto& mine = m_f.mixLevels;
    const auto& theirs = src.m_f.mixLevels;
    // Only the slots of this output's side change. Example: src output 0 with Mic L 99 and Music L
    // 99 gives right output 1 Mic R 99 and Music R 99, its L slots kept.
    switch (SideOfOutput(m_f.channelIndex)) {
    case OutputSide::Left:
        mine[MixMusicL] = theirs[MixMusicR];
        mine[MixMicL] = theirs[MixMicR];
        break;
    case OutputSide::Right:
        mine[MixMusicR] = theirs[MixMusicL];
        mine[MixMicR] = theirs[MixMicL];
        break;
    case OutputSide::Centre: mine = theirs; break;
    }
}

void CAudio_OutData::CopyMixToGroup()
{
    ForEachLinkedOutput([this](CAudio_OutData& target) {
        target.TakeMixLevelsBySide(*this);
        // Each target's pair of flags follows this output's L flag of the same source.
        target.m_f.mixOn[MixMusicL] = target.m_f.mixOn[MixMusicR] = m_f.mixOn[MixMusicL];
        target.m_f.mixOn[MixMicL] = target.m_f.mixOn[MixMicR] = m_f.mixOn[MixMicL];
        target.m_bItem3Changed = true;
    });
}

void CAudio_OutData::CopyFrom(const CAudio_OutData& src)
{
    // Copying from itself returns at once and changes nothing.
    if (&src == this)
        return;
    m_f.polarity = src.m_f.polarity;
    m_f.delayIndex = src.m_f.delayIndex;
    m_f.gainIndex = src.m_f.gainIndex;
    TakeMixLevelsBySide(src);
    m_f.mixOn = src.m_f.mixOn;
    m_eq.CopyFrom(src.m_eq);
    m_f.limitThreshold = src.m_f.limitThreshold;
    m_f.limitAttack = src.m_f.limitAttack;
    m_f.limitRelease = src.m_f.limitRelease;
}

// ---- Fields ----

void CAudio_OutData::LoadFields(const OutFields& f)
{
    // The channel index survives the whole-struct copy; ranged fields and every mix level are then
    // clamped, e.g. a level of 120 becomes 99, while mixOn comes from f as it is.
    const BYTE channelIndex = m_f.channelIndex;
    m_f = f;
    m_f.channelIndex = channelIndex;
    m_f.gainIndex = std::clamp(f.gainIndex, 0, kChannelGainMax);
    m_f.delayIndex = std::clamp(f.delayIndex, 0, kDelayMax);
    m_f.limitThreshold = std::clamp(f.limitThreshold, 0, kLimitThresholdMax);
    m_f.limitAttack = std::clamp(f.limitAttack, 0, kLimitAttackMax);
    m_f.limitRelease = std::clamp(f.limitRelease, 0, kLimitReleaseMax);
    for (auto& level : m_f.mixLevels)
        level = ClampLevel(level);
}

// ---- Equaliser, bypass, curve ----

CFilter* CAudio_OutData::GetFilter(int i) { return i >= 0 && i < m_eq.GetSize() ? m_eq.GetAt(i) : nullptr; }

const CFilter* CAudio_OutData::GetFilter(int i) const { return i >= 0 && i < m_eq.GetSize() ? m_eq.GetAt(i) : nullptr; }

void CAudio_OutData::SetAllBypass(bool on)
{
    // Only the first kBandCount filters are touched, so the crossovers at 7 and 8 keep their
    // bypass state.
    for (int k = 0; k < kBandCount && k < m_eq.GetSize(); ++k)
        m_eq.GetAt(k)->SetAllBypass(on);
}

bool CAudio_OutData::CheckAllBypassed()
{
    // An equaliser with fewer than kBandCount filters never counts as all bypassed.
    bool all = m_eq.GetSize() >= kBandCount;
    for (int k = 0; k < kBandCount && k < m_eq.GetSize(); ++k)
        all = all && m_eq.GetAt(k)->IsBypassed();
    m_bAllBypassed = all;
    return all;
}

void CAudio_OutData::SetGraphRect(const Rect& plot)
{
    m_curve.SetGraphRect(plot, m_eq);
    UpdateCurve();
}

void CAudio_OutData::UpdateCurve()
{
    m_eq.SumCurve();
    m_curve.TakeSum(m_eq, 0);
}

// ---- Device image ----

OutBlock CAudio_OutData::EncodeBlock()
{
    OutBlock b{};
    std::copy(m_name.begin(), m_name.end(), b.begin());
    // Mix levels go to bytes 24-27 and their on flags to 28-31 as 1 or 0, in MixSource order.
    for (std::size_t i = 0; i < 4; ++i) {
        b[24 + i] = m_f.mixLevels[i];
        b[28 + i] = m_f.mixOn[i] ? 1 : 0;
    }
    m_eq.WriteXoverFields(b.data());
    // Threshold and delay take two bytes each at 8 and 12; attack, release and gain take one byte
    // each at 10, 11 and 14.
    PutU16(&b[8], m_f.limitThreshold);
    b[10] = static_cast<BYTE>(m_f.limitAttack);
    b[11] = static_cast<BYTE>(m_f.limitRelease);
    PutU16(&b[12], m_f.delayIndex);
    b[14] = static_cast<BYTE>(m_f.gainIndex);
    // Byte 15 stays 0.
    m_eq.WriteBands(b.data(), kOutBandsOffset, kBandCount);
    m_block = b;
    return b;
}

void CAudio_OutData::DecodeBlock(const BYTE* block)
{
    m_name = ChannelNameFromBytes(block);
    for (std::size_t i = 0; i < 4; ++i) {
        m_f.mixLevels[i] = ClampLevel(block[24 + i]);
        m_f.mixOn[i] = block[28 + i] != 0;
    }
    // Threshold and delay are read as signed 16-bit values, so a negative reading clamps to 0.
    m_f.limitThreshold = std::clamp(GetS16(block + 8), 0, kLimitThresholdMax);
    m_f.limitAttack = std::clamp(static_cast<int>(block[10]), 0, kLimitAttackMax);
    m_f.limitRelease = std::clamp(static_cast<int>(block[11]), 0, kLimitReleaseMax);
    m_f.delayIndex = std::clamp(GetS16(block + 12), 0, kDelayMax);
    m_f.gainIndex = std::clamp(static_cast<int>(block[14]), 0, kChannelGainMax);
    m_eq.ReadBlock(block, kOutBandsOffset, kBandCount);
}
