// The reply handlers: what an accepted reply stores in the received record and the device tables, and the
// messages that tell the owner. Payloads are copied only as far as both sides reach.
#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/SystemReads.h"
#include "model/AudioDoc.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "model/SystemTables.h"

#include "platform/Language.h"

#include <QThread>

#include <algorithm>

namespace {

constexpr int kMaxParam = 40;
constexpr int kMaxDeviceId = 250;

// Where a system parameter lives in g_sysSettings and how many bytes it has.
struct ParamSlot
{
    int param;
    std::size_t offset;
    std::size_t size;
    bool volumes = false; // maximum, current and start volume
};
constexpr ParamSlot kParamSlots[] = {
    {SYS_PANEL_LOCK, kSysPanelLockByte, 1},
    {SYS_EFFECT_VOLUME, kSysEffectVolumeByte, 3, true},
    {SYS_MIC_VOLUME, kSysMicVolumeByte, 3, true},
    {SYS_MUSIC_VOLUME, kSysMusicVolumeByte, 3, true},
    {SYS_PARAM10, kSysValue10Byte, kSysDeviceValueSize},
    {SYS_PARAM11, kSysValue11Byte, kSysDeviceValueSize},
};

ParamSlot SlotOf(int p)
{
    for (const ParamSlot& s : kParamSlots)
        if (s.param == p)
            return s;
    return {p, static_cast<std::size_t>(p), 1};
}

// Copies what fits and zero-fills the rest of the field, so no byte of an older value survives.
void CopyField(BYTE* dest, std::size_t destSize, std::span<const BYTE> src)
{
    const std::size_t n = std::min(destSize, src.size());
    std::copy_n(src.begin(), n, dest);
    std::fill(dest + n, dest + destSize, BYTE{0});
}

void LowerTo(BYTE& value, BYTE limit) { value = std::min(value, limit); }

} // namespace

std::span<const BYTE> CCommand::Payload() const
{
    return {m_frame.data() + kFrameHeaderSize, static_cast<std::size_t>(m_payloadLength)};
}

bool CCommand::OnName()
{
    BYTE* dest = m_preset == 0 ? g_szCurrentPresetName.data() : PresetNameBytes(m_preset);
    if (!dest)
        return false;
    CopyField(dest, kPresetNameSize, Payload());
    return true;
}

void CCommand::NoteSystemRead()
{
    m_sysAtRead = g_sysSettings;
    // The language shown is the language setting, whatever the record held before.
    (*m_sysAtRead)[kSysLanguageByte] = static_cast<BYTE>(g_nLanguage);
    m_sysReplaced.reset();
}

void CCommand::NoteSystemReplaced(std::size_t offset)
{
    if (offset < kSysSettingsSize)
        m_sysReplaced.set(offset);
}

void CCommand::HoldSystemVolumes()
{
    for (const ParamSlot& slot : kParamSlots) {
        if (!slot.volumes)
            continue;
        BYTE* triple = g_sysSettings.data() + slot.offset;
        std::array<bool, 3> left{};
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = m_sysAtRead && triple[i] == (*m_sysAtRead)[slot.offset + i];
        HoldVolumes(triple);
        // What the rule lowers the user did not set: the answer still brings the processor's value, and the
        // rule holds that one.
        for (std::size_t i = 0; i < left.size(); ++i)
            if (left[i])
                (*m_sysAtRead)[slot.offset + i] = triple[i];
    }
}

void CCommand::MergeSystemAnswer(std::size_t offset, std::size_t size, std::span<const BYTE> answer)
{
    std::array<BYTE, kSysSettingsSize> incoming{};
    CopyField(incoming.data(), size, answer);
    for (std::size_t i = 0; i < size; ++i) {
        BYTE& held = g_sysSettings[offset + i];
        // Replaced whole, it is the user's whole, both halves of a selector alike.
        if (m_sysReplaced.test(offset + i))
            continue;
        if (!m_sysAtRead)
            held = incoming[i];
        else if (offset + i == kSysSourceByte) // the source and the HDMI port are chosen apart
            held = MergeSelector((*m_sysAtRead)[offset + i], held, incoming[i]);
        else if (held == (*m_sysAtRead)[offset + i])
            held = incoming[i];
    }
}

void CCommand::RefreshSystemWrites(int item, std::optional<BYTE> firstByte)
{
    const auto fresh = BuildNameOrSystemFrame(BLOCK_SYSTEM, item, 0);
    if (!fresh)
        return;
    std::vector<BYTE> from = fresh->GetFrame();
    if (firstByte)
        from[kFrameHeaderSize] = *firstByte;
    m_sendQueue.ForEach([&](CSendData& record) {
        std::vector<BYTE> frame = record.GetFrame();
        const bool write = frame.size() == from.size() && frame[kFrameOffCommand] == CMD_WRITE_ITEM &&
            frame[kFrameOffBlock] == BLOCK_SYSTEM && frame[kFrameOffItem] == item;
        if (!write || &record == m_pLastWritten || !record.IsPending())
            return;
        // The payload is the fresh one; the header (the device ID among it) stays the record's own.
        std::copy(from.begin() + kFrameHeaderSize, from.end() - 2, frame.begin() + kFrameHeaderSize);
        RecheckFrame(frame);
        record.SetData(std::move(frame));
    });
}

