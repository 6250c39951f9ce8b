#include "res/BitmapSet.h"

#include "platform/Fonts.h"
#include "platform/Resources.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

struct Face
{
    QColor fill;
    QColor border;
    QColor text;
};

Face FaceFor(BmpLook look)
{
    switch (look) {
    case BmpLook::ButtonHover:
    case BmpLook::SymbolHover: return {{214, 228, 245}, BmpColor::Accent, {20, 60, 110}};
    case BmpLook::Selected: return {BmpColor::Accent, {24, 78, 140}, Qt::white};
    case BmpLook::SelectedHover: return {{62, 134, 214}, {24, 78, 140}, Qt::white};
    case BmpLook::LinkedButton: return {{224, 240, 226}, {70, 140, 90}, {25, 70, 35}};
    case BmpLook::LinkedSelected: return {{46, 140, 80}, {30, 95, 55}, Qt::white};
    default: return {{236, 240, 245}, {140, 156, 178}, {33, 43, 56}}; // Button, Symbol and any other look
    }
}

// A label that fits: the font shrinks until the text fits the width; a label that still does not fit breaks
// into two lines at its spaces.
void DrawLabel(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int pixels, bool bold)
{
    if (text.isEmpty())
        return;
    QFont f = UiFont(-pixels, bold ? 700 : 400);
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text) > r.width() - 6)
        f.setPixelSize(f.pixelSize() - 1);
    int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (QFontMetrics(f).horizontalAdvance(text) > r.width() - 6 && text.contains(QLatin1Char(' '))) {
        f.setPixelSize(std::max(8, std::min(pixels, static_cast<int>(r.height() / 2.3))));
        flags = Qt::AlignCenter | Qt::TextWordWrap;
    }
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

