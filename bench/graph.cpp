// The response graph as the program runs it, inside a QApplication: one step of a band drag, laying the
// plot out over the whole program, a full repaint of a live page's graph and the all-channels drawing.
#include "BenchApp.h"
#include "model/Audio_Data.h"
#include "pages/CFStatic.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <memory>

namespace {

// Every channel active: bands spread over their gains and widths, so curves, markers and boxes all vary.
void Shape(CEQ& eq, int bands)
{
    for (int i = 0; i < bands; ++i) {
        CFilter& f = *eq.GetAt(i);
        f.SetWidthIndex(20 + 13 * i);
        f.SetGainIndex(i % 2 ? 250 - 4 * i : 150 + 6 * i);
    }
    eq.GetHighPass()->SetFreq(60);
    eq.GetLowPass()->SetFreq(15000);
}

struct Stage
{
    CAudio_Data data;
    std::unique_ptr<CCFStatic> graph;

    Stage()
    {
        BenchApplication();
        for (int i = 0; i < 3; ++i)
            Shape(*data.GetInData(i)->GetEQ(), CAudio_InData::kBandCount);
        for (int j = 0; j < 8; ++j)
            Shape(*data.GetOutData(j)->GetEQ(), CAudio_OutData::kBandCount);
        Shape(*data.GetEffectData(0)->GetEQ(), CAudio_EffectData::kBandCount);
        graph = std::make_unique<CCFStatic>();
        graph->resize(975, 320);
        graph->show();
        // Painting reaches the backing store only once the window is exposed.
        for (int i = 0; i < 20 && !graph->windowHandle()->isExposed(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        graph->SetAudioData(&data);
        graph->InitGraph();
        graph->SetMode(CCFStatic::ModeInput);
        graph->SetInputChannel(0);
        graph->repaint();
    }

    void Mouse(QEvent::Type type, Point at, Qt::MouseButtons buttons)
    {
        const QPointF p(at.x, at.y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, p, graph->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(graph.get(), &e);
    }
};

std::unique_ptr<Stage> g_stage;

Stage& TheStage()
{
    if (!g_stage)
        g_stage = std::make_unique<Stage>();
    return *g_stage;
}

void BM_DragStep(benchmark::State& state)
{
    Stage& s = TheStage();
    CFilter& band = *s.data.GetInData(0)->GetEQ()->GetAt(3);
    const Point start = band.GetMainBox().CenterPoint();
    s.Mouse(QEvent::MouseMove, start, Qt::NoButton);
    s.Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, so every step changes the frequency and the gain.
        const int d = (step++ % 40) - 20;
        s.Mouse(QEvent::MouseMove, {start.x + d, start.y + d / 2}, Qt::LeftButton);
        s.graph->repaint();
    }
    s.Mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_InitGraph(benchmark::State& state)
{
    Stage& s = TheStage();
    for (auto _ : state) {
        s.graph->InitGraph();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InitGraph)->Unit(benchmark::kMicrosecond);

// The output page with a selected band: area, label, width boxes of the hovered band, all markers.
void BM_LivePaint(benchmark::State& state)
{
    Stage& s = TheStage();
    s.graph->SetMode(CCFStatic::ModeOutput);
    s.graph->SetOutputChannel(0);
    const Point band = s.data.GetOutData(0)->GetEQ()->GetAt(2)->GetMainBox().CenterPoint();
    s.Mouse(QEvent::MouseMove, band, Qt::NoButton);
    for (auto _ : state) {
        s.graph->Redraw(2);
        s.graph->repaint();
    }
    s.graph->SetMode(CCFStatic::ModeInput);
    s.graph->SetInputChannel(0);
}
BENCHMARK(BM_LivePaint)->Unit(benchmark::kMicrosecond);

void BM_AllChannels(benchmark::State& state)
{
    Stage& s = TheStage();
    QImage image(s.graph->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        s.graph->DrawAllChannels(p, true);
    }
    state.counters["curves"] = 11;
}
BENCHMARK(BM_AllChannels)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { g_stage.reset(); });
}
