// pagedump [options] BOOK-FILE: paginates the book as the reader would (measuring
// only), prints the page count and the time taken, then draws the chosen pages and
// writes each as OUT/page-NNNN.png. Fonts and drawing are the platform's: boxes of
// the headless peers natively, GDI text in the Windows build.
//
//   --width N --height N    the text area in pixels (default 316 x 400)
//   --font FACE --size N    the normal font; the large one is the same face at 3/2
//   --spacing N             line spacing in percent (default 100)
//   --justify               full justification
//   --smooth                font smoothing
//   --pages LIST            1-based pages and ranges (1,4,7-9) or "all"; none by default
//   --out DIR               where the images go (default ".")

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GraphicsPng.h"
#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/FrameworkBookImages.h"
#include "book/layout/PageLayout.h"
#include "foundation/File.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"
#include "tools/bookdump/FileRoot.h"

namespace {

// The defaults stand for options not given. path points into argv and stays null until a book file
// is seen.
struct Options {
    int width = 316;
    int height = 400;
    std::string face = "Geneva";
    int size = 12;
    u32 spacing = 100;
    bool justify = false;
    bool smooth = false;
    std::string pages;
    std::string out = ".";
    const char* path = nullptr;
};

// The whole text must be one decimal number from low to high; otherwise value is left alone. Empty
// text parses as 0, which the callers' lower bounds of at least 1 turn away.
bool ParseNumber(const char* text, int low, int high, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!end || *end != 0 || parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// An option with a missing or out-of-range value matches no branch of its own, falls through to
// the last two and is refused for its leading dash: "--width 0" fails this way. A repeated option
// overwrites the earlier value.
bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        int number = 0;
        if (arg == "--justify") {
            o.justify = true;
        } else if (arg == "--smooth") {
            o.smooth = true;
        } else if (arg == "--width" && hasValue && ParseNumber(argv[i + 1], 1, 8192, number)) {
            o.width = number;
            ++i;
        } else if (arg == "--height" && hasValue && ParseNumber(argv[i + 1], 1, 8192, number)) {
            o.height = number;
            ++i;
        } else if (arg == "--size" && hasValue && ParseNumber(argv[i + 1], 1, 500, number)) {
            o.size = number;
            ++i;
        } else if (arg == "--spacing" && hasValue && ParseNumber(argv[i + 1], 1, 1000, number)) {
            o.spacing = static_cast<u32>(number);
            ++i;
        } else if (arg == "--font" && hasValue) {
            o.face = argv[++i];
        } else if (arg == "--pages" && hasValue) {
            o.pages = argv[++i];
        } else if (arg == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (!o.path && !(arg.size() > 1 && arg[0] == '-')) {
            // The first argument without a leading dash is the book, and a lone "-" counts as one
            // too. A second such argument is refused.
            o.path = argv[i];
        } else {
            return false;
        }
    }
    return o.path != nullptr;
}

// 1-based page numbers from "1,3,5-7" or "all" (every page up to count).
bool PageList(const std::string& text, u32 count, std::vector<u32>& pages)
{
    // No list chooses no pages, so just the count and the time are printed.
    if (text.empty())
        return true;
    if (text == "all") {
        for (u32 n = 1; n <= count; ++n)
            pages.push_back(n);
        return true;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(at, comma - at);
        const std::size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        // Without a dash, substr(0, npos) takes the whole item, so "4" is the range 4 to 4. With
        // one, the first number becomes the lower bound of the second: "7-9" passes and "9-7" is
        // refused.
        if (!ParseNumber(item.substr(0, dash).c_str(), 1, 0x7FFFFFFF, first))
            return false;
        last = first;
        if (dash != std::string::npos && !ParseNumber(item.substr(dash + 1).c_str(), first, 0x7FFFFFFF, last))
            return false;
        // Pages past the end are dropped without an error: with 8 pages, "7-9" gives 7 and 8.
        // Testing count here also stops a huge upper bound from running on.
        for (int n = first; n <= last && u32(n) <= count; ++n)
            pages.push_back(u32(n));
        // Steps over the comma. A trailing comma ends the loop, so "1," is accepted, while "1,,2"
        // has an empty item and is refused.
        at = comma + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: pagedump [--width N] [--height N] [--font FACE] [--size N] [--spacing N]\n"
                     "                [--justify] [--smooth] [--pages LIST|all] [--out DIR] BOOK-FILE\n");
        return 2;
    }
    PrepareFileRoot();
    FontCache::Create();
    FrameworkBookImages images;
    // The hooks keep the address of this local object, so they are cleared before main returns.
    SetBookImageHooks(&images);

