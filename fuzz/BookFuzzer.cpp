// A Book opened from an arbitrary file, then everything a reader window would read:
// the information, the chapters, paragraphs, ranges and word bounds through the
// facade, and, through the readers underneath, the whole text by RecordStream, the
// section records, images, footnotes, sidebars and the size table. Bad data may set
// any status; it must never crash, read out of bounds or loop, and what the
// stream answers about positions and record sizes must hold for the text it reads.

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

bool ByteAt(RecordStream& stream, u32 position, u8* byte)
{
    u32 length = 1;
    return stream.Seek(position) == 0 && stream.Read(byte, &length) == 0 && length == 1;
}

// The stream's answers about positions must describe the text it reads, not only
// come back.
void CheckPositions(RecordStream& stream)
{
    const u32 size = stream.Size();
    const u16 count = stream.RecordCount();
    const u32 probes[] = {0, 1, size / 3, size / 2, size > 0 ? size - 1 : 0, size};
    for (u32 p : probes) {
        if (p > size)
            continue;
        u32 start = 0;
        u32 end = 0;
        if (stream.WordBounds(p, &start, &end) == 0) {
            if (start > p || end < p || end > size)
                FuzzFailure("WordBounds answered bounds around another position");
            u8 byte = 0;
            if (start > 0 && ByteAt(stream, start, &byte) && byte != ' ')
                FuzzFailure("WordBounds started a word at a byte that is no space");
            if (end < size && ByteAt(stream, end, &byte) && byte != ' ')
                FuzzFailure("WordBounds ended a word at a byte that is no space");
            if (p < size && ByteAt(stream, p, &byte) && byte == ' ' && (start != p || end != p))
                FuzzFailure("WordBounds at a space did not answer the space");
        }
        if (count > 0) {
            const u16 i = stream.RecordIndexAt(p);
            if (i >= count)
                FuzzFailure("RecordIndexAt answered a record past the last");
            if (p < size && (stream.RecordStart(i) > p || p >= stream.RecordStart(u16(i + 1))))
                FuzzFailure("RecordIndexAt answered a record that does not hold the position");
        }
    }
    for (u16 i = 0; i < count && i < 64; ++i) {
        const u32 offset = stream.RecordSize(i) / 2;
        const u32 at = stream.PositionOf(u16(i + 1), offset);
        if (at != stream.RecordStart(i) + offset)
            FuzzFailure("PositionOf answered another place than the record's start and offset");
        if (stream.RecordSize(i) > 0 && stream.RecordIndexAt(at) != i)
            FuzzFailure("RecordIndexAt does not find the record PositionOf was given");
    }
    stream.Seek(0);
}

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
    CheckPositions(stream);
    stream.RecordIndexAt(stream.Size());
    stream.PositionOf(0xFFFF, 0xFFFFFFFFu);
}

// Measuring is a question about the stored record: asking twice, or after a read,
// gives the same answer.
void MeasureTwice(TextRecordSource& source)
{
    const u16 count = source.StreamRecordCount();
    for (u16 i = 0; i < count && i < 64; ++i) {
        u32 first = 0;
        u32 second = 0;
        const int a = source.MeasureStreamRecord(i, &first);
        const int b = source.MeasureStreamRecord(i, &second);
        if (a != b || (a == 0 && first != second))
            FuzzFailure("measuring a record twice gave two answers");
        ByteArray bytes;
        if (a == 0 && source.ReadStreamRecord(i, bytes) == 0 && bytes.ByteLength() != first)
            FuzzFailure("a record measured one size and read another");
    }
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

void MeasureEBook(const File& file)
{
    EBookReader reader(new ZdbFile(file));
    MeasureTwice(reader);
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
        MeasureEBook(input);
    } else if (creator == kCreatorDocBook && type == kTypeDocBook) {
        DocBookReader reader(new ZdbFile(input));
        ReadWholeStream(reader);
        DocBookReader measured(new ZdbFile(input));
        MeasureTwice(measured);
    }
    return 0;
}
