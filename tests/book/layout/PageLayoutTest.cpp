#include "book/layout/PageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "book/layout/FrameworkBookImages.h"
#include "book/layout/GlyphSubstitutionTable.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PngCodec.h"
#include "tests/book/layout/LayoutFixture.h"
#include "tests/foundation/TestFolder.h"
#include "tools/bookwriter/BookWriter.h"

// Headless "Geneva" 10: ascent 8, descent 3, leading 1, line height 12; advances
// a 7, b 8, c 10, d 5, e 6, f 7, g 8, space 7 (they follow the unit's value mod 5).

namespace {

u32 PixelAt(Graphics& graphics, int x, int y)
{
    Color color;
    graphics.Peer()->GetPixel(x, y, color);
    return u32(color.red) << 16 | u32(color.green) << 8 | color.blue;
}

constexpr u32 kWhite = 0xFFFFFF;

// The lowest row holding a drawn pixel between the columns, or -1.
int LowestInk(Graphics& graphics, int left, int right)
{
    for (int y = graphics.Height() - 1; y >= 0; --y) {
        for (int x = left; x < right; ++x) {
            if (PixelAt(graphics, x, y) != kWhite)
                return y;
        }
    }
    return -1;
}

// The text of each drawn page's words, page by page, turning from the start.
std::vector<std::string> PageTexts(LayoutFixture& f, const std::u16string& markup)
{
    std::vector<std::string> pages;
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    for (int guard = 0; position != kNoTextPosition && guard < 100; ++guard) {
        EXPECT_EQ(f.Draw(position, style), 0);
        std::string words;
        for (const LayoutLine& w : f.layout.Words()) {
            if (!words.empty())
                words += "|";
            for (u32 p = w.first; p <= w.last; ++p) {
                if (markup[p] != u' ')
                    words += static_cast<char>(markup[p]);
            }
        }
        pages.push_back(words);
    }
    return pages;
}

}  // namespace

TEST(PageLayoutTest, ScaleImage)
{
    struct Case {
        const char* name;
        int w, h, pageW, pageH, ascent;
        int expectW, expectH;
    } cases[] = {
        {"large image sized by the page then fitted", 200, 100, 316, 400, 12, 316, 158},
        {"icon at the font's ascent of 12 keeps its size", 16, 16, 316, 400, 12, 16, 16},
        {"icon grows with the ascent", 16, 16, 316, 400, 24, 32, 32},
        {"24 pixels is still an icon", 24, 10, 316, 400, 6, 12, 5},
        {"one side over 24 scales by the page", 25, 10, 316, 400, 12, 50, 20},
        {"tall image fitted by its height, truncated", 100, 400, 316, 200, 12, 49, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = c.w;
        int h = c.h;
        PageLayout::ScaleImage(w, h, c.pageW, c.pageH, c.ascent);
        EXPECT_EQ(w, c.expectW);
        EXPECT_EQ(h, c.expectH);
    }
}

TEST(PageLayoutTest, BreakPosition)
{
    struct Case {
        const char16_t* text;
        u32 fit;
        u32 expect;
    } cases[] = {
        {u"hello world", 8, 6},       // back to the space
        {u"aaa   bbb", 4, 6},         // the last unit that fits is a space: all the spaces hang
        {u"well-known", 7, 5},        // after the hyphen
        {u"snake_case", 8, 6},        // after the underscore
        {u"ab-cd", 3, 3},             // the last unit that fits is the hyphen itself
        {u"abcdef", 4, 0},            // no break
        {u"abc def", 0, 0},           // nothing fits
        {u"abc   ", 4, 6},            // trailing spaces up to the end of the text
        // Longer fits, where the break is looked for eight units at a time.
        {u"a long sentence here", 18, 16},       // in the eight before the fit
        {u"word anotherlongword", 20, 5},        // further back than eight
        {u"verylongwordwithout-break", 24, 20},  // a hyphen, in the first eight
        {u"abcdefghijklmnop-qrstuv", 17, 17},    // the last unit that fits is the hyphen
        {u" abcdefghijklmnopqrs", 19, 1},        // the very first unit
        {u"abcdefghijklmnopqrstuvwxyz", 20, 0},  // no break in many units
        {u"abcdefg_hijklmnop", 16, 8},           // underscore in the second eight back
    };
    for (const Case& c : cases) {
        const std::u16string text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()) + " fit " + std::to_string(c.fit));
        EXPECT_EQ(PageLayout::BreakPosition(text.data(), c.fit, u32(text.size())), c.expect);
    }
}

