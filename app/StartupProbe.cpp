/*
 * With the start-up probe variable set, the first noted paint prints resident memory in KiB and
 * quits.
 */
#include "app/StartupProbe.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// Resident pages from statm times KiB per page: 1000 pages of 4096 bytes give 4000; -1 when
// unreadable.
long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    if (!(statm >> size >> resident))
        return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

void NoteFirstPaint()
{
    if (std::getenv("SONAVELT_EXIT_AFTER_FIRST_PAINT") == nullptr)
        return;
    std::printf("first-paint rss-kib=%ld\n", ResidentKiB());
    std::fflush(stdout);
    // A zero timer lets the quit run from the event loop.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}
