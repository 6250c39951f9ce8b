// An edit box that takes only single-byte characters of one class from the keyboard: mode 0 letters and
// digits, mode 1 also '.' and space, mode 2 any single-byte character.
#pragma once

#include <QLineEdit>

class CEnglishEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CEnglishEdit(QWidget* parent = nullptr);

    void SetFilterMode(int mode) { m_mode = mode; }
    int FilterMode() const { return m_mode; }
    // Whether a typed character gets into the edit in the current mode.
    bool Accepts(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_mode = 0;
};
