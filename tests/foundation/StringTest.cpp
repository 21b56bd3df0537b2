/*
 * Checks String from its construction to formatted output, comparing results unit by unit where
 * the exact UTF-16 content matters. Most tests walk a local table of cases, and SCOPED_TRACE names
 * the case in a failure. Text and Narrow convert through the same handheld code page, so they suit
 * only characters that page can hold; Units shows the stored units without conversion.
 * ExpectTerminated follows many of the changing calls, because the 0 unit behind the text must
 * survive each of them.
 */
#include "foundation/String.h"

#include "foundation/Checksum.h"
#include "foundation/Color.h"
#include "foundation/Memory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Test strings are written as narrow text in the handheld set unless the units matter.
String Text(const char* narrow)
{
    return String(narrow, kCodePageHandheld);
}

std::string Narrow(const String& s)
{
    return s.NarrowText(kCodePageHandheld);
}

// Passing the length keeps 0 units inside the text, which a copy that stops at the first 0 would
// lose.
std::u16string Units(const String& s)
{
    return std::u16string(s.Data(), s.Length());
}

// Reads the unit just behind the counted text, so even an empty String must have readable storage
// holding a 0.
void ExpectTerminated(const String& s)
{
    EXPECT_EQ(s.Data()[s.Length()], 0);
}

TEST(StringTest, ConstructionForms)
{
    String empty;
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.TypeCode(), kTypeString);
    ExpectTerminated(empty);

    String wide(u"h\u00E9llo");
    EXPECT_EQ(Units(wide), u"h\u00E9llo");
    ExpectTerminated(wide);

    String copy(wide);
    // The source changes after the copy was made; if both shared one buffer, the "!" would show up
    // in the copy as well.
    wide.AppendWide(u"!");
    EXPECT_EQ(Units(copy), u"h\u00E9llo");
    EXPECT_EQ(copy.RefCount(), 1);

    // The cast gives the null a pointer type and so selects the constructor for wide text. A null
    // source counts as empty text.
    String fromNull(static_cast<const UniChar*>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    String narrowNull(nullptr, kCodePageHandheld);
    EXPECT_TRUE(narrowNull.IsEmpty());
}

