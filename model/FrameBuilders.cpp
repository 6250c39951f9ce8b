/*
 * Builds each outgoing frame as a six-byte header plus payload through MakeSendData. Item and
 * block writes take their bytes straight from the channel image that CAudio_Data has just encoded.
 * Name, system and preset frames read the global name, settings and preset tables. Each builder
 * checks its block, channel, item or preset range first and returns null when it does not fit.
 */
#include "model/FrameBuilders.h"

#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/SystemTables.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr std::array<BYTE, kFrameItemSize> kZeroPayload{};

// Only the low byte of g_nDeviceId fits the header's device byte.
BYTE LinkDeviceId() { return static_cast<BYTE>(g_nDeviceId & 0xFF); }

// Each field is cast to BYTE, so values above 255 keep only their low 8 bits.
FrameHeader Header(int command, int block, int preset, int channel, int item)
{
    return {LinkDeviceId(),
            static_cast<BYTE>(command),
            static_cast<BYTE>(block),
            static_cast<BYTE>(preset),
            static_cast<BYTE>(channel),
            static_cast<BYTE>(item)};
}

// True for first through kPresetCount. A first of 0 lets preset 0, the current program, through.
bool IsPreset(int preset, int first) { return preset >= first && preset <= kPresetCount; }

// Where an item's 8 bytes sit in the image, encoding the channel that holds them; nullptr when the block,
// channel or item is not one of the program's.
const BYTE* EncodeItem(CAudio_Data& data, int block, int channel, int item)
{
    switch (block) {
    case BLOCK_IN_AB:
    case BLOCK_IN_C: {
        const bool valid = block == BLOCK_IN_AB ? (channel == 0 || channel == 1) : channel == 2;
        if (!valid || item < 0 || item >= kInputItemCount)
            return nullptr;
        const BYTE* bytes = data.EncodeInDataIntoImage(channel);
        return bytes ? bytes + kFrameItemSize * item : nullptr;
    }
    case BLOCK_EFFECT: {
        // Effect items are numbered from kFirstEffectItem, and their bytes are indexed from the
        // start of the effect image.
        const int k = item - kFirstEffectItem;
        if (channel != 0 || k < 0 || k >= kEffectItemCount)
            return nullptr;
        return data.EncodeEffectIntoImage() + kFrameItemSize * k;
    }
    case BLOCK_OUTPUT: {
        if (channel < 0 || channel >= kOutputCount || item < 0 || item >= kOutputItemCount)
            return nullptr;
        const BYTE* bytes = data.EncodeOutDataIntoImage(channel);
        return bytes ? bytes + kFrameItemSize * item : nullptr;
    }
    default: return nullptr;
    }
}

// The payload of a block-6 write: parameter 4 is one byte, the volumes three bytes, the rest one byte,
// padded to 8.
std::vector<BYTE> SystemPayload(int param)
{
    const auto byteAt = [](std::size_t i) { return g_sysSettings[i]; };
    switch (param) {
    // The panel-lock payload is a single byte, not padded to 8. The volume payloads copy 3
    // consecutive bytes starting at their first byte.
    case SYS_PANEL_LOCK: return {byteAt(kSysPanelLockByte)};
    case SYS_EFFECT_VOLUME:
    case SYS_MIC_VOLUME:
    case SYS_MUSIC_VOLUME: {
        const std::size_t first = param == SYS_EFFECT_VOLUME ? kSysEffectVolumeByte
            : param == SYS_MIC_VOLUME                        ? kSysMicVolumeByte
                                                             : kSysMusicVolumeByte;
        std::vector<BYTE> p(kFrameItemSize, 0);
        std::copy_n(g_sysSettings.begin() + static_cast<std::ptrdiff_t>(first), 3, p.begin());
        return p;
    }
    default: {
        std::vector<BYTE> p(kFrameItemSize, 0);
        // Any other parameter uses its own number as the index of its byte in g_sysSettings.
        p[0] = byteAt(static_cast<std::size_t>(param));
        return p;
    }
    }
}

} // namespace

std::unique_ptr<CSendData> BuildItemFrame(CAudio_Data& data, int block, int channel, int item)
{
    const BYTE* bytes = EncodeItem(data, block, channel, item);
    if (!bytes)
        return nullptr;
    return MakeSendData(Header(CMD_WRITE_ITEM, block, 0, FrameChannel(block, channel), item),
                        std::span<const BYTE>(bytes, kFrameItemSize));
}

