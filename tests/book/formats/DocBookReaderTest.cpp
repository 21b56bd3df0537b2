/*
 * Checks that a text record comes out the same whatever was read before it. For each case a book
 * is built in memory, sometimes spoiled, saved, and read by fresh readers in three orders:
 * backwards, from first to last, and from the middle with a wrap to the start. The backwards
 * results are the baseline the others must equal in result code, text and measured length.
 * Unspoiled books must also join up to the source text.
 */
#include "book/formats/DocBookReader.h"

#include "book/formats/BookStatus.h"
#include "foundation/ByteArray.h"
#include "foundation/ZdbFile.h"
#include "tests/book/formats/BookFiles.h"
#include "tools/bookwriter/ProseText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kEntryList = 78;  // the first record entry; its offset comes first

// Writes the high half first, the order in which OffsetOf reads it back. For record 4 the entry
// starts at 78 + 8 * 4 = 110, so offset 10 stores 0 at 110 and 10 at 112.
void PokeOffset(Bytes& bytes, u32 record, u32 offset)
{
    PokeU16(bytes, kEntryList + 8 * record, u16(offset >> 16));
    PokeU16(bytes, kEntryList + 8 * record + 2, u16(offset));
}

u32 OffsetOf(const Bytes& bytes, u32 record)
{
    const u8* p = bytes.data() + kEntryList + 8 * record;
    // Each byte is widened before the shift, since a plain u8 promotes to int and 0x80 or more
    // shifted by 24 would not fit.
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

struct Read {
    int result = 0;
    std::string text;
    u32 measured = 0;
    int measureResult = 0;
};

// Every text record through a reader of its own, asked for in the given order.
std::vector<Read> ReadAll(const File& file, const std::vector<u16>& order)
{
    DocBookReader reader(new ZdbFile(file));
    // Indexed by record number, not by position in the order, so results from different orders
    // compare directly.
    std::vector<Read> reads(reader.RecordCount());
    for (u16 n : order) {
        ByteArray bytes;
        reads[n].result = reader.ReadTextRecord(bytes, n);
        reads[n].text.assign(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength());
    }
    // Measuring waits for a second pass so that no measure call comes between two reads and
    // disturbs the sequence under test.
    for (u16 n : order)
        reads[n].measureResult = reader.MeasureStreamRecord(n, &reads[n].measured);
    return reads;
}

TEST(DocBookReaderTest, RecordsReadInOrderInBlocksMatchRecordsReadAlone)
{
    struct Case {
        const char* name;
        u32 textLength;
        u32 recordSize;
        u16 compression;
        // Breaks the built database; the records it spoils read as they would alone.
        void (*spoil)(Bytes& bytes, std::vector<ZdbRecord>& records);
        // Set when spoil edits the records, which reach the file only through a second build. It
        // must stay false when spoil edits the bytes, as that build would overwrite them.
        bool rebuild;
    } cases[] = {
        {"compressed, more records than one block holds", 300000, 4096, 2, nullptr, false},
        {"plain", 100000, 4096, 1, nullptr, false},
        {"plain records larger than a block", 360000, 70001, 1, nullptr, false},
        {"a record whose code refers before its start", 40000, 4096, 2,
         [](Bytes&, std::vector<ZdbRecord>& records) { records[3].bytes.insert(records[3].bytes.begin(), {0x80, 0x08}); },
         true},
        // Record 3 becomes empty and record 4 begins inside the header.
        {"a record entry that points back into the header", 300000, 4096, 2,
         [](Bytes& bytes, std::vector<ZdbRecord>&) { PokeOffset(bytes, 4, 10); }, false},
        {"a file cut inside its last records", 40000, 4096, 2,
         [](Bytes& bytes, std::vector<ZdbRecord>&) { bytes.resize(OffsetOf(bytes, 8) + 300); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocBookSource source{"Blocks", ProseText(c.textLength, 7), c.recordSize, c.compression};
        std::vector<ZdbRecord> records = DocBookRecords(source);
        Bytes bytes = BuildZdb("Blocks", kTypeDocBook, kCreatorDocBook, records);
        if (c.spoil) {
            c.spoil(bytes, records);
            if (c.rebuild)
                bytes = BuildZdb("Blocks", kTypeDocBook, kCreatorDocBook, records);
        }
        std::unique_ptr<File> file = SaveTestBook(bytes);
        const u16 count = DocBookReader(new ZdbFile(*file)).RecordCount();
        ASSERT_GT(count, 4);
        std::vector<u16> inOrder(count);
        for (u16 n = 0; n < count; ++n)
            inOrder[n] = n;
        // Backwards, no record follows the one read before it, so each is read alone.
        std::vector<u16> backwards(inOrder.rbegin(), inOrder.rend());
        // In order from the middle, then a jump back to the start.
        std::vector<u16> rotated(inOrder);
        // With ten records this gives 5 to 9, then 0 to 4.
        std::rotate(rotated.begin(), rotated.begin() + count / 2, rotated.end());

        const std::vector<Read> alone = ReadAll(*file, backwards);
        for (const std::vector<u16>* order : {&inOrder, &rotated}) {
            const std::vector<Read> reads = ReadAll(*file, *order);
            for (u16 n = 0; n < count; ++n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(reads[n].result, alone[n].result);
                // A mismatch reports just false, where EXPECT_EQ would print both long texts.
                EXPECT_TRUE(reads[n].text == alone[n].text);
                EXPECT_EQ(reads[n].measureResult, alone[n].measureResult);
                EXPECT_EQ(reads[n].measured, alone[n].measured);
            }
        }
        // Spoiled books need only agree across orders, as some of their records may fail.
        if (!c.spoil) {
            std::string text;
            for (const Read& read : alone) {
                EXPECT_EQ(read.result, 0);
                text += read.text;
            }
            EXPECT_TRUE(text == source.text);
        }
    }
}

}  // namespace
