// The three inputs in a fixed order: 0 input A, 1 input B, 2 input C. Owns them.
#pragma once

#include "model/Audio_InData.h"
#include "model/DeviceImage.h"

#include <array>

class CAudio_InRoute
{
public:
    CAudio_InRoute();
    CAudio_InRoute(const CAudio_InRoute&) = delete;
    CAudio_InRoute& operator=(const CAudio_InRoute&) = delete;

    static constexpr int GetCount() { return kInputCount; }
    // nullptr outside 0-2.
    CAudio_InData* GetAt(int i);
    const CAudio_InData* GetAt(int i) const;
    // The channel index each position carries, whatever a file says.
    static constexpr BYTE ChannelIndexOf(int i) { return i == 1 ? 1 : 0; }

private:
    std::array<CAudio_InData, kInputCount> m_inputs;
};
