/*
 * Inflates one compressed text record in a single zlib call, into a new array that the caller then
 * owns.
 */
#include "book/formats/ZlibRecordDecoder.h"

#include "foundation/ByteArray.h"

#include <zlib.h>

bool ZlibRecordDecoder::DecodeRaw(const u8* source, u32 sourceLength, u8* destination, u32* length)
{
    // zlib's length type can be wider than u32, so it gets its own variable; *length changes only
    // on success.
    uLongf destinationLength = *length;
    int result = ::uncompress(destination, &destinationLength, source, sourceLength);
    if (result != Z_OK)
        return false;
    *length = u32(destinationLength);
    return true;
}

ByteArray* ZlibRecordDecoder::Decode(const ByteArray& input)
{
    ByteArray* output = new ByteArray(kCapacity);
    // zlib is told it may write kCapacity bytes, so a smaller buffer must never reach it.
    if (output->Capacity() < kCapacity) {
        output->Release();
        return nullptr;
    }
    u32 length = kCapacity;
    if (!DecodeRaw(input.Data(), input.ByteLength(), output->Data(), &length)) {
        output->Release();
        return nullptr;
    }
    output->SetByteLength(length, false);
    return output;
}
