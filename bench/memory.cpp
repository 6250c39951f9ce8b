// Resident memory of the program as it runs: the application and its view created as the program creates
// them, inside this process's QApplication on the offscreen platform. Three stages, each building on the one
// before: the painted view at start-up, every page shown in Chinese (the start-up language), then every page
// shown in English as well. Each reports the resident set (VmRSS) after it as rss_MiB, and the peak so far
// (VmHWM) as peak_MiB. The time is that of the stage itself, with every page painted.
#include "BenchApp.h"

#include "app/Audio.h"
#include "app/AudioView.h"
#include "app/MainFrm.h"
#include "platform/Language.h"

#include <QApplication>

#include <fstream>
#include <memory>
#include <string>

namespace {

// A /proc/self/status field in KiB ("VmRSS:     48212 kB"), -1 when it cannot be read.
long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

void ReportMemory(benchmark::State& state)
{
    state.counters["rss_MiB"] = static_cast<double>(StatusKiB("VmRSS")) / 1024.0;
    state.counters["peak_MiB"] = static_cast<double>(StatusKiB("VmHWM")) / 1024.0;
}

struct ProgramRun
{
    int argc = 1;
    char name[9] = "sonavelt";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<CAudioApp> app;
    int stage = 0; // the last stage reached
};

ProgramRun& Run()
{
    static ProgramRun run;
    return run;
}

// Lets every posted event, update request and paint run, as the program's event loop would.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void ShowEveryPage(CAudioView& view)
{
    for (int page = 0; page < CAudioView::kPageCount; ++page) {
        view.SelectPage(page);
        Settle();
    }
    view.SelectPage(0);
    Settle();
}

// Stage 1: the program started and its view painted; 2: every page shown in Chinese; 3: then in English too.
// False when the program did not start.
bool ReachStage(int stage)
{
    ProgramRun& run = Run();
    while (run.stage < stage) {
        switch (run.stage + 1) {
        case 1:
            BenchApplication();
            run.app = std::make_unique<CAudioApp>(run.argc, run.argv);
            if (!run.app->InitInstance() || run.app->View() == nullptr)
                return false;
            Settle();
            break;
        case 2:
            g_nLanguage = 1;
            run.app->View()->ApplyLanguage();
            ShowEveryPage(*run.app->View());
            break;
        case 3:
            g_nLanguage = 0;
            run.app->View()->ApplyLanguage();
            ShowEveryPage(*run.app->View());
            break;
        }
        ++run.stage;
    }
    return true;
}

void Stage(benchmark::State& state, int stage)
{
    if (!ReachStage(stage - 1)) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        if (!ReachStage(stage)) {
            state.SkipWithError("the program did not start");
            return;
        }
    }
    ReportMemory(state);
}

void BM_ViewStartup(benchmark::State& state) { Stage(state, 1); }
void BM_EveryPageChinese(benchmark::State& state) { Stage(state, 2); }
void BM_EveryPageBothLanguages(benchmark::State& state) { Stage(state, 3); }

} // namespace

// Memory only grows along the stages, so each runs once, in this order.
BENCHMARK(BM_ViewStartup)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryPageChinese)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryPageBothLanguages)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { Run().app.reset(); });
}
