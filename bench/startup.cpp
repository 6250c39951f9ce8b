// Start-up of the real program: time from launching it to the first painted main window, and its resident
// memory at that moment. Runs the program on the offscreen platform; it reports and quits after the paint.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::filesystem::path ProgramPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "sonavelt";
}

// Launches the program and returns the resident KiB it reports at its first paint, or -1; painted is the
// moment its report arrived.
long LaunchToFirstPaint(const std::string& program, std::chrono::steady_clock::time_point& painted)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("SONAVELT_EXIT_AFTER_FIRST_PAINT", "1", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    painted = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long rss = -1;
    if (std::sscanf(line.c_str(), "first-paint rss-kib=%ld", &rss) != 1)
        return -1;
    return rss;
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    const std::filesystem::path program = ProgramPath();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("the program is not built");
        return;
    }
    long rss = 0;
    for (auto _ : state) {
        // Only the part up to the first paint is timed; the program's exit is not.
        const auto start = std::chrono::steady_clock::now();
        auto end = start;
        rss = LaunchToFirstPaint(program.string(), end);
        if (rss < 0) {
            state.SkipWithError("the program did not report its first paint");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["rss_MiB"] = static_cast<double>(rss) / 1024.0;
}

} // namespace

BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
