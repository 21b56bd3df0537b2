/*
 * Checks how ParseMarkup turns a paragraph with backslash commands into a list of text runs and a
 * stripped text, and that picture references are given back. The table tests go through Parse,
 * which runs both forms of the parser by way of ParseOnce and compares them; Dump and Narrow turn
 * runs and text into strings that the tables spell out. FakeImages is the name lookup and the
 * global image hooks at once, so it has to exist before a parse and outlive the ClearTextRuns that
 * follows it.
 */
#include "book/layout/MarkupParser.h"

#include "book/layout/BookImages.h"
#include "foundation/ByteArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Stand-in pictures: distinct addresses that are never dereferenced, with their
// reference counts, so the tests see who takes and who gives back references.
class FakeImages : public BookImageHooks, public MarkupImageSource {
public:
    // The hooks are one global setting that the destructor resets to null, so two instances must
    // not be alive together: the first to go would leave the other without hooks.
    FakeImages() { SetBookImageHooks(this); }
    ~FakeImages() override { SetBookImageHooks(nullptr); }

    Image* Make(const std::string& label)
    {
        // Each picture uses up one byte of m_tokens, just to have an address of its own. One
        // instance can hand out 64, and Parse spends two on a picture named once, because it
        // parses twice.
        Image* image = reinterpret_cast<Image*>(&m_tokens[m_used++]);
        m_labels[image] = label;
        // The first reference belongs to whoever asked for the picture and passes to the run list
        // when the image is stored in a run.
        m_references[image] = 1;
        return image;
    }
    std::string Label(Image* image) const
    {
        auto it = m_labels.find(image);
        return it == m_labels.end() ? "?" : it->second;
    }
    int References(Image* image) const
    {
        auto it = m_references.find(image);
        return it == m_references.end() ? 0 : it->second;
    }
    int Live() const
    {
        // This is the sum of references, not the number of pictures: one picture held twice counts
        // 2.
        int live = 0;
        for (const auto& entry : m_references)
            live += entry.second;
        return live;
    }

    Image* FromBytes(const ByteArray&) override { return nullptr; }
    Image* LoadResource(int id) override { return Make("resource " + std::to_string(id)); }
    void Retain(Image* image) override { ++m_references[image]; }
    // The count may drop below zero, so a picture released once too often shows as -1 instead of
    // passing for balanced.
    void Release(Image* image) override { --m_references[image]; }

    Image* MarkupImage(const char* name) override
    {
        // The name is noted before the answer is chosen, so a lookup that finds nothing is
        // recorded too.
        m_asked.push_back(name);
        return std::strcmp(name, "missing") == 0 ? nullptr : Make(name);
    }

    std::vector<std::string> m_asked;

private:
    char m_tokens[64] = {};
    int m_used = 0;
    std::map<Image*, std::string> m_labels;
    std::map<Image*, int> m_references;
};

std::u16string Widen(const char* text)
{
    std::u16string wide;
    // Without the u8 step a signed char would be sign-extended: \xE9 has to become 00E9, not FFE9.
    for (const char* p = text; *p; ++p)
        wide += char16_t(u8(*p));
    return wide;
}

// One line per run: output offset, source position, length, style, then the
// extras that are set.
std::string Dump(const ByteArray& runs, const FakeImages& images)
{
    std::string out;
    for (u32 i = 0; i < runs.Count(); ++i) {
        TextRun run;
        // The record is copied out as bytes, which takes no reference on its image.
        std::memcpy(&run, runs.At(i), sizeof run);
        char line[96];
        std::snprintf(line, sizeof line, "o%u s%u n%u f%x", unsigned(run.outputOffset), unsigned(run.sourcePosition),
                      unsigned(run.length), unsigned(run.style));
        out += line;
        // An extra is printed just when it is set, so an expected line without "brk" or "img" also
        // asserts that the run has none.
        if (run.image)
            out += " img(" + images.Label(run.image) + ")";
        if (run.ruleWidth)
            out += " rule" + std::to_string(run.ruleWidth);
        if (run.indent)
            out += " ind" + std::to_string(run.indent);
        if (run.pageBreak)
            out += " brk";
        if (run.marker)
            out += " mk";
        out += "\n";
    }
    return out;
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        // ASCII passes unchanged, control characters included, so a carriage return that was kept
        // is compared as itself; 00E9 comes out as "<00E9>".
        if (c < 0x80) {
            out += char(c);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "<%04X>", unsigned(c));
            out += hex;
        }
    }
    return out;
}

