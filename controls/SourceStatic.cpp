/*
 * Paints without QLabel's own drawing: a full fill with kFace and then the text. Both setters call
 * repaint(), which draws at once rather than queuing an update.
 */
#include "controls/SourceStatic.h"

#include <QPainter>

CSourceStatic::CSourceStatic(QWidget* parent) : QLabel(parent) {}

void CSourceStatic::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    repaint();
}

void CSourceStatic::SetColor(COLORREF colour)
{
    m_colour = colour;
    repaint();
}

void CSourceStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FromColorRef(kFace));
    p.setFont(font());
    p.setPen(FromColorRef(m_textColour));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text());
}
