/*
 * Checks how a book's reading state (page, offset, window position and page size) is stored in and
 * read from a keyed sidecar, and how page sizes are clamped. Put and PutInt write raw bytes, so
 * ReadReadingState is tested without relying on WriteReadingState; Stored fetches raw bytes, so
 * the writer is tested without relying on the reader. The file tests work on a real file inside a
 * temporary folder that Scratch owns. A sidecar is opened anew for each case and after each write.
 */
#include "reader/model/ReadingState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "tests/foundation/TestFolder.h"

namespace {

using Bytes = std::vector<u8>;

void Put(KeyedRecordFile& sidecar, const char* key, const Bytes& bytes)
{
    sidecar.SetBytes(String(key, kCodePageHandheld), bytes.data(), u32(bytes.size()));
}

void PutInt(KeyedRecordFile& sidecar, const char* key, int value)
{
    // Converting to unsigned first keeps the shifts well defined for negative values: -20 becomes
    // 0xFFFFFFEC and is stored as EC FF FF FF.
    const u32 v = u32(value);
    Put(sidecar, key, Bytes{u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)});
}

Bytes Stored(const KeyedRecordFile& sidecar, const char* key)
{
    const String k(key, kCodePageHandheld);
    const int length = sidecar.GetLength(k);
    // A length of zero or less gives an empty vector, and GetBytes is then not called.
    Bytes bytes(length > 0 ? std::size_t(length) : 0);
    if (length > 0)
        sidecar.GetBytes(k, bytes.data(), u32(length));
    return bytes;
}

// The folder must be declared before the file, because members are initialised in declaration
// order and the file's path comes from the folder.
struct Scratch {
    Scratch() : folder("state"), file(folder.FileNamed("book.kz")) {}
    std::unique_ptr<KeyedRecordFile> Open()
    {
        return std::unique_ptr<KeyedRecordFile>(
            new KeyedRecordFile(file, FourCC('V', 'k', 'k', 'z'), kKeyedWritable | kKeyedWrapped, 0));
    }
    TestFolder folder;
    File file;
};

const Size kDefault{378, 504};

}  // namespace

TEST(ReadingStateTest, ReadsEachKeyWithItsFallback)
{
    struct Case {
        const char* name;
        std::function<void(KeyedRecordFile&)> write;
        int pageCount;
        int page;
        u32 offset;
        bool hasPosition;
        Size pageSize;
    } cases[] = {
        {"nothing stored", [](KeyedRecordFile&) {}, 10, 0, 0, false, kDefault},
        {"all stored",
         [](KeyedRecordFile& s) {
             PutInt(s, "CurrentPage", 4);
             // 70000 does not fit in 16 bits; an offset cut to 16 bits would come back as 4464.
             PutInt(s, "CurrentOffset", 70000);
             PutInt(s, "ReaderPosX", -20);
             PutInt(s, "ReaderPosY", 30);
             PutInt(s, "ReaderPageWidth", 400);
             PutInt(s, "ReaderPageHeight", 500);
         },
         10, 4, 70000, true, Size(400, 500)},
        {"older window size less the margins",
         [](KeyedRecordFile& s) {
             // The older keys hold the whole window, and 160 is taken off each dimension: 760 -
             // 160 = 600 and 700 - 160 = 540.
             PutInt(s, "ReaderWidth", 760);
             PutInt(s, "ReaderHeight", 700);
         },
         10, 0, 0, false, Size(600, 540)},
        {"the page size wins over the older window size",
         [](KeyedRecordFile& s) {
             // Each dimension is settled by itself. The width comes from the newer key as it
             // stands, 300, while the height has neither key and falls back to 504.
             PutInt(s, "ReaderWidth", 760);
             PutInt(s, "ReaderPageWidth", 300);
         },
         10, 0, 0, false, Size(300, 504)},
        {"a negative page becomes 0", [](KeyedRecordFile& s) { PutInt(s, "CurrentPage", -5); }, 10, 0, 0, false, kDefault},
        {"a page past the table becomes the last", [](KeyedRecordFile& s) { PutInt(s, "CurrentPage", 99); }, 10, 9, 0,
         false, kDefault},
        {"no page known yet", [](KeyedRecordFile& s) { PutInt(s, "CurrentPage", 7); }, 0, 0, 0, false, kDefault},
        {"one coordinate is no position", [](KeyedRecordFile& s) { PutInt(s, "ReaderPosX", 5); }, 10, 0, 0, false,
         kDefault},
        {"values of the wrong length count as absent",
         [](KeyedRecordFile& s) {
             // A number must be exactly four bytes long; one, five and zero bytes each lead to the
             // fallback instead of a partial value.
             Put(s, "CurrentPage", Bytes{3});
             Put(s, "CurrentOffset", Bytes{1, 2, 3, 4, 5});
             Put(s, "ReaderPageWidth", Bytes{});
         },
         10, 0, 0, false, kDefault},
    };
    Scratch scratch;
    ASSERT_TRUE(scratch.folder.IsReady());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left by the previous case would hide a missing fallback. For the first case there
        // may be no file yet, so the result is not checked.
        scratch.file.Delete();
        auto sidecar = scratch.Open();
        c.write(*sidecar);
        ReadingState state;
        ReadReadingState(*sidecar, c.pageCount, kDefault, state);
        EXPECT_EQ(state.currentPage, c.page);
        EXPECT_EQ(state.currentOffset, c.offset);
        EXPECT_EQ(state.hasPosition, c.hasPosition);
        EXPECT_EQ(state.pageSize.width, c.pageSize.width);
        EXPECT_EQ(state.pageSize.height, c.pageSize.height);
    }
}

