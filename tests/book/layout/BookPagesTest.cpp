// Whole books made by the book writer, turned page by page in several page
// formats: measuring and drawing must agree on where every page ends, and the
// pages' starts must tile the text, no character lost or drawn twice.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/layout/PageLayout.h"
#include "framework/graphics/Graphics.h"
#include "FoundBooks.h"
#include "tests/foundation/TestFolder.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// Prose with markup commands put in between words, deterministically.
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

std::string OneParagraph(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

struct BookCase {
    const char* name;
    Bytes bytes;
    std::string text;  // the stored text
    bool plain;        // without markup commands: every visible character is checked
};

std::vector<BookCase> Books()
{
    std::vector<BookCase> books;
    {
        EBookSource source;
        source.text = MarkedUpProse(20000, 3);
        books.push_back({"marked-up e-book", WriteEBook(source), source.text, false});
    }
    {
        EBookSource source;
        source.text = ProseText(20000, 9);
        source.compression = TextCompression::Zlib;
        books.push_back({"plain zlib e-book", WriteEBook(source), source.text, true});
    }
    {
        DocBookSource source;
        source.text = ProseText(20000, 5);
        books.push_back({"Doc book", WriteDocBook(source), source.text, true});
    }
    {
        DocBookSource source;
        source.text = OneParagraph(ProseText(20000, 11));
        books.push_back({"Doc book of one paragraph", WriteDocBook(source), source.text, true});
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
    {37, 40, 24, false, 100},  // barely a word per line
    {640, 300, 4, false, 100},  // more text per page than measuring reads of a paragraph at first
};

}  // namespace

// One book per case, so that CTest turns the books side by side.
class BookPagesTest : public ::testing::TestWithParam<int> {};

TEST_P(BookPagesTest, MeasuringAgreesWithDrawingAndPagesTileTheText)
{
    TestFolder folder("books");
    ASSERT_TRUE(folder.IsReady());
    const std::vector<BookCase> books = Books();
    {
        const BookCase& c = books[std::size_t(GetParam())];
        const File file = folder.FileNamed("book.zdb");
        ASSERT_EQ(SaveBookBytes(file, c.bytes), 0);
        Book book(file);
        ASSERT_EQ(book.Status(), 0) << c.name;
        BookLayoutText text(book);
        const u32 length = text.TextLength();
        ASSERT_EQ(length, c.text.size()) << c.name;
        for (const PageFormat& format : kFormats) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(format.width) + "x" +
                         std::to_string(format.height) + " size " + std::to_string(format.size));
            PageLayout layout;
            layout.SetBook(&text);
            layout.SetFontFaces(String(u"Geneva"), format.size, String(u"Geneva"), format.size * 3 / 2, 0);
            layout.SetJustify(format.justify);
            layout.SetLineSpacing(format.spacing);
            Graphics measure(nullptr, format.width, format.height);
            Graphics draw(nullptr, format.width, format.height);

            std::vector<bool> covered(length, false);
            u32 position = 0;
            StyleFlags style = kStyleInitial;
            u32 pages = 0;
            u32 lastDrawn = 0;
            bool anyDrawn = false;
            while (position != kNoTextPosition) {
                ASSERT_LT(++pages, 200000u) << "pagination does not end";
                u32 measured = position;
                StyleFlags measuredStyle = style;
                ASSERT_EQ(layout.LayoutPage(measure, measured, nullptr, measuredStyle, true), 0);
                u32 drawn = position;
                StyleFlags drawnStyle = style;
                ASSERT_EQ(layout.LayoutPage(draw, drawn, nullptr, drawnStyle, false), 0);
                ASSERT_EQ(measured, drawn) << "page from " << position;
                ASSERT_EQ(measuredStyle, drawnStyle) << "page from " << position;
                if (drawn != kNoTextPosition) {
                    ASSERT_GT(drawn, position) << "every page moves on";
                }
                const u32 end = drawn == kNoTextPosition ? length : drawn;
                for (const LayoutLine& word : layout.Words()) {
                    ASSERT_GE(word.first, position);
                    ASSERT_LT(word.last, end) << "page from " << position;
                    ASSERT_LE(word.first, word.last);
                    ASSERT_TRUE(!anyDrawn || word.first > lastDrawn) << "drawn twice at " << word.first;
                    for (u32 p = word.first; p <= word.last; ++p)
                        covered[p] = true;
                    lastDrawn = word.last;
                    anyDrawn = true;
                }
                position = drawn;
                style = drawnStyle;
            }
            EXPECT_GT(pages, 1u);
            if (c.plain) {
                u32 lost = 0;
                for (u32 p = 0; p < length; ++p) {
                    const char ch = c.text[p];
                    if (ch != ' ' && ch != '\n' && ch != '\r' && !covered[p] && lost++ < 5)
                        ADD_FAILURE() << "not drawn: position " << p;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WriterBooks, BookPagesTest, ::testing::Range(0, 4));

// Books the layout fuzzer found measuring and drawing at odds on, laid out as the
// fuzzer lays them out: six bytes choose the page, the rest is the book file.
TEST(FoundBooksTest, MeasuringAgreesWithDrawing)
{
    TestFolder folder("found");
    ASSERT_TRUE(folder.IsReady());
    for (const FoundBook& found : kFoundBooks) {
        SCOPED_TRACE(found.name);
        const u8* header = found.bytes;
        ASSERT_TRUE(header[3] & 2) << "a book file";
        const File file = folder.FileNamed("found.zdb");
        ASSERT_EQ(SaveBookBytes(file, Bytes(found.bytes + 6, found.bytes + found.size)), 0);
        Book book(file);
        BookLayoutText text(book);
        const int width = 1 + header[0] % 64;
        const int height = 1 + header[1] % 64;
        const int size = 1 + header[2] % 48;
        PageLayout layout;
        layout.SetBook(&text);
        layout.SetFontFaces(String(u"Geneva"), size, String(u"Geneva"), size * 3 / 2, header[3] >> 7);
        layout.SetJustify((header[3] & 1) != 0);
        layout.SetLineSpacing(50 + header[4]);
        if (header[3] & 4)
            layout.SetSelection(header[5], header[5] * 3u);
        Graphics measure(nullptr, width, height);
        Graphics draw(nullptr, width, height);

        u32 position = 0;
        StyleFlags style = kStyleInitial;
        u32 pages = 0;
        while (position != kNoTextPosition) {
            ASSERT_LE(++pages, text.TextLength() + 2) << "pagination does not end";
            u32 measured = position;
            StyleFlags measuredStyle = style;
            ASSERT_EQ(layout.LayoutPage(measure, measured, nullptr, measuredStyle, true), 0);
            u32 drawn = position;
            StyleFlags drawnStyle = style;
            ASSERT_EQ(layout.LayoutPage(draw, drawn, nullptr, drawnStyle, false), 0);
            ASSERT_EQ(measured, drawn) << "page from " << position;
            ASSERT_EQ(measuredStyle, drawnStyle) << "page from " << position;
            position = drawn;
            style = drawnStyle;
        }
        EXPECT_GT(pages, 1u);
    }
}

namespace {

// Each page of the book, as its start and the boxes of its drawn words.
std::vector<std::string> PageDump(const Bytes& bytes, const PageFormat& format, TestFolder& folder)
{
    std::vector<std::string> pages;
    const File file = folder.FileNamed("dump.zdb");
    if (SaveBookBytes(file, bytes) != 0)
        return pages;
    Book book(file);
    BookLayoutText text(book);
    PageLayout layout;
    layout.SetBook(&text);
    layout.SetFontFaces(String(u"Geneva"), format.size, String(u"Geneva"), format.size * 3 / 2, 0);
    layout.SetJustify(format.justify);
    layout.SetLineSpacing(format.spacing);
    Graphics draw(nullptr, format.width, format.height);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    while (position != kNoTextPosition && pages.size() < 100000) {
        std::string page = std::to_string(position) + ":";
        const u32 start = position;
        if (layout.LayoutPage(draw, position, nullptr, style, false) != 0 || position == start)
            break;
        for (const LayoutLine& w : layout.Words()) {
            page += " " + std::to_string(w.first) + "-" + std::to_string(w.last) + "@" + std::to_string(w.left) + "," +
                std::to_string(w.top) + "," + std::to_string(w.right);
        }
        pages.push_back(page);
    }
    return pages;
}

}  // namespace

// A plain text file indents and tabulates with tabs; the page shows each as a
// space, so a Doc book with tabs lays out exactly as the same text with spaces.
TEST(BookPagesTabTest, DocTabsLayOutAsSpaces)
{
    TestFolder folder("tabs");
    ASSERT_TRUE(folder.IsReady());
    std::string tabbed = "\tName\tValue\n\tFirst\t12\n";
    std::size_t spaces = 0;
    for (char c : ProseText(6000, 41))
        tabbed += c == ' ' && ++spaces % 6 == 0 ? '\t' : c;
    std::string spaced = tabbed;
    for (char& c : spaced)
        c = c == '\t' ? ' ' : c;
    DocBookSource withTabs;
    withTabs.text = tabbed;
    DocBookSource withSpaces;
    withSpaces.text = spaced;
    for (const PageFormat& format : kFormats) {
        SCOPED_TRACE(std::to_string(format.width) + "x" + std::to_string(format.height));
        const std::vector<std::string> expected = PageDump(WriteDocBook(withSpaces), format, folder);
        ASSERT_FALSE(expected.empty());
        const std::vector<std::string> pages = PageDump(WriteDocBook(withTabs), format, folder);
        ASSERT_EQ(pages.size(), expected.size());
        for (std::size_t i = 0; i < pages.size(); ++i)
            ASSERT_EQ(pages[i], expected[i]) << "page " << i;
    }
}

namespace {

// The first page of a book, drawn: its words as "first-last@left,top,right" and
// every pixel of the surface.
struct DrawnPage {
    std::string words;
    std::vector<u32> pixels;
    u32 next = 0;
};

DrawnPage FirstPage(const Bytes& bytes, TestFolder& folder)
{
    DrawnPage page;
    const File file = folder.FileNamed("controls.zdb");
    if (SaveBookBytes(file, bytes) != 0)
        return page;
    Book book(file);
    BookLayoutText text(book);
    PageLayout layout;
    layout.SetBook(&text);
    layout.SetFontFaces(String(u"Geneva"), 10, String(u"Geneva"), 15, 0);
    Graphics draw(nullptr, 200, 120);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    if (layout.LayoutPage(draw, position, nullptr, style, false) != 0)
        return page;
    page.next = position;
    for (const LayoutLine& w : layout.Words()) {
        page.words += (page.words.empty() ? "" : " ") + std::to_string(w.first) + "-" + std::to_string(w.last) + "@" +
            std::to_string(w.left) + "," + std::to_string(w.top) + "," + std::to_string(w.right);
    }
    for (int y = 0; y < draw.Height(); ++y) {
        for (int x = 0; x < draw.Width(); ++x) {
            Color color;
            draw.Peer()->GetPixel(x, y, color);
            page.pixels.push_back(u32(color.red) << 16 | u32(color.green) << 8 | color.blue);
        }
    }
    return page;
}

Bytes MarkupBookOf(const std::string& text)
{
    EBookSource source;
    source.text = text;
    return WriteEBook(source);
}

Bytes DocBookOf(const std::string& text)
{
    DocBookSource source;
    source.text = text;
    return WriteDocBook(source);
}

}  // namespace

// Plain text files carry control characters: a form feed between pages, a bell,
// an escape. None has a glyph; each takes no room and draws nothing, in a marked-up
// book as in a Doc book, so the page is the page of the text without them. A line
// that holds only a form feed stays a blank line.
TEST(BookPagesControlTest, ControlCharactersTakeNoRoomAndDrawNothing)
{
    TestFolder folder("controls");
    ASSERT_TRUE(folder.IsReady());
    struct Case {
        const char* name;
        std::string text;
        std::string without;  // the same page with no control characters
        bool markupOnly;      // a Doc book drops its carriage returns itself
    } cases[] = {
        {"a form feed on a line of its own", "one\n\f\ntwo\n", "one\n\ntwo\n", false},
        {"a form feed ending a line", "one\f\ntwo\n", "one\ntwo\n", false},
        {"inside words and between them", "a be\x07ll\x1B and \x0B\x01tab\x7F.\n", "a bell and tab.\n", false},
        {"a line of controls only", "one\n\x1B\x07\x7F\ntwo\n", "one\n\ntwo\n", false},
        {"a carriage return kept by markup", "\\bone\\b\r\ntwo\r\n", "\\bone\\b\ntwo\n", true},
        {"a control inserted by a command", "one\\U0085two\\U001Bend\n", "onetwoend\n", true},
    };
    for (const Case& c : cases) {
        for (bool doc : {false, true}) {
            if (doc && c.markupOnly)
                continue;
            SCOPED_TRACE(std::string(c.name) + (doc ? " (Doc book)" : " (marked-up book)"));
            const DrawnPage page = FirstPage(doc ? DocBookOf(c.text) : MarkupBookOf(c.text), folder);
            const DrawnPage plain = FirstPage(doc ? DocBookOf(c.without) : MarkupBookOf(c.without), folder);
            ASSERT_FALSE(page.pixels.empty());
            EXPECT_TRUE(page.pixels == plain.pixels) << page.words << "\nwithout: " << plain.words;
            EXPECT_EQ(page.next, plain.next);
        }
    }
    // The words of the first case: "one", then the form feed's blank line, then
    // "two" a line lower (headless Geneva 10: o 6, n 5, e 6, t 6, w 10; line 12).
    for (bool doc : {false, true}) {
        SCOPED_TRACE(doc ? "Doc book" : "marked-up book");
        const std::string text = cases[0].text;
        EXPECT_EQ(FirstPage(doc ? DocBookOf(text) : MarkupBookOf(text), folder).words, "0-2@0,0,17 6-8@0,24,22");
    }
}
