// Arbitrary books laid out on arbitrary small pages. The first six bytes choose
// the page (width, height), the font size, the line spacing and the switches
// (justification, a selection, whether the rest is a book file or markup text);
// the rest is the book. Layout must always make progress: every page answers
// success or a read failure, moves the position on, and measuring and drawing
// agree on where the page ends; pagination ends within one page per character.

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/FrameworkBookImages.h"
#include "book/layout/PageLayout.h"
#include "book/layout/PaginationCache.h"
#include "foundation/String.h"
#include "framework/graphics/Graphics.h"
#include "fuzz/FuzzScratch.h"

#include <memory>
#include <string>

namespace {

constexpr std::size_t kHeader = 6;
constexpr u8 kJustify = 1;
constexpr u8 kBookFile = 2;
constexpr u8 kSelection = 4;

void LayOut(Book& book, const u8* header)
{
    BookLayoutText text(book);
    const int width = 1 + header[0] % 64;
    const int height = 1 + header[1] % 64;
    const int size = 1 + header[2] % 48;
    const u32 spacing = 50 + header[4];
    PageLayout layout;
    layout.SetBook(&text);
    layout.SetFontFaces(String(u"Geneva"), size, String(u"Geneva"), size * 3 / 2, header[3] >> 7);
    layout.SetJustify((header[3] & kJustify) != 0);
    layout.SetLineSpacing(spacing);
    if (header[3] & kSelection)
        layout.SetSelection(header[5], header[5] * 3u);
    Graphics measure(nullptr, width, height);
    Graphics draw(nullptr, width, height);
    PageHotRegions regions;

    const u32 length = text.TextLength();
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    u32 pages = 0;
    while (position != kNoTextPosition) {
        if (++pages > length + 2)
            FuzzFailure("more pages than characters");
        u32 measured = position;
        StyleFlags measuredStyle = style;
        const int result = layout.LayoutPage(measure, measured, nullptr, measuredStyle, true);
        if (result != 0) {
            if (!text.ReadFailed())
                FuzzFailure("a page failed without a read failure");
            if (measured != position)
                FuzzFailure("a failed page moved the position");
            break;
        }
        u32 drawn = position;
        StyleFlags drawnStyle = style;
        if (layout.LayoutPage(draw, drawn, &regions, drawnStyle, false) != 0)
            break;
        if (drawn != measured || drawnStyle != measuredStyle)
            FuzzFailure("measuring and drawing disagree");
        if (drawn != kNoTextPosition && drawn <= position)
            FuzzFailure("a page did not move on");
        for (const LayoutLine& word : layout.Words()) {
            if (word.first < position || word.first > word.last)
                FuzzFailure("a word outside its page");
        }
        LineHit hit;
        layout.LineAtOffset(position + header[5], hit);
        layout.LineAtPoint(header[5] % (width + 1), header[4] % (height + 1), hit);
        int index = 0;
        regions.HitTest(header[5] % (width + 1), header[4] % (height + 1), &index);
        position = drawn;
        style = drawnStyle;
    }

    // The same book through the pagination cache, in one slice without a clock.
    PaginationCache cache(nullptr);
    cache.SetFonts(String(u"Geneva"), u16(size), String(u"Geneva"), u16(size * 3 / 2), false);
    cache.SetPageSize(u32(width), u32(height));
    cache.SetLineSpacing(spacing);
    cache.SetClock([] { return 0u; });
    cache.Start(new Graphics(nullptr, width, height), &text);
    cache.RunFor(1);
    if (!text.ReadFailed() && !cache.IsComplete())
        FuzzFailure("one unlimited slice did not finish");
    for (u32 n = 1; n < cache.TotalPages(); ++n) {
        if (cache.PageStart(n) <= cache.PageStart(n - 1))
            FuzzFailure("two pages with the same start");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    if (size < kHeader)
        return 0;
    static FrameworkBookImages images;
    SetBookImageHooks(&images);
    const u8* header = data;
    const u8* rest = data + kHeader;
    const std::size_t restSize = size - kHeader;
    if (header[3] & kBookFile) {
        const File file = WriteFuzzInput("layout.zdb", rest, restSize);
        Book book(file);
        LayOut(book, header);
    } else {
        std::string markup(reinterpret_cast<const char*>(rest), restSize);
        markup = markup.c_str();  // the text ends at its first zero byte
        std::unique_ptr<Book> book(Book::FromText(String(markup.c_str(), kCodePageHandheld)));
        if (book)
            LayOut(*book, header);
    }
    SetBookImageHooks(nullptr);
    return 0;
}
