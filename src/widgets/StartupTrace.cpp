#include "widgets/StartupTrace.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

struct Trace {
    bool enabled = false;
    bool painted = false;
    double originMs = 0;  // CLOCK_MONOTONIC of the origin
    double lastMs = 0;    // time of the previous line, since the origin
};

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

Trace &trace()
{
    static Trace t = [] {
        Trace s;
        const char *value = std::getenv("Q7_STARTUP_TRACE");
        if (!value || !*value)
            return s;
        s.enabled = true;
        const double given = std::strtod(value, nullptr) / 1e6;
        // "1" (or anything small): count from now.
        s.originMs = given > 1000 ? given : monotonicMs();
        return s;
    }();
    return t;
}

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double residentMb()
{
    long pages = 0, resident = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(f);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

namespace StartupTrace {

bool enabled()
{
    return trace().enabled;
}

void mark(const char *step)
{
    Trace &t = trace();
    if (!t.enabled)
        return;
    const double now = monotonicMs() - t.originMs;
    std::fprintf(stderr, "startup: %8.1f ms  (+%7.1f)  cpu %7.1f ms  rss %6.1f MB  %s\n", now, now - t.lastMs,
                 processCpuMs(), residentMb(), step);
    std::fflush(stderr);
    t.lastMs = now;
}

void framePainted()
{
    Trace &t = trace();
    if (!t.enabled || t.painted)
        return;
    t.painted = true;
    // The paint event is one step of the repaint: the children paint after
    // it and the frame is flushed at its end.
    QTimer::singleShot(0, [] { mark("first paint"); });
}

} // namespace StartupTrace
