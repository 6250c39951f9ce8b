#include "controls/BitmapSlider.h"

#include "platform/CtrlId.h"
#include "platform/Resources.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// A held thumb is greyed and lets the channel show through it, so it reads as one that does not step.
constexpr double kHeldThumbOpacity = 0.45;

} // namespace

CBitmapSlider::CBitmapSlider(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &CBitmapSlider::OnTimer);
}

bool CBitmapSlider::Load(Image& image, UINT id, bool transparent, COLORREF key, int keyX, int keyY)
{
    image = Image{};
    QPixmap pm = Bitmap(id);
    if (pm.isNull())
        return false;
    if (transparent) {
        const QColor keyColour = key == kKeyFromPixel ? pm.toImage().pixelColor(keyX, keyY) : FromColorRef(key);
        pm.setMask(pm.createMaskFromColor(keyColour, Qt::MaskInColor));
    }
    image.pixmap = pm;
    image.loaded = true;
    return true;
}

bool CBitmapSlider::SetChannelBitmaps(UINT channelId, UINT activeId, bool transparent, COLORREF keyColour, int keyX,
                                      int keyY)
{
    if (channelId == 0) {
        m_channel = Image{};
        m_activeChannel = Image{};
        return true;
    }
    if (!Load(m_channel, channelId, transparent, keyColour, keyX, keyY))
        return false;
    m_activeChannel = Image{};
    if (activeId != 0 && !Load(m_activeChannel, activeId, transparent, keyColour, keyX, keyY)) {
        m_channel = Image{};
        return false;
    }
    m_channelActive = activeId != 0;
    m_width = m_channel.pixmap.width();
    m_height = m_channel.pixmap.height();
    resize(m_width, m_height);
    m_transparentChannel = transparent;
    return true;
}

bool CBitmapSlider::SetThumbBitmaps(UINT thumbId, UINT activeId, bool transparent, COLORREF keyColour, int keyX,
                                    int keyY)
{
    if (thumbId == 0) {
        m_thumb = Image{};
        m_activeThumbImage = Image{};
        return true;
    }
    if (!Load(m_thumb, thumbId, transparent, keyColour, keyX, keyY))
        return false;
    m_activeThumbImage = Image{};
    if (activeId != 0 && !Load(m_activeThumbImage, activeId, transparent, keyColour, keyX, keyY)) {
        m_thumb = Image{};
        return false;
    }
    m_thumbActive = activeId != 0;
    m_thumbWidth = m_thumb.pixmap.width();
    m_thumbHeight = m_thumb.pixmap.height();
    if (!m_channel.loaded) {
        m_width = width();
        m_height = height();
    }
    m_transparentThumb = transparent;
    return true;
}

void CBitmapSlider::SetRange(int min, int max, bool redraw)
{
    SetRangeMin(min, false);
    SetRangeMax(max, redraw);
}

void CBitmapSlider::SetRangeMin(int min, bool redraw)
{
    m_min = min;
    if (redraw)
        update();
}

void CBitmapSlider::SetRangeMax(int max, bool redraw)
{
    m_max = max;
    if (redraw)
        update();
}

void CBitmapSlider::SetPos(int pos)
{
    m_pos = std::max(std::min(pos, m_max), m_min);
    update();
}

int CBitmapSlider::SetPageSize(int page) { return std::exchange(m_page, page); }

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom)
{
    SetMarginLeft(left);
    SetMarginTop(top);
    SetMarginRight(right);
    SetMarginBottom(bottom);
}

void CBitmapSlider::Enable(bool enable)
{
    m_enabled = enable;
    if (!enable && m_dragging) {
        // The model must hear the position the thumb shows before the drag is cut off.
        TellDragMove();
        m_timer.stop();
        m_dragging = false;
        releaseMouse();
    }
    update();
}

void CBitmapSlider::SetStepsBlocked(bool blocked)
{
    m_wheelSum = 0; // a part notch from before is not a step to finish later
    if (blocked == m_stepsBlocked)
        return;
    m_stepsBlocked = blocked;
    update();
}

