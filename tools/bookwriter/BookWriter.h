#pragma once
// Writes valid ZDB books from plain inputs: e-books and reference books in each
// record-0 layout (versions 1-3, 4-5, 10 and 138), with LZ77 or zlib text records,
// scrambled where the version says, and Doc books, plain or compressed. Tests,
// fuzz seeds, benchmarks and the built-in introduction book are all made with it.
//
// Everything is built in memory; WriteBookFile and SaveBookBytes put it on disk.

#include "foundation/Types.h"

#include <string>
#include <vector>

class File;

using Bytes = std::vector<u8>;

// One database record as it goes into the file.
struct ZdbRecord {
    Bytes bytes;
    u8 attributes = 0;
};

// A whole ZDB database: the 78-byte header, the record list and the records.
Bytes BuildZdb(const std::string& name, u32 type, u32 creator, const std::vector<ZdbRecord>& records);

struct WriterChapter {
    u32 position = 0;
    std::string title;
    // Old layouts store a chapter's position twice, in two position tables; the
    // reader takes the larger. kSameAsFirst writes the same position in both.
    static constexpr u32 kSameAsFirst = 0xFFFFFFFFu;
    u32 secondPosition = kSameAsFirst;
};

struct WriterAnchor {
    u32 position = 0;
    std::string name;
};

struct WriterImage {
    std::string name;  // at most 32 bytes are stored
    u16 width = 0;
    u16 height = 0;
    Bytes bytes;       // the image file
    std::string type = "PNG ";
};

struct WriterNamedText {
    std::string name;
    std::string text;  // split into text records like the book's text
};

enum class TextCompression {
    Lz77,
    Zlib,  // versions 10 and 138 only
};

// Readers tell a little-endian table only by a size that, read big-endian,
// exceeds 8192; a table of sizes such as 4096 (0x1000) reads as big-endian.
enum class SizeTableOrder {
    None,
    BigEndian,
    LittleEndian,
};

struct EBookSource {
    u16 version = 10;
    u32 type = FourCC('Z', 'v', 't', 'n');
    std::string databaseName = "Book";
    std::string text;
    u32 recordSize = 4096;  // decoded bytes per text record
    TextCompression compression = TextCompression::Lz77;
    SizeTableOrder sizeTable = SizeTableOrder::BigEndian;  // versions 10 and 138
    bool twelveBytePositions = false;                        // versions 4, 5, 10, 138
    bool alternateCollation = false;
    u32 bookIdentity = 0;

    std::vector<WriterChapter> chapters;
    std::vector<WriterAnchor> anchors;      // versions 4 and up
    std::vector<WriterImage> images;        // versions 4 and up
    // Metadata, footnotes and sidebars exist in versions 10 and 138 only.
    std::string title;
    std::string author;
    std::string copyright;
    std::string publisher;
    std::string isbn;
    std::vector<WriterNamedText> footnotes;
    std::vector<WriterNamedText> sidebars;
};

struct DocBookSource {
    std::string databaseName = "Doc Book";
    std::string text;
    u32 recordSize = 4096;
    // 1 stores the text plain; any other value LZ77-codes it (2 is the usual one).
    u16 compression = 2;
};

// The scramble of versions 2 and 4: every byte XORed with the format's constant.
void Scramble(Bytes& bytes);
// The text cut into records of recordSize bytes (the last one shorter).
std::vector<std::string> SplitText(const std::string& text, u32 recordSize);

// The database's records, in order, before they are put into a file; tests edit
// them to build broken books.
std::vector<ZdbRecord> EBookRecords(const EBookSource& source);
std::vector<ZdbRecord> DocBookRecords(const DocBookSource& source);

Bytes WriteEBook(const EBookSource& source);
Bytes WriteDocBook(const DocBookSource& source);

// Through the foundation's File, so the same path form works in every build.
// 0, or the File error code.
int SaveBookBytes(const File& file, const Bytes& bytes);
// Through the C library, for the command-line tools; false when it fails.
bool WriteBookFile(const std::string& path, const Bytes& bytes);
