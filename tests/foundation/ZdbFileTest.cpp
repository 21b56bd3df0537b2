#include "foundation/ZdbFile.h"

#include "foundation/ByteArray.h"
#include "tests/foundation/FileBytes.h"
#include "tests/foundation/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A database of fileSize bytes whose header promises `count` records and whose
// list holds the given offsets; each byte past the list is its offset & 0xFF, so a
// record's contents show where they came from.
Bytes MakeDatabase(u16 count, const std::vector<u32>& offsets, std::size_t fileSize)
{
    Bytes b(fileSize, 0);
    for (std::size_t i = ZdbFile::kHeaderSize; i < fileSize; ++i)
        b[i] = u8(i);
    const char name[] = "Sample Book";
    for (std::size_t i = 0; i < sizeof name && i < fileSize; ++i)
        b[i] = u8(name[i]);
    if (fileSize >= 78) {
        PutU32BE(b, 60, FourCC('T', 'E', 'X', 't'));
        PutU32BE(b, 64, FourCC('R', 'E', 'A', 'd'));
        PutU16BE(b, 76, count);
        for (std::size_t i = 0; i < offsets.size() && 78 + i * 8 + 8 <= fileSize; ++i) {
            PutU32BE(b, 78 + i * 8, offsets[i]);
            PutU32BE(b, 78 + i * 8 + 4, 0x00A00000u + u32(i));  // attributes 0, unique id
        }
    }
    return b;
}

class ZdbFileTest : public ::testing::Test {
protected:
    TestFolder m_folder{"zdb"};

    File Write(const char* name, const Bytes& bytes)
    {
        File file = m_folder.FileNamed(name);
        EXPECT_TRUE(WriteBytes(file, bytes));
        return file;
    }
};

TEST_F(ZdbFileTest, HeaderFieldsDecodeBigEndian)
{
    Bytes b = MakeDatabase(1, {86}, 90);
    PutU16BE(b, 32, 0x0108);      // attributes
    PutU16BE(b, 34, 3);           // version
    PutU32BE(b, 36, 0x11223344);  // creation date
    PutU32BE(b, 40, 0x55667788);  // modification date
    ZdbFile zdb(Write("header.zdb", b));

    ASSERT_TRUE(zdb.HeaderRead());
    EXPECT_STREQ("Sample Book", zdb.Name());
    EXPECT_EQ(0x0108, zdb.Attributes());
    EXPECT_EQ(3, zdb.Version());
    EXPECT_EQ(0x11223344u, zdb.CreationDate());
    EXPECT_EQ(0x55667788u, zdb.ModificationDate());
    EXPECT_EQ(0x54455874u, zdb.TypeCode());
    EXPECT_EQ(FourCC('R', 'E', 'A', 'd'), zdb.CreatorCode());
    EXPECT_EQ(1, zdb.RecordCount());
    EXPECT_EQ(86u, zdb.RecordOffset(0));
    EXPECT_FALSE(zdb.IsOpen());
}

TEST_F(ZdbFileTest, NameIsAlwaysTerminated)
{
    Bytes b = MakeDatabase(0, {}, 78);
    std::memset(b.data(), 'x', 32);  // no 0 byte anywhere in the name field
    ZdbFile zdb(Write("longname.zdb", b));
    ASSERT_NE(nullptr, zdb.Name());
    EXPECT_EQ(31u, std::strlen(zdb.Name()));
}

// Sizes run from each offset to the next one or the end of the file, whichever is
// first; nothing reaches past the end of the file.
TEST_F(ZdbFileTest, RecordSizesAndCompleteness)
{
    struct Case {
        const char* name;
        u16 count;
        std::vector<u32> offsets;
        std::size_t fileSize;
        std::vector<u32> sizes;
        bool complete;
    };
    const Case cases[] = {
        {"plain list", 3, {100, 150, 150}, 400, {50, 0, 250}, true},
        {"file ends inside the first record", 3, {100, 150, 150}, 120, {20, 0, 0}, false},
        {"offsets run backwards", 2, {200, 100}, 300, {0, 200}, true},
        {"a middle offset beyond the end", 3, {100, 500, 150}, 400, {300, 0, 250}, true},
        {"last record empty at the very end", 2, {100, 200}, 200, {100, 0}, true},
        {"no records", 0, {}, 200, {}, false},
        // The header promises 1000 entries, the file holds three.
        {"count beyond the list", 1000, {100, 101, 102}, 102, {1, 1, 0, 0}, false},
        {"list cut inside an entry", 2, {90}, 90, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZdbFile zdb(Write("sizes.zdb", MakeDatabase(c.count, c.offsets, c.fileSize)));
        ASSERT_TRUE(zdb.HeaderRead());
        EXPECT_EQ(c.count, zdb.RecordCount());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.sizes[i], zdb.RecordSize(u32(i)));
        }
        EXPECT_EQ(0u, zdb.RecordSize(c.count));
        EXPECT_EQ(c.complete, zdb.IsComplete());
    }
}

