#include "controls/DropWnd.h"

#include "controls/DropListBox.h"
#include "platform/CtrlId.h"

#include <QCursor>
#include <QMouseEvent>

CDropWnd::CDropWnd(QWidget* owner) : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    setFrameShape(QFrame::NoFrame);
    m_list = new CDropListBox(this);
    SetCtrlId(m_list, 1825);
    setFocusProxy(m_list);
    connect(m_list, &CDropListBox::Picked, this, [this](int index) {
        hide();
        emit Picked(index);
    });
    connect(m_list, &CDropListBox::KeyMoved, this, &CDropWnd::OnKeyMoved);
    connect(m_list, &CDropListBox::Cancelled, this, &QWidget::hide);
    hide();
}

void CDropWnd::ShowAt(const QRect& globalRect)
{
    setGeometry(globalRect);
    m_list->RestoreHighlight();
    show();
    m_list->setFocus(Qt::PopupFocusReason);
}

void CDropWnd::OnKeyMoved(int index)
{
    // A key that moves the highlight counts as a pick only while the pointer rests on the list;
    // otherwise the list closes and keeps its selection.
    if (m_list->IsHeader(index))
        return;
    const bool inside = geometry().contains(QCursor::pos());
    hide();
    if (inside)
        emit Picked(index);
}

void CDropWnd::mousePressEvent(QMouseEvent* event)
{
    // A click on the owner closes the list; it must not reach the owner and open it again.
    if (QWidget* owner = Owner()) {
        const QRect ownerRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        if (ownerRect.contains(event->globalPosition().toPoint()))
            owner->setAttribute(Qt::WA_NoMouseReplay);
    }
    QFrame::mousePressEvent(event);
}

void CDropWnd::hideEvent(QHideEvent* event)
{
    m_list->RestoreHighlight();
    QFrame::hideEvent(event);
}

void CDropWnd::resizeEvent(QResizeEvent* event)
{
    m_list->setGeometry(rect());
    QFrame::resizeEvent(event);
}
