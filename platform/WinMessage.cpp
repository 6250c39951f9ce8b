#include "platform/WinMessage.h"

#include <QCoreApplication>

WinMessageEvent::WinMessageEvent(UINT m, WPARAM w, LPARAM l)
    : QEvent(EventType()), msg(m), wParam(w), lParam(l)
{
}

QEvent::Type WinMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostWinMessage(QObject* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (target)
        QCoreApplication::postEvent(target, new WinMessageEvent(msg, wParam, lParam));
}

LRESULT SendWinMessage(QObject* target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return 0;
    WinMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.result;
}