TEST(PageLayoutTest, GlyphSubstitutionTableIsSortedAndHoldsTheGivenRows)
{
    const GlyphSubstitution* entries = GlyphSubstitutionTable::Entries();
    for (u32 i = 1; i < GlyphSubstitutionTable::kCount; ++i)
        ASSERT_LT(entries[i - 1].codePoint, entries[i].codePoint) << i;
    struct Row {
        UniChar unit;
        u8 kind;
        u8 glyph;
    } rows[] = {
        {0x0100, 1, 119}, {0x03B1, 2, 56},  {0x05D0, 2, 84},  {0x221E, 2, 121}, {0x2713, 2, 141},
        {0xE000, 1, 41},  {0xFB02, 1, 69},  {0x20AC, 2, 159}, {0x2011, 0, 45},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.unit);
        const GlyphSubstitution* found = GlyphSubstitutionTable::Find(r.unit);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->fontKind, r.kind);
        EXPECT_EQ(found->glyph, r.glyph);
    }
    for (UniChar unit : {UniChar(u'A'), UniChar(0x00FF), UniChar(0x05EB), UniChar(0xFFFF), UniChar(0)})
        EXPECT_EQ(GlyphSubstitutionTable::Find(unit), nullptr) << unit;
}

TEST(PageLayoutTest, SubstitutedCharacterIsMeasuredInItsCompanionFace)
{
    // U+03B1 is drawn as glyph 56 of "Corvel Symbols": headless advances depend on
    // the unit and on the face name's length, so the width tells which was used.
    LayoutFixture f(u"\\U03B1\n", 200, 100);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    ASSERT_EQ(f.layout.Words().size(), 1u);
    Font* symbols = new Font(String(u"Corvel Symbols"), 10, 0, 0);
    Graphics probe(nullptr, 10, 10);
    probe.SetFont(symbols);
    const int expected = probe.TextWidth(String(u"8"));  // glyph 56 is '8'
    const LayoutLine& word = f.layout.Words()[0];
    EXPECT_EQ(word.right - word.left, expected);
    symbols->Release();
}

TEST(PageLayoutTest, AlternatingStyleCombinationsKeepTheirFonts)
{
    // Once the shared cache is gone, a combination the layout no longer holds would
    // come from a cache of its own as another Font: alternating combinations must
    // come back as the very fonts they had.
    ASSERT_TRUE(FontCache::Instance() == nullptr);
    ASSERT_TRUE(FontCache::Create());
    LayoutFixture f(u"text\n", 100, 100);
    const StyleFlags combinations[] = {
        kStyleNormalSize | kStyleBold | kStyleItalic,
        kStyleNormalSize | kStyleBold | kStyleUnderline,
        kStyleNormalSize | kStyleItalic | kStyleUnderline,
        kStyleLargeSize | kStyleBold | kStyleItalic,
    };
    std::vector<Font*> first;
    for (StyleFlags style : combinations)
        first.push_back(f.layout.FontForStyle(f.Surface(), style));
    FontCache::Destroy();
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f.layout.FontForStyle(f.Surface(), combinations[i]), first[i]);
        }
    }
}

TEST(PageLayoutTest, RefusesWithoutFontsOrSurface)
{
    {
        LayoutFixture f(u"text\n", 100, 100);
        PageLayout bare;
        bare.SetBook(&f.Text());
        u32 position = 2;
        StyleFlags style = kStyleInitial;
        EXPECT_EQ(bare.LayoutPage(f.Surface(), position, nullptr, style, true), -1);
        EXPECT_EQ(position, 2u);
    }
    {
        LayoutFixture f(u"text\n", 0, 100);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        EXPECT_EQ(f.Measure(position, style), -1);
        EXPECT_EQ(position, 0u);
    }
}

