/*
 * Checks KeyedRecordFile from two sides: the exact bytes it writes, compared with tables that
 * PlainTable builds by hand, and the values its getters return after loading such tables. The
 * fixture's Write and Read move whole files in and out of m_folder. Many tests keep the object
 * under test in an inner block, because a writable object saves its changes when it is destroyed,
 * and the file may be examined only after that. The clock is shared by all objects, so the fixture
 * sets it before each test and resets it afterwards.
 */
#include "foundation/KeyedRecordFile.h"

#include "foundation/String.h"
#include "foundation/ZdbFile.h"
#include "tests/foundation/FileBytes.h"
#include "tests/foundation/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr u32 kThemeType = FourCC('V', 'k', 't', 'h');
constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');
// Passed to the constructor throughout; the creator field in the header of a wrapped file holds a
// different code.
constexpr u32 kCreator = FourCC('O', 'r', 'r', 'a');
constexpr u32 kSaveTime = 0x5F000000;
// The flags are separate bits. Without kKeyedWritable an object can still be changed in memory,
// but nothing reaches the disk.
constexpr int kPlain = kKeyedWritable;
constexpr int kWrapped = kKeyedWritable | kKeyedWrapped;

// CRC-32 of the keys' 8-bit text, worked out independently of the code under test.
constexpr u32 kHashThemeVersion = 0xFA463587;  // "Theme.Version"
// Hashes of the one-letter keys A to D. The file stores these numbers and not the key texts, so
// the tests need them as constants to build tables and to recognise entries.
constexpr u32 kHashA = 0xD3D99E8B;
constexpr u32 kHashB = 0x4AD0CF31;
constexpr u32 kHashC = 0x3DD7FFA7;
constexpr u32 kHashD = 0xA3B36A04;

// Returns the same time at each call, which makes the dates in a wrapped header predictable.
u32 FixedClock()
{
    return kSaveTime;
}

String Key(const char* text)
{
    return String(text, kCodePageHandheld);
}

// One row of the table. The offset counts from the first value byte, which follows the last entry,
// and not from the start of the file.
struct Entry {
    u32 hash;
    u32 offset;
    u32 length;
};

