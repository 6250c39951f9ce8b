// Clears the upper vector state before each event is handled, so that no handler (a page writing the
// model, a control painting) pays the transition penalty that Qt's AVX routines leave behind them.
#pragma once

#include <QObject>

class CVectorStateFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
