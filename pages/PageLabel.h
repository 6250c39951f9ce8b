// Labels a page draws over its background as text, in the language of the moment: each with its text in
// both languages, its box in dialog units of the page's template font and its alignment.
#pragma once

#include "platform/Dlu.h"

#include <Qt>

#include <span>

class QPainter;

struct PageLabel
{
    const char* english;
    const char* chinese;
    int x, y, w, h;
    Qt::Alignment align;
};

inline constexpr Qt::Alignment kLabelLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kLabelCentre = Qt::AlignCenter;
inline constexpr Qt::Alignment kLabelRight = Qt::AlignRight | Qt::AlignVCenter;

// Draws `labels` in the pages' label font and colour.
void DrawPageLabels(QPainter& painter, std::span<const PageLabel> labels, DluFont font = DluFont::Other);