TEST(StringTest, NarrowTextConvertsThroughTheCodePage)
{
    struct Case {
        const char* name;
        const char* narrow;
        int codePage;
        std::u16string expected;
    };
    // Byte 0x8E tells the two sets apart: it is U+2663 in the handheld set and U+00E9 in Mac OS
    // Roman. Byte 0x9E has no character in the handheld set and becomes U+FFFD, while an unknown
    // code page yields no text at all.
    const Case cases[] = {
        {"handheld", "a\x80\x8E\x9E", kCodePageHandheld, u"a\u20AC\u2663\uFFFD"},
        {"default is handheld", "a\x80\x8E\x9E", kCodePageDefault, u"a\u20AC\u2663\uFFFD"},
        {"Mac OS Roman", "a\xDB\x8E\xF0", kCodePageMacRoman, u"a\u20AC\u00E9\uF8FF"},
        {"unknown code page", "abc", 3, u""},
        {"empty", "", kCodePageHandheld, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String s(c.narrow, c.codePage);
        EXPECT_EQ(Units(s), c.expected);
        ExpectTerminated(s);

        // Starting from "<" shows that appending keeps what is there: with the unknown code page
        // nothing is added and "<" alone remains.
        String appended(u"<");
        appended.AppendNarrow(c.narrow, c.codePage);
        EXPECT_EQ(Units(appended), u"<" + c.expected);
        ExpectTerminated(appended);
    }
}

TEST(StringTest, NarrowOutputReplacesUnitsWithoutAByte)
{
    struct Case {
        const char* name;
        std::u16string units;
        int codePage;
        std::string expected;
    };
    // A unit without a byte in the target set becomes "-", but U+2028 becomes a carriage return.
    // The literals are split as "\x80" "b" because a hex escape takes in every hex digit that
    // follows, and b is one.
    const Case cases[] = {
        {"euro in the handheld set", u"a\u20ACb", kCodePageHandheld, "a\x80" "b"},
        {"euro in Mac OS Roman", u"a\u20ACb", kCodePageMacRoman, "a\xDB" "b"},
        {"capital delta has no byte", u"\u0394", kCodePageHandheld, "-"},
        {"no-break hyphen, handheld", u"x\u2011y", kCodePageHandheld, "x-y"},
        {"no-break hyphen, Mac OS Roman", u"x\u2011y", kCodePageMacRoman, "x-y"},
        {"line separator", u"\u2028", kCodePageMacRoman, "\x0D"},
        {"CJK unit", u"\u4E00", kCodePageHandheld, "-"},
        {"unknown code page", u"abc", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String s;
        s.AssignUnits(c.units.data(), u32(c.units.size()));
        EXPECT_EQ(std::string(s.NarrowText(c.codePage)), c.expected);
        char* copy = s.NarrowCopy(c.codePage);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::string(copy), c.expected);
        // NarrowCopy hands over a block that the caller owns and releases with MemFree, unlike the
        // pointer from NarrowText.
        MemFree(copy);
    }
}

// The text grows from 5 to 30 characters and then shrinks to none, so a stale conversion or a
// buffer kept at its first size would show.
TEST(StringTest, NarrowTextFollowsChanges)
{
    String s = Text("short");
    EXPECT_STREQ(s.NarrowText(kCodePageHandheld), "short");
    s.AssignNarrow("a much longer text than before", kCodePageHandheld);
    EXPECT_STREQ(s.NarrowText(kCodePageHandheld), "a much longer text than before");
    s.AssignNarrow("", kCodePageHandheld);
    EXPECT_STREQ(s.NarrowText(kCodePageHandheld), "");
}

TEST(StringTest, NarrowIntoNeverWritesPastTheBuffer)
{
    struct Case {
        const char* name;
        u32 size;
        const char* expected;  // what the buffer holds up to its 0 byte
    };
    // The size counts the closing 0 byte: 5 leaves room for "abcd" and the 0, and the ten letters
    // need 11.
    const Case cases[] = {
        {"smaller than the text", 5, "abcd"},
        {"exactly the text and the 0", 11, "abcdefghij"},
        {"larger", 20, "abcdefghij"},
        {"room for the 0 only", 1, ""},
    };
    const String s = Text("abcdefghij");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[24];
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(s.NarrowInto(buffer, c.size, kCodePageHandheld), buffer);
        EXPECT_STREQ(buffer, c.expected);
        // Bytes from the given size onward must still hold the '#' fill. The buffer has 24 bytes
        // and the largest size is 20, so every case leaves some to check.
        for (u32 i = c.size; i < sizeof(buffer); ++i)
            EXPECT_EQ(buffer[i], '#') << "byte " << i;
    }
    // With size 0 there is no room even for the 0 byte, so nothing may be written.
    char untouched = '#';
    s.NarrowInto(&untouched, 0, kCodePageHandheld);
    EXPECT_EQ(untouched, '#');
}

TEST(StringTest, AssignAndAppendForms)
{
    String s;
    s.AssignWide(u"one");
    s.AppendWide(u" two");
    s.Append(Text(" three"));
    // The count limits what is read: 5 units take " four" and leave the XXX behind.
    s.AppendUnits(u" fourXXX", 5);
    EXPECT_EQ(Narrow(s), "one two three four");
    ExpectTerminated(s);

    s.Assign(Text("x"));
    EXPECT_EQ(Narrow(s), "x");
    // The explicit count carries the text past the 0 in the middle, so the length is 3 and not 1.
    s.AssignUnits(u"a\0b", 3);
    EXPECT_EQ(s.Length(), 3u);
    EXPECT_EQ(s.At(2), u'b');
    // A null pointer is accepted together with a count of 0 and empties the string.
    s.AssignUnits(nullptr, 0);
    EXPECT_TRUE(s.IsEmpty());
    ExpectTerminated(s);
}

