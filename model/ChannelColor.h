// Channel colours. Curve pens are COLORREF values (0x00BBGGRR: 0x0000FF is red); antialiased curves use
// ARGB values (0xAARRGGBB). Both are plain integers here; ArgbFromColorRef is the only place in the model
// that turns one into the other, and the user interface converts COLORREF through platform/Color.h.
#pragma once

#include <array>
#include <cstdint>

using COLORREF = std::uint32_t;
using ARGB = std::uint32_t;

constexpr ARGB MakeArgb(int r, int g, int b, int a = 255)
{
    return (static_cast<ARGB>(a & 0xFF) << 24) | (static_cast<ARGB>(r & 0xFF) << 16) |
        (static_cast<ARGB>(g & 0xFF) << 8) | static_cast<ARGB>(b & 0xFF);
}

// An opaque ARGB colour of the same red, green and blue as a COLORREF.
constexpr ARGB ArgbFromColorRef(COLORREF c)
{
    return MakeArgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Palette of the antialiased curves, in the order input A, B, C, effect, outputs 1-8.
inline constexpr std::array<ARGB, 12> kChannelPalette = {
    MakeArgb(255, 0, 0),     MakeArgb(255, 255, 0),   MakeArgb(0, 255, 0),     MakeArgb(34, 188, 211),
    MakeArgb(0, 0, 255),     MakeArgb(255, 0, 255),   MakeArgb(255, 255, 196), MakeArgb(255, 128, 128),
    MakeArgb(128, 255, 255), MakeArgb(128, 128, 255), MakeArgb(255, 128, 192), MakeArgb(255, 128, 64),
};
inline constexpr int kPaletteInputA = 0;
inline constexpr int kPaletteEffect = 3;
inline constexpr int kPaletteOutput1 = 4;
