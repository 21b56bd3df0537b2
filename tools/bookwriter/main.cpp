// bookwriter: writes an e-book or a Doc book from plain text files, for fixtures
// and for looking at the reader's behaviour by hand.

#include "tools/bookwriter/BookWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void Usage()
{
    std::fprintf(stderr,
        "usage: bookwriter ebook [options] TEXT-FILE OUTPUT\n"
        "       bookwriter doc [--plain] [--name NAME] [--record-size N] TEXT-FILE OUTPUT\n"
        "e-book options:\n"
        "  --version N          header version: 1-5, 10 or 138 (default 10)\n"
        "  --reference          a reference book ('Yrmx') instead of an e-book\n"
        "  --zlib               zlib text records (versions 10 and 138)\n"
        "  --no-size-table      no table of decoded text sizes\n"
        "  --little-endian-sizes  the size table in little-endian order\n"
        "  --twelve-byte-positions\n"
        "  --record-size N      decoded bytes per text record (default 4096)\n"
        "  --identity N         the book identity value\n"
        "  --name NAME          database name\n"
        "  --title T --author A --publisher P --isbn I --copyright C\n"
        "  --chapter POSITION:TITLE     (repeatable)\n"
        "  --anchor POSITION:NAME       (repeatable)\n"
        "  --image NAME=FILE[:WxH]      (repeatable)\n"
        "  --footnote NAME=TEXT-FILE    (repeatable)\n"
        "  --sidebar NAME=TEXT-FILE     (repeatable)\n"
        "  --tables-from-markup   a chapter at each \\x...\\x title, an anchor at each \\Q=\"name\"\n");
}

// Binary mode keeps line ends as they are on disk, so that chapter and anchor positions count file
// bytes. False means the file could not be opened; an empty file gives true and an empty string.
bool ReadWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Skips a markup command at text[i] (a backslash), and answers the index after
// it: commands with a quoted argument run through the closing quote.
std::size_t SkipCommand(const std::string& text, std::size_t i)
{
    std::size_t next = i + 2;
    std::size_t quote = text.find("=\"", i + 1);
    // An equals sign beyond i + 4 belongs to later text, not to this command. For \Q="top" at 0 it
    // is found at 2, the closing quote at 7, and the answer is 8.
    if (quote != std::string::npos && quote <= i + 4) {
        std::size_t close = text.find('"', quote + 2);
        return close == std::string::npos ? text.size() : close + 1;
    }
    // These two take one more character, so the command is three bytes long.
    if (i + 1 < text.size() && (text[i + 1] == 'S' || text[i + 1] == 'F'))
        next = i + 3;
    // A backslash that ends the text would otherwise give an index past the end.
    return std::min(next, text.size());
}

// The book's chapter and anchor tables taken from its own markup, so a
// hand-written book needs no counted positions: each opening \x begins a chapter
// named by the text up to the closing \x (commands left out), and each \Q="name"
// is an anchor at its own position.
void TablesFromMarkup(const std::string& text, EBookSource& ebook)
{
    bool inTitle = false;
    WriterChapter chapter;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            if (inTitle)
                chapter.title += text[i];
            ++i;
            continue;
        }
        // Tested before \x, so that an escaped backslash followed by an x does not open or close a
        // title.
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            if (inTitle)
                chapter.title += '\\';
            i += 2;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == 'x') {
            if (!inTitle) {
                // A fresh chapter drops the previous title. Its position is that of the backslash:
                // with two bytes of text before \xOne\x, it is 2.
                chapter = WriterChapter();
                chapter.position = u32(i);
            } else {
                // Stored only at the closing mark, so a title left open yields no chapter.
                ebook.chapters.push_back(chapter);
            }
            inTitle = !inTitle;
            i += 2;
            continue;
        }
        // A tail shorter than four bytes merely compares unequal. This branch has no continue:
        // SkipCommand below still has to step over the name, which keeps it out of a title being
        // collected.
        if (text.compare(i, 4, "\\Q=\"") == 0) {
            std::size_t close = text.find('"', i + 4);
            if (close != std::string::npos)
                ebook.anchors.push_back(WriterAnchor{u32(i), text.substr(i + 4, close - i - 4)});
        }
        i = SkipCommand(text, i);
    }
}

bool ParseNumber(const std::string& text, u32& value)
{
    // Without this test an empty string would be taken for 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 10);
    // Anything left after the digits refuses the whole argument, as in 12x; value then keeps its
    // old content.
    if (*end != 0 || v > 0xFFFFFFFFul)
        return false;
    value = u32(v);
    return true;
}

// Cuts at the first separator, so 120:Part 2: Sea gives 120 and Part 2: Sea, and a title may hold
// colons. Neither output may be text itself, because left is assigned before right is read from
// text. Both stay as they were when the separator is absent.
bool SplitAt(const std::string& text, char separator, std::string& left, std::string& right)
{
    std::size_t at = text.find(separator);
    if (at == std::string::npos)
        return false;
    left = text.substr(0, at);
    right = text.substr(at + 1);
    return true;
}

// At the last separator, so that a Windows path ("C:\\art\\map.png:20x30") keeps its drive.
bool SplitAtLast(const std::string& text, char separator, std::string& left, std::string& right)
{
    std::size_t at = text.rfind(separator);
    if (at == std::string::npos)
        return false;
    left = text.substr(0, at);
    right = text.substr(at + 1);
    return true;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "bookwriter: %s\n", message.c_str());
    return 2;
}

}  // namespace

