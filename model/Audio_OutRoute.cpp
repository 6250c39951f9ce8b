/*
 * Builds the eight outputs from a fixed table of curve colour and name, each named by its position
 * number, and hands them out by index.
 */
#include "model/Audio_OutRoute.h"

namespace {

struct OutputSetup
{
    COLORREF curve;
    const char* name;
};

constexpr std::array<OutputSetup, kOutputCount> kOutputs = {{
    {0xFF0000, "1"},
    {0xFF00FF, "2"},
    {0xC4FFFF, "3"},
    {0x8080FF, "4"},
    {0xFFFF80, "5"},
    {0xFF8080, "6"},
    {0xC080FF, "7"},
    {0x4080FF, "8"},
}};

} // namespace

CAudio_OutRoute::CAudio_OutRoute()
{
    for (int i = 0; i < kOutputCount; ++i) {
        const auto& setup = kOutputs[static_cast<std::size_t>(i)];
        CAudio_OutData& out = m_outputs[static_cast<std::size_t>(i)];
        // Set first so each output starts with its position's default mix; the call at the end of
        // set-up sets that default mix again.
        out.SetChannelIndex(static_cast<BYTE>(i));
        out.SetGdiplusColorFromRef(setup.curve);
        out.SetCurveColor(setup.curve);
        // The palette entry at kPaletteOutput1 + i replaces the ARGB derived from the curve colour
        // just before.
        out.SetGdiplusColor(kChannelPalette[static_cast<std::size_t>(kPaletteOutput1 + i)]);
        out.SetName(setup.name);
        out.InitEQ(0, 0, 0);
        out.SetChannelIndex(static_cast<BYTE>(i));
    }
}

CAudio_OutData* CAudio_OutRoute::GetAt(int i)
{
    return i >= 0 && i < kOutputCount ? &m_outputs[static_cast<std::size_t>(i)] : nullptr;
}

const CAudio_OutData* CAudio_OutRoute::GetAt(int i) const
{
    return i >= 0 && i < kOutputCount ? &m_outputs[static_cast<std::size_t>(i)] : nullptr;
}
