// The main of every benchmark: Google Benchmark's own, after pinning the C
// library's allocator thresholds.
//
// glibc moves its mmap threshold up each time a large mapped block is freed. A
// window's back buffer and page surfaces (one to three megabytes) are therefore
// mapped afresh, page-faulting on first touch, or taken from the heap, depending
// on the order of earlier allocations and frees: the same code timed 1.7 ms or
// 3.4 ms to its first page from one build to the next. With fixed thresholds
// every run takes them from the heap, and a change in a figure is a change in the
// code.

#include <malloc.h>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
