// The All Bypass button's faces in a language: off, and on while every filter is bypassed.
#pragma once

#include "controls/BitButton.h"
#include "res/resource.h"

inline void SetAllBypassFaces(CBitButton* button, bool chinese)
{
    const UINT off = chinese ? IDB_ALL_BYPASS_CN : IDB_ALL_BYPASS_EN;
    const UINT on = chinese ? IDB_ALL_BYPASS_CN_ON : IDB_ALL_BYPASS_EN_ON;
    button->SetBitmaps(off, off, off, on, on, on);
}
