// Writes the seed corpus of the book fuzzers, all made by the book writer: whole
// books of every layout and kind, or single LZ77 and zlib text records.
// Usage: book_seeds <corpus folder> books|lz|zlib

#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/DocLzEncoder.h"
#include "tools/bookwriter/ProseText.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string g_folder;
// Failed saves are only counted, so the remaining seeds are still written and main reports the
// failure at the end.
int g_failures = 0;

void Save(const std::string& name, const Bytes& bytes)
{
    if (!WriteBookFile(g_folder + "/" + name, bytes))
        ++g_failures;
}

// Later versions add to what earlier ones have: up to 3 a book has text and chapters, from 4 also
// anchors and an image, and from 10 also the title data, footnotes, sidebars and identity. The
// same version and seed ask for the same book.
EBookSource SmallBook(u16 version, u32 seed)
{
    EBookSource source;
    source.version = version;
    source.databaseName = "Seed " + std::to_string(version);
    source.recordSize = 500;  // 500 = 0x01F4: a little-endian table of it is recognisable
    source.text = ProseText(1300, seed) + "\\bBold\\b and \\iitalic\\i.\n";
    source.chapters = {{0, "Opening"}, {700, "Middle"}};
    if (version >= 4) {
        source.anchors = {{40, "intro"}, {900, "end"}};
        // The image data is just the eight-byte PNG signature, with no picture after it.
        source.images = {{"cover.png", 2, 3, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}}};
    }
    if (version >= 10) {
        source.title = "Seed Title";
        source.author = "Seed Author";
        source.publisher = "Seed Press";
        source.isbn = "0-0000-0000-0";
        source.copyright = "Seed copyright";
        source.footnotes = {{"fn1", "A footnote."}, {"fn2", ProseText(600, seed + 1)}};
        source.sidebars = {{"sb1", "A sidebar."}};
        source.bookIdentity = 0x12345678;
    }
    return source;
}

void WriteBooks()
{
    // The version doubles as the prose seed; the variants below use 20 and up, so no two books
    // here share a seed.
    for (u16 version : {1, 2, 3, 4, 5, 10, 138})
        Save("ebook-v" + std::to_string(version) + ".zdb", WriteEBook(SmallBook(version, version)));
    EBookSource zlib = SmallBook(10, 20);
    zlib.compression = TextCompression::Zlib;
    zlib.sizeTable = SizeTableOrder::LittleEndian;
    Save("ebook-zlib.zdb", WriteEBook(zlib));
    EBookSource noTable = SmallBook(138, 21);
    // Starts from a version 138 book, so it keeps the anchors, footnotes and sidebars while its
    // size table, position width and type change.
    noTable.sizeTable = SizeTableOrder::None;
    noTable.twelveBytePositions = true;
    noTable.type = FourCC('Y', 'r', 'm', 'x');
    Save("reference-no-table.zdb", WriteEBook(noTable));
    Save("doc-plain.zdb", WriteDocBook(DocBookSource{"Plain Doc", ProseText(1500, 30), 512, 1}));
    Save("doc-lz.zdb", WriteDocBook(DocBookSource{"Packed Doc", ProseText(1500, 31), 512, 2}));
}

void WriteLzRecords()
{
    for (u32 seed = 1; seed <= 4; ++seed) {
        std::string text = ProseText(seed * 700, seed);
        Save("lz-" + std::to_string(seed), DocLzEncode(reinterpret_cast<const u8*>(text.data()), text.size()));
    }
    std::string binary;
    // As 131 is odd, the low byte takes all 256 values before it repeats: 0, 131, 6, 137 and so
    // on. The 600 bytes are two full rounds and 88 more, so zeros and high bytes occur and repeats
    // lie 256 apart.
    for (int i = 0; i < 600; ++i)
        binary += char(i * 131);
    Save("lz-binary", DocLzEncode(reinterpret_cast<const u8*>(binary.data()), binary.size()));
}

void WriteZlibRecords()
{
    for (u32 seed = 1; seed <= 4; ++seed) {
        std::string text = ProseText(seed * 2000, seed);
        // Goes in as the room available, the worst case for this text, and comes back from
        // compress2 as the bytes used.
        uLongf length = ::compressBound(uLong(text.size()));
        Bytes out(length);
        ::compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
        // Cuts off the unused room, so that the seed ends where the zlib stream ends.
        out.resize(length);
        Save("zlib-" + std::to_string(seed), out);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> books|lz|zlib\n", argv[0]);
        return 2;
    }
    // Must be set before any writer runs, because Save builds its paths from it.
    g_folder = argv[1];
    if (std::strcmp(argv[2], "books") == 0) {
        WriteBooks();
    } else if (std::strcmp(argv[2], "lz") == 0) {
        WriteLzRecords();
    } else if (std::strcmp(argv[2], "zlib") == 0) {
        WriteZlibRecords();
    } else {
        std::fprintf(stderr, "%s: unknown seed kind %s\n", argv[0], argv[2]);
        return 2;
    }
    // A failed write exits with 1 and a wrong command line with 2, so a calling script can tell
    // them apart.
    if (g_failures) {
        std::fprintf(stderr, "%s: cannot write the seeds\n", argv[0]);
        return 1;
    }
    return 0;
}
