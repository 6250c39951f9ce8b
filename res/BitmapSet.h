// Our own painted bitmap set: flat faces drawn by code from the bitmap table.
#pragma once

#include "res/BitmapTable.h"

#include <QColor>
#include <QPixmap>

// Paints the bitmap of an id (null when the table has no entry).
QPixmap PaintBitmap(UINT id);

// Makes platform/Resources' Bitmap(id) and DrawBitmap serve this set; its backgrounds are plain bitmaps.
void InstallBitmapSet();

// Colours of the set that the controls and tests refer to.
namespace BmpColor {
inline const QColor Key{255, 0, 255};        // transparent key of the thumbs
inline const QColor Page{229, 236, 245};     // page background (0xF5ECE5)
inline const QColor Bar{44, 62, 80};         // top and bottom bars of the main view
inline const QColor Accent{38, 110, 190};    // selected faces, active slider parts
inline const QColor ScaleKey{153, 204, 204}; // transparent key of the scale's background (0xCCCC99)
} // namespace BmpColor