TEST(StringTest, AppendingItselfAcrossGrowth)
{
    // 100 units outgrow the initial 128-byte block, so the append moves the source.
    std::string text(100, 'q');
    // A different first letter marks where each half begins, so a shifted or partly overwritten
    // copy would not equal text + text.
    text[0] = 'a';
    String s = Text(text.c_str());
    s.Append(s);
    EXPECT_EQ(s.Length(), 200u);
    EXPECT_EQ(Narrow(s), text + text);
    // Assigning a string to itself must not clear the text before it has been read.
    s.Assign(s);
    EXPECT_EQ(s.Length(), 200u);
    // The source points into the string's own storage, at units 1 to 3, and must still be readable
    // if the append has to move that storage.
    s.AppendUnits(s.Data() + 1, 3);
    EXPECT_EQ(s.Length(), 203u);
    EXPECT_EQ(Narrow(s).substr(200), "qqq");
    ExpectTerminated(s);
}

TEST(StringTest, CompareOrdersUnitsAsUnsigned)
{
    struct Case {
        const char* name;
        std::u16string a;
        std::u16string b;
        int caseSensitive;
        int caseFolded;
    };
    // Results are exactly -1, 0 or 1. U+FFFD would be negative as a signed 16-bit value and sort
    // below 'a', so the units have to compare as unsigned. "Abc" comes before "abc" because 0x41
    // is less than 0x61, and folding makes them equal, also for accented and Greek letters.
    const Case cases[] = {
        {"equal", u"abc", u"abc", 0, 0},
        {"prefix is smaller", u"ab", u"abc", -1, -1},
        {"longer is larger", u"abc", u"ab", 1, 1},
        {"both empty", u"", u"", 0, 0},
        {"empty is smallest", u"", u"a", -1, -1},
        {"letter case", u"Abc", u"abc", -1, 0},
        {"accented capital first", u"\u00C9t\u00E9", u"\u00E9t\u00E9", -1, 0},
        {"high units are above ASCII", u"\uFFFD", u"a", 1, 1},
        {"first difference decides", u"abz", u"aca", -1, -1},
        {"Greek", u"\u03A3\u03A9", u"\u03C3\u03C9", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String a(c.a.c_str());
        String b(c.b.c_str());
        EXPECT_EQ(a.Compare(b, true), c.caseSensitive);
        EXPECT_EQ(a.Compare(b, false), c.caseFolded);
        // Swapping the operands must flip the sign, which catches a comparison that treats its two
        // sides differently. Equals follows the case-sensitive result.
        EXPECT_EQ(b.Compare(a, true), -c.caseSensitive);
        EXPECT_EQ(b.Compare(a, false), -c.caseFolded);
        EXPECT_EQ(a.Equals(&b), c.caseSensitive == 0);
    }
}

TEST(StringTest, EqualsAndHash)
{
    String a = Text("abc");
    String b = Text("abc");
    Color color;
    EXPECT_TRUE(a.Equals(&b));
    // An object of another class is unequal, and so is null; neither may be read as if it were a
    // String.
    EXPECT_FALSE(a.Equals(&color));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.Hash(), b.Hash());

    // The units a, e acute, euro as little-endian bytes.
    const u8 bytes[] = {0x61, 0x00, 0xE9, 0x00, 0xAC, 0x20};
    String s(u"a\u00E9\u20AC");
    // The hash is the checksum of the units with the low byte first, so U+20AC enters as AC 20.
    // The closing 0 is not included: three units make six bytes.
    EXPECT_EQ(s.Hash(), Crc32Checksum::Of(bytes, sizeof(bytes)));
    EXPECT_EQ(String().Hash(), 0u);
    EXPECT_NE(Text("ab").Hash(), Text("ba").Hash());
}

