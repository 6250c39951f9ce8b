/*
 * Forwards three window messages that reach the view (slider moving, slider changed, drop-list
 * selection) to the view's handlers, and stores each handler's return value as the message result.
 * The constructor installs the filter on the view itself.
 */
#include "app/BarMessageFilter.h"

#include "app/AudioView.h"
#include "controls/BitmapSlider.h"
#include "controls/DropWnd.h"
#include "platform/WinMessage.h"

CBarMessageFilter::CBarMessageFilter(CAudioView* view) : m_pView(view) { view->installEventFilter(this); }

bool CBarMessageFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Other watched objects and other event types pass through untouched; returning false lets the
    // view process them as usual.
    if (watched != m_pView || event->type() != WinMessageEvent::EventType())
        return false;
    auto* message = static_cast<WinMessageEvent*>(event);
    switch (message->msg) {
    case WM_SLIDER_MOVING: message->result = m_pView->OnSliderMoving(message->wParam, message->lParam); return true;
    case WM_SLIDER_CHANGED: message->result = m_pView->OnSliderChanged(message->wParam, message->lParam); return true;
    case WM_DROPLIST_SELCHANGE:
        message->result = m_pView->OnSourceSelected(message->wParam, message->lParam);
        return true;
    default: return false;
    }
}
