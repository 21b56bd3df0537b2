#include "reader/annotations/NoteQuote.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/String.h"

namespace {

std::u16string Units(const String& s)
{
    return std::u16string(s.Data(), s.Length());
}

// A note's name is one line: a chapter's title and the words after it, or two
// lines of a paragraph, read on with one space; the cut counts the joined text.
TEST(NoteQuoteTest, LineEndsBecomeOneSpaceBeforeTheCut)
{
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* quote;
    } cases[] = {
        {"a title and the next words", u"L'arriv\u00e9e\rC'", u"\"L'arriv\u00e9e C'\""},
        {"a line feed", u"one\ntwo", u"\"one two\""},
        {"CR LF", u"one\r\ntwo", u"\"one two\""},
        {"paragraphs apart", u"one\r\r\rtwo", u"\"one two\""},
        {"blanks beside the end", u"one  \r \ttwo", u"\"one two\""},
        {"line and paragraph separators", u"one\u2028two\u2029three", u"\"one two three\""},
        {"a line end at either end goes", u"\r\none two\r", u"\"one two\""},
        {"blanks inside a line stay", u"one  two\tthree", u"\"one  two\tthree\""},
        {"35 characters after joining are whole", u"abcdefghijklmnopq\r\rrstuvwxyzabcdefgh",
         u"\"abcdefghijklmnopq rstuvwxyzabcdefgh\""},
        {"36 are cut", u"abcdefghijklmnopq\r\rrstuvwxyzabcdefghi", u"\"abcdefghijklmnopq rstuvwxyzabcdefgh...\""},
        {"nothing", u"", u"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String quote(u"old");
        NoteQuoteOf(String(c.text), quote);
        EXPECT_EQ(Units(quote), std::u16string(c.quote));
    }
}

}  // namespace
