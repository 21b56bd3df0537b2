/*
 * Checks EBookReader against books built in memory, so the expected text, sizes and record numbers
 * are known beforehand. An EBookSource becomes a list of records, a test may patch bytes in that
 * list, and the helpers write it to a file and open a reader on it. Record 0 is the header, whose
 * fields the tests reach by byte offset as big-endian u16 values, and text records follow it from
 * number 1. Text is read back one record at a time or through a RecordStream laid over the reader.
 */
#include "book/formats/EBookReader.h"

#include "book/formats/RecordStream.h"
#include "foundation/ByteArray.h"
#include "foundation/String.h"
#include "foundation/ZdbFile.h"
#include "tests/book/formats/BookFiles.h"
#include "tools/bookwriter/ProseText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const u32 kEBook = FourCC('Z', 'v', 't', 'n');
const u32 kVekk = FourCC('V', 'e', 'k', 'k');

// Writes the records out as a database under the given tag and opens a reader on it. Two readers
// alive at once need different tags, or the second book would be written over the file the first
// still has open. The name "Reader Test" matters too: the metadata test expects it as the fallback
// title. The File object dies on return, so the reader works only through the ZdbFile it is
// handed.
std::unique_ptr<EBookReader> OpenRecords(const std::vector<ZdbRecord>& records, const char* tag = "book")
{
    std::unique_ptr<File> file = SaveTestBook(BuildZdb("Reader Test", kEBook, kVekk, records), tag);
    return std::unique_ptr<EBookReader>(new EBookReader(new ZdbFile(*file)));
}

std::unique_ptr<EBookReader> Open(const EBookSource& source, const char* tag = "book")
{
    return OpenRecords(EBookRecords(source), tag);
}

// A failed read gives an empty string, which an empty record would give as well, so a test that
// cares about the difference must pass result and look at the code: 0 is success.
std::string RecordText(EBookReader& reader, u16 record, int* result = nullptr)
{
    ByteArray bytes;
    int r = reader.ReadTextRecord(bytes, record);
    if (result)
        *result = r;
    return r == 0 ? std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength()) : std::string();
}

// Read takes the wanted length in and gives the length read back in the same variable. Cutting the
// string to that length makes a short read show up as a text that differs from the source.
std::string WholeText(EBookReader& reader)
{
    RecordStream stream(reader);
    std::string text(stream.Size(), '\0');
    u32 length = stream.Size();
    EXPECT_EQ(stream.Read(&text[0], &length), 0);
    text.resize(length);
    return text;
}

TEST(EBookReaderTest, KnowsExactlyTheHeaderVersionsOfTheFormat)
{
    const u16 known[] = {1, 2, 3, 4, 5, 10, 138};
    const u16 unknown[] = {0, 6, 9, 11, 137, 139, 0xFFFF};
    // The source still has version 138 when the second loop starts, so the unknown versions are
    // poked into an otherwise well-formed book and nothing but the version field can cause the -1.
    // The value 0xFFFF is itself -1 when taken as i16.
    EBookSource source;
    source.text = "Some text.";
    for (u16 version : known) {
        SCOPED_TRACE(version);
        source.version = version;
        EXPECT_EQ(Open(source)->Version(), i16(version));
    }
    for (u16 version : unknown) {
        SCOPED_TRACE(version);
        std::vector<ZdbRecord> records = EBookRecords(source);
        PokeU16(records[0].bytes, 0, version);
        EXPECT_EQ(OpenRecords(records)->Version(), -1);
    }
}

// One combination of header version, text compression and size table. With SizeTableOrder::None
// the book has no table, and the reader has to find the record sizes by measuring the compressed
// text.
struct LayoutCase {
    u16 version;
    TextCompression compression;
    SizeTableOrder sizes;
};

class EBookLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EBookLayoutTest, ReadsBackTheTextAndSections)
{
    const LayoutCase c = GetParam();
    EBookSource source;
    source.version = c.version;
    source.compression = c.compression;
    source.sizeTable = c.sizes;
    // 4000 rather than 4096: a little-endian size table is told apart only by a
    // size that exceeds 8192 when read big-endian, as 2000 (0x07D0) does.
    source.recordSize = 4000;
    // 10000 bytes in records of 4000 give the three records counted below: 4000, 4000 and 2000.
    // With 4096 the last size would be 1808 (0x0710), whose little-endian bytes read big-endian as
    // 0x1007, or 4103, while 4096 itself would read as 16. Neither exceeds 8192, so the byte order
    // would go unnoticed.
    source.text = ProseText(10000, c.version);
    source.chapters = {{0, "One"}, {5000, "Two"}};
    if (c.version >= 4) {
        source.anchors = {{42, "intro"}};
        source.images = {{"cover.png", 12, 34, {1, 2, 3}}};
    }
    std::unique_ptr<EBookReader> reader = Open(source);
    ASSERT_TRUE(reader->IsComplete());
    EXPECT_EQ(reader->TextRecordCount(), 3);
    // This concerns the text only. Chapter titles are scrambled in the versions below 10 and
    // anchor names in 4 and 5, even where the text is plain, as the checks further down show.
    EXPECT_EQ(reader->IsScrambled(), c.version == 2 || c.version == 4);
    EXPECT_TRUE(WholeText(*reader) == source.text);
    EXPECT_EQ(reader->ChapterCount(), 2);

    // The record comes back as a counted object that the caller must release. Chapters are
    // numbered from 0, so 1 is "Two" and 2 is already out of range, which answers null.
    ByteArray* chapter = reader->ReadChapterRecord(1);
    ASSERT_NE(chapter, nullptr);
    if (c.version >= 10) {
        // u32 position, then the plain title.
        EXPECT_EQ(chapter->ByteLength(), 8u);
        // Comparing four bytes takes in the terminating zero, which together with the u32 position
        // and the three letters makes up the 8 bytes.
        EXPECT_EQ(std::memcmp(chapter->Data() + 4, "Two", 4), 0);
    } else {
        // Two position-table indexes, then the scrambled title; the table entry
        // names text record 2 at offset 5000 - 4000.
        const u8* p = chapter->Data();
        EXPECT_EQ(p[4] ^ EBookReader::kScrambleKey, 'T');
        u32 index = (u32(p[0]) << 8) | p[1];
        // The position table is read straight from a database of its own, written under another
        // tag because the reader still has the first file open. In an entry, bytes 2 and 3 are the
        // text record and bytes 4 and 5 the offset in it, so record 2 with offset 1000 must come
        // back from PositionOf as 4000 + 1000.
        std::unique_ptr<File> file = SaveTestBook(WriteEBook(source), "tables");
        ZdbFile database(*file);
        ByteArray table;
        ASSERT_EQ(database.ReadRecordAndClose(table, reader->FirstPositionTableBase()), 0);
        const u8* entry = table.Data() + index * reader->PositionEntrySize();
        RecordStream stream(*reader);
        EXPECT_EQ(stream.PositionOf(u16((entry[2] << 8) | entry[3]), (entry[4] << 8) | entry[5]), 5000u);
    }
    chapter->Release();
    EXPECT_EQ(reader->ReadChapterRecord(2), nullptr);

