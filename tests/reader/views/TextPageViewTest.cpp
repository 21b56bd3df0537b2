// The text page view on the headless peers: its geometry, its pages drawn exactly
// as the page layout engine draws them (one page and a spread, with the find
// range, a selection and note highlights over them), the background drawn once,
// and the look-ahead that has the next page or spread laid out before the turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "book/formats/BookStatus.h"
#include "book/layout/PageLayout.h"
#include "foundation/File.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontCache.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/ReadingFormatKeeper.h"
#include "reader/annotations/PenState.h"
#include "reader/views/PageRenderer.h"
#include "themes/ThemeManager.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/reader/views/ViewTestSupport.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// Checks a page view against an independent drawing: the same text goes straight through the
// layout engine onto a white surface, and the painted view is compared with it pixel by pixel.
// Other tests compare two paints of one view, before and after shading, or follow the two page
// buffers of a renderer by their addresses to see whether a page was laid out again or just shown.
// Views are formatted and given a range, then painted; requests for the next page are posted and
// take effect when the test delivers them, so the place of each delivery matters.
const char16_t kFace[] = u"Geneva";
constexpr int kSize = 12;

class TextPageViewTest : public ReaderViewTest {};

// Prose with bold, italic and large runs, as the book writer stores marked-up books.
std::string MarkedUp(std::size_t length, u32 seed)
{
    const std::string prose = ProseText(length, seed);
    static const char* const kCommands[] = {"\\b", "\\i", "\\l", "\\b", "\\i", "\\l"};
    std::string out;
    std::size_t words = 0;
    std::size_t command = 0;
    for (char c : prose) {
        out += c;
        // The count goes up at spaces only, so a command follows every eleventh one: \b after the
        // 11th, \i after the 22nd, \l after the 33rd, then \b again after the 44th. It comes right
        // after the space and so sits at the front of the next word.
        if (c == ' ' && ++words % 11 == 0)
            out += kCommands[command++ % 6];
    }
    return out;
}

// A marked-up e-book written by the book writer and opened from its file.
Book* WriterBook(const std::string& text)
{
    EBookSource source;
    source.text = text;
    // The path is fixed, so a later call replaces the file an earlier one wrote.
    const File file(String(u"C:\\Books\\view.zdb"));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one; the constructor below has the same limit.
    EXPECT_EQ(SaveBookBytes(file, WriteEBook(source)), 0);
    Book* book = new Book(file);
    EXPECT_EQ(book->Status(), 0);
    return book;
}

// The page drawn straight by the layout engine on a white surface, with the fonts
// and colours the view was given.
struct DirectPage {
    // An empty find range, 0 to 0, means none. To draw the page after this one, build another
    // DirectPage from next and nextStyle; the tests chain pages that way.
    DirectPage(Book& book, u32 start, StyleFlags style, int width, int height, u32 findStart = 0, u32 findEnd = 0)
        : text(book), graphics(nullptr, width, height)
    {
        layout.SetBook(&text);
        Font* normal = FontCache::Get(String(kFace), kSize, 0, FontAntialiasFor(true));
        // Large text is one and a half times the normal size: 12 gives 18.
        Font* large = FontCache::Get(String(kFace), kSize * 3 / 2, 0, FontAntialiasFor(true));
        layout.SetFonts(normal, large);
        // Each Get() is matched by a Release(); the layout goes on using both fonts when it draws
        // below.
        normal->Release();
        large->Release();
        // These have to equal the colours of the theme the views are given, or the pixel
        // comparisons would fail on pages that are laid out correctly.
        layout.SetColors(Color(0, 0, 0), Color(255, 255, 255), Color(0, 0, 200), Color(250, 230, 0));
        layout.SetSelection(findStart, findEnd);
        EXPECT_TRUE(graphics.Begin());
        // The surface is made white before the text goes on, as the view's page lies on a white
        // background and smoothed letters blend with what is under them.
        graphics.SetColor(Color(255, 255, 255));
        graphics.FillRect(Rect(0, 0, width, height));
        // LayoutPage() takes the page's start through these two and leaves in them where the next
        // page begins, and in which style.
        next = start;
        nextStyle = style;
        EXPECT_EQ(layout.LayoutPage(graphics, next, nullptr, nextStyle, false), 0);
        graphics.End();
    }

    // Declared before layout, which holds a pointer to it, so that it is destroyed after it.
    BookLayoutText text;
    PageLayout layout;
    Graphics graphics;
    u32 next = 0;
    StyleFlags nextStyle = kStyleInitial;
};

