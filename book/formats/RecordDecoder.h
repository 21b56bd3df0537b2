#pragma once
// A record decoder turns the bytes of one compressed text record into its plain
// 8-bit text. Decoders are stateless: readers make one per record, or keep one.

#include "foundation/Types.h"

class ByteArray;

class RecordDecoder {
public:
    virtual ~RecordDecoder() = default;
    // A new ByteArray with the decoded bytes, owned by the caller; null when the
    // input does not decode.
    virtual ByteArray* Decode(const ByteArray& input) = 0;
    // Decodes into the caller's buffer. On entry *length is the destination's
    // capacity in bytes; on return it is the decoded length. False when the input
    // does not decode or would not fit; the destination then holds a prefix.
    virtual bool DecodeRaw(const u8* source, u32 sourceLength, u8* destination, u32* length) = 0;
};
