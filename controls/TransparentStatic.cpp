/*
 * FormatFor turns the stored style bits into Qt text flags and an elide mode at every paint, and
 * only the text is then drawn, in the text colour.
 */
#include "controls/TransparentStatic.h"

#include <QPainter>

CTransparentStatic::CTransparentStatic(QWidget* parent) : QLabel(parent) {}

void CTransparentStatic::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    update();
}

void CTransparentStatic::SetText(const QString& text)
{
    if (text != this->text())
        setText(text);
}

void CTransparentStatic::SetStaticStyle(unsigned style)
{
    m_style = style;
    update();
}

CTransparentStatic::TextFormat CTransparentStatic::FormatFor(unsigned style)
{
    int flags = 0;
    if (style & SS_RIGHT)
        flags |= Qt::AlignRight;
    else if (style & SS_CENTER)
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    flags |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter | Qt::TextSingleLine : Qt::AlignTop;
    if (!(style & SS_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    if (!(style & (SS_WORDELLIPSIS | SS_CENTERIMAGE | 0xC)))
        flags |= Qt::TextWordWrap;
    Qt::TextElideMode elide = Qt::ElideNone;
    // The two ellipsis bits form one field: 0x8000 alone gives ElideMiddle, while 0x4000 alone or
    // both bits give ElideRight. Example: 0x8001 gives centred, top-aligned text with mnemonics,
    // no wrapping and ElideMiddle.
    if ((style & SS_WORDELLIPSIS) == SS_PATHELLIPSIS)
        elide = Qt::ElideMiddle; // a path keeps its last part
    else if (style & SS_WORDELLIPSIS)
        elide = Qt::ElideRight;
    return {flags, elide};
}

void CTransparentStatic::paintEvent(QPaintEvent*)
{
    // No background: the parent's face stays as it is under the text.
    QPainter p(this);
    p.setFont(font());
    p.setPen(FromColorRef(m_textColour));
    const TextFormat format = FormatFor(m_style);
    QString shown = text();
    if (format.elide != Qt::ElideNone)
        shown = p.fontMetrics().elidedText(shown, format.elide, width(), format.flags & Qt::TextShowMnemonic);
    p.drawText(rect(), format.flags, shown);
}
