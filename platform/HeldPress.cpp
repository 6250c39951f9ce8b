#include "platform/HeldPress.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

CHeldPress::CHeldPress(QWidget* control, Release where) : QObject(control), m_control(control), m_where(where)
{
    control->installEventFilter(this);
}

void CHeldPress::Watch(QWidget* control, Release where)
{
    if (control)
        new CHeldPress(control, where); // owned by the control
}

bool CHeldPress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        m_last = mouse->position();
        if (mouse->button() == Qt::LeftButton && event->type() != QEvent::MouseMove)
            m_held = event->type() != QEvent::MouseButtonRelease;
        break;
    }
    case QEvent::WindowBlocked:
        if (m_held) {
            m_held = false;
            const QPointF at = m_where == Release::Away ? QPointF(-1, -1) : m_last;
            QMouseEvent release(QEvent::MouseButtonRelease, at, m_control->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_control, &release);
        }
        break;
    default: break;
    }
    return false;
}
