// Page layout figures on the headless peers: full measuring pagination of 2 MB
// books (marked-up e-book and Doc book) beside the floor, one pass of
// Graphics::FitChars over the same text in line-sized pieces; the per-page cost
// of a 1 MB and an 8 MB book; and Doc and marked-up books of one paragraph
// without line feeds (1 MB and 4 MB) beside books of short paragraphs. Pages per second are the "pages_per_s" counter;
// "file_reads" is the number of read calls the process made per pagination.

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/PageLayout.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kWidth = 316;
constexpr int kHeight = 400;
constexpr int kSize = 12;
constexpr std::size_t kMegabyte = 1024u * 1024u;

enum BookKind : int {
    kMarkup2,
    kDoc2,
    kMarkup1,
    kMarkup8,
    kDocShort1,
    kDocOneParagraph1,
    kMarkupOneParagraph1,
    kDocOneParagraph4,
    kMarkupOneParagraph4,
};

bool IsDoc(BookKind kind) { return kind == kDoc2 || kind == kDocShort1 || kind == kDocOneParagraph1 || kind == kDocOneParagraph4; }

std::string OneParagraph(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

void UseScratchRoot()
{
    static std::string root;
    if (!root.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    root = std::string(tmp && *tmp ? tmp : "/tmp") + "/orra-layout-bench-XXXXXX";
    if (!mkdtemp(&root[0])) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    setenv("ORRA_FILE_ROOT", root.c_str(), 1);
}

// Prose with a style command every few words, as marked-up books have.
std::string MarkedUp(std::size_t length, u32 seed)
{
    const std::string prose = ProseText(length, seed);
    static const char* const kCommands[] = {"\\b", "\\i", "\\u", "\\b", "\\i", "\\u"};
    std::string out;
    out.reserve(prose.size() + prose.size() / 20);
    std::size_t words = 0;
    for (char c : prose) {
        out += c;
        if (c == ' ' && ++words % 9 == 0)
            out += kCommands[(words / 9) % 6];
    }
    return out;
}

std::string TextOf(BookKind kind)
{
    switch (kind) {
    case kMarkup2:
        return MarkedUp(2 * kMegabyte, 1);
    case kDoc2:
        return ProseText(2 * kMegabyte, 2);
    case kMarkup1:
        return MarkedUp(kMegabyte, 3);
    case kMarkup8:
        return MarkedUp(8 * kMegabyte, 3);
    case kDocShort1:
        return ProseText(kMegabyte, 4);
    case kDocOneParagraph1:
        return OneParagraph(ProseText(kMegabyte, 4));
    case kMarkupOneParagraph1:
        return OneParagraph(MarkedUp(kMegabyte, 3));
    case kDocOneParagraph4:
        return OneParagraph(ProseText(4 * kMegabyte, 4));
    case kMarkupOneParagraph4:
        return OneParagraph(MarkedUp(4 * kMegabyte, 3));
    }
    return std::string();
}

const File& BookFile(BookKind kind)
{
    static std::map<int, std::unique_ptr<File>> files;
    std::unique_ptr<File>& file = files[kind];
    if (!file) {
        UseScratchRoot();
        const std::string text = TextOf(kind);
        Bytes bytes;
        if (IsDoc(kind)) {
            DocBookSource source;
            source.text = text;
            bytes = WriteDocBook(source);
        } else {
            EBookSource source;
            source.text = text;
            bytes = WriteEBook(source);
        }
        file.reset(new File(("book" + std::to_string(kind) + ".zdb").c_str()));
        if (SaveBookBytes(*file, bytes) != 0) {
            std::fprintf(stderr, "cannot write the benchmark book\n");
            std::exit(1);
        }
    }
    return *file;
}

// The read system calls made so far by this process (Linux), 0 where unknown.
double ReadCalls()
{
    FILE* io = std::fopen("/proc/self/io", "r");
    if (!io)
        return 0;
    char line[128];
    double calls = 0;
    while (std::fgets(line, sizeof line, io)) {
        if (std::strncmp(line, "syscr:", 6) == 0)
            calls = std::strtod(line + 6, nullptr);
    }
    std::fclose(io);
    return calls;
}

void Paginate(benchmark::State& state)
{
    FontCache::Create();
    const BookKind kind = BookKind(state.range(0));
    Book book(BookFile(kind));
    BookLayoutText text(book);
    PageLayout layout;
    layout.SetBook(&text);
    layout.SetFontFaces(String(u"Geneva"), kSize, String(u"Geneva"), kSize * 3 / 2, 0);
    Graphics surface(nullptr, kWidth, kHeight);
    u32 pages = 0;
    const double readsBefore = ReadCalls();
    for (auto _ : state) {
        pages = 0;
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        while (position != kNoTextPosition) {
            if (layout.LayoutPage(surface, position, nullptr, style, true) != 0) {
                state.SkipWithError("layout failed");
                break;
            }
            ++pages;
        }
    }
    state.counters["file_reads"] = (ReadCalls() - readsBefore) / double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_page"] = double(text.TextLength()) / (pages ? pages : 1);
}
BENCHMARK(Paginate)
    ->ArgName("book")
    ->Arg(kMarkup2)
    ->Arg(kDoc2)
    ->Arg(kMarkup1)
    ->Arg(kMarkup8)
    ->Arg(kDocShort1)
    ->Arg(kDocOneParagraph1)
    ->Arg(kMarkupOneParagraph1)
    ->Arg(kDocOneParagraph4)
    ->Arg(kMarkupOneParagraph4)
    ->Unit(benchmark::kMillisecond);

// The floor: every character of the book's text measured once by FitChars, in
// pieces of the length of a line, as line breaking would ask for them.
void FitCharsFloor(benchmark::State& state)
{
    FontCache::Create();
    const std::string text = TextOf(BookKind(state.range(0)));
    String all(text.c_str(), kCodePageHandheld);
    Graphics surface(nullptr, kWidth, kHeight);
    Font* font = FontCache::Get(String(u"Geneva"), kSize, 0, 0);
    surface.SetFont(font);
    String piece;
    u32 lines = 0;
    for (auto _ : state) {
        lines = 0;
        const u32 length = all.Length();
        for (u32 at = 0; at < length;) {
            const u32 take = std::min<u32>(128, length - at);
            piece.AssignUnits(all.Data() + at, take);
            const int fit = surface.FitChars(piece, kWidth);
            at += fit > 0 ? u32(fit) : 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    if (font)
        font->Release();
    state.counters["lines"] = lines;
}
BENCHMARK(FitCharsFloor)->ArgName("book")->Arg(kMarkup2)->Arg(kDoc2)->Unit(benchmark::kMillisecond);

}  // namespace
