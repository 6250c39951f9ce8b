// A modal box that opens while the left mouse button is held on a widget takes the mouse: the window it
// blocks never gets the release, and Qt tells each of that window's widgets so with QEvent::WindowBlocked
// instead. Left alone, a drag would go on following the pointer after the box, a held arrow would go on
// repeating and a button would stay down. CHeldPress watches every left press in the application and, when
// a box blocks the window of the widget holding one, gives that widget the release it will never get, so
// it ends its gesture by its own release handling, once: a button, and an item view's cells, get it off
// themselves and click nothing; anything else gets it where the pointer was last seen on it.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QCoreApplication;
class QMouseEvent;
class QWidget;

class CHeldPress final : public QObject
{
    Q_OBJECT
public:
    // Puts the watcher on the application's event filters, once; it lives as long as the application.
    static void Install(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CHeldPress(QCoreApplication& app);

    void OnPress(QWidget* receiver, const QMouseEvent& press);
    void GiveRelease();

    QPointer<QWidget> m_held; // the widget that took the held press
    QPointF m_last;           // where the pointer was last seen on it
};
