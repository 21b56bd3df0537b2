// A Book opened from an arbitrary file, then everything a reader window would read:
// the information, the chapters, paragraphs, ranges and word bounds through the
// facade, and, through the readers underneath, the whole text by RecordStream, the
// section records, images, footnotes, sidebars and the size table. Bad data may set
// any status; it must never crash, read out of bounds or loop.

#include "book/formats/Book.h"
#include "book/formats/BookInfo.h"
#include "book/formats/DocBookReader.h"
#include "book/formats/EBookReader.h"
#include "book/formats/RecordStream.h"
#include "foundation/ByteArray.h"
#include "foundation/String.h"
#include "foundation/ZdbFile.h"
#include "fuzz/FuzzScratch.h"

#include <memory>
#include <vector>

namespace {

// A lying size table can claim gigabytes of text; the file holds at most a few
// kilobytes, so reading stops at the first record that is not there.
constexpr u32 kReadLimit = 4u * 1024u * 1024u;

void ReadWholeStream(TextRecordSource& source)
{
    RecordStream stream(source);
    std::vector<u8> buffer(4096);
    u32 total = 0;
    while (!stream.AtEnd() && total < kReadLimit) {
        u32 length = u32(buffer.size());
        if (stream.Read(buffer.data(), &length) != 0)
            break;
        if (length == 0)
            FuzzFailure("a read before the end gave nothing");
        total += length;
    }
    stream.Seek(0);
    u32 position = 0;
    stream.FindChar('\n', &position);
    if (position > stream.Size())
        FuzzFailure("FindChar answered a position past the end");
    u32 start = 0;
    u32 end = 0;
    stream.WordBounds(stream.Size() / 2, &start, &end);
    stream.RecordIndexAt(stream.Size());
    stream.PositionOf(0xFFFF, 0xFFFFFFFFu);
}

void ReadEBook(const File& file)
{
    EBookReader reader(new ZdbFile(file));
    reader.Title();
    ReadWholeStream(reader);
    for (u32 n = 0; n < reader.ChapterCount() && n < 64; ++n) {
        if (ByteArray* record = reader.ReadChapterRecord(u16(n)))
            record->Release();
    }
    for (u32 n = 0; n < reader.AnchorCount() && n < 64; ++n) {
        if (ByteArray* record = reader.ReadAnchorRecord(u16(n)))
            record->Release();
    }
    for (u32 n = 0; n < reader.ImageCount() && n < 64; ++n) {
        if (ByteArray* record = reader.ReadImageRecord(u16(n))) {
            if (record->ByteLength() < EBookReader::kImageHeaderSize)
                FuzzFailure("an image record shorter than its header");
            record->Release();
        }
    }
    ImageIndexEntry entry;
    reader.FindImage("cover.png", &entry);
    String text;
    for (const char* name : {"fn1", "fn2", "sb1", ""}) {
        reader.LookupNamedEntry(EBookReader::kFootnotes, name, text);
        reader.LookupNamedEntry(EBookReader::kSidebars, name, text);
    }
    if (ByteArray* record = reader.ReadIndexRecord(0))
        record->Release();
}

void ReadFacade(Book& book)
{
    std::unique_ptr<BookInfo> info(book.NewBookInfo());
    const u32 length = book.TextLength();
    const u16 chapters = book.ChapterCount();
    for (u16 n = 0; n < chapters && n < 64; ++n) {
        u32 position = 0;
        String title;
        book.Chapter(n, &position, title);
    }
    book.ChapterAtPosition(length / 2);
    ByteArray paragraph;
    u32 position = 0;
    for (int i = 0; i < 256 && position < length; ++i) {
        u32 covered = book.ParagraphText(position, paragraph);
        if (covered == 0)
            break;
        position += covered;
    }
    String range;
    book.PlainTextRange(length / 3, length / 3 + 300, range);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    File input = WriteFuzzInput("book.zdb", data, size);
    {
        Book book(input);
        ReadFacade(book);
    }
    ZdbFile probe(input);
    const u32 type = probe.TypeCode();
    const u32 creator = probe.CreatorCode();
    if (creator == kCreatorEBook && (type == kTypeEBook || type == kTypeReferenceBook)) {
        ReadEBook(input);
    } else if (creator == kCreatorDocBook && type == kTypeDocBook) {
        DocBookReader reader(new ZdbFile(input));
        ReadWholeStream(reader);
    }
    return 0;
}
