/*
 * The button paints one of two looks chosen by m_solid. One is a light face with a vertical
 * gradient and, on hover or focus, drawn edges; the other is a solid face with a centred caption.
 * enterEvent and leaveEvent track hover, which changes both the gradient and the edges.
 * SetFaceColors requests no repaint, so new faces show at the next paint.
 */
#include "controls/XPStyleButton.h"

#include "platform/Fonts.h"

#include <QPainter>

#include <algorithm>

namespace {

struct EdgePen
{
    QColor colour;
    int width;
};

// Left, right, top and bottom edge, in that order.
const EdgePen kEdges[] = {{{250, 196, 88}, 3}, {{251, 202, 106}, 3}, {{252, 210, 121}, 2}, {{229, 151, 0}, 2}};
const EdgePen kFocusEdges[] = {{Qt::black, 3}, {Qt::black, 3}, {Qt::black, 2}, {Qt::black, 2}};

const QColor kLightFace(222, 223, 236);

} // namespace

CXPStyleButton::CXPStyleButton(QWidget* parent) : QAbstractButton(parent), m_font(UiFont(16, 900)) {}

void CXPStyleButton::SetTextColors(COLORREF first, COLORREF second)
{
    m_captionColours = {FromColorRef(first), FromColorRef(second)};
    update();
}

void CXPStyleButton::SetFaceColors(COLORREF first, COLORREF second)
{
    m_faces = {FromColorRef(first), FromColorRef(second)};
}

void CXPStyleButton::SetColorFlag(bool first)
{
    m_colorFlag = first;
    update();
}

void CXPStyleButton::SetCaptionFlag(bool white)
{
    m_captionColour = white ? 0xFFFFFF : 0x0000FF;
    update();
}

// i runs from 0 at the top to 63 at the bottom. Example, i = 63: off hover the colour is 234, 234
// with blue 243, or blue 240 when pressed; on hover it is 240, 240 with blue 243, or blue 234 when
// pressed.
QColor CXPStyleButton::GradientColour(int i, bool hover, bool pressedLook)
{
    if (!hover) {
        const int rg = 255 - i / 3;
        return QColor(rg, rg, pressedLook ? 255 - i / 4 : 255 - i / 5);
    }
    const int rg = 255 - i / 4;
    return QColor(rg, rg, pressedLook ? 255 - i / 3 : 255 - i / 5);
}

void CXPStyleButton::DrawGradientFace(QPainter& p, const QRect& r)
{
    if (r.height() <= 0)
        return;
    const bool pressed = PressedLook();
    // The loop paints two rows past the bottom and two columns past the right; there i would pass
    // 63 and is held at 63. With height 20, row 10 gets i = 10 * 63 / 20 = 31.
    for (int y = r.top(); y < r.top() + r.height() + 2; ++y) {
        const int i = std::min(63, (y - r.top()) * 63 / r.height());
        p.fillRect(QRect(r.left(), y, r.width() + 2, 1), GradientColour(i, m_hover, pressed));
    }
}

void CXPStyleButton::DrawEdges(QPainter& p, const QRect& r)
{
    // Focus gives black edges and a dotted rectangle only while the pointer is away; under the
    // pointer the coloured edges show.
    const bool focusLook = hasFocus() && !m_hover;
    const EdgePen* pens = focusLook ? kFocusEdges : kEdges;
    // Rectangle edges as the right and bottom lie one past the last pixel.
    const int left = r.left();
    const int top = r.top();
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    const QLine lines[] = {
        {left, bottom - 1, left, top + 1},
        {right - 1, bottom - 1, right - 1, top},
        {left - 1, top, right - 1, top},
        {left, bottom, right - 1, bottom},
    };
    // save and restore give the caller back its pen and brush.
    p.save();
    for (int k = 0; k < 4; ++k) {
        p.setPen(QPen(pens[k].colour, pens[k].width));
        p.drawLine(lines[k]);
    }
    if (focusLook) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

void CXPStyleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The light look draws no caption; only the solid look below draws text.
    if (!m_solid) {
        p.fillRect(r, m_hover ? QColor(Qt::white) : kLightFace);
        DrawGradientFace(p, r);
        if (m_hover || hasFocus())
            DrawEdges(p, r);
        return;
    }
    // The solid face covers the whole rectangle, frame included.
    p.fillRect(r, FaceColour());
    p.setFont(m_font);
    // A held button shifts its caption one pixel right and down.
    const QRect textRect = isDown() ? r.translated(1, 1) : r;
    if (!isEnabled()) {
        // Embossed, as a disabled caption is drawn.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(textRect.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, text());
        p.setPen(palette().color(QPalette::Dark));
    } else {
        p.setPen(CaptionTextColour());
    }
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void CXPStyleButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CXPStyleButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
