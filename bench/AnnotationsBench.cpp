// The annotation store with a heavily annotated book: loading and saving its notes
// (once per book opened and closed), the note look-up of one page (once per page
// drawn) and adding a note (which sorts the list again).

#include <benchmark/benchmark.h>

#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "reader/annotations/AnnotationStore.h"

namespace {

constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');
constexpr u32 kBookLength = 2000000;
constexpr u32 kPageLength = 2000;

// n notes spread evenly over the book, each quoting 80 characters with a short
// note text.
void Annotate(AnnotationStore& store, int n)
{
    const String quote(u"It was the best of times, it was the worst of times, it was the age of wisdom, ");
    const String text(u"Compare the opening of part two.");
    for (int i = 0; i < n; ++i) {
        const u32 start = u32((unsigned long long)kBookLength * u32(i) / u32(n));
        store.AddNote(start, start + 80, i % kPenCount, &quote, &text);
    }
}

KeyedRecordFile* MemorySidecar()
{
    return new KeyedRecordFile(File(u"C:\\Bench\\Annotated.kz"), kSidecarType, 0, 0);
}

void BM_LoadAndSaveNotes(benchmark::State& state)
{
    KeyedRecordFile* sidecar = MemorySidecar();
    {
        AnnotationStore store(sidecar);
        Annotate(store, int(state.range(0)));
    }
    for (auto _ : state) {
        AnnotationStore store(sidecar);
        benchmark::DoNotOptimize(store.NoteCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    delete sidecar;
}
BENCHMARK(BM_LoadAndSaveNotes)->Arg(100)->Arg(2000);

void BM_NotesOfOnePage(benchmark::State& state)
{
    AnnotationStore store(nullptr);
    Annotate(store, int(state.range(0)));
    const u32 page = kBookLength / 2;
    for (auto _ : state) {
        int first = -1;
        int last = -1;
        benchmark::DoNotOptimize(store.FindNotesInRange(page, page + kPageLength, first, last));
        benchmark::DoNotOptimize(first + last);
    }
}
BENCHMARK(BM_NotesOfOnePage)->Arg(100)->Arg(2000);

void BM_AddNote(benchmark::State& state)
{
    AnnotationStore store(nullptr);
    Annotate(store, int(state.range(0)));
    const String quote(u"quoted");
    const String text(u"");
    for (auto _ : state) {
        const int index = store.AddNote(kBookLength / 3, kBookLength / 3 + 10, 1, &quote, &text);
        state.PauseTiming();
        store.RemoveNote(index);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddNote)->Arg(100)->Arg(2000);

}  // namespace