// A flat preset button: a rounded face on a surround in the button's key colour, so that only the face is
// drawn over the page.
void PaintKit(QPainter& p, const BitmapEntry& e, bool over)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, e.width, e.height, over ? BmpColor::Key : QColor(0, 0, 0));
    const QRectF r(1, 1, e.width - 2.0, e.height - 2.0);
    QLinearGradient fill(0, 0, 0, e.height);
    fill.setColorAt(0, over ? QColor(92, 170, 240) : QColor(58, 96, 140));
    fill.setColorAt(1, over ? QColor(38, 110, 190) : QColor(30, 52, 82));
    p.setPen(QPen(over ? QColor(20, 70, 130) : QColor(16, 28, 46), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    const bool chinese = e.lang == BmpLang::Chinese;
    DrawLabel(p, QRectF(0, 0, e.width, e.height), QString::fromUtf8(BitmapLabel(e)), QColor(238, 244, 250),
              chinese ? 15 : 13, true);
}

void PaintFace(QPainter& p, const BitmapEntry& e)
{
    const Face face = FaceFor(e.look);
    // The rounded corners stay transparent, so the face sits on any bar or page colour.
    const QRectF r(0.5, 0.5, e.width - 1.0, e.height - 1.0);
    p.setPen(QPen(face.border, 1));
    p.setBrush(face.fill);
    p.drawRoundedRect(r, 4, 4);
    const QString label = QString::fromUtf8(BitmapLabel(e));
    const bool symbol = e.look == BmpLook::Symbol || e.look == BmpLook::SymbolHover;
    if (symbol) {
        // A drawn minus or plus reads better than a glyph at this size.
        p.setPen(QPen(face.text, 2));
        const QPointF c(e.width / 2.0, e.height / 2.0);
        p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
        if (label == QLatin1String("+"))
            p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
        return;
    }
    if (e.look == BmpLook::LinkedButton || e.look == BmpLook::LinkedSelected) {
        // Two small chain rings at the left mark a linked pair.
        p.setPen(QPen(face.text, 1.4));
        p.setBrush(Qt::NoBrush);
        const qreal cy = e.height / 2.0;
        p.drawEllipse(QRectF(5, cy - 3, 7, 6));
        p.drawEllipse(QRectF(10, cy - 3, 7, 6));
        DrawLabel(p, QRectF(16, 0, e.width - 17, e.height), label, face.text, 12, true);
        return;
    }
    const bool chinese = e.lang == BmpLang::Chinese;
    DrawLabel(p, QRectF(0, 0, e.width, e.height), label, face.text, chinese ? 14 : 13, true);
}

void PaintLed(QPainter& p, const BitmapEntry& e, bool on)
{
    const QRectF r(2.5, 2.5, e.width - 5.0, e.height - 5.0);
    p.setPen(QPen(on ? QColor(20, 110, 40) : QColor(110, 118, 128), 1));
    p.setBrush(on ? QColor(60, 200, 90) : QColor(170, 176, 184));
    p.drawEllipse(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QRectF(r.left() + 3, r.top() + 2, r.width() / 3, r.height() / 4));
}

void PaintCombo(QPainter& p, const BitmapEntry& e, bool hover)
{
    p.setPen(QPen(hover ? BmpColor::Accent : QColor(140, 156, 178), 1));
    p.setBrush(hover ? QColor(246, 250, 255) : QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(0.5, 0.5, e.width - 1.0, e.height - 1.0), 3, 3);
    // Arrow box at the right end.
    const qreal ax = e.width - 16;
    p.setPen(QPen(QColor(200, 208, 220), 1));
    p.drawLine(QPointF(ax + 0.5, 3), QPointF(ax + 0.5, e.height - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? BmpColor::Accent : QColor(70, 84, 104));
    const qreal cy = e.height / 2.0;
    QPainterPath arrow;
    arrow.moveTo(ax + 4, cy - 2);
    arrow.lineTo(ax + 12, cy - 2);
    arrow.lineTo(ax + 8, cy + 3);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void PaintHChannel(QPainter& p, const BitmapEntry& e, bool active)
{
    p.fillRect(0, 0, e.width, e.height, BmpColor::Bar);
    const int groove = 6;
    const QRectF r(1.5, (e.height - groove) / 2.0, e.width - 3.0, groove);
    p.setPen(QPen(QColor(20, 28, 38), 1));
    p.setBrush(active ? QColor(70, 160, 240) : QColor(96, 112, 130));
    p.drawRoundedRect(r, 3, 3);
}

// A thumb: a body with its four corner pixels in the key colour, painted without antialiasing so that
// the key stays exact.
void PaintThumb(QPainter& p, const BitmapEntry& e, const QColor& corner, const QColor& body, const QColor& edge,
                bool vertical)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, e.width, e.height, corner);
    p.fillRect(1, 0, e.width - 2, e.height, edge);
    p.fillRect(0, 1, e.width, e.height - 2, edge);
    p.fillRect(1, 1, e.width - 2, e.height - 2, body);
    p.setPen(edge);
    if (vertical) {
        p.drawLine(2, e.height / 2, e.width - 3, e.height / 2);
    } else {
        p.drawLine(e.width / 2, 3, e.width / 2, e.height - 4);
    }
}

void PaintVChannel(QPainter& p, const BitmapEntry& e, bool active)
{
    p.fillRect(0, 0, e.width, e.height, BmpColor::Page);
    // Scale marks left of the travel; the thumb runs at x 22-38 (left margin 22).
    p.setPen(QColor(120, 132, 150));
    for (int i = 0; i <= 10; ++i) {
        const int y = 12 + i * (e.height - 25) / 10;
        p.drawLine(i % 5 == 0 ? 6 : 12, y, 18, y);
    }
    const QRectF groove(27.5, 10.5, 6, e.height - 21.0);
    p.setPen(QPen(QColor(90, 100, 115), 1));
    p.setBrush(active ? QColor(70, 160, 240) : QColor(196, 204, 214));
    p.drawRoundedRect(groove, 3, 3);
}

void PaintValueChannel(QPainter& p, const BitmapEntry& e)
{
    p.fillRect(0, 0, e.width, e.height, BmpColor::Page);
    const QRectF groove(4.5, e.height / 2.0 - 2.5, e.width - 9.0, 5);
    p.setPen(QPen(QColor(120, 132, 150), 1));
    p.setBrush(QColor(205, 213, 224));
    p.drawRoundedRect(groove, 2.5, 2.5);
}

// The scale's background: everything but the marks and the groove is the key colour, so the control's
// erase colour shows through. Drawn without antialiasing so that no pixel comes near the key.
void PaintScaleBackground(QPainter& p, const BitmapEntry& e)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, e.width, e.height, BmpColor::ScaleKey);
    // Marks every 17 pixels of thumb travel, a long one every second; the thumb (26 x 14) runs at x 25.
    const QColor ink(40, 48, 60);
    for (int k = 0, y = 21; y < e.height - 6; ++k, y += 17)
        p.fillRect(k % 2 == 0 ? 6 : 14, y, k % 2 == 0 ? 16 : 8, 2, ink);
    p.fillRect(35, 10, 6, e.height - 20, ink);
    p.fillRect(37, 12, 2, e.height - 24, QColor(150, 160, 175));
}

