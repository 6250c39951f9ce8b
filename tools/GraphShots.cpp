// Renders the response graph of each live page (Music, MIC, an output with seven and one with five bands,
// the effect) with a hovered band (its area, width boxes and label), once with active bands and once with
// every band bypassed (the watermark), in both languages, to PNG sheets (make screenshots).
//   QT_QPA_PLATFORM=offscreen graph_shots [folder]
#include "model/Audio_Data.h"
#include "pages/CFStatic.h"
#include "platform/Fonts.h"
#include "platform/Language.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// One graph to draw: the caption stem, the CCFStatic mode, and the channel index that both EqOf
// and the graph's channel setters receive.
struct Page
{
    const char* name;
    int mode;
    int channel;
};

// Each page is drawn twice, active and bypassed, so a sheet holds ten cells in five rows.
const Page kPages[] = {
    {"Music (input A)", CCFStatic::ModeInput, 0}, {"MIC (input C)", CCFStatic::ModeInput, 2},
    {"Output 1", CCFStatic::ModeOutput, 0},       {"Output 4 (five bands)", CCFStatic::ModeOutput, 3},
    {"Effect", CCFStatic::ModeEffect, 0},
};

// Input and output pages use their channel's EQ; any other mode falls through to effect slot 0 and
// ignores the channel.
CEQ& EqOf(CAudio_Data& d, const Page& p)
{
    if (p.mode == CCFStatic::ModeInput)
        return *d.GetInData(p.channel)->GetEQ();
    if (p.mode == CCFStatic::ModeOutput)
        return *d.GetOutData(p.channel)->GetEQ();
    return *d.GetEffectData(0)->GetEQ();
}

void Shape(CEQ& eq, bool active)
{
    // The last two entries are not shaped as bands. More than eight bands use a narrow 1.42 step,
    // otherwise 2.6; seven bands give 45, 117, 304, 790, 2056, 5346, 13901 Hz, since f stays a
    // double and is only truncated when set.
    const int bands = eq.GetSize() - 2;
    double f = 45.0;
    const double step = bands > 8 ? 1.42 : 2.6;
    for (int i = 0; i < bands; ++i, f *= step) {
        CFilter& band = *eq.GetAt(i);
        band.SetFreq(static_cast<int>(f));
        band.SetWidthIndex(60 + 9 * i);
        // Odd and even bands alternate between two gain ranges so neighbours differ: band 2 gets
        // 246, band 3 gets 162.
        band.SetGainIndex(i % 2 ? 150 + 4 * i : 240 + 3 * i);
        if (!active)
            band.SetBypass(true);
    }
    // Only the active shot moves the high and low pass, so the bypassed shot keeps their defaults.
    if (active) {
        eq.GetHighPass()->SetFreq(35);
        eq.GetLowPass()->SetFreq(16000);
    }
}

QPixmap Render(const Page& page, bool active)
{
    // A fresh CAudio_Data per shot keeps one shot's bypass and shaping out of the next.
    CAudio_Data data;
    CEQ& eq = EqOf(data, page);
    Shape(eq, active);
    // Input pages also get the channel-wide bypass on top of the per-band one.
    if (!active && page.mode == CCFStatic::ModeInput)
        data.GetInData(page.channel)->SetAllBypass(true);
    CCFStatic graph;
    // Same size as the cell width and height that Sheet reserves.
    graph.resize(975, 320);
    graph.SetAudioData(&data);
    graph.InitGraph();
    if (page.mode == CCFStatic::ModeEffect)
        graph.SetEffectChannel();
    graph.SetMode(page.mode);
    if (page.mode == CCFStatic::ModeOutput)
        graph.SetOutputChannel(page.channel);
    else if (page.mode == CCFStatic::ModeInput)
        graph.SetInputChannel(page.channel);
    // Hover band 2 as the pointer would.
    const Point c = eq.GetAt(2)->GetMainBox().CenterPoint();
    // The centre of band index 2's box, read only after the graph is set up, is where the pointer
    // is placed; captions call it band 3.
    QMouseEvent move(QEvent::MouseMove, QPointF(c.x, c.y), QPointF(c.x, c.y), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&graph, &move);
    // grab paints the widget into a pixmap without it ever being shown.
    return graph.grab();
}

void Sheet(const QString& dir, bool chinese)
{
    // Set before any Render so every graph on this sheet is drawn in one language; 1 selects
    // Chinese.
    g_nLanguage = chinese ? 1 : 0;
    std::vector<std::pair<QString, QPixmap>> shots;
    for (const Page& page : kPages)
        for (bool active : {true, false})
            shots.emplace_back(
                QString::fromLatin1(page.name) +
                    (active ? QStringLiteral(", band 3 hovered") : QStringLiteral(", all bypassed, band 3 hovered")),
                Render(page, active));
    // Each cell adds 16 px of margin across and 30 px for the caption above the graph.
    const int cellW = 975 + 16, cellH = 320 + 30;
    // Two columns, with rows rounded up: ten shots give 1982 by 1750 px.
    QPixmap sheet(cellW * 2, cellH * static_cast<int>((shots.size() + 1) / 2));
    sheet.fill(QColor(250, 250, 250));
    QPainter p(&sheet);
    p.setFont(UiFont(-12));
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // Even indices go left, so a page's active and bypassed shots sit side by side.
        const int x = static_cast<int>(i % 2) * cellW + 8, y = static_cast<int>(i / 2) * cellH + 4;
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRect(x, y, cellW, 20), Qt::AlignLeft | Qt::AlignVCenter, shots[i].first);
        p.drawPixmap(x, y + 22, shots[i].second);
    }
    // The painter is ended before save so the sheet is no longer being painted on.
    p.end();
    const QString path = dir + (chinese ? QStringLiteral("/graph_cn.png") : QStringLiteral("/graph_en.png"));
    sheet.save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without an argument the folder is relative to the current directory.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QDir().mkpath(dir);
    Sheet(dir, false);
    Sheet(dir, true);
    return 0;
}
