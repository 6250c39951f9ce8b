// Bitmaps by resource id. The pictures are painted by code (the bitmap set in res/ installs its painter
// at start-up); each picture is painted once and kept for the rest of the run. Plain bitmaps (flat fills
// under a page or the view: cheap to draw, costly to keep) are drawn straight onto the painter each time.
#pragma once

#include <QPixmap>

class QPainter;
class QPoint;

using UINT = unsigned int;

// Paints the bitmap of an id; a null pixmap when the id names no bitmap.
using BitmapPainter = QPixmap (*)(UINT id);

// How a set tells and draws its plain bitmaps.
struct PlainBitmaps
{
    bool (*isPlain)(UINT id) = nullptr;
    // Draws a plain bitmap with its top left at `at`.
    void (*draw)(QPainter& painter, const QPoint& at, UINT id) = nullptr;
};

// Installs the painter (with the set's plain bitmaps, if it has any) and forgets every picture kept so far.
void SetBitmapPainter(BitmapPainter painter, PlainBitmaps plain = {});

// The bitmap of a resource id: null for id 0, an unknown id or when no painter is installed. A plain bitmap
// is painted anew on each call and not kept.
QPixmap Bitmap(UINT id);

// Bytes held by the pictures kept so far.
qint64 KeptBitmapBytes();

// Draws the bitmap of an id with its top left at `at`: a plain one by its fills, a picture from the kept ones.
void DrawBitmap(QPainter& painter, const QPoint& at, UINT id);
