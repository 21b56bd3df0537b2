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