// Backgrounds are plain: flat fills, drawn straight onto the page or the view, which draw their labels as
// text over them. Both languages' backgrounds are the same fills.
bool IsPlainLook(BmpLook look) { return look == BmpLook::Background || look == BmpLook::PageBackground; }

void DrawPlain(QPainter& p, const QPoint& at, const BitmapEntry& e)
{
    const auto fill = [&](int x, int y, int w, int h, const QColor& colour) {
        p.fillRect(at.x() + x, at.y() + y, w, h, colour);
    };
    fill(0, 0, e.width, e.height, BmpColor::Page);
    if (e.look != BmpLook::Background)
        return;
    fill(0, 0, e.width, 44, BmpColor::Bar);
    fill(0, 44, e.width, 2, BmpColor::Accent);
    // The bottom bar holds the one row of volume controls under the page frame.
    fill(0, e.height - 34, e.width, 34, BmpColor::Bar);
    fill(0, e.height - 36, e.width, 2, BmpColor::Accent);
}

bool IsPlainBitmap(UINT id)
{
    const BitmapEntry* e = FindBitmapEntry(id);
    return e != nullptr && IsPlainLook(e->look);
}

void DrawPlainBitmap(QPainter& p, const QPoint& at, UINT id)
{
    if (const BitmapEntry* e = FindBitmapEntry(id); e != nullptr && IsPlainLook(e->look))
        DrawPlain(p, at, *e);
}

} // namespace

QPixmap PaintBitmap(UINT id)
{
    const BitmapEntry* e = FindBitmapEntry(id);
    if (e == nullptr)
        return {};
    QPixmap pm(e->width, e->height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (e->look) {
    case BmpLook::Background:
    case BmpLook::PageBackground: DrawPlain(p, QPoint(0, 0), *e); break;
    case BmpLook::KitAway: PaintKit(p, *e, false); break;
    case BmpLook::KitOver: PaintKit(p, *e, true); break;
    case BmpLook::LedOff: PaintLed(p, *e, false); break;
    case BmpLook::LedOn: PaintLed(p, *e, true); break;
    case BmpLook::Combo: PaintCombo(p, *e, false); break;
    case BmpLook::ComboHover: PaintCombo(p, *e, true); break;
    case BmpLook::HChannel: PaintHChannel(p, *e, false); break;
    case BmpLook::HChannelActive: PaintHChannel(p, *e, true); break;
    case BmpLook::HThumb: PaintThumb(p, *e, BmpColor::Key, QColor(226, 232, 240), QColor(60, 70, 84), false); break;
    case BmpLook::HThumbActive:
        PaintThumb(p, *e, BmpColor::Key, QColor(120, 190, 250), QColor(20, 70, 130), false);
        break;
    case BmpLook::VChannel: PaintVChannel(p, *e, false); break;
    case BmpLook::VChannelActive: PaintVChannel(p, *e, true); break;
    case BmpLook::VThumb: PaintThumb(p, *e, BmpColor::Key, QColor(226, 232, 240), QColor(60, 70, 84), true); break;
    case BmpLook::VThumbActive:
        PaintThumb(p, *e, BmpColor::Key, QColor(120, 190, 250), QColor(20, 70, 130), true);
        break;
    case BmpLook::ValueChannel: PaintValueChannel(p, *e); break;
    case BmpLook::ScaleBackground: PaintScaleBackground(p, *e); break;
    case BmpLook::ScaleThumb:
        PaintThumb(p, *e, QColor(60, 70, 84), QColor(226, 232, 240), QColor(60, 70, 84), true);
        break;
    case BmpLook::ScaleThumbPressed:
        PaintThumb(p, *e, QColor(20, 70, 130), QColor(120, 190, 250), QColor(20, 70, 130), true);
        break;
    case BmpLook::ValueThumb:
        PaintThumb(p, *e, BmpColor::Page, QColor(62, 120, 190), QColor(30, 60, 100), false);
        break;
    default: PaintFace(p, *e); break;
    }
    p.end();
    return pm;
}

void InstallBitmapSet() { SetBitmapPainter(&PaintBitmap, {&IsPlainBitmap, &DrawPlainBitmap}); }
