// Fonts of the user interface. "Arial" resolves to Liberation Sans; Chinese text falls back to
// WenQuanYi Micro Hei, so one font serves both languages.
#pragma once

#include <QFont>
#include <QStringList>

// A font given the way the original asked for one: a positive height is the character cell (ascent plus
// descent), a negative one the character height itself.
inline QFont UiFont(int lfHeight, int weight = 400)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    const int cell = lfHeight < 0 ? -lfHeight : lfHeight;
    // Liberation Sans' cell is about 1.15 em.
    const int pixels = lfHeight < 0 ? cell : (cell * 100 + 57) / 115;
    f.setPixelSize(pixels > 0 ? pixels : 1);
    f.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
