// The view's three volume bars, by bar index. Each has a slider, a value label and down and up buttons; its
// maximum volume is a system value and its current volume the byte after it.
#pragma once

#include "app/AudioView.h"
#include "model/SystemTables.h"
#include "res/resource.h"

#include <cstddef>

enum VolumeBarIndex { kEffectBar, kMicBar, kMusicBar };

struct VolumeBar
{
    int slider;
    int value;
    int down;
    int up;
    std::size_t maxByte;
    int param;              // the system value sent when the volume changes
    int CAudioView::*field; // the view's copy of the volume shown
    const char* english;    // caption
    const char* chinese;
    int x; // left edge of the caption
};

inline constexpr VolumeBar kVolumeBars[] = {
    {IDC_EFFECT_SLIDER, IDC_EFFECT_VALUE, IDC_EFFECT_DOWN, IDC_EFFECT_UP, kSysEffectVolumeByte, SYS_EFFECT_VOLUME,
     &CAudioView::m_nEffectVolume, "Effect", "效果", 680},
    {IDC_MIC_SLIDER, IDC_MIC_VALUE, IDC_MIC_DOWN, IDC_MIC_UP, kSysMicVolumeByte, SYS_MIC_VOLUME,
     &CAudioView::m_nMicVolume, "MIC", "话筒", 350},
    {IDC_MUSIC_SLIDER, IDC_MUSIC_VALUE, IDC_MUSIC_DOWN, IDC_MUSIC_UP, kSysMusicVolumeByte, SYS_MUSIC_VOLUME,
     &CAudioView::m_nMusicVolume, "Music", "音乐", 20},
};
