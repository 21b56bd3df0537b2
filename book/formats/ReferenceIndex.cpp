#include "book/formats/ReferenceIndex.h"

#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"
#include "foundation/String.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr u32 kEntryHeaderSize = 4;

// Walks the entries of one word record: u16 text record number, u16 offset, then a
// NUL-terminated headword. A headword that runs to the end of the record without its
// NUL ends there; a tail too short for an entry header is not an entry.
class EntryWalker {
public:
    explicit EntryWalker(const ByteArray& record, u32 offset = 0)
        : m_data(record.Data()), m_size(record.ByteLength()), m_offset(offset < m_size ? offset : m_size)
    {
    }

    u32 Offset() const { return m_offset; }

    // Steps over one entry; false at the end. With a buffer, the headword goes there
    // (cut to the limit) and the header into the out values.
    bool Next(u16* recordNumber = nullptr, u16* offset = nullptr, char* word = nullptr)
    {
        if (m_size - m_offset < kEntryHeaderSize)
            return false;
        const u8* header = m_data + m_offset;
        if (recordNumber)
            *recordNumber = GetU16BE(header);
        if (offset)
            *offset = GetU16BE(header + 2);
        m_offset += kEntryHeaderSize;
        const u8* start = m_data + m_offset;
        const void* nul = std::memchr(start, 0, m_size - m_offset);
        const u32 length = nul ? u32(static_cast<const u8*>(nul) - start) : m_size - m_offset;
        if (word) {
            const u32 kept = std::min(length, ReferenceIndex::kHeadwordLimit);
            std::memcpy(word, start, kept);
            word[kept] = 0;
        }
        m_offset += nul ? length + 1 : length;
        return true;
    }

private:
    const u8* m_data;
    u32 m_size;
    u32 m_offset;
};

}  // namespace

ReferenceIndex::ReferenceIndex(IndexRecordSource& source, Collation collation)
    : m_source(source), m_collation(collation)
{
}

ReferenceIndex::~ReferenceIndex()
{
    ReleaseAndNull(m_cached);
}

bool ReferenceIndex::TakeReadError()
{
    const bool failed = m_readError;
    m_readError = false;
    return failed;
}

void ReferenceIndex::Build()
{
    if (m_built)
        return;
    // Built once: a book whose index cannot be read stays without one rather than
    // rereading every record on every look-up.
    m_built = true;
    const u16 records = m_source.IndexRecordCount();
    if (records < 2)
        return;
    std::vector<RecordKey> keys(records - 1u);
    std::vector<u32> filled;
    u32 total = 0;
    for (u16 n = 1; n < records; ++n) {
        ByteArray* record = m_source.ReadIndexRecord(n);
        if (!record) {
            m_readError = true;
            return;
        }
        RecordKey& key = keys[n - 1u];
        key.before = total;
        EntryWalker walker(*record);
        u16 recordNumber = 0;
        u16 offset = 0;
        if (walker.Next(&recordNumber, &offset, key.first.word)) {
            key.first.position = m_source.IndexEntryPosition(recordNumber, offset);
            key.count = 1;
            while (walker.Next())
                ++key.count;
            filled.push_back(n - 1u);
        }
        total += key.count;
        record->Release();
    }
    m_keys.swap(keys);
    m_filled.swap(filled);
    m_count = total;
}

u32 ReferenceIndex::Count()
{
    Build();
    return m_count;
}

bool ReferenceIndex::LoadRecord(u32 slot)
{
    if (m_cachedSlot == i32(slot))
        return true;
    ReleaseAndNull(m_cached);
    m_cachedSlot = -1;
    m_cachedOffsets.clear();
    ++m_recordReads;
    m_cached = m_source.ReadIndexRecord(u16(slot + 1));
    if (!m_cached) {
        m_readError = true;
        return false;
    }
    // The record may have changed since the build; only what it holds now is used.
    EntryWalker walker(*m_cached);
    for (u32 offset = 0; walker.Next(); offset = walker.Offset())
        m_cachedOffsets.push_back(offset);
    m_cachedSlot = i32(slot);
    return true;
}

void ReferenceIndex::EntryInRecord(u32 i, Entry& entry)
{
    EntryWalker walker(*m_cached, m_cachedOffsets[i]);
    u16 recordNumber = 0;
    u16 offset = 0;
    walker.Next(&recordNumber, &offset, entry.word);
    entry.position = m_source.IndexEntryPosition(recordNumber, offset);
}

