// Writes the seed corpus of the layout fuzzer: six bytes of page settings (width,
// height, font size, switches, spacing, a selection) and then marked-up text or a
// book made by the book writer.
// Usage: layout_seeds <corpus folder>

#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

#include <cstdio>
#include <string>

namespace {

std::string g_folder;
int g_failures = 0;

void Save(const std::string& name, Bytes header, const Bytes& body)
{
    header.insert(header.end(), body.begin(), body.end());
    if (!WriteBookFile(g_folder + "/" + name, header))
        ++g_failures;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_folder = argv[1];
    // width, height, size, switches (1 justify, 2 book file, 4 selection, 128 smoothing), spacing, selection
    Save("plain", {59, 47, 9, 1, 50, 10}, Text(ProseText(900, 2)));
    Save("huge-font", {5, 5, 47, 0, 50, 0}, Text("Words on a page far too small.\n\nAnd more.\n"));
    Save("markup", {63, 63, 7, 5, 100, 20},
         Text("\\cTitle\\c\n\\bBold\\b \\iItalic\\i \\q=\"x\"link words here\\q \\- soft\\-hyphen\n"
              "\\w=\"50%\"\n\\t\\w=\"100%\"\\t \\T=\"40%\"moved \\lLarge\\l \\SbSub\\Sb \\SpSup\\Sp \\kCaps\\k\n"
              "\\p\\pAfter breaks \\xChapter\\x \\rright\\r \\U03B1\\U2713 \\a233 \\ZBox\\Z \\vhidden\\v\n"));
    EBookSource ebook;
    ebook.text = "\\xOne\\x\n" + ProseText(2500, 3) + "\n\\pNext page \\m=\"none\"\n";
    ebook.recordSize = 512;
    Save("ebook", {40, 60, 8, 2, 100, 0}, WriteEBook(ebook));
    DocBookSource doc;
    doc.text = ProseText(3000, 4);
    doc.recordSize = 512;
    Save("doc", {63, 30, 6, 3, 150, 0}, WriteDocBook(doc));
    if (g_failures) {
        std::fprintf(stderr, "%s: cannot write the seeds\n", argv[0]);
        return 1;
    }
    return 0;
}