// Holds plain strings rather than runs, so a result stays usable after the run list has been
// cleared and its images released.
struct Parsed {
    std::string runs;
    std::string text;
    int lineFeeds;
};

// Parses `source` (which may hold embedded zeros: only the part before the first
// is the paragraph) from a template run with the given style; withLength gives the
// parser the length of the whole source, as the page layout does.
Parsed ParseOnce(const std::u16string& source, StyleFlags style, FakeImages& images, u32 sourcePosition,
                 bool withLength)
{
    ByteArray runs;
    PrepareTextRunList(runs);
    TextRun first;
    // The template's position is the base for the positions of the runs: with 100 here, a command
    // at index 1 of the source is reported as s101.
    first.sourcePosition = sourcePosition;
    first.style = style;
    runs.Append(&first);
    // The parser strips the text in place, so it gets a writable, zero-terminated copy and the
    // source stays intact for the second pass.
    std::vector<UniChar> buffer(source.begin(), source.end());
    buffer.push_back(0);
    Parsed parsed;
    parsed.lineFeeds = withLength ? ParseMarkup(runs, buffer.data(), u32(source.size()), &images)
                                  : ParseMarkup(runs, buffer.data(), &images);
    // The runs have to be dumped before ClearTextRuns below empties the list.
    parsed.runs = Dump(runs, images);
    // Reading up to the first zero also checks that the parser ended the shortened text; otherwise
    // leftovers of the source would follow it.
    parsed.text = Narrow(std::u16string(buffer.data()));
    ClearTextRuns(runs);
    return parsed;
}

// Both forms of the parser must read the text alike.
Parsed Parse(const std::u16string& source, StyleFlags style, FakeImages& images, u32 sourcePosition = 0)
{
    const std::size_t asked = images.m_asked.size();
    const Parsed told = ParseOnce(source, style, images, sourcePosition, true);
    // Forgets the names asked for in the first pass, so the caller finds those of one parse in
    // m_asked.
    images.m_asked.resize(asked);
    const Parsed parsed = ParseOnce(source, style, images, sourcePosition, false);
    // The two passes get different image addresses, but the dumps hold labels, so they can be
    // compared as text.
    EXPECT_EQ(told.runs, parsed.runs);
    EXPECT_EQ(told.text, parsed.text);
    EXPECT_EQ(told.lineFeeds, parsed.lineFeeds);
    return parsed;
}

// One row of a table: text is widened byte by byte, style is that of the template run, and runs is
// written in the format of Dump.
struct Case {
    const char* name;
    const char* text;
    StyleFlags style;
    const char* runs;
    const char* stripped;
    int lineFeeds;
};

void RunCases(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A new instance for each case keeps the reference count of one case from hiding or
        // causing a failure in the next.
        FakeImages images;
        Parsed parsed = Parse(Widen(c.text), c.style, images);
        EXPECT_EQ(c.runs, parsed.runs);
        EXPECT_EQ(c.stripped, parsed.text);
        EXPECT_EQ(c.lineFeeds, parsed.lineFeeds);
        EXPECT_EQ(0, images.Live()) << "every image reference is given back";
    }
}

// Without commands the whole paragraph is a single run. The carriage return is removed and counted
// here, so "\r\n\n" gives 3; LineEnds shows that it is kept once the text holds a command.
TEST(MarkupParserTest, TextWithoutCommands)
{
    const Case cases[] = {
        {"one run, tab becomes a space", "Hello\tworld", 1, "o0 s0 n11 f1\n", "Hello world", 0},
        {"line ends removed and counted", "Line\r\n\n", 1, "o0 s0 n4 f1\n", "Line", 3},
        {"start style kept", "abc", 0x10, "o0 s0 n3 f10\n", "abc", 0},
        {"empty paragraph", "", 1, "o0 s0 n0 f1\n", "", 0},
        {"small capitals carried in", "caps\xE9", 0x200001, "o0 s0 n5 f200001\n", "CAPS<00C9>", 0},
    };
    RunCases(cases, std::size(cases));
}

