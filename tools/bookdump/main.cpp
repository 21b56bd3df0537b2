// bookdump: prints what the reader sees in a book file, one "name: value" line per
// fact, or with --text the book's whole decoded text.

#include "book/formats/Book.h"
#include "book/formats/BookInfo.h"
#include "book/formats/DocBookReader.h"
#include "book/formats/EBookReader.h"
#include "book/formats/RecordStream.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "foundation/ZdbFile.h"
#include "tools/bookdump/FileRoot.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Joins surrogate pairs before encoding, so one pass of the loop may consume two units. For D83D
// DE00 the sum in hex is 10000 + F400 + 200 = 1F600, which leaves as F0 9F 98 80.
std::string Utf8(const String& text)
{
    std::string out;
    const UniChar* units = text.Data();
    for (u32 i = 0; i < text.Length(); ++i) {
        u32 c = units[i];
        // The bound on i + 1 is tested before the next unit is read, so a high surrogate in last
        // place does not cause a read past the text.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.Length() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Takes the highest byte first, so 0x54455874 gives TEXt. A byte outside printable ASCII becomes a
// question mark, so an odd code cannot break up the output line.
std::string FourChars(u32 code)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char((code >> shift) & 0xFF);
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

// Picks the decoder by creator and type together, then copies the decoded bytes to stdout
// unchanged. The return value is the exit code of the program.
int DumpText(const File& file)
{
    ZdbFile* database = new ZdbFile(file);
    u32 type = database->TypeCode();
    u32 creator = database->CreatorCode();
    std::unique_ptr<TextRecordSource> reader;
    if (creator == kCreatorEBook && (type == kTypeEBook || type == kTypeReferenceBook)) {
        reader.reset(new EBookReader(database));
    } else if (creator == kCreatorDocBook && type == kTypeDocBook) {
        reader.reset(new DocBookReader(database));
    } else {
        // No reader was built on the database in this branch, so it is freed here by hand.
        delete database;
        std::fprintf(stderr, "bookdump: no decoder for this kind of database\n");
        return 1;
    }
    // The stream refers to the reader, so it is declared after it and is destroyed before it.
    RecordStream stream(*reader);
    std::vector<u8> buffer(65536);
    while (!stream.AtEnd()) {
        // Read takes the length by pointer, as room on the way in and as the count to write on the
        // way out, so it is set again on each turn.
        u32 length = u32(buffer.size());
        int result = stream.Read(buffer.data(), &length);
        if (result != 0) {
            std::fprintf(stderr, "bookdump: read error %d at position %u\n", result, unsigned(stream.Tell()));
            return 1;
        }
        std::fwrite(buffer.data(), 1, length, stdout);
    }
    return 0;
}

void Line(const char* name, const std::string& value)
{
    std::printf("%s: %s\n", name, value.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    bool text = false;
    const char* path = nullptr;
    // A second path or an unknown option clears the path and ends the loop, which leads to the
    // usage message. A lone "-" is accepted as a path.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--text")
            text = true;
        else if (!path && !(arg.size() > 1 && arg[0] == '-'))
            path = argv[i];
        else
            path = nullptr, i = argc;
    }
    if (!path) {
        std::fprintf(stderr, "usage: bookdump [--text] BOOK-FILE\n");
        return 2;
    }
    PrepareFileRoot();
    std::error_code error;
    // Under a file root of "/", a relative path would not start at the current directory. If it
    // cannot be made absolute, it is used as typed.
    std::string full = std::filesystem::absolute(path, error).string();
    if (error)
        full = path;
    // Opening is only a trial, to report an unreadable file early. It is closed again before the
    // database and the book are built on it.
    File file(full.c_str());
    if (file.IsFolder() || file.Open(kFileRead) != 0) {
        std::fprintf(stderr, "bookdump: cannot open %s\n", path);
        return 1;
    }
    file.Close();
    if (text)
        return DumpText(file);

    ZdbFile database(file);
    Book book(file);
    Line("status", std::to_string(book.Status()));
    Line("kind", FourChars(database.TypeCode()) + " " + FourChars(database.CreatorCode()));
    // Without book information the five lines are still printed with empty values, so the set of
    // names in the output stays the same.
    std::unique_ptr<BookInfo> info(book.NewBookInfo());
    String field;
    Line("title", info ? Utf8(info->GetTitle(field)) : std::string());
    Line("author", info ? Utf8(info->GetAuthor(field)) : std::string());
    Line("publisher", info ? Utf8(info->GetPublisher(field)) : std::string());
    Line("isbn", info ? Utf8(info->GetISBN(field)) : std::string());
    Line("copyright", info ? Utf8(info->GetCopyright(field)) : std::string());
    Line("text size", std::to_string(book.TextLength()));
    u16 chapters = book.ChapterCount();
    Line("chapters", std::to_string(chapters));
    // A chapter that cannot be fetched is skipped but keeps its number, so the printed numbers may
    // have gaps.
    for (u16 n = 0; n < chapters; ++n) {
        u32 position = 0;
        String title;
        if (book.Chapter(n, &position, title))
            std::printf("chapter %u: %u %s\n", unsigned(n), unsigned(position), Utf8(title).c_str());
    }
    return 0;
}
