/*
 * The setters only store the title, colours, font, alignment, indent and box style; they become a
 * drawing in paintEvent. paintEvent asks TitleSpan where the title's gap in the top line falls,
 * draws the style's outline around that gap with one or two pens, and then draws the title inside
 * the gap. SetAlignment, SetTitleIndent, SetBoxStyle, SetNoTitle and SetBorderWidth request no
 * repaint, so their effect shows at the next paint.
 */
#include "controls/SxGroupBox.h"

#include "platform/Fonts.h"

#include <QPainter>
#include <QPolygon>

CSxGroupBox::CSxGroupBox(QWidget* parent, const QString& title)
        : QWidget(parent), m_titleFont(UiFont(-13, 700)), m_title(title)
{
    // The templates' group boxes centre their titles.
}

void CSxGroupBox::SetTitle(const QString& text, bool redraw)
{
    m_title = text;
    if (redraw)
        update();
}

void CSxGroupBox::SetBorderColors(COLORREF c1, COLORREF c2, bool redraw)
{
    m_border1 = c1 ? c1 : SystemShadow();
    m_border2 = c2 ? c2 : SystemHighlight();
    if (redraw)
        update();
}

void CSxGroupBox::GetBorderColors(COLORREF* c1, COLORREF* c2) const
{
    if (c1)
        *c1 = m_border1;
    if (c2)
        *c2 = m_border2;
}

void CSxGroupBox::SetTitleColor(COLORREF colour, bool redraw)
{
    m_titleColour = colour;
    if (redraw)
        update();
}

void CSxGroupBox::SetTitleFont(const QFont& font)
{
    m_titleFont = font;
    update();
}

void CSxGroupBox::SetAlignment(unsigned alignment)
{
    m_alignment =
        (alignment == AlignLeft || alignment == AlignRight || alignment == AlignCenter) ? alignment : AlignLeft;
}

void CSxGroupBox::SetTitleIndent(int indent, int offset)
{
    m_indent = indent;
    m_offset = offset;
}

void CSxGroupBox::SetBoxStyle(int style)
{
    m_boxStyle = (style == Etched || style == Double || style == Flat) ? style : Etched;
}

std::pair<int, int> CSxGroupBox::TitleSpan(int frameLeft, int frameRight, int titleWidth, unsigned alignment,
                                           int indent)
{
    switch (alignment) {
    case AlignRight: return {frameRight - indent - titleWidth, frameRight - indent};
    // The centred start is relative to frameLeft, and paintEvent adds it back; the indent is not
    // used here. Example: a frame 0..99 and a title 40 wide give (99 - 0 - 40) / 2 = 29, so the
    // gap is 29..69.
    case AlignCenter: {
        const int start = (frameRight - frameLeft - titleWidth) / 2;
        return {start, start + titleWidth};
    }
    default: return {frameLeft + indent, frameLeft + indent + titleWidth};
    }
}

void CSxGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = m_borderWidth;
    // The frame rectangle, right and bottom exclusive; the double outline's outer line lies one pen
    // width outside it.
    const int inset = m_boxStyle == Double ? w : 0;
    const int L = inset;
    const int R = width() - 1 - inset;
    const int B = height() - 1 - inset;
    const QFontMetrics initial(font());
    const QFontMetrics titleMetrics(m_titleFont);
    // The top line runs through the middle of the widget font's height, not the title font's; with
    // a 16-pixel font and no inset, y = 7.
    const int y = inset + initial.height() / 2 - 1;
    // The gap is sized from the title whether or not the title is drawn later, so a disabled box
    // or one with no title still leaves it open.
    const int titleWidth = m_title.isEmpty() ? 0 : titleMetrics.horizontalAdvance(m_title);
    auto [t1, t2] = TitleSpan(L, R, titleWidth, m_alignment, m_indent);
    // Only the centred span is relative; the left and right spans already include L.
    if (m_alignment == AlignCenter) {
        t1 += L;
        t2 += L;
    }

    const bool enabled = isEnabled();
    auto pen = [w](COLORREF c) {
        QPen pen(FromColorRef(c), w);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    };
    const QPen first = pen(enabled ? m_border1 : SystemShadow());
    const QPen second = pen(enabled ? m_border2 : SystemHighlight());
    auto line = [&p](const QPen& pen, std::initializer_list<QPoint> points) {
        p.setPen(pen);
        p.drawPolyline(QPolygon(QList<QPoint>(points)));
    };
    // Every variant leaves the title's span of the top line open.
    switch (m_boxStyle) {
    case Double:
        line(first, {{t1, y}, {L, y}, {L, B}, {R, B}, {R, y}, {t2, y}});
        line(second, {{t1, y - w}, {L - w, y - w}, {L - w, B + w}, {R + w, B + w}, {R + w, y - w}, {t2, y - w}});
        break;
    case Flat: line(first, {{t1, y}, {L, y}, {L, B}, {R, B}, {R, y}, {t2, y}}); break;
    default:
        // In the etched style the shadow outline is pulled in one pen width at the right and
        // bottom. The highlight pen traces one pen width inside it at the left and top, and along
        // the outer right and bottom.
        line(first, {{t1, y}, {L, y}, {L, B - w}, {R - w, B - w}, {R - w, y}, {t2, y}});
        line(second, {{t1, y + w}, {L + w, y + w}, {L + w, B - 2 * w}});
        line(second, {{L + w, B}, {R, B}, {R, y + w}});
        line(second, {{R - 2 * w, y + w}, {t2, y + w}});
        break;
    }
    if (!m_title.isEmpty() && !m_noTitle && enabled) {
        // Centred on the frame line.
        p.setFont(m_titleFont);
        p.setPen(FromColorRef(m_titleColour));
        const int h = titleMetrics.height();
        // Half of m_offset raises the title above the line; with an offset of 0, the title's
        // centre lies on y.
        const QRect titleRect(t1, y - m_offset / 2 - h / 2, t2 - t1, h);
        p.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip, m_title);
    }
}
