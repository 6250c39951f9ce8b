// Message boxes go through a replaceable notifier, so an offscreen test records them instead of blocking.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QWidget;

enum class MbIcon { None, Information, Warning, Stop, Question };

class CNotifier
{
public:
    virtual ~CNotifier() = default;
    // Shows a box and returns the button pressed.
    virtual QMessageBox::StandardButton Show(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                                             QMessageBox::StandardButtons buttons) = 0;
};

// The notifier in use; the default shows a real QMessageBox, one at a time: a box asked for while another is
// open waits until that one is closed.
CNotifier& Notifier();
// Replaces the notifier (tests); returns the one it replaced.
std::unique_ptr<CNotifier> SetNotifier(std::unique_ptr<CNotifier> notifier);

// An empty caption gives the program's title.
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, MbIcon icon = MbIcon::None,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       const QString& caption = QString());
// Picks the English or Chinese text by g_nLanguage (0 English, anything else Chinese).
QMessageBox::StandardButton MessageBox2(QWidget* parent, const char* english, const char* chinese,
                                        MbIcon icon = MbIcon::None,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
