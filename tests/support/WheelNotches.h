// Wheel notches over the middle of a widget, sent to it as the pointer's wheel would: positive away from
// the user, negative toward.
#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

inline void WheelNotches(QWidget* w, int notches)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}
