#include "controls/EnglishEdit.h"

#include <QKeyEvent>

CEnglishEdit::CEnglishEdit(QWidget* parent) : QLineEdit(parent) {}

bool CEnglishEdit::Accepts(QChar c) const
{
    const char16_t u = c.unicode();
    if (u >= 0x80) // a double-byte character in the device's code page
        return false;
    if (m_mode == 2)
        return true;
    const bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return alnum || u == 8 || (m_mode == 1 && (u == '.' || u == ' '));
}

void CEnglishEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Keys that edit or move without typing, and the ones the dialog acts on.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: QLineEdit::keyPressEvent(event); return;
    default: break;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const QString text = event->text();
    if (text.isEmpty() && !control) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Typed with Ctrl, a key gives a control character, which the filter drops (in mode 2 it passes).
    if (control) {
        if (m_mode == 2)
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    for (const QChar c : text) {
        if (!Accepts(c)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
