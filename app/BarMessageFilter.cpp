#include "app/BarMessageFilter.h"

#include "app/AudioView.h"
#include "platform/WinMessage.h"

namespace {
constexpr UINT kSliderMoving = WM_USER + 9425;
constexpr UINT kSliderChanged = WM_USER + 9426;
constexpr UINT kDropListSelChange = WM_USER + 802;
} // namespace

CBarMessageFilter::CBarMessageFilter(CAudioView* view) : m_pView(view)
{
    view->installEventFilter(this);
}

bool CBarMessageFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pView || event->type() != WinMessageEvent::EventType())
        return false;
    auto* message = static_cast<WinMessageEvent*>(event);
    switch (message->msg)
    {
    case kSliderMoving:
        message->result = m_pView->OnSliderMoving(message->wParam, message->lParam);
        return true;
    case kSliderChanged:
        message->result = m_pView->OnSliderChanged(message->wParam, message->lParam);
        return true;
    case kDropListSelChange:
        message->result = m_pView->OnSourceSelected(message->wParam, message->lParam);
        return true;
    default:
        return false;
    }
}
