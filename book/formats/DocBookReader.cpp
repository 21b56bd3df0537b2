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
    if (n >= m_recordCount || u32(n) + 1 >= m_file->RecordCount())
        return ZdbFile::kErrorNoSuchRecord;
    int result = m_file->ReadRecord(bytes, u32(n) + 1);
    if (result != 0 || !m_compressed)
        return result;
    ByteArray* decoded = m_decoder.Decode(bytes);
    if (!decoded)
        return 1;
    u32 length = decoded->ByteLength();
    bool ok = bytes.Reserve(length);
    if (ok) {
        bytes.SetByteLength(length, false);
        if (length)
            std::memcpy(bytes.Data(), decoded->Data(), length);
    }
    decoded->Release();
    return ok ? 0 : 1;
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
    ByteArray bytes;
    int result = m_file->ReadRecord(bytes, record);
    if (result != 0)
        return result;
    return DocLzDecoder::Measure(bytes.Data(), bytes.ByteLength(), size) ? 0 : 1;
}
