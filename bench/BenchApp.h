// The QApplication of the benchmarks that measure code as it runs inside the program. Created on first use
// (offscreen unless a platform was chosen), so benchmarks registered before the first use run in a bare
// process and those after it in an application one. The program's main closes it before exit: Qt's own
// globals are gone by the time static objects are destroyed.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

inline std::unique_ptr<QApplication>& BenchApplicationSlot()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

inline QApplication& BenchApplication()
{
    auto& app = BenchApplicationSlot();
    if (!app) {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}

// Runs the benchmarks, then `closeWidgets` (widgets must go before their application), then the application.
template <class CloseWidgets>
int RunBenchmarks(int argc, char** argv, CloseWidgets closeWidgets)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeWidgets();
    BenchApplicationSlot().reset();
    return 0;
}
