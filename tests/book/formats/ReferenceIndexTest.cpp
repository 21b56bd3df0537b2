/*
 * Tests how headwords compare under two collations, how a word or an entry number is turned into a
 * text position, and what happens when index records are malformed or cannot be read. Apart from
 * the comparison test, each test fills a FakeIndex in memory, mostly through Split, and makes a
 * ReferenceIndex over it. The index goes on reading through that source after construction, so a
 * test can make a record fail or count reads halfway. Entries are numbered across record borders,
 * and found positions are checked together with those numbers.
 */
#include "book/formats/ReferenceIndex.h"

#include "foundation/ByteArray.h"
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Index records made from headword lists. Every entry names text record 1 and an
// offset of ten times its index over the whole list, so a found position tells
// which entry it came from (position 10 * k is entry k).
class FakeIndex : public IndexRecordSource {
public:
    // A record per list; record 0 of the section is an empty one that is never read.
    explicit FakeIndex(const std::vector<std::vector<std::string>>& records)
    {
        m_records.emplace_back();
        // Runs on across the records: {a, b}, {b, b}, {c} get the offsets 0, 10, 20, 30 and 40.
        // The offset has 16 bits, so indices up to 6553 fit; the longest list here has 6000 words
        // and ends at 59990.
        u16 k = 0;
        for (const auto& words : records) {
            std::string bytes;
            for (const std::string& word : words) {
                const u16 offset = u16(10 * k++);
                bytes += char(0);  // text record number, big-endian: 1
                bytes += char(1);
                bytes += char(offset >> 8);  // offset inside it, big-endian
                bytes += char(offset & 0xFF);
                bytes += word;
                bytes += char(0);
            }
            // An empty word list still adds a record, one with no entries, so the records after it
            // keep their place in the numbering.
            m_records.push_back(bytes);
        }
    }
    // Takes the records as raw bytes, for layouts the other constructor cannot make. The caller
    // supplies record 0 too; the unused int only sets the overload apart.
    FakeIndex(std::vector<std::string> rawRecords, int) : m_records(std::move(rawRecords)) {}

    u16 IndexRecordCount() override { return u16(m_records.size()); }
    ByteArray* ReadIndexRecord(u16 n) override
    {
        // Counted before the checks below, so a failing read counts as well; this is how a retry
        // would show.
        ++reads;
        if (n == 0)
            ADD_FAILURE() << "record 0 of the index is read";
        // Null stands for a record that cannot be read.
        if (n >= m_records.size() || int(n) == failingRecord)
            return nullptr;
        // The source keeps no pointer to the array, so it passes to the caller.
        ByteArray* record = new ByteArray();
        record->AppendBytes(m_records[n].data(), u32(m_records[n].size()));
        return record;
    }
    // Text records count from 1, so record 1 adds nothing: offset 30 in it gives (1 - 1) * 65536 +
    // 30 = 30.
    u32 IndexEntryPosition(u16 recordNumber, u16 offset) override { return (recordNumber - 1u) * 65536u + offset; }

    // Matches no record number while it is -1. Tests set it before or after the index is built to
    // choose which reads fail.
    int failingRecord = -1;
    int reads = 0;

private:
    std::vector<std::string> m_records;
};

// Splits a sorted list into records of at most perRecord words.
std::vector<std::vector<std::string>> Split(const std::vector<std::string>& words, size_t perRecord)
{
    std::vector<std::vector<std::string>> records;
    // The last record takes what is left: five words at two per record give 2, 2 and 1. perRecord
    // must not be 0, or i would never advance.
    for (size_t i = 0; i < words.size(); i += perRecord)
        records.emplace_back(words.begin() + i, words.begin() + std::min(words.size(), i + perRecord));
    return records;
}

// Queries are written as bytes of the handheld code page, like the headwords, and widened here
// because FindWord takes a String.
String Word(const std::string& narrow)
{
    return String(narrow.c_str(), kCodePageHandheld);
}

std::string Narrow(const String& text)
{
    return text.NarrowText(kCodePageHandheld);
}

