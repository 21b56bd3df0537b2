/*
 * Checks that a stream over separate records behaves as one continuous text with byte positions:
 * mapping, reading, peeking, viewing, searching and error reporting. A test fills a MemorySource,
 * sets its failure or size-table fields, builds a RecordStream on it and compares the answers with
 * bytes it worked out itself. The source's read counter shows whether a record was fetched again
 * or answered from what the stream kept. The codes 7 and 9 come from the source alone, so seeing
 * one in a result shows that the source's own error reached the caller unchanged.
 */
#include "book/formats/RecordStream.h"

#include "book/formats/TextRecordSource.h"
#include "foundation/ByteArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records held in memory; optionally a size table that may lie, and records that fail.
class MemorySource final : public TextRecordSource {
public:
    explicit MemorySource(std::vector<std::string> records)
        : m_records(std::move(records))
    {
    }

    // Used only while hasStoredSizes is set; otherwise the source reports no table. The entries
    // need not match the real record lengths.
    std::vector<u32> storedSizes;
    bool hasStoredSizes = false;
    // Minus one matches no record, since indexes arrive as u16 and cannot be negative.
    int failingRecord = -1;
    int unmeasurableRecord = -1;
    // Counts each attempt to fetch a record, failed ones included. Measuring and size-table calls
    // leave it alone.
    u32 reads = 0;

    u16 StreamRecordCount() override { return u16(m_records.size()); }
    int ReadStreamRecord(u16 index, ByteArray& bytes) override
    {
        ++reads;
        // A reader that fails part-way may leave a piece of the record behind.
        if (index == failingRecord) {
            bytes.SetByteLength(0, false);
            bytes.AppendBytes("partial", 7);
            return 7;
        }
        // at() throws on a bad index, so a stream that asks for a record past the end fails the
        // test instead of reading stray memory.
        const std::string& r = m_records.at(index);
        bytes.SetByteLength(0, false);
        if (!r.empty())
            bytes.AppendBytes(r.data(), u32(r.size()));
        return 0;
    }
    int MeasureStreamRecord(u16 index, u32* size) override
    {
        // The size is left unwritten on this path, so the caller has only the error code to go by.
        if (index == unmeasurableRecord)
            return 9;
        *size = u32(m_records.at(index).size());
        return 0;
    }
    bool ReadStoredSizes(u32* sizes, u16 count) override
    {
        if (!hasStoredSizes)
            return false;
        // A table shorter than the record count is padded with zeros, and surplus entries are
        // ignored.
        for (u16 i = 0; i < count; ++i)
            sizes[i] = i < storedSizes.size() ? storedSizes[i] : 0;
        return true;
    }

private:
    std::vector<std::string> m_records;
};

// Repeats a run of 20 consecutive characters, so a read that is off by anything but a multiple of
// 20 gives different text. Filled(4096, 'a') runs from a to t, then starts again.
std::string Filled(std::size_t n, char first)
{
    std::string s(n, '.');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = char(first + i % 20);
    return s;
}

// Returns an empty string both on an error and on a successful read of nothing, so a caller who
// must tell them apart passes result. The outcome of Seek is dropped: for a position beyond the
// end the read would start wherever the stream already stood.
std::string ReadAt(RecordStream& stream, u32 position, u32 count, int* result = nullptr)
{
    std::string out(count, '\0');
    stream.Seek(position);
    u32 length = count;
    int r = stream.Read(&out[0], &length);
    if (result)
        *result = r;
    // Read writes the count it delivered back into length, so a read cut short at the end of the
    // text shrinks the string to match.
    out.resize(r == 0 ? length : 0);
    return out;
}

// The text is 4096 + 4096 + 100 = 8292 bytes long, with records starting at 0, 4096 and 8192. The
// fixture holds the source and not the stream, so a test can set up a failure before it builds its
// stream.
class ThreeRecords : public ::testing::Test {
protected:
    ThreeRecords()
        : source({Filled(4096, 'a'), Filled(4096, 'A'), Filled(100, '0')})
    {
    }
    MemorySource source;
};

