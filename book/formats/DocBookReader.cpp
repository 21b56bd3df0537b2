#include "book/formats/DocBookReader.h"

#include "foundation/ByteArray.h"
#include "foundation/ZdbFile.h"

#include <cstring>

namespace {

u16 U16At(const ByteArray& bytes, u32 offset)
{
    if (bytes.ByteLength() < 2 || offset > bytes.ByteLength() - 2)
        return 0;
    const u8* p = bytes.Data() + offset;
    return u16((p[0] << 8) | p[1]);
}

}  // namespace

DocBookReader::DocBookReader(ZdbFile* file)
    : m_file(file)
    , m_code(new ByteArray(8192))
{
    ByteArray header;
    if (m_file->ReadRecord(header, 0) != 0)
        header.SetByteLength(0, false);
    m_compression = U16At(header, 0);
    m_recordCount = U16At(header, 8);
    m_compressed = m_compression != kCompressionPlain;
}

DocBookReader::~DocBookReader()
{
    ReleaseAndNull(m_code);
    delete m_file;
}

const char* DocBookReader::Name() const
{
    const char* name = m_file->Name();
    return name ? name : "";
}

bool DocBookReader::IsComplete()
{
    return m_file->IsComplete();
}

int DocBookReader::ReadTextRecord(ByteArray& bytes, u16 n)
{
    bytes.SetByteLength(0, false);
    if (n >= m_recordCount || u32(n) + 1 >= m_file->RecordCount())
        return ZdbFile::kErrorNoSuchRecord;
    u32 length = 0;
    int result = 0;
    const u8* stored = StoredBytes(u32(n) + 1, &length, &result);
    if (!stored)
        return result;
    if (m_compressed) {
        result = m_decoder.DecodeInto(stored, length, bytes) ? 0 : 1;
    } else if (bytes.Reserve(length)) {
        bytes.SetByteLength(length, false);
        if (length)
            std::memcpy(bytes.Data(), stored, length);
    } else {
        result = 1;
    }
    TrimCode();
    return result;
}

void DocBookReader::TrimCode()
{
    // A huge record read alone is not kept for the life of the book.
    if (m_code->Capacity() > kAheadBytes) {
        ReleaseAndNull(m_code);
        m_code = new ByteArray(8192);
    }
}

const u8* DocBookReader::StoredBytes(u32 record, u32* length, int* result)
{
    *result = 0;
    const bool inOrder = record == m_nextRecord;
    m_nextRecord = record + 1;
    const bool held = record >= m_aheadFirst && record < m_aheadEnd;
    if (held || (inOrder && ReadAhead(record))) {
        *length = m_file->RecordSize(record);
        return m_ahead.data() + (m_file->RecordOffset(record) - m_aheadOffset);
    }
    *result = m_file->ReadRecord(*m_code, record);
    if (*result != 0) {
        TrimCode();
        return nullptr;
    }
    *length = m_code->ByteLength();
    return m_code->Data();
}

bool DocBookReader::ReadAhead(u32 record)
{
    m_aheadFirst = m_aheadEnd = 0;
    const u32 offset = m_file->RecordOffset(record);
    std::uint64_t total = 0;
    u32 end = record;
    while (end <= m_recordCount && end < m_file->RecordCount() && end - record < kAheadRecords) {
        const u32 size = m_file->RecordSize(end);
        if (m_file->RecordOffset(end) != offset + total || total + size > kAheadBytes)
            break;
        total += size;
        ++end;
    }
    // A block of one record, or of empty ones, saves nothing over reading alone.
    if (end - record < 2 || total == 0)
        return false;
    m_ahead.resize(std::size_t(total));
    if (!m_file->IsOpen() && m_file->Open(kFileRead) != 0)
        return false;
    if (m_file->Seek(offset) != 0 || m_file->Read(m_ahead.data(), u32(total)) != 0)
        return false;
    m_aheadFirst = record;
    m_aheadEnd = end;
    m_aheadOffset = offset;
    return true;
}

int DocBookReader::MeasureStreamRecord(u16 index, u32* size)
{
    *size = 0;
    // A count that promises more records than the database holds costs nothing
    // per missing record.
    if (index >= m_recordCount || u32(index) + 1 >= m_file->RecordCount())
        return ZdbFile::kErrorNoSuchRecord;
    u32 record = u32(index) + 1;
    if (!m_compressed) {
        *size = m_file->RecordSize(record);
        return 0;
    }
    u32 length = 0;
    int result = 0;
    const u8* stored = StoredBytes(record, &length, &result);
    if (!stored)
        return result;
    result = DocLzDecoder::Measure(stored, length, size) ? 0 : 1;
    TrimCode();
    return result;
}
