// The single effect channel. Owns it.
#pragma once

#include "model/Audio_EffectData.h"
#include "model/DeviceImage.h"

class CAudio_EffectRoute
{
public:
    CAudio_EffectRoute();
    CAudio_EffectRoute(const CAudio_EffectRoute&) = delete;
    CAudio_EffectRoute& operator=(const CAudio_EffectRoute&) = delete;

    static constexpr int GetCount() { return kEffectCount; }
    // nullptr for any index but 0.
    CAudio_EffectData* GetAt(int i) { return i == 0 ? &m_effect : nullptr; }
    const CAudio_EffectData* GetAt(int i) const { return i == 0 ? &m_effect : nullptr; }

private:
    CAudio_EffectData m_effect;
};