// A command closes the current run and opens one with the new style, positioned at the unit after
// the command. In "\bHi\b" the run of "Hi" starts at 2 with 1 + 8 = f9, and the last, empty one at
// 6 with f1 again. Some styles exclude each other: bold turns 4 into 9, dropping the large size
// for the normal one, and right-aligned turns 201 into 401.
TEST(MarkupParserTest, StyleToggles)
{
    const Case cases[] = {
        {"bold on and off", "\\bHi\\b", 1, "o0 s0 n0 f1\no0 s2 n2 f9\no2 s6 n0 f1\n", "Hi", 0},
        {"bold ends the large size", "\\bx", 0x4, "o0 s0 n0 f4\no0 s2 n1 f9\n", "x", 0},
        {"second bold", "\\Bx", 1, "o0 s0 n0 f1\no0 s2 n1 f100001\n", "x", 0},
        {"italic", "\\ix", 1, "o0 s0 n0 f1\no0 s2 n1 f11\n", "x", 0},
        {"underline", "\\ux", 1, "o0 s0 n0 f1\no0 s2 n1 f21\n", "x", 0},
        {"overstrike", "\\ox", 1, "o0 s0 n0 f1\no0 s2 n1 f41\n", "x", 0},
        {"invisible", "\\vx", 1, "o0 s0 n0 f1\no0 s2 n1 f81\n", "x", 0},
        {"indented", "\\tx", 1, "o0 s0 n0 f1\no0 s2 n1 f801\n", "x", 0},
        {"highlight box", "\\Zx", 1, "o0 s0 n0 f1\no0 s2 n1 f1001\n", "x", 0},
        {"centred then right-aligned", "\\ca\\rb", 1, "o0 s0 n0 f1\no0 s2 n1 f201\no1 s5 n1 f401\n", "ab", 0},
        {"right-aligned then centred", "\\ra\\cb", 1, "o0 s0 n0 f1\no0 s2 n1 f401\no1 s5 n1 f201\n", "ab", 0},
        {"large size starts and ends, bold cleared", "\\la\\lb", 0x9, "o0 s0 n0 f9\no0 s2 n1 f4\no1 s5 n1 f1\n", "ab",
         0},
        {"normal size", "\\nx", 0xE, "o0 s0 n0 fe\no0 s2 n1 f1\n", "x", 0},
        {"small size command", "\\sx", 0xE, "o0 s0 n0 fe\no0 s2 n1 f1\n", "x", 0},
        {"subscript", "\\Sbx\\Sb", 1, "o0 s0 n0 f1\no0 s3 n1 f4001\no1 s7 n0 f1\n", "x", 0},
        {"superscript", "\\Spx", 1, "o0 s0 n0 f1\no0 s3 n1 f8001\n", "x", 0},
        {"S with anything else leaves the unit as text", "\\Sx", 1, "o0 s0 n0 f1\no0 s2 n1 f1\n", "x", 0},
        {"small capitals upper-case the text", "\\kab\\kc", 1, "o0 s0 n0 f1\no0 s2 n2 f200001\no2 s6 n1 f1\n",
         "ABc", 0},
        {"chapter title breaks the page before it", "\\xT\\x", 1,
         "o0 s0 n0 f1\no0 s0 n0 f80001 brk\no0 s2 n1 f80001\no1 s5 n0 f1\n", "T", 0},
        {"two commands in a row leave an empty run", "\\i\\bx", 1, "o0 s0 n0 f1\no0 s2 n0 f11\no0 s4 n1 f19\n", "x",
         0},
    };
    RunCases(cases, std::size(cases));
}

