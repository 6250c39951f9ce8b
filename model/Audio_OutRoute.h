// The eight outputs in index order. Owns them.
#pragma once

#include "model/Audio_OutData.h"
#include "model/DeviceImage.h"

#include <array>

class CAudio_OutRoute
{
public:
    CAudio_OutRoute();
    CAudio_OutRoute(const CAudio_OutRoute&) = delete;
    CAudio_OutRoute& operator=(const CAudio_OutRoute&) = delete;

    static constexpr int GetCount() { return kOutputCount; }
    // nullptr outside 0-7.
    CAudio_OutData* GetAt(int i);
    const CAudio_OutData* GetAt(int i) const;

private:
    std::array<CAudio_OutData, kOutputCount> m_outputs;
};