TEST(StringTest, StartsWithEndsWithAndCompareRange)
{
    struct Case {
        const char* name;
        const char* text;
        const char* part;
        bool caseSensitive;
        bool starts;
        bool ends;
    };
    // An empty part matches at both ends, and a part longer than the text matches at neither, even
    // with case folded.
    const Case cases[] = {
        {"both", "abcab", "ab", true, true, true},
        {"start only", "abcd", "ab", true, true, false},
        {"end only", "xyab", "ab", true, false, true},
        {"case differs", "ABcAB", "ab", true, false, false},
        {"case folded", "ABcAB", "ab", false, true, true},
        {"longer part", "ab", "abc", false, false, false},
        {"empty part", "ab", "", true, true, true},
        {"whole", "abc", "abc", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String s = Text(c.text);
        String part = Text(c.part);
        EXPECT_EQ(s.StartsWith(part, c.caseSensitive), c.starts);
        EXPECT_EQ(s.EndsWith(part, c.caseSensitive), c.ends);
    }
    String s = Text("hello world");
    // The range starts at unit 6 and spans 5 units, "world". Against "wor" it is the longer one
    // and gives 1; against "WORLDS", with case folded, it is a prefix and gives -1.
    EXPECT_EQ(s.CompareRange(Text("world"), 6, 5, true), 0);
    EXPECT_EQ(s.CompareRange(Text("wor"), 6, 5, true), 1);
    EXPECT_EQ(s.CompareRange(Text("WORLDS"), 6, 5, false), -1);
}

TEST(StringTest, FindChar)
{
    struct Case {
        const char* name;
        std::u16string text;
        UniChar unit;
        int flags;
        int expected;
    };
    // Without flags the search runs from the start and folds case; each flag changes one of the
    // two. In "a.b.c" the dots are at 1 and 3, so kFindLast gives 3. A miss gives -1.
    const Case cases[] = {
        {"first dot", u"a.b.c", u'.', 0, 1},
        {"last dot", u"a.b.c", u'.', String::kFindLast, 3},
        {"no dot", u"abc", u'.', String::kFindLast, -1},
        {"found at the start", u".abc", u'.', 0, 0},
        {"empty", u"", u'.', 0, -1},
        {"case folded", u"xAyA", u'a', String::kFindLast, 3},
        {"case sensitive misses", u"xAyA", u'a', String::kFindCaseSensitive, -1},
        {"case sensitive finds", u"xAya", u'a', String::kFindCaseSensitive | String::kFindLast, 3},
        {"accented", u"caf\u00C9", 0x00E9, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(String(c.text.c_str()).FindChar(c.unit, c.flags), c.expected);
    }
}

TEST(StringTest, SubstringKeepRangeAndWideCopy)
{
    String s = Text("hello world");
    String part;
    // The result goes into the first argument, and the returned reference is that same object.
    EXPECT_EQ(&s.Substring(part, 6, 5), &part);
    EXPECT_EQ(Narrow(part), "world");
    // A start equal to the length is valid when the count is 0, and gives empty text.
    s.Substring(part, 11, 0);
    EXPECT_TRUE(part.IsEmpty());
    // The output may be the source itself.
    s.Substring(s, 0, 5);
    EXPECT_EQ(Narrow(s), "hello");

    s.KeepRange(1, 3);
    EXPECT_EQ(Narrow(s), "ell");
    ExpectTerminated(s);
    s.KeepRange(0, 0);
    EXPECT_TRUE(s.IsEmpty());

    String w(u"a\u20AC");
    // The copy ends with a 0 unit and belongs to the caller, who frees it with MemFree.
    UniChar* copy = w.WideCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], u'a');
    EXPECT_EQ(copy[1], 0x20AC);
    EXPECT_EQ(copy[2], 0);
    MemFree(copy);
}

TEST(StringTest, TrimSpacesRemovesOnlySpaces)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string expected;
    };
    // Only U+0020 is trimmed. In the last case the outer spaces go, then the tab and U+00A0 stop
    // the trimming from either side.
    const Case cases[] = {
        {"both ends", u"  ab c  ", u"ab c"},
        {"only blanks", u"    ", u""},
        {"empty", u"", u""},
        {"nothing to trim", u"ab", u"ab"},
        {"tab and no-break space stay", u" \tab\u00A0 ", u"\tab\u00A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        String s(c.text.c_str());
        s.TrimSpaces();
        EXPECT_EQ(Units(s), c.expected);
        ExpectTerminated(s);
    }
}

