#pragma once
// For bench/startup: with FENNICK_BENCH_FIRST_FRAME set, the first present writes one line to
// stderr, "first frame: MONOTONIC CPU PEAK_RSS_KIB" (seconds on CLOCK_MONOTONIC, the
// process's CPU seconds so far, its peak resident set), so that a start-up is measured to the
// picture and not to the end of the process. Header-only: the empty program of the bench
// reports the same way with SDL2 alone.
#if defined(__linux__)
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace engine {

inline void ReportFirstFrame() {
#if defined(__linux__)
    static bool done = false;
    if (done || !std::getenv("FENNICK_BENCH_FIRST_FRAME")) return;
    done = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const double cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                       static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
    std::fprintf(stderr, "first frame: %.6f %.6f %ld\n",
                 static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9, cpu,
                 ru.ru_maxrss);
#endif
}

}  // namespace engine
