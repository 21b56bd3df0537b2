#include "foundation/ZdbFile.h"

#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr u32 kFixedHeaderSize = 72;  // name to seed; the list fields follow
constexpr u32 kRecordCountOffset = 76;
constexpr u32 kTypeOffset = 60;
constexpr u32 kCreatorOffset = 64;
constexpr int kErrorRead = 1;

// The entries a file of this size can hold after its header.
u32 EntriesHeld(u32 fileSize)
{
    return fileSize < ZdbFile::kHeaderSize ? 0 : (fileSize - ZdbFile::kHeaderSize) / ZdbFile::kEntrySize;
}

}  // namespace

ZdbFile::ZdbFile(const File& file)
    : File(file)
{
    ReadHeader();
}

ZdbFile::~ZdbFile()
{
    Close();
    delete[] m_offsets;
}

const char* ZdbFile::Name() const
{
    return m_headerRead ? m_name : nullptr;
}

u32 ZdbFile::TypeCode()
{
    return ReadCodeAt(kTypeOffset);
}

u32 ZdbFile::CreatorCode()
{
    return ReadCodeAt(kCreatorOffset);
}

// A file already open for record reads stays open; its position does not matter
// because every record read seeks first.
u32 ZdbFile::ReadCodeAt(u32 offset)
{
    const bool wasOpen = IsOpen();
    if (!wasOpen && Open(kFileRead) != 0)
        return 0;
    u32 code = 0;
    if (Seek(offset) != 0 || ReadU32BE(code) != 0)
        code = 0;
    if (!wasOpen)
        Close();
    return code;
}

// The header needs its 72 fixed bytes; a file that ends inside the record count
// keeps its header and has no records. Entries that the count promises but the
// file does not hold get the file's size as their offset: those records are
// empty, no read is aimed past the end for them, and IsComplete answers false. Records are measured against the size the file had when
// its header was read: books do not change while they are open.
void ZdbFile::ReadHeader()
{
    if (Open(kFileRead) != 0)
        return;
    m_fileSize = Size();
    u8 fixed[kFixedHeaderSize];
    if (m_fileSize < kFixedHeaderSize || Seek(0) != 0 || Read(fixed, kFixedHeaderSize) != 0) {
        Close();
        return;
    }
    std::memcpy(m_name, fixed, 32);
    m_name[31] = 0;
    m_name[32] = 0;
    m_attributes = GetU16BE(fixed + 32);
    m_version = GetU16BE(fixed + 34);
    m_creationDate = GetU32BE(fixed + 36);
    m_modificationDate = GetU32BE(fixed + 40);
    m_backupDate = GetU32BE(fixed + 44);
    m_modificationNumber = GetU32BE(fixed + 48);
    m_appInfoOffset = GetU32BE(fixed + 52);
    m_sortInfoOffset = GetU32BE(fixed + 56);
    m_type = GetU32BE(fixed + 60);
    m_creator = GetU32BE(fixed + 64);
    m_seed = GetU32BE(fixed + 68);

    // Only the entries the file holds are kept (OffsetAt answers the rest), so a
    // lying count costs nothing.
    u16 count = 0;
    if (m_fileSize >= kHeaderSize && Seek(kRecordCountOffset) == 0 && ReadU16BE(count) == 0 && count > 0) {
        const u32 held = EntriesHeld(m_fileSize);
        const u32 toRead = count < held ? count : held;
        u8* entries = toRead ? new u8[std::size_t(toRead) * kEntrySize] : nullptr;
        if (toRead == 0 || (Seek(kHeaderSize) == 0 && Read(entries, toRead * kEntrySize) == 0)) {
            m_offsets = toRead ? new u32[toRead] : nullptr;
            for (u32 i = 0; i < toRead; ++i)
                m_offsets[i] = GetU32BE(entries + std::size_t(i) * kEntrySize);
            m_recordCount = count;
        }
        delete[] entries;
    }
    m_headerRead = true;
    Close();
}

u32 ZdbFile::RecordOffset(u32 i) const
{
    const u16 index = u16(i);
    if (!m_headerRead || index >= m_recordCount)
        return 0;
    return index < EntriesHeld(m_fileSize) ? m_offsets[index] : m_fileSize;
}

// Every record is clamped to the file: it ends at the next record's offset or
// at the end of the file, whichever comes first.
u32 ZdbFile::RecordSize(u32 i)
{
    const u16 index = u16(i);
    if (!m_headerRead || index >= m_recordCount)
        return 0;
    const u32 start = RecordOffset(index);
    if (start >= m_fileSize)
        return 0;
    u32 end = m_fileSize;
    if (u32(index) + 1 < m_recordCount && RecordOffset(index + 1) < end)
        end = RecordOffset(index + 1);
    return end > start ? end - start : 0;
}

bool ZdbFile::IsComplete()
{
    if (!m_headerRead || m_recordCount == 0)
        return false;
    if (EntriesHeld(m_fileSize) < m_recordCount)
        return false;
    return RecordOffset(m_recordCount - 1) <= m_fileSize;
}

int ZdbFile::ReadRecord(ByteArray& bytes, u32 i)
{
    bytes.SetByteLength(0, false);
    const u16 index = u16(i);
    if (!m_headerRead || index >= m_recordCount)
        return kErrorNoSuchRecord;
    const bool inOrder = index == m_nextRecord;
    m_nextRecord = u32(index) + 1;
    if (!IsOpen()) {
        // Whatever was read ahead belongs to the last time the file was open.
        m_aheadFirst = m_aheadEnd = 0;
        const int opened = Open(kFileRead);
        if (opened != 0)
            return opened;
    }
    const u32 size = RecordSize(index);
    if (size == 0)
        return 0;
    bytes.SetByteLength(size, false);
    if (bytes.ByteLength() != size)
        return kErrorRead;
    const bool held = index >= m_aheadFirst && index < m_aheadEnd;
    if (held || (inOrder && ReadAhead(index))) {
        std::memcpy(bytes.Data(), m_ahead.data() + (RecordOffset(index) - m_aheadOffset), size);
        return 0;
    }
    int result = Seek(RecordOffset(index));
    if (result == 0)
        result = Read(bytes.Data(), size);
    if (result != 0)
        bytes.SetByteLength(0, false);
    return result;
}

bool ZdbFile::ReadAhead(u16 index)
{
    m_aheadFirst = m_aheadEnd = 0;
    const u32 offset = RecordOffset(index);
    u32 total = 0;
    u32 end = index;
    while (end < m_recordCount && end - index < kAheadRecords) {
        const u32 size = RecordSize(end);
        if (RecordOffset(end) != std::uint64_t(offset) + total || size > kAheadBytes - total)
            break;
        total += size;
        ++end;
    }
    // A block of one record saves nothing over reading it alone.
    if (end - index < 2)
        return false;
    m_ahead.resize(total);
    if (Seek(offset) != 0 || Read(m_ahead.data(), total) != 0)
        return false;
    m_aheadOffset = offset;
    m_aheadFirst = index;
    m_aheadEnd = end;
    return true;
}

int ZdbFile::ReadRecordAndClose(ByteArray& bytes, u32 i)
{
    const int result = ReadRecord(bytes, i);
    Close();
    return result;
}
