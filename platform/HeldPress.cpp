#include "platform/HeldPress.h"

#include <QAbstractButton>
#include <QAbstractItemView>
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
    // Qt hands a press first to the deepest widget under the pointer and then, while it is ignored, a copy
    // to each parent in turn: the last one to get it took it, and holds the press.
    m_held = receiver;
    m_last = press.position();
}

void CHeldPress::GiveRelease()
{
    QWidget* widget = m_held;
    m_held = nullptr; // before sending: the release ends the press however the widget answers it
    // A button, or a cell of an item view, that the release reached where it was pressed would be clicked.
    const auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
    const bool clicks = qobject_cast<QAbstractButton*>(widget) != nullptr || (view && view->viewport() == widget);
    const QPointF at = clicks ? QPointF(-1, -1) : m_last;
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}
