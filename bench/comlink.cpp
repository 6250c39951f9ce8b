// Reading all twenty stored presets from the simulated processor over a pseudo-terminal whose replies are
// paced at 57600 baud 8N1 (5,760 bytes/s), through the real COM pump (50 ms timer, one frame on the line at
// a time). Reported against the wire time of the bytes moved: 20 requests of 22 bytes and 20 programs of
// 1,222 bytes at 5,760 bytes/s (4.319 s).
#include "link/Command.h"
#include "link/CommandMessages.h"
#include "link/LinkControl.h"
#include "model/Audio_Data.h"
#include "model/DeviceFrame.h"
#include "model/FrameBuilders.h"
#include "peer/PeerCore.h"
#include "peer/PeerPty.h"
#include "platform/LinkSettings.h"
#include "platform/MessageBox.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_comlink";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A failure box must not block the run; it is counted instead.
class CountingNotifier final : public CNotifier
{
public:
    QMessageBox::StandardButton Show(QWidget*, const QString&, const QString&, MbIcon,
                                     QMessageBox::StandardButtons) override
    {
        ++boxes;
        return QMessageBox::Ok;
    }
    int boxes = 0;
};

class AllPresetsWatch : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == WinMessageEvent::EventType() &&
            static_cast<WinMessageEvent*>(e)->msg == WM_ALL_PRESETS_RECEIVED)
            done = true;
        return QObject::event(e);
    }
    bool done = false;
};

bool RunUntil(const std::function<bool()>& cond, int boundMs)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void BM_ReadAllPresetsPacedCom(benchmark::State& state)
{
    App();
    auto* notifier = new CountingNotifier;
    SetNotifier(std::unique_ptr<CNotifier>(notifier));
    peer::CPeerCore core{1};
    peer::CPeerPty pty{core};
    if (!pty.Open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    pty.SetBaudPace(true);
    g_nLinkType = kLinkCom;
    g_strComPort = pty.SlavePath();
    g_nDeviceId = 1;

    CAudio_Data data;
    CCommand cmd;
    AllPresetsWatch watch;
    CLinkControl link(cmd, data, &watch);
    if (!link.OpenLink()) {
        state.SkipWithError("COM open failed");
        return;
    }
    // Let the open's own reads finish first.
    if (!RunUntil([&] { return cmd.GetCount() <= 2 && cmd.GetHead() && cmd.GetHead()->GetCommand() == 0xA9; }, 60000)) {
        state.SkipWithError("open reads did not finish");
        return;
    }

    constexpr double kBytesPerSecond = peer::kSerialBytesPerSecond;
    // The request's length is taken from a real one: it carries a payload of its own.
    const int request = BuildCommandFrame(data, 0xA8, 0, 1, 0, 0xFF)->GetLength();
    constexpr int kReply = 1208 + kFrameOverhead;
    const double wireSeconds = 20.0 * (request + kReply) / kBytesPerSecond;
    double total = 0;
    for (auto _ : state) {
        watch.done = false;
        cmd.ClearQueue();
        for (int n = 1; n <= 20; ++n) {
            auto f = BuildCommandFrame(data, 0xA8, 0, n, 0, 0xFF);
            f->SetLongWait(true);
            f->SetLastRead(n == 20);
            cmd.AddCommand(std::move(f));
        }
        const auto start = std::chrono::steady_clock::now();
        if (!RunUntil([&] { return watch.done || !link.IsConnected(); }, 120000) || !watch.done) {
            state.SkipWithError("read-all did not finish");
            break;
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(secs);
        total += secs;
    }
    const double mean = total / static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["wire_s"] = wireSeconds;
    state.counters["mean_s"] = mean;
    state.counters["ratio"] = mean / wireSeconds;
    state.counters["boxes"] = notifier->boxes;
    link.CloseLink();
    SetNotifier(nullptr);
    g_nLinkType = kLinkNone;
    g_nDeviceId = 0;
}

BENCHMARK(BM_ReadAllPresetsPacedCom)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
