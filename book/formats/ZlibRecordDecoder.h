#pragma once
// Text records stored as zlib streams (e-books that set the zlib flag). A record
// decodes to at most one record's worth of text, kCapacity bytes.

#include "book/formats/RecordDecoder.h"

class ZlibRecordDecoder final : public RecordDecoder {
public:
    static constexpr u32 kCapacity = 8192;

    // Null for a damaged stream, one that needs more input than it is given, or
    // one that would decode to more than kCapacity bytes.
    ByteArray* Decode(const ByteArray& input) override;
    bool DecodeRaw(const u8* source, u32 sourceLength, u8* destination, u32* length) override;
};
