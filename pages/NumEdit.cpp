#include "pages/NumEdit.h"

#include "platform/Language.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kMaxTyped);
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_modified = true;
        m_typing = true;
        RepaintAround();
    });
}

void CNumEdit::SetRange(int min, int max)
{
    m_format.min = min;
    m_format.max = max;
}

void CNumEdit::SetStep(double step) { m_format.step = step; }

void CNumEdit::SetOffset(double offset) { m_format.offset = offset; }

void CNumEdit::SetKind(int kind)
{
    m_format.kind = kind;
    UpdateText();
}

bool CNumEdit::SetValue(int index)
{
    if (index < m_format.min || index > m_format.max)
        return false;
    m_index = index;
    m_modified = false;
    m_typing = false;
    UpdateText();
    RepaintAround();
    return true;
}

int CNumEdit::GetValue()
{
    if (m_modified) {
        const NumParse p = ParseSilently(m_format, text().toStdString(), m_index);
        m_index = p.index;
        m_modified = false;
        m_typing = false;
        if (p.message)
            PostMessageBox(this, LangText("Out of Range", "超出范围"));
    }
    return m_index;
}

void CNumEdit::UpdateText()
{
    if (const auto t = NumText(m_format, m_index))
        SetWindowText(QString::fromStdString(*t));
}

void CNumEdit::SetWindowText(const QString& text)
{
    // The limit is on typing only; a longer text of the page's own must show whole.
    setMaxLength(32767);
    setText(text);
    setMaxLength(std::max<int>(kMaxTyped, static_cast<int>(text.size())));
}

CNumEdit::Typing CNumEdit::TypingNow() const
{
    return {text(), cursorPosition(), selectionStart(), static_cast<int>(selectedText().size())};
}

void CNumEdit::ResumeTyping(const Typing& typing)
{
    setText(typing.text);
    if (typing.selectionStart >= 0)
        setSelection(typing.selectionStart, typing.selectionLength);
    else
        setCursorPosition(typing.cursor);
    m_modified = true;
    m_typing = true;
}

CTypingKeeper::CTypingKeeper(const QWidget* area)
{
    auto* edit = qobject_cast<CNumEdit*>(QApplication::focusWidget());
    if (edit == nullptr || !edit->IsTyping() || !area->isAncestorOf(edit))
        return;
    m_edit = edit;
    m_typing = edit->TypingNow();
}

CTypingKeeper::~CTypingKeeper()
{
    // An edit that lost the focus meanwhile has taken its text already.
    if (m_edit && m_edit->hasFocus())
        m_edit->ResumeTyping(m_typing);
}

void CNumEdit::TakeTyping()
{
    if (!m_typing)
        return;
    Leave();
    RepaintAround();
}

void CNumEdit::Leave()
{
    m_typing = false;
    const NumLeave r = LeaveBox(m_format, text().toStdString(), m_index, m_modified);
    m_index = r.index;
    if (r.clearModified)
        m_modified = false;
    for (int i = 0; i < r.messages; ++i)
        PostMessageBox(this, LangText("Out of Range", "超出范围"));
    if (r.reformat)
        UpdateText();
    if (r.notify)
        emit userChanged();
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu takes the focus only for a moment; the typing goes on after it.
    if (event->reason() != Qt::PopupFocusReason)
        Leave();
    RepaintAround();
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter takes the value and keeps the focus; it never reaches a dialog's default button.
        Leave();
        RepaintAround();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::RepaintAround()
{
    if (QWidget* p = parentWidget())
        p->update(geometry().adjusted(-2, -2, 2, 2));
}

void PostMessageBox(QWidget* owner, const QString& text)
{
    // The owner is the timer's context: a box for a widget that is gone never shows.
    QTimer::singleShot(0, owner, [owner, text] { MessageBox(owner, text); });
}
