/*
 * Builds the three inputs from a fixed table of curve colour, name and type, and hands them out by
 * position.
 */
#include "model/Audio_InRoute.h"

namespace {

struct InputSetup
{
    COLORREF curve;
    const char* name;
    BYTE type;
};

constexpr std::array<InputSetup, kInputCount> kInputs = {{
    {0x0000FF, "A", kInputTypeMusic},
    {0x00FFFF, "B", kInputTypeMusic},
    {0x00FF00, "C", kInputTypeMic},
}};

} // namespace

CAudio_InRoute::CAudio_InRoute()
{
    // Each position gets its channel index from ChannelIndexOf (1 for B, 0 for A and C), its
    // palette colour at kPaletteInputA + i, and the microphone equaliser only when its type is
    // kInputTypeMic.
    for (int i = 0; i < kInputCount; ++i) {
        const auto& setup = kInputs[static_cast<std::size_t>(i)];
        CAudio_InData& in = m_inputs[static_cast<std::size_t>(i)];
        in.SetChannelIndex(ChannelIndexOf(i));
        in.SetCurveColor(setup.curve);
        in.SetGdiplusColor(kChannelPalette[static_cast<std::size_t>(kPaletteInputA + i)]);
        in.SetName(setup.name);
        in.SetInputType(setup.type);
        if (setup.type == kInputTypeMic)
            in.InitMicEQ();
        else
            in.InitEQ();
    }
}

CAudio_InData* CAudio_InRoute::GetAt(int i)
{
    return i >= 0 && i < kInputCount ? &m_inputs[static_cast<std::size_t>(i)] : nullptr;
}

const CAudio_InData* CAudio_InRoute::GetAt(int i) const
{
    return i >= 0 && i < kInputCount ? &m_inputs[static_cast<std::size_t>(i)] : nullptr;
}
