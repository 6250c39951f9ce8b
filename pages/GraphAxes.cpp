/*
 * Produces the response graph's background image and caches one image per layout. Of() looks up
 * the client size and the four plot edges in a function-local map. On a miss it calls Draw, and
 * the returned reference stays valid because std::map entries do not move. Draw paints a black
 * field, a grey frame, level texts at fixed fractions of the plot height, and frequency texts
 * placed from FreqToX.
 */
#include "pages/GraphAxes.h"

#include "model/DataDefine.h"
#include "platform/Color.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <map>
#include <tuple>

namespace {

constexpr COLORREF kClientFrame = 0x646464;

} // namespace

const QImage& CGraphAxes::Of(QSize client, const Rect& plot)
{
    // Never cleared: each distinct layout adds one image that lasts for the rest of the run.
    static std::map<std::tuple<int, int, int, int, int, int>, QImage> drawn;
    const auto key = std::make_tuple(client.width(), client.height(), plot.left, plot.top, plot.right, plot.bottom);
    auto it = drawn.find(key);
    if (it == drawn.end())
        it = drawn.emplace(key, Draw(client, plot)).first;
    return it->second;
}

QFont CGraphAxes::Font() { return UiFont(-12); }

QImage CGraphAxes::Draw(QSize client, const Rect& plot)
{
    QImage image(client, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(FromColorRef(kClientFrame));
    p.drawRect(QRect(0, 0, client.width() - 1, client.height() - 1));
    p.setFont(Font());
    const QFontMetrics fm(p.font());
    const int w = plot.Width(), h = plot.Height(), bottom = plot.bottom;
    struct Label
    {
        const char* text;
        int x, y;
    };
    // The texts step (h / 12) * 2 pixels apart. With h = 240, +5 is at y 43, 0dB at 83 and -5 at
    // 123. Each y is the text's top, and the ascent is added when drawing.
    const Label levels[] = {
        {"+10", 6, 5},
        {"+5", 6, (h / 12) * 2 + 3},
        {"0dB", 6, (h / 12) * 4 + 3},
        {"-5", 6, (h / 12) * 6 + 3},
        {"-10", 6, (h / 12) * 8 + 3},
        {"-15", 6, (h / 12) * 10 + 3},
        {"-20", 6, h},
    };
    for (const Label& l : levels)
        p.drawText(l.x, l.y + fm.ascent(), QString::fromLatin1(l.text));
    // Frequency labels sit where they stand on the 930-pixel plot of the live pages; on any other width
    // they keep the same distance from their grid line, so they still name the line they belong to.
    struct FreqLabel
    {
        const char* text;
        double hz;
        int xAt930;
    };
    constexpr int kLivePlotWidth = 930;
    constexpr FreqLabel freqLabels[] = {
        {"20", 20, 30},    {"50", 50, 150},   {"100", 100, 240}, {"200", 200, 330},   {"500", 500, 452},
        {"1K", 1000, 552}, {"2K", 2000, 647}, {"5K", 5000, 770}, {"10K", 10000, 860}, {"20K", 20000, 945},
    };
    for (const FreqLabel& l : freqLabels) {
        // lead is the label's offset from its grid line on a 930-pixel plot. Adding it at width w
        // keeps that same offset, so at w = 930 the label lands exactly at xAt930.
        const int lead = l.xAt930 - FreqToX(l.hz, kLivePlotWidth);
        p.drawText(FreqToX(l.hz, w) + lead, bottom + fm.ascent(), QString::fromLatin1(l.text));
    }
    return image;
}
