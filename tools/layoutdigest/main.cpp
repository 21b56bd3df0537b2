// layoutdigest: lays out writer-made books (the whole-book test's four, a longer
// marked-up one, marked-up and Doc books of one paragraph, a Doc book with tabs)
// in several page formats with the headless peers, measuring and drawing each
// page, and prints a line per page: its start, its style, its drawn words and a
// checksum of its pixels. Two runs that print the same lines laid out the same
// pages. Built natively it measures with the headless peers; built for Windows
// (and run under Wine) with GDI's, so a change to the Windows text measuring is
// checked the same way.
//
//   layoutdigest [--quick]    --quick leaves out the longer books
//   layoutdigest --paginate   times the measuring of every page of a 2 MB Doc book
//                             and a 2 MB marked-up book at a reader window's page
//                             size, as background pagination lays them out, and
//                             prints the seconds of each (the median of three)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/PageLayout.h"
#include "foundation/File.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/GraphicsPeer.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"
#include "tools/layoutdigest/ScratchFolder.h"

namespace {

std::string MarkedUpProse(std::size_t length, u32 seed)
{
    const std::string prose = ProseText(length, seed);
    static const char* const kInserts[] = {
        "\\b", "\\b", "\\i", "\\i", "\\q=\"note\"", "\\q", "\\-", "\\l", "\\l", "\\p", "\\x", "\\x",
        "\\w=\"40%\"", "\\t", "\\t", "\\c", "\\c", "\\Sb", "\\Sb", "\\k", "\\k", "\\U03B1", "\\a233", "\\Z", "\\Z",
        "\\r", "\\r", "\\T=\"30%\"", "\\B", "\\B", "\\u", "\\u"};
    std::string out;
    u32 state = seed * 2654435761u + 1;
    std::size_t word = 0;
    for (char c : prose) {
        out += c;
        if (c != ' ')
            continue;
        if (++word % 7 == 0) {
            state = state * 1103515245u + 12345u;
            out += kInserts[(state >> 16) % (sizeof kInserts / sizeof kInserts[0])];
        }
    }
    return out;
}

// Style commands every few words, as the layout benchmark's books have.
std::string Alternating(std::size_t length, u32 seed)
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

std::string OneParagraph(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Blank lines and trailing spaces, which end lines in the run loop.
std::string BlankLines(std::size_t length, u32 seed)
{
    std::string prose = ProseText(length, seed);
    std::string out;
    std::size_t lines = 0;
    for (char c : prose) {
        if (c == '\n' && ++lines % 3 == 0)
            out += "     \n\n";
        out += c;
    }
    return out;
}

// Tabs at the start of every fourth line and in place of every thirteenth space,
// as plain text files indent and tabulate.
std::string Tabbed(std::size_t length, u32 seed)
{
    const std::string prose = ProseText(length, seed);
    std::string out = "\t";
    std::size_t lines = 0;
    std::size_t spaces = 0;
    for (char c : prose) {
        if (c == ' ' && ++spaces % 13 == 0) {
            out += '\t';
            continue;
        }
        out += c;
        if (c == '\n' && ++lines % 4 == 0)
            out += '\t';
    }
    return out;
}

struct BookCase {
    const char* name;
    Bytes bytes;
};

std::vector<BookCase> Books(bool quick)
{
    std::vector<BookCase> books;
    auto ebook = [&](const char* name, std::string text, TextCompression compression) {
        EBookSource source;
        source.text = std::move(text);
        source.compression = compression;
        books.push_back({name, WriteEBook(source)});
    };
    auto doc = [&](const char* name, std::string text) {
        DocBookSource source;
        source.text = std::move(text);
        books.push_back({name, WriteDocBook(source)});
    };
    ebook("marked-up e-book", MarkedUpProse(20000, 3), TextCompression::Lz77);
    ebook("plain zlib e-book", ProseText(20000, 9), TextCompression::Zlib);
    doc("Doc book", ProseText(20000, 5));
    doc("Doc book of one paragraph", OneParagraph(ProseText(20000, 11)));
    ebook("blank lines", BlankLines(20000, 13), TextCompression::Lz77);
    doc("Doc book with tabs", Tabbed(20000, 37));
    if (!quick) {
        ebook("long marked-up e-book", MarkedUpProse(300000, 17), TextCompression::Lz77);
        ebook("alternating styles", Alternating(300000, 19), TextCompression::Lz77);
        ebook("marked-up one paragraph", OneParagraph(MarkedUpProse(200000, 23)), TextCompression::Lz77);
        ebook("alternating one paragraph", OneParagraph(Alternating(200000, 29)), TextCompression::Lz77);
        doc("long Doc book of one paragraph", OneParagraph(ProseText(300000, 31)));
    }
    return books;
}

struct PageFormat {
    int width, height, size;
    bool justify;
    u32 spacing;
};

const PageFormat kFormats[] = {
    {316, 400, 12, false, 100},
    {120, 90, 10, true, 150},
    {500, 260, 14, true, 100},
    {37, 40, 24, false, 100},
};

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

// Measure-only layout of every page, as PaginationCache runs it; the seconds it
// took, or -1 when a page failed.
double PaginateSeconds(const Bytes& bytes)
{
    File file("timed.zdb");
    if (SaveBookBytes(file, bytes) != 0)
        return -1;
    Book book(file);
    BookLayoutText text(book);
    PageLayout layout;
    layout.SetBook(&text);
    layout.SetFontFaces(String(u"Times New Roman"), 12, String(u"Times New Roman"), 18, 0);
    layout.SetJustify(true);
    Graphics measure(nullptr, 578, 807);
    measure.Begin();
    const auto began = std::chrono::steady_clock::now();
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    while (position != kNoTextPosition) {
        const u32 before = position;
        if (layout.LayoutPage(measure, position, nullptr, style, true) != 0 || position == before)
            return -1;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    measure.End();
    return spent.count();
}

int TimePagination()
{
    const std::size_t twoMegabytes = 2u * 1024 * 1024;
    DocBookSource doc;
    doc.text = ProseText(twoMegabytes, 41);
    EBookSource marked;
    marked.title = "Timed";
    marked.text = MarkedUpProse(twoMegabytes, 43);
    const struct {
        const char* name;
        Bytes bytes;
    } books[] = {{"2 MB Doc book", WriteDocBook(doc)}, {"2 MB marked-up book", WriteEBook(marked)}};
    for (const auto& b : books) {
        std::vector<double> runs;
        for (int i = 0; i < 3; ++i)
            runs.push_back(PaginateSeconds(b.bytes));
        std::sort(runs.begin(), runs.end());
        std::printf("%s: %.3f s (runs %.3f %.3f %.3f)\n", b.name, runs[1], runs[0], runs[1], runs[2]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    if (!EnterScratchFolder())
        return 1;
    if (argc > 1 && std::strcmp(argv[1], "--paginate") == 0)
        return TimePagination();
    for (const BookCase& c : Books(quick)) {
        File file("book.zdb");
        if (SaveBookBytes(file, c.bytes) != 0)
            return 1;
        Book book(file);
        BookLayoutText text(book);
        for (const PageFormat& format : kFormats) {
            std::printf("# %s on %dx%d size %d\n", c.name, format.width, format.height, format.size);
            PageLayout layout;
            layout.SetBook(&text);
            layout.SetFontFaces(String(u"Geneva"), format.size, String(u"Geneva"), format.size * 3 / 2, 0);
            layout.SetJustify(format.justify);
            layout.SetLineSpacing(format.spacing);
            Graphics measure(nullptr, format.width, format.height);
            std::vector<u32> pixels(std::size_t(format.width) * format.height);
            u32 position = 0;
            StyleFlags style = kStyleInitial;
            while (position != kNoTextPosition) {
                u32 measured = position;
                StyleFlags measuredStyle = style;
                const int measureResult = layout.LayoutPage(measure, measured, nullptr, measuredStyle, true);
                Graphics draw(nullptr, format.width, format.height);
                PageHotRegions regions;
                u32 drawn = position;
                StyleFlags drawnStyle = style;
                const int drawResult = layout.LayoutPage(draw, drawn, &regions, drawnStyle, false);
                std::uint64_t words = 0;
                for (const LayoutLine& w : layout.Words()) {
                    for (i32 v : {w.left, w.top, w.right, w.bottom})
                        words = Mix(words, u32(v));
                    words = Mix(Mix(words, w.first), w.last);
                }
                for (u32 r = 0; r < regions.Count(); ++r) {
                    HotRegion h;
                    regions.Get(r, h);
                    for (i32 v : {h.x, h.y, h.width, h.height})
                        words = Mix(words, u32(v));
                    words = Mix(words, h.target);
                }
                std::uint64_t ink = 0;
                if (draw.Peer() && ReadSurfacePixels(*draw.Peer(), pixels.data(), pixels.size())) {
                    for (u32 p : pixels)
                        ink = Mix(ink, p);
                }
                std::printf("%u %08x -> %d %u %08x | %d %u %08x %zu %016llx %016llx\n", position, style,
                            measureResult, measured, measuredStyle, drawResult, drawn, drawnStyle,
                            layout.Words().size(), static_cast<unsigned long long>(words),
                            static_cast<unsigned long long>(ink));
                if (drawResult != 0 || drawn == position)
                    break;
                position = drawn;
                style = drawnStyle;
            }
        }
    }
    return 0;
}
