/*
 * Checks how a command line text becomes arguments, at two levels. The fixture's tests read full
 * paths back from a CommandLine, with relative names completed from the current folder and some
 * names given the letter case of the stored file. The plain test calls SplitArguments directly and
 * sees the raw pieces, before any path work. The expected paths hold only with C:\Books current
 * and the three files of SetUp in place.
 */
#include "framework/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/String.h"
#include "platform/headless/HeadlessCommandLine.h"
#include "ScratchRoot.h"

namespace {

class ArgumentList : public CommandLine {
public:
    explicit ArgumentList(const String* line) : CommandLine(line) {}
    void Run() override {}

    // Copies every argument out by pointer and length, so the comparison does not lean on a
    // terminator and the result stays valid after the list is gone, as Split needs.
    std::vector<std::u16string> Arguments() const
    {
        std::vector<std::u16string> out;
        for (u32 i = 0; i < Count(); ++i)
            out.emplace_back(Argument(i)->Data(), Argument(i)->Length());
        return out;
    }
};

class CommandLineTest : public ::testing::Test {
protected:
    // The stored names begin with capitals on purpose: a line that says novel.zdb and comes back
    // as Novel.zdb shows that the name was taken from the disk and not from the line.
    void SetUp() override
    {
        ScratchRoot::MakeFile(u"C:\\Books\\Novel.zdb");
        ScratchRoot::MakeFile(u"C:\\Books\\\u672C.zdb");
        ScratchRoot::MakeFile(u"C:\\Books\\Other.zdb");
        // Relative names start here: ..\Shelf\b3.zdb becomes C:\Shelf\b3.zdb.
        SetHeadlessCurrentFolder(String(u"C:\\Books"));
    }
    // The current folder outlives the fixture object, so it is set back to keep later tests from
    // inheriting C:\Books.
    void TearDown() override { SetHeadlessCurrentFolder(String(u"C:\\")); }

    static std::vector<std::u16string> Split(const char16_t* line)
    {
        // The list is given a pointer, so the text is kept in a local that outlives the temporary
        // ArgumentList of the next statement.
        String text(line);
        return ArgumentList(&text).Arguments();
    }