TEST_F(ThreeRecords, MapsPositionsToRecords)
{
    RecordStream stream(source);
    EXPECT_EQ(stream.Size(), 8292u);
    EXPECT_EQ(stream.RecordStart(1), 4096u);
    EXPECT_EQ(stream.RecordStart(2), 8192u);
    // One past the last record is a valid argument and gives the end of the text.
    EXPECT_EQ(stream.RecordStart(3), 8292u);
    // The edges matter here: 4095 is the last byte of record 0 and 4096 the first of record 1. The
    // end position and anything beyond it fall to the last record.
    struct {
        u32 position;
        u16 record;
    } cases[] = {{0, 0}, {4095, 0}, {4096, 1}, {8191, 1}, {8192, 2}, {8291, 2}, {8292, 2}, {0xFFFFFFFFu, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(stream.RecordIndexAt(c.position), c.record);
    }
    // PositionOf counts records from one and takes 0 as the first as well, unlike RecordStart,
    // which counts from zero. Record 3 at offset 25 therefore lies at 8192 + 25 = 8217.
    EXPECT_EQ(stream.PositionOf(0, 7), 7u);
    EXPECT_EQ(stream.PositionOf(1, 25), 25u);
    EXPECT_EQ(stream.PositionOf(3, 25), 4096u + 4096u + 25u);
}

TEST_F(ThreeRecords, ReadsAcrossRecordsAndKeepsTheLastOne)
{
    RecordStream stream(source);
    const std::string whole = Filled(4096, 'a') + Filled(4096, 'A') + Filled(100, '0');
    // Takes the last six bytes of record 0 and the first four of record 1, which leaves record 1
    // as the latest one fetched.
    EXPECT_EQ(ReadAt(stream, 4090, 10), whole.substr(4090, 10));
    EXPECT_EQ(stream.Tell(), 4100u);
    u32 reads = source.reads;
    EXPECT_EQ(ReadAt(stream, 4100, 20), whole.substr(4100, 20));
    EXPECT_EQ(source.reads, reads) << "record 1 stays cached";
    // Beyond the end a read is cut to what is there.
    EXPECT_EQ(ReadAt(stream, 8280, 100), whole.substr(8280));
    EXPECT_TRUE(stream.AtEnd());
    // Starts at a value no read returns here, so the 0 below proves that reading at the very end
    // succeeds with no bytes.
    int result = -1;
    EXPECT_EQ(ReadAt(stream, 8292, 5, &result), "");
    EXPECT_EQ(result, 0);
}

TEST_F(ThreeRecords, SeeksOnlyWithinTheText)
{
    RecordStream stream(source);
    EXPECT_EQ(stream.Seek(8292), 0);
    EXPECT_TRUE(stream.AtEnd());
    stream.Seek(100);
    // Seeking past the end reports success but does not move, so callers learn of it only through
    // Tell.
    EXPECT_EQ(stream.Seek(8293), 0);
    EXPECT_EQ(stream.Tell(), 100u);
}

TEST_F(ThreeRecords, ReadsEachRecordOnceWhenReadInOrder)
{
    RecordStream stream(source);
    // Clears whatever building the stream may have fetched, so the count covers the loop alone.
    source.reads = 0;
    char buffer[300];
    while (!stream.AtEnd()) {
        // Must be set again on each pass because Read overwrites it. As 300 does not divide 4096,
        // some reads straddle two records.
        u32 length = sizeof buffer;
        ASSERT_EQ(stream.Read(buffer, &length), 0);
    }
    EXPECT_EQ(source.reads, 3u);
}

// Windows of 16 KiB sliding forward a page at a time over records of 4 KiB, as
// a paragraph read from each page start scans them.
TEST(RecordStreamTest, SlidingWindowsReadEachRecordOnce)
{
    std::vector<std::string> records;
    std::string whole;
    for (int i = 0; i < 8; ++i) {
        records.push_back(Filled(4096, char('A' + i)));
        whole += records.back();
    }
    MemorySource source(records);
    RecordStream stream(source);
    // A window can touch five records: at 1000 it covers bytes 1000 to 17383, which are records 0
    // to 4. Going back to 1000 afterwards needs record 0 again, so the total of eight reads holds
    // only if all five are still kept.
    for (u32 at = 0; at + 16384 <= stream.Size(); at += 1000) {
        SCOPED_TRACE(at);
        ASSERT_EQ(ReadAt(stream, at, 16384), whole.substr(at, 16384));
        // The layout goes back to the page start before reading on.
        ASSERT_EQ(ReadAt(stream, at, 10), whole.substr(at, 10));
    }
    EXPECT_EQ(source.reads, 8u);
}

// Every record kept is dropped in turn by a record that then fails: neither the
// failed record nor the one it displaced may be answered from what the failure
// left behind.
TEST(RecordStreamTest, FailedReadIsNeverKept)
{
    std::vector<std::string> records;
    std::string whole;
    for (int i = 0; i < 10; ++i) {
        records.push_back(Filled(100, char('a' + i)));
        whole += records.back();
    }
    for (u32 failing = 0; failing < 10; ++failing) {
        SCOPED_TRACE(failing);
        MemorySource source(records);
        RecordStream stream(source);
        for (u32 i = 0; i < 10; ++i) {
            if (i != failing) {
                ASSERT_EQ(ReadAt(stream, i * 100, 100), records[i]);
            }
        }
        // Set only after the other nine records have been read, so the failing fetch meets a cache
        // already in use.
        source.failingRecord = int(failing);
        int result = 0;
        EXPECT_EQ(ReadAt(stream, failing * 100, 100, &result), "");
        EXPECT_EQ(result, 7);
        EXPECT_EQ(ReadAt(stream, failing * 100, 100, &result), "") << "the failure is not remembered as text";
        EXPECT_EQ(result, 7);
        // Newest first, so the records still kept are read before any is dropped.
        for (u32 i = 10; i-- > 0;) {
            if (i != failing) {
                EXPECT_EQ(ReadAt(stream, i * 100, 100), records[i]) << i;
            }
        }
        // Once the source recovers, the same stream must deliver the record: an earlier failure
        // may not stick.
        source.failingRecord = -1;
        EXPECT_EQ(ReadAt(stream, failing * 100, 100), records[failing]);
    }
}

// Records that decode far larger than usual share one slot between them, so
// reading back and forth across them must still answer each record's own bytes.
TEST(RecordStreamTest, HugeRecordsMixedWithSmallOnesReadBackRight)
{
    std::vector<std::string> records = {Filled(300, 'a'), Filled(100000, 'B'), Filled(300, 'c'),
        Filled(70000, 'D'), Filled(300, 'e'), Filled(90000, 'F'), Filled(300, 'g')};
    std::vector<u32> starts;
    u32 at = 0;
    for (const std::string& r : records) {
        starts.push_back(at);
        at += u32(r.size());
    }
    MemorySource source(records);
    RecordStream stream(source);
    // Indexes 1, 3 and 5 are the huge records. The order runs forward once, then jumps among huge
    // and small ones so that each huge record is read again after another huge one.
    const u32 order[] = {0, 1, 2, 3, 4, 5, 6, 1, 0, 3, 2, 5, 4, 6, 5, 3, 1, 0, 2, 4, 6};
    for (u32 i : order) {
        SCOPED_TRACE(i);
        ASSERT_EQ(ReadAt(stream, starts[i], u32(records[i].size())), records[i]);
    }
}

TEST_F(ThreeRecords, ReportsAReadErrorWithoutLosingThePosition)
{
    source.failingRecord = 1;
    RecordStream stream(source);
    stream.Seek(4090);
    char buffer[10];
    u32 length = 10;
    EXPECT_EQ(stream.Read(buffer, &length), 7);
    // The length still holds the requested 10 although six bytes were read before the failure, so
    // it is no byte count after an error. The position has moved on to 4096, the start of the
    // record that failed.
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(stream.Tell(), 4096u);
}

TEST_F(ThreeRecords, PeekGivesTheRestOfTheRecordInPlace)
{
    RecordStream stream(source);
    const std::string whole = Filled(4096, 'a') + Filled(4096, 'A') + Filled(100, '0');
    // The length runs from the position to the end of its record, so 4090 gives 4096 - 4090 = 6.
    // At or past the end of the text Peek succeeds with length 0.
    struct {
        u32 position;
        u32 length;
    } cases[] = {{0, 4096}, {4090, 6}, {4096, 4096}, {8291, 1}, {8292, 0}, {9000, 0}};
    stream.Seek(17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const u8* data = nullptr;
        u32 length = 99;
        ASSERT_EQ(stream.Peek(c.position, &data, &length), 0);
        ASSERT_EQ(length, c.length);
        if (length) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), whole.substr(c.position, length));
        }
        EXPECT_EQ(stream.Tell(), 17u);
    }
    source.failingRecord = 2;
    // A fresh stream is needed, since the first one has already peeked into record 2 and might
    // answer from its kept copy.
    RecordStream failing(source);
    const u8* data = nullptr;
    u32 length = 99;
    EXPECT_EQ(failing.Peek(8200, &data, &length), 7);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(RecordStreamTest, RecordShorterThanItsTableEntryFailsInsteadOfSpinning)
{
    MemorySource source({"short", "rest"});
    source.hasStoredSizes = true;
    // The table claims 4096 bytes for a record that holds five, so the text counts as 4096 + 4 =
    // 4100 bytes long.
    source.storedSizes = {4096, 4};
    RecordStream stream(source);
    EXPECT_EQ(stream.Size(), 4100u);
    int result = 0;
    // Bytes 2 to 4 exist but the ten asked for do not, and the table says record 0 goes on. The
    // read must fail rather than skip to the next record or wait for more.
    EXPECT_EQ(ReadAt(stream, 2, 10, &result), "");
    EXPECT_EQ(result, RecordStream::kErrorShortRecord);
    u32 found = 0;
    stream.Seek(0);
    EXPECT_EQ(stream.FindChar('x', &found), RecordStream::kErrorShortRecord);
    const u8* data = nullptr;
    u32 length = 0;
    EXPECT_EQ(stream.Peek(2, &data, &length), RecordStream::kErrorShortRecord);
    EXPECT_EQ(data, nullptr);
    // What the record does hold is still readable.
    EXPECT_EQ(ReadAt(stream, 1, 4), "hort");
}