TEST(StringTest, FormatConversions)
{
    static const UniChar kWide[] = {u'w', 0x00E9, 0};
    const String named = Text("name");
    struct Case {
        const char* name;
        String result;
        std::u16string expected;
    };
    auto format = [](const char16_t* fmt, auto... args) {
        String s;
        s.FormatWide(fmt, args...);
        return s;
    };
    // The sign counts toward the width and precedes the zeros, so -42 in %05d is "-0042"; a "-"
    // flag overrides the 0 flag. Null texts print as nothing. An unknown directive is copied as it
    // stands and uses up no argument, so in "%q%d" the 5 goes to %d.
    const Case cases[] = {
        {"int", format(u"%d|%i", -42, 7), u"-42|7"},
        {"smallest int", format(u"%d", INT_MIN), u"-2147483648"},
        {"unsigned and hex", format(u"%u %x %X", 4294967295u, 0xBEEFu, 0xBEEFu), u"4294967295 beef BEEF"},
        {"width", format(u"[%5d][%-5d][%05d][%-05d]", 42, 42, -42, 42), u"[   42][42   ][-0042][42   ]"},
        {"width smaller than the number", format(u"%2d", 12345), u"12345"},
        {"zero", format(u"%d %x %03u", 0, 0u, 0u), u"0 0 000"},
        {"character", format(u"%c%3c", 0x20AC, u'x'), u"\u20AC  x"},
        {"narrow text in the handheld set", format(u"<%s>", "a\x80"), u"<a\u20AC>"},
        {"padded text", format(u"[%4s][%-4s]", "ab", "ab"), u"[  ab][ab  ]"},
        {"wide text", format(u"%ls!", kWide), u"w\u00E9!"},
        {"String", format(u"%S=%d", &named, 3), u"name=3"},
        {"null texts", format(u"[%s%ls%S]", static_cast<const char*>(nullptr),
                              static_cast<const UniChar*>(nullptr), static_cast<const String*>(nullptr)),
         u"[]"},
        {"percent", format(u"100%%"), u"100%"},
        {"unknown directive stays", format(u"%q%d", 5), u"%q5"},
        {"trailing percent", format(u"50%"), u"50%"},
        {"no directives", format(u"plain"), u"plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Units(c.result), c.expected);
        ExpectTerminated(c.result);
    }
}

TEST(StringTest, FormatTakesAFormatString)
{
    String format = Text("%d-%d");
    String s;
    s.Format(&format, 1, 2);
    EXPECT_EQ(Narrow(s), "1-2");

    // The format may be the String being formatted.
    s.Format(&s, 3);
    // The text "1-2" holds no directive, so formatting it with itself changes nothing and the
    // extra argument 3 is ignored.
    EXPECT_EQ(Narrow(s), "1-2");
    String self = Text("[%S]");
    // Here the target is both format and argument. The inserted "[%S]" is not scanned again for
    // directives.
    self.Format(&self, &self);
    EXPECT_EQ(Narrow(self), "[[%S]]");

    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, FormatCutsLongResults)
{
    struct Case {
        const char* name;
        String result;
        u32 length;
    };
    std::string text1500(1500, 'x');
    String long1500 = Text(text1500.c_str());
    auto format = [](const char16_t* fmt, auto... args) {
        String s;
        s.FormatWide(fmt, args...);
        return s;
    };
    // The limit of 1022 units applies to the whole result: "ab" leaves room for 1020 of the 1500
    // letters. The huge width does not fit in 32 bits and must end at the limit instead of
    // wrapping to a small number.
    const Case cases[] = {
        {"long String argument", format(u"%S", &long1500), 1022},
        {"long narrow argument", format(u"ab%s", text1500.c_str()), 1022},
        {"huge width", format(u"%99999999999d", 1), 1022},
        {"exactly the limit", format(u"%1022d", 1), 1022},
        {"just under", format(u"%1021d", 1), 1021},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.Length(), c.length);
        ExpectTerminated(c.result);
    }
    // The first number fills units 0 to 1020 and leaves room for one more, so 23 is cut after its
    // 2.
    String s = format(u"%1021d%d", 1, 23);
    EXPECT_EQ(s.At(1020), u'1');
    EXPECT_EQ(s.At(1021), u'2');
}

} // namespace