    if (c.version >= 4) {
        ImageIndexEntry image;
        ASSERT_EQ(reader->FindImage("cover.png", &image), 0);
        EXPECT_EQ(image.width, 12);
        EXPECT_EQ(image.height, 34);
        ByteArray* anchor = reader->ReadAnchorRecord(0);
        ASSERT_NE(anchor, nullptr);
        // The name starts at byte 4 of the anchor record. In versions 4 and 5 it is XORed with the
        // scramble key, so applying the key again restores the letter; later versions store it
        // plain.
        u8 first = anchor->Data()[4];
        EXPECT_EQ(c.version <= 5 ? u8(first ^ EBookReader::kScrambleKey) : first, 'i');
        anchor->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, EBookLayoutTest,
    ::testing::Values(LayoutCase{1, TextCompression::Lz77, SizeTableOrder::None},
        LayoutCase{2, TextCompression::Lz77, SizeTableOrder::None},
        LayoutCase{3, TextCompression::Lz77, SizeTableOrder::None},
        LayoutCase{4, TextCompression::Lz77, SizeTableOrder::None},
        LayoutCase{5, TextCompression::Lz77, SizeTableOrder::None},
        LayoutCase{10, TextCompression::Lz77, SizeTableOrder::BigEndian},
        LayoutCase{10, TextCompression::Zlib, SizeTableOrder::LittleEndian},
        LayoutCase{10, TextCompression::Zlib, SizeTableOrder::None},
        LayoutCase{138, TextCompression::Lz77, SizeTableOrder::None},
        LayoutCase{138, TextCompression::Zlib, SizeTableOrder::BigEndian}));

// The text is 900 KiB, or 225 records of 4096 bytes, so measuring has to carry on from one
// read-ahead block into the next. The decode count must be checked before WholeText runs, since
// reading the text does decode the records.
TEST(EBookReaderTest, MeasuresABookWithoutSizeTableAcrossReadBlocks)
{
    // More compressed text than one read-ahead block, in both scramble states.
    for (u16 version : {u16(2), u16(138)}) {
        SCOPED_TRACE(version);
        EBookSource source;
        source.version = version;
        source.sizeTable = SizeTableOrder::None;
        source.text = ProseText(900 * 1024, version);
        std::unique_ptr<EBookReader> reader = Open(source);
        RecordStream stream(*reader);
        EXPECT_EQ(stream.Size(), source.text.size());
        EXPECT_EQ(reader->DecodeCount(), 0u) << "measured, not decoded";
        EXPECT_TRUE(WholeText(*reader) == source.text);
    }
}

// Scrambling is an XOR, so undoing it in place would scramble the bytes again the next time the
// same record is measured. The unscrambled versions run through the same steps for comparison.
TEST(EBookReaderTest, MeasuringARecordAgainGivesTheSameSize)
{
    // The stream measures records in order, but nothing stops a caller from
    // measuring one again: the read-ahead block must still hold the stored bytes.
    for (u16 version : {u16(2), u16(3), u16(4), u16(5), u16(10), u16(138)}) {
        SCOPED_TRACE(version);
        EBookSource source;
        source.version = version;
        source.sizeTable = SizeTableOrder::None;
        source.text = ProseText(20000, version);
        std::unique_ptr<EBookReader> reader = Open(source);
        const u16 count = reader->StreamRecordCount();
        ASSERT_GT(count, 2);
        // The second pass starts at record 0 after the last record was measured, so it also checks
        // that the reader can go back. Each size is compared with the length of the decoded record
        // as well, because two equal measurements could both be wrong.
        for (u16 pass = 0; pass < 2; ++pass) {
            for (u16 i = 0; i < count; ++i) {
                SCOPED_TRACE(i);
                u32 first = 0;
                u32 second = 0;
                ASSERT_EQ(reader->MeasureStreamRecord(i, &first), 0);
                ASSERT_EQ(reader->MeasureStreamRecord(i, &second), 0);
                EXPECT_EQ(first, second);
                ByteArray bytes;
                ASSERT_EQ(reader->ReadStreamRecord(i, bytes), 0);
                EXPECT_EQ(first, bytes.ByteLength());
            }
        }
        // Back to the start from the middle of a block.
        u32 size = 0;
        // The size of record 1 is overwritten on purpose; only the step back to record 0 is
        // checked.
        ASSERT_EQ(reader->MeasureStreamRecord(1, &size), 0);
        ASSERT_EQ(reader->MeasureStreamRecord(0, &size), 0);
        ByteArray bytes;
        ASSERT_EQ(reader->ReadStreamRecord(0, bytes), 0);
        EXPECT_EQ(size, bytes.ByteLength());
    }
}

TEST(EBookReaderTest, UnscramblesOnlyTheVersionsThatScramble)
{
    EBookSource source;
    source.version = 3;
    // 5000 bytes make two text records, 4096 and 904 bytes long, which are database records 1 and
    // 2. Scrambling just these and changing the version from 3 to 2 gives a second book with the
    // same text, so any difference in what is read comes from the unscrambling. Both readers are
    // open together, hence the two tags.
    source.text = ProseText(5000, 2);
    std::vector<ZdbRecord> records = EBookRecords(source);
    std::vector<ZdbRecord> scrambled = records;
    for (u16 r = 1; r <= 2; ++r)
        Scramble(scrambled[r].bytes);
    PokeU16(scrambled[0].bytes, 0, 2);
    std::unique_ptr<EBookReader> plain = OpenRecords(records, "v3");
    std::unique_ptr<EBookReader> two = OpenRecords(scrambled, "v2");
    EXPECT_TRUE(WholeText(*plain) == source.text);
    EXPECT_TRUE(WholeText(*two) == source.text);
}

// Sizes are taken as big-endian unless an entry read that way exceeds 8192, and the decision then
// holds for the whole table. In the little-endian case the first entry reads as 0x0010, or 16,
// which looks harmless; only the second, 0xA00F, gives the order away, yet the first must come out
// as 4096 too.
TEST(EBookReaderTest, DecidesTheSizeTableByteOrderOnce)
{
    struct Case {
        const char* name;
        Bytes table;
        u32 first;
        u32 second;
    } cases[] = {
        {"big-endian", {0x10, 0x00, 0x0F, 0xA0}, 4096, 4000},
        {"little-endian, as 0xA00F exceeds 8192", {0x00, 0x10, 0xA0, 0x0F}, 4096, 4000},
        {"8192 itself does not switch", {0x20, 0x00, 0x00, 0x10}, 8192, 16},
        {"a table one entry short", {0x10, 0x00}, 4096, 0},
        {"an odd byte at the end is no entry", {0x10, 0x00, 0x0F}, 4096, 0},
    };
    EBookSource source;
    source.text = std::string(4096 + 4000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZdbRecord> records = EBookRecords(source);
        // The size table is the last record of the book, so replacing that record replaces the
        // table and leaves the header and the text as they were.
        records.back().bytes = c.table;
        std::unique_ptr<EBookReader> reader = OpenRecords(records);
        // The 99s show that the reader fills the missing second entry with 0 and does not merely
        // leave it alone. A short table still counts as a table, so the call answers true.
        u32 sizes[2] = {99, 99};
        ASSERT_TRUE(reader->ReadStoredSizes(sizes, 2));
        EXPECT_EQ(sizes[0], c.first);
        EXPECT_EQ(sizes[1], c.second);
    }
}

// In "5 6 7 5" reading 7 pushes 5 out, so the last read decodes again and the count is 4. In "5 6
// 7 6 7" the last two reads find both records still held, which leaves 3.
TEST(EBookReaderTest, CachesTheLastTwoDecodedRecords)
{
    EBookSource source;
    source.text = ProseText(8 * 1024, 5);
    source.recordSize = 1024;
    struct Case {
        const char* name;
        std::vector<u16> reads;
        u32 decodes;
    } cases[] = {
        {"5 6 5 6", {5, 6, 5, 6}, 2},
        {"5 6 7 5", {5, 6, 7, 5}, 4},
        {"5 5 5", {5, 5, 5}, 1},
        {"5 6 7 6 7", {5, 6, 7, 6, 7}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case starts with an empty cache and a decode count of 0.
        std::unique_ptr<EBookReader> reader = Open(source);
        // Text records are numbered from 1, so record 5 starts at 4 * 1024 = 4096 in the source
        // text.
        for (u16 r : c.reads)
            EXPECT_EQ(RecordText(*reader, r), source.text.substr((r - 1) * 1024u, 1024));
        EXPECT_EQ(reader->DecodeCount(), c.decodes);
    }
}

TEST(EBookReaderTest, FailedRecordIsNotCachedAsSuccess)
{
    EBookSource source;
    source.text = ProseText(3 * 4096, 6);
    std::vector<ZdbRecord> records = EBookRecords(source);
    // A back-reference as the very first code cannot be decoded.
    records[2].bytes.insert(records[2].bytes.begin(), {0x80, 0x08});
    std::unique_ptr<EBookReader> reader = OpenRecords(records);
    int result = 0;
    RecordText(*reader, 2, &result);
    EXPECT_EQ(result, 1);
    // The first failure must not leave the record number in the cache beside an empty or
    // half-decoded result, or this read would answer 0. Record 1 is read afterwards to show that
    // the failure stays with record 2.
    RecordText(*reader, 2, &result);
    EXPECT_EQ(result, 1) << "the second read must fail too, not answer an empty record";
    EXPECT_EQ(RecordText(*reader, 1, &result), source.text.substr(0, 4096));
    EXPECT_EQ(RecordText(*reader, 99, &result), "");
    EXPECT_NE(result, 0);
}

TEST(EBookReaderTest, ZlibRecordIsExtendedWithZerosNotWithOldBytes)
{
    EBookSource source;
    source.compression = TextCompression::Zlib;
    source.text = ProseText(4000, 7);
    std::vector<ZdbRecord> records = EBookRecords(source);
    Bytes stream = records[1].bytes;
    Bytes cut(stream.begin(), stream.begin() + stream.size() / 2);
    records[1].bytes = cut;
    std::unique_ptr<EBookReader> reader = OpenRecords(records);
    // The caller's array still holds the whole stream past the cut record's end.
    ByteArray bytes;
    // The cut record is a prefix of these bytes, so whatever the reader leaves in the array past
    // the cut continues the stream exactly. If it inflated those old bytes too, the stream would
    // look whole and the read would succeed instead of answering 1.
    bytes.AppendBytes(stream.data(), u32(stream.size()));
    EXPECT_EQ(reader->ReadTextRecord(bytes, 1), 1);
}

TEST(EBookReaderTest, ReadsMetadataAndFallsBackToTheDatabaseName)
{
    EBookSource source;
    source.text = "x";
    source.title = "A Title";
    source.author = "An Author";
    source.copyright = "(c) 2001";
    source.publisher = "Press";
    source.isbn = "0-00-000000-0";
    std::unique_ptr<EBookReader> reader = Open(source);
    EXPECT_STREQ(reader->Title(), "A Title");
    EXPECT_STREQ(reader->Author(), "An Author");
    EXPECT_STREQ(reader->Copyright(), "(c) 2001");
    EXPECT_STREQ(reader->Publisher(), "Press");
    EXPECT_STREQ(reader->ISBN(), "0-00-000000-0");

    // Strings missing at the end of the record are absent; an empty one too.
    std::vector<ZdbRecord> records = EBookRecords(source);
    u16 metadata = u16((records[0].bytes[44] << 8) | records[0].bytes[45]);
    records[metadata].bytes = {'T', 0, 0, 'C', 'o', 'p'};
    // The new book is written before the assignment lets the old reader go, so it needs a tag of
    // its own.
    reader = OpenRecords(records, "short");
    EXPECT_STREQ(reader->Title(), "T");
    EXPECT_EQ(reader->Author(), nullptr);
    EXPECT_STREQ(reader->Copyright(), "Cop");
    EXPECT_EQ(reader->Publisher(), nullptr);
    EXPECT_EQ(reader->ISBN(), nullptr);

    source.title.clear();
    source.author.clear();
    source.copyright.clear();
    source.publisher.clear();
    source.isbn.clear();
    reader = Open(source, "none");
    EXPECT_STREQ(reader->Title(), "Reader Test");
    EXPECT_EQ(reader->Author(), nullptr);
}

TEST(EBookReaderTest, FindsImagesIgnoringCaseAndSkipsBrokenRecords)
{
    EBookSource source;
    source.text = "x";
    const std::string longName(32, 'n');
    source.images = {{"COVER.PNG", 1, 2, {9}}, {longName, 3, 4, {}}, {"short", 5, 6, {}}, {"map.png", 7, 8, {}}};
    std::vector<ZdbRecord> records = EBookRecords(source);
    // Bytes 40 and 41 hold the number of the first image record. Cutting the third image to 61
    // bytes makes it unreadable, but it keeps its place in the numbering, so map.png is still
    // number 3.
    u16 imageBase = u16((records[0].bytes[40] << 8) | records[0].bytes[41]);
    records[imageBase + 2].bytes.resize(61);
    std::unique_ptr<EBookReader> reader = OpenRecords(records);
    struct {
        const char* name;
        int result;
        u16 number;
    } cases[] = {
        {"cover.png", 0, 0},
        {"Cover.Png", 0, 0},
        {"cover", 1, 0},
        {"cover.png2", 1, 0},
        {longName.c_str(), 0, 1},
        {"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 1, 0},
        {"short", 1, 0},
        {"MAP.PNG", 0, 3},
        {"", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageIndexEntry entry;
        ASSERT_EQ(reader->FindImage(c.name, &entry), c.result);
        if (c.result == 0) {
            EXPECT_EQ(entry.number, c.number);
        }
    }
    EXPECT_EQ(reader->ReadImageRecord(2), nullptr) << "shorter than the image header";
    EXPECT_EQ(reader->ReadImageRecord(4), nullptr);
    ByteArray* image = reader->ReadImageRecord(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ByteLength(), EBookReader::kImageHeaderSize + 1);
    image->Release();
}

// With records of 10 bytes the 24 characters of "long" take three records, so the lookup must join
// them. Footnotes and sidebars are separate sections: "note1" is in both with different texts. An
// entry with an empty text is still found, which is why the result is checked apart from the text.
TEST(EBookReaderTest, LooksUpFootnotesAndSidebarsByExactName)
{
    EBookSource source;
    source.text = "x";
    source.recordSize = 10;
    source.footnotes = {{"note1", "short note"}, {"long", "0123456789abcdefghij0123"}, {"empty", ""}};
    source.sidebars = {{"note1", "a sidebar"}};
    std::unique_ptr<EBookReader> reader = Open(source);
    struct {
        EBookReader::NamedSection section;
        const char* name;
        bool found;
        const char16_t* text;
    } cases[] = {
        {EBookReader::kFootnotes, "note1", true, u"short note"},
        {EBookReader::kFootnotes, "long", true, u"0123456789abcdefghij0123"},
        {EBookReader::kFootnotes, "empty", true, u""},
        {EBookReader::kFootnotes, "NOTE1", false, u""},
        {EBookReader::kFootnotes, "note", false, u""},
        {EBookReader::kSidebars, "note1", true, u"a sidebar"},
        {EBookReader::kSidebars, "long", false, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        String text;
        ASSERT_EQ(reader->LookupNamedEntry(c.section, c.name, text), c.found);
        if (c.found) {
            EXPECT_EQ(std::u16string(text.Data(), text.Length()), std::u16string(c.text));
        }
    }
}

TEST(EBookReaderTest, BrokenFootnoteIndexesEndTheWalk)
{
    EBookSource source;
    source.text = "x";
    source.footnotes = {{"a", "first"}, {"b", "second"}};
    const std::vector<ZdbRecord> good = EBookRecords(source);
    // Bytes 48 and 49 hold the number of the footnote index record. An entry there is a u16 run of
    // text records, a length byte, the name and a zero byte. The runs add up to where the next
    // entry's text begins, so a false run spoils the entries after it as well.
    const u16 index = u16((good[0].bytes[48] << 8) | good[0].bytes[49]);
    struct Case {
        const char* name;
        Bytes record;
        const char* lookup;
    } cases[] = {
        // u16 run 1, name length 200 with only one byte of name.
        {"name longer than the record", {0, 1, 200, 'a'}, "a"},
        {"entry header cut off", {0, 1}, "a"},
        // The first entry's run skips past every record of the book.
        {"run past the database", {0xFF, 0xFF, 1, 'a', 0, 0, 1, 1, 'b', 0}, "b"},
        {"run past the database on the match", {0xFF, 0xFF, 1, 'a', 0}, "a"},
        {"empty index", {}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZdbRecord> records = good;
        records[index].bytes = c.record;
        std::unique_ptr<EBookReader> reader = OpenRecords(records);
        String text;
        EXPECT_FALSE(reader->LookupNamedEntry(EBookReader::kFootnotes, c.lookup, text));
    }
}

TEST(EBookReaderTest, ShortOrLyingHeadersReadAsZeroAndPointNowhere)
{
    EBookSource source;
    source.text = ProseText(5000, 8);
    source.chapters = {{0, "One"}};
    struct Case {
        const char* name;
        Bytes header;
        i16 version;
        u16 textRecords;
    } cases[] = {
        {"version only", {0, 10}, 10, 0},
        {"empty record 0", {}, -1, 0},
        // Text field 0 would otherwise wrap to 65535 records.
        {"text field 0", {0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0},
        // Layout 3: 0x7FFF chapters based at record 0xFFF0.
        {"sections past the database",
            {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0xFF, 0xF0},
            10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ZdbRecord> records = EBookRecords(source);
        records[0].bytes = c.header;
        std::unique_ptr<EBookReader> reader = OpenRecords(records);
        EXPECT_EQ(reader->Version(), c.version);
        EXPECT_EQ(reader->TextRecordCount(), c.textRecords);
        // The header of the last case claims 0x7FFF chapters, so 0x7FFE is within its count, but
        // 0xFFF0 + 0x7FFE no longer fits in 16 bits. Chapter 0 already lies at record 0xFFF0, far
        // past this small database.
        for (u16 n : {u16(0), u16(1), u16(0x7FFE)})
            EXPECT_EQ(reader->ReadChapterRecord(n), nullptr);
        ImageIndexEntry entry;
        EXPECT_EQ(reader->FindImage("x", &entry), 1);
        String text;
        EXPECT_FALSE(reader->LookupNamedEntry(EBookReader::kSidebars, "x", text));
        u32 sizes[4];
        EXPECT_FALSE(reader->ReadStoredSizes(sizes, 4));
    }
}

}  // namespace