TEST(RecordStreamTest, RecordThatCouldNotBeMeasuredFailsWhereItsTextBelongs)
{
    MemorySource source({"abc", "lost", "def"});
    source.unmeasurableRecord = 1;
    RecordStream stream(source);
    // The unmeasured record counts as zero bytes, 3 + 0 + 3 = 6, and sits at position 3 between
    // its neighbours.
    EXPECT_EQ(stream.Size(), 6u);
    int result = 0;
    EXPECT_EQ(ReadAt(stream, 0, 3, &result), "abc");
    EXPECT_EQ(ReadAt(stream, 1, 4, &result), "");
    EXPECT_EQ(result, 9);
    // Position 3 is also where "def" begins, yet a read that starts there must report the lost
    // record. Reads that end before 3 or start after it are unaffected.
    EXPECT_EQ(ReadAt(stream, 3, 1, &result), "");
    EXPECT_EQ(result, 9);
    EXPECT_EQ(ReadAt(stream, 4, 2, &result), "ef");
}

TEST(RecordStreamTest, EmptyTextAndEmptyRecords)
{
    MemorySource none({});
    RecordStream empty(none);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(empty.RecordIndexAt(0), 0);
    EXPECT_EQ(empty.RecordIndexAt(100), 0);
    EXPECT_EQ(empty.PositionOf(5, 3), 3u);
    u32 found = 1;
    EXPECT_EQ(empty.FindChar('\n', &found), 0);
    EXPECT_EQ(found, 0u);

    MemorySource zeros({"", "", ""});
    RecordStream allZero(zeros);
    // When several records start at the same position, the last of them is chosen.
    EXPECT_EQ(allZero.RecordIndexAt(0), 2);

    MemorySource holes({"ab", "", "", "cd", ""});
    RecordStream stream(holes);
    EXPECT_EQ(ReadAt(stream, 0, 4), "abcd");
    // The two empty records and "cd" all start at 2, and "cd" is the last that does, so the
    // look-up lands on the record that holds the byte.
    EXPECT_EQ(stream.RecordIndexAt(2), 3);
}