TEST(PageLayoutTest, JustifiedParagraphDump)
{
    // Line one gets 11 spare pixels (4 free plus the hanging space's 7) over its
    // two inner spaces, 5 then 6; the paragraph's last line keeps its natural gaps.
    LayoutFixture f(u"aaa bbb ccc ddd eee fff ggg\n", 100, 100);
    f.layout.SetJustify(true);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    EXPECT_EQ(position, kNoTextPosition);
    EXPECT_EQ(f.Dump(),
              "0,0-33,12 0-3 'aaa '\n"
              "33,0-70,12 4-7 'bbb '\n"
              "70,0-100,12 8-10 'ccc'\n"
              "0,12-22,24 12-15 'ddd '\n"
              "22,12-47,24 16-19 'eee '\n"
              "47,12-75,24 20-23 'fff '\n"
              "75,12-99,24 24-26 'ggg'\n");
}

TEST(PageLayoutTest, TrailingSpacesDoNotWidenJustification)
{
    struct Case {
        const char16_t* markup;
        u32 nextLineFirst;
    } cases[] = {
        {u"aaa bbb ccc ddd eee\n", 12},
        {u"aaa bbb ccc   ddd eee\n", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextLineFirst);
        LayoutFixture f(c.markup, 100, 100);
        f.layout.SetJustify(true);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(f.Draw(position, style), 0);
        const std::vector<LayoutLine>& words = f.layout.Words();
        ASSERT_EQ(words.size(), 5u);
        EXPECT_EQ(words[0].right, 33);
        EXPECT_EQ(words[1].right, 70);
        EXPECT_EQ(words[2].left, 70);
        EXPECT_EQ(words[2].right, 100);
        EXPECT_EQ(words[3].first, c.nextLineFirst);
    }
}

TEST(PageLayoutTest, AlignmentShiftsTheLine)
{
    // "aaa bbb" is 52 pixels wide on a 100-pixel line; alignment turns justification off.
    struct Case {
        const char16_t* markup;
        int firstLeft;
    } cases[] = {
        {u"\\raaa bbb\n", 48},
        {u"\\caaa bbb\n", 24},
        {u"aaa bbb\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLeft);
        LayoutFixture f(c.markup, 100, 100);
        f.layout.SetJustify(true);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(f.Draw(position, style), 0);
        ASSERT_EQ(f.layout.Words().size(), 2u);
        EXPECT_EQ(f.layout.Words()[0].left, c.firstLeft);
        EXPECT_EQ(f.layout.Words()[1].left, c.firstLeft + 28);
    }
}

TEST(PageLayoutTest, LineFeedsAfterTextAddBlankLines)
{
    // On a page 75 wide "aaaa bbbb " fits and the spaces after it do not, so that
    // line is finished while its run is still being placed, not at the paragraph's
    // end; its blank lines follow all the same.
    struct Case {
        const char16_t* markup;
        int width;
        int lastTop;
    } cases[] = {
        {u"aaa\nbbb\n", 100, 12},
        {u"aaa\n\nbbb\n", 100, 24},
        {u"aaa\n\n\nbbb\n", 100, 36},
        {u"aaaa bbbb\n\ncccc\n", 75, 24},
        {u"aaaa bbbb   \n\ncccc\n", 75, 24},
        {u"aaaa bbbb   \n\n\ncccc\n", 75, 36},
    };
    for (const Case& c : cases) {
        const std::u16string markup(c.markup);
        SCOPED_TRACE(std::string(markup.begin(), markup.end()));
        LayoutFixture f(c.markup, c.width, 100);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(f.Draw(position, style), 0);
        ASSERT_FALSE(f.layout.Words().empty());
        EXPECT_EQ(f.layout.Words().front().top, 0);
        EXPECT_EQ(f.layout.Words().back().top, c.lastTop);
    }
}

TEST(PageLayoutTest, LineSpacingScalesLineHeight)
{
    LayoutFixture f(u"aaa\nbbb\n", 100, 100);
    f.layout.SetLineSpacing(150);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    ASSERT_EQ(f.layout.Words().size(), 2u);
    EXPECT_EQ(f.layout.Words()[0].bottom, 18);
    EXPECT_EQ(f.layout.Words()[1].top, 18);
}

TEST(PageLayoutTest, OverWideWordIsCutWhereItStopsFitting)
{
    LayoutFixture f(u"abcdefghijklmnop\n", 50, 100);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    EXPECT_EQ(f.Dump(),
              "0,0-43,12 0-5 'abcdef'\n"
              "0,12-44,24 6-11 'ghijkl'\n"
              "0,24-28,36 12-15 'mnop'\n");
}

TEST(PageLayoutTest, WordThatDoesNotFitMovesWholeToTheNextLine)
{
    // The bold word starts a new run in the middle of the line and has no space of
    // its own, so the line breaks back at the last space before it.
    LayoutFixture f(u"aaa bbb\\bccccc\\b\n", 100, 100);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    const std::vector<LayoutLine>& words = f.layout.Words();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].first, 0u);
    EXPECT_EQ(words[0].top, 0);
    EXPECT_EQ(words[1].first, 4u) << "bbb is carried with the bold word it is glued to";
    EXPECT_EQ(words[1].top, 12);
    EXPECT_EQ(words[2].first, 9u);
    EXPECT_EQ(words[2].left, 24);
    EXPECT_EQ(words[2].top, 12);
}