    // Built with the fixture, before SetUp runs, so the root exists by the time files are made in
    // it.
    ScratchRoot m_root{"command-line"};
};

TEST_F(CommandLineTest, LinesAreSplitIntoPaths)
{
    struct Case {
        const char* name;
        const char16_t* line;
        std::vector<std::u16string> expected;
    };
    // Quotes change the letter case rule: a bare novel.zdb comes back as C:\Books\Novel.zdb, the
    // stored name, while a quoted one gains the folder but keeps its own letters. Names without a
    // file, wildcards included, are completed and otherwise left as typed. Empty quotes vanish
    // here, although SplitArguments reports them as an empty piece.
    const Case cases[] = {
        {"two quoted paths, one with blanks", u"\"C:\\My Books\\A b.zdb\" \"D:\\x.zrc\"",
         {u"C:\\My Books\\A b.zdb", u"D:\\x.zrc"}},
        {"unquoted paths beside a quoted one are kept", u"\"C:\\My Books\\my book.zdb\" C:\\Books\\other.zdb",
         {u"C:\\My Books\\my book.zdb", u"C:\\Books\\Other.zdb"}},
        {"unquoted, quoted, unquoted", u"novel.zdb \"D:\\x y.zrc\" missing.zdb",
         {u"C:\\Books\\Novel.zdb", u"D:\\x y.zrc", u"C:\\Books\\missing.zdb"}},
        {"a quoted relative name becomes a full path", u"\"novel.zdb\" \"..\\Shelf\\b3.zdb\"",
         {u"C:\\Books\\novel.zdb", u"C:\\Shelf\\b3.zdb"}},
        {"quotes round a part of one argument", u"\"C:\\My Books\"\\a.zdb", {u"C:\\My Books\\a.zdb"}},
        {"tabs separate as blanks do", u"novel.zdb\t\"D:\\x.zrc\"", {u"C:\\Books\\Novel.zdb", u"D:\\x.zrc"}},
        {"an unclosed quote runs to the end", u"\"C:\\a.zdb\" \"C:\\b c.zdb", {u"C:\\a.zdb", u"C:\\b c.zdb"}},
        {"empty quotes give nothing", u"\"\" \"C:\\a.zdb\"", {u"C:\\a.zdb"}},
        {"quoted non-Latin path kept whole", u"\"C:\\\u041A\u043D\u0438\u0433\u0438\\\u672C.zdb\"",
         {u"C:\\\u041A\u043D\u0438\u0433\u0438\\\u672C.zdb"}},
        {"relative name in capitals gets the stored name", u"NOVEL.ZDB", {u"C:\\Books\\Novel.zdb"}},
        {"unquoted non-Latin name", u"\u672C.zdb", {u"C:\\Books\\\u672C.zdb"}},
        {"several blanks, two files", u"  novel.zdb   other.ZDB ", {u"C:\\Books\\Novel.zdb", u"C:\\Books\\Other.zdb"}},
        {"a missing file keeps its name", u"Missing.zdb", {u"C:\\Books\\Missing.zdb"}},
        {"wildcards are not expanded", u"*.zdb N?vel.zdb", {u"C:\\Books\\*.zdb", u"C:\\Books\\N?vel.zdb"}},
        {"dot-dot steps back", u"..\\Books\\.\\novel.zdb", {u"C:\\Books\\Novel.zdb"}},
        {"absolute path on another drive", u"D:\\Elsewhere\\x.zdb", {u"D:\\Elsewhere\\x.zdb"}},
        {"rooted path on the current drive", u"\\Books\\novel.zdb", {u"C:\\Books\\Novel.zdb"}},
        {"empty line", u"", {}},
        {"blanks only", u"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Split(c.line), c.expected);
    }
}

// The pieces as Windows' CommandLineToArgvW gives them for the arguments after the
// program's name; the Win32 tests hold the same lines against the system's own.
TEST(CommandLineArguments, AreSplitByWindowsRules)
{
    struct Case {
        const char* name;
        const char16_t* line;
        std::vector<std::u16string> expected;
    };
    // Backslashes count only in front of a quote: an even run is halved and the quote opens or
    // closes, an odd run is halved and the quote becomes text. So a\\"b c" gives a\b c, and a\\\"b
    // gives a\"b. Inside quotes a doubled quote gives one quote mark and ends the quoted part,
    // which is why "a""b c" splits at the blank into a"b and c. A third quote opens a new quoted
    // part.
    const Case cases[] = {
        {"blanks and tabs", u" a  b\tc ", {u"a", u"b", u"c"}},
        {"quotes group and go", u"\"a b\" c", {u"a b", u"c"}},
        {"quoted and unquoted in one argument", u"a\"b c\"d e", {u"ab cd", u"e"}},
        {"empty quotes are an empty argument", u"\"\" a", {u"", u"a"}},
        {"backslashes not before a quote stay", u"C:\\a\\\\b\\", {u"C:\\a\\\\b\\"}},
        {"one backslash before a quote: a quote mark", u"a\\\"b", {u"a\"b"}},
        {"two before a quote: one, and the quote opens", u"a\\\\\"b c\"", {u"a\\b c"}},
        {"three before a quote: one and a quote mark", u"a\\\\\\\"b", {u"a\\\"b"}},
        {"four before a quote: two, and the quote opens", u"\"a\\\\\\\\\" b", {u"a\\\\", u"b"}},
        {"a quoted folder ending in an escaped quote", u"\"C:\\My Books\\\" x", {u"C:\\My Books\" x"}},
        {"a doubled quote inside quotes", u"\"a\"\"b c\"", {u"a\"b", u"c"}},
        {"a tripled quote inside quotes", u"\"a\"\"\"b\"", {u"a\"b"}},
        {"an unclosed quote runs to the end", u"\"a b", {u"a b"}},
        {"nothing", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so pieces of one line cannot be counted with those of the next.
        std::vector<CommandLineArgument> arguments;
        SplitArguments(String(c.line), arguments);
        std::vector<std::u16string> texts;
        for (const CommandLineArgument& argument : arguments)
            texts.emplace_back(argument.text.Data(), argument.text.Length());
        EXPECT_EQ(texts, c.expected);
    }
}

// A null line acts as an empty one, and asking for an index equal to the count answers null
// instead of reading past the end.
TEST_F(CommandLineTest, NullLineGivesNoArguments)
{
    ArgumentList arguments(nullptr);
    EXPECT_EQ(arguments.Count(), 0u);
    EXPECT_EQ(arguments.Argument(0), nullptr);
}

}  // namespace