TEST(RecordStreamTest, ManyEmptyRecordsAroundTheTextDoNotMisleadTheLookUp)
{
    std::vector<std::string> after(5001);
    after[0] = "abc";
    std::vector<std::string> before(5001);
    before[5000] = "abc";
    // With the text first, the 5000 empty records all start at 3, behind every position tried.
    // With it last, all 5001 records start at 0 and the look-up must pass 5000 empty ones.
    for (const auto& records : {after, before}) {
        MemorySource source(records);
        RecordStream stream(source);
        for (u32 p = 0; p < 3; ++p)
            EXPECT_EQ(stream.RecordIndexAt(p), records[0].empty() ? 5000 : 0);
        EXPECT_EQ(ReadAt(stream, 1, 2), "bc");
    }
}

TEST(RecordStreamTest, FindsTheRightRecordForEveryPositionOfUnevenRecords)
{
    std::vector<std::string> records;
    const std::size_t sizes[] = {10, 4096, 1, 0, 700, 8000, 3, 4096, 4096, 12};
    for (std::size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i)
        records.push_back(Filled(sizes[i], 'a'));
    MemorySource source(records);
    RecordStream stream(source);
    u16 expected = 0;
    for (u32 p = 0; p < stream.Size(); ++p) {
        // A loop and not a single step, because record 3 is empty: at position 4107 the expected
        // index goes from 2 straight to 4.
        while (p >= stream.RecordStart(u16(expected + 1)))
            ++expected;
        ASSERT_EQ(stream.RecordIndexAt(p), expected) << "position " << p;
    }
}