TEST(PageLayoutTest, IndentIsTheWidthOfLBH)
{
    LayoutFixture f(u"\\taaa bbb ccc ddd eee fff\n", 100, 100);
    const int indent = f.Width(u"LBH");
    ASSERT_EQ(indent, 19);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    const std::vector<LayoutLine>& words = f.layout.Words();
    ASSERT_GT(words.size(), 3u);
    EXPECT_EQ(words[0].left, indent);
    const auto second = std::find_if(words.begin(), words.end(), [](const LayoutLine& w) { return w.top > 0; });
    ASSERT_NE(second, words.end());
    EXPECT_EQ(second->left, indent);
}

TEST(PageLayoutTest, LargeAndNormalTextShareOneBaseline)
{
    LayoutFixture f(u"aaa \\lBBB\\l aaa\n", 200, 100);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    const std::vector<LayoutLine>& words = f.layout.Words();
    // The space that opens the run after the large word is an entry of its own.
    ASSERT_EQ(words.size(), 4u);
    const int normal = LowestInk(f.Surface(), words[0].left, words[0].right);
    const int large = LowestInk(f.Surface(), words[1].left, words[1].right);
    EXPECT_EQ(normal, large);
    EXPECT_EQ(large, f.Ascent(kStyleLargeSize) - 1) << "the baseline sits at the line's tallest ascent";
}

TEST(PageLayoutTest, EveryPieceSitsOnTheLineTopPlusItsTallestAscent)
{
    // Lines whose tallest font is smaller than the normal font (normal small
    // capitals), or taller than it but not the large font (large small capitals):
    // the baseline is the line's top plus the tallest ascent on it, so no glyph
    // reaches above its line or below the baseline.
    const StyleFlags smallCaps = kStyleNormalSize | kStyleSmallCaps;
    const StyleFlags largeSmallCaps = kStyleLargeSize | kStyleSmallCaps;
    struct Case {
        const char16_t* markup;
        StyleFlags tallest;  // the style of the tallest font on the second line
    } cases[] = {
        {u"aaa\n\\kbbb ccc\\k\n", smallCaps},
        {u"aaa\n\\l\\kbbb ccc\\k\\l\n", largeSmallCaps},
        {u"aaa\n\\kbbb \\lccc\\l\\k\n", largeSmallCaps},
        {u"aaa\nbbb \\l\\kccc\\k\\l\n", largeSmallCaps},
        {u"aaa\nbbb \\kccc\\k\n", kStyleInitial},
    };
    for (const Case& c : cases) {
        const std::u16string markup(c.markup);
        SCOPED_TRACE(std::string(markup.begin(), markup.end()));
        LayoutFixture f(c.markup, 200, 100);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(f.Draw(position, style), 0);
        const std::vector<LayoutLine> words = f.layout.Words();
        ASSERT_GT(words.size(), 2u);
        const int top = words[1].top;  // the first word of the second line
        EXPECT_EQ(top, f.LineHeight()) << "the second line starts below the first";
        const int baseline = top + f.Ascent(c.tallest);
        for (std::size_t i = 1; i < words.size(); ++i) {
            SCOPED_TRACE(i);
            const LayoutLine& w = words[i];
            int highest = -1;
            int lowest = -1;
            // The first line's boxes end on its baseline.
            for (int y = f.Ascent(); y < f.Surface().Height(); ++y) {
                for (int x = w.left; x < w.right; ++x) {
                    if (PixelAt(f.Surface(), x, y) != kWhite) {
                        highest = highest < 0 ? y : highest;
                        lowest = y;
                        break;
                    }
                }
            }
            EXPECT_EQ(lowest, baseline - 1);
            EXPECT_GE(highest, top);
        }
    }
}