TEST_F(TextPageViewTest, GeometryFollowsMarginsAndPageMode)
{
    struct Case {
        const char* name;
        int width, height;
        int margin;
        bool twoPages;
        Rect page1, page2;
        Size minimum;
    };
    // A page is its share of the view less the margins: 600 - 160 = 440 wide, or 500 - 160 = 340
    // in a spread, and never under 50, which is what 100 - 160 and 120 - 160 come to. The second
    // page starts two margins past the first one's right edge: 80 + 340 + 160 = 580. The minimum
    // is 158 plus the side margins for each page shown, so 318 or 636, by 148 plus the upper and
    // lower margins.
    const Case cases[] = {
        {"one page", 600, 700, 80, false, {80, 80, 440, 540}, {680, 80, 440, 540}, {318, 308}},
        // The second page lies beyond the right edge in one-page mode.
        {"two pages of a 1000-pixel view", 1000, 700, 80, true, {80, 80, 340, 540}, {580, 80, 340, 540}, {636, 308}},
        {"too narrow for the margins", 100, 700, 80, false, {80, 80, 50, 540}, {290, 80, 50, 540}, {318, 308}},
        {"too low for the margins", 600, 120, 80, false, {80, 80, 440, 50}, {680, 80, 440, 50}, {318, 308}},
        {"no margins", 400, 300, 0, true, {0, 0, 200, 300}, {200, 0, 200, 300}, {316, 148}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPageView view(TextBook(u"Some text."), c.width, c.height);
        view.SetTwoPageMode(c.twoPages);
        // No DoLayout() follows, so the rectangles read below have to be right without it.
        view.SetMargins(c.margin, c.margin, c.margin, c.margin);
        Rect text;
        view.GetTextRect(text);
        const Rect& r1 = view.Renderer1().GetPageRect();
        const Rect& r2 = view.Renderer2().GetPageRect();
        // Compared as tuples, so that a mismatch prints the four numbers together.
        EXPECT_EQ(std::make_tuple(text.x, text.y, text.width, text.height),
                  std::make_tuple(c.page1.x, c.page1.y, c.page1.width, c.page1.height));
        EXPECT_EQ(std::make_tuple(r1.x, r1.y, r1.width, r1.height),
                  std::make_tuple(c.page1.x, c.page1.y, c.page1.width, c.page1.height));
        EXPECT_EQ(std::make_tuple(r2.x, r2.y, r2.width, r2.height),
                  std::make_tuple(c.page2.x, c.page2.y, c.page2.width, c.page2.height));
        Size minimum;
        view.GetMinimumSize(minimum);
        EXPECT_EQ(minimum.width, c.minimum.width);
        EXPECT_EQ(minimum.height, c.minimum.height);
    }
}

TEST_F(TextPageViewTest, PagesAreDrawnExactlyAsTheLayoutEngineDrawsThem)
{
    ScratchRoot root("views");
    struct Case {
        const char* name;
        bool twoPages;
        u32 findStart, findEnd;
    };
    const Case cases[] = {
        {"one page", false, 0, 0},
        {"a spread", true, 0, 0},
        {"one page with the find range", false, 300, 340},
        {"a spread with the find range across both pages", true, 0, 0},  // range set below
    };
    // Long enough for a page to skip and a spread after it.
    const std::string text = MarkedUp(12000, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPageView view(WriterBook(text), 1000, 700);
        view.SetTwoPageMode(c.twoPages);
        view.DoLayout();
        ApplyFormat(view, kFace, kSize, true, false, 100);
        const Rect page = view.Renderer1().GetPageRect();

        // The first page starts somewhere in the middle of the book, in a style.
        DirectPage skip(view.GetBook(), 0, kStyleInitial, page.width, page.height);
        // Drawn without a find range, just to learn where the page ends; the range across both
        // pages is placed by that offset.
        DirectPage left(view.GetBook(), skip.next, skip.nextStyle, page.width, page.height);
        u32 findStart = c.findStart;
        u32 findEnd = c.findEnd;
        // The case is recognised by the word "find" in its name, so a new name has to keep it. The
        // range covers 60 characters, 30 on each side of the page break.
        if (c.twoPages && std::string(c.name).find("find") != std::string::npos) {
            findStart = left.next - 30;
            findEnd = left.next + 30;
        } else if (findEnd) {
            // The table counts from the start of the page, so 300 to 340 moves along with the
            // skipped page. A range end of 0 means no range and stays as it is.
            findStart += skip.next;
            findEnd += skip.next;
        }
        // The same page once more, now with the range. Marking found text must not move the page's
        // end, which is why left.next can still be the expected next offset.
        DirectPage leftDrawn(view.GetBook(), skip.next, skip.nextStyle, page.width, page.height, findStart, findEnd);
        view.SetFindRange(findStart, findEnd);
        view.SetPageRange(skip.next, skip.nextStyle, PageRedraw::No);
        if (c.twoPages)
            view.SetSecondPageRange(left.next, left.nextStyle, PageRedraw::No);
        std::unique_ptr<Graphics> painted = PaintView(view);
        EXPECT_EQ(DifferingPixels(*painted, page, leftDrawn.graphics), 0);
        EXPECT_EQ(view.Renderer1().CurrentBuffer().nextOffset, left.next);
        if (c.twoPages) {
            // The right page gets the same range and shades the part that falls on it.
            DirectPage right(view.GetBook(), left.next, left.nextStyle, page.width, page.height, findStart, findEnd);
            EXPECT_EQ(DifferingPixels(*painted, view.Renderer2().GetPageRect(), right.graphics), 0);
            EXPECT_TRUE(view.IsSecondPageVisible());
            // The divider runs down the middle of the gutter, top to bottom, and
            // nowhere else.
            int from = 1000;
            // from and to start the wrong way round, 1000 and -1, so if no divider pixel turns up
            // the check that from is not above to fails.
            int to = -1;
            // First, middle and last row of the 700-pixel view, across the gutter from x 420 to
            // 579.
            for (int y : {0, 350, 699}) {
                for (int x = 420; x < 580; ++x) {
                    if (PixelAt(*painted, x, y) != 0xFFFFFFu) {
                        from = std::min(from, x);
                        to = std::max(to, x);
                    }
                }
            }
            ASSERT_LE(from, to) << "a divider is drawn";
            // Centred on a line between pixels: a divider two pixels wide covers x 499 and 500,
            // which add up to 999.
            EXPECT_EQ(from + to, 2 * 500 - 1) << "centred on x 500: " << from << " to " << to;
        }
        // Outside the pages only the background shows.
        EXPECT_EQ(PixelAt(*painted, 10, 10), 0xFFFFFFu);
        EXPECT_EQ(PixelAt(*painted, 990, 690), 0xFFFFFFu);
    }
}

// Every pixel of the word boxes between the first and the last is blended, and
// nothing outside the rows of those boxes changes.
void ExpectShaded(Graphics& plain, Graphics& shaded, const Rect& page, const LayoutLine& first,
                  const LayoutLine& last)
{
    // Both counters are kept over the whole page and checked once at the end, so a fault gives one
    // number and not a message for each pixel.
    int outside = 0;
    int unshadedInside = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const bool differs = PixelAt(plain, page.x + x, page.y + y) != PixelAt(shaded, page.x + x, page.y + y);
            // Boxes are half-open: right and bottom already belong to what comes next. They are
            // relative to the page, as x and y are here.
            const bool inFirst = x >= first.left && x < first.right && y >= first.top && y < first.bottom;
            const bool inLast = x >= last.left && x < last.right && y >= last.top && y < last.bottom;
            const bool inRows = y >= first.top && y < last.bottom;
            // Letters count too: the shade is blended over the finished text, so a black pixel in
            // the box has to change as well as a white one.
            if ((inFirst || inLast) && !differs)
                ++unshadedInside;
            // Pixels in the rows but outside the two boxes are counted by neither test; a caller
            // that cares about the words beside a range checks them itself.
            if (!inRows && differs)
                ++outside;
        }
    }
    EXPECT_EQ(unshadedInside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextPageViewTest, SelectionAndNoteHighlightsShadeTheirWordsOnly)
{
    TestPageView view(TextBook(Prose(3000, 2)), 600, 700);
    ApplyFormat(view, kFace, kSize, true, false, 100);
    view.SetPageRange(0, kStyleInitial, PageRedraw::No);
    std::unique_ptr<Graphics> plain = PaintView(view);
    const Rect page = view.Renderer1().GetPageRect();
    const std::vector<LayoutLine>& words = view.Renderer1().CurrentBuffer().layout.Words();
    ASSERT_GT(words.size(), 40u);
    // Copied, so the boxes stay good whatever later paints do to the buffer.
    const LayoutLine first = words[3];
    const LayoutLine last = words[30];
    ASSERT_LT(first.bottom, last.top) << "the range spans lines";

    {
        SCOPED_TRACE("selection");
        PageRenderer& renderer = view.Renderer1();
        // Unlike mouse events, SetSelection() takes points relative to the page, so the page's
        // corner is not added here.
        ASSERT_TRUE(renderer.SetSelection(Point(first.left + 1, first.top + 1), Point(last.left + 1, last.top + 1),
                                          PageRenderer::kSelectionColour));
        std::unique_ptr<Graphics> shaded = PaintView(view);
        ExpectShaded(*plain, *shaded, page, first, last);
        // Taking the pen away must bring back the plain view to the last pixel, which shows that
        // the shade is put on while painting and not left in the page buffer.
        renderer.SetSelectionPen(PageRenderer::kNoSelection);
        std::unique_ptr<Graphics> cleared = PaintView(view);
        EXPECT_EQ(DifferingPixels(*cleared, Rect(0, 0, 600, 700), *plain), 0);
    }
    {
        SCOPED_TRACE("note");
        AnnotationStore store(nullptr);
        // A note's end is its last character, so there is no + 1 as there is for a selection.
        store.AddNote(first.first, last.last, 2, nullptr, nullptr);
        view.SetAnnotations(&store);
        std::unique_ptr<Graphics> shaded = PaintView(view);
        ExpectShaded(*plain, *shaded, page, first, last);
        // The store ends with this block while the view lives on, so the view has to drop its
        // pointer first.
        view.SetAnnotations(nullptr);
    }
}