// A search for either line ending prefers a line feed and falls back on a carriage return. The
// result 0 means nothing was found, which is why a match at position 0 cannot be reported.
TEST(RecordStreamTest, FindCharChoosesLineFeedsOverCarriageReturns)
{
    struct Case {
        const char* name;
        std::string text;
        u32 start;
        u8 c;
        u32 expected;
    };
    std::string crThenLf(600, 'x');
    crThenLf[3] = '\r';
    crThenLf[40] = '\n';
    std::string crsOnly(600, 'x');
    crsOnly[3] = '\r';
    crsOnly[40] = '\r';
    std::string secondChunk(1200, 'x');
    secondChunk[700] = '\n';
    // The last chunk is short; bytes of the chunk before must not be found there.
    std::string stale(520, 'x');
    stale[515] = 'q';
    stale.resize(600, 'y');
    // The NUL ends the first chunk's search before its 'z'; the short second chunk
    // leaves that 'z' in the buffer, where it must not be found.
    std::string staleTail(562, 'x');
    staleTail[5] = '\0';
    staleTail[300] = 'z';
    // Joined from pieces because a literal with a NUL inside would be cut there when turned into a
    // string.
    std::string nul = std::string("ab") + '\0' + "cd\nef";
    std::string zeroFirst = "\nabc\nd";
    const Case cases[] = {
        {"LF wins over an earlier CR", crThenLf, 0, '\n', 40},
        {"CR asked for, LF found", crThenLf, 0, '\r', 40},
        {"only CRs", crsOnly, 0, '\n', 3},
        {"in a later chunk", secondChunk, 10, '\n', 700},
        {"from the current position on", crThenLf, 41, '\r', 0},
        {"other bytes exactly", stale, 0, 'q', 515},
        {"nothing stale in a short last chunk", staleTail, 0, 'z', 0},
        {"a NUL ends the chunk's search", nul, 0, 'c', 0},
        {"position 0 is passed over, not the rest", zeroFirst, 0, '\n', 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source({c.text});
        RecordStream stream(source);
        stream.Seek(c.start);
        // A value that no case expects, so found must be written even when the search comes up
        // empty.
        u32 found = 12345;
        ASSERT_EQ(stream.FindChar(c.c, &found), 0);
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(stream.Tell(), c.start);
    }
}

// The joined text is "one two three", 13 bytes with the record boundary at 7. The start is the
// position of the space itself, not of the first letter, or 0 if there is none; the end is the
// next space or the end of the text.
TEST(RecordStreamTest, WordBoundsFindTheSpacesAround)
{
    MemorySource source({"one two", " three"});
    RecordStream stream(source);
    struct {
        u32 position;
        u32 start;
        u32 end;
    } cases[] = {
        {0, 0, 3},    // no space before the first word
        {3, 3, 3},    // on a space
        {5, 3, 7},    // "two", the next space at the start of the second record
        {9, 7, 13},   // "three" runs to the end
        {13, 7, 13},  // at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        stream.Seek(1);
        u32 start = 99;
        u32 end = 99;
        ASSERT_EQ(stream.WordBounds(c.position, &start, &end), 0);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(stream.Tell(), 1u);
    }
}

}  // namespace

