// Process-wide tables that mirror the processor's own state: the system settings record, the table of
// device IDs that answered, the stored preset table and the current program's name. They belong to the
// user-interface thread; nothing locks them.
#pragma once

#include "model/DataDefine.h"
#include "model/DeviceImage.h"

#include <array>
#include <cstddef>
#include <cstdint>

// System parameter numbers, carried in the item byte of a block-6 frame.
enum SysParam : int {
    SYS_LANGUAGE = 0,
    SYS_PARAM1 = 1,
    SYS_PARAM2 = 2,
    SYS_MODE = 3,
    SYS_PANEL_LOCK = 4,
    SYS_SOURCE = 6,
    SYS_EFFECT_VOLUME = 7,
    SYS_MIC_VOLUME = 8,
    SYS_MUSIC_VOLUME = 9,
    SYS_PARAM10 = 10,
    SYS_PARAM11 = 11,
    SYS_DEVICE_ID = 21,
};

// Byte positions in g_sysSettings.
inline constexpr std::size_t kSysSettingsSize = 40;
inline constexpr std::size_t kSysLanguageByte = 0; // 0 English, 1 Chinese
inline constexpr std::size_t kSysValue1Byte = 1;
inline constexpr std::size_t kSysValue2Byte = 2;
inline constexpr std::size_t kSysModeByte = 3;         // 0 Sing, 1 Dance, 2 Cinema, 3 Dance auto, 4 Cinema auto
inline constexpr std::size_t kSysSourceByte = 6;       // SelectorByte
inline constexpr std::size_t kSysEffectVolumeByte = 7; // maximum, current, start
inline constexpr std::size_t kSysMicVolumeByte = 10;   // maximum, current, start
inline constexpr std::size_t kSysMusicVolumeByte = 13; // maximum, current, start
inline constexpr std::size_t kSysPanelLockByte = 16;   // 0 Unlock, 1 "1 Level", 2 "2 Level"
inline constexpr std::size_t kSysValue11Byte = 18;     // 8 bytes
inline constexpr std::size_t kSysValue10Byte = 26;     // 8 bytes
inline constexpr std::size_t kSysDeviceValueSize = 8;
inline constexpr BYTE kVolumeMax = 50; // start value of the three volume maxima

inline constexpr int kPresetCount = 20;    // 1-10 the user's groups, 11-20 the system's
inline constexpr int kDeviceIdCount = 250; // device IDs 1-250

using SysSettings = std::array<BYTE, kSysSettingsSize>;
using PresetName = std::array<BYTE, kPresetNameSize>;

// Entry n - 1 holds stored preset n; zero-filled at start.
extern std::array<DevicePreset, kPresetCount> g_aPresets;
extern SysSettings g_sysSettings;
// Entry i - 1 holds i while device ID i is available or answered the ID search, else 0.
extern std::array<std::uint16_t, kDeviceIdCount> g_aDeviceIds;
// Name of the processor's current program as read at connect.
extern PresetName g_szCurrentPresetName;

// The start values: every volume maximum 50, everything else 0.
SysSettings StartSysSettings();
// The rule of a volume triple (maximum, current, start), as the bar and the settings dialog show and send it:
// the maximum within 0-50, the current and the start volume never above it.
void HoldVolumes(BYTE* triple);
void ResetSysSettings();
// Every device ID available again.
void ResetDeviceIds();

// How a stored group is named to the user, as the preset-group dialog lists them: the system's groups 11-20
// as "Sys group" 1-10, the user's groups 1-10 as "User group" 1-10.
struct PresetGroupName
{
    const char* english; // followed by the number: "Sys group 1"
    const char* chinese; // after the number: "第1组系统数据"
    int number;
};
PresetGroupName NameOfPresetGroup(int group);

// Name bytes of stored preset n (1-20) inside its image; nullptr for any other n.
BYTE* PresetNameBytes(int n);

// Ends every stored preset name and the current program's name with a zero byte.
void TerminatePresetNames();
