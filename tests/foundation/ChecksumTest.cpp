/*
 * Checks a CRC-32 against known values and against itself, fed as a block, in pieces and byte by
 * byte. An object takes updates until it is read through Value or written out as bytes by Final,
 * and Reset returns it to the state of a new one. The last test makes the same calls through the
 * Checksum base.
 */
#include "foundation/Checksum.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Crc32ChecksumTest, KnownValues)
{
    struct Case {
        const char* name;
        const char* text;
        u32 expected;
    };
    const Case cases[] = {
        {"empty", "", 0x00000000u},
        {"abc", "abc", 0x352441C2u},
        {"check string", "123456789", 0xCBF43926u},
        {"pangram", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 n = u32(std::strlen(c.text));
        EXPECT_EQ(Crc32Checksum::Of(c.text, n), c.expected);

        Crc32Checksum byByte;
        for (u32 i = 0; i < n; ++i)
            byByte.UpdateByte(u8(c.text[i]));
        // For the empty text the loop does not run, so this also shows that a new object reads as
        // zero.
        EXPECT_EQ(byByte.Value(), c.expected);
    }
}

TEST(Crc32ChecksumTest, ValueLeavesTheStateSoUpdatesGoOn)
{
    Crc32Checksum crc;
    crc.Update("ab", 2);
    EXPECT_EQ(crc.Value(), Crc32Checksum::Of("ab", 2));
    crc.Update("c", 1);
    EXPECT_EQ(crc.Value(), 0x352441C2u);

    crc.Reset();
    EXPECT_EQ(crc.Value(), 0u);
    crc.Update("abc", 3);
    EXPECT_EQ(crc.Value(), 0x352441C2u);
}

TEST(Crc32ChecksumTest, HighBytesAreNotSignExtended)
{
    // Bytes above 0x7F must index the table as unsigned values.
    const u8 bytes[] = {0xFF, 0x80, 0x00, 0xC3};
    Crc32Checksum byByte;
    for (u8 b : bytes)
        byByte.UpdateByte(b);
    EXPECT_EQ(Crc32Checksum::Of(bytes, sizeof(bytes)), byByte.Value());
    // The literal is made of char, which is signed on many platforms: there 0xFF is -1 until it is
    // converted to an unsigned byte.
    EXPECT_EQ(Crc32Checksum::Of("\xFF", 1), 0xFF000000u);
}

TEST(Crc32ChecksumTest, FinalWritesLittleEndianOnlyWhenTheBufferHoldsFour)
{
    struct Case {
        const char* name;
        u32 length;
        u32 expectedLength;
    };
    const Case cases[] = {
        {"too small", 3, 0},
        {"exact", 4, 4},
        {"larger", 8, 4},
        {"none", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Crc32Checksum crc;
        crc.Update("abc", 3);
        u8 out[8];
        std::memset(out, 0xAA, sizeof(out));
        u32 length = c.length;
        // The length is the buffer size on entry and the bytes written on return. 0x352441C2 goes
        // out low byte first as C2 41 24 35, and the 0xAA filling shows up any write beyond that.
        crc.Final(out, &length);
        EXPECT_EQ(length, c.expectedLength);
        if (c.expectedLength == 4) {
            const u8 expected[8] = {0xC2, 0x41, 0x24, 0x35, 0xAA, 0xAA, 0xAA, 0xAA};
            EXPECT_EQ(std::memcmp(out, expected, sizeof(out)), 0);
        } else {
            for (u8 b : out)
                EXPECT_EQ(b, 0xAA);
        }
    }
}

TEST(Crc32ChecksumTest, UsableThroughTheInterface)
{
    Crc32Checksum crc32;
    Checksum& checksum = crc32;
    checksum.Update("xyz", 3);
    // If Reset left anything of "xyz" behind, the bytes below would not be those of "abc" alone.
    checksum.Reset();
    checksum.Update("abc", 3);
    u8 out[4] = {};
    u32 length = 4;
    checksum.Final(out, &length);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(out[0], 0xC2);
    EXPECT_EQ(out[3], 0x35);
}

} // namespace
