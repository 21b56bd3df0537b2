#include "book/formats/RecordStream.h"

#include "book/formats/TextRecordSource.h"
#include "foundation/ByteArray.h"

#include <cstring>

RecordStream::RecordStream(TextRecordSource& source)
    : m_source(source)
{
    m_recordCount = source.StreamRecordCount();
    const u32 n = m_recordCount;
    // At most 65536 entries each, whatever the book claims.
    m_start.assign(n + 1, 0);
    m_size.assign(n + 1, 0);
    if (!source.ReadStoredSizes(m_size.data(), m_recordCount)) {
        for (u32 i = 0; i < n; ++i) {
            int result = source.MeasureStreamRecord(u16(i), &m_size[i]);
            if (result != 0) {
                m_size[i] = 0;
                if (m_measureErrors.empty())
                    m_measureErrors.assign(n, 0);
                m_measureErrors[i] = result;
            }
        }
    }
    m_size[n] = 0;
    // Positions are 32-bit: a book claiming more text than that is cut where the
    // positions end instead of wrapping around.
    std::uint64_t total = 0;
    for (u32 i = 0; i < n; ++i) {
        m_start[i] = u32(total);
        if (total + m_size[i] > 0xFFFFFFFFu)
            m_size[i] = u32(0xFFFFFFFFu - total);
        total += m_size[i];
    }
    m_start[n] = u32(total);
    m_totalSize = u32(total);
}

RecordStream::~RecordStream()
{
    for (CachedRecord& slot : m_cache)
        ReleaseAndNull(slot.bytes);
}

int RecordStream::Seek(u32 position)
{
    if (position <= m_totalSize)
        m_position = position;
    return 0;
}

u16 RecordStream::RecordIndexAt(u32 position) const
{
    if (m_recordCount == 0)
        return 0;
    const u32 last = u32(m_recordCount) - 1;
    if (position >= m_totalSize)
        return u16(last);
    // The guess is exact when every record but the last has the same size, and
    // usually a step or two off otherwise.
    u32 i = u32(double(position) / double(m_totalSize) * double(m_recordCount));
    if (i > last)
        i = last;
    for (int step = 0; step < 4; ++step) {
        if (i < last && position >= m_start[i + 1])
            ++i;
        else if (i > 0 && position < m_start[i])
            --i;
        else
            return u16(i);
    }
    // Far off (many empty records, as a lying record count gives): the last
    // record whose start is at or before the position, by halving.
    u32 low = 0;
    u32 high = last;
    while (low < high) {
        u32 middle = low + (high - low + 1) / 2;
        if (m_start[middle] <= position)
            low = middle;
        else
            high = middle - 1;
    }
    return u16(low);
}

u32 RecordStream::PositionOf(u16 recordNumber, u32 offset) const
{
    std::uint64_t base = 0;
    if (recordNumber > 1)
        base = recordNumber - 1u <= m_recordCount ? m_start[recordNumber - 1u] : m_totalSize;
    std::uint64_t position = base + offset;
    return position > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(position);
}

int RecordStream::GapBefore(u16 i) const
{
    if (m_measureErrors.empty())
        return 0;
    for (u32 j = i; j > 0 && m_start[j - 1] == m_start[i]; --j) {
        if (m_measureErrors[j - 1] != 0)
            return m_measureErrors[j - 1];
    }
    return 0;
}

ByteArray* RecordStream::LoadRecord(u16 index, int* result)
{
    *result = 0;
    CachedRecord* victim = &m_cache[0];
    for (CachedRecord& slot : m_cache) {
        if (slot.index == i32(index)) {
            slot.lastUse = ++m_useClock;
            return slot.bytes;
        }
        // Empty slots have lastUse 0, so they are filled before any record is
        // dropped; then the least recently used goes.
        if (slot.lastUse < victim->lastUse)
            victim = &slot;
    }
    if (!victim->bytes)
        victim->bytes = new ByteArray(8192);
    victim->index = -1;
    victim->lastUse = 0;
    *result = m_source.ReadStreamRecord(index, *victim->bytes);
    // Records can decode to megabytes: only the first slot may keep an array that
    // large, so a book of huge records holds one of them, not one per slot.
    if (victim != &m_cache[0] && victim->bytes->Capacity() > kLargeRecord) {
        if (*result != 0) {
            ReleaseAndNull(victim->bytes);
            return nullptr;
        }
        ReleaseAndNull(m_cache[0].bytes);
        m_cache[0].bytes = victim->bytes;
        victim->bytes = nullptr;
        victim = &m_cache[0];
    }
    if (*result != 0)
        return nullptr;
    victim->index = index;
    victim->lastUse = ++m_useClock;
    return victim->bytes;
}

int RecordStream::Read(void* buffer, u32* length)
{
    return ReadPieces(static_cast<u8*>(buffer), length);
}

