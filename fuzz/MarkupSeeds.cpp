// Writes the seed corpus of the markup and reference-book fuzzers: marked-up
// paragraphs using every command, and reference books made by the book writer,
// each followed by a search word.
// Usage: markup_seeds <corpus folder> markup|reference

#include "tools/bookwriter/ReferenceBookWriter.h"

#include <cstdio>
#include <string>

namespace {

// Builds each fuzzer input in memory, in the byte layout the fuzzer takes apart, and saves it as
// one file. The folder is shared state that main must set before it starts a generator, because
// Save puts it in front of each name. A failed write does not stop the run: it is counted, and
// main turns the count into the exit status.
std::string g_folder;
int g_failures = 0;

void Save(const std::string& name, const Bytes& bytes)
{
    if (!WriteBookFile(g_folder + "/" + name, bytes))
        ++g_failures;
}

// The style goes out lowest byte first, so 0x200001 becomes 01 00 20 00. No terminator is added,
// since the fuzzer appends its own.
void Paragraph(const std::string& name, unsigned mode, unsigned style, const std::string& text)
{
    Bytes bytes = {u8(mode), u8(style), u8(style >> 8), u8(style >> 16), u8(style >> 24)};
    // A zero high byte after each character makes a UTF-16 little-endian unit, which is right only
    // while the texts are ASCII.
    if (mode & 1) {
        for (char c : text) {
            bytes.push_back(u8(c));
            bytes.push_back(0);
        }
    } else {
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    Save(name, bytes);
}

void MarkupSeeds()
{
    // The last three break off in the middle of something: a short number, an open quote, a lone
    // backslash. They lead the parser right up to the terminator.
    const char* paragraphs[] = {
        "Plain text without commands.\r\n",
        "\\bBold\\b \\BBold\\B \\iItalic\\i \\uUnder\\u \\oOver\\o \\vHidden\\v \\tIndent\\t \\ZBox\\Z\n",
        "\\cCentred\\c \\rRight\\r \\lLarge\\l \\nNormal \\sSmall \\kSmall caps\\k \\SbSub\\Sb \\SpSup\\Sp \\Sx\n",
        "\\q=\"#target\"a link\\q \\Fn=\"fn1\"*\\Fn \\Sd=\"sb1\"side\\Sd \\Fnx \\Sdx \\Fx\n",
        "\\m=\"cover.png\" \\w=\"50%\" \\w=\"5%\" \\w=\"250%\" \\T=\"30%\"indented \\p \\xTitle\\x\n",
        "\\- \\\\ \\a233 \\a489 \\U20AC \\C1=\"comment\" \\Q=\"q\" \\Xyz \\dmarked \\junknown\n",
        "cut \\a23",
        "cut \\q=\"no closing quote",
        "\\i\\b\\u two commands in a row\\u\\b\\i\tand a tab\\",
    };
    unsigned n = 0;
    for (const char* text : paragraphs) {
        Paragraph("paragraph" + std::to_string(n), 0, 1, text);
        Paragraph("wide" + std::to_string(n), 1, n % 2 ? 0x200001 : 0x2001, text);
        ++n;
    }
}

void ReferenceSeeds()
{
    const char* words[] = {"bank2", "encyclopaedia", "zz"};
    unsigned n = 0;
    for (bool alternate : {false, true}) {
        for (u16 version : {u16(10), u16(138)}) {
            ReferenceBookSource source;
            source.book.version = version;
            source.book.alternateCollation = alternate;
            source.book.recordSize = 200;
            source.book.compression = version == 138 ? TextCompression::Zlib : TextCompression::Lz77;
            source.indexRecordSize = 60;
            // Two literals are split after their hex escape because such an escape takes in all
            // hex digits that follow, and would swallow the d and the e. The entries bank and Bank
            // differ only in case.
            source.entries = {
                {"apple", "A fruit."},
                {"bank", "Where money is kept."},
                {"Bank", "The side of a river."},
                {"encyclop\xE6" "dia", "A book of \\bknowledge\\b."},
                {"Stra\xDF" "e", "A street."},
                {"well-known", "Known by many."},
                {"zebra", "A striped animal."},
            };
            Bytes bytes = WriteReferenceBook(source);
            const std::string word = words[n % 3];
            // The fuzzer reads the word back from the end of the input: bank2 adds five characters
            // and then the byte 5. The length has to fit in that one byte.
            bytes.insert(bytes.end(), word.begin(), word.end());
            bytes.push_back(u8(word.size()));
            Save("reference" + std::to_string(n++), bytes);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: markup_seeds <corpus folder> markup|reference\n");
        return 2;
    }
    g_folder = argv[1];
    const std::string kind = argv[2];
    if (kind == "markup")
        MarkupSeeds();
    else if (kind == "reference")
        ReferenceSeeds();
    else
        return 2;
    return g_failures ? 1 : 0;
}