// View must answer what Read answers, code, count and position alike, and point at
// the first bytes Read copies: over windows that cross many tiny records (more
// than the cache keeps, so the first is pushed out on the way), records far larger
// than usual, a record that fails and one shorter than its table entry.
TEST(RecordStreamTest, ViewAnswersAsReadDoesWithoutTheCopy)
{
    struct Case {
        const char* name;
        std::vector<std::string> records;
        int failingRecord;
        std::vector<u32> storedSizes;
    } cases[] = {
        {"tiny records", {Filled(7, 'a'), Filled(1, 'b'), Filled(0, 'c'), Filled(9, 'd'), Filled(3, 'e'),
                             Filled(5, 'f'), Filled(2, 'g'), Filled(8, 'h'), Filled(4, 'i'), Filled(6, 'j')},
         -1, {}},
        {"huge records among small ones", {Filled(300, 'a'), Filled(100000, 'B'), Filled(300, 'c'), Filled(70000, 'D')},
         -1, {}},
        {"a record that fails", {Filled(50, 'a'), Filled(50, 'b'), Filled(50, 'c')}, 1, {}},
        {"a record shorter than its table entry", {Filled(50, 'a'), "short", Filled(50, 'c')}, -1, {50, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each stream gets its own source and so its own cache, which keeps one from profiting by
        // records the other has fetched.
        MemorySource readSource(c.records);
        MemorySource viewSource(c.records);
        for (MemorySource* source : {&readSource, &viewSource}) {
            source->failingRecord = c.failingRecord;
            source->hasStoredSizes = !c.storedSizes.empty();
            source->storedSizes = c.storedSizes;
        }
        RecordStream reading(readSource);
        RecordStream viewing(viewSource);
        const u32 size = reading.Size();
        // The step scales with the text: the 45 bytes of tiny records are tried at every position,
        // the 170600 bytes of the huge case at every 1759th. The end position is allowed too,
        // though the larger steps may miss it.
        for (u32 at = 0; at <= size; at += 1 + size / 97) {
            for (u32 count : {0u, 1u, 10u, 60u, 70001u}) {
                SCOPED_TRACE(testing::Message() << at << " " << count);
                std::string copy(count, '\0');
                u32 readLength = count;
                reading.Seek(at);
                const int readResult = reading.Read(&copy[0], &readLength);
                u32 viewLength = count;
                const u8* data = nullptr;
                u32 run = 0;
                viewing.Seek(at);
                EXPECT_EQ(viewing.View(&viewLength, &data, &run), readResult);
                EXPECT_EQ(viewLength, readLength);
                // Compared before the failure check below, so both streams must also stop at the
                // same place after an error.
                EXPECT_EQ(viewing.Tell(), reading.Tell());
                if (readResult != 0)
                    continue;
                const u16 record = viewing.RecordIndexAt(at);
                const u32 left = viewing.RecordStart(record) + viewing.RecordSize(record) - at;
                // The run stops at the end of the first record even when the count goes further.
                // Among the tiny records, position 5 with count 10 leaves 7 - 5 = 2 bytes in
                // record 0, so run is 2 while the length is 10.
                EXPECT_EQ(run, std::min(readLength, left));
                ASSERT_TRUE(run == 0 || data);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), run), copy.substr(0, run));
            }
        }
    }
}
