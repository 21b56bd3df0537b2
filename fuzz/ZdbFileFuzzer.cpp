// ZdbFile over arbitrary bytes: the header, every record's size and bytes, and
// IsComplete. Beyond the sanitizers, what the reader answers must stay inside the file.

#include "foundation/ByteArray.h"
#include "foundation/ZdbFile.h"
#include "fuzz/FuzzScratch.h"

#include <cstring>

namespace {

// A lying count makes a list of up to 65535 records; going through all of them
// would slow every run down. The edges of the list are where the faults lie, so
// those records are all checked and read, and a sample of the ones between.
constexpr u32 kRecordsAtEachEnd = 64;
constexpr u32 kSampleStride = 251;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    File input = WriteFuzzInput("input.zdb", data, size);
    ZdbFile zdb(input);
    if (const char* name = zdb.Name()) {
        if (std::strlen(name) > 31)
            FuzzFailure("name not terminated within its field");
    }
    zdb.TypeCode();
    zdb.CreatorCode();
    const u32 count = zdb.RecordCount();
    const bool complete = zdb.IsComplete();
    if (complete && (count == 0 || zdb.RecordOffset(count - 1) > size))
        FuzzFailure("complete although the last record starts past the end");

    ByteArray bytes;
    for (u32 i = 0; i < count; ++i) {
        if (i >= kRecordsAtEachEnd && i + kRecordsAtEachEnd < count && i % kSampleStride != 0)
            continue;
        const u32 offset = zdb.RecordOffset(i);
        const u32 length = zdb.RecordSize(i);
        if (length > 0 && (offset > size || length > size - offset))
            FuzzFailure("record reaches past the end of the file");
        const int result = zdb.ReadRecord(bytes, i);
        if (result == 0 && bytes.ByteLength() != length)
            FuzzFailure("record read with a size other than RecordSize");
        if (result == 0 && length > 0 && std::memcmp(bytes.Data(), data + offset, length) != 0)
            FuzzFailure("record bytes differ from the file");
    }
    if (zdb.ReadRecordAndClose(bytes, count) != 64 || bytes.ByteLength() != 0)
        FuzzFailure("index past the count not refused");
    return 0;
}
