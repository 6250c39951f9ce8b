// Routes the bar controls' window messages (slider moving and moved, drop-list choice) to the view's
// handlers. It watches the view as an event filter, so the view's other message handling stays apart.
#pragma once

#include <QObject>

class CAudioView;

class CBarMessageFilter : public QObject
{
    Q_OBJECT
public:
    // Starts watching `view` at once.
    explicit CBarMessageFilter(CAudioView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CAudioView* m_pView;
};
