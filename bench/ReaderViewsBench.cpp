// The reading view's figures on the headless peers, over a 1 MB marked-up e-book
// written by the book writer, in two formats (argument 0: a 600 x 700 view in
// 12-point Geneva; 1: the default page of a 1280 x 1024 work area, 24-point):
// - painting the view from its laid-out buffer (BM_PaintPageFromBuffer) beside
//   laying the page out and painting it (BM_LayOutAndPaintPage);
// - a page turn with the look-ahead ready, which only swaps buffers and paints
//   (BM_PageTurnLookAheadReady), beside a cold turn (BM_PageTurnCold);
// - one auto-scroll tick, two strips copied (BM_AutoScrollTick), beside a full
//   page paint (BM_LayOutAndPaintPage).
// The view's paint also copies the margins around the page; the BM_PageOnly
// figures leave them out and time the page renderer's own work.

#include "book/formats/Book.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"
#include "reader/views/PageRenderer.h"
#include "reader/views/TextPageView.h"
#include "themes/Theme.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// The view sizes and fonts measured: a small window, and the default page of a
// 1280 x 1024 work area (page 570 x 761, 24-point text).
struct Format {
    int width, height, size;
};
const Format kFormats[] = {{600, 700, 12}, {730, 921, 24}};

void UseScratchRoot()
{
    static std::string root;
    if (!root.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    root = std::string(tmp && *tmp ? tmp : "/tmp") + "/orra-views-bench-XXXXXX";
    if (!mkdtemp(&root[0])) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    setenv("ORRA_FILE_ROOT", root.c_str(), 1);
}

std::string MarkedUp(std::size_t length, u32 seed)
{
    const std::string prose = ProseText(length, seed);
    static const char* const kCommands[] = {"\\b", "\\i", "\\u", "\\b", "\\i", "\\u"};
    std::string out;
    std::size_t words = 0;
    for (char c : prose) {
        out += c;
        if (c == ' ' && ++words % 9 == 0)
            out += kCommands[(words / 9) % 6];
    }
    return out;
}

const File& BookFile()
{
    static std::unique_ptr<File> file;
    if (!file) {
        UseScratchRoot();
        FontCache::Create();
        EBookSource source;
        source.text = MarkedUp(1024 * 1024, 7);
        file.reset(new File("views-book.zdb"));
        if (SaveBookBytes(*file, WriteEBook(source)) != 0) {
            std::fprintf(stderr, "cannot write the benchmark book\n");
            std::exit(1);
        }
    }
    return *file;
}

// Only the turn itself is timed: the look-ahead runs between turns, while the
// reader reads.
void SetTime(benchmark::State& state, std::chrono::steady_clock::time_point begin)
{
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
}

// A view on its own, formatted, showing the first page; the surface is the
// window's back buffer stand-in the view paints into.
struct Reading {
    explicit Reading(const Format& format)
        : view(1200, new Book(BookFile()), nullptr), surface(nullptr, format.width, format.height)
    {
        view.SetBounds(Rect(0, 0, format.width, format.height));
        view.DoLayout();
        Theme* theme = new Theme(String(u"Plain"), Theme::Kind::BuiltIn, String(), String(), Color(0, 0, 0),
                                 Color(0, 0, 200), Color(250, 230, 0), Color(255, 255, 255));
        view.SetTextFormat(String(u"Geneva"), format.size, true, false, 100, *theme);
        theme->Release();
        view.SuppressPageReady(true);  // no event queue here; the look-ahead is run by hand
        view.SetPageRange(0, kStyleInitial, PageRedraw::No);
        Paint();
    }
    void Paint()
    {
        surface.Begin();
        view.Paint(surface);
        surface.End();
    }
    // The start of the page after the one on view, wrapping at the end of the book.
    void TurnTarget(u32& start, StyleFlags& style)
    {
        const PageBuffer& shown = view.Renderer1().CurrentBuffer();
        start = shown.nextOffset == kNoTextPosition ? 0 : shown.nextOffset;
        style = shown.nextOffset == kNoTextPosition ? kStyleInitial : shown.nextStyle;
    }

    TextPageView view;
    Graphics surface;
};

void BM_PaintPageFromBuffer(benchmark::State& state)
{
    Reading reading(kFormats[state.range(0)]);
    for (auto _ : state)
        reading.Paint();
}
BENCHMARK(BM_PaintPageFromBuffer)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

// Laying the page on view out again and painting it: also the full page paint
// that an auto-scroll tick is measured against.
void BM_LayOutAndPaintPage(benchmark::State& state)
{
    Reading reading(kFormats[state.range(0)]);
    for (auto _ : state) {
        reading.view.Renderer1().InvalidateCurrent();
        reading.Paint();
    }
}
BENCHMARK(BM_LayOutAndPaintPage)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_PageTurnLookAheadReady(benchmark::State& state)
{
    Reading reading(kFormats[state.range(0)]);
    for (auto _ : state) {
        // What the look-ahead did while the reader read the page before.
        reading.view.LayOutNextPages();
        u32 start = 0;
        StyleFlags style = kStyleInitial;
        reading.TurnTarget(start, style);
        const auto begin = std::chrono::steady_clock::now();
        reading.view.SetPageRange(start, style, PageRedraw::No);
        reading.Paint();
        SetTime(state, begin);
    }
}
BENCHMARK(BM_PageTurnLookAheadReady)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_PageTurnCold(benchmark::State& state)
{
    Reading reading(kFormats[state.range(0)]);
    for (auto _ : state) {
        reading.view.InvalidatePages();
        u32 start = 0;
        StyleFlags style = kStyleInitial;
        reading.TurnTarget(start, style);
        const auto begin = std::chrono::steady_clock::now();
        reading.view.SetPageRange(start, style, PageRedraw::No);
        reading.Paint();
        SetTime(state, begin);
    }
}
BENCHMARK(BM_PageTurnCold)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_AutoScrollTick(benchmark::State& state)
{
    Reading reading(kFormats[state.range(0)]);
    reading.view.StartAutoScroll();
    PageRenderer& renderer = reading.view.Renderer1();
    const int step = reading.view.AutoScrollStep();
    for (auto _ : state) {
        // The ticker's work: move on and repaint the view (two strips of the page).
        renderer.SetScrollOffset(renderer.ScrollOffset() + step);
        reading.Paint();
    }
    reading.view.StopAutoScroll();
}
BENCHMARK(BM_AutoScrollTick)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

// The same figures for the page alone, as the page renderer does them, without
// the view's margins around it: the turn's own work, and a tick's two strips.
struct PageOnly {
    explicit PageOnly(const Format& format) : reading(format)
    {
        const Rect& page = reading.view.Renderer1().GetPageRect();
        target.reset(new Graphics(nullptr, page.x + page.width, page.y + page.height));
    }
    void Paint()
    {
        target->Begin();
        reading.view.Renderer1().Paint(*target);
        target->End();
    }
    Reading reading;
    std::unique_ptr<Graphics> target;
};

void BM_PageOnlyTurnLookAheadReady(benchmark::State& state)
{
    PageOnly page(kFormats[state.range(0)]);
    for (auto _ : state) {
        page.reading.view.LayOutNextPages();
        u32 start = 0;
        StyleFlags style = kStyleInitial;
        page.reading.TurnTarget(start, style);
        const auto begin = std::chrono::steady_clock::now();
        page.reading.view.SetPageRange(start, style, PageRedraw::No);
        page.Paint();
        SetTime(state, begin);
    }
}
BENCHMARK(BM_PageOnlyTurnLookAheadReady)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_PageOnlyTurnCold(benchmark::State& state)
{
    PageOnly page(kFormats[state.range(0)]);
    for (auto _ : state) {
        page.reading.view.InvalidatePages();
        u32 start = 0;
        StyleFlags style = kStyleInitial;
        page.reading.TurnTarget(start, style);
        const auto begin = std::chrono::steady_clock::now();
        page.reading.view.SetPageRange(start, style, PageRedraw::No);
        page.Paint();
        SetTime(state, begin);
    }
}
BENCHMARK(BM_PageOnlyTurnCold)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

void BM_PageOnlyAutoScrollTick(benchmark::State& state)
{
    PageOnly page(kFormats[state.range(0)]);
    page.reading.view.StartAutoScroll();
    PageRenderer& renderer = page.reading.view.Renderer1();
    const int step = page.reading.view.AutoScrollStep();
    for (auto _ : state) {
        renderer.SetScrollOffset(renderer.ScrollOffset() + step);
        page.Paint();
    }
    page.reading.view.StopAutoScroll();
}
BENCHMARK(BM_PageOnlyAutoScrollTick)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

}  // namespace