int RecordStream::View(u32* length, const u8** data, u32* run)
{
    *data = nullptr;
    *run = 0;
    const u32 start = m_position;
    int result = ReadPieces(nullptr, length);
    if (result != 0 || *length == 0)
        return result;
    // The walk may have pushed the first record out of the cache (a window over
    // many tiny records): it is loaded again, last, so that it stays.
    const u16 i = RecordIndexAt(start);
    const ByteArray* record = LoadRecord(i, &result);
    if (!record)
        return result;
    const u32 inRecord = m_start[i + 1] - start;
    *data = record->Data() + (start - m_start[i]);
    *run = inRecord < *length ? inRecord : *length;
    return 0;
}

int RecordStream::ReadPieces(u8* to, u32* length)
{
    u32 wanted = *length;
    u32 left = m_totalSize - m_position;
    u32 remaining = wanted < left ? wanted : left;
    u32 copied = 0;
    while (remaining > 0) {
        u16 i = RecordIndexAt(m_position);
        u32 offset = m_position - m_start[i];
        u32 inRecord = m_start[i + 1] - m_position;
        u32 d = inRecord < remaining ? inRecord : remaining;
        int result = offset == 0 ? GapBefore(i) : 0;
        if (result != 0)
            return result;
        const ByteArray* record = LoadRecord(i, &result);
        if (!record)
            return result;
        if (record->ByteLength() < offset || record->ByteLength() - offset < d)
            return kErrorShortRecord;
        if (to)
            std::memcpy(to + copied, record->Data() + offset, d);
        copied += d;
        m_position += d;
        remaining -= d;
    }
    *length = copied;
    return 0;
}

int RecordStream::Peek(u32 position, const u8** data, u32* length)
{
    *data = nullptr;
    *length = 0;
    if (position >= m_totalSize)
        return 0;
    const u16 i = RecordIndexAt(position);
    const u32 offset = position - m_start[i];
    const u32 inRecord = m_start[i + 1] - position;
    int result = offset == 0 ? GapBefore(i) : 0;
    if (result != 0)
        return result;
    const ByteArray* record = LoadRecord(i, &result);
    if (!record)
        return result;
    if (record->ByteLength() < offset || record->ByteLength() - offset < inRecord)
        return kErrorShortRecord;
    *data = record->Data() + offset;
    *length = inRecord;
    return 0;
}

int RecordStream::FindChar(u8 c, u32* position)
{
    const u32 start = m_position;
    u8 chunk[513];
    std::memset(chunk, 0, sizeof chunk);
    u32 chunkLength = 512;
    const bool lineEnd = c == 10 || c == 13;
    u32 found = 0;
    while (m_position < m_totalSize) {
        const u32 chunkStart = m_position;
        int result = Read(chunk, &chunkLength);
        if (result != 0)
            return result;
        m_position = chunkStart;
        u32 hit = chunkLength;
        u32 carriageReturn = chunkLength;
        // Position 0 is the "none" answer, so a byte there is passed over rather
        // than hiding the hits after it in the same chunk.
        for (u32 k = chunkStart == 0 ? 1 : 0; k < chunkLength && chunk[k] != 0; ++k) {
            if (lineEnd) {
                if (chunk[k] == 10) {
                    hit = k;
                    break;
                }
                if (chunk[k] == 13 && carriageReturn == chunkLength)
                    carriageReturn = k;
            } else if (chunk[k] == c) {
                hit = k;
                break;
            }
        }
        if (hit == chunkLength && lineEnd)
            hit = carriageReturn;
        if (hit < chunkLength) {
            found = chunkStart + hit;
            break;
        }
        m_position = chunkStart + chunkLength;
        if (chunkLength == 0)
            break;
    }
    m_position = start;
    *position = found;
    return 0;
}

int RecordStream::WordBounds(u32 position, u32* start, u32* end)
{
    const u32 saved = m_position;
    u8 chunk[256];
    u32 before = 0;
    bool foundBefore = false;
    // Backwards from the position, one chunk at a time.
    u32 top = position < m_totalSize ? position + 1 : m_totalSize;
    while (top > 0 && !foundBefore) {
        u32 length = top < sizeof chunk ? top : u32(sizeof chunk);
        m_position = top - length;
        int result = Read(chunk, &length);
        if (result != 0) {
            m_position = saved;
            return result;
        }
        for (u32 k = length; k > 0; --k) {
            if (chunk[k - 1] == 0x20) {
                before = top - length + k - 1;
                foundBefore = true;
                break;
            }
        }
        top -= length;
        if (length == 0)
            break;
    }
    u32 after = m_totalSize;
    u32 from = position;
    while (from < m_totalSize) {
        u32 length = sizeof chunk;
        m_position = from;
        int result = Read(chunk, &length);
        if (result != 0) {
            m_position = saved;
            return result;
        }
        u32 k = 0;
        while (k < length && chunk[k] != 0x20)
            ++k;
        if (k < length) {
            after = from + k;
            break;
        }
        if (length == 0)
            break;
        from += length;
    }
    m_position = saved;
    *start = foundBefore ? before : 0;
    *end = after;
    return 0;
}
