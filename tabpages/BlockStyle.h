// The looks the tabbed pages share: blue titles, grey row labels and the vertical fader.
#pragma once

#include "platform/Color.h"

#include <QString>

class CFontStatic;
class CValueRow;
class CXPButton;

using UINT = unsigned int;

inline constexpr COLORREF kBlockTitleBack = 0xFF0000; // blue
inline constexpr COLORREF kBlockLabelBack = 0xEEE4E3;
inline constexpr COLORREF kLimitLabelBack = 0xE5E4E3;
inline constexpr COLORREF kTabBackground = 0xEEE4E3;

// White text, height 16, on the title blue.
void StyleTitle(CFontStatic* title, const QString& text);
// Black text, height 16, on a light grey.
void StyleLabel(CFontStatic* label, const QString& text, COLORREF back = kBlockLabelBack);
// A fader column of width `width` at (x, y): the label on top, the fader under it, then the edit with its
// spin. Returns the column's bottom.
int PlaceFaderColumn(CValueRow& row, CFontStatic* label, int x, int y, int width);
// The row's fader at its picture's size, centred in a column of width `width` at (x, y). Returns its bottom.
int PlaceFader(CValueRow& row, int x, int y, int width);
// An edit with its spin, centred in a column of width `width` at (x, y).
void PlaceEditSpin(CValueRow& row, int x, int y, int width, int editWidth = 62);

// The six faces of an XP button from four: pressing shows the hover face of its state.
void SetFaces(CXPButton* button, UINT normal, UINT hover, UINT checked, UINT checkedHover);

inline constexpr int kLabelHeight = 20;
inline constexpr int kEditHeight = 22;
