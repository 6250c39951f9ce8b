/*
 * Defines the process-wide tables and resets them to their start values. Volume triples are
 * bounded by their maximum, and preset names are reached through each stored image.
 */
#include "model/SystemTables.h"

#include <algorithm>

namespace {

std::array<std::uint16_t, kDeviceIdCount> AllDeviceIds()
{
    std::array<std::uint16_t, kDeviceIdCount> ids{};
    // Entry i holds i + 1, so entries 0 to 249 hold IDs 1 to 250.
    for (int i = 0; i < kDeviceIdCount; ++i)
        ids[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i + 1);
    return ids;
}

} // namespace

std::array<DevicePreset, kPresetCount> g_aPresets{};
SysSettings g_sysSettings = StartSysSettings();
std::array<std::uint16_t, kDeviceIdCount> g_aDeviceIds = AllDeviceIds();
PresetName g_szCurrentPresetName{};

SysSettings StartSysSettings()
{
    SysSettings s{};
    s[kSysEffectVolumeByte] = kVolumeMax;
    s[kSysMicVolumeByte] = kVolumeMax;
    s[kSysMusicVolumeByte] = kVolumeMax;
    return s;
}

void ResetSysSettings() { g_sysSettings = StartSysSettings(); }

void HoldVolumes(BYTE* triple)
{
    // The maximum is bounded first so that the other two are compared with the bounded value: 60,
    // 55, 10 becomes 50, 50, 10.
    triple[0] = std::min(triple[0], kVolumeMax);
    triple[1] = std::min(triple[1], triple[0]);
    triple[2] = std::min(triple[2], triple[0]);
}

void ResetDeviceIds() { g_aDeviceIds = AllDeviceIds(); }

BYTE* PresetNameBytes(int n)
{
    // Presets are numbered from 1; n = 1 maps to entry 0.
    if (n < 1 || n > kPresetCount)
        return nullptr;
    return g_aPresets[static_cast<std::size_t>(n - 1)].data() + kPresetNameOffset;
}

void TerminatePresetNames()
{
    // Zeroes the last byte of each whole image.
    for (auto& preset : g_aPresets)
        preset[kDevicePresetSize - 1] = 0;
    g_szCurrentPresetName[kPresetNameSize - 1] = 0;
}

PresetGroupName NameOfPresetGroup(int group)
{
    constexpr int kUserGroups = 10;
    // Groups above 10 count again from 1: group 11 becomes Sys group 1.
    if (group > kUserGroups)
        return {"Sys group", "系统数据", group - kUserGroups};
    return {"User group", "用户数据", group};
}