bool CCommand::OnDeviceParam()
{
    const auto payload = Payload();
    if (m_item >= kMaxParam || payload.empty())
        return false;
    switch (m_item) {
    case SYS_LANGUAGE:
        // A language the user chose after the read was queued stays; the write of it follows.
        if (m_sysAtRead && g_nLanguage != (*m_sysAtRead)[kSysLanguageByte])
            return true;
        // Left alone, or chosen and chosen back: the processor's language, which the view takes on when it
        // is told. Writes of the user's choices still queued carry it too, or they would outlast it.
        RefreshSystemWrites(SYS_LANGUAGE, static_cast<BYTE>(payload[0] != 0 ? 1 : 0));
        PostToOwner(WM_DEVICE_LANGUAGE_RECEIVED, 0, payload[0]);
        return true;
    case SYS_DEVICE_ID: {
        const int id = payload[0];
        if (id < 1 || id > kMaxDeviceId)
            return false;
        g_aDeviceIds[static_cast<std::size_t>(id - 1)] = static_cast<std::uint16_t>(id);
        if (id == kMaxDeviceId && m_pSearchWnd) {
            // Sent, so the search ends before the next probe; a window on another thread can only be posted to.
            if (m_pSearchWnd->thread() == QThread::currentThread())
                SendWinMessage(m_pSearchWnd, WM_ID_SEARCH_DONE, 1, 0);
            else
                PostWinMessage(m_pSearchWnd, WM_ID_SEARCH_DONE, 1, 0);
        }
        return true;
    }
    default: break;
    }
    const ParamSlot slot = SlotOf(m_item);
    MergeSystemAnswer(slot.offset, slot.size, payload);
    if (slot.volumes)
        HoldVolumes(g_sysSettings.data() + slot.offset);
    RefreshSystemWrites(m_item);
    if (m_item == kLastSystemRead) {
        NormalizeSelector(&g_sysSettings[kSysSourceByte]);
        PostToOwner(WM_SYSTEM_VALUES_RECEIVED);
    }
    return true;
}

bool CCommand::OnEffectBlock()
{
    const auto payload = Payload();
    // A partial block is not an effect block: storing it would mix it with the previous one.
    if (m_block != BLOCK_EFFECT || payload.size() < kEffectBlockSize)
        return false;
    std::copy_n(payload.begin(), kEffectBlockSize, m_received.begin() + kEffectBlockOffset);
    LowerTo(m_received[kEffectBlockOffset + 6], g_sysSettings[kSysEffectVolumeByte]);
    PostToOwner(WM_EFFECT_BLOCK_RECEIVED);
    PostToOwner(WM_TRANSFER_DONE, 0);
    return true;
}

bool CCommand::OnRecordOrPreset() { return m_preset != 0 ? StorePreset() : OnRecord(); }

bool CCommand::OnRecord()
{
    const auto payload = Payload();
    // The name may be left out (it is read apart); the channel blocks may not.
    if (payload.size() < kDevicePresetPayloadSize)
        return false;
    std::copy_n(payload.begin(), std::min(payload.size(), kDevicePresetSize), m_received.begin());
    const BYTE music = g_sysSettings[kSysMusicVolumeByte];
    LowerTo(m_received[InBlockOffset(0) + 8], music);
    LowerTo(m_received[InBlockOffset(1) + 8], music);
    LowerTo(m_received[InBlockOffset(2) + 8], g_sysSettings[kSysMicVolumeByte]);
    LowerTo(m_received[kEffectBlockOffset + 6], g_sysSettings[kSysEffectVolumeByte]);
    PostToOwner(WM_DEVICE_PRESET_RECEIVED, static_cast<WPARAM>(m_preset));
    PostToOwner(WM_TRANSFER_DONE, static_cast<WPARAM>(m_preset));
    return true;
}

bool CCommand::StorePreset()
{
    const auto payload = Payload();
    if (m_preset < 1 || m_preset > kPresetCount || payload.size() < kDevicePresetPayloadSize)
        return false;
    auto& entry = g_aPresets[static_cast<std::size_t>(m_preset - 1)];
    std::copy_n(payload.begin(), std::min(payload.size(), kDevicePresetSize), entry.begin());
    if (m_preset == kPresetCount) {
        PostToOwner(WM_ALL_PRESETS_RECEIVED, static_cast<WPARAM>(kPresetCount));
        PostToOwner(WM_TRANSFER_DONE, 0);
    }
    return true;
}

bool CCommand::OnMeters()
{
    const auto payload = Payload();
    const std::size_t n = std::min<std::size_t>(payload.size(), kLevelCount);
    for (std::size_t i = 0; i < n; ++i) {
        const int v = payload[i];
        m_levels[i] = v < 16 ? std::min(v, 11) : std::min(v, 27);
    }
    PostToOwner(WM_METERS_RECEIVED);
    return true;
}

const DevicePreset& CCommand::SetRecordDefaults()
{
    ForcePresetCrossoverFields(m_received);
    return m_received;
}