// Written little-endian whatever the machine, through the file on disk and back.
TEST(ReadingStateTest, RoundTripsByteForByte)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.folder.IsReady());
    ReadingState written;
    // -1 is the left side of a spread whose right side is page 0. It is not kept: the file holds
    // 0, and 0 is what comes back.
    written.currentPage = -1;
    written.currentOffset = 0x01020304;
    written.hasPosition = true;
    written.position = Point(-2, 0x0506);
    written.pageSize = Size(600, 0x0708);
    {
        // The inner scope destroys this sidecar before the next Open, so the bytes checked below
        // come from the file and not from the writer's memory.
        auto sidecar = scratch.Open();
        WriteReadingState(*sidecar, written);
    }
    auto sidecar = scratch.Open();
    EXPECT_EQ(Stored(*sidecar, "CurrentPage"), (Bytes{0, 0, 0, 0})) << "the blank left page is stored as 0";
    EXPECT_EQ(Stored(*sidecar, "CurrentOffset"), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(Stored(*sidecar, "ReaderPosX"), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Stored(*sidecar, "ReaderPosY"), (Bytes{6, 5, 0, 0}));
    // 600 is 0x0258, so the low byte 0x58 comes first, then 2.
    EXPECT_EQ(Stored(*sidecar, "ReaderPageWidth"), (Bytes{0x58, 2, 0, 0}));
    EXPECT_EQ(Stored(*sidecar, "ReaderPageHeight"), (Bytes{8, 7, 0, 0}));
    ReadingState read;
    ReadReadingState(*sidecar, 10, kDefault, read);
    EXPECT_EQ(read.currentPage, 0);
    EXPECT_EQ(read.currentOffset, written.currentOffset);
    EXPECT_TRUE(read.hasPosition);
    EXPECT_EQ(read.position.x, -2);
    EXPECT_EQ(read.position.y, 0x0506);
    EXPECT_EQ(read.pageSize.width, 600);
    EXPECT_EQ(read.pageSize.height, 0x0708);
}

TEST(ReadingStateTest, PageSizesAreKeptBetweenTheMinimumAndTheMaximum)
{
    const Size minimum(158, 148);
    const Size maximum(864, 578);
    struct Case {
        Size page;
        Size expected;
    } cases[] = {
        {Size(400, 500), Size(400, 500)},
        {Size(0x7FFFFFFF, 0x7FFFFFFF), maximum},
        {Size(-600, 3), minimum},
        {Size(100, 5000), Size(158, 578)},
    };
    for (const Case& c : cases) {
        // Width and height are clamped independently: 100 by 5000 is too narrow and too tall, and
        // gives the minimum width 158 with the maximum height 578.
        const Size got = ClampPageSize(c.page, minimum, maximum);
        EXPECT_EQ(got.width, c.expected.width) << c.page.width;
        EXPECT_EQ(got.height, c.expected.height) << c.page.height;
    }
    // Here the maximum lies below the minimum. The minimum has the last word: 400 is cut to 20 and
    // then raised to 158.
    const Size tiny = ClampPageSize(Size(400, 400), minimum, Size(20, 20));
    EXPECT_EQ(tiny.width, 158) << "a work area smaller than the minimum gives the minimum";
    EXPECT_EQ(tiny.height, 148);
}