TEST(ReferenceCollationTest, Comparisons)
{
    // The sign is that of word against headword: negative when word sorts first, 0 when the two
    // count as the same.
    struct Case {
        const char* word;
        const char* headword;
        Collation collation;
        int sign;
    };
    const Case cases[] = {
        {"well-known", "wellknown", Collation::kDefault, 0},
        {"well-known", "Well Known", Collation::kDefault, 0},
        {"O'Neil", "oneil", Collation::kDefault, 0},
        {"\xE9t\xE9", "ete", Collation::kDefault, 0},  // accents fold
        {"\xC7" "a", "ca", Collation::kDefault, 0},
        {"abc", "abd", Collation::kDefault, -1},
        {"b", "a", Collation::kDefault, 1},
        {"ab", "abc", Collation::kDefault, -1},
        {"a.b", "ab", Collation::kDefault, -1},  // only blanks, ' and - are ignored
        {"stra\xDF" "e", "strasse", Collation::kDefault, 1},  // no expansion here
        {"encyclopaedia", "encyclop\xE6" "dia", Collation::kAlternate, 0},
        {"encyclop\xE6" "dia", "encyclopaedia", Collation::kAlternate, 0},
        {"strasse", "Stra\xDF" "e", Collation::kAlternate, 0},
        {"oeuvre", "\x9Cuvre", Collation::kAlternate, 0},
        {"tm", "\x99", Collation::kAlternate, 0},
        {"a.b,c!", "abc", Collation::kAlternate, 0},  // punctuation ignored
        {"well-known", "wellknown", Collation::kAlternate, 0},
        {"a1", "a", Collation::kAlternate, 1},         // digits count
        {"(a)", "a", Collation::kAlternate, -1},       // parentheses count
        {"\x83", "f", Collation::kAlternate, 0},
        {"\xB2\xB3", "23", Collation::kAlternate, 0},
        {"\xA9\xAE", "cr", Collation::kAlternate, 0},
        {"\xE9t\xE9", "ETE", Collation::kAlternate, 0},
        {"aef", "\xE6" "e", Collation::kAlternate, 1},  // the headword reads as aee
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " vs " + c.headword);
        const int order = CompareHeadword(c.word, c.headword, c.collation);
        // Only the sign of the result is relied on, so its size is reduced to -1, 0 or 1 before
        // comparing.
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(c.sign, sign);
    }
}

