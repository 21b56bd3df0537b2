/*
 * Checks text search in a book against small books built in memory from marked-up strings. A test
 * turns a literal into a Book, works out the expected offset from the same literal with
 * std::string searches or by hand, then calls FindTextInBook with a start, a case mode and a word
 * mode. It compares both the returned flag and the offset written through the last argument. The
 * tests share no state, so they can run in any order.
 */
#include "reader/model/BookFind.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "book/formats/Book.h"
#include "foundation/CodePage.h"
#include "foundation/String.h"

namespace {

// The markup is read in a one-byte code page, so an index into the std::string is also an offset
// in the book. The tests depend on this when they take expected places from text.find. Reading
// stops at the first NUL because only c_str() is passed on.
std::unique_ptr<Book> BookOf(const std::string& markup)
{
    // The unique_ptr takes over the raw pointer from FromText, so the book lives until the test's
    // own variable goes.
    return std::unique_ptr<Book>(Book::FromText(String(markup.c_str(), kCodePageHandheld)));
}

}  // namespace

// Offsets are of the book text, markup included: "\i" before "quiet" moves it two
// places on from where it stands in the plain text.
TEST(BookFindTest, FindsTheFirstMatchAtOrAfterTheStart)
{
    const std::string text = "The lamp was lit early.\nShe read \\iquiet\\i words, Quiet ones.\nLAMP\xC9 lamp\xE9 end\n";
    auto book = BookOf(text);
    // Three paragraphs of 24, 38 and then the remaining characters: "quiet" stands at 24 + 9 + 2 =
    // 35, the 2 being the "\i" before it.
    const u32 quiet = u32(text.find("quiet"));
    // std::string::find minds case, so this skips "lamp" at 4 and gives 62, the start of the third
    // paragraph.
    const u32 secondLamp = u32(text.find("LAMP"));
    struct Case {
        const char* name;
        const char* pattern;
        // At the largest u32 a sum such as from + 4 wraps round to 3, so a bound check done by
        // adding the pattern length would let that start through.
        u32 from;
        FindCase matchCase;
        FindWords words;
        bool found;
        // Read only when found is true; the failing rows carry 0 as a filler.
        u32 at;
    } cases[] = {
        {"from the start", "lamp", 0, FindCase::Insensitive, FindWords::Anywhere, true, 4},
        {"inside markup-styled text", "quiet", 0, FindCase::Sensitive, FindWords::Anywhere, true, quiet},
        {"capitals fold to small letters", "QUIET", 0, FindCase::Insensitive, FindWords::Anywhere, true, quiet},
        {"case kept when asked", "Quiet", 0, FindCase::Sensitive, FindWords::Anywhere, true, u32(text.find("Quiet"))},
        {"one past a match finds the next", "lamp", 5, FindCase::Insensitive, FindWords::Anywhere, true, secondLamp},
        {"a start on the match finds it", "lamp", 4, FindCase::Insensitive, FindWords::Anywhere, true, 4},
        {"no wrap to the beginning", "The", 1, FindCase::Sensitive, FindWords::Anywhere, false, 0},
        {"an accented small letter finds its capital", "lamp\xE9", 0, FindCase::Insensitive, FindWords::Anywhere,
         true, secondLamp},
        {"an accented letter in its case", "lamp\xE9", 0, FindCase::Sensitive, FindWords::Anywhere, true,
         u32(text.find("lamp\xE9"))},
        {"no match across paragraphs", "early.She", 0, FindCase::Insensitive, FindWords::Anywhere, false, 0},
        {"empty pattern", "", 0, FindCase::Insensitive, FindWords::Anywhere, false, 0},
        {"start of -1", "lamp", 0xFFFFFFFFu, FindCase::Insensitive, FindWords::Anywhere, false, 0},
        {"start past the end", "lamp", 100000, FindCase::Insensitive, FindWords::Anywhere, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value longer than any offset in this text, so a write made by a failed search shows
        // up.
        u32 at = 12345;
        const bool found = FindTextInBook(*book, String(c.pattern, kCodePageHandheld), c.from, c.matchCase, c.words, at);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(at, c.found ? c.at : 12345u) << "a failed search leaves the out value alone";
    }
}

TEST(BookFindTest, WholeWordsNeedABoundaryOnEachSide)
{
    // The word stands alone at 7, 18 and 51, and inside a longer word at 2 (reread) and 31
    // (bread). The starts below are 0, 13 and 23, so the last search has to pass 31 before it
    // reaches 51.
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
        // Zero is enough here, since each row expects a match and none expects it at 0.
        u32 at = 0;
        EXPECT_EQ(FindTextInBook(*book, String(u"read"), c.from, FindCase::Insensitive, FindWords::Whole, at), c.found);
        EXPECT_EQ(at, c.at);
    }
    // The same book and start as the first row above, so only the word mode can move the answer
    // from 7 to 2.
    u32 at = 0;
    EXPECT_TRUE(FindTextInBook(*book, String(u"read"), 0, FindCase::Insensitive, FindWords::Anywhere, at));
    EXPECT_EQ(at, 2u) << "without the option the word inside reread counts";
}

