/*
 * Runs FindTextInBook over small books built in memory and compares the offsets it reports with
 * those std::string finds in the same markup. The two agree because one byte of a literal stands
 * for one character of the book text. Tables of cases vary the start offset, the letter case and
 * the word boundaries.
 */
#include "reader/views/BookFind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "book/formats/Book.h"
#include "foundation/String.h"

namespace {

// The caller owns the book, which lives as long as the returned pointer.
std::unique_ptr<Book> BookOf(const std::string& markup)
{
    return std::unique_ptr<Book>(Book::FromText(String(markup.c_str(), kCodePageHandheld)));
}

}  // namespace

// Offsets are of the book text, markup included: "\i" before "quiet" moves it two
// places on from where it stands in the plain text.
TEST(BookFindTest, FindsTheFirstMatchAtOrAfterTheStart)
{
    // Here lamp is at 4, quiet at 35 (33 without the markup), Quiet at 50, LAMP at 62 and the last
    // lamp at 68.
    const std::string text = "The lamp was lit early.\nShe read \\iquiet\\i words, Quiet ones.\nLAMP\xC9 lamp\xE9 end\n";
    auto book = BookOf(text);
    const u32 quiet = u32(text.find("quiet"));
    // Ignoring case, a search for lamp from 5 stops here at 62. With the small accented letter
    // added it goes on to 68, because that letter and its capital stay distinct.
    const u32 secondLamp = u32(text.find("LAMP"));
    struct Case {
        const char* name;
        const char* pattern;
        // A match may begin here or later. A start beyond the text, 0xFFFFFFFF included, finds
        // nothing and must not wrap round to 0.
        u32 from;
        FindCase matchCase;
        FindWords words;
        bool found;
        u32 at;
    } cases[] = {
        {"from the start", "lamp", 0, FindCase::Insensitive, FindWords::Anywhere, true, 4},
        {"inside markup-styled text", "quiet", 0, FindCase::Sensitive, FindWords::Anywhere, true, quiet},
        {"capitals fold to small letters", "QUIET", 0, FindCase::Insensitive, FindWords::Anywhere, true, quiet},
        {"case kept when asked", "Quiet", 0, FindCase::Sensitive, FindWords::Anywhere, true, u32(text.find("Quiet"))},
        {"one past a match finds the next", "lamp", 5, FindCase::Insensitive, FindWords::Anywhere, true, secondLamp},
        {"a start on the match finds it", "lamp", 4, FindCase::Insensitive, FindWords::Anywhere, true, 4},
        {"no wrap to the beginning", "The", 1, FindCase::Sensitive, FindWords::Anywhere, false, 0},
        {"an accented capital is not folded", "lamp\xE9", 0, FindCase::Insensitive, FindWords::Anywhere, true,
         u32(text.find("lamp\xE9"))},
        {"an accented capital matches itself", "lamp\xC9", 0, FindCase::Insensitive, FindWords::Anywhere, true,
         secondLamp},
        {"no match across paragraphs", "early.She", 0, FindCase::Insensitive, FindWords::Anywhere, false, 0},
        {"empty pattern", "", 0, FindCase::Insensitive, FindWords::Anywhere, false, 0},
        {"start of -1", "lamp", 0xFFFFFFFFu, FindCase::Insensitive, FindWords::Anywhere, false, 0},
        {"start past the end", "lamp", 100000, FindCase::Insensitive, FindWords::Anywhere, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects this value, so a write by a failed search would show.
        u32 at = 12345;
        const bool found = FindTextInBook(*book, String(c.pattern, kCodePageHandheld), c.from, c.matchCase, c.words, at);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(at, c.found ? c.at : 12345u) << "a failed search leaves the out value alone";
    }
}

TEST(BookFindTest, WholeWordsNeedABoundaryOnEachSide)
{
    // The letters read stand at 2 (in reread), 7, 18, 31 (in bread) and 51. Whole words from 0
    // give 7, between a space and a comma; from 13 they give 18, where the paragraph start is the
    // boundary; from 23 they pass over 31, since a b precedes it, and give 51.
    const std::string text = "reread read, then\nread again; bread\nthe end of the read\n";
    auto book = BookOf(text);
    struct Case {
        const char* name;
        u32 from;
        bool found;
        u32 at;
    } cases[] = {
        {"not inside a longer word, found before a comma", 0, true, u32(text.find("read,"))},
        {"at the start of a paragraph", u32(text.find("then")), true, u32(text.find("read again"))},
        {"not at the end of bread, found at the paragraph end", u32(text.find("again")), true, u32(text.rfind("read"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 at = 0;
        EXPECT_EQ(FindTextInBook(*book, String(u"read"), c.from, FindCase::Insensitive, FindWords::Whole, at), c.found);
        EXPECT_EQ(at, c.at);
    }
    u32 at = 0;
    EXPECT_TRUE(FindTextInBook(*book, String(u"read"), 0, FindCase::Insensitive, FindWords::Anywhere, at));
    EXPECT_EQ(at, 2u) << "without the option the word inside reread counts";
}

// With no text, offset 0 is already the end; the search must fail there and leave the 7 in place.
TEST(BookFindTest, AnEmptyBookFindsNothing)
{
    auto book = BookOf("");
    u32 at = 7;
    EXPECT_FALSE(FindTextInBook(*book, String(u"a"), 0, FindCase::Insensitive, FindWords::Anywhere, at));
    EXPECT_EQ(at, 7u);
}
