/*
 * Turns a book described in memory into the bytes of a record database, and can store those bytes
 * in a file. Text is cut into pieces, each encoded into a record of its own, and the tables for
 * chapters, images and notes follow as further records. Record 0 is reserved at the start and
 * filled last, because the header in it tells where the later records begin. The order in which
 * records are appended is therefore part of the format. BuildZdb knows nothing of books and only
 * joins a finished record list into one image.
 */
#include "tools/bookwriter/BookWriter.h"

#include "book/formats/EBookReader.h"
#include "foundation/File.h"
#include "tools/bookwriter/DocLzEncoder.h"

#include <zlib.h>

#include <cstdio>

namespace {

// Appends the high byte first, so 0x1234 becomes 12 34. Only the low 16 bits are kept, so counts
// and offsets passed here must stay below 65536.
void PutU16(Bytes& out, u32 value)
{
    out.push_back(u8(value >> 8));
    out.push_back(u8(value));
}

void PutU32(Bytes& out, u32 value)
{
    out.push_back(u8(value >> 24));
    out.push_back(u8(value >> 16));
    out.push_back(u8(value >> 8));
    out.push_back(u8(value));
}

// Overwrites bytes in place and does not grow the vector, so the buffer must already reach past at
// + 1.
void SetU16(Bytes& out, std::size_t at, u32 value)
{
    out[at] = u8(value >> 8);
    out[at + 1] = u8(value);
}

void SetU32(Bytes& out, std::size_t at, u32 value)
{
    out[at] = u8(value >> 24);
    out[at + 1] = u8(value >> 16);
    out[at + 2] = u8(value >> 8);
    out[at + 3] = u8(value);
}

void PutString(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Encodes one piece without reference to its neighbours, so each record can be decoded alone.
// Version 1 stores the text as it is, zlib is used only from version 10 on, and the remaining
// cases go through DocLzEncode.
Bytes EncodeText(const EBookSource& source, const std::string& text)
{
    const u8* bytes = reinterpret_cast<const u8*>(text.data());
    Bytes out;
    if (source.version == 1) {
        out.assign(bytes, bytes + text.size());
    } else if (source.compression == TextCompression::Zlib && source.version >= 10) {
        // compressBound gives the worst case, so the buffer is large enough before the call.
        // compress2 then sets length to the bytes really used, and the second resize cuts off the
        // rest.
        uLongf length = ::compressBound(uLong(text.size()));
        out.resize(length);
        ::compress2(out.data(), &length, bytes, uLong(text.size()), Z_BEST_COMPRESSION);
        out.resize(length);
    } else {
        out = DocLzEncode(bytes, text.size());
    }
    // Scrambling comes after compression, so a reader has to undo it before it decompresses.
    if (source.version == 2 || source.version == 4)
        Scramble(out);
    return out;
}

// A position as (database record of its text record, offset inside it).
void RecordAndOffset(const EBookSource& source, u32 textRecords, u32 position, u32* record, u32* offset)
{
    // With no text there is no record to divide into, so the position is kept whole against record
    // 1.
    if (textRecords == 0) {
        *record = 1;
        *offset = position;
        return;
    }
    // Record 0 is the header, hence the added one. With 4096-byte pieces, position 10000 falls in
    // index 2, giving record 3 and offset 1808. The end of a text of exactly 12288 bytes would
    // give index 3, so it is pulled back to the last record, with offset 4096.
    u32 index = position / source.recordSize;
    if (index >= textRecords)
        index = textRecords - 1;
    *record = index + 1;
    *offset = position - index * source.recordSize;
}

// Each entry uses six bytes, a zero, the record and the offset, and is padded with zeros to 12 or
// 14. The second table differs from the first only for chapters that set a second position of
// their own.
Bytes PositionTable(const EBookSource& source, u32 textRecords, bool second)
{
    const u32 entrySize = source.twelveBytePositions ? 12 : 14;
    Bytes table;
    for (const WriterChapter& chapter : source.chapters) {
        u32 position = chapter.position;
        if (second && chapter.secondPosition != WriterChapter::kSameAsFirst)
            position = chapter.secondPosition;
        u32 record = 0;
        u32 offset = 0;
        RecordAndOffset(source, textRecords, position, &record, &offset);
        std::size_t start = table.size();
        PutU16(table, 0);
        PutU16(table, record);
        PutU16(table, offset);
        table.resize(start + entrySize, 0);
    }
    return table;
}

// The header starts out zeroed, so a short type or name is padded with zeros. A name of 32 bytes
// or more fills its field, bytes 4 to 35, and has no zero of its own there. The image data follows
// the header directly.
Bytes ImageRecord(const WriterImage& image)
{
    Bytes out(EBookReader::kImageHeaderSize, 0);
    for (std::size_t i = 0; i < 4 && i < image.type.size(); ++i)
        out[i] = u8(image.type[i]);
    for (std::size_t i = 0; i < 32 && i < image.name.size(); ++i)
        out[4 + i] = u8(image.name[i]);
    SetU16(out, 58, image.width);
    SetU16(out, 60, image.height);
    out.insert(out.end(), image.bytes.begin(), image.bytes.end());
    return out;
}

// The position is stored as one 32-bit number, not as record and offset. Names are scrambled in
// versions 4 and 5, whereas text is scrambled in 2 and 4, so the two conditions must not be
// merged. The closing zero is added afterwards and stays plain.
Bytes AnchorRecord(const EBookSource& source, const WriterAnchor& anchor)
{
    Bytes out;
    PutU32(out, anchor.position);
    Bytes name(anchor.name.begin(), anchor.name.end());
    if (source.version == 4 || source.version == 5)
        Scramble(name);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    return out;
}

// The index record and the text records of footnotes or sidebars.
void AppendNamedTexts(const EBookSource& source, const std::vector<WriterNamedText>& entries,
    std::vector<ZdbRecord>& records)
{
    // The texts are gathered aside because the index must come before them but is complete only
    // after the loop. Texts of 5000 and 100 bytes in 4096-byte pieces give counts 2 and 1, so the
    // second entry begins at the third text record. Adding up the counts is the way to find an
    // entry.
    ZdbRecord index;
    std::vector<ZdbRecord> texts;
    for (const WriterNamedText& entry : entries) {
        std::vector<std::string> parts = SplitText(entry.text, source.recordSize);
        // An empty text still gets one empty record, so no entry has a count of zero.
        if (parts.empty())
            parts.push_back(std::string());
        PutU16(index.bytes, u32(parts.size()));
        // The length is a single byte, so a name may have at most 255 bytes.
        index.bytes.push_back(u8(entry.name.size()));
        index.bytes.insert(index.bytes.end(), entry.name.begin(), entry.name.end());
        index.bytes.push_back(0);
        for (const std::string& part : parts)
            texts.push_back(ZdbRecord{EncodeText(source, part), 0});
    }
    records.push_back(index);
    records.insert(records.end(), texts.begin(), texts.end());
}

}  // namespace

// XOR with a fixed key undoes itself, so a second call restores the bytes. The length does not
// change.
void Scramble(Bytes& bytes)
{
    for (u8& b : bytes)
        b ^= EBookReader::kScrambleKey;
}

// Cuts by bytes, not by characters, so 10000 bytes at 4096 give 4096, 4096 and 1808. An empty text
// gives no parts, and callers that need one must add it.
std::vector<std::string> SplitText(const std::string& text, u32 recordSize)
{
    std::vector<std::string> parts;
    // A step of zero would keep the loop from advancing.
    if (recordSize == 0)
        recordSize = 4096;
    for (std::size_t at = 0; at < text.size(); at += recordSize)
        parts.push_back(text.substr(at, recordSize));
    return parts;
}

Bytes BuildZdb(const std::string& name, u32 type, u32 creator, const std::vector<ZdbRecord>& records)
{
    Bytes out(72, 0);
    // Stopping at 31 bytes leaves at least one zero after the name.
    for (std::size_t i = 0; i < 31 && i < name.size(); ++i)
        out[i] = u8(name[i]);
    SetU32(out, 60, type);
    SetU32(out, 64, creator);
    PutU32(out, 0);  // next record list
    PutU16(out, u32(records.size()));
    // The 78 bytes are the 72 set above plus the two fields just appended. Each record adds an
    // 8-byte entry, and the gap adds 2, so with three records the data starts at 78 + 24 + 2 =
    // 104. A change to any of these parts must be made here too.
    u32 offset = u32(78 + 8 * records.size() + 2);
    for (std::size_t i = 0; i < records.size(); ++i) {
        PutU32(out, offset);
        out.push_back(records[i].attributes);
        // The identifiers count from 1 and take three bytes, which with the attribute byte and the
        // offset make up the 8-byte entry.
        u32 uniqueId = u32(i + 1);
        out.push_back(u8(uniqueId >> 16));
        out.push_back(u8(uniqueId >> 8));
        out.push_back(u8(uniqueId));
        offset += u32(records[i].bytes.size());
    }
    PutU16(out, 0);  // the customary gap before the first record
    for (const ZdbRecord& record : records)
        out.insert(out.end(), record.bytes.begin(), record.bytes.end());
    return out;
}

// Versions up to 5 and later ones share the text records but have different headers and tables.
// The old branch returns early, so metadata, footnotes, sidebars and the size table are written
// only for versions above 5.
std::vector<ZdbRecord> EBookRecords(const EBookSource& source)
{
    std::vector<ZdbRecord> records(1);
    const std::vector<std::string> parts = SplitText(source.text, source.recordSize);
    for (const std::string& part : parts)
        records.push_back(ZdbRecord{EncodeText(source, part), 0});
    const u32 textRecords = u32(parts.size());
    const u32 firstAfterText = textRecords + 1;

    Bytes header(132, 0);
    SetU16(header, 0, source.version);
    const bool oldLayout = source.version <= 5;
    // The old header gives the record after the text and some counts, but no start for each group.
    // The groups must therefore keep this order: two position tables, titles, images, anchors.
    if (oldLayout) {
        const u32 tables = source.chapters.empty() ? 0 : 1;
        SetU16(header, 8, firstAfterText);
        SetU16(header, 10, tables);
        SetU16(header, 24, tables);
        SetU16(header, 110, u32(source.chapters.size()));
        if (tables) {
            records.push_back(ZdbRecord{PositionTable(source, textRecords, false), 0});
            records.push_back(ZdbRecord{PositionTable(source, textRecords, true), 0});
        }
        for (std::size_t i = 0; i < source.chapters.size(); ++i) {
            Bytes record;
            PutU16(record, u32(i));
            PutU16(record, u32(i));
            Bytes title(source.chapters[i].title.begin(), source.chapters[i].title.end());
            // Chapter titles are scrambled in every old version, even where the text is not. The
            // closing zero is added after that.
            Scramble(title);
            record.insert(record.end(), title.begin(), title.end());
            record.push_back(0);
            records.push_back(ZdbRecord{record, 0});
        }
        if (source.version >= 4) {
            SetU16(header, 116, u32(source.images.size()));
            SetU16(header, 118, source.twelveBytePositions ? u32(EBookReader::kFlagTwelveBytePositions) : 0u);
            SetU16(header, 120, u32(source.anchors.size()));
            for (const WriterImage& image : source.images)
                records.push_back(ZdbRecord{ImageRecord(image), 0});
            for (const WriterAnchor& anchor : source.anchors)
                records.push_back(ZdbRecord{AnchorRecord(source, anchor), 0});
        }
        records[0].bytes = header;
        return records;
    }

    u32 flags = 0;
    if (source.compression == TextCompression::Zlib)
        flags |= EBookReader::kFlagZlibText;
    if (source.twelveBytePositions)
        flags |= EBookReader::kFlagTwelveBytePositions;
    if (source.alternateCollation)
        flags |= EBookReader::kFlagAlternateCollation;
    SetU32(header, 4, flags);
    SetU16(header, 12, firstAfterText);

    // The size of the list is the number of the next record, so this must be called before a group
    // is appended. With three text records and two chapters, chapters start at 4 and images at 6.
    auto base = [&]() { return u32(records.size()); };
    SetU16(header, 14, u32(source.chapters.size()));
    SetU16(header, 32, base());
    for (const WriterChapter& chapter : source.chapters) {
        Bytes record;
        PutU32(record, chapter.position);
        PutString(record, chapter.title);
        records.push_back(ZdbRecord{record, 0});
    }
    SetU16(header, 20, u32(source.images.size()));
    SetU16(header, 40, base());
    for (const WriterImage& image : source.images)
        records.push_back(ZdbRecord{ImageRecord(image), 0});
    SetU16(header, 22, u32(source.anchors.size()));
    SetU16(header, 42, base());
    for (const WriterAnchor& anchor : source.anchors)
        records.push_back(ZdbRecord{AnchorRecord(source, anchor), 0});

    const bool hasMetadata = !(source.title.empty() && source.author.empty() && source.copyright.empty() &&
        source.publisher.empty() && source.isbn.empty());
    SetU16(header, 24, hasMetadata ? 1 : 0);
    SetU16(header, 44, base());
    if (hasMetadata) {
        Bytes record;
        // Once the record exists, empty fields are written too, each as a lone zero, because a
        // field is known only by its place in this order.
        for (const std::string* field : {&source.title, &source.author, &source.copyright, &source.publisher, &source.isbn})
            PutString(record, *field);
        records.push_back(ZdbRecord{record, 0});
    }
    // An empty group leaves its start at zero here, unlike images and anchors, whose start is
    // written even when their count is zero.
    SetU16(header, 28, u32(source.footnotes.size()));
    if (!source.footnotes.empty()) {
        SetU16(header, 48, base());
        AppendNamedTexts(source, source.footnotes, records);
    }
    SetU16(header, 30, u32(source.sidebars.size()));
    if (!source.sidebars.empty()) {
        SetU16(header, 50, base());
        AppendNamedTexts(source, source.sidebars, records);
    }
    if (source.sizeTable != SizeTableOrder::None) {
        Bytes table;
        // The sizes are those of the pieces before encoding, one for each text record. A piece of
        // 1808 bytes, 0x0710, is stored as 07 10 in big-endian order and as 10 07 otherwise.
        for (const std::string& part : parts) {
            u32 size = u32(part.size());
            if (source.sizeTable == SizeTableOrder::BigEndian) {
                PutU16(table, size);
            } else {
                table.push_back(u8(size));
                table.push_back(u8(size >> 8));
            }
        }
        SetU16(header, 52, base());
        SetU16(header, 54, 1);
        records.push_back(ZdbRecord{table, 0});
    }
    SetU32(header, 60, source.bookIdentity);
    records[0].bytes = header;
    return records;
}

// Only compression 1 stores the text as it is. The header comes to 16 bytes and gives the length
// of the whole text before encoding, along with the number of text records.
std::vector<ZdbRecord> DocBookRecords(const DocBookSource& source)
{
    std::vector<ZdbRecord> records(1);
    const std::vector<std::string> parts = SplitText(source.text, source.recordSize);
    for (const std::string& part : parts) {
        const u8* bytes = reinterpret_cast<const u8*>(part.data());
        Bytes record = source.compression == 1 ? Bytes(bytes, bytes + part.size()) : DocLzEncode(bytes, part.size());
        records.push_back(ZdbRecord{record, 0});
    }
    Bytes header;
    PutU16(header, source.compression);
    PutU16(header, 0);
    PutU32(header, u32(source.text.size()));
    PutU16(header, u32(parts.size()));
    PutU16(header, source.recordSize);
    PutU32(header, 0);
    records[0].bytes = header;
    return records;
}

Bytes WriteEBook(const EBookSource& source)
{
    return BuildZdb(source.databaseName, source.type, FourCC('V', 'e', 'k', 'k'), EBookRecords(source));
}

Bytes WriteDocBook(const DocBookSource& source)
{
    return BuildZdb(source.databaseName, FourCC('T', 'E', 'X', 't'), FourCC('R', 'E', 'A', 'd'), DocBookRecords(source));
}

int SaveBookBytes(const File& file, const Bytes& bytes)
{
    // Works on a copy because the caller's File is const. The result of Delete is ignored, since
    // there may be no earlier file, and a real obstacle shows up in Create.
    File target(file);
    target.Delete();
    int result = target.Create(FourCC('V', 'e', 'k', 'k'), FourCC('Z', 'v', 't', 'n'));
    if (result != 0)
        return result;
    result = target.Open(kFileWrite);
    if (result != 0)
        return result;
    // A write error is kept through Close and returned, with zero meaning success. Empty input
    // leaves a newly created file with nothing written to it.
    if (!bytes.empty())
        result = target.Write(bytes.data(), u32(bytes.size()));
    target.Close();
    return result;
}

bool WriteBookFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}
