/*
 * Computes the CRC-32 a byte at a time through a table of 256 entries built at compile time. The
 * state is carried over between updates and inverted just for the answer, so data may arrive in
 * pieces of any length with the same result.
 */
#include "foundation/Checksum.h"

#include "foundation/ByteOrder.h"

namespace {

struct Crc32Table {
    u32 entries[256];

    constexpr Crc32Table() : entries()
    {
        // Each entry is its index after eight shift steps: 128 shifts down to 1 in seven, and the
        // eighth yields 0xEDB88320.
        for (u32 i = 0; i < 256; ++i) {
            u32 c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            entries[i] = c;
        }
    }
};

constexpr Crc32Table kTable;

} // namespace

void Crc32Checksum::UpdateByte(u8 byte)
{
    m_state = (m_state >> 8) ^ kTable.entries[(m_state ^ byte) & 0xFFu];
}

void Crc32Checksum::Update(const void* bytes, u32 count)
{
    if (!bytes)
        return;
    const u8* p = static_cast<const u8*>(bytes);
    u32 state = m_state;
    for (u32 i = 0; i < count; ++i)
        state = (state >> 8) ^ kTable.entries[(state ^ p[i]) & 0xFFu];
    m_state = state;
}

void Crc32Checksum::Final(u8* output, u32* length)
{
    if (!length)
        return;
    if (*length < 4 || !output) {
        *length = 0;
        return;
    }
    u32 value = Value();
    PutU32LE(output, value);
    *length = 4;
}

u32 Crc32Checksum::Of(const void* bytes, u32 count)
{
    Crc32Checksum crc;
    crc.Update(bytes, count);
    return crc.Value();
}
