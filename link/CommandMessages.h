// Result messages of the reply parser. All are posted to the owner except WM_ID_SEARCH_DONE, which is
// sent to the search window.
#pragma once

#include "platform/WinMessage.h"

inline constexpr UINT WM_DEVICE_PRESET_RECEIVED = WM_USER + 110; // wParam: the frame's preset byte
inline constexpr UINT WM_ALL_PRESETS_RECEIVED = WM_USER + 111;   // wParam: 20
inline constexpr UINT WM_SYSTEM_VALUES_RECEIVED = WM_USER + 112;
inline constexpr UINT WM_METERS_RECEIVED = WM_USER + 115;
inline constexpr UINT WM_ID_SEARCH_DONE = WM_USER + 117; // sent; wParam 1
inline constexpr UINT WM_EFFECT_BLOCK_RECEIVED = WM_USER + 118;
inline constexpr UINT WM_FORMAT_NUMBER = WM_USER + 121;            // nothing posts it
inline constexpr UINT WM_TRANSFER_DONE = WM_USER + 122;            // wParam: the program's preset byte, else 0
inline constexpr UINT WM_DEVICE_LANGUAGE_RECEIVED = WM_USER + 123; // lParam: the language byte
