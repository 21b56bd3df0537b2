// Book view figures on the headless peers, each beside the direct work it wraps:
// - opening a 2 MB e-book with no sidecar until its first page is drawn, against
//   opening the book and laying out that one page (Arg 0: on a clock of 10 ms per
//   reading; Arg 1: on the real clock; either way the view's first slice ends
//   once the first page and the one after it are laid out);
// - paginating a whole book through the view's timer slices against one
//   PaginationCache::RunFor over the same book and page format: a 16 MB book on
//   the real clock (slices of 150 ms of work, as the reader runs them; Arg 16),
//   and a 1 MB book on a clock advancing 1 ms per reading (slices of 150 pages,
//   about a millisecond of work, which shows the cost of each slice's refresh
//   and redraw; Arg 1);
// - reopening with a complete page table in the sidecar until the stored page is
//   drawn, and loading that table alone;
// - finding a word that is not in a 10 MB book, against decoding its text once.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/PageLayout.h"
#include "book/layout/PaginationCache.h"
#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/Window.h"
#include "reader/model/BookFind.h"
#include "reader/views/BookView.h"
#include "themes/ThemeManager.h"
#include "tools/viewsession/BookViewSession.h"

namespace {

constexpr std::size_t kMegabyte = 1024u * 1024u;

u32 RealMilliseconds()
{
    using namespace std::chrono;
    return u32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The page format the view paginates with, for the direct figures.
struct Format {
    String face;
    int size = 12;
    bool smoothing = false;
    int spacing = 100;
    Rect text;
};

Format FormatOf(BookView& view)
{
    Format format;
    format.face.Assign(ThemeManager::GetDefaultFontName());
    format.size = ThemeManager::GetDefaultFontSize();
    format.smoothing = ThemeManager::GetDefaultFontSmoothing();
    format.spacing = ThemeManager::GetDefaultLineSpacing();
    view.GetTextRect(format.text);
    return format;
}

void Configure(PageLayout& layout, const Format& format)
{
    layout.SetFontFaces(format.face, format.size, format.face, format.size * 3 / 2, format.smoothing ? 1 : 0);
    layout.SetLineSpacing(u32(format.spacing));
}

void OpenToFirstPage(benchmark::State& state)
{
    BookViewSession session(2 * kMegabyte);
    if (state.range(0) == 1)
        session.SetClock(RealMilliseconds);
    for (auto _ : state) {
        state.PauseTiming();
        File(session.SidecarFile()).Delete();
        state.ResumeTiming();
        session.Open(BookViewSession::Paginate::No);
        session.OpenWindow()->UpdateNow();
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenToFirstPage)->ArgName("real_clock")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void OpenAndLayOutOnePage(benchmark::State& state)
{
    BookViewSession session(2 * kMegabyte);
    const Format format = FormatOf(*session.Open(BookViewSession::Paginate::No));
    session.Close();
    for (auto _ : state) {
        Book book(session.BookFile());
        BookLayoutText text(book);
        PageLayout layout;
        layout.SetBook(&text);
        Configure(layout, format);
        Graphics surface(nullptr, format.text.width, format.text.height);
        surface.Begin();
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        layout.LayoutPage(surface, position, nullptr, style, false);
        surface.End();
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(OpenAndLayOutOnePage)->Unit(benchmark::kMillisecond);

// Arg 16 runs on the real clock, Arg 1 on one counting a millisecond per reading.
std::function<u32()> PaginationClock(int megabytes, u32& counter)
{
    if (megabytes > 1)
        return RealMilliseconds;
    return [&counter]() { return ++counter; };
}

void PaginateThroughTheView(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    BookViewSession session(std::size_t(megabytes) * kMegabyte);
    u32 clock = 0;
    session.SetClock(PaginationClock(megabytes, clock));
    u32 pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        File(session.SidecarFile()).Delete();
        state.ResumeTiming();
        BookView* view = session.Open(BookViewSession::Paginate::ToEnd);
        pages = view->GetPagination().TotalPages();
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PaginateThroughTheView)->ArgName("megabytes")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void PaginateDirectly(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    BookViewSession session(std::size_t(megabytes) * kMegabyte);
    const Format format = FormatOf(*session.Open(BookViewSession::Paginate::No));
    session.Close();
    u32 pages = 0;
    for (auto _ : state) {
        Book book(session.BookFile());
        BookLayoutText text(book);
        PaginationCache cache(nullptr);
        cache.SetFonts(format.face, u16(format.size), format.face, u16(format.size * 3 / 2), format.smoothing);
        cache.SetPageSize(u32(format.text.width), u32(format.text.height));
        cache.SetLineSpacing(u32(format.spacing));
        cache.SetBookLength(book.TextLength());
        cache.SetBookId(book.BookIdentity());
        u32 clock = 0;
        cache.SetClock(PaginationClock(megabytes, clock));
        cache.Start(new Graphics(nullptr, format.text.width, format.text.height), &text);
        cache.RunFor(0xFFFFFFF0u);
        pages = cache.TotalPages();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PaginateDirectly)->ArgName("megabytes")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void ReopenWithACompleteTable(benchmark::State& state)
{
    BookViewSession session(2 * kMegabyte);
    File(session.SidecarFile()).Delete();
    u32 clock = 0;
    session.SetClock([&clock]() { return ++clock; });
    session.Open(BookViewSession::Paginate::ToEnd)->GoToPage(300, BookView::ShowNow::Yes);
    session.Close();
    for (auto _ : state) {
        session.Open(BookViewSession::Paginate::No);
        session.OpenWindow()->UpdateNow();
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(ReopenWithACompleteTable)->Unit(benchmark::kMillisecond);

void LoadThePageTable(benchmark::State& state)
{
    BookViewSession session(2 * kMegabyte);
    File(session.SidecarFile()).Delete();
    u32 clock = 0;
    session.SetClock([&clock]() { return ++clock; });
    session.Open(BookViewSession::Paginate::ToEnd);
    session.Close();
    u32 pages = 0;
    for (auto _ : state) {
        KeyedRecordFile sidecar(session.SidecarFile(), FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
        PaginationCache loaded(&sidecar);
        pages = loaded.TotalPages();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(LoadThePageTable)->Unit(benchmark::kMillisecond);

void FindAMissingWord(benchmark::State& state)
{
    BookViewSession session(10 * kMegabyte);
    Book book(session.BookFile());
    const String missing(u"zqxjvk");
    for (auto _ : state) {
        u32 at = 0;
        benchmark::DoNotOptimize(FindTextInBook(book, missing, 0, FindCase::Insensitive, FindWords::Anywhere, at));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(book.TextLength()));
}
BENCHMARK(FindAMissingWord)->Unit(benchmark::kMillisecond);

void DecodeTheTextOnce(benchmark::State& state)
{
    BookViewSession session(10 * kMegabyte);
    Book book(session.BookFile());
    ByteArray paragraph;
    for (auto _ : state) {
        u32 position = 0;
        while (const u32 covered = book.ParagraphText(position, paragraph))
            position += covered;
        benchmark::DoNotOptimize(position);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(book.TextLength()));
}
BENCHMARK(DecodeTheTextOnce)->Unit(benchmark::kMillisecond);

}  // namespace