std::unique_ptr<CSendData> BuildNameOrSystemFrame(int block, int item, int preset)
{
    if (block == BLOCK_NAME) {
        if (!IsPreset(preset, 0))
            return nullptr;
        const BYTE* name = preset == 0 ? g_szCurrentPresetName.data() : PresetNameBytes(preset);
        return MakeSendData(Header(CMD_WRITE_ITEM, BLOCK_NAME, preset, 0, ITEM_NAME),
                            std::span<const BYTE>(name, kPresetNameSize));
    }
    if (block == BLOCK_SYSTEM) {
        if (item < 0 || item >= kSysParamLimit)
            return nullptr;
        return MakeSendData(Header(CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 0, item), SystemPayload(item));
    }
    return nullptr;
}

std::unique_ptr<CSendData> BuildDeviceIdFrame(BYTE id, bool probe)
{
    // A probe puts the probed ID in the header's device byte and sends a zero payload. A set keeps
    // the present ID in the header and sends the new ID as its one-byte payload.
    FrameHeader h = Header(probe ? CMD_READ_ITEM : CMD_WRITE_ITEM, BLOCK_SYSTEM, 0, 0, ITEM_DEVICE_ID);
    if (probe)
        h.deviceId = id;
    const std::array<BYTE, 1> payload{probe ? BYTE{0} : id};
    return MakeSendData(h, payload);
}

std::unique_ptr<CSendData> BuildReadFrame(BYTE block, BYTE item, BYTE preset)
{
    if (block == BLOCK_NAME && IsPreset(preset, 0))
        return MakeSendData(Header(CMD_READ_ITEM, BLOCK_NAME, preset, 0, ITEM_NAME), kZeroPayload);
    // block and item are unsigned bytes, so the upper bound is the only item check needed.
    if (block == BLOCK_SYSTEM && item < kSysParamLimit)
        return MakeSendData(Header(CMD_READ_ITEM, BLOCK_SYSTEM, 0, 0, item), kZeroPayload);
    return nullptr;
}

std::unique_ptr<CSendData> BuildCommandFrame(CAudio_Data& data, int command, int block, int preset, int channel,
                                             BYTE item)
{
    const FrameHeader h = Header(command, block, preset, channel, item);
    switch (command) {
    case CMD_WRITE_BLOCK: {
        if (block != BLOCK_OUTPUT || channel < 0 || channel >= kOutputCount)
            return nullptr;
        const BYTE* bytes = data.EncodeOutDataIntoImage(channel);
        return bytes ? MakeSendData(h, std::span<const BYTE>(bytes, kOutBlockSize)) : nullptr;
    }
    case CMD_EFFECT_PRESET:
        // The preset number travels in a header byte, so it must fit in 0..255.
        if (preset < 0 || preset > 0xFF)
            return nullptr;
        return MakeSendData(h, kZeroPayload);
    case CMD_SAVE_PRESET:
    case CMD_RECALL_PRESET:
        if (!IsPreset(preset, 1))
            return nullptr;
        return MakeSendData(h, kZeroPayload);
    case CMD_WRITE_PRESET: {
        if (!IsPreset(preset, 0))
            return nullptr;
        const BYTE* image = nullptr;
        // Preset 0 is first gathered into the device image, so the frame carries the program's
        // current state rather than the previous contents of that image.
        if (preset == 0) {
            data.GatherDevicePreset();
            image = data.GetDeviceImage().data();
        } else {
            image = g_aPresets[static_cast<std::size_t>(preset - 1)].data();
        }
        return MakeSendData(h, std::span<const BYTE>(image, kDevicePresetPayloadSize));
    }
    case CMD_READ_PRESET:
        if (!IsPreset(preset, 0))
            return nullptr;
        return MakeSendData(h, kZeroPayload);
    default: return nullptr;
    }
}

// Level request with an all-zero header apart from the device ID and command, and a zero payload.
std::unique_ptr<CSendData> BuildIdleFrame() { return MakeSendData(Header(CMD_READ_LEVELS, 0, 0, 0, 0), kZeroPayload); }
