// Bitmaps by resource id. The pictures are painted by code (the bitmap set in res/ installs its painter
// at start-up); each id is painted once and kept for the rest of the run.
#pragma once

#include <QPixmap>

using UINT = unsigned int;

// Paints the bitmap of an id; a null pixmap when the id names no bitmap.
using BitmapPainter = QPixmap (*)(UINT id);

// Installs the painter and forgets every bitmap painted so far.
void SetBitmapPainter(BitmapPainter painter);

// The bitmap of a resource id: null for id 0, an unknown id or when no painter is installed.
QPixmap Bitmap(UINT id);
