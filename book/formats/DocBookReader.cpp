#include "book/formats/DocBookReader.h"

#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"
#include "foundation/ZdbFile.h"

#include <cstring>

namespace {

// Records of the usual size are read into one array for the life of the book.
constexpr u32 kLargeCode = 64u * 1024u;

u16 U16At(const ByteArray& bytes, u32 offset)
{
    if (bytes.ByteLength() < 2 || offset > bytes.ByteLength() - 2)
        return 0;
    return GetU16BE(bytes.Data() + offset);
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
    if (!m_compressed)
        return m_file->ReadRecord(bytes, u32(n) + 1);
    // The code is read into an array of the reader's own and decoded straight into
    // the caller's, so a record costs no array of its own and no copy.
    int result = m_file->ReadRecord(*m_code, u32(n) + 1);
    if (result == 0)
        result = m_decoder.DecodeInto(m_code->Data(), m_code->ByteLength(), bytes) ? 0 : 1;
    TrimCode();
    return result;
}

void DocBookReader::TrimCode()
{
    if (m_code->Capacity() > kLargeCode) {
        ReleaseAndNull(m_code);
        m_code = new ByteArray(8192);
    }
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
    int result = m_file->ReadRecord(*m_code, record);
    if (result == 0)
        result = DocLzDecoder::Measure(m_code->Data(), m_code->ByteLength(), size) ? 0 : 1;
    TrimCode();
    return result;
}