TEST(ReferenceIndexTest, FindWord)
{
    const std::vector<std::string> homographs = {"a", "b", "b", "b", "c"};
    const std::vector<std::string> one = {"m"};
    const std::vector<std::string> two = {"m", "n"};
    const std::vector<std::string> three = {"m", "n", "o"};
    const std::vector<std::string> alternate = {"bank", "bank", "bat", "encyclop\xE6" "dia", "stra\xDF" "e", "zebra"};
    // A query that is missing has position -1, and index is then where it would be inserted: "bb"
    // gives 4, between the last b and c, and "d" gives 5, the number of entries.
    struct Case {
        const char* name;
        const std::vector<std::string>* headwords;
        size_t perRecord;
        Collation collation;
        const char* query;
        i32 position;
        i32 index;
    };
    // A last digit from 1 picks among equal headwords. The first b is entry 1, so "b3" is entry 3,
    // while "b7" goes past the three there are and falls back to entry 1. Records of two words
    // split the run of b as {a, b}, {b, b}, {c}, so the first equal entry lies in an earlier
    // record than the others.
    const Case cases[] = {
        {"first of equal headwords", &homographs, 2, Collation::kDefault, "b", 10, 1},
        {"letter case ignored", &homographs, 2, Collation::kDefault, "B", 10, 1},
        {"the first entry", &homographs, 2, Collation::kDefault, "a", 0, 0},
        {"the last entry", &homographs, 2, Collation::kDefault, "c", 40, 4},
        {"before every headword", &homographs, 2, Collation::kDefault, "0", -1, 0},
        {"after every headword", &homographs, 2, Collation::kDefault, "d", -1, 5},
        {"between headwords", &homographs, 2, Collation::kDefault, "bb", -1, 4},
        {"empty word", &homographs, 2, Collation::kDefault, "", -1, 0},
        {"homograph digit", &homographs, 2, Collation::kDefault, "b3", 30, 3},
        {"equal headwords starting a record", &homographs, 1, Collation::kDefault, "b", 10, 1},
        {"homograph across records", &homographs, 1, Collation::kDefault, "b3", 30, 3},
        {"homograph digit 1", &homographs, 2, Collation::kDefault, "b1", 10, 1},
        {"homograph past the last equal", &homographs, 2, Collation::kDefault, "b7", 10, 1},
        {"homograph of a single headword", &homographs, 2, Collation::kDefault, "a2", 0, 0},
        {"digit 0 is no homograph", &homographs, 2, Collation::kDefault, "b0", -1, 4},
        {"a digit alone is searched as it stands", &homographs, 2, Collation::kDefault, "3", -1, 0},
        {"homograph of a missing word", &homographs, 2, Collation::kDefault, "bz2", -1, 4},
        {"N=1 found", &one, 1, Collation::kDefault, "m", 0, 0},
        {"N=1 before", &one, 1, Collation::kDefault, "a", -1, 0},
        {"N=1 after", &one, 1, Collation::kDefault, "z", -1, 1},
        {"N=2 first", &two, 2, Collation::kDefault, "m", 0, 0},
        {"N=2 second", &two, 2, Collation::kDefault, "n", 10, 1},
        {"N=2 before", &two, 2, Collation::kDefault, "a", -1, 0},
        {"N=2 between", &two, 2, Collation::kDefault, "mm", -1, 1},
        {"N=2 after", &two, 2, Collation::kDefault, "z", -1, 2},
        {"N=3 first", &three, 1, Collation::kDefault, "m", 0, 0},
        {"N=3 middle", &three, 1, Collation::kDefault, "n", 10, 1},
        {"N=3 last", &three, 1, Collation::kDefault, "o", 20, 2},
        {"N=3 before", &three, 1, Collation::kDefault, "a", -1, 0},
        {"alternate expansion in the headword", &alternate, 4, Collation::kAlternate, "encyclopaedia", 30, 3},
        {"alternate sharp s", &alternate, 4, Collation::kAlternate, "Strasse", 40, 4},
        {"alternate punctuation ignored", &alternate, 4, Collation::kAlternate, "stra-sse", 40, 4},
        {"alternate homograph", &alternate, 4, Collation::kAlternate, "bank2", 10, 1},
        {"alternate after every headword", &alternate, 4, Collation::kAlternate, "zz", -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeIndex source(Split(*c.headwords, c.perRecord));
        ReferenceIndex index(source, c.collation);
        // No case expects -7, so it shows up if FindWord returns without setting the index.
        i32 found = -7;
        EXPECT_EQ(c.position, index.FindWord(Word(c.query), &found));
        EXPECT_EQ(c.index, found);
        // A word that is not found must not be reported as a read error.
        EXPECT_FALSE(index.TakeReadError());
    }
}

std::vector<std::string> ManyHeadwords(size_t n)
{
    std::vector<std::string> words;
    for (size_t i = 0; i < n; ++i) {
        char word[16];
        // Padding with zeros makes the text order equal the number order, which the search needs;
        // five digits keep that true up to 100000 words.
        std::snprintf(word, sizeof word, "w%05u", unsigned(i));
        words.push_back(word);
    }
    return words;
}

TEST(ReferenceIndexTest, LargeIndexFindsEveryWordWithFewProbes)
{
    const size_t n = 6000;
    // Uneven records, one of them empty, so the cumulative table must do the mapping.
    auto records = Split(ManyHeadwords(n), 37);
    // Five records of 37 words come first, so the empty one falls between entries 184 and 185,
    // both of which are looked up below.
    records.insert(records.begin() + 5, std::vector<std::string>());
    FakeIndex source(records);
    ReferenceIndex index(source, Collation::kDefault);
    ASSERT_EQ(n, index.Count());

    // Halving 6000 entries takes ceil(12.55) = 13 probes; one more is allowed.
    const u32 probeLimit = u32(std::ceil(std::log2(double(n)))) + 1;
    for (size_t k : {size_t(0), size_t(1), size_t(184), size_t(185), size_t(3000), n - 2, n - 1}) {
        SCOPED_TRACE(k);
        // The count runs on over the life of the index, so the cost of one look-up is a
        // difference.
        const u32 probesBefore = index.ProbeCount();
        i32 found = -1;
        char word[16];
        // These words end in digits, yet each must be found as a headword in full, not as a
        // homograph of the shorter word: "w00001" is entry 1.
        std::snprintf(word, sizeof word, "w%05u", unsigned(k));
        EXPECT_EQ(i32(10 * k), index.FindWord(Word(word), &found));
        EXPECT_EQ(i32(k), found);
        EXPECT_LE(index.ProbeCount() - probesBefore, probeLimit);
    }

    // A repeated look-up is served by the record cache alone.
    i32 found = -1;
    // The first look-up brings in the records; only the second is measured.
    index.FindWord(Word("w04242"), &found);
    const u32 readsBefore = index.RecordReadCount();
    index.FindWord(Word("w04242"), &found);
    EXPECT_EQ(readsBefore, index.RecordReadCount());
    EXPECT_EQ(4242, found);
}

TEST(ReferenceIndexTest, IndexWord)
{
    FakeIndex source(Split({"alpha", "b\xEAta", "gamma"}, 2));
    ReferenceIndex index(source, Collation::kDefault);
    String word;
    EXPECT_EQ(10, index.IndexWord(1, word));
    EXPECT_EQ(std::u16string(u"b\u00EAta"), std::u16string(word.Data()));
    EXPECT_EQ(20, index.IndexWord(2, word));
    EXPECT_EQ("gamma", Narrow(word));
    // An index past the end or below 0 gives -1, and the word left from the previous call is
    // cleared.
    EXPECT_EQ(-1, index.IndexWord(3, word));
    EXPECT_TRUE(word.IsEmpty());
    EXPECT_EQ(-1, index.IndexWord(-1, word));

    // Neighbouring words (the reference panel shows seven) read their record once.
    const int readsBefore = source.reads;
    index.IndexWord(0, word);
    index.IndexWord(1, word);
    index.IndexWord(0, word);
    // The last entry read was in the second record, so going back costs one read of the first,
    // which then serves all three calls.
    EXPECT_EQ(readsBefore + 1, source.reads);
}

TEST(ReferenceIndexTest, MalformedRecordsStayInBounds)
{
    const std::string longWord(100, 'q');
    // The lengths are given because the bytes contain NULs, at which a plain C string would end.
    // The first record is 4 + 3 + 4 + 2 = 13 bytes.
    const std::vector<std::string> records = {
        std::string(),
        // entry 0: record 1, offset 5, "ab"; entry 1: record 1, offset 6, a headword
        // that runs to the end of the record without its NUL
        std::string("\x00\x01\x00\x05" "ab\x00" "\x00\x01\x00\x06" "cd", 13),
        // a word longer than a headword may be, then a tail too short for an entry
        std::string("\x00\x01\x00\x07", 4) + longWord + std::string("\x00" "\x00\x01", 3),
    };
    FakeIndex source(records, 0);
    ReferenceIndex index(source, Collation::kDefault);
    // Two entries from the first record and one from the second; the two bytes left at its end are
    // too few to count.
    ASSERT_EQ(3u, index.Count());
    String word;
    EXPECT_EQ(6, index.IndexWord(1, word));
    EXPECT_EQ("cd", Narrow(word));
    EXPECT_EQ(7, index.IndexWord(2, word));
    // The overlong word is cut at the limit, not rejected, and its position still holds.
    EXPECT_EQ(longWord.substr(0, ReferenceIndex::kHeadwordLimit), Narrow(word));
}

TEST(ReferenceIndexTest, UnreadableRecords)
{
    {
        SCOPED_TRACE("while building");
        FakeIndex source(Split({"a", "b", "c"}, 1));
        // Record 1 can still be read, but the index must not be used in part: Count is 0 and even
        // "a" is not found.
        source.failingRecord = 2;
        ReferenceIndex index(source, Collation::kDefault);
        i32 found = -7;
        EXPECT_EQ(-1, index.FindWord(Word("a"), &found));
        EXPECT_TRUE(index.TakeReadError());
        EXPECT_EQ(0u, index.Count());
        const int reads = source.reads;
        index.Count();
        EXPECT_EQ(reads, source.reads) << "a failed build is not retried on every call";
    }
    {
        SCOPED_TRACE("after building");
        FakeIndex source(Split({"a", "b", "c"}, 1));
        ReferenceIndex index(source, Collation::kDefault);
        ASSERT_EQ(3u, index.Count());
        // The read fails only if record 3 is fetched again, so building must not leave it cached.
        source.failingRecord = 3;
        String word = Word("old");
        // An unreadable record gives 0, unlike the -1 of an index out of range; TakeReadError
        // tells it from a real position 0.
        EXPECT_EQ(0, index.IndexWord(2, word));
        EXPECT_TRUE(word.IsEmpty());
        EXPECT_TRUE(index.TakeReadError());
        // Taking the error also clears it.
        EXPECT_FALSE(index.TakeReadError());
    }
    {
        SCOPED_TRACE("no index");
        // The source still has its empty record 0, so the record count is 1 and there is nothing
        // to read.
        FakeIndex source(std::vector<std::vector<std::string>>{});
        ReferenceIndex index(source, Collation::kDefault);
        i32 found = -7;
        EXPECT_EQ(-1, index.FindWord(Word("a"), &found));
        EXPECT_EQ(0, found);
        EXPECT_EQ(0u, index.Count());
    }
}

}  // namespace
