// A modal box that opens while the left mouse button is held on a control takes the mouse: the window it
// blocks never gets the release, and Qt tells each of that window's widgets so with QEvent::WindowBlocked
// instead. Left alone, a drag would go on following the pointer after the box and a held arrow would go on
// repeating. CHeldPress watches one control and, when a box blocks its window mid-press, gives it the
// release it will never get, so the control ends its gesture by its own release handling, once.
#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

class CHeldPress : public QObject
{
public:
    enum class Release {
        AtPointer, // where the pointer was last seen on the control: a drag or a held arrow ends there
        Away,      // off the control: a button comes up without clicking
    };

    // Watches `control` for as long as it lives (the watcher is its child).
    static void Watch(QWidget* control, Release where = Release::AtPointer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CHeldPress(QWidget* control, Release where);

    QWidget* m_control;
    Release m_where;
    bool m_held = false;
    QPointF m_last;
};
