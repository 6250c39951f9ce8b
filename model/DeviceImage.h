// Layout of the device image of one program, as the processor stores it and exchanges it with the PC.
// All multi-byte values are little-endian.
#pragma once

#include "model/DataDefine.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kInBlockSize = 152;
inline constexpr std::size_t kEffectBlockSize = 48;
inline constexpr std::size_t kOutBlockSize = 88;
inline constexpr std::size_t kPresetNameSize = 16;
inline constexpr std::size_t kChannelNameSize = 8;
inline constexpr std::size_t kDevicePresetSize = 1224;

inline constexpr int kInputCount = 3;
// Route indices of the inputs: Music A and B, MIC C (which also carries the source selector and FBX).
inline constexpr int kInputA = 0;
inline constexpr int kInputB = 1;
inline constexpr int kInputC = 2;
inline constexpr int kOutputCount = 8;
inline constexpr int kEffectCount = 1;

// Offsets of the blocks inside a DevicePreset.
constexpr std::size_t InBlockOffset(int i) { return kInBlockSize * static_cast<std::size_t>(i); }
inline constexpr std::size_t kEffectBlockOffset = 456;
constexpr std::size_t OutBlockOffset(int j) { return 504 + kOutBlockSize * static_cast<std::size_t>(j); }
inline constexpr std::size_t kPresetNameOffset = 1208;
// Whole-program commands carry the image without its name.
inline constexpr std::size_t kDevicePresetPayloadSize = kPresetNameOffset;

// Offset of the first band record in each kind of block (the crossover record is at 16 in all of them).
inline constexpr std::size_t kInBandsOffset = 24;
inline constexpr std::size_t kEffectBandsOffset = 24;
inline constexpr std::size_t kOutBandsOffset = 32;
inline constexpr std::size_t kBandRecordSize = 8;
// A device item is 8 bytes of a channel block.
inline constexpr std::size_t kItemSize = 8;

using InBlock = std::array<BYTE, kInBlockSize>;
using EffectBlock = std::array<BYTE, kEffectBlockSize>;
using OutBlock = std::array<BYTE, kOutBlockSize>;
using DevicePreset = std::array<BYTE, kDevicePresetSize>;

static_assert(InBlockOffset(kInputCount) == kEffectBlockOffset);
static_assert(kEffectBlockOffset + kEffectBlockSize == OutBlockOffset(0));
static_assert(OutBlockOffset(kOutputCount) == kPresetNameOffset);
static_assert(kPresetNameOffset + kPresetNameSize == kDevicePresetSize);

// Little-endian helpers for the blocks.
inline void PutU16(BYTE* p, int v)
{
    p[0] = static_cast<BYTE>(v & 0xFF);
    p[1] = static_cast<BYTE>((v >> 8) & 0xFF);
}
inline int GetS16(const BYTE* p) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8))); }
inline int GetU16(const BYTE* p) { return p[0] | (p[1] << 8); }
