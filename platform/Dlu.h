// Dialog units to pixels: one fixed rule per template font, so layouts do not depend on the font found.
#pragma once

#include <QRect>

enum class DluFont { Arial8, Other };

struct DluScale
{
    double x;
    double y;
};

constexpr DluScale DluScaleFor(DluFont font)
{
    return font == DluFont::Arial8 ? DluScale{1.5, 1.75} : DluScale{1.75, 2.0};
}

constexpr int DluX(int units, DluFont font) { return static_cast<int>(units * DluScaleFor(font).x + 0.5); }
constexpr int DluY(int units, DluFont font) { return static_cast<int>(units * DluScaleFor(font).y + 0.5); }

// A template rectangle (x, y, width, height in dialog units) in pixels.
inline QRect DluRect(int x, int y, int w, int h, DluFont font)
{
    return QRect(DluX(x, font), DluY(y, font), DluX(w, font), DluY(h, font));
}
