// Layout of the processor's program image and the simulated processor's factory contents. Every value
// here is legal for its field, so a program that clamps what it reads keeps it unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace peer {

inline constexpr std::size_t kImageSize = 1224;
inline constexpr std::size_t kImageDataSize = 1208; // without the name
inline constexpr std::size_t kInBlockSize = 152;
inline constexpr std::size_t kEffectBlockSize = 48;
inline constexpr std::size_t kOutBlockSize = 88;
inline constexpr std::size_t kEffectOffset = 456;
inline constexpr std::size_t kOutOffset = 504;
inline constexpr std::size_t kNameOffset = 1208;
inline constexpr std::size_t kNameSize = 16;
inline constexpr std::size_t kSystemSize = 40;
inline constexpr std::size_t kLevelCount = 11;
inline constexpr int kStoredPresets = 20;
// Effect presets by preset byte: 0-30, so every byte the program's effect-preset buttons send is answered.
inline constexpr int kEffectPresets = 31;

using Image = std::array<std::uint8_t, kImageSize>;
using EffectBlock = std::array<std::uint8_t, kEffectBlockSize>;
using SystemValues = std::array<std::uint8_t, kSystemSize>;
using Levels = std::array<std::uint8_t, kLevelCount>;

constexpr std::size_t InBlockOffset(int input) { return kInBlockSize * static_cast<std::size_t>(input); }
constexpr std::size_t OutBlockOffset(int output)
{
    return kOutOffset + kOutBlockSize * static_cast<std::size_t>(output);
}

// A program: inputs named A, B, C and outputs 1-8 with flat equalisers at the usual band frequencies.
// variant (0 for the current program, n for stored preset n) shifts a few volumes, gains and delays so that
// the programs can be told apart; every value stays in range.
Image FactoryProgram(int variant, std::string_view name);
// Effect preset n (0-30). The home page's four visible presets have a character each: 22 POPULAR (a bright
// room with a short slap echo), 24 PROFESS (dry and close), 26 SINGER (a warm plate with a long echo), 28
// ARDOUR (a large hall); the others follow one pattern with small steps.
EffectBlock FactoryEffectPreset(int n);
// Input C's three effect-mode bytes, which an everyday effect preset sets to its mode.
inline constexpr std::size_t kInEffectModeOffset = 11;
inline constexpr std::size_t kInEffectModeBytes = 3;
// The mode of an everyday effect preset (22, 24, 26, 28: modes 2, 4, 6, 8); 0 for any other preset.
constexpr int EffectPresetMode(int n) { return n >= 22 && n <= 28 && n % 2 == 0 ? n - 20 : 0; }
// The system record in the program's layout: language, mode, selector, volume triples, panel lock, the
// read-only device values 10 and 11.
SystemValues FactorySystemValues();
Levels FactoryLevels();

// The 16-byte name field: the text, zero-filled; at most 15 characters so that it stays terminated.
void SetNameField(std::uint8_t* field, std::string_view name);

} // namespace peer
