/*
 * Paints one line of text using UiFont at the stored height and weight 400, in the stored colour,
 * vertically centred and either left-aligned or centred. The background is filled first only after
 * SetBackgroundColor has been called.
 */
#include "controls/FontStatic.h"

#include "platform/Fonts.h"

#include <QPainter>

CFontStatic::CFontStatic(QWidget* parent) : QWidget(parent) {}

void CFontStatic::SetBackgroundColor(COLORREF colour)
{
    m_background = colour;
    // No call turns the fill off again, and no repaint is requested here.
    m_fill = true;
}

void CFontStatic::SetFontStyle(const QString& face, int height, COLORREF textColour, unsigned styleFlags)
{
    m_face = face;
    m_height = height;
    m_textColour = textColour;
    m_styleFlags = styleFlags;
    update();
}

void CFontStatic::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    update();
}

void CFontStatic::SetText(const QString& text)
{
    m_text = text;
    // Without a fill the parent's background shows through and is repainted with us.
    update();
}

// No repaint is requested here; the alignment applies at the next paint.
void CFontStatic::SetCentered(bool centred) { m_centred = centred; }

void CFontStatic::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_fill)
        p.fillRect(rect(), FromColorRef(m_background));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(UiFont(m_height, 400));
    p.setPen(FromColorRef(m_textColour));
    const Qt::Alignment align = Qt::AlignVCenter | (m_centred ? Qt::AlignHCenter : Qt::AlignLeft);
    // TextDontClip lets text wider than the widget draw past its edges.
    p.drawText(rect(), static_cast<int>(align) | Qt::TextSingleLine | Qt::TextDontClip, m_text);
}