// A link sets 2000 and its quoted target is left out of the text: in "\q="#a"x\q" the x is at 7. A
// sidebar adds 10000 to that and puts its mark in an empty run of its own, at the same source
// position as the words after it. A bare \Sd flips both bits, so 2001 becomes 10001.
TEST(MarkupParserTest, Links)
{
    const Case cases[] = {
        {"hyperlink", "\\q=\"#a\"x\\q", 1, "o0 s0 n0 f1\no0 s7 n1 f2001\no1 s10 n0 f1\n", "x", 0},
        {"q without = and no link open does nothing", "\\qx", 1, "o0 s0 n0 f1\no0 s2 n1 f1\n", "x", 0},
        {"footnote", "\\Fn=\"fn1\"*\\Fn", 1, "o0 s0 n0 f1\no0 s9 n1 f2001\no1 s13 n0 f1\n", "*", 0},
        {"Fn without = and no link drops one more unit", "\\Fnxy", 1, "o0 s0 n0 f1\no0 s4 n1 f1\n", "y", 0},
        {"F with anything but n", "\\Fx", 1, "o0 s0 n0 f1\no0 s2 n1 f1\n", "x", 0},
        {"sidebar with its mark", "\\Sd=\"sb\"*\\Sd", 1,
         "o0 s0 n0 f1\no0 s8 n0 f12001 img(resource 10001)\no0 s8 n1 f12001\no1 s12 n0 f1\n", "*", 0},
        {"sidebar closed while a link is open", "\\Sdx", 0x2001, "o0 s0 n0 f2001\no0 s3 n1 f10001\n", "x", 0},
        {"Sd without = and nothing open drops one more unit", "\\Sdxy", 1, "o0 s0 n0 f1\no0 s4 n1 f1\n", "y", 0},
    };
    RunCases(cases, std::size(cases));
}

// A generated unit gets its own run, positioned at the backslash of its command: in "a\-b" the
// soft hyphen is s1 and b is s3. Codes of \a wrap, so 489 - 256 = 233 gives 00E9. Breaks and rules
// take an empty run of their own, whereas an indent or a marker is set on the run of the text that
// follows.
TEST(MarkupParserTest, InsertedCharactersAndRemovedCommands)
{
    const Case cases[] = {
        {"soft hyphen", "a\\-b", 1, "o0 s0 n1 f1\no1 s1 n1 f1\no2 s3 n1 f1\n", "a<00AD>b", 0},
        {"backslash", "a\\\\b", 1, "o0 s0 n1 f1\no1 s1 n1 f1\no2 s3 n1 f1\n", "a\\b", 0},
        {"handheld code", "\\a233", 1, "o0 s0 n0 f1\no0 s0 n1 f1\no1 s5 n0 f1\n", "<00E9>", 0},
        {"handheld code modulo 256", "\\a489", 1, "o0 s0 n0 f1\no0 s0 n1 f1\no1 s5 n0 f1\n", "<00E9>", 0},
        {"handheld code upper-cased in small capitals", "\\a233", 0x200001,
         "o0 s0 n0 f200001\no0 s0 n1 f200001\no1 s5 n0 f200001\n", "<00C9>", 0},
        {"UTF-16 unit", "\\U20ACx", 1, "o0 s0 n0 f1\no0 s0 n1 f1\no1 s6 n1 f1\n", "<20AC>x", 0},
        {"comment", "\\C1=\"note\"x", 1, "o0 s0 n0 f1\no0 s10 n1 f1\n", "x", 0},
        {"quoted command", "\\Q=\"q\"x", 1, "o0 s0 n0 f1\no0 s6 n1 f1\n", "x", 0},
        {"X takes one more unit", "\\Xyz", 1, "o0 s0 n0 f1\no0 s3 n1 f1\n", "z", 0},
        {"marker", "\\dx", 1, "o0 s0 n0 f1\no0 s2 n1 f1 mk\n", "x", 0},
        {"unknown letter removed", "\\jx", 1, "o0 s0 n0 f1\no0 s2 n1 f1\n", "x", 0},
        {"page break", "\\pa", 1, "o0 s0 n0 f1\no0 s2 n0 f1 brk\no0 s2 n1 f1\n", "a", 0},
        {"indent", "\\T=\"30%\"x", 1, "o0 s0 n0 f1\no0 s8 n1 f1 ind30\n", "x", 0},
        {"rule of two digits", "\\w=\"50%\"", 1, "o0 s0 n0 f1\no0 s0 n0 f1 rule50\no0 s8 n0 f1\n", "", 0},
        {"rule of one digit", "\\w=\"5%\"", 1, "o0 s0 n0 f1\no0 s0 n0 f1 rule5\no0 s7 n0 f1\n", "", 0},
        {"rule of three digits is 100", "\\w=\"250%\"", 1, "o0 s0 n0 f1\no0 s0 n0 f1 rule100\no0 s9 n0 f1\n", "",
         0},
    };
    RunCases(cases, std::size(cases));
}

