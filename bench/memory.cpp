// Resident memory of the program as it runs: the application and its view created as the program creates
// them, inside this process's QApplication on the offscreen platform. Three stages, each building on the one
// before: the painted view at start-up, every page shown in Chinese (the start-up language), then every page
// shown in English as well. Each reports the resident set (VmRSS) after it as rss_MiB, and the peak so far
// (VmHWM) as peak_MiB. The time is that of the stage itself, with every page painted.
#include "BenchProgram.h"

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
    std::unique_ptr<BenchProgram> program;
    int stage = 0; // the last stage reached
};

ProgramRun& Run()
{
    static ProgramRun run;
    return run;
}

void ShowEveryPage(BenchProgram& program)
{
    for (int page = 0; page < CAudioView::kPageCount; ++page)
        program.Visit(page);
    program.Visit(0);
}

// Stage 1: the program started and its view painted; 2: every page shown in Chinese; 3: then in English too.
// False when the program did not start.
bool ReachStage(int stage)
{
    ProgramRun& run = Run();
    while (run.stage < stage) {
        switch (run.stage + 1) {
        case 1:
            run.program = std::make_unique<BenchProgram>(1);
            if (run.program->View() == nullptr)
                return false;
            break;
        case 2: ShowEveryPage(*run.program); break;
        case 3:
            run.program->SwitchLanguage();
            ShowEveryPage(*run.program);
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
    return RunBenchmarks(argc, argv, [] { Run().program.reset(); });
}
