/*
 * Draws each label's text for the current language on one line inside its box, converted from
 * dialog units, in a weight-700 UI font and a dark slate pen.
 */
#include "pages/PageLabel.h"

#include "platform/Fonts.h"
#include "platform/Language.h"

#include <QPainter>

void DrawPageLabels(QPainter& painter, std::span<const PageLabel> labels, DluFont font)
{
    // The caller's font, pen and hints are restored afterwards.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(UiFont(-12, 700));
    painter.setPen(QColor(33, 43, 56));
    for (const PageLabel& l : labels)
        painter.drawText(DluRect(l.x, l.y, l.w, l.h, font), static_cast<int>(l.align) | Qt::TextSingleLine,
                         LangText(l.english, l.chinese));
    painter.restore();
}
