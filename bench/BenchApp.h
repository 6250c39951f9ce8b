// The QApplication of the benchmarks that measure code as it runs inside the program. Created on first use
// (offscreen unless a platform was chosen) and kept for the rest of the process, so benchmarks registered
// before the first use run in a bare process and those after it in an application one.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <memory>

inline QApplication& BenchApplication()
{
    static std::unique_ptr<QApplication> app = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}