TEST(BookFindTest, AnEmptyBookFindsNothing)
{
    auto book = BookOf("");
    // Not zero, so that a search clearing its out value on failure would be caught.
    u32 at = 7;
    EXPECT_FALSE(FindTextInBook(*book, String(u"a"), 0, FindCase::Insensitive, FindWords::Anywhere, at));
    EXPECT_EQ(at, 7u);
}

// Without the case option letters fold through the character table, so a capital
// with an accent finds its small letter and the reverse; marks that only look
// alike, as ' and the right single quotation mark, stay apart in either mode.
TEST(BookFindTest, WithoutCaseAccentedLettersFoldAndLookAlikeMarksStayApart)
{
    // In the books' own code page: "\xC9" is E acute and "\xE9" its small letter,
    // "\xC0" A grave and "\xE0" its small letter, "\x92" the right single quotation
    // mark.
    const std::string text = "\xC0 la fen\xEAtre, \xC9lise lit.\nChez l\x92h\xF4te, l'h\xF4tel \xE0 \xE9lise.\n";
    auto book = BookOf(text);
    const u32 capitalElise = u32(text.find("\xC9lise"));
    const u32 smallElise = u32(text.find("\xE9lise"));
    const u32 capitalA = 0;
    // The spaces pick out the letter standing alone; the match begins on the first space, at 45,
    // so one is added to reach the letter at 46.
    const u32 smallA = u32(text.find(" \xE0 ") + 1);
    // The two apostrophe forms stand at 30, before "h\xF4te,", and at 38, before "h\xF4tel". The
    // failing patterns pair each mark with the other one's ending, so they could match only if the
    // marks were treated as equal.
    const u32 curly = u32(text.find("l\x92"));
    const u32 straight = u32(text.find("l'"));
    struct Case {
        const char* name;
        const char* pattern;
        FindCase matchCase;
        bool found;
        u32 at;
    } cases[] = {
        {"a small accented letter finds its capital", "\xE9lise", FindCase::Insensitive, true, capitalElise},
        {"a capital finds it too", "\xC9LISE", FindCase::Insensitive, true, capitalElise},
        {"with the case, only the small one", "\xE9lise", FindCase::Sensitive, true, smallElise},
        {"\xE0 finds \xC0", "\xE0", FindCase::Insensitive, true, capitalA},
        {"\xE0 in its case", "\xE0", FindCase::Sensitive, true, smallA},
        {"' does not find \x92", "l'h\xF4te,", FindCase::Insensitive, false, 0},
        {"\x92 does not find '", "l\x92h\xF4tel", FindCase::Insensitive, false, 0},
        {"\x92 finds itself", "L\x92H\xD4TE", FindCase::Insensitive, true, curly},
        {"' finds itself", "L'H\xD4TEL", FindCase::Insensitive, true, straight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 at = 12345;
        EXPECT_EQ(FindTextInBook(*book, String(c.pattern, kCodePageHandheld), 0, c.matchCase, FindWords::Anywhere, at),
                  c.found);
        EXPECT_EQ(at, c.found ? c.at : 12345u);
    }
}

// Every letter that has a partner of the other case, in either 8-bit character
// set, finds that partner without the case option: book text carries a letter
// that code page 1 lacks (Greek, the dotless i's neighbours) as a \U command.
TEST(BookFindTest, WithoutCaseEveryLetterOfBothCodePagesFindsItsOtherCase)
{
    int letters = 0;
    for (int codePage : {int(kCodePageHandheld), int(kCodePageMacRoman)}) {
        // Only the upper half is walked, as the two code pages differ there and the lower half is
        // plain ASCII.
        for (int b = 0x80; b < 0x100; ++b) {
            const UniChar letter = ByteToUnicode(u8(b), codePage);
            const CharacterProperties* p = GetCharacterProperties(letter);
            // Characters without properties, or whose upper and lower forms are both themselves,
            // have no partner to search for.
            if (!p || (p->upper == letter && p->lower == letter))
                continue;
            // A capital gives its small letter and a small letter its capital: U+00C9 gives
            // U+00E9, and U+00E9, being its own lower form, falls through to upper.
            const UniChar partner = p->lower != letter ? p->lower : p->upper;
            char markup[32];
            // The command takes six characters of book text, "\U00C9" for instance, but has to
            // match a single character of the pattern.
            std::snprintf(markup, sizeof markup, "a word: \\U%04X.\n", unsigned(letter));
            auto book = BookOf(markup);
            // The colon and space put the start of the match at 6, ahead of the command, and the
            // full stop makes the search go on correctly after it.
            const UniChar pattern[] = {u':', u' ', partner, u'.', 0};
            SCOPED_TRACE(std::string("code page ") + std::to_string(codePage) + ", byte " + std::to_string(b));
            u32 at = 0;
            EXPECT_TRUE(FindTextInBook(*book, String(pattern), 0, FindCase::Insensitive, FindWords::Anywhere, at));
            EXPECT_EQ(at, 6u);
            // The book holds only the other case of the letter, so the same pattern must now fail.
            EXPECT_FALSE(FindTextInBook(*book, String(pattern), 0, FindCase::Sensitive, FindWords::Anywhere, at));
            ++letters;
        }
    }
    // Letters are counted once per code page, so one present in both counts twice. Without this
    // check the test would pass even if the lookup skipped each byte.
    EXPECT_GT(letters, 100) << "the loop reached the letters";
}