TEST_F(ZdbFileTest, ShortOrMissingFilesHaveNoHeader)
{
    struct Case {
        const char* name;
        std::size_t size;
        bool headerRead;
    };
    const Case cases[] = {
        {"empty", 0, false},
        {"shorter than the fixed fields", 71, false},
        {"fixed fields but no record count", 74, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZdbFile zdb(Write("short.zdb", MakeDatabase(0, {}, c.size)));
        EXPECT_EQ(c.headerRead, zdb.HeaderRead());
        EXPECT_EQ(c.headerRead, zdb.Name() != nullptr);
        EXPECT_EQ(0, zdb.RecordCount());
        EXPECT_EQ(0u, zdb.RecordSize(0));
        EXPECT_FALSE(zdb.IsComplete());
        ByteArray bytes;
        bytes.AppendBytes("old", 3);
        EXPECT_EQ(ZdbFile::kErrorNoSuchRecord, zdb.ReadRecord(bytes, 0));
        EXPECT_EQ(0u, bytes.ByteLength());
    }

    ZdbFile missing(m_folder.FileNamed("missing.zdb"));
    EXPECT_FALSE(missing.HeaderRead());
    EXPECT_EQ(0u, missing.TypeCode());
    EXPECT_EQ(0u, missing.CreatorCode());
}

TEST_F(ZdbFileTest, ReadRecordGivesTheRecordsBytes)
{
    ZdbFile zdb(Write("read.zdb", MakeDatabase(3, {102, 106, 106}, 112)));
    ByteArray bytes;

    ASSERT_EQ(0, zdb.ReadRecord(bytes, 0));
    ASSERT_EQ(4u, bytes.ByteLength());
    EXPECT_EQ(102, bytes.Data()[0]);
    EXPECT_EQ(105, bytes.Data()[3]);
    EXPECT_TRUE(zdb.IsOpen());

    // An empty record in the middle leaves no bytes of the one before.
    ASSERT_EQ(0, zdb.ReadRecord(bytes, 1));
    EXPECT_EQ(0u, bytes.ByteLength());

    ASSERT_EQ(0, zdb.ReadRecordAndClose(bytes, 2));
    ASSERT_EQ(6u, bytes.ByteLength());
    EXPECT_EQ(106, bytes.Data()[0]);
    EXPECT_EQ(111, bytes.Data()[5]);
    EXPECT_FALSE(zdb.IsOpen());
}

TEST_F(ZdbFileTest, IndexPastTheCountEmptiesTheArray)
{
    ZdbFile zdb(Write("past.zdb", MakeDatabase(2, {94, 100}, 120)));
    ByteArray bytes;
    ASSERT_EQ(0, zdb.ReadRecord(bytes, 1));
    ASSERT_EQ(20u, bytes.ByteLength());

    EXPECT_EQ(ZdbFile::kErrorNoSuchRecord, zdb.ReadRecord(bytes, 2));
    EXPECT_EQ(0u, bytes.ByteLength());
    EXPECT_EQ(0u, zdb.RecordOffset(2));
}

// Entries the file does not hold point at its end, so no caller seeks past it.
TEST_F(ZdbFileTest, MissingEntriesPointAtTheEnd)
{
    ZdbFile zdb(Write("promise.zdb", MakeDatabase(1000, {100, 101, 102}, 102)));
    EXPECT_EQ(1000, zdb.RecordCount());
    EXPECT_EQ(101u, zdb.RecordOffset(1));
    EXPECT_EQ(102u, zdb.RecordOffset(3));
    EXPECT_EQ(102u, zdb.RecordOffset(999));
    ByteArray bytes;
    bytes.AppendBytes("old", 3);
    EXPECT_EQ(0, zdb.ReadRecordAndClose(bytes, 999));
    EXPECT_EQ(0u, bytes.ByteLength());
}

TEST_F(ZdbFileTest, IndexesAreSixteenBit)
{
    ZdbFile zdb(Write("wrap.zdb", MakeDatabase(2, {94, 100}, 120)));
    EXPECT_EQ(zdb.RecordOffset(1), zdb.RecordOffset(0x10001));
    EXPECT_EQ(zdb.RecordSize(0), zdb.RecordSize(0x10000));
    ByteArray bytes;
    ASSERT_EQ(0, zdb.ReadRecordAndClose(bytes, 0x10000));
    EXPECT_EQ(6u, bytes.ByteLength());
}

// A record that the file's end cuts short comes back with the bytes that exist,
// never with bytes from before the read.
TEST_F(ZdbFileTest, TruncatedLastRecordReadsShort)
{
    ZdbFile zdb(Write("cut.zdb", MakeDatabase(2, {94, 110}, 115)));
    ByteArray bytes;
    bytes.SetByteLength(100, true);
    ASSERT_EQ(0, zdb.ReadRecordAndClose(bytes, 1));
    ASSERT_EQ(5u, bytes.ByteLength());
    EXPECT_EQ(110, bytes.Data()[0]);
    EXPECT_EQ(114, bytes.Data()[4]);
}

}  // namespace

