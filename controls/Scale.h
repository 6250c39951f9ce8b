// A fader drawn from a background bitmap (its key colour, RGB 153, 204, 204, shows the erase colour) and
// a thumb bitmap that a drag moves up and down, with an optional dB read-out in a sibling control.
// Internal value 0 sits at the offset pixel, the range at the bottom of the travel, -lower above the
// offset; GetValue is range - internal. User input posts WM_SCALE_CHANGED to the parent
// (wParam = control id, lParam = internal value); SetValue never does.
#pragma once

#include "platform/Color.h"
#include "platform/WinMessage.h"

#include <QPixmap>
#include <QWidget>

inline constexpr UINT WM_SCALE_CHANGED = WM_USER + 9000;
inline constexpr COLORREF kScaleKeyColour = 0xCCCC99;

class CScale : public QWidget
{
    Q_OBJECT
public:
    explicit CScale(QWidget* parent = nullptr);

    // 0, or -1 when the bitmaps are already loaded or one of them does not exist.
    int LoadBitmaps(UINT background, UINT thumb, UINT thumbPressed);
    void SetThumbX(int x)
    {
        m_thumbX = x;
        update();
    }
    int ThumbX() const { return m_thumbX; }
    int SetScale(short range, short lower, short offset);
    // The id of the sibling control that shows the value in dB; 0 for none.
    int SetBuddyId(UINT id);
    int SetValue(int value);
    int GetValue() const { return m_range - m_internal; }
    void SetBkColor(COLORREF colour);

    int Internal() const { return m_internal; }
    int ThumbY() const { return m_thumbY; }
    // The bottom of the thumb's travel: background height - thumb height.
    int TravelBottom() const;
    bool IsDragging() const { return m_dragging; }
    bool IsPressed() const { return m_pressed != 0; }

    // The read-out of an internal value: "-50.0dB", "+20.0dB", "0.0dB".
    static QString DbText(int internal);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The thumb's top for an internal value.
    int ThumbYOf(int internal) const;
    void ShowInBuddy();
    void Notify();

    QPixmap m_background; // key colour already transparent
    QPixmap m_thumb;
    QPixmap m_thumbPressed;
    bool m_loaded = false;
    int m_pressed = 0;
    int m_thumbX = 25;
    int m_thumbY = 48;
    short m_range = 0;
    short m_lower = 0;
    short m_offset = 0;
    int m_internal = 0;
    UINT m_buddyId = 0;
    bool m_dragging = false;
    int m_lastY = 0;
    COLORREF m_eraseColour = 0x0000FF;
};