// A plain table: version, count, entries (big-endian for version 2, entry fields
// little-endian for version 1), then the value bytes.
Bytes PlainTable(u32 version, const std::vector<Entry>& entries, const Bytes& values)
{
    // Eight bytes of head and twelve for each entry: with three entries the values begin at byte
    // 44.
    Bytes b(8 + 12 * entries.size(), 0);
    PutU32BE(b, 0, version);
    PutU32BE(b, 4, u32(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const u32 fields[3] = {entries[i].hash, entries[i].offset, entries[i].length};
        for (int f = 0; f < 3; ++f) {
            // Entry 1, field 2 lies at 8 + 12 + 8 = 28.
            const std::size_t at = 8 + 12 * i + 4 * f;
            // In version 1 only the entry fields are turned round; version and count above stay
            // big-endian. Hash A, 0xD3D99E8B, is then stored as 8B 9E D9 D3.
            if (version == 1) {
                for (int k = 0; k < 4; ++k)
                    b[at + k] = u8(fields[f] >> (8 * k));
            } else {
                PutU32BE(b, at, fields[f]);
            }
        }
    }
    // Entries and values are not checked against each other, so the same helper also builds tables
    // whose offsets and lengths are wrong.
    b.insert(b.end(), values.begin(), values.end());
    return b;
}

// The entries as stored in a plain table that starts at `at`.
std::vector<Entry> TableEntries(const Bytes& b, std::size_t at)
{
    // Reads big-endian entries and takes the count as it stands, so the bytes must hold a complete
    // version 2 table.
    std::vector<Entry> entries;
    const u32 count = GetU32BE(b, at + 4);
    for (u32 i = 0; i < count; ++i) {
        const std::size_t p = at + 8 + 12 * i;
        entries.push_back({GetU32BE(b, p), GetU32BE(b, p + 4), GetU32BE(b, p + 8)});
    }
    return entries;
}

class KeyedRecordFileTest : public ::testing::Test {
protected:
    // The clock is static and would outlast the test; TearDown passes null so that FixedClock does
    // not stay in place for tests that run later.
    void SetUp() override { KeyedRecordFile::SetClock(FixedClock); }
    void TearDown() override { KeyedRecordFile::SetClock(nullptr); }

    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a
    // failed write the test goes on with the failure recorded.
    File Write(const char* name, const Bytes& bytes)
    {
        File file = m_folder.FileNamed(name);
        EXPECT_TRUE(WriteBytes(file, bytes));
        return file;
    }

    // Empty for a missing file as well as for an empty one.
    Bytes Read(const char* name)
    {
        File file = m_folder.FileNamed(name);
        return ReadBytes(file);
    }

    TestFolder m_folder{"keyed"};
};

TEST_F(KeyedRecordFileTest, KeyHashIsCrcOfEightBitText)
{
    EXPECT_EQ(kHashThemeVersion, KeyedRecordFile::KeyHash(Key("Theme.Version")));
    // The accented letter counts as the single byte E9, so four bytes are hashed. Hashing the
    // 16-bit units or UTF-8 would give another number, and keys in existing files would no longer
    // be found.
    const UniChar cafe[] = {u'c', u'a', u'f', 0x00E9, 0};
    EXPECT_EQ(0xABB3B01Bu, KeyedRecordFile::KeyHash(String(cafe)));  // bytes 63 61 66 E9
}

TEST_F(KeyedRecordFileTest, NewPlainFileHasTheExactLayout)
{
    File file = m_folder.FileNamed("Default.zth");
    {
        KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
        // The file does not exist yet; that is an ordinary empty start and not an error.
        EXPECT_EQ(0u, keyed.EntryCount());
        const u8 value[4] = {0, 0, 0, 1};
        keyed.SetBytes(Key("Theme.Version"), value, 4);
        EXPECT_TRUE(keyed.IsDirty());
        // Save clears the dirty mark on success.
        EXPECT_TRUE(keyed.Save());
        EXPECT_FALSE(keyed.IsDirty());
    }
    // 24 bytes in all: 8 of head, 12 for the entry, 4 for the value, with no padding between them.
    const Bytes expected = {
        0x00, 0x00, 0x00, 0x02,  // version 2
        0x00, 0x00, 0x00, 0x01,  // one entry
        0xFA, 0x46, 0x35, 0x87,  // CRC-32 of "Theme.Version"
        0x00, 0x00, 0x00, 0x00,  // offset 0
        0x00, 0x00, 0x00, 0x04,  // length 4
        0x00, 0x00, 0x00, 0x01,  // the value
    };
    EXPECT_EQ(expected, Read("Default.zth"));
    // The save goes through a second file named like the target with .tmp added; after a good save
    // it must be gone.
    EXPECT_FALSE(m_folder.FileNamed("Default.zth.tmp").Exists());
}

// 100,000 value bytes under 5 keys need two slices of at most 65505 bytes.
TEST_F(KeyedRecordFileTest, WrappedFileHeaderAndRecordList)
{
    File file = m_folder.FileNamed("Novel.kz");
    {
        KeyedRecordFile keyed(file, kSidecarType, kWrapped, kCreator);
        // The lengths add up to 100,000. Each value is filled with its own letter, so the bytes at
        // both ends of the area show which value lies there.
        const u32 lengths[5] = {40000, 30000, 20000, 9000, 1000};
        for (int k = 0; k < 5; ++k) {
            Bytes value(lengths[k], u8('a' + k));
            const char name[2] = {char('A' + k), 0};
            keyed.SetBytes(Key(name), value.data(), lengths[k]);
        }
        ASSERT_EQ(100000u, keyed.ValueBytes());
    }
    const Bytes b = Read("Novel.kz");
    // The header and record list take 78 + 3 * 8 + 2 = 104 bytes; then come the table head of 8,
    // five entries of 12 and the values, which therefore start at 104 + 68 = 172.
    ASSERT_EQ(104u + 8 + 60 + 100000, b.size());

    Bytes name(32, 0);
    std::memcpy(name.data(), "Novel.kz", 8);
    // Compares all 32 bytes, so the rest of the name field must be zeros and not leftovers.
    EXPECT_EQ(name, Bytes(b.begin(), b.begin() + 32));
    EXPECT_EQ(8, GetU16BE(b, 32));                         // attributes
    EXPECT_EQ(0, GetU16BE(b, 34));                         // version
    EXPECT_EQ(kSaveTime, GetU32BE(b, 36));                 // creation date
    // One more than the creation date, although the clock stands still: the difference is added by
    // the save and does not come from time passing.
    EXPECT_EQ(kSaveTime + 1, GetU32BE(b, 40));             // modification date
    for (std::size_t at = 44; at < 60; at += 4)            // backup, number, info offsets
        EXPECT_EQ(0u, GetU32BE(b, at)) << at;
    EXPECT_EQ(kSidecarType, GetU32BE(b, 60));
    // The code differs from kCreator, which the object was given.
    EXPECT_EQ(FourCC('Y', 'r', 'm', 'x'), GetU32BE(b, 64));
    EXPECT_EQ(0u, GetU32BE(b, 68));                        // seed
    EXPECT_EQ(0u, GetU32BE(b, 72));                        // next record list
    // One record for the table and two for the values, since 100,000 bytes exceed one slice of
    // 65505 but not two.
    EXPECT_EQ(3, GetU16BE(b, 76));                         // record count
    // Each list entry has 8 bytes: the offset, then a number whose low digits count the records
    // from 0. The offsets follow from the sizes: 104 + 68 = 172 and 172 + 65505 = 65677.
    EXPECT_EQ(104u, GetU32BE(b, 78));
    EXPECT_EQ(0x006F8000u, GetU32BE(b, 82));
    EXPECT_EQ(172u, GetU32BE(b, 86));
    EXPECT_EQ(0x006F8001u, GetU32BE(b, 90));
    EXPECT_EQ(65677u, GetU32BE(b, 94));
    EXPECT_EQ(0x006F8002u, GetU32BE(b, 98));
    // Two zero bytes stand between the record list and the first record; they are the final 2 in
    // the 104.
    EXPECT_EQ(0, GetU16BE(b, 102));
    EXPECT_EQ(2u, GetU32BE(b, 104));                       // the plain table follows
    EXPECT_EQ(5u, GetU32BE(b, 108));
    // Values lie in the order in which their keys were first set, A first and E last.
    EXPECT_EQ('a', b[172]);
    EXPECT_EQ('e', b.back());

    // The same file is a sound database for the reader.
    ZdbFile zdb(file);
    ASSERT_TRUE(zdb.HeaderRead());
    EXPECT_EQ(3, zdb.RecordCount());
    EXPECT_EQ(68u, zdb.RecordSize(0));
    EXPECT_EQ(65505u, zdb.RecordSize(1));
    // The last slice takes what remains, 34495 bytes. The cut falls inside the value of B, which
    // covers bytes 40000 to 69999: slices pay no regard to where values begin and end.
    EXPECT_EQ(100000u - 65505u, zdb.RecordSize(2));
    EXPECT_TRUE(zdb.IsComplete());
}

// The database name is the file's name in 8-bit text, at most 31 bytes and a 0.
TEST_F(KeyedRecordFileTest, WrappedNameIsEightBitAndCut)
{
    struct Case {
        const char* name;
        const char* fileName;  // code page 1
        const char* stored;
    };
    // The second name is cut after 31 bytes, in the middle of the word sidecar, and loses its
    // extension. The cut affects the stored name and not the name of the file.
    const Case cases[] = {
        {"accented letter", "Caf\xE9.kz", "Caf\xE9.kz"},
        {"longer than 31", "A rather long name for a book sidecar.kz", "A rather long name for a book s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file = m_folder.FileNamed(c.fileName);
        {
            KeyedRecordFile keyed(file, kSidecarType, kWrapped, kCreator);
            keyed.SetBytes(Key("A"), "a", 1);
        }
        const Bytes b = ReadBytes(file);
        ASSERT_GE(b.size(), 32u);
        // Starts as 32 zeros and gets at most 31 bytes copied in, so the closing 0 is part of what
        // is compared.
        Bytes expected(32, 0);
        std::memcpy(expected.data(), c.stored, std::strlen(c.stored));
        EXPECT_EQ(expected, Bytes(b.begin(), b.begin() + 32));
    }
}

TEST_F(KeyedRecordFileTest, WrappedFileWithoutValuesHasOneRecord)
{
    struct Case {
        const char* name;
        bool withKey;
        std::size_t size;
    };
    // With one record the list ends at 78 + 8 + 2 = 88, where the table head of 8 bytes starts. A
    // key with an empty value still adds its entry of 12 bytes.
    const Case cases[] = {
        {"no keys", false, 88 + 8},
        {"one empty value", true, 88 + 8 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file = m_folder.FileNamed("Empty.kz");
        // Removes the file of the previous case, whose key would otherwise be loaded. The first
        // time there is nothing to delete, so the result is ignored.
        file.Delete();
        {
            KeyedRecordFile keyed(file, kSidecarType, kWrapped, kCreator);
            // The key is set first and then removed or emptied, so both cases pass through a
            // change that has to be saved.
            keyed.SetBytes(Key("A"), "x", 1);
            if (!c.withKey)
                keyed.Remove(Key("A"));
            else
                keyed.SetBytes(Key("A"), nullptr, 0);
        }
        const Bytes b = Read("Empty.kz");
        ASSERT_EQ(c.size, b.size());
        // Without value bytes there is no value record at all, not even an empty one.
        EXPECT_EQ(1, GetU16BE(b, 76));
        EXPECT_EQ(88u, GetU32BE(b, 78));
        EXPECT_EQ(2u, GetU32BE(b, 88));

        KeyedRecordFile again(file, kSidecarType, kWrapped, kCreator);
        // A key with an empty value has length 0, an absent key -1. Callers that test for a key
        // must compare with -1 and not with 0.
        EXPECT_EQ(c.withKey ? 0 : -1, again.GetLength(Key("A")));
    }
}

TEST_F(KeyedRecordFileTest, ValuesSurviveSaveAndLoad)
{
    const int forms[] = {kPlain, kWrapped};
    for (int flags : forms) {
        SCOPED_TRACE(flags);
        File file = m_folder.FileNamed("RoundTrip.kz");
        // Both forms use the same name; without the delete the second round would begin with the
        // keys of the first.
        file.Delete();
        const UniChar title[] = {u'N', 0x00E9, 0x20AC, u'!', 0};
        {
            KeyedRecordFile keyed(file, kSidecarType, flags, kCreator);
            const u8 page[4] = {1, 2, 3, 4};
            keyed.SetBytes(Key("CurrentPage"), page, 4);
            keyed.SetString(Key("LastWord"), String(title));
            ByteArray blob;
            // Larger than one slice of 65505 bytes. The values before it take 4 and 10 bytes, so
            // in the wrapped form the blob runs from 14 to 70013 and must be joined from two
            // records.
            blob.SetByteLength(70000, true);
            // The marker sits in the last byte, which is lost if the second slice is missing or
            // shifted.
            blob.Data()[69999] = 0x5A;
            keyed.SetByteArray(Key("Pagination.Data"), blob);
        }
        KeyedRecordFile keyed(file, kSidecarType, flags, kCreator);
        EXPECT_EQ(3u, keyed.EntryCount());
        u8 page[4] = {};
        EXPECT_TRUE(keyed.GetBytes(Key("CurrentPage"), page, 4));
        EXPECT_EQ(4, page[3]);
        // GetString and GetByteArray hand out an object that the caller has to release.
        String* text = nullptr;
        ASSERT_TRUE(keyed.GetString(Key("LastWord"), text));
        EXPECT_EQ(0, text->Compare(String(title), true));
        text->Release();
        ByteArray* blob = nullptr;
        ASSERT_TRUE(keyed.GetByteArray(Key("Pagination.Data"), blob));
        ASSERT_EQ(70000u, blob->ByteLength());
        EXPECT_EQ(0x5A, blob->Data()[69999]);
        blob->Release();
        // Loading and reading must leave the object unchanged, or merely looking at a file would
        // rewrite it.
        EXPECT_FALSE(keyed.IsDirty());
    }
}

TEST_F(KeyedRecordFileTest, StringsAreBigEndianWithOneZeroUnit)
{
    // Flags of 0 make the object read-only, so this test works in memory and leaves no file.
    KeyedRecordFile keyed(m_folder.FileNamed("Strings.zth"), kThemeType, 0, kCreator);
    const UniChar text[] = {u'A', 0x20AC, 0};
    keyed.SetString(Key("S"), String(text));
    // Two characters and the zero unit, two bytes each.
    ASSERT_EQ(6, keyed.GetLength(Key("S")));
    u8 stored[6] = {};
    ASSERT_TRUE(keyed.GetBytes(Key("S"), stored, 6));
    const u8 expected[6] = {0x00, 0x41, 0x20, 0xAC, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(expected, stored, 6));
}

TEST_F(KeyedRecordFileTest, GetStringReadsOnlyWholeUnits)
{
    struct Case {
        const char* name;
        Bytes value;
        std::u16string expected;
    };
    // A zero unit ends the text even when bytes follow it, and without one the end of the value
    // does. Three bytes hold one whole unit, so the third is left out; a single byte holds none
    // and gives an empty text.
    const Case cases[] = {
        {"stops at the zero unit", {0x00, 0x41, 0x00, 0x00, 0x00, 0x42}, u"A"},
        {"no zero unit: up to the end", {0x00, 0x41, 0x00, 0x42}, u"AB"},
        {"odd length: last byte ignored", {0x00, 0x41, 0x00}, u"A"},
        {"a single byte", {0x41}, u""},
        {"empty", {}, u""},
    };
    KeyedRecordFile keyed(m_folder.FileNamed("Units.zth"), kThemeType, 0, kCreator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the value of the same key. The empty case may pass a null pointer,
        // which is allowed with length 0.
        keyed.SetBytes(Key("S"), c.value.data(), u32(c.value.size()));
        String* text = nullptr;
        // A value too short for a single unit still counts as found: the key exists, so the result
        // is true with an empty text.
        ASSERT_TRUE(keyed.GetString(Key("S"), text));
        // Built from pointer and length, so a zero unit wrongly kept in the text would make the
        // comparison fail.
        EXPECT_EQ(c.expected, std::u16string(text->Data(), text->Length()));
        text->Release();
    }
    String sentinel;
    String* untouched = &sentinel;
    EXPECT_FALSE(keyed.GetString(Key("absent"), untouched));
    // For an absent key GetString leaves the caller's pointer alone, unlike GetByteArray, which
    // sets it to null. A caller of GetString must therefore give the pointer a value before the
    // call.
    EXPECT_EQ(&sentinel, untouched);
}

TEST_F(KeyedRecordFileTest, GetBytesCopiesAtMostTheBuffer)
{
    KeyedRecordFile keyed(m_folder.FileNamed("Small.zth"), kThemeType, 0, kCreator);
    keyed.SetBytes(Key("V"), "abcdef", 6);
    char buffer[5] = {'-', '-', '-', '-', '-'};
    // True although only 3 of 6 bytes fit. The result tells that the key exists and not that the
    // value was complete; GetLength gives the real size.
    EXPECT_TRUE(keyed.GetBytes(Key("V"), buffer, 3));
    // The two dashes left at the end show that nothing was written beyond the 3 bytes allowed.
    EXPECT_EQ(0, std::memcmp("abc--", buffer, 5));
    EXPECT_FALSE(keyed.GetBytes(Key("W"), buffer, 3));
    ByteArray sentinel;
    ByteArray* bytes = &sentinel;
    EXPECT_FALSE(keyed.GetByteArray(Key("W"), bytes));
    EXPECT_EQ(nullptr, bytes);
}

// Changing a value moves every value after it and shifts their offsets; the table
// written to disk shows the result.
TEST_F(KeyedRecordFileTest, ChangesMoveLaterValues)
{
    struct Case {
        const char* name;
        const char* key;
        const char* value;  // null removes the key
        std::vector<Entry> table;
        const char* values;
    };
    // The start is A at 0 with 2 bytes, B at 2 with 3, C at 5 with 1. Making A four bytes long
    // adds 2 to the offsets of B and C, giving 4 and 7; removing B takes 3 from that of C, giving
    // 2. An empty text keeps the entry with length 0, while null removes it.
    const Case cases[] = {
        {"longer", "A", "aaaa", {{kHashA, 0, 4}, {kHashB, 4, 3}, {kHashC, 7, 1}}, "aaaabbbc"},
        {"shorter", "A", "", {{kHashA, 0, 0}, {kHashB, 0, 3}, {kHashC, 3, 1}}, "bbbc"},
        {"middle", "B", "BBBBB", {{kHashA, 0, 2}, {kHashB, 2, 5}, {kHashC, 7, 1}}, "aaBBBBBc"},
        {"last", "C", "CC", {{kHashA, 0, 2}, {kHashB, 2, 3}, {kHashC, 5, 2}}, "aabbbCC"},
        {"new key appended", "D", "d", {{kHashA, 0, 2}, {kHashB, 2, 3}, {kHashC, 5, 1}, {kHashD, 6, 1}}, "aabbbcd"},
        {"remove first", "A", nullptr, {{kHashB, 0, 3}, {kHashC, 3, 1}}, "bbbc"},
        {"remove middle", "B", nullptr, {{kHashA, 0, 2}, {kHashC, 2, 1}}, "aac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so every change starts from the same three values.
        File file = Write("Change.zth", PlainTable(2, {{kHashA, 0, 2}, {kHashB, 2, 3}, {kHashC, 5, 1}}, {'a', 'a', 'b', 'b', 'b', 'c'}));
        {
            KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
            ASSERT_EQ(3u, keyed.EntryCount());
            // strlen leaves out the closing 0, so the stored values hold just the letters shown in
            // the table.
            if (c.value)
                keyed.SetBytes(Key(c.key), c.value, u32(std::strlen(c.value)));
            else
                EXPECT_TRUE(keyed.Remove(Key(c.key)));
        }
        const Bytes values(c.values, c.values + std::strlen(c.values));
        const Bytes b = Read("Change.zth");
        // Compares the whole file, which covers the order of the entries and the absence of stray
        // bytes after the last value.
        EXPECT_EQ(PlainTable(2, c.table, values), b);
    }
}

TEST_F(KeyedRecordFileTest, RemovingTheOnlyKeyLeavesAnEmptyTable)
{
    File file = Write("Only.zth", PlainTable(2, {{kHashA, 0, 3}}, {'x', 'y', 'z'}));
    {
        KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
        EXPECT_TRUE(keyed.Remove(Key("A")));
        // The second call finds nothing and says so; it must not disturb the empty table.
        EXPECT_FALSE(keyed.Remove(Key("A")));
        EXPECT_EQ(0u, keyed.ValueBytes());
    }
    // What remains is the head of 8 bytes with a count of 0. The file is kept and not deleted.
    EXPECT_EQ(PlainTable(2, {}, {}), Read("Only.zth"));
}

TEST_F(KeyedRecordFileTest, ClearingWritesAnEmptyTable)
{
    File file = Write("Cleared.zth", PlainTable(2, {{kHashA, 0, 3}, {kHashB, 3, 1}}, {'x', 'y', 'z', 'b'}));
    {
        KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
        // Drops entries and values together. The key set afterwards therefore starts at offset 0
        // and not behind the four old bytes.
        keyed.Clear();
        EXPECT_TRUE(keyed.IsDirty());
        EXPECT_EQ(-1, keyed.GetLength(Key("B")));
        keyed.SetBytes(Key("C"), "c", 1);
    }
    EXPECT_EQ(PlainTable(2, {{kHashC, 0, 1}}, {'c'}), Read("Cleared.zth"));
}

TEST_F(KeyedRecordFileTest, VersionOneLoadsAndSavesAsVersionTwo)
{
    const Bytes v1 = PlainTable(1, {{kHashA, 0, 2}, {kHashB, 2, 1}}, {'a', 'a', 'b'});
    EXPECT_EQ(0x8B, v1[8]);  // entry fields are little-endian: hash A lowest byte first
    File file = Write("Old.zth", v1);
    {
        KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
        ASSERT_EQ(2u, keyed.EntryCount());
        char b = 0;
        // B sits at offset 2; read in the wrong byte order its offset would be 0x02000000, far
        // outside the area.
        EXPECT_TRUE(keyed.GetBytes(Key("B"), &b, 1));
        EXPECT_EQ('b', b);
        keyed.SetBytes(Key("C"), "c", 1);
    }
    // The save writes the entries that came from version 1 in the new byte order too, so the file
    // does not end up with both.
    EXPECT_EQ(PlainTable(2, {{kHashA, 0, 2}, {kHashB, 2, 1}, {kHashC, 3, 1}}, {'a', 'a', 'b', 'c'}), Read("Old.zth"));
}

// Every malformed file loads as an empty object, without reading or allocating
// past what the file holds.
TEST_F(KeyedRecordFileTest, MalformedFilesLoadEmpty)
{
    // Eight bytes that claim 0xFFFFFFFF entries; a reader that made room for the count before
    // checking the file size would ask for a huge block.
    Bytes hugeCount = PlainTable(2, {}, {});
    PutU32BE(hugeCount, 4, 0xFFFFFFFF);
    Bytes cutEntry = PlainTable(2, {{kHashA, 0, 1}}, {});
    // The head announces one entry, but only 6 of its 12 bytes are there.
    cutEntry.resize(8 + 6);
    // Room for the header up to 78 and one record entry, so the offset can be read but leads
    // nowhere.
    Bytes wrappedFar(78 + 8, 0);
    PutU32BE(wrappedFar, 64, FourCC('Y', 'r', 'm', 'x'));
    PutU32BE(wrappedFar, 78, 0x7FFFFFF0);  // record 0 far past the end
    // Ends before the record count at 76, yet includes the code at 64 that is found in wrapped
    // files.
    Bytes wrappedCut(75, 0);
    PutU32BE(wrappedCut, 64, FourCC('Y', 'r', 'm', 'x'));  // no room for record 0's offset

    struct Case {
        const char* name;
        int flags;
        Bytes bytes;
    };
    // In the case of the last value past the area, B would end at 2 + 3 = 5 while there are 3
    // bytes; the whole table is then refused, A included. In the wrapping case 0xFFFFFFF0 + 0x20
    // gives 0x10 in 32 bits, so the end alone does not show the fault.
    const Case cases[] = {
        {"empty file", kPlain, {}},
        {"version only", kPlain, {0, 0, 0, 2}},
        {"version 3", kPlain, PlainTable(3, {}, {})},
        {"version 0", kPlain, PlainTable(0, {}, {})},
        {"count beyond the file", kPlain, hugeCount},
        {"entry cut short", kPlain, cutEntry},
        {"last value past the area", kPlain, PlainTable(2, {{kHashA, 0, 2}, {kHashB, 2, 3}}, {'a', 'a', 'b'})},
        {"last value wraps around", kPlain, PlainTable(2, {{kHashA, 0xFFFFFFF0, 0x20}}, {'a'})},
        {"wrapped, table past the end", kWrapped, wrappedFar},
        {"wrapped, record list cut", kWrapped, wrappedCut},
        {"short plain file read as wrapped, value cut", kWrapped, PlainTable(2, {{kHashA, 0, 9}}, {'a'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file = Write("Bad.kz", c.bytes);
        // The writable flag is taken away, so destroying the object cannot replace the damaged
        // file.
        KeyedRecordFile keyed(file, kSidecarType, c.flags & ~kKeyedWritable, kCreator);
        EXPECT_EQ(0u, keyed.EntryCount());
        EXPECT_EQ(0u, keyed.ValueBytes());
        EXPECT_EQ(-1, keyed.GetLength(Key("A")));
        // Bytes that hold no table are damage to keep aside; no bytes are nothing.
        EXPECT_EQ(keyed.IsUnreadable(), !c.bytes.empty());
    }
    // A missing file is the normal state before the first save and must not be reported as damage.
    KeyedRecordFile missing(m_folder.FileNamed("Missing.kz"), kSidecarType, kWrapped, kCreator);
    EXPECT_FALSE(missing.IsUnreadable());
    KeyedRecordFile sound(Write("Sound.kz", PlainTable(2, {{kHashA, 0, 1}}, {'a'})), kSidecarType, kPlain, kCreator);
    EXPECT_FALSE(sound.IsUnreadable());
}

TEST_F(KeyedRecordFileTest, WrappedFlagReadsPlainFilesToo)
{
    File file = Write("Plain.kz", PlainTable(2, {{kHashA, 0, 1}}, {'a'}));
    // The flag describes how to write. A reader that has it set must still accept a table without
    // the header around it.
    KeyedRecordFile keyed(file, kSidecarType, kKeyedWrapped, kCreator);
    EXPECT_EQ(1, keyed.GetLength(Key("A")));
}

// An entry that points outside the value area is dropped when the file is read:
// it reads as absent, its key can be set anew, and it is not written back, so the
// saved file loads with every readable value.
TEST_F(KeyedRecordFileTest, EntriesOutsideTheValueAreaReadAsAbsent)
{
    // The area has 2 bytes. A and D start beyond it, and for B 0xFFFFFFFF + 2 wraps around to 1,
    // which looks like an end inside the area. C comes last and fits, so the table is accepted and
    // just the other three are dropped.
    const Bytes lying = PlainTable(2, {{kHashA, 100, 4}, {kHashB, 0xFFFFFFFF, 2}, {kHashD, 50, 1}, {kHashC, 0, 2}}, {'c', 'c'});
    File file = Write("Lying.zth", lying);
    {
        KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
        ASSERT_EQ(1u, keyed.EntryCount());
        u8 buffer[4] = {};
        EXPECT_FALSE(keyed.GetBytes(Key("A"), buffer, 4));
        ByteArray* bytes = nullptr;
        EXPECT_FALSE(keyed.GetByteArray(Key("B"), bytes));
        String* text = nullptr;
        EXPECT_FALSE(keyed.GetString(Key("A"), text));
        // The pointer is still the null it was given, since GetString does not touch it on
        // failure.
        EXPECT_EQ(nullptr, text);
        EXPECT_EQ(-1, keyed.GetLength(Key("B")));
        EXPECT_EQ(2, keyed.GetLength(Key("C")));

        // A counts as a new key here: it is appended behind C at offset 2, and its old place in
        // the table is not used again.
        keyed.SetBytes(Key("A"), "aaa", 3);
        // B was dropped on loading, so there is nothing to remove.
        EXPECT_FALSE(keyed.Remove(Key("B")));
        EXPECT_EQ(3, keyed.GetLength(Key("A")));
    }
    EXPECT_EQ(PlainTable(2, {{kHashC, 0, 2}, {kHashA, 2, 3}}, {'c', 'c', 'a', 'a', 'a'}), Read("Lying.zth"));
}

// Values that overlap or lie out of entry order are rebuilt in entry order when
// the file is read, so changing one value can never move or overwrite another.
// Only a second entry of a key loses a value on the way, and says so.
TEST_F(KeyedRecordFileTest, TablesOutOfOrderAreRebuiltWhenRead)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        Bytes values;
        bool lost;
    } cases[] = {
        {"overlapping", {{kHashA, 0, 4}, {kHashB, 2, 4}, {kHashC, 6, 2}}, {'a', 'a', 'b', 'b', 'b', 'b', 'c', 'c'}, false},
        {"out of order", {{kHashA, 6, 2}, {kHashB, 2, 4}, {kHashC, 0, 2}}, {'c', 'c', 'b', 'b', 'b', 'b', 'a', 'a'}, false},
        {"a key twice", {{kHashA, 4, 2}, {kHashB, 0, 4}, {kHashA, 0, 2}, {kHashC, 6, 2}},
         {'b', 'b', 'b', 'b', 'a', 'a', 'c', 'c'}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file = Write("Order.zth", PlainTable(2, c.entries, c.values));
        // Holds the values of A, B and C in that order, so index 1 below is B.
        std::vector<Bytes> before;
        {
            KeyedRecordFile keyed(file, kThemeType, kKeyedWritable, kCreator);
            EXPECT_EQ(keyed.LostValues(), c.lost);
            for (const char* key : {"A", "B", "C"}) {
                const int length = keyed.GetLength(Key(key));
                // An absent key has length -1, which must not be turned into a size.
                Bytes value(length > 0 ? std::size_t(length) : 0);
                if (length > 0)
                    keyed.GetBytes(Key(key), value.data(), u32(length));
                before.push_back(value);
            }
            // A grows in front of B and C shrinks behind it; if the values still shared bytes, B
            // would be damaged here.
            keyed.SetBytes(Key("A"), "AAAAAA", 6);
            keyed.SetBytes(Key("C"), "C", 1);
        }
        KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
        // Six bytes are enough for B, which has 4 in every case; the buffer is then cut to the
        // earlier length for the comparison.
        Bytes b(6);
        ASSERT_TRUE(keyed.GetBytes(Key("B"), b.data(), u32(before[1].size())));
        b.resize(before[1].size());
        EXPECT_EQ(b, before[1]) << "B kept its value";
        EXPECT_EQ(6, keyed.GetLength(Key("A")));
        EXPECT_EQ(1, keyed.GetLength(Key("C")));
    }
}

// An entry whose value lies outside the area reads as absent, and must stay so
// when other values grow: kept in the table, growth would bring it inside, over
// the values of other keys.
TEST_F(KeyedRecordFileTest, StrayEntriesStayAbsentWhenOtherValuesGrow)
{
    // B claims eight bytes of a four-byte area; A and C lie in order after it.
    File file = Write("Stray.zth", PlainTable(2, {{kHashB, 0, 8}, {kHashA, 0, 2}, {kHashC, 2, 2}}, {'a', 'a', 'c', 'c'}));
    {
        KeyedRecordFile keyed(file, kThemeType, kKeyedWritable, kCreator);
        EXPECT_EQ(-1, keyed.GetLength(Key("B")));
        // Dropping an entry that cannot be read counts as a loss, the same as a second entry for
        // one key.
        EXPECT_TRUE(keyed.LostValues());
        // A grows by 4, so the area goes from 4 to 8 bytes. The 8 bytes that B claimed from offset
        // 0 would now fit exactly and cover A and C.
        keyed.SetBytes(Key("A"), "AAAAAA", 6);
        EXPECT_EQ(-1, keyed.GetLength(Key("B"))) << "in memory";
    }
    KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
    EXPECT_EQ(-1, keyed.GetLength(Key("B"))) << "after the save";
    // The mark belongs to the loading of one file and is not carried over: the saved table has no
    // entry for B any more.
    EXPECT_FALSE(keyed.LostValues()) << "the file written holds what it says";
    u8 c[2] = {};
    ASSERT_TRUE(keyed.GetBytes(Key("C"), c, 2));
    // C moved from offset 2 to 6 and must have kept its bytes.
    EXPECT_EQ('c', c[0]);
}

TEST_F(KeyedRecordFileTest, ReadOnlyObjectsNeverWrite)
{
    const Bytes original = PlainTable(2, {{kHashA, 0, 1}}, {'a'});
    File file = Write("ReadOnly.zth", original);
    {
        KeyedRecordFile keyed(file, kThemeType, 0, kCreator);
        keyed.SetBytes(Key("A"), "changed", 7);
        EXPECT_TRUE(keyed.IsDirty());
        // Save answers true although it writes nothing, so on a read-only object the result does
        // not mean that the changes are on disk. The destructor that runs next must not write
        // either.
        EXPECT_TRUE(keyed.Save());
    }
    EXPECT_EQ(original, Read("ReadOnly.zth"));
}

// Sidecars are hidden files: a later save must replace the hidden file it made.
TEST_F(KeyedRecordFileTest, HiddenFilesCanBeSavedAgain)
{
    File file = m_folder.FileNamed("Hidden.kz");
    // The object lives for one round, so the second round opens the file that the first one made,
    // and stores the round number as the value.
    for (u8 round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        KeyedRecordFile keyed(file, kSidecarType, kWrapped | kKeyedHidden, kCreator);
        keyed.SetBytes(Key("A"), &round, 1);
        EXPECT_TRUE(keyed.Save());
    }
    // Opened without the hidden and writable flags: reading does not depend on how the file was
    // marked when it was made.
    KeyedRecordFile keyed(file, kSidecarType, kKeyedWrapped, kCreator);
    u8 value = 0;
    EXPECT_TRUE(keyed.GetBytes(Key("A"), &value, 1));
    // A 1 here would mean that the second save reported success but left the first file in place.
    EXPECT_EQ(2, value);
}

TEST_F(KeyedRecordFileTest, SaveReplacesALeftoverTemporaryFile)
{
    // Stands for the remains of a save that was broken off. Create refuses an existing file, so
    // unless the save clears it away, this file would block every later one.
    File leftover = Write("Left.zth.tmp", {1, 2, 3});
    File file = m_folder.FileNamed("Left.zth");
    {
        KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
        keyed.SetBytes(Key("A"), "a", 1);
        EXPECT_TRUE(keyed.Save());
    }
    EXPECT_EQ(PlainTable(2, {{kHashA, 0, 1}}, {'a'}), Read("Left.zth"));
    EXPECT_FALSE(leftover.Exists());
}

// A save that cannot complete keeps the old file whole and the object dirty, so a
// later save can still write the changes.
TEST_F(KeyedRecordFileTest, FailedSaveKeepsTheOldFile)
{
    const Bytes original = PlainTable(2, {{kHashA, 0, 1}}, {'a'});
    File file = Write("Keep.zth", original);
    File blocker = m_folder.FileNamed("Keep.zth.tmp");
    // A folder under the temporary name keeps the save from making its file there. File::Delete
    // can remove a folder of plain files, so the check on inside below shows that the save does
    // not clear such a folder away.
    blocker.CreateFolder();
    File inside(blocker, Key("occupant"));
    ASSERT_TRUE(WriteBytes(inside, {7}));

    // Not in an inner block: the same object must survive the failed save and try again.
    KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
    keyed.SetBytes(Key("B"), "b", 1);
    EXPECT_FALSE(keyed.Save());
    EXPECT_TRUE(keyed.IsDirty());
    EXPECT_EQ(original, Read("Keep.zth"));
    EXPECT_TRUE(inside.Exists());

    // The file goes first and then the empty folder, which frees the temporary name for the second
    // try.
    inside.Delete();
    blocker.Delete();
    EXPECT_TRUE(keyed.Save());
    EXPECT_FALSE(keyed.IsDirty());
    // Both the key from the old file and the one added before the failure are there.
    EXPECT_EQ(2u, TableEntries(Read("Keep.zth"), 0).size());
}

TEST_F(KeyedRecordFileTest, FailedRenameLeavesNoTemporaryFile)
{
    // Here the target itself is a folder, so the temporary file can be written and the failure
    // comes at the last step, the rename. The save must then remove the file it has made.
    File folder = m_folder.FileNamed("Taken.zth");
    folder.CreateFolder();
    File inside(folder, Key("occupant"));
    ASSERT_TRUE(WriteBytes(inside, {7}));

    KeyedRecordFile keyed(folder, kThemeType, kPlain, kCreator);
    keyed.SetBytes(Key("A"), "a", 1);
    EXPECT_FALSE(keyed.Save());
    EXPECT_TRUE(keyed.IsDirty());
    EXPECT_FALSE(m_folder.FileNamed("Taken.zth.tmp").Exists());
    EXPECT_TRUE(inside.Exists());
    // The object is still dirty and writable, so its destructor will try to save once more after
    // the folder has been removed.
    inside.Delete();
    folder.Delete();
}

TEST_F(KeyedRecordFileTest, SaveIntoAMissingFolderFails)
{
    // The folder is named but not created. The save reports failure and does not make the folder,
    // so a caller has to see to it beforehand.
    File folder = m_folder.FileNamed("nowhere");
    File file(folder, Key("Lost.zth"));
    KeyedRecordFile keyed(file, kThemeType, kPlain, kCreator);
    keyed.SetBytes(Key("A"), "a", 1);
    EXPECT_FALSE(keyed.Save());
    EXPECT_TRUE(keyed.IsDirty());
    EXPECT_FALSE(file.Exists());
}

}  // namespace
