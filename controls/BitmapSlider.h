// A slider painted from a channel bitmap and a thumb bitmap, horizontal or vertical (minimum at the left
// or top). It tells its parent of user moves only, by posted messages: WM_SLIDER_MOVING at most every
// 200 ms while a drag changed the position, WM_SLIDER_CHANGED on release, keys and the wheel
// (wParam = control id, lParam = position). SetPos never notifies, and neither does a press that leaves the
// position where it found it: the position shown may be one the parent no longer holds.
#pragma once

#include "controls/SteppingControl.h"
#include "platform/Color.h"
#include "platform/WinMessage.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <optional>

inline constexpr UINT WM_SLIDER_MOVING = WM_USER + 9425;
inline constexpr UINT WM_SLIDER_CHANGED = WM_USER + 9426;

// Key colour meaning "the bitmap's own pixel at (keyX, keyY)".
inline constexpr COLORREF kKeyFromPixel = 0xFF000000u;

class CBitmapSlider : public QWidget, public CSteppingControl
{
    Q_OBJECT
public:
    explicit CBitmapSlider(QWidget* parent = nullptr);

    // Channel id 0 unloads the channel. The control takes the channel's size.
    bool SetChannelBitmaps(UINT channelId, UINT activeId, bool transparent = false, COLORREF keyColour = kKeyFromPixel,
                           int keyX = 0, int keyY = 0);
    bool SetThumbBitmaps(UINT thumbId, UINT activeId, bool transparent = false, COLORREF keyColour = kKeyFromPixel,
                         int keyX = 0, int keyY = 0);

    // The position is not re-clamped to a new range.
    void SetRange(int min, int max, bool redraw = false);
    void SetRangeMin(int min, bool redraw = false);
    void SetRangeMax(int max, bool redraw = false);
    int GetRangeMin() const { return m_min; }
    int GetRangeMax() const { return m_max; }
    void SetPos(int pos);
    int GetPos() const { return m_pos; }
    int SetPageSize(int page);
    void SetMargin(int left, int top, int right, int bottom);
    void SetMarginLeft(int v) { m_marginLeft = v; }
    void SetMarginTop(int v) { m_marginTop = v; }
    void SetMarginRight(int v) { m_marginRight = v; }
    void SetMarginBottom(int v) { m_marginBottom = v; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool IsVertical() const { return m_vertical; }
    // Disabling ignores mouse, keys and wheel and hides the thumb. A drag in progress first reports the
    // position the thumb shows.
    void Enable(bool enable = true);
    bool IsEnabled() const { return m_enabled; }
    // Blocked steps: the wheel, the arrow and Page keys and a press beside the thumb move nothing and tell
    // nobody, while the position they would step from is not the one to step from yet; the thumb is drawn
    // greyed meanwhile. Dragging the thumb, Home and End set a position of their own and work as before (Home
    // and End unless the ends are held).
    void SetStepsBlocked(bool blocked) override;
    bool StepsBlocked() const override { return m_stepsBlocked; }
    // Held ends: Home and End move nothing and tell nobody, while the range the parent allows is still to come.
    void SetEndsHeld(bool held) { m_endsHeld = held; }
    bool EndsHeld() const { return m_endsHeld; }
    void SetDrawFocusRect(bool draw, bool redraw = false);

    // Thumb centre pixel of a position along the travel, and back.
    int Pos2Pixel(int pos) const;
    int Pixel2Pos(int pixel) const;

    bool IsDragging() const { return m_dragging; }
    bool IsMovingTimerActive() const { return m_timer.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Image
    {
        QPixmap pixmap; // with the key colour made transparent when drawn transparently
        bool loaded = false;
    };

    static bool Load(Image& image, UINT id, bool transparent, COLORREF key, int keyX, int keyY);
    int Travel() const;
    int Along(const QPointF& p) const { return static_cast<int>(m_vertical ? p.y() : p.x()); }
    QPixmap HeldThumb(const QPixmap& thumb) const;
    void Notify(UINT msg);
    void OnTimer();
    // Posts "moving" when a drag has left the position the parent last heard of in this press.
    void TellDragMove();

    int m_max = 100;
    int m_min = 0;
    int m_pos = 0;
    int m_page = 20;
    int m_width = 0;
    int m_height = 0;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_pressOffset = 0;
    int m_pressPos = 0;           // the position when the press came
    std::optional<int> m_toldPos; // the last position a "moving" notice of this press told
    int m_wheelSum = 0;
    bool m_moved = false;
    bool m_vertical = false;
    bool m_channelActive = false;
    bool m_thumbActive = false;
    bool m_transparentChannel = false;
    bool m_transparentThumb = false;
    bool m_dragging = false;
    bool m_focus = false;
    bool m_focusShown = false;
    bool m_drawFocus = true;
    bool m_enabled = true;
    bool m_stepsBlocked = false;
    bool m_endsHeld = false;
    Image m_channel;
    Image m_activeChannel;
    Image m_thumb;
    Image m_activeThumbImage;
    QTimer m_timer; // the 200 ms "moving" report
};
