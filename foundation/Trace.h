#pragma once
// Timestamps of the program's milestones, for the benchmarks that time start-up
// from outside: nothing is written unless the environment variable ORRA_TRACE
// names a file when TraceStart runs. Off, a mark is one test of a pointer.
//
// Each mark is one line, "<nanoseconds> <milestone>", written and flushed as it
// comes, so a reader of the file sees every mark up to now while the program
// runs. The nanoseconds are those of std::chrono::steady_clock: another process
// of the same build reads the same clock and can set its own times against them.

// Opens the file ORRA_TRACE names, once, and writes the first mark under the
// given name. Without the variable, or when the file cannot be made, tracing
// stays off.
void TraceStart(const char* milestone);

// Writes a mark under the given name, a text without line breaks that lives as
// long as the call. Names may repeat; the reader takes them in order.
void TraceMarkNow(const char* milestone);

// The handle of the open trace file, or null when tracing is off.
extern void* g_traceFile;

inline void TraceMark(const char* milestone)
{
    if (g_traceFile)
        TraceMarkNow(milestone);
}
