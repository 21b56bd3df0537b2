// ZlibRecordDecoder over arbitrary bytes: it answers null or at most one record.

#include "book/formats/ZlibRecordDecoder.h"
#include "foundation/ByteArray.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    ByteArray input;
    if (size)
        input.AppendBytes(data, u32(size));
    ByteArray* output = ZlibRecordDecoder().Decode(input);
    if (output) {
        if (output->ByteLength() > ZlibRecordDecoder::kCapacity)
            FuzzFailure("decoded past one record");
        output->Release();
    }
    return 0;
}