    std::error_code error;
    // The headless file peer reads relative names under its own root, so the name is first
    // resolved against the current folder. If that fails, it is used as typed.
    std::string full = std::filesystem::absolute(o.path, error).string();
    if (error)
        full = o.path;
    // The block below destroys the book, layout and drawing surfaces while the image hooks and the
    // font cache still exist.
    int status = 0;
    {
        File file(full.c_str());
        Book book(file);
        if (book.Status() != 0) {
            std::fprintf(stderr, "pagedump: %s: book status %d\n", o.path, book.Status());
            status = 1;
        } else {
            BookLayoutText text(book);
            PageLayout layout;
            layout.SetBook(&text);
            layout.SetJustify(o.justify);
            layout.SetLineSpacing(o.spacing);
            layout.SetColors(Color(0, 0, 0), Color(96, 96, 96), Color(0, 0, 192), Color(255, 240, 128));
            const String face(o.face.c_str(), kCodePageHandheld);
            // The large size is rounded down: 13 gives 19.
            layout.SetFontFaces(face, o.size, face, o.size * 3 / 2, FontAntialiasFor(o.smooth));

            // Entry n - 1 of both lists belongs to page n: where its text starts and the style in
            // force there. With the two, a page can be drawn later without laying out those before
            // it.
            std::vector<u32> starts;
            std::vector<u32> styles;
            Graphics measure(nullptr, o.width, o.height);
            // The time covers the measuring pass alone, not opening the book or drawing.
            const auto began = std::chrono::steady_clock::now();
            u32 position = 0;
            StyleFlags style = kStyleInitial;
            while (position != kNoTextPosition) {
                starts.push_back(position);
                styles.push_back(style);
                // LayoutPage moves position and style on to the next page's start, and
                // kNoTextPosition ends the loop. Both were stored first, so a failing page is
                // still counted and the message can name its start.
                if (layout.LayoutPage(measure, position, nullptr, style, true) != 0) {
                    std::fprintf(stderr, "pagedump: layout failed at %u\n", starts.back());
                    status = 1;
                    break;
                }
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            std::printf("pages: %zu\ntime: %.1f ms\n", starts.size(), ms);

            std::vector<u32> chosen;
            if (!PageList(o.pages, u32(starts.size()), chosen)) {
                std::fprintf(stderr, "pagedump: bad page list %s\n", o.pages.c_str());
                status = 2;
            }
            for (u32 n : chosen) {
                Graphics page(nullptr, o.width, o.height);
                PageHotRegions regions;
                // Copies, because LayoutPage changes both arguments and a page listed twice needs
                // its stored start again.
                u32 at = starts[n - 1];
                StyleFlags in = styles[n - 1];
                page.Begin();
                layout.LayoutPage(page, at, &regions, in, false);
                page.End();
                char name[32];
                // Page 12 becomes page-0012.png. Larger numbers widen the name, and even ten
                // digits fit the buffer.
                std::snprintf(name, sizeof name, "page-%04u.png", n);
                const std::string target = (std::filesystem::path(o.out) / name).string();
                ByteArray* png = SurfaceToPng(page);
                // A failed page sets the exit status but does not stop the remaining ones. A null
                // png has nothing to release; otherwise the reference is given up whether or not
                // the write worked.
                if (!png || !WritePngFile(*png, target.c_str())) {
                    std::fprintf(stderr, "pagedump: cannot write %s\n", target.c_str());
                    status = 1;
                }
                if (png)
                    png->Release();
            }
        }
    }
    SetBookImageHooks(nullptr);
    FontCache::Destroy();
    return status;
}
