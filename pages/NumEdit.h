// The edit through which the pages show and type a parameter: it holds an integer index, shows it by its
// display kind (NumEditCodec.h) and reads typed text back when the user leaves the box or presses Enter.
// Only user input notifies (userChanged, the parent's WM_COMMAND code 0); the setters are silent. An
// "Out of Range" box is posted, never shown inside the focus change.
#pragma once

#include "pages/NumEditCodec.h"

#include <QLineEdit>
#include <QPointer>

class CNumEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    // Store only; the text follows at the next SetValue or UpdateText.
    void SetRange(int min, int max);
    void SetStep(double step);
    void SetOffset(double offset);
    // Stores the kind and shows the index by it.
    void SetKind(int kind);
    int GetKind() const { return m_format.kind; }
    const NumFormat& Format() const { return m_format; }

    // Shows `index` when it lies within the range and returns true; otherwise changes nothing.
    bool SetValue(int index);
    // The index, after reading typed text silently (a Q outside its bounds posts the message).
    int GetValue();
    // The index as last set or read, without reading typed text.
    int Index() const { return m_index; }
    // The user typed since the text was last set or read.
    bool IsModified() const { return m_modified; }
    // The user typed since the text was last set, read or taken by Enter or leaving the box.
    bool IsTyping() const { return m_typing; }
    // Takes text still being typed as leaving the box does: its bounds, its message and the notification.
    // Nothing happens when nothing is being typed.
    void TakeTyping();

    // Writes the text of the index; kinds without a text of their own keep theirs.
    virtual void UpdateText();
    // Text the page writes itself (the kinds without one); silent, and longer than the typing limit if need be.
    void SetWindowText(const QString& text);

    static constexpr int kMaxTyped = 9;

    // What the user is typing: the text, the cursor and the selection.
    struct Typing
    {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    Typing TypingNow() const;
    // Puts back text the user was typing, still to be taken by Enter or leaving the box. Silent.
    void ResumeTyping(const Typing& typing);

signals:
    // The user's value was taken: leaving the box or Enter, after the text was edited.
    void userChanged();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Leave();
    void RepaintAround();

    NumFormat m_format;
    int m_index = 0;
    bool m_modified = false;
    bool m_typing = false;
};

// Keeps what the user is typing in a numeric edit inside `area` (the focused one, edited and not yet taken)
// while the values around it are set again: the edit shows the same text, cursor and selection afterwards,
// and Enter or leaving the box takes the text as typed. A refresh sets the edit's index silently as usual.
class CTypingKeeper
{
public:
    explicit CTypingKeeper(const QWidget* area);
    ~CTypingKeeper();
    CTypingKeeper(const CTypingKeeper&) = delete;
    CTypingKeeper& operator=(const CTypingKeeper&) = delete;

private:
    QPointer<CNumEdit> m_edit;
    CNumEdit::Typing m_typing;
};

// Shows a message box once the event loop is back, so no modal loop runs inside a focus change or a
// mouse handler. The text is taken now, in the language of now.
void PostMessageBox(QWidget* owner, const QString& text);