int ReferenceIndex::ReadEntry(u32 k, Entry& entry)
{
    Build();
    if (k >= m_count)
        return 1;
    // The record holding k is the last filled one whose entries start at or before k.
    const auto after = std::upper_bound(m_filled.begin(), m_filled.end(), k,
                                        [this](u32 value, u32 slot) { return value < m_keys[slot].before; });
    const u32 slot = *(after - 1);
    if (!LoadRecord(slot))
        return 2;
    const u32 i = k - m_keys[slot].before;
    if (i >= m_cachedOffsets.size())
        return 1;
    EntryInRecord(i, entry);
    return 0;
}

i32 ReferenceIndex::IndexWord(i32 k, String& word)
{
    static const UniChar kEmpty[1] = {0};
    word.AssignUnits(kEmpty, 0);
    Entry entry;
    if (k < 0)
        return -1;
    switch (ReadEntry(u32(k), entry)) {
    case 0:
        word.AssignNarrow(entry.word, kCodePageHandheld);
        return i32(entry.position);
    case 1:
        return -1;
    default:
        return 0;
    }
}

// The first entry not sorting before the word. The records are chosen by their
// first headwords, kept since the build, and only the chosen record is read, so a
// look-up compares about log2(N) + 1 entries, reads one record at most and none when
// it is the cached one; the first of several equal headwords is reached directly.
i32 ReferenceIndex::Search(const char* word, i32* index)
{
    u32 low = 0;
    u32 high = u32(m_filled.size());
    int orderAtHigh = -1;  // the word against the first headword of record `high`
    while (low < high) {
        const u32 middle = low + (high - low) / 2;
        ++m_probes;
        const int order = CompareHeadword(word, m_keys[m_filled[middle]].first.word, m_collation);
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle;
            orderAtHigh = order;
        }
    }
    // `low` records begin before the word; the word stands in the last of them or at
    // the start of the next one.
    const u32 next = low;
    if (next == 0) {
        *index = 0;
        return orderAtHigh == 0 && !m_filled.empty() ? i32(m_keys[m_filled[0]].first.position) : -1;
    }
    const u32 slot = m_filled[next - 1];
    if (!LoadRecord(slot)) {
        *index = i32(m_keys[slot].before);
        return -1;
    }
    u32 lowEntry = 0;
    u32 highEntry = u32(m_cachedOffsets.size());
    bool equal = false;
    Entry entry;
    Entry candidate;
    while (lowEntry < highEntry) {
        const u32 middle = lowEntry + (highEntry - lowEntry) / 2;
        ++m_probes;
        EntryInRecord(middle, entry);
        const int order = CompareHeadword(word, entry.word, m_collation);
        if (order > 0) {
            lowEntry = middle + 1;
        } else {
            highEntry = middle;
            equal = order == 0;
            candidate = entry;
        }
    }
    if (lowEntry < m_cachedOffsets.size()) {
        *index = i32(m_keys[slot].before + lowEntry);
        return equal ? i32(candidate.position) : -1;
    }
    *index = i32(m_keys[slot].before + m_keys[slot].count);
    if (next < m_filled.size() && orderAtHigh == 0)
        return i32(m_keys[m_filled[next]].first.position);
    return -1;
}

i32 ReferenceIndex::FindWord(const String& word, i32* index)
{
    i32 ignored = 0;
    if (!index)
        index = &ignored;
    *index = 0;
    if (word.IsEmpty())
        return -1;
    const char* narrow = word.NarrowText(kCodePageHandheld);
    if (!narrow || Count() == 0)
        return -1;
    std::string text(narrow);
    const i32 found = Search(text.c_str(), index);
    if (found >= 0)
        return found;

    const size_t length = text.size();
    const char last = length > 1 ? text[length - 1] : 0;
    if (last < '1' || last > '9')
        return -1;
    const std::string shortened = text.substr(0, length - 1);
    i32 first = 0;
    const i32 firstPosition = Search(shortened.c_str(), &first);
    // Not found either way: the word stands where the full word would.
    if (firstPosition < 0)
        return -1;
    const u32 wanted = u32(first) + u32(last - '1');
    Entry entry;
    if (ReadEntry(wanted, entry) == 0 && CompareHeadword(shortened.c_str(), entry.word, m_collation) == 0) {
        *index = i32(wanted);
        return i32(entry.position);
    }
    *index = first;
    return firstPosition;
}