void CBitmapSlider::SetDrawFocusRect(bool draw, bool redraw)
{
    m_drawFocus = draw;
    if (redraw)
        update();
}

int CBitmapSlider::Travel() const
{
    return m_vertical ? m_height - m_marginTop - m_marginBottom - m_thumbHeight
                      : m_width - m_marginLeft - m_marginRight - m_thumbWidth;
}

int CBitmapSlider::Pos2Pixel(int pos) const
{
    if (m_max == m_min)
        return m_vertical ? m_marginTop + m_thumbHeight / 2 : m_marginLeft + m_thumbWidth / 2;
    const double fraction = static_cast<double>(pos - m_min) / static_cast<double>(m_max - m_min);
    const int offset = static_cast<int>(Travel() * fraction);
    return m_vertical ? m_marginTop + m_thumbHeight / 2 + offset : m_marginLeft + offset + m_thumbWidth / 2;
}

int CBitmapSlider::Pixel2Pos(int pixel) const
{
    const int travel = Travel();
    if (travel <= 0)
        return m_min;
    const int from = m_vertical ? pixel - m_marginTop - m_thumbHeight / 2 : pixel - m_marginLeft - m_thumbWidth / 2;
    return static_cast<int>(m_min + (static_cast<double>(from) / travel) * (m_max - m_min));
}

void CBitmapSlider::Notify(UINT msg) { PostWinMessage(parentWidget(), msg, static_cast<WPARAM>(CtrlId(this)), m_pos); }

void CBitmapSlider::OnTimer() { TellDragMove(); }

void CBitmapSlider::TellDragMove()
{
    // A drag that came back to where the parent last heard it is no move.
    if (m_moved && m_pos != m_toldPos.value_or(m_pressPos)) {
        Notify(WM_SLIDER_MOVING);
        m_toldPos = m_pos;
    }
    m_moved = false;
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event)
{
    if (!m_enabled || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int c = Along(event->position());
    const int pixel = Pos2Pixel(m_pos);
    const int half = (m_vertical ? m_thumbHeight : m_thumbWidth) / 2;
    const bool onThumb = std::abs(c - pixel) <= half;
    if (!onThumb && m_stepsBlocked)
        return; // taken, and nothing steps: no timer, so its release reports nothing either
    setFocus(Qt::MouseFocusReason);
    m_dragging = true;
    m_pressPos = m_pos;
    m_toldPos.reset();
    if (onThumb) {
        m_pressOffset = c - pixel;
    } else {
        // A press beside the thumb steps one toward the pointer.
        SetPos(Pixel2Pos(c) > m_pos ? m_pos + 1 : m_pos - 1);
        m_dragging = false;
        m_pressOffset = 0;
    }
    m_timer.start();
    update();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_enabled)
        return;
    int c = Along(event->position()) - m_pressOffset;
    if (m_vertical) {
        const int half = m_thumbHeight / 2;
        c = std::min(c, m_height - m_marginBottom - half);
        c = std::max(c, m_marginTop + half);
    } else {
        const int half = m_thumbWidth / 2;
        c = std::max(c, m_marginLeft + half);
        c = std::min(c, m_width - m_marginRight - half);
    }
    if (c != Pos2Pixel(m_pos)) {
        // The thumb brought back to where the press found it is back at that position, though its pixel may
        // read as the one below.
        SetPos(c == Pos2Pixel(m_pressPos) ? m_pressPos : Pixel2Pos(c));
        m_moved = true;
    }
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // The timer runs from a press to its release: a release that ends no press of ours reports nothing.
    if (!m_enabled || event->button() != Qt::LeftButton || !m_timer.isActive())
        return;
    m_dragging = false;
    update();
    // A press that left the position where it found it tells nothing: that position may be one shown before
    // the parent's own came. A drag that told of a move tells where it ended, even back at the start.
    if (m_toldPos || m_pos != m_pressPos)
        Notify(WM_SLIDER_CHANGED);
    m_moved = false;
    m_timer.stop();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event)
{
    if (!m_enabled) {
        QWidget::keyPressEvent(event);
        return;
    }
    int pos = m_pos;
    bool step = true; // from the position; Home and End set one outright
    // The horizontal arrows run against the picture: Left moves toward the maximum.
    switch (event->key()) {
    case Qt::Key_PageUp: pos = m_pos - m_page; break;
    case Qt::Key_PageDown: pos = m_pos + m_page; break;
    case Qt::Key_End:
        pos = m_max;
        step = false;
        break;
    case Qt::Key_Home:
        pos = m_min;
        step = false;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up: pos = m_vertical ? m_pos - 1 : m_pos + 1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: pos = m_vertical ? m_pos + 1 : m_pos - 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (step ? m_stepsBlocked : m_endsHeld)
        return; // taken, and nothing moves
    SetPos(pos);
    Notify(WM_SLIDER_CHANGED);
}

void CBitmapSlider::wheelEvent(QWheelEvent* event)
{
    if (!m_enabled) {
        event->ignore();
        return;
    }
    if (m_stepsBlocked)
        return; // taken, and nothing steps or adds up for later
    // Touchpads send small deltas: they add up to whole notches of 120.
    m_wheelSum += event->angleDelta().y();
    int steps = 0;
    while (m_wheelSum >= 120) {
        m_wheelSum -= 120;
        ++steps;
    }
    while (m_wheelSum <= -120) {
        m_wheelSum += 120;
        --steps;
    }
    if (steps == 0)
        return;
    // Away from the user raises a horizontal slider and lowers a vertical one.
    SetPos(m_vertical ? m_pos - steps : m_pos + steps);
    Notify(WM_SLIDER_CHANGED);
}

void CBitmapSlider::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_focus = true;
    update();
}

