/*
 * Gives the single effect channel its curve colours and channel index 0 at construction.
 */
#include "model/Audio_EffectRoute.h"

CAudio_EffectRoute::CAudio_EffectRoute()
{
    m_effect.SetCurveColor(0xD3BC22);
    m_effect.SetGdiplusColor(kChannelPalette[kPaletteEffect]);
    m_effect.SetChannelIndex(0);
}
