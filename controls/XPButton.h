// A push button painted from one of six bitmaps chosen by its own checked state, the pointer over it and
// the left button held on it, stretched to the button's size, with its caption over the bitmap. It draws
// nothing of its own until all six bitmaps are set. A click reaches the parent as clicked(); clicking
// does not check the button (screens call SetChecked as their selection changes).
#pragma once

#include "platform/Color.h"

#include <QAbstractButton>
#include <QFont>

#include <array>

using UINT = unsigned int;

class CXPButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CXPButton(QWidget* parent = nullptr);

    void SetNormalBitmap(UINT id) { SetBitmap(Normal, id); }
    void SetCheckedBitmap(UINT id) { SetBitmap(Checked, id); }
    void SetPressedBitmap(UINT id) { SetBitmap(Pressed, id); }
    void SetHoverBitmap(UINT id) { SetBitmap(Hover, id); }
    void SetCheckedHoverBitmap(UINT id) { SetBitmap(CheckedHover, id); }
    void SetCheckedPressedBitmap(UINT id) { SetBitmap(CheckedPressed, id); }

    // Never notifies.
    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }

    void SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_textColor; }
    void SetCheckedTextColor(COLORREF c);
    COLORREF GetCheckedTextColor() const { return m_checkedTextColor; }
    // Kept for callers that store a third colour with the button; the drawing does not use it.
    void SetSpareColor(COLORREF c);
    COLORREF GetSpareColor() const { return m_spareColor; }

    // The hover sound plays when the pointer enters: nothing for source 0, the message beep when no
    // sound name is set. A named sound would be a program resource, and the program holds none.
    void SetHoverSound(bool on) { m_hoverSound = on; }
    bool GetHoverSound() const { return m_hoverSound; }
    void SetSound(int source, const QString& name);
    void SetHandCursor(bool on);
    bool IsHovered() const { return m_hover; }
    bool IsDown() const { return m_down; }

    // The bitmap id the current state draws; 0 while any of the six is unset (nothing is drawn).
    UINT CurrentBitmap() const;

protected:
    // The message beep; a seam for tests.
    virtual void Beep();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum State { Normal, Checked, Pressed, Hover, CheckedHover, CheckedPressed, StateCount };

    void SetBitmap(State state, UINT id);
    void OnEnter();

    COLORREF m_textColor = 0xFFFFFF;
    COLORREF m_spareColor = 0xFF00FF;
    COLORREF m_checkedTextColor = 0x0000FF;
    std::array<UINT, StateCount> m_bitmaps{};
    bool m_hoverSound = false;
    bool m_checked = false;
    QFont m_font;
    bool m_handCursor = true;
    bool m_hover = false;
    bool m_down = false;
    QString m_soundName;
    int m_soundSource = 0;
};
