/*
 * The button keeps six bitmap ids, a checked flag and two pointer flags, m_hover and m_down. The
 * enter, leave, move, press and release handlers update those flags, and CurrentBitmap reads them
 * to pick what paintEvent draws. The checked flag picks the checked set of bitmaps, and hover and
 * down pick normal, hover or pressed within it. SetSound and SetHoverSound request no repaint.
 */
#include "controls/XPButton.h"

#include "platform/Fonts.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CXPButton::CXPButton(QWidget* parent) : QAbstractButton(parent), m_font(UiFont(16, 400))
{
    // With tracking on, moves arrive even with no button held, so mouseMoveEvent keeps m_hover in
    // step with the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void CXPButton::SetBitmap(State state, UINT id)
{
    m_bitmaps[state] = id;
    update();
}

void CXPButton::SetChecked(bool checked)
{
    m_checked = checked;
    update();
}

void CXPButton::SetTextColor(COLORREF c)
{
    m_textColor = c;
    update();
}

void CXPButton::SetCheckedTextColor(COLORREF c)
{
    m_checkedTextColor = c;
    update();
}

void CXPButton::SetSpareColor(COLORREF c)
{
    m_spareColor = c;
    update();
}

void CXPButton::SetSound(int source, const QString& name)
{
    m_soundSource = source;
    m_soundName = name;
}

void CXPButton::SetHandCursor(bool on)
{
    m_handCursor = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

UINT CXPButton::CurrentBitmap() const
{
    if (std::find(m_bitmaps.begin(), m_bitmaps.end(), 0u) != m_bitmaps.end())
        return 0;
    // The pressed look needs the pointer over the button as well as the button held.
    if (!m_hover)
        return m_bitmaps[m_checked ? Checked : Normal];
    if (m_down)
        return m_bitmaps[m_checked ? CheckedPressed : Pressed];
    return m_bitmaps[m_checked ? CheckedHover : Hover];
}

void CXPButton::Beep() { QApplication::beep(); }

void CXPButton::paintEvent(QPaintEvent*)
{
    const UINT id = CurrentBitmap();
    if (id == 0)
        return;
    QPainter p(this);
    p.drawPixmap(rect(), Bitmap(id)); // stretched to the button; the button keeps its size
    const QString caption = text();
    if (caption.isEmpty())
        return;
    p.setFont(m_font);
    p.setPen(FromColorRef(m_checked ? m_checkedTextColor : m_textColor));
    // The caption keeps 5 pixels clear on each side and is cut with an ellipsis when it is wider
    // than what is left.
    const QRect r = rect().adjusted(5, 0, -5, 0);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, p.fontMetrics().elidedText(caption, Qt::ElideRight, r.width()));
}

void CXPButton::OnEnter()
{
    // This early return stops repeated enter and move events from repainting again or beeping more
    // than once per entry.
    if (m_hover)
        return;
    m_hover = true;
    update();
    if (m_hoverSound && m_soundSource != 0 && m_soundName.isEmpty())
        Beep();
}

void CXPButton::mousePressEvent(QMouseEvent* event)
{
    // Only the left button changes the look; every other button still reaches the base handler.
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CXPButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = false;
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CXPButton::mouseMoveEvent(QMouseEvent* event)
{
    // While the button is held Qt keeps sending moves here, also from outside: leaving shows the
    // unpressed look, coming back the pressed one.
    if (rect().contains(event->position().toPoint())) {
        OnEnter();
    } else if (m_hover) {
        m_hover = false;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CXPButton::enterEvent(QEnterEvent* event)
{
    OnEnter();
    QAbstractButton::enterEvent(event);
}

void CXPButton::leaveEvent(QEvent* event)
{
    // Leaving clears hover but not m_down, so a held button shows its unpressed look until the
    // pointer comes back.
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
