/*
 * Paints a bitmap button whose picture, key colour and text colour follow whether the pointer is
 * over it. Setters store their value and schedule a repaint. paintEvent takes the current bitmap
 * through a shared cache of keyed-out copies and shifts the picture and text down while the button
 * is held. Enter, leave and move events keep the hover flag that paint and CurrentPicture read.
 */
#include "controls/ButtonST.h"

#include "platform/Resources.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <map>
#include <utility>

CButtonST::CButtonST(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tracking delivers moves without a button held, so hover can be recomputed in mouseMoveEvent.
    setMouseTracking(true);
}

void CButtonST::SetBitmaps(UINT over, COLORREF overKey, UINT away, COLORREF awayKey)
{
    m_over = over;
    m_overKey = overKey;
    m_away = away;
    m_awayKey = awayKey;
    update();
}

void CButtonST::DrawTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void CButtonST::SetPressedOffset(int pixels)
{
    m_pressedOffset = pixels;
    update();
}

void CButtonST::SetTextColors(COLORREF over, COLORREF away)
{
    m_overText = over;
    m_awayText = away;
    update();
}

void CButtonST::DrawBorder(bool border)
{
    m_border = border;
    update();
}

void CButtonST::SizeToContent()
{
    // With neither bitmap loaded, the size stays as it is.
    QPixmap pm = Bitmap(m_away);
    if (pm.isNull())
        pm = Bitmap(m_over);
    if (!pm.isNull())
        resize(pm.size());
}

namespace {

// The picture with its key colour made transparent. Every button showing the same bitmap with the same key
// shares one copy, made at its first paint; a bitmap painted anew (another bitmap set) gets a new copy.
QPixmap KeyedOut(const QPixmap& pm, QRgb key)
{
    // Keyed by the pixmap's cache key and the key's RGB. Entries are never removed.
    static std::map<std::pair<qint64, QRgb>, QPixmap> cache;
    // Masking off the top byte makes the key match pixels by RGB alone.
    const std::pair<qint64, QRgb> slot(pm.cacheKey(), key & 0xFFFFFF);
    if (const auto it = cache.find(slot); it != cache.end())
        return it->second;
    QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Only fully opaque pixels of the key RGB become fully transparent. With key 0xFF00FF, an
        // opaque magenta pixel becomes 0 and a half-transparent one is left alone.
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == slot.second)
                line[x] = 0;
    }
    return cache.emplace(slot, QPixmap::fromImage(image)).first->second;
}

} // namespace

QPixmap CButtonST::CurrentPicture() const
{
    const QPixmap pm = Bitmap(CurrentBitmap());
    if (pm.isNull())
        return pm;
    return KeyedOut(pm, FromColorRef(m_hover ? m_overKey : m_awayKey).rgb());
}

QSize CButtonST::sizeHint() const
{
    const QPixmap pm = Bitmap(m_away);
    // Without a pointer-away bitmap, the hint falls back to 75 by 23.
    return pm.isNull() ? QSize(75, 23) : pm.size();
}

void CButtonST::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (!m_transparent)
        p.fillRect(r, palette().color(QPalette::Button));
    const int shift = isDown() ? m_pressedOffset : 0;
    const QPixmap pm = CurrentPicture();
    if (!pm.isNull())
        p.drawPixmap(QPoint(0, shift), pm);
    if (m_border) {
        p.setPen(palette().color(isDown() ? QPalette::Dark : QPalette::Mid));
        p.setBrush(Qt::NoBrush);
        // Shrinking by one keeps the 1-pixel outline's right and bottom edges inside the widget.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QString caption = text();
    if (caption.isEmpty())
        return;
    // Text and picture overlap: the text is centred over the picture and moves with it.
    p.setFont(font());
    p.setPen(FromColorRef(m_hover ? m_overText : m_awayText));
    p.drawText(r.translated(0, shift), Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void CButtonST::mouseMoveEvent(QMouseEvent* event)
{
    // Held, the button keeps getting moves from outside: the pointer-away look shows there.
    const bool inside = rect().contains(event->position().toPoint());
    // Repaints only when the inside state flips, not on every move.
    if (inside != m_hover) {
        m_hover = inside;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CButtonST::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CButtonST::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
