/*
 * Checks zlib record decoding on streams made on the spot by Compress: what is accepted, what is
 * refused and which length is reported. Decode wraps the input in a ByteArray and yields null on
 * refusal, while DecodeRaw writes to the caller's buffer and returns a success flag.
 */
#include "book/formats/ZlibRecordDecoder.h"

#include "foundation/ByteArray.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

std::vector<u8> Compress(const std::string& text)
{
    // Goes in as the room available, the worst case for this text, and comes back as the bytes
    // written, to which the vector is trimmed.
    uLongf length = ::compressBound(uLong(text.size()));
    std::vector<u8> out(length);
    ::compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
    out.resize(length);
    return out;
}

// The caller must release a result that is not null.
ByteArray* Decode(const std::vector<u8>& input)
{
    ByteArray bytes;
    if (!input.empty())
        bytes.AppendBytes(input.data(), u32(input.size()));
    return ZlibRecordDecoder().Decode(bytes);
}

TEST(ZlibRecordDecoderTest, DecodesUpToOneRecordAndRefusesTheRest)
{
    std::vector<u8> cut = Compress(std::string(3000, 'q'));
    cut.resize(cut.size() / 2);
    std::vector<u8> damaged = Compress("a sentence of text");
    // Flips the low four bits from 8, zlib's number for deflate, to 7.
    damaged[0] ^= 0xFF;
    struct Case {
        const char* name;
        std::vector<u8> input;
        bool decodes;
        // An empty stream decodes to an array of length 0, not to null.
        u32 length;
    } cases[] = {
        {"empty input", {}, false, 0},
        {"exactly 8192 bytes", Compress(std::string(8192, 'x')), true, 8192},
        {"8193 bytes", Compress(std::string(8193, 'x')), false, 0},
        {"a stream cut short", cut, false, 0},
        {"a damaged header", damaged, false, 0},
        {"an empty stream", Compress(""), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteArray* output = Decode(c.input);
        ASSERT_EQ(output != nullptr, c.decodes);
        if (output) {
            // EXPECT lets a wrong length still reach Release.
            EXPECT_EQ(output->ByteLength(), c.length);
            output->Release();
        }
    }
}

TEST(ZlibRecordDecoderTest, DecodeRawReportsTheDecodedLength)
{
    const std::string text = "Call me by the name of the sea.";
    std::vector<u8> stream = Compress(text);
    std::vector<u8> buffer(64);
    u32 length = u32(buffer.size());
    ASSERT_TRUE(ZlibRecordDecoder().DecodeRaw(stream.data(), u32(stream.size()), buffer.data(), &length));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + length), text);
    // The text has 31 bytes, so a stated room of 10 must fail, not cut it short.
    length = 10;
    EXPECT_FALSE(ZlibRecordDecoder().DecodeRaw(stream.data(), u32(stream.size()), buffer.data(), &length));
}

}  // namespace