// The run length counts units kept, not units read: "a\nb\n" after the command gives n2, and the
// two line feeds appear in the returned count alone.
TEST(MarkupParserTest, LineEnds)
{
    const Case cases[] = {
        {"line feed dropped and counted among commands", "\\ia\nb\n", 1, "o0 s0 n0 f1\no0 s2 n2 f11\n", "ab", 2},
        {"carriage return stays among commands", "\\ia\rb", 1, "o0 s0 n0 f1\no0 s2 n3 f11\n", "a\rb", 0},
        {"tab becomes a space among commands", "\\ia\tb", 1, "o0 s0 n0 f1\no0 s2 n3 f11\n", "a b", 0},
        // The backslash stays a character so the line is still counted.
        {"backslash before the line feed", "\\ia\\\n", 1, "o0 s0 n0 f1\no0 s2 n2 f11\n", "a ", 1},
    };
    RunCases(cases, std::size(cases));
}

// Each text is followed, past its terminator, by units that a parser stepping over
// the end would pick up as text or commands.
TEST(MarkupParserTest, CommandsCutOffByTheEnd)
{
    // There is no line feed count here because none of the texts holds one; Parse still compares
    // the count between both forms.
    struct CutCase {
        const char* name;
        const char* text;
        const char* runs;
        const char* stripped;
    };
    // An unclosed quote drops the command up to and including the opening quote and leaves the
    // name as text. The link is opened all the same, f2001, while the picture leaves an empty run
    // without an image.
    const CutCase cases[] = {
        {"lone backslash", "x\\", "o0 s0 n2 f1\n", "x "},
        {"Fn", "\\Fn", "o0 s0 n0 f1\no0 s3 n0 f1\n", ""},
        {"Sd", "\\Sd", "o0 s0 n0 f1\no0 s3 n0 f1\n", ""},
        {"S", "\\S", "o0 s0 n0 f1\no0 s2 n0 f1\n", ""},
        {"X", "\\X", "o0 s0 n0 f1\no0 s2 n0 f1\n", ""},
        {"C", "\\C1", "o0 s0 n0 f1\no0 s3 n0 f1\n", ""},
        {"Q", "\\Q=", "o0 s0 n0 f1\no0 s3 n0 f1\n", ""},
        {"link target without closing quote", "\\q=\"ab", "o0 s0 n0 f1\no0 s4 n2 f2001\n", "ab"},
        {"image name without closing quote", "\\m=\"ab", "o0 s0 n0 f1\no0 s0 n0 f1\no0 s4 n2 f1\n", "ab"},
        {"a with two digits", "\\a23", "o0 s0 n0 f1\no0 s4 n0 f1\n", ""},
        {"U with three digits", "\\U20A", "o0 s0 n0 f1\no0 s5 n0 f1\n", ""},
        {"w without digits", "\\w=\"", "o0 s0 n0 f1\no0 s0 n0 f1\no0 s4 n0 f1\n", ""},
        {"T with its digit only", "\\T=\"5", "o0 s0 n0 f1\no0 s5 n0 f1 ind5\n", ""},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeImages images;
        std::u16string source = Widen(c.text);
        // The zero is appended as a single unit, since a literal added as a pointer would end at
        // it. The form with a length is told the size including the tail, so the terminator has to
        // stop it, not the length.
        source += u'\0';
        // The quote comes first so that a search for a missing closing quote that ran past the end
        // would find one.
        source += u"\"\\bZZ\\a065";
        Parsed parsed = Parse(source, 1, images);
        EXPECT_EQ(c.runs, parsed.runs);
        EXPECT_EQ(c.stripped, parsed.text);
        EXPECT_EQ(0, images.Live());
    }
}

// The command is still removed, but unlike other codes it leaves no run for a generated unit: in
// "a\a000b" the run of b follows that of a directly, at offset 1 and source 6.
TEST(MarkupParserTest, ZeroCodesInsertNothing)
{
    // A zero unit in the stripped text would end it for every later reader.
    const Case cases[] = {
        {"handheld code 0", "a\\a000b", 1, "o0 s0 n1 f1\no1 s6 n1 f1\n", "ab", 0},
        {"handheld code 256", "a\\a256b", 1, "o0 s0 n1 f1\no1 s6 n1 f1\n", "ab", 0},
        {"unit 0000", "a\\U0000b", 1, "o0 s0 n1 f1\no1 s7 n1 f1\n", "ab", 0},
    };
    RunCases(cases, std::size(cases));
}

