// What every fuzz target shares.
//
// Progress of a long run: every target counts its inputs with
// FuzzSupport::countInput(); every ten seconds or so a line goes to stderr:
//
//   q7fuzz: <seconds> s <inputs> inputs <cpu seconds> cpu-s <resident MB> MB
//
// seconds since the first input, inputs run so far, processor time of the
// whole process, and its resident memory. scripts/fuzz.sh reads these lines
// to tell the speed of a run's first minute from that of its last one (the
// cpu figure tells a busy machine from a slower target).
//
// The address sanitizer's defaults for the targets (ASAN_OPTIONS still
// overrides them, e.g. ASAN_OPTIONS=malloc_context_size=30 to see where a
// block was allocated and freed when a reproducer is replayed):
// - no allocation stacks are kept. The fast unwinder walks into Qt and the
//   C++ library, which keep no frame pointers, and reads a different
//   "stack" nearly every time; the sanitizer stores each one for good, so a
//   long run grew by about 45 MB a minute and slowed down as the store
//   filled. A fault is still caught and reported where it happens.
// - freed memory is held back 64 MB deep (not 256 MB): one input frees far
//   less than that, so a use after free within an input is still caught,
//   and the process stays small.
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace FuzzSupport {

constexpr double kReportEvery = 10.0;  // seconds

inline double clockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline long residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return long(double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0));
}

// Call once at the start of every input.
inline void countInput()
{
    static uint64_t inputs = 0;
    static const double start = clockSeconds(CLOCK_MONOTONIC);
    static double nextReport = kReportEvery;
    ++inputs;
    if (inputs % 64 != 0)  // the clock is read every 64 inputs only
        return;
    const double elapsed = clockSeconds(CLOCK_MONOTONIC) - start;
    if (elapsed < nextReport)
        return;
    while (nextReport <= elapsed)
        nextReport += kReportEvery;
    std::fprintf(stderr, "q7fuzz: %.1f s %llu inputs %.1f cpu-s %ld MB\n", elapsed,
                 static_cast<unsigned long long>(inputs), clockSeconds(CLOCK_PROCESS_CPUTIME_ID),
                 residentMegabytes());
}

} // namespace FuzzSupport

// Defined here, not inline, so that the sanitizer finds it: include this
// header in one source file of each target (its LLVMFuzzerTestOneInput).
extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options()
{
    return "malloc_context_size=0:quarantine_size_mb=64";
}
