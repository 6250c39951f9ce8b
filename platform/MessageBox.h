// Message boxes go through a replaceable notifier, so an offscreen test records them instead of blocking.
//
// One box is open at a time, in the order asked for, and none is lost. Boxes come from timers, the link and
// the desktop's answers as well as from the user, so one can be asked for while another is open:
// - a notice (a box whose answer nobody reads: OK alone, or the link error's OK and Cancel) waits its turn
//   and its caller goes on at once; it can hear when the user closed it;
// - a question waits for its turn and for the user's answer, and gets it as soon as the user gives it;
// - a box whose parent is gone by its turn, or going at that moment, is shown without it; an application
//   exit ends every wait and takes back the questions that waited.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

enum class MbIcon { None, Information, Warning, Stop, Question };

class CNotifier
{
public:
    virtual ~CNotifier() = default;
    // A question: shows a box and returns the button pressed.
    virtual QMessageBox::StandardButton Show(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                                             QMessageBox::StandardButtons buttons) = 0;
    // A notice: shows a box whose answer nobody reads and calls `closed`, when given, once it is closed. Unless
    // replaced, it is shown as a question and `closed` follows.
    virtual void Tell(QWidget* parent, const QString& text, const QString& caption, MbIcon icon,
                      QMessageBox::StandardButtons buttons, std::function<void()> closed);
};

// The notifier in use; the default shows real QMessageBoxes as described above.
CNotifier& Notifier();
// Replaces the notifier (tests); returns the one it replaced.
std::unique_ptr<CNotifier> SetNotifier(std::unique_ptr<CNotifier> notifier);

// An empty caption gives the program's title. A box with OK alone is a notice: it returns OK at once.
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, MbIcon icon = MbIcon::None,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       const QString& caption = QString());
// Picks the English or Chinese text by g_nLanguage (0 English, anything else Chinese).
QMessageBox::StandardButton MessageBox2(QWidget* parent, const char* english, const char* chinese,
                                        MbIcon icon = MbIcon::None,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// A notice, with the program's title, whatever its buttons: the caller goes on at once and `closed`, when
// given, is called once the user closed it. The boxes `closed` asks for continue the closed one: they come
// next, in the order asked, before the boxes asked for meanwhile, also those it asks for after waiting for
// the answer to a question of its own; no other box comes between them.
void Notice(QWidget* parent, const QString& text, MbIcon icon = MbIcon::None,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok, std::function<void()> closed = {});
void Notice2(QWidget* parent, const char* english, const char* chinese, MbIcon icon = MbIcon::None,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok, std::function<void()> closed = {});