TEST(MarkupParserTest, ManyRunsInOneParagraphKeepTheirOrder)
{
    // More runs than the parser gathers before it appends them to the list.
    FakeImages images;
    std::string source;
    std::string expected = "o0 s0 n0 f1\n";
    // Each round adds a two-unit command and two letters, so round i has its text at source 4i + 2
    // and output 2i. Toggling bold and italic in turn repeats the styles 9, 19, 11, 1 every four
    // rounds.
    for (unsigned i = 0; i < 150; ++i) {
        source += i % 2 ? "\\i" : "\\b";
        source += "ab";
        char line[64];
        const unsigned style = i % 4 == 0 ? 0x9 : i % 4 == 1 ? 0x19 : i % 4 == 2 ? 0x11 : 0x1;
        std::snprintf(line, sizeof line, "o%u s%u n2 f%x\n", 2 * i, 4 * i + 2, style);
        expected += line;
    }
    const Parsed parsed = Parse(Widen(source.c_str()), 1, images);
    EXPECT_EQ(expected, parsed.runs);
    EXPECT_EQ(300u, parsed.text.size());
}

TEST(MarkupParserTest, ImagesByName)
{
    FakeImages images;
    // \m=" then 50 letters then the closing quote: only the first 45 are asked for.
    const std::string longName(50, 'n');
    // The base of 100 shifts every position. An image run sits at its backslash, 101, and the run
    // after it behind the closing quote, 109. The missing picture still gets its run at 109,
    // without an image. The long name is skipped in full, 121 + 4 + 50 + 1 = 176, although the
    // lookup sees 45 letters of it.
    Parsed parsed = Parse(Widen(("a\\m=\"Pic\"\\m=\"missing\"\\m=\"" + longName + "\"").c_str()), 1, images, 100);
    EXPECT_EQ("o0 s100 n1 f1\n"
              "o1 s101 n0 f1 img(Pic)\n"
              "o1 s109 n0 f1\n"
              "o1 s109 n0 f1\n"
              "o1 s121 n0 f1\n"
              "o1 s121 n0 f1 img(" + longName.substr(0, 45) + ")\n"
              "o1 s176 n0 f1\n",
              parsed.runs);
    ASSERT_EQ(3u, images.m_asked.size());
    EXPECT_EQ("Pic", images.m_asked[0]);
    EXPECT_EQ("missing", images.m_asked[1]);
    EXPECT_EQ(45u, images.m_asked[2].size());
    EXPECT_EQ(0, images.Live());
}

// Refilling a used list keeps the offset, position and style of its first run as the template, but
// not its image, and drops the other runs. Both images have to be released by ParseMarkup itself,
// so Live is checked before ClearTextRuns.
TEST(MarkupParserTest, RefillReleasesTheImagesOfTheOldList)
{
    FakeImages images;
    ByteArray runs;
    PrepareTextRunList(runs);
    TextRun first;
    first.outputOffset = 4;
    first.sourcePosition = 900;
    first.style = 0x11;
    first.image = images.Make("old template");
    runs.Append(&first);
    TextRun second;
    second.image = images.Make("old second");
    runs.Append(&second);

    std::u16string text = u"ab";
    text += u'\0';
    ParseMarkup(runs, text.data(), &images);

    EXPECT_EQ(0, images.Live());
    EXPECT_EQ("o4 s900 n2 f11\n", Dump(runs, images));
    ClearTextRuns(runs);
}

// With no template run the parser starts from offset 0, position 0 and style 1. Null text is not
// ignored: it replaces the two runs of the first parse with one empty run. A null image source is
// accepted for text that names no picture.
TEST(MarkupParserTest, EmptyListAndNullText)
{
    FakeImages images;
    ByteArray runs;
    std::u16string text = u"\\iab";
    text += u'\0';
    EXPECT_EQ(0, ParseMarkup(runs, text.data(), nullptr));
    EXPECT_EQ("o0 s0 n0 f1\no0 s2 n2 f11\n", Dump(runs, images));
    EXPECT_EQ(0, ParseMarkup(runs, nullptr, nullptr));
    EXPECT_EQ("o0 s0 n0 f1\n", Dump(runs, images));
}

}  // namespace