// A note keeps the offset of its last character, so a highlight of a word of one
// letter with no blank after it (at the end of a paragraph) starts and ends on the
// same offset, as does the part of a longer note on a page that begins with such a
// word. A note over the line end between two words still shades nothing.
TEST_F(TextPageViewTest, NotesOfOneCharacterShadeTheirWord)
{
    const std::u16string text = u"Then we saw a dog and so said I\nI\nWhere it ran we ran too; plenty more words.";
    const u32 saidI = u32(text.find(u"I\n"));
    const u32 lineEnd = saidI + 1;
    const u32 aloneI = saidI + 2;
    const u32 letterA = u32(text.find(u" a ")) + 1;
    struct Case {
        const char* name;
        u32 pageStart;
        u32 noteStart, noteEnd;  // inclusive
        u32 shaded;              // first offset of the shaded word, or none
    };
    // In the third case the page begins at 32 and the note covers 0 to 32, so its part on this
    // page is 32 to 32: one character, like the short notes.
    const Case cases[] = {
        {"a paragraph that ends in I", 0, saidI, saidI, saidI},
        {"the letter of a", 0, letterA, letterA, letterA},
        {"a long note onto a page that begins with I", aloneI, 0, aloneI, aloneI},
        {"the end of a paragraph", 0, lineEnd, lineEnd, kNoTextPosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPageView view(TextBook(text), 600, 700);
        ApplyFormat(view, kFace, kSize, true, false, 100);
        view.SetPageRange(c.pageStart, kStyleInitial, PageRedraw::No);
        std::unique_ptr<Graphics> plain = PaintView(view);
        const Rect page = view.Renderer1().GetPageRect();
        const std::vector<LayoutLine> words = view.Renderer1().CurrentBuffer().layout.Words();
        AnnotationStore store(nullptr);
        store.AddNote(c.noteStart, c.noteEnd, 1, nullptr, nullptr);
        view.SetAnnotations(&store);
        std::unique_ptr<Graphics> shaded = PaintView(view);
        // Taken off right after the paint, since the checks below can leave this round early and
        // the store is destroyed before the view.
        view.SetAnnotations(nullptr);
        if (c.shaded == kNoTextPosition) {
            // Makes sure that the case tests what it says: if a word held this offset, shading it
            // would be right and the comparison would prove nothing.
            for (const LayoutLine& w : words)
                ASSERT_FALSE(w.first <= c.noteStart && c.noteStart <= w.last) << "the offset lies between words";
            EXPECT_EQ(DifferingPixels(*shaded, Rect(0, 0, 600, 700), *plain), 0);
            continue;
        }
        const auto word = std::find_if(words.begin(), words.end(), [&](const LayoutLine& w) { return w.first == c.shaded; });
        ASSERT_NE(word, words.end());
        // One word as both first and last: its box must be shaded in full and nothing above or
        // below its row.
        ExpectShaded(*plain, *shaded, page, *word, *word);
        // Only that word: the words beside it on its line stay as they were.
        int beside = 0;
        // ExpectShaded() lets other pixels in the row change, so the rest of the word's row is
        // counted here.
        for (int y = word->top; y < word->bottom; ++y) {
            for (int x = 0; x < page.width; ++x) {
                if (x < word->left || x >= word->right)
                    beside += PixelAt(*plain, page.x + x, page.y + y) != PixelAt(*shaded, page.x + x, page.y + y);
            }
        }
        EXPECT_EQ(beside, 0);
    }
}

// Whatever changes the page on view lays it out there and then, so that a paint
// finds it ready and only copies it: the page is whole before anything is drawn,
// and what is drawn is the layout engine's page for the new state.
TEST_F(TextPageViewTest, EveryChangeOfThePageLaysItOutBeforeThePaint)
{
    // The change runs on a view that has already painted its first page; the other fields describe
    // the page that must be on show afterwards.
    struct Case {
        const char* name;
        std::function<void(TestPageView&)> change;
        u32 start;
        u32 findStart, findEnd;
    };
    const Case cases[] = {
        {"a page turn", [](TestPageView& v) { v.SetPageRange(900, kStyleInitial, PageRedraw::No); }, 900, 0, 0},
        {"a new text format",
         [](TestPageView& v) {
             // Two changes, ending at the size the expected page is drawn in. The buffers from
             // before the first one must not be taken for good when the old size comes back.
             ApplyFormat(v, kFace, kSize + 4, true, false, 100);
             ApplyFormat(v, kFace, kSize, true, false, 100);
         },
         0, 0, 0},
        {"a resize",
         [](TestPageView& v) {
             // With margins of 80 the page becomes 360 by 480.
             v.SetBounds(Rect(0, 0, 520, 640));
             v.DoLayout();
         },
         0, 0, 0},
        {"a find range", [](TestPageView& v) { v.SetFindRange(40, 90); }, 0, 40, 90},
        {"two pages and back",
         [](TestPageView& v) {
             // The page ends up with the size it had, after a narrower spread layout in between.
             v.SetTwoPageMode(true);
             v.DoLayout();
             v.SetTwoPageMode(false);
             v.DoLayout();
         },
         0, 0, 0},
        {"the buffers dropped", [](TestPageView& v) { v.InvalidatePages(); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPageView view(TextBook(Prose(20000, 5)), 600, 700);
        ApplyFormat(view, kFace, kSize, true, false, 100);
        view.SetPageRange(0, kStyleInitial, PageRedraw::No);
        PaintView(view);
        c.change(view);

        // Read after the change, since a resize alters the page, and the expected page has to be
        // drawn at the new size.
        const Rect page = view.Renderer1().GetPageRect();
        DirectPage expected(view.GetBook(), c.start, kStyleInitial, page.width, page.height, c.findStart, c.findEnd);
        // A reference taken before the paint. Its address is compared at the end, to show that the
        // paint brought in no other buffer.
        const PageBuffer& shown = view.Renderer1().CurrentBuffer();
        ASSERT_TRUE(shown.valid) << "laid out before any paint";
        EXPECT_EQ(shown.startOffset, c.start);
        EXPECT_EQ(shown.nextOffset, expected.next);
        std::unique_ptr<Graphics> painted = PaintView(view);
        EXPECT_EQ(DifferingPixels(*painted, page, expected.graphics), 0);
        EXPECT_EQ(&view.Renderer1().CurrentBuffer(), &shown) << "the paint laid nothing out";
    }
}

TEST_F(TextPageViewTest, BackgroundIsDrawnOnceUntilTheFormatOrSizeChanges)
{
    TestPageView view(TextBook(Prose(2000, 3)), 600, 700);
    ApplyFormat(view, kFace, kSize, true, false, 100);
    PaintView(view);
    PaintView(view);
    view.SetPageRange(500, kStyleInitial, PageRedraw::No);
    PaintView(view);
    // Three paints and a page turn so far, and one drawing of the background. The counts add up
    // over the test: a new text size makes it 2, a new width 3.
    EXPECT_EQ(view.BackgroundDraws(), 1);
    ApplyFormat(view, kFace, kSize + 2, true, false, 100);
    PaintView(view);
    EXPECT_EQ(view.BackgroundDraws(), 2);
    view.SetBounds(Rect(0, 0, 640, 700));
    view.DoLayout();
    PaintView(view);
    EXPECT_EQ(view.BackgroundDraws(), 3);
}

TEST_F(TextPageViewTest, LookAheadHasTheNextPageReadyForTheTurn)
{
    TestPageView view(TextBook(Prose(20000, 5)), 600, 700);
    ApplyFormat(view, kFace, kSize, true, false, 100);
    view.SetPageRange(0, kStyleInitial, PageRedraw::No);
    PaintView(view);
    PageRenderer& renderer = view.Renderer1();
    // The paint asks for the next page but does not lay it out; that happens when the posted
    // request is delivered.
    EXPECT_FALSE(renderer.OtherBuffer().valid);
    DeliverPosted();
    EXPECT_GE(view.recorder.nextPageNeeded, 1);
    // Kept as a reference, so that its address can be recognised after the turn, when the two
    // buffers have changed places.
    const PageBuffer& ready = renderer.OtherBuffer();
    ASSERT_TRUE(ready.valid);
    EXPECT_EQ(ready.startOffset, renderer.CurrentBuffer().nextOffset);

    // The turn shows that very buffer, laid out before.
    view.SetPageRange(renderer.CurrentBuffer().nextOffset, renderer.CurrentBuffer().nextStyle, PageRedraw::No);
    PaintView(view);
    EXPECT_EQ(&renderer.CurrentBuffer(), &ready);
    // Delivers the request the turn itself has posted. Left waiting, it could be counted as one
    // made while page-ready is suppressed.
    DeliverPosted();

    // Suppressed, nothing is asked for.
    view.SuppressPageReady(true);
    const int asked = view.recorder.nextPageNeeded;
    view.SetPageRange(renderer.CurrentBuffer().nextOffset, renderer.CurrentBuffer().nextStyle, PageRedraw::No);
    // Delivered twice, after the new range and again after the paint, since a request could be
    // posted at either point.
    DeliverPosted();
    PaintView(view);
    DeliverPosted();
    EXPECT_EQ(view.recorder.nextPageNeeded, asked);
}

TEST_F(TextPageViewTest, LookAheadInTwoPageModeReadiesTheNextSpread)
{
    TestPageView view(TextBook(Prose(30000, 6)), 1000, 700);
    view.SetTwoPageMode(true);
    view.DoLayout();
    ApplyFormat(view, kFace, kSize, true, false, 100);
    PageRenderer& left = view.Renderer1();
    PageRenderer& right = view.Renderer2();
    u32 start = 0;
    // The first round has nothing prepared and draws a fresh spread; the three after it must show
    // the buffers that the previous round's delivery got ready.
    for (int spread = 0; spread < 4; ++spread) {
        SCOPED_TRACE(spread);
        const Rect page = left.GetPageRect();
        // The text carries no markup, so every spread can start in the initial style.
        DirectPage l(view.GetBook(), start, kStyleInitial, page.width, page.height);
        DirectPage r(view.GetBook(), l.next, l.nextStyle, page.width, page.height);
        // The addresses are noted before the turn, while these are still the buffers not on show.
        const PageBuffer* readyLeft = spread > 0 ? &left.OtherBuffer() : nullptr;
        const PageBuffer* readyRight = spread > 0 ? &right.OtherBuffer() : nullptr;
        view.SetPageRange(start, kStyleInitial, PageRedraw::No);
        view.SetSecondPageRange(l.next, l.nextStyle, PageRedraw::No);
        std::unique_ptr<Graphics> painted = PaintView(view);
        if (spread > 0) {
            EXPECT_EQ(&left.CurrentBuffer(), readyLeft);
            EXPECT_EQ(&right.CurrentBuffer(), readyRight);
        }
        EXPECT_EQ(DifferingPixels(*painted, left.GetPageRect(), l.graphics), 0);
        EXPECT_EQ(DifferingPixels(*painted, right.GetPageRect(), r.graphics), 0);
        DeliverPosted();
        ASSERT_TRUE(left.OtherBuffer().valid);
        ASSERT_TRUE(right.OtherBuffer().valid);
        EXPECT_EQ(left.OtherBuffer().startOffset, r.next);
        // The right page's start is known once the left one is laid out, so the look-ahead has to
        // prepare the left page first.
        EXPECT_EQ(right.OtherBuffer().startOffset, left.OtherBuffer().nextOffset);
        start = r.next;
    }
}

TEST_F(TextPageViewTest, PagesUseTheFontsPaginationMeasuresWith)
{
    for (bool smoothing : {true, false}) {
        SCOPED_TRACE(smoothing ? "smoothed" : "plain");
        TestPageView view(TextBook(Prose(2000, 7)), 600, 700);
        ApplyFormat(view, kFace, kSize, smoothing, false, 100);
        view.SetPageRange(0, kStyleInitial, PageRedraw::No);
        PaintView(view);
        Font* expected = FontCache::Get(String(kFace), kSize, 0, FontAntialiasFor(smoothing));
        ASSERT_NE(expected, nullptr);
        // One pixel is enough, as the layout is asked for a font and draws nothing.
        Graphics scratch(nullptr, 1, 1);
        // FontForStyle() is not const, while the buffer is handed out as const.
        PageLayout& layout = const_cast<PageLayout&>(view.Renderer1().CurrentBuffer().layout);
        // The pointers are compared, not the font's properties: the cache returns one object for
        // the same face, size and smoothing, so measuring and drawing share it.
        EXPECT_EQ(layout.FontForStyle(scratch, kStyleInitial), expected);
        EXPECT_EQ(expected->Antialias(), smoothing ? 1 : 0);
        expected->Release();
    }
}

TEST_F(TextPageViewTest, TightLinesAreShadedOnceAndOnlyOverTheRange)
{
    // White under the theme's selection colour, blended once and twice.
    const u32 once = 0xFCF5A4u;
    // Seen where the shading of two neighbouring lines overlaps and the colour is blended a second
    // time.
    const u32 twice = 0xFAEE69u;
    struct Case {
        const char* name;
        int lines;  // covered by the selection
    };
    const Case cases[] = {{"two lines", 2}, {"three lines", 3}, {"five lines", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPageView view(TextBook(Prose(3000, 2)), 600, 700);
        // At a line spacing of 75 percent the rows stand closer than at 100, and the boxes of
        // neighbouring lines can overlap.
        ApplyFormat(view, kFace, kSize, true, false, 75);
        view.SetPageRange(0, kStyleInitial, PageRedraw::No);
        PaintView(view);
        const std::vector<LayoutLine>& words = view.Renderer1().CurrentBuffer().layout.Words();
        std::vector<std::size_t> lineStarts;
        for (std::size_t i = 0; i < words.size(); ++i) {
            // A new top means a new line, so this collects the index of each line's first word.
            if (i == 0 || words[i].top != words[i - 1].top)
                lineStarts.push_back(i);
        }
        ASSERT_GT(lineStarts.size(), 6u);
        // The second word of its line, so that there is a word in front of the range which must
        // stay unshaded. The last line is treated alike: three lines end at lineStarts[2] + 1,
        // with words left behind it.
        const LayoutLine& first = words[lineStarts[0] + 1];
        const LayoutLine& last = words[lineStarts[c.lines - 1] + 1];
        // The end point lies 2 pixels above the bottom of the last word, where the next line's box
        // may already begin; the selection must still end on this word.
        ASSERT_TRUE(view.Renderer1().SetSelection(Point(first.left + 1, first.top + 1),
                                                  Point(last.left + 1, last.bottom - 2), PageRenderer::kSelectionColour));
        std::unique_ptr<Graphics> shaded = PaintView(view);
        const Rect page = view.Renderer1().GetPageRect();
        int onceCount = 0;
        int twiceCount = 0;
        int besideTheRange = 0;  // on the first line before it, on the last after it
        for (int y = 0; y < 700; ++y) {
            for (int x = 0; x < 600; ++x) {
                const u32 pixel = PixelAt(*shaded, x, y);
                onceCount += pixel == once;
                twiceCount += pixel == twice;
                const int px = x - page.x;
                const int py = y - page.y;
                const bool before = py >= first.top && py < first.bottom && px < first.left;
                const bool after = py >= last.top && py < last.bottom && px >= last.right && px < page.width;
                // White background and black letters are what an unshaded spot may show; another
                // colour in these two strips is counted.
                besideTheRange += (before || after) && pixel != 0xFFFFFFu && pixel != 0;
            }
        }
        // Without this, a page with no shading at all would pass the two checks after it.
        EXPECT_GT(onceCount, 1000);
        EXPECT_EQ(twiceCount, 0);
        EXPECT_EQ(besideTheRange, 0);
    }
}

// The drawn words of a page laid out straight from the book in a face, as lines of
// "left,top first-last".
std::string WordsOf(const std::vector<LayoutLine>& words)
{
    // As text, a failed comparison shows the words that moved. A word at left 0 and top 16 over
    // offsets 5 to 9 reads "0,16 5-9".
    std::string out;
    for (const LayoutLine& w : words)
        out += std::to_string(w.left) + "," + std::to_string(w.top) + " " + std::to_string(w.first) + "-" +
               std::to_string(w.last) + "\n";
    return out;
}

TEST_F(TextPageViewTest, ViewSettingsComeFromTheThemeManagerAndTheBuiltInFontIsNeverJustified)
{
    ScratchRoot root("views");
    CreateThemeManager();
    // Justification is switched on for both cases, so the built-in face has to be left unjustified
    // by the view itself.
    ThemeManager::SetDefaultFullJustify(true);
    ThemeManager::SetDefaultFontSize(14);
    ThemeManager::SetDefaultLineSpacing(120);
    struct Case {
        const char* name;
        bool builtInFont;
        const char16_t* face;
        bool justified;
    };
    const String defaultFace = ThemeManager::GetDefaultFontName();
    // The table below keeps a bare pointer to these characters, so this copy has to outlive it.
    const std::u16string defaultName(defaultFace.Data(), defaultFace.Length());
    const Case cases[] = {
        {"the chosen face, justified", false, defaultName.c_str(), true},
        {"the built-in face", true, u"Corvel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPageView view(TextBook(Prose(4000, 3)), 600, 700);
        // Chosen before the format is set, so that the stored format is applied with the right
        // face.
        view.SetUseBuiltInFont(c.builtInFont);
        view.SetFormat(ReadingFormatKeeper::Stored());
        String face;
        int size = 0;
        bool smoothing = false;
        int spacing = 0;
        view.GetTextFormat(face, size, smoothing, spacing);
        EXPECT_EQ(std::u16string(face.Data(), face.Length()), std::u16string(c.face));
        EXPECT_EQ(size, 14);
        EXPECT_EQ(spacing, 120);
        EXPECT_EQ(smoothing, ThemeManager::GetDefaultFontSmoothing());
        view.SetPageRange(0, kStyleInitial, PageRedraw::No);
        PaintView(view);

        const Rect& page = view.Renderer1().GetPageRect();
        BookLayoutText text(view.GetBook());
        PageLayout direct;
        direct.SetBook(&text);
        // 21 is one and a half times 14, the same proportion as between the view's normal and
        // large fonts.
        direct.SetFontFaces(String(c.face), 14, String(c.face), 21, FontAntialiasFor(smoothing));
        direct.SetJustify(c.justified);
        direct.SetLineSpacing(120);
        Graphics surface(nullptr, page.width, page.height);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(direct.LayoutPage(surface, position, nullptr, style, false), 0);
        // Justifying moves the left edges of words, so a wrong setting shows as different
        // positions even where the line breaks agree.
        EXPECT_EQ(WordsOf(view.Renderer1().CurrentBuffer().layout.Words()), WordsOf(direct.Words()));
    }
    // Each view has gone with its case, so none is left using the manager.
    DestroyThemeManager();
}

TEST_F(TextPageViewTest, APageTheBookCannotGiveEndsTheBookThere)
{
    ScratchRoot root("views");
    // The second text record is no zlib stream.
    EBookSource source;
    source.text = ProseText(12000, 4);
    source.compression = TextCompression::Zlib;
    std::vector<ZdbRecord> records = EBookRecords(source);
    // A zlib stream names its method in the low four bits of its first byte, and must have 8
    // there; 0xA5 has 5, so unpacking fails at once.
    records[2].bytes.assign(40, 0xA5);
    const File file(String(u"C:\\Books\\broken.zdb"));
    ASSERT_EQ(SaveBookBytes(file, BuildZdb("Broken", source.type, FourCC('V', 'e', 'k', 'k'), records)), 0);
    TestPageView view(new Book(file), 600, 700);
    ApplyFormat(view, kFace, kSize, true, false, 100);
    // Laying this page out needs the damaged record, as the status checked after the paint shows.
    view.SetPageRange(5000, kStyleInitial, PageRedraw::No);
    std::unique_ptr<Graphics> painted = PaintView(view);
    EXPECT_EQ(view.GetBook().Status(), kBookStatusReadError);
    const PageBuffer& shown = view.Renderer1().CurrentBuffer();
    // The buffer counts as laid out although the text could not be read; if it did not, each paint
    // would try the same page again.
    EXPECT_TRUE(shown.valid);
    EXPECT_EQ(shown.nextOffset, kNoTextPosition) << "not the same page again";
    // Nothing to select or click on; the look-ahead lays out an empty page once.
    EXPECT_FALSE(view.Renderer1().SetSelection(Point(5, 5), Point(200, 200), PageRenderer::kSelectionColour));
    // The look-ahead takes the missing next offset as its start and lays out an empty page there,
    // which is then valid like any other.
    DeliverPosted();
    EXPECT_TRUE(view.Renderer1().OtherBuffer().valid);
    EXPECT_EQ(view.Renderer1().OtherBuffer().startOffset, kNoTextPosition);
    // Nothing is posted again after that empty page, so the look-ahead comes to rest and does not
    // keep asking at the end of the book.
    EXPECT_EQ(HeadlessPendingEventCount(), 0);
}

}  // namespace
