/*
 * Writes timed milestones through one shared handle, which is null while tracing is off.
 */
#include "foundation/Trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

void* g_traceFile = nullptr;

void TraceStart(const char* milestone)
{
    if (g_traceFile)
        return;
    const char* path = std::getenv("ORRA_TRACE");
    if (!path || !*path)
        return;
    // A failed open leaves the handle null, so the mark below does nothing and a later call tries
    // again.
    g_traceFile = std::fopen(path, "w");
    TraceMark(milestone);
}

void TraceMarkNow(const char* milestone)
{
    auto* file = static_cast<std::FILE*>(g_traceFile);
    if (!file)
        return;
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::fprintf(file, "%lld %s\n", now, milestone);
    std::fflush(file);
}
