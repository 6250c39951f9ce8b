/*
 * Renders the watermark once per language and plot size and caches it: the text's outline is
 * placed on the plot, then painted into a transparent image just big enough for it.
 */
#include "pages/BypassWatermark.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <tuple>

const CBypassWatermark& CBypassWatermark::Of(int language, QSize plot)
{
    // A std::map does not move its elements on insert, so references that Of returns stay valid.
    static std::map<std::tuple<bool, int, int>, CBypassWatermark> drawn;
    const bool chinese = language != 0;
    const auto key = std::make_tuple(chinese, plot.width(), plot.height());
    auto it = drawn.find(key);
    if (it == drawn.end())
        it = drawn.try_emplace(key, QString::fromUtf8(chinese ? "总旁路" : "All Bypass"), plot).first;
    return it->second;
}

CBypassWatermark::CBypassWatermark(const QString& text, QSize plot)
{
    QFont font = UiFont(-48);
    font.setPixelSize(48);
    const QFontMetricsF fm(font);
    // Centred on x = w / 2, its line box starting at y = h / 3, in client pixels.
    const double x = plot.width() / 2 - fm.horizontalAdvance(text) / 2.0;
    const double y = plot.height() / 3 + fm.ascent();
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addText(x, y, font, text);
    // The widest pen, 7 px, reaches 3.5 px beyond the outline, so a 4 px margin keeps the whole
    // glow inside the image.
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-4, -4, 4, 4);
    m_at = box.topLeft();
    m_image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(-box.topLeft());
    for (int width = 1; width <= 7; ++width)
        p.strokePath(path, QPen(QColor(0, 128, 192, 32), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.fillPath(path, Qt::white);
}
