#include "book/formats/ReferenceIndex.h"

#include "foundation/ByteArray.h"
#include "foundation/String.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u32 kEntryHeaderSize = 4;

// Walks the entries of one word record: u16 text record number, u16 offset, then a
// NUL-terminated headword. A headword that runs to the end of the record without its
// NUL ends there; a tail too short for an entry header is not an entry.
class EntryWalker {
public:
    explicit EntryWalker(const ByteArray& record) : m_data(record.Data()), m_size(record.ByteLength()) {}

    // Steps over one entry; false at the end. With a buffer, the headword goes there
    // (cut to the limit) and the header into the out values.
    bool Next(u16* recordNumber = nullptr, u16* offset = nullptr, char* word = nullptr)
    {
        if (m_size - m_offset < kEntryHeaderSize)
            return false;
        const u8* header = m_data + m_offset;
        if (recordNumber)
            *recordNumber = u16((header[0] << 8) | header[1]);
        if (offset)
            *offset = u16((header[2] << 8) | header[3]);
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
    u32 m_offset = 0;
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
    std::vector<u32> before;
    before.reserve(records);
    u32 total = 0;
    for (u16 n = 1; n < records; ++n) {
        ByteArray* record = m_source.ReadIndexRecord(n);
        if (!record) {
            m_readError = true;
            return;
        }
        before.push_back(total);
        EntryWalker walker(*record);
        while (walker.Next())
            ++total;
        record->Release();
    }
    before.push_back(total);
    m_before.swap(before);
    m_count = total;
}

u32 ReferenceIndex::Count()
{
    Build();
    return m_count;
}

const ByteArray* ReferenceIndex::LoadRecord(u16 n)
{
    if (m_cachedRecord == n)
        return m_cached;
    ReleaseAndNull(m_cached);
    m_cachedRecord = -1;
    ++m_recordReads;
    m_cached = m_source.ReadIndexRecord(n);
    if (!m_cached) {
        m_readError = true;
        return nullptr;
    }
    m_cachedRecord = n;
    return m_cached;
}

int ReferenceIndex::ReadEntry(u32 k, Entry& entry)
{
    Build();
    if (k >= m_count)
        return 1;
    // m_before holds the entries before each word record and then the total, so
    // the record holding k is the first whose successor's value exceeds k.
    const auto next = std::upper_bound(m_before.begin() + 1, m_before.end(), k);
    const u32 slot = u32(next - m_before.begin()) - 1;
    const ByteArray* record = LoadRecord(u16(slot + 1));
    if (!record)
        return 2;
    EntryWalker walker(*record);
    u16 recordNumber = 0;
    u16 offset = 0;
    for (u32 skip = k - m_before[slot]; skip > 0; --skip) {
        if (!walker.Next())
            return 1;
    }
    if (!walker.Next(&recordNumber, &offset, entry.word))
        return 1;
    entry.position = m_source.IndexEntryPosition(recordNumber, offset);
    return 0;
}

i32 ReferenceIndex::IndexWord(i32 k, String& word)
{
    word.AssignUnits(nullptr, 0);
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

// The first entry not sorting before the word, found by halving: at most about
// log2(N) + 1 entries are compared, and the first of several equal headwords is
// reached directly.
i32 ReferenceIndex::Search(const char* word, i32* index)
{
    const u32 n = Count();
    u32 low = 0;
    u32 high = n;
    bool highEqual = false;
    u32 highPosition = 0;
    Entry entry;
    while (low < high) {
        const u32 middle = low + (high - low) / 2;
        ++m_probes;
        if (ReadEntry(middle, entry) != 0) {
            *index = i32(middle);
            return -1;
        }
        const int order = CompareHeadword(word, entry.word, m_collation);
        if (order > 0) {
            low = middle + 1;
        } else {
            high = middle;
            highEqual = order == 0;
            highPosition = entry.position;
        }
    }
    *index = i32(low);
    return low < n && highEqual ? i32(highPosition) : -1;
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