// Parses the options into both sources, whatever the kind, then reads the text, builds the book in
// memory and writes it. Options that concern only the other kind are accepted and have no effect.
// Rules that involve several options are checked after the loop, since options may come in any
// order.
int main(int argc, char** argv)
{
    if (argc < 2) {
        Usage();
        return 2;
    }
    const std::string kind = argv[1];
    if (kind != "ebook" && kind != "doc") {
        Usage();
        return 2;
    }
    EBookSource ebook;
    DocBookSource doc;
    std::string positional[2];
    int positionalCount = 0;
    bool tablesFromMarkup = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so in the chain below it must stand after
        // the name test. When a value is missing or does not parse, arg still holds the option's
        // name, no later branch matches it, and the branch for a leading dash prints the usage.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        std::string left;
        std::string right;
        u32 number = 0;
        if (arg == "--tables-from-markup") {
            tablesFromMarkup = true;
        } else if (arg == "--plain") {
            doc.compression = 1;
        } else if (arg == "--reference") {
            ebook.type = FourCC('Y', 'r', 'm', 'x');
        } else if (arg == "--zlib") {
            ebook.compression = TextCompression::Zlib;
        } else if (arg == "--no-size-table") {
            ebook.sizeTable = SizeTableOrder::None;
        } else if (arg == "--little-endian-sizes") {
            ebook.sizeTable = SizeTableOrder::LittleEndian;
        } else if (arg == "--twelve-byte-positions") {
            ebook.twelveBytePositions = true;
        } else if (arg == "--version" && value(v) && ParseNumber(v, number)) {
            ebook.version = u16(number);
        } else if (arg == "--record-size" && value(v) && ParseNumber(v, number) && number > 0 && number <= 0xFFFF) {
            ebook.recordSize = number;
            doc.recordSize = number;
        } else if (arg == "--identity" && value(v) && ParseNumber(v, number)) {
            ebook.bookIdentity = number;
        } else if (arg == "--name" && value(v)) {
            ebook.databaseName = v;
            doc.databaseName = v;
        } else if (arg == "--title" && value(v)) {
            ebook.title = v;
        } else if (arg == "--author" && value(v)) {
            ebook.author = v;
        } else if (arg == "--publisher" && value(v)) {
            ebook.publisher = v;
        } else if (arg == "--isbn" && value(v)) {
            ebook.isbn = v;
        } else if (arg == "--copyright" && value(v)) {
            ebook.copyright = v;
        } else if (arg == "--chapter" && value(v) && SplitAt(v, ':', left, right) && ParseNumber(left, number)) {
            WriterChapter chapter;
            chapter.position = number;
            chapter.title = right;
            ebook.chapters.push_back(chapter);
        } else if (arg == "--anchor" && value(v) && SplitAt(v, ':', left, right) && ParseNumber(left, number)) {
            ebook.anchors.push_back(WriterAnchor{number, right});
        } else if (arg == "--image" && value(v) && SplitAt(v, '=', left, right)) {
            WriterImage image;
            image.name = left;
            std::string path = right;
            std::string size;
            std::string w;
            std::string h;
            u32 width = 0;
            u32 height = 0;
            // The tail after the last colon counts as a size only if it reads as WxH with both
            // numbers up to 65535: map.png:20x30 gives 20 and 30.
            if (SplitAtLast(right, ':', path, size) && SplitAt(size, 'x', w, h) && ParseNumber(w, width) &&
                ParseNumber(h, height) && width <= 0xFFFF && height <= 0xFFFF) {
                image.width = u16(width);
                image.height = u16(height);
            } else {
                // SplitAtLast may already have cut path at a colon that belongs to the name, such
                // as the one after a drive letter, so the full value is put back. Width and height
                // stay 0.
                path = right;
            }
            std::string bytes;
            if (!ReadWhole(path, bytes))
                return Fail("cannot read " + path);
            image.bytes.assign(bytes.begin(), bytes.end());
            ebook.images.push_back(image);
        } else if ((arg == "--footnote" || arg == "--sidebar") && value(v) && SplitAt(v, '=', left, right)) {
            // The file is read during parsing, so a missing one ends the run before the book's
            // text is opened.
            WriterNamedText entry;
            entry.name = left;
            if (!ReadWhole(right, entry.text))
                return Fail("cannot read " + right);
            (arg == "--footnote" ? ebook.footnotes : ebook.sidebars).push_back(entry);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Unknown options and those with a bad value end here; a lone dash passes on as a file
            // name.
            Usage();
            return 2;
        } else if (positionalCount < 2) {
            positional[positionalCount++] = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (positionalCount != 2) {
        Usage();
        return 2;
    }
    std::string text;
    if (!ReadWhole(positional[0], text))
        return Fail("cannot read " + positional[0]);
    Bytes bytes;
    if (kind == "doc") {
        doc.text = text;
        bytes = WriteDocBook(doc);
    } else {
        const u16 versions[] = {1, 2, 3, 4, 5, 10, 138};
        if (std::find(std::begin(versions), std::end(versions), ebook.version) == std::end(versions))
            return Fail("unknown version");
        // Only the listed versions get this far, so below 10 means 1 to 5.
        if (ebook.compression == TextCompression::Zlib && (ebook.version < 10 || ebook.recordSize > 8192))
            return Fail("zlib text needs version 10 or 138 and records of at most 8192 bytes");
        ebook.text = text;
        // Adds to the chapters and anchors given by option, which stay first in their lists.
        if (tablesFromMarkup)
            TablesFromMarkup(text, ebook);
        bytes = WriteEBook(ebook);
    }
    // The output is first touched here, so the failures above leave an existing file as it was.
    if (!WriteBookFile(positional[1], bytes))
        return Fail("cannot write " + positional[1]);
    return 0;
}
