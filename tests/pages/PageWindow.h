// A shown, active top-level window for the page control tests: offscreen, focus changes (and with them an
// edit's commit on leaving) happen only in an active window.
#pragma once

#include "res/BitmapSet.h"
#include "support/RecordingNotifier.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

struct PageWindow
{
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit(&window); // somewhere for the focus to go
    NotifierGuard notifier;

    PageWindow()
    {
        InstallBitmapSet();
        window.resize(400, 300);
        elsewhere->setGeometry(300, 260, 80, 20);
    }

    // Shows and activates the window, then gives `w` the focus; false when either did not happen.
    bool ShowAndFocus(QWidget* w)
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        w->setFocus(Qt::OtherFocusReason);
        return w->hasFocus();
    }

    // The boxes posted so far, once the event loop has shown them.
    QStringList Boxes()
    {
        QApplication::processEvents();
        return notifier.rec->Texts();
    }
};