namespace {

struct RecordRead {
    int result = 0;
    std::vector<u8> bytes;
};

// Every record of the file through a ZdbFile of its own, in the given order.
std::vector<RecordRead> ReadInOrder(const File& file, const std::vector<u32>& order)
{
    ZdbFile zdb(file);
    std::vector<RecordRead> reads(zdb.RecordCount());
    ByteArray bytes;
    for (u32 i : order) {
        reads[i].result = zdb.ReadRecord(bytes, i);
        reads[i].bytes.assign(bytes.Data(), bytes.Data() + bytes.ByteLength());
    }
    return reads;
}

// Records read one after another come from blocks read ahead; they must be the
// bytes each record gives when read alone, whatever the list says: records larger
// than a block, empty ones, an entry that points back into the header, entries
// past the file's end and a file that ends inside a record.
TEST_F(ZdbFileTest, RecordsReadInOrderMatchRecordsReadAlone)
{
    struct Case {
        const char* name;
        std::vector<u32> sizes;  // laid out one after another from the list's end
        std::size_t fileSize;    // 0: just after the last record
        int pointBack;           // a record whose offset is poked to 10, or -1
    } cases[] = {
        {"records of the usual size, more than a block's count and bytes", std::vector<u32>(150, 3000), 0, -1},
        {"tiny and empty records", {1, 0, 0, 5, 1, 1, 0, 2, 9, 0, 1, 1, 1, 1, 1, 1, 3}, 0, -1},
        {"a record larger than a block among small ones", {100, 200, 70001, 300, 400, 70000, 5, 6}, 0, -1},
        {"an entry that points back into the header", std::vector<u32>(40, 2000), 0, 7},
        {"a file that ends inside its records", std::vector<u32>(40, 2000), 78 + 40 * 8 + 2 + 25 * 2000 + 700, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 count = u32(c.sizes.size());
        std::vector<u32> offsets;
        u32 at = ZdbFile::kHeaderSize + 8 * count + 2;
        for (u32 size : c.sizes) {
            offsets.push_back(at);
            at += size;
        }
        if (c.pointBack >= 0)
            offsets[c.pointBack] = 10;
        // Two promised records more than the list holds.
        const File file = Write("order.zdb", MakeDatabase(u16(count + 2), offsets, c.fileSize ? c.fileSize : at));
        std::vector<u32> inOrder(count + 2);
        for (u32 i = 0; i < inOrder.size(); ++i)
            inOrder[i] = i;
        std::vector<u32> backwards(inOrder.rbegin(), inOrder.rend());
        // In order from the middle on, then from the start, then the first record again.
        std::vector<u32> rotated(inOrder.begin() + count / 2, inOrder.end());
        rotated.insert(rotated.end(), inOrder.begin(), inOrder.begin() + count / 2);
        rotated.push_back(0);

        const std::vector<RecordRead> alone = ReadInOrder(file, backwards);
        for (const std::vector<u32>* order : {&inOrder, &rotated}) {
            const std::vector<RecordRead> reads = ReadInOrder(file, *order);
            for (u32 i = 0; i < reads.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(reads[i].result, alone[i].result);
                EXPECT_TRUE(reads[i].bytes == alone[i].bytes);
            }
        }
        if (c.pointBack < 0 && c.fileSize == 0) {
            for (u32 i = 0; i < count; ++i) {
                ASSERT_EQ(alone[i].bytes.size(), c.sizes[i]);
                if (!alone[i].bytes.empty()) {
                    EXPECT_EQ(alone[i].bytes[0], u8(offsets[i]));
                }
            }
        }
    }
}

// What was read ahead is only used while the file stays open: bytes written over
// the closed file are what the next reads give.
TEST_F(ZdbFileTest, ReadAheadEndsWithTheOpenFile)
{
    const std::vector<u32> offsets = {120, 130, 140, 150};
    Bytes bytes = MakeDatabase(4, offsets, 160);
    File file = Write("reopen.zdb", bytes);
    ZdbFile zdb(file);
    ByteArray record;
    ASSERT_EQ(0, zdb.ReadRecord(record, 0));
    ASSERT_EQ(0, zdb.ReadRecordAndClose(record, 1));
    for (std::size_t i = 120; i < 160; ++i)
        bytes[i] = u8(0xF0 | (i & 0x0F));
    ASSERT_TRUE(WriteBytes(file, bytes));
    for (u32 i = 2; i < 4; ++i) {
        ASSERT_EQ(0, zdb.ReadRecord(record, i));
        ASSERT_EQ(10u, record.ByteLength());
        EXPECT_EQ(record.Data()[0], u8(0xF0 | (offsets[i] & 0x0F))) << i;
    }
    zdb.Close();
}

}  // namespace
