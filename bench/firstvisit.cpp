// Page switches in the running program: a fresh program per iteration (the application object's start-up,
// its main window shown and painted on the offscreen platform), then the time from pressing a page button
// to the page painted in the window, in each language.
//   BM_FirstVisit    the page's first visit. Home is shown at start-up, so its first visit in a language is
//                    timed after the program started in the other one and switched on the Music page.
//   BM_AfterSwitch   the first visit after a language switch: the page was seen in the other language, the
//                    language was switched (as the settings dialog does) on the Home page.
//   BM_SeenVisit     a page already seen in this language, for comparison.
// These run every program in this process, where memory and code that an earlier program used are warm. The
// user's first visit comes in a process just started: BM_FirstVisitNewProcess and BM_SeenVisitNewProcess run
// each iteration's program in a new process of this benchmark.
#include "BenchProgram.h"
#include "pages/LivePage.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Counts the paint events of one widget.
class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Presses the page button and paints; returns the seconds taken, or a negative value when the page dialog
// was not painted.
double TimedVisit(BenchProgram& program, int page)
{
    PaintCount count;
    QWidget* dialog = program.View()->PageDialog(page);
    dialog->installEventFilter(&count);
    QElapsedTimer clock;
    clock.start();
    program.Visit(page);
    const qint64 ns = clock.nsecsElapsed();
    dialog->removeEventFilter(&count);
    return count.paints > 0 ? static_cast<double>(ns) * 1e-9 : -1.0;
}

enum class Visit { First, AfterSwitch, Seen };

// Starts a program, takes the steps before the visit and times the visit; negative when it did not paint.
double TimeVisit(int page, int language, Visit kind)
{
    // Home is seen at start-up: its visit in a new language follows a switch made on the Music page.
    const bool otherFirst = kind == Visit::AfterSwitch || (kind == Visit::First && page == 0);
    BenchProgram program(otherFirst ? 1 - language : language);
    if (page == 0 && kind != Visit::Seen) {
        program.Visit(1);
        program.SwitchLanguage();
    } else if (kind == Visit::AfterSwitch) {
        program.Visit(page);
        program.Visit(0);
        program.SwitchLanguage();
    } else if (kind == Visit::Seen) {
        program.Visit(page);
        program.Visit(page == 0 ? 1 : 0);
    }
    return TimedVisit(program, page);
}

constexpr const char* kOneVisit = "--one-visit";

// Runs TimeVisit in a new process of this program; its seconds, or negative.
double TimeVisitInNewProcess(int page, int language, Visit kind)
{
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " " + kOneVisit + " " +
        std::to_string(page) + " " + std::to_string(language) + " " + std::to_string(static_cast<int>(kind)) +
        " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return -1.0;
    double seconds = -1.0;
    if (std::fscanf(child, "%lf", &seconds) != 1)
        seconds = -1.0;
    return pclose(child) == 0 ? seconds : -1.0;
}

template <double (*Time)(int, int, Visit)>
void Run(benchmark::State& state, Visit kind)
{
    const int page = static_cast<int>(state.range(0));
    const int language = static_cast<int>(state.range(1));
    const int savedLanguage = g_nLanguage;
    for (auto _ : state) {
        const double seconds = Time(page, language, kind);
        if (seconds < 0) {
            state.SkipWithError("the page was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    g_nLanguage = savedLanguage;
    state.SetLabel(language == 0 ? "en" : "zh");
}

void BM_FirstVisit(benchmark::State& state) { Run<TimeVisit>(state, Visit::First); }
void BM_AfterSwitch(benchmark::State& state) { Run<TimeVisit>(state, Visit::AfterSwitch); }
void BM_SeenVisit(benchmark::State& state) { Run<TimeVisit>(state, Visit::Seen); }
void BM_FirstVisitNewProcess(benchmark::State& state) { Run<TimeVisitInNewProcess>(state, Visit::First); }
void BM_SeenVisitNewProcess(benchmark::State& state) { Run<TimeVisitInNewProcess>(state, Visit::Seen); }

// Pages 0-11, languages 1 (Chinese) and 0 (English).
void Pages(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"page", "lang"});
    for (int language : {1, 0})
        for (int page = 0; page < CAudioView::kPageCount; ++page)
            b->Args({page, language});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_FirstVisit)->Apply(Pages)->Iterations(5);
BENCHMARK(BM_AfterSwitch)->Apply(Pages)->Iterations(5);
BENCHMARK(BM_SeenVisit)->Apply(Pages)->Iterations(5);
BENCHMARK(BM_FirstVisitNewProcess)->Apply(Pages)->Iterations(3);
BENCHMARK(BM_SeenVisitNewProcess)->Apply(Pages)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // A child of a NewProcess benchmark: one visit, its seconds on standard output.
    if (argc == 5 && std::strcmp(argv[1], kOneVisit) == 0) {
        const double seconds =
            TimeVisit(std::atoi(argv[2]), std::atoi(argv[3]), static_cast<Visit>(std::atoi(argv[4])));
        BenchApplicationSlot().reset();
        std::printf("%.9f\n", seconds);
        return seconds < 0 ? 1 : 0;
    }
    return RunBenchmarks(argc, argv, [] {});
}
