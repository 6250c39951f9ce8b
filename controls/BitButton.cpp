/*
 * Paints a QAbstractButton from bitmap ids picked by checked, enabled and a three-way pointer
 * state, and sizes the widget to the picked bitmap. The setters fill parallel three-slot arrays
 * (normal, hover, down) for the unchecked and checked looks. StateIndex picks the slot,
 * CurrentBitmap picks the id, and FitToBitmap, sizeHint and paintEvent load it through Bitmap. The
 * mouse, enter, leave and enabled-change handlers keep m_hover and m_down current and request
 * repaints, then hand the event to QAbstractButton so its clicked() still works. Text colour and
 * font use the same slot as the bitmap.
 */
#include "controls/BitButton.h"

#include "platform/Resources.h"

#include <QMouseEvent>
#include <QPainter>

CBitButton::CBitButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void CBitButton::SetBitmaps(UINT normal, UINT hover, UINT down, UINT checkedNormal, UINT checkedHover, UINT checkedDown)
{
    m_bitmaps = {normal, hover, down};
    m_checkedBitmaps = {checkedNormal ? checkedNormal : normal, checkedHover ? checkedHover : hover,
                        checkedDown ? checkedDown : down};
    FitToBitmap();
}

void CBitButton::SetDisabledBitmaps(UINT unchecked, UINT checked)
{
    m_disabledBitmaps = {unchecked, checked};
    FitToBitmap();
}

void CBitButton::SetTextColors(COLORREF normal, COLORREF hover, COLORREF down, COLORREF checkedNormal,
                               COLORREF checkedHover, COLORREF checkedDown)
{
    m_colors = {normal, hover, down};
    m_checkedColors = {checkedNormal, checkedHover, checkedDown};
}

void CBitButton::SetFonts(std::optional<QFont> normal, std::optional<QFont> hover, std::optional<QFont> down,
                          std::optional<QFont> checkedNormal, std::optional<QFont> checkedHover,
                          std::optional<QFont> checkedDown)
{
    m_fonts = {normal, hover, down};
    m_checkedFonts = {checkedNormal ? checkedNormal : normal, checkedHover ? checkedHover : hover,
                      checkedDown ? checkedDown : down};
}

void CBitButton::SetTextOffset(bool on, int offset)
{
    m_textOffsetOn = on;
    m_textOffset = offset;
}

void CBitButton::SetChecked(bool checked)
{
    m_checked = checked;
    // The checked set may hold bitmaps of another size, so the widget is refitted before the
    // repaint.
    FitToBitmap();
    update();
}

void CBitButton::RedrawWithParent()
{
    // Our face may be partly transparent: repainting the parent's area repaints us over it.
    if (QWidget* p = parentWidget())
        p->update(geometry());
    update();
}

int CBitButton::StateIndex() const
{
    // The pressed look needs the pointer over the button as well.
    if (!m_hover)
        return 0;
    // Pressed and then dragged off the button gives m_down true but m_hover false, so slot 0, the
    // normal face.
    return m_down ? 2 : 1;
}

UINT CBitButton::CurrentBitmap() const
{
    // A disabled button ignores hover and down: only the checked flag chooses between the two ids.
    if (!isEnabled())
        return m_disabledBitmaps[m_checked ? 1 : 0];
    // For example, checked, hovered and not pressed draws m_checkedBitmaps[1].
    return (m_checked ? m_checkedBitmaps : m_bitmaps)[static_cast<size_t>(StateIndex())];
}

void CBitButton::FitToBitmap()
{
    const QPixmap pm = Bitmap(CurrentBitmap());
    // A null pixmap leaves the size as it is.
    if (!pm.isNull() && pm.size() != size())
        resize(pm.size()); // keeps the top-left corner
}

QSize CBitButton::sizeHint() const
{
    const QPixmap pm = Bitmap(CurrentBitmap());
    // Without a bitmap the hint falls back to 75 by 23.
    return pm.isNull() ? QSize(75, 23) : pm.size();
}

void CBitButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QPixmap pm = Bitmap(CurrentBitmap());
    // Only a disabled button loads this: the normal slot of its current set.
    const QPixmap faded = isEnabled() ? QPixmap() : Bitmap((m_checked ? m_checkedBitmaps : m_bitmaps)[0]);
    if (!pm.isNull()) {
        p.drawPixmap(r, pm);
    } else if (!faded.isNull()) {
        // No disabled look was given: the normal face, faded, reads better than a blank box.
        p.setOpacity(0.35);
        p.drawPixmap(r, faded);
        p.setOpacity(1.0);
    } else {
        p.fillRect(r, palette().color(QPalette::Button));
    }

    const QString caption = text();
    // The disabled caption is drawn even when empty: a light copy, then a dark copy one pixel up
    // and left.
    if (!isEnabled()) {
        // Embossed, in the button's own font.
        p.setFont(font());
        p.setPen(palette().color(QPalette::Light));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
        p.setPen(palette().color(QPalette::Dark));
        p.drawText(r.translated(-1, -1), Qt::AlignCenter | Qt::TextSingleLine, caption);
        return;
    }
    if (caption.isEmpty())
        return;
    // The same slot as the bitmap, so text colour and font follow the face.
    const auto i = static_cast<size_t>(StateIndex());
    const auto& font = (m_checked ? m_checkedFonts : m_fonts)[i];
    p.setFont(font ? *font : this->font());
    p.setPen(FromColorRef((m_checked ? m_checkedColors : m_colors)[i]));
    // The offset moves the rectangle's top down by m_textOffset, and without TextSingleLine a
    // newline breaks the caption.
    if (m_textOffsetOn)
        p.drawText(r.adjusted(0, m_textOffset, 0, 0), Qt::AlignCenter, caption);
    else
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

void CBitButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        // The press sets hover from its own position, so the down face shows at once even if no
        // move came first.
        m_hover = rect().contains(event->position().toPoint());
        update();
    }
    QAbstractButton::mousePressEvent(event);
}

void CBitButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Release clears m_down wherever the pointer is.
        m_down = false;
        update();
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CBitButton::mouseMoveEvent(QMouseEvent* event)
{
    // While the button is held Qt keeps sending moves here, also from outside: leaving shows the
    // normal look, coming back the pressed one.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_hover) {
        m_hover = inside;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CBitButton::enterEvent(QEnterEvent* event)
{
    if (!m_hover) {
        m_hover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void CBitButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CBitButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Enabling switches between the disabled pair and the normal sets, which can differ in
        // size.
        FitToBitmap();
        update();
    }
    QAbstractButton::changeEvent(event);
}