TEST(PageLayoutTest, PageBreaksNeverMakeEmptyPages)
{
    struct Case {
        const char* name;
        const char16_t* markup;
        std::vector<std::string> pages;
    } cases[] = {
        {"break at the top of the book", u"\\paaa\n", {"aaa"}},
        {"break between words", u"aaa\\pbbb\n", {"aaa", "bbb"}},
        {"chapter title breaks at its command", u"aaa\n\\xTitle\\x\nbbb\n", {"aaa", "Title|bbb"}},
        {"two breaks in a row", u"aaa\\p\\pbbb\n", {"aaa", "bbb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(c.markup, 100, 100);
        const std::u16string markup(c.markup);
        std::vector<std::string> pages = PageTexts(f, markup);
        for (std::string& page : pages) {
            // Keep only the letters of the words, not the commands they start on.
            std::string letters;
            for (char ch : page) {
                if (ch == '|' || std::isalpha(static_cast<unsigned char>(ch)))
                    letters += ch;
            }
            page = letters;
        }
        EXPECT_EQ(pages, c.pages);
    }
}

TEST(PageLayoutTest, PageEndsWhenTheNextLineWouldNotFit)
{
    // Lines of 12 pixels on a page of 40: three lines fit (the third's baseline at
    // 32 is above 40 - 3), the fourth's at 44 is not.
    LayoutFixture f(u"aaa\nbbb\nccc\nddd\neee\n", 100, 40);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    EXPECT_EQ(f.layout.Words().size(), 3u);
    EXPECT_EQ(position, 12u);
    ASSERT_EQ(f.Draw(position, style), 0);
    EXPECT_EQ(f.layout.Words().size(), 2u);
    EXPECT_EQ(position, kNoTextPosition);
}

TEST(PageLayoutTest, HugeFontOnATinyPageStillMovesOn)
{
    const char16_t* markup = u"ab cd\nef\n";
    LayoutFixture f(markup, 6, 6, 200);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    std::vector<u32> starts;
    while (position != kNoTextPosition && starts.size() < 50) {
        starts.push_back(position);
        ASSERT_EQ(f.Draw(position, style), 0);
        if (position != kNoTextPosition) {
            EXPECT_GT(position, starts.back());
        }
    }
    EXPECT_EQ(position, kNoTextPosition);
    EXPECT_EQ(starts, (std::vector<u32>{0, 1, 2, 3, 4, 6, 7}));
}

TEST(PageLayoutTest, RuleIsCentredInTheRoomItHas)
{
    struct Case {
        const char* name;
        const char16_t* markup;
        int left, right;  // the first and last columns drawn
    } cases[] = {
        {"half the page", u"\\w=\"50%\"\n", 50, 149},
        // The indented rule is half of the room right of the indent and centred in it.
        {"half the indented room", u"\\t\\w=\"50%\"\n", 64, 153},
        {"whole indented room", u"\\t\\w=\"100%\"\n", 19, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(c.markup, 200, 100);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(f.Draw(position, style), 0);
        const int row = 6;  // the middle of the 12-pixel line
        EXPECT_NE(PixelAt(f.Surface(), c.left, row), kWhite);
        EXPECT_NE(PixelAt(f.Surface(), c.right, row), kWhite);
        if (c.left > 0) {
            EXPECT_EQ(PixelAt(f.Surface(), c.left - 1, row), kWhite);
        }
        if (c.right < 199) {
            EXPECT_EQ(PixelAt(f.Surface(), c.right + 1, row), kWhite);
        }
    }
}

TEST(PageLayoutTest, SelectionHighlightsOnlyItsWords)
{
    LayoutFixture f(u"aaa bbb ccc\n", 200, 100);
    f.layout.SetSelection(8, 4);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    // Glyph boxes leave their advance's last column free: there only a highlight shows.
    EXPECT_EQ(PixelAt(f.Surface(), 6, 4), kWhite) << "aaa is outside";
    EXPECT_NE(PixelAt(f.Surface(), 28 + 7, 4), kWhite) << "bbb is inside";
    EXPECT_EQ(PixelAt(f.Surface(), 59 + 9, 4), kWhite) << "ccc is outside";

    LayoutFixture cleared(u"aaa bbb ccc\n", 200, 100);
    cleared.layout.SetSelection(4, 8);
    cleared.layout.SetSelection(5, 5);
    position = 0;
    ASSERT_EQ(cleared.Draw(position, style), 0);
    EXPECT_EQ(PixelAt(cleared.Surface(), 28 + 7, 4), kWhite) << "an empty selection clears it";
}

TEST(PageLayoutTest, WordLookUps)
{
    LayoutFixture f(u"aaa bbb ccc ddd eee fff ggg\n", 100, 100);
    f.layout.SetJustify(true);
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    ASSERT_EQ(f.Draw(position, style), 0);
    struct OffsetCase {
        u32 offset;
        int result, flag;
        u32 first;
    } offsets[] = {
        {1, 1, 0, 0},    // inside entry 0
        {5, 5, 0, 4},    // inside entry 1
        {7, 7, 1, 4},    // at entry 1's last, before entry 2
        {11, 11, 1, 8},  // the hanging space between the lines
        {100, 6, 0, 24}, // past everything: the last entry
    };
    for (const OffsetCase& c : offsets) {
        SCOPED_TRACE(c.offset);
        LineHit hit;
        EXPECT_EQ(f.layout.LineAtOffset(c.offset, hit), c.result);
        EXPECT_EQ(hit.flag, c.flag);
        EXPECT_EQ(hit.first, c.first);
    }
    struct PointCase {
        int x, y;
        int flag;
        u32 first;
    } points[] = {
        {40, 5, 0, 4},    // inside bbb
        {33, 0, 0, 4},    // a left and top edge are inside
        {100, 5, 1, 8},   // right of ccc, before the next line
        {10, 80, 0, 24},  // below everything
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        LineHit hit;
        f.layout.LineAtPoint(c.x, c.y, hit);
        EXPECT_EQ(hit.flag, c.flag);
        EXPECT_EQ(hit.first, c.first);
    }
}

TEST(PageLayoutTest, LinkWordsMergeIntoOneRegionPerLine)
{
    struct Case {
        const char* name;
        int width;
        std::vector<std::pair<int, int>> regions;  // x, width
    } cases[] = {
        {"one line", 200, {{28, 61}}},
        // The space hanging at the end of the first line is not part of the link.
        {"wrapped", 60, {{28, 24}, {0, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(u"aaa \\q=\"x\"bbb ccc\\q ddd\n", c.width, 100);
        PageHotRegions regions;
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(f.Draw(position, style, &regions), 0);
        ASSERT_EQ(regions.Count(), c.regions.size());
        for (u32 i = 0; i < regions.Count(); ++i) {
            HotRegion r;
            regions.Get(i, r);
            EXPECT_EQ(r.x, c.regions[i].first);
            EXPECT_EQ(r.width, c.regions[i].second);
            EXPECT_EQ(r.height, 12);
            EXPECT_EQ(r.y, int(i) * 12);
            EXPECT_EQ(r.target, i == 0 ? 10u : 14u);
        }
    }
}

namespace {

Bytes PngOf(int width, int height)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 24;
    buffer.rowBytes = 3 * width;
    const std::size_t size = std::size_t(buffer.rowBytes) * height;
    buffer.pixels = static_cast<u8*>(MemAlloc(size));  // the buffer frees them
    std::memset(buffer.pixels, 0x40, size);
    ByteArray* png = PngEncode(&buffer);
    Bytes bytes;
    if (png) {
        bytes.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return bytes;
}

}  // namespace

TEST(PageLayoutTest, ImagesAreScaledAndLinkedWhenShrunk)
{
    FrameworkBookImages hooks;
    SetBookImageHooks(&hooks);
    TestFolder folder("images");
    ASSERT_TRUE(folder.IsReady());
    EBookSource source;
    source.text = "\\m=\"big\"after\n\\m=\"icon\"x\n";
    // 400 x 200 is sized 800 x 400 by the page and fitted to 316 x 158: smaller
    // than it is, so it links to itself.
    source.images.push_back({"big", 400, 200, PngOf(400, 200)});
    source.images.push_back({"icon", 16, 16, PngOf(16, 16)});
    const File file = folder.FileNamed("images.zdb");
    ASSERT_EQ(SaveBookBytes(file, WriteEBook(source)), 0);
    {
        Book book(file);
        ASSERT_EQ(book.Status(), 0);
        Image* big = book.ImageByName("big");
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->Width(), 400);
        big->Release();
        BookLayoutText text(book);
        PageLayout layout;
        layout.SetBook(&text);
        // Size 16: ascent 12, so the icon keeps its 16 x 16.
        layout.SetFontFaces(String(u"Geneva"), 16, String(u"Geneva"), 24, 0);
        Graphics page(nullptr, 316, 400);
        PageHotRegions regions;
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(layout.LayoutPage(page, position, &regions, style, false), 0);
        // Only the shrunk picture links to itself, at the name after its command.
        ASSERT_EQ(regions.Count(), 1u);
        HotRegion r;
        regions.Get(0, r);
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.width, 316);
        EXPECT_EQ(r.height, 158);
        EXPECT_EQ(r.target, 4u);
        const std::vector<LayoutLine>& words = layout.Words();
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0].top, 158) << "the full-width picture fills its line";
        EXPECT_EQ(words[1].left, 16) << "the icon sits in the line before x";
        // The linked picture carries the built-in badge in its lower right corner,
        // inside its frame: the badge's corner pixel is the link blue of its art,
        // where the picture alone is grey.
        Image* badge = Image::LoadResource(10007);
        ASSERT_NE(badge, nullptr) << "the linked-image badge is built in";
        const int bx = 316 - badge->Width() + 1;
        const int by = 158 - badge->Height() + 1;
        badge->Release();
        Color pixel;
        GetPlatformPeer(page)->GetPixel(bx, by, pixel);
        EXPECT_EQ(pixel.red, 0);
        EXPECT_EQ(pixel.green, 0);
        EXPECT_EQ(pixel.blue, 255);
    }
    SetBookImageHooks(nullptr);
}

TEST(PageLayoutTest, IconOnlySidebarLinkShowsItsMarkAndCanBeClicked)
{
    // A sidebar link with no words of its own is the built-in sidebar mark alone:
    // it takes room on the line, gets a hot region and answers a click there.
    FrameworkBookImages hooks;
    SetBookImageHooks(&hooks);
    {
        LayoutFixture f(u"aa \\Sd=\"sb\"\\Sd bb\n", 200, 100);
        PageHotRegions regions;
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        ASSERT_EQ(f.Draw(position, style, &regions), 0);
        ASSERT_EQ(regions.Count(), 1u);
        HotRegion r;
        regions.Get(0, r);
        EXPECT_EQ(r.target, 11u) << "the text right after the command";
        EXPECT_EQ(r.x, f.Width(u"aa "));
        EXPECT_GT(r.width, 0);
        int index = -1;
        EXPECT_TRUE(regions.HitTest(r.x + r.width / 2, r.y + r.height / 2, &index));
        EXPECT_EQ(index, 0);
        // The words after the mark start after it.
        const std::vector<LayoutLine>& words = f.layout.Words();
        ASSERT_FALSE(words.empty());
        EXPECT_GE(words.back().left, r.x + r.width);
    }
    SetBookImageHooks(nullptr);
}