void CBitmapSlider::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_focus = false;
    update();
}

QSize CBitmapSlider::sizeHint() const { return m_channel.loaded ? m_channel.pixmap.size() : QSize(m_width, m_height); }

QPixmap CBitmapSlider::HeldThumb(const QPixmap& thumb) const
{
    // Greyed as the style greys a disabled picture: the slider still takes a drag, so it is not disabled.
    QStyleOption option;
    option.initFrom(this);
    return style()->generatedIconPixmap(QIcon::Disabled, thumb, &option);
}

void CBitmapSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_transparentChannel)
        p.fillRect(rect(), palette().color(backgroundRole()));
    if (m_focusShown && (m_transparentChannel || !m_channel.loaded))
        m_focusShown = false;

    const int pixel = Pos2Pixel(m_pos);
    if (m_channel.loaded) {
        if (m_channelActive && m_enabled) {
            // The part before the thumb centre comes from the active bitmap.
            const QRect before = m_vertical ? QRect(0, 0, m_width, pixel) : QRect(0, 0, pixel, m_height);
            const QRect after =
                m_vertical ? QRect(0, pixel, m_width, m_height - pixel) : QRect(pixel, 0, m_width - pixel, m_height);
            p.drawPixmap(before, m_activeChannel.pixmap, before);
            p.drawPixmap(after, m_channel.pixmap, after);
        } else {
            p.drawPixmap(0, 0, m_channel.pixmap);
        }
    }
    if (m_thumb.loaded && m_enabled) {
        const bool active = m_thumbActive && m_focusShown && m_focus;
        const QPixmap& thumb = active ? m_activeThumbImage.pixmap : m_thumb.pixmap;
        const QPoint topLeft = m_vertical ? QPoint(m_marginLeft, pixel - m_thumbHeight / 2)
                                          : QPoint(pixel - m_thumbWidth / 2, m_marginTop);
        if (m_stepsBlocked) {
            p.setOpacity(kHeldThumbOpacity);
            p.drawPixmap(topLeft, HeldThumb(thumb));
            p.setOpacity(1.0);
        } else {
            p.drawPixmap(topLeft, thumb);
        }
    }
    if (m_drawFocus && m_focus && m_enabled)
        m_focusShown = true;
}
