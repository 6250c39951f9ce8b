// A flat bitmap button: one bitmap while the pointer is over it and one while it is away, each with its own
// transparent colour, drawn over the parent, with its text over the picture, an optional border and a pressed
// look that shifts the picture down. A click reaches the parent as clicked().
#pragma once

#include "platform/Color.h"

#include <QAbstractButton>

using UINT = unsigned int;

class CButtonST : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CButtonST(QWidget* parent = nullptr);

    // Pixels of the key colour are not drawn.
    void SetBitmaps(UINT over, COLORREF overKey, UINT away, COLORREF awayKey);
    // Off: the face colour is painted under the picture; on: the parent shows through.
    void DrawTransparent(bool transparent);
    // How far the picture and the text move down while the button is held.
    void SetPressedOffset(int pixels);
    void SetTextColors(COLORREF over, COLORREF away);
    void DrawBorder(bool border);
    // Takes the size of the pointer-away bitmap (of the other one when that is missing).
    void SizeToContent();

    bool IsHover() const { return m_hover; }
    // The bitmap the current state draws.
    UINT CurrentBitmap() const { return m_hover ? m_over : m_away; }
    // The picture of the current state with its key colour made transparent.
    QPixmap CurrentPicture() const;
    int PressedOffset() const { return m_pressedOffset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    UINT m_over = 0;
    UINT m_away = 0;
    COLORREF m_overKey = 0;
    COLORREF m_awayKey = 0;
    COLORREF m_overText = 0;
    COLORREF m_awayText = 0;
    int m_pressedOffset = 0;
    bool m_transparent = false;
    bool m_border = true;
    bool m_hover = false;
};
