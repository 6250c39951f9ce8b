#include "platform/HeldPress.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

CHeldPress::CHeldPress(QCoreApplication& app) : QObject(&app) { app.installEventFilter(this); }

void CHeldPress::Install(QCoreApplication& app)
{
    if (app.findChild<CHeldPress*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new CHeldPress(app); // owned by the application
}

bool CHeldPress::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && watched->isWidgetType())
            OnPress(static_cast<QWidget*>(watched), *mouse);
        break;
    }
    case QEvent::MouseMove:
        if (watched == m_held.data())
            m_last = static_cast<const QMouseEvent*>(event)->position();
        break;
    case QEvent::MouseButtonRelease:
        // Wherever it went (a pop-up opened by the press takes it), the press it ends is over.
        if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_held = nullptr;
        break;
    case QEvent::WindowBlocked:
        if (m_held && watched == m_held.data())
            GiveRelease();
        break;
    default: break;
    }
    return false;
}

void CHeldPress::OnPress(QWidget* receiver, const QMouseEvent& press)
{
    // Qt hands a press first to the deepest widget under the pointer (the window system's own event) and
    // then, while it is ignored, a copy to each parent in turn. The release would reach that first widget
    // and travel up the same way, so the first one is kept.
    const bool passedUp = !press.spontaneous() && m_held && receiver->isAncestorOf(m_held);
    if (passedUp)
        return;
    m_held = receiver;
    m_last = press.position();
}

void CHeldPress::GiveRelease()
{
    QWidget* widget = m_held;
    m_held = nullptr; // before sending: the release ends the press however the widget answers it
    const QPointF at = qobject_cast<QAbstractButton*>(widget) != nullptr ? QPointF(-1, -1) : m_last;
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}
