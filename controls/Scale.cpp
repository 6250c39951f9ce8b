#include "controls/Scale.h"

#include "platform/CtrlId.h"
#include "platform/Resources.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CScale::CScale(QWidget* parent) : QWidget(parent) {}

int CScale::LoadBitmaps(UINT background, UINT thumb, UINT thumbPressed)
{
    if (m_loaded)
        return -1;
    QPixmap bg = Bitmap(background);
    const QPixmap th = Bitmap(thumb);
    const QPixmap pressed = Bitmap(thumbPressed);
    if (bg.isNull() || th.isNull() || pressed.isNull())
        return -1;
    bg.setMask(bg.createMaskFromColor(FromColorRef(kScaleKeyColour), Qt::MaskInColor));
    m_background = bg;
    m_thumb = th;
    m_thumbPressed = pressed;
    m_loaded = true;
    update();
    return 0;
}

int CScale::SetScale(short range, short lower, short offset)
{
    m_range = range;
    m_lower = lower;
    m_offset = offset;
    return 0;
}

int CScale::SetBuddyId(UINT id)
{
    m_buddyId = id;
    return 0;
}

int CScale::TravelBottom() const { return m_background.height() - m_thumb.height(); }

int CScale::ThumbYOf(int internal) const
{
    // A scale without a range has no travel to spread values over: its thumb rests at the offset.
    if (m_range == 0)
        return m_offset;
    return m_offset + internal * (TravelBottom() - m_offset) / m_range;
}

int CScale::SetValue(int value)
{
    m_internal = m_range - value;
    m_thumbY = ThumbYOf(m_internal);
    update();
    return 0;
}

void CScale::SetBkColor(COLORREF colour)
{
    m_eraseColour = colour;
    update();
}

QString CScale::DbText(int internal)
{
    const double db = -static_cast<double>(internal);
    return QString::asprintf(internal >= 0 ? "%2.1fdB" : "+%2.1fdB", db == 0.0 ? 0.0 : db);
}

void CScale::ShowInBuddy()
{
    if (m_buddyId == 0 || parentWidget() == nullptr)
        return;
    for (QWidget* w : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (CtrlId(w) == static_cast<int>(m_buddyId)) {
            // Any control with a text property will do, as any window takes a window text.
            w->setProperty("text", DbText(m_internal));
            return;
        }
    }
}

void CScale::Notify()
{
    PostWinMessage(parentWidget(), WM_SCALE_CHANGED, static_cast<WPARAM>(CtrlId(this)), m_internal);
}

void CScale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FromColorRef(m_eraseColour));
    if (!m_loaded)
        return;
    p.drawPixmap(rect(), m_background);
    p.drawPixmap(m_thumbX, m_thumbY, m_pressed ? m_thumbPressed : m_thumb);
}

void CScale::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int y = static_cast<int>(event->position().y());
    m_pressed = 1;
    m_dragging = true;
    m_lastY = y;
    const int before = m_internal;
    if (y <= m_thumbY)
        m_internal = std::max(m_internal - 1, -static_cast<int>(m_lower));
    else
        m_internal = std::min(m_internal + 1, static_cast<int>(m_range));
    // A step moves the thumb and the read-out with the value, as a drag does.
    if (m_internal != before) {
        m_thumbY = ThumbYOf(m_internal);
        ShowInBuddy();
    }
    update();
    Notify();
}

void CScale::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int y = static_cast<int>(event->position().y());
    m_thumbY += y - m_lastY;
    m_lastY = y;
    const int bottom = TravelBottom();
    const int span = bottom - m_offset;
    // The highest the thumb goes: -lower's pixel; at the offset itself when there is no range.
    const int top = m_range != 0 ? m_offset - m_lower * span / m_range : m_offset;
    if (m_thumbY > bottom) {
        m_thumbY = bottom;
        m_internal = m_range;
    } else if (m_thumbY >= top) {
        // span is 0 only when the thumb can stand nowhere but at the offset, where the value is 0.
        m_internal = span != 0 ? (m_thumbY - m_offset) * m_range / span : 0;
    } else {
        m_thumbY = top;
        m_internal = m_range != 0 ? -m_lower : 0;
    }
    ShowInBuddy();
    Notify();
    update();
}

void CScale::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_pressed = 0;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}
