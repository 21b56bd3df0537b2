#pragma once
// Checksums: the system computes one kind, the standard reflected CRC-32
// (polynomial 0xEDB88320, as in zlib and PNG). It addresses keyed-record values
// and hashes Strings.

#include "foundation/Types.h"

class Checksum {
public:
    virtual ~Checksum() = default;
    virtual void Reset() = 0;
    virtual void Update(const void* bytes, u32 count) = 0;
    virtual void UpdateByte(u8 byte) = 0;
    // Writes the result when *length is at least its size and sets *length to the
    // bytes written (0 when the buffer is too small).
    virtual void Final(u8* output, u32* length) = 0;
};

class Crc32Checksum : public Checksum {
public:
    void Reset() override { m_state = 0xFFFFFFFFu; }
    void Update(const void* bytes, u32 count) override;
    void UpdateByte(u8 byte) override;
    // Four bytes, lowest first.
    void Final(u8* output, u32* length) override;
    // The running result; updates may go on.
    u32 Value() const { return m_state ^ 0xFFFFFFFFu; }

    static u32 Of(const void* bytes, u32 count);

private:
    u32 m_state = 0xFFFFFFFFu;
};
