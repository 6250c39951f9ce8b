/*
 * Implements a skinned combo-box button whose drop list is a CDropWnd child made by
 * CreateDropList. Until that call, the list operations do nothing, the count reads 0 and the
 * selection reads -1. The caption mirrors the list's selected item. SetCurSel changes it silently,
 * while a pick from the list or a full wheel notch changes it and posts WM_DROPLIST_SELCHANGE
 * (notify id, index) to the parent widget. At paint time, the bitmap and text colour are chosen
 * from the enabled, hover, blocked and marked state.
 */
#include "controls/ComBoxBtn.h"

#include "controls/DropListBox.h"
#include "platform/CtrlId.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kCaptionFontHeight = 14; // character cell, also the list's item height
}

CComBoxBtn::CComBoxBtn(QWidget* parent)
        : QAbstractButton(parent), m_normalFont(UiFont(kCaptionFontHeight)), m_hoverFont(UiFont(kCaptionFontHeight))
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void CComBoxBtn::SetBitmaps(UINT normal, UINT hover)
{
    m_normalBitmap = normal;
    m_hoverBitmap = hover;
    // A missing normal bitmap leaves the size unchanged.
    const QPixmap pm = Bitmap(normal);
    if (!pm.isNull())
        resize(pm.size());
}

void CComBoxBtn::SetTextColors(COLORREF normal, COLORREF hover)
{
    m_normalColour = normal;
    m_hoverColour = hover;
}

void CComBoxBtn::SetMarked(bool marked)
{
    if (marked != m_marked) {
        m_marked = marked;
        update();
    }
}

void CComBoxBtn::SetMarkedLook(UINT bitmapId, COLORREF colour)
{
    m_markedBitmap = bitmapId;
    m_markedColour = colour;
}

void CComBoxBtn::SetFonts(const QFont& normal, const QFont& hover)
{
    m_normalFont = normal;
    m_hoverFont = hover;
}

bool CComBoxBtn::CreateDropList(QWidget*, UINT notifyId)
{
    // The width is taken now. Resizing the button later does not widen the list until this is
    // called again.
    m_dropWidth = width();
    // Repeated calls reuse the pop-up and its single connection and only refresh the font and
    // notify id.
    if (!m_drop) {
        m_drop = new CDropWnd(this); // a child of the button: destroyed with it
        connect(m_drop, &CDropWnd::Picked, this, &CComBoxBtn::OnPicked);
    }
    // The caption font height doubles as the list's item height.
    m_drop->List()->SetListFont(m_normalFont, kCaptionFontHeight);
    m_notifyId = notifyId;
    return true;
}

CDropListBox* CComBoxBtn::List() const { return m_drop ? m_drop->List() : nullptr; }

void CComBoxBtn::AddString(const QString& text)
{
    if (m_drop)
        m_drop->List()->AddString(text);
}

void CComBoxBtn::InsertString(int index, const QString& text)
{
    if (m_drop)
        m_drop->List()->InsertString(index, text);
}

void CComBoxBtn::ResetContent()
{
    if (m_drop)
        m_drop->List()->ResetContent();
}

int CComBoxBtn::GetCount() const { return m_drop ? m_drop->List()->GetCount() : 0; }

void CComBoxBtn::SetCurSel(int index)
{
    if (!m_drop)
        return;
    CDropListBox* list = m_drop->List();
    list->SetSelIndex(index);
    // Reads the selection back instead of using index, so an out-of-range index clears the
    // caption.
    setText(list->GetSelIndex() >= 0 ? list->GetText(list->GetSelIndex()) : QString());
    repaint();
}

int CComBoxBtn::GetCurSel() const { return m_drop ? m_drop->List()->GetSelIndex() : -1; }

void CComBoxBtn::SetStepsBlocked(bool blocked)
{
    if (blocked == m_stepsBlocked)
        return;
    m_stepsBlocked = blocked;
    m_wheelSum = 0; // a part notch from before is not a step to finish later
    update();
}

UINT CComBoxBtn::CurrentBitmap() const
{
    if (!isEnabled())
        return m_disabledBitmap;
    return m_hover ? m_hoverBitmap : m_normalBitmap;
}

QColor CComBoxBtn::CurrentTextColour() const
{
    // Disabled and blocked share the disabled colour. Otherwise hover wins over the marked colour.
    if (!isEnabled() || m_stepsBlocked)
        return FromColorRef(m_disabledColour);
    if (m_hover)
        return FromColorRef(m_hoverColour);
    return FromColorRef(m_marked ? m_markedColour : m_normalColour);
}

QSize CComBoxBtn::sizeHint() const
{
    const QPixmap pm = Bitmap(m_normalBitmap);
    return pm.isNull() ? QSize(100, 22) : pm.size();
}

void CComBoxBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap pm = Bitmap(CurrentBitmap());
    if (pm.isNull())
        p.fillRect(rect(), palette().color(QPalette::Button));
    else
        p.drawPixmap(rect(), pm);
    if (text().isEmpty())
        return;
    p.setFont(isEnabled() && m_hover ? m_hoverFont : m_normalFont);
    p.setPen(CurrentTextColour());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

QRect CComBoxBtn::DropRect() const
{
    const int count = GetCount();
    const int itemHeight = m_drop ? m_drop->List()->ItemHeight() : kCaptionFontHeight;
    int height = kDropHeightLimit;
    // The list is as tall as its items, up to 130 pixels. With no items it still opens 130 high.
    // For example, 5 items of 14 give 70, while 12 items give 168, which is over the limit, so
    // 130.
    if (count > 0 && count * itemHeight < kDropHeightLimit)
        height = count * itemHeight;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const int bottom = topLeft.y() + this->height(); // exclusive
    const QScreen* s = screen();
    const QRect work = s ? s->availableGeometry() : QRect();
    // The list shares the button's last pixel row; near the bottom of the work area it opens above.
    if (s && bottom + height > work.y() + work.height())
        return QRect(topLeft.x(), topLeft.y() - height, m_dropWidth, height);
    // Below the button, the rect starts on the button's last row and is one pixel taller to cover
    // it. Above, it ends just over the button's top. For a button at y 500, 22 high, with a
    // 70-pixel list, the list spans rows 521 to 591.
    return QRect(topLeft.x(), bottom - 1, m_dropWidth, height + 1);
}

void CComBoxBtn::OpenList()
{
    if (m_drop)
        m_drop->ShowAt(DropRect());
}

void CComBoxBtn::mousePressEvent(QMouseEvent* event)
{
    // A press drops the hover look. Enter, or a later move inside, brings it back.
    m_hover = false;
    if (event->button() == Qt::LeftButton && m_drop) {
        if (m_drop->IsShown())
            m_drop->hide();
        else
            OpenList();
    }
    update();
    QAbstractButton::mousePressEvent(event);
    // The open list takes the mouse, so the release never comes back here.
    if (m_drop && m_drop->IsShown())
        setDown(false);
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hover && rect().contains(event->position().toPoint())) {
        m_hover = true;
        update();
    }
    const QPoint pos = event->position().toPoint();
    // With hover focus on, each new pointer position sends WM_COMBOBTN_MOUSEMOVE (held buttons,
    // control id) to the parent, unless the list is open or the button has focus. Repeated events
    // at the same point send nothing.
    if (m_hoverFocus && pos != m_lastMouse) {
        m_lastMouse = pos;
        if (!(m_drop && m_drop->IsShown()) && !hasFocus())
            SendWinMessage(parentWidget(), WM_COMBOBTN_MOUSEMOVE, static_cast<WPARAM>(event->buttons().toInt()),
                           CtrlId(this));
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CComBoxBtn::enterEvent(QEnterEvent* event)
{
    if (!m_hover) {
        m_hover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void CComBoxBtn::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CComBoxBtn::focusOutEvent(QFocusEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void CComBoxBtn::OnPicked(int index)
{
    // Reached only through the pop-up's Picked signal, so m_drop exists here.
    CDropListBox* list = m_drop->List();
    setText(list->GetText(index));
    m_hover = true;
    list->SetSelIndex(index);
    repaint();
    PostWinMessage(parentWidget(), WM_DROPLIST_SELCHANGE, m_notifyId, index);
}

void CComBoxBtn::wheelEvent(QWheelEvent* event)
{
    const int count = GetCount();
    if (count == 0 || m_stepsBlocked) // nothing to step through, or not from here yet
        return;
    // Deltas add up to one notch of 120 either way, and the clamp limits a large delta to one
    // step. Two events of -60 step down once, and one -240 also steps once.
    m_wheelSum = std::clamp(m_wheelSum + event->angleDelta().y(), -120, 120);
    const int sel = GetCurSel();
    // With nothing selected (sel -1), a notch either way lands on item 0.
    int index = sel;
    if (m_wheelSum == -120) // towards the user: down the list
        index = std::min(sel + 1, count - 1);
    else if (m_wheelSum == 120)
        index = std::max(sel - 1, 0);
    else
        return;
    // The sum resets only after a full notch, so part notches carry over to later events.
    m_wheelSum = 0;
    SetCurSel(index);
    // Posts even when the index stayed put at an end of the list.
    PostWinMessage(parentWidget(), WM_DROPLIST_SELCHANGE, m_notifyId, index);
}
