// The dialogs and pages never close on Enter or Escape: the key takes the focus to the window itself, so a
// value being typed commits and the window stays.
#pragma once

#include <QKeyEvent>
#include <QWidget>

// True when `event` was one of those keys and has been taken.
inline bool TakeDialogKey(QWidget* window, QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    window->setFocus();
    event->accept();
    return true;
}
