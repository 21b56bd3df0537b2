#include "book/formats/DocLzDecoder.h"

#include "foundation/ByteArray.h"
#include "tools/bookwriter/DocLzEncoder.h"
#include "tools/bookwriter/ProseText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ByteList = std::vector<u8>;

ByteArray* DecodeBytes(const ByteList& input)
{
    ByteArray bytes;
    if (!input.empty())
        bytes.AppendBytes(input.data(), u32(input.size()));
    return DocLzDecoder().Decode(bytes);
}

std::string Text(const ByteArray& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength());
}

struct VectorCase {
    const char* name;
    ByteList input;
    bool decodes;
    std::string expected;
};

const VectorCase kVectors[] = {
    {"empty input", {}, true, ""},
    // 'A', space + 'B' (0xC2 ^ 0x80), copy v=0x800B: distance 1, length 6.
    {"letter, space pair, copy", {0x41, 0xC2, 0x80, 0x0B}, true, "A BBBBBBB"},
    // A run of three bytes is copied as it is, never read as codes.
    {"literal run hides codes", {0x03, 0x80, 0x81, 0xC0}, true, "\x80\x81\xC0"},
    {"bytes that stand for themselves", {0x00, 0x09, 0x7F}, true, std::string("\0\x09\x7F", 3)},
    // "abc", then v=0x8018: distance 3, length 3.
    {"copy without overlap", {'a', 'b', 'c', 0x80, 0x18}, true, "abcabc"},
    // 'a', then v=0x800F: distance 1, length 10, each byte copied from the one just written.
    {"overlapping copy repeats", {'a', 0x80, 0x0F}, true, "aaaaaaaaaaa"},
    {"space pair at the very end", {'A', 0xC1}, true, "A A"},
    // v=0x8003: distance 0 would copy bytes not yet written.
    {"distance 0", {'A', 0x80, 0x03}, false, ""},
    // v=0x8010: distance 2 with one byte of output reaches before its start.
    {"distance before the start", {'A', 0x80, 0x10}, false, ""},
    {"copy code cut off", {'A', 0x80}, false, ""},
    {"literal run cut off", {0x05, 'A', 'B'}, false, ""},
    {"copy as the first code", {0x80, 0x08}, false, ""},
};

TEST(DocLzDecoderTest, DecodesVectors)
{
    for (const VectorCase& c : kVectors) {
        SCOPED_TRACE(c.name);
        ByteArray* output = DecodeBytes(c.input);
        ASSERT_EQ(output != nullptr, c.decodes);
        u32 measured = 0;
        EXPECT_EQ(DocLzDecoder::Measure(c.input.data(), u32(c.input.size()), &measured), c.decodes);
        if (output) {
            EXPECT_EQ(Text(*output), c.expected);
            EXPECT_EQ(measured, output->ByteLength());
            EXPECT_GE(output->Capacity(), 8192u);
            output->Release();
        }
    }
}

// The same codes in the middle of a record, where the decoder's fast loop meets
// them, decoded one after another into one array as the readers do; broken code
// there leaves the array empty.
TEST(DocLzDecoderTest, DecodesVectorsMidRecordIntoAReusedArray)
{
    const std::string before(40, 'x');
    const std::string after(30, 'y');
    ByteArray output;
    for (const VectorCase& c : kVectors) {
        // Cut-off codes and copies reaching before the start are no longer broken
        // once text surrounds them.
        const bool midRecordBroken = std::string(c.name) == "distance 0";
        if (!c.decodes && !midRecordBroken)
            continue;
        SCOPED_TRACE(c.name);
        ByteList input(before.begin(), before.end());
        input.insert(input.end(), c.input.begin(), c.input.end());
        input.insert(input.end(), after.begin(), after.end());
        const bool decoded = DocLzDecoder().DecodeInto(input.data(), u32(input.size()), output);
        EXPECT_EQ(decoded, c.decodes);
        EXPECT_EQ(Text(output), c.decodes ? before + c.expected + after : std::string());
    }
}

// A record of copy codes expands five-fold: neither a capacity of twice the
// input nor a 16-bit length may cut it.
TEST(DocLzDecoderTest, KeepsRecordsThatExpandBeyondTwiceTheirSizeAndBeyond64K)
{
    for (u32 copies : {2499u, 7000u}) {
        SCOPED_TRACE(copies);
        ByteList input{'a'};
        for (u32 i = 0; i < copies; ++i) {
            input.push_back(0x80);
            input.push_back(0x0F);
        }
        ByteArray* output = DecodeBytes(input);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->ByteLength(), 1 + copies * 10);
        EXPECT_EQ(Text(*output), std::string(1 + copies * 10, 'a'));
        output->Release();
    }
}

TEST(DocLzDecoderTest, CopiesFromTheFarEndOfTheWindow)
{
    ByteList input;
    for (int i = 0; i < 2047; ++i)
        input.push_back(u8('a' + i % 26));
    // v = 0x8000 | 2047 << 3 | 0: the first three bytes again.
    u32 v = 0x8000u | (2047u << 3);
    input.push_back(u8(v >> 8));
    input.push_back(u8(v));
    ByteArray* output = DecodeBytes(input);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Text(*output).substr(2047), "abc");
    output->Release();
}

TEST(DocLzDecoderTest, DecodeRawStopsAtTheCallersCapacity)
{
    const ByteList input{'a', 0x80, 0x0F, 0x02, 0x81, 0x82, 0xC1};
    const std::string full = "aaaaaaaaaaa\x81\x82 A";
    for (u32 capacity = 0; capacity <= full.size(); ++capacity) {
        SCOPED_TRACE(capacity);
        std::vector<u8> buffer(capacity + 8, 0xEE);
        u32 length = capacity;
        bool ok = DocLzDecoder().DecodeRaw(input.data(), u32(input.size()), buffer.data(), &length);
        EXPECT_EQ(ok, capacity == full.size());
        EXPECT_LE(length, capacity);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + length), full.substr(0, length));
        for (u32 i = capacity; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xEE) << "wrote past the capacity at " << i;
    }
}

// A whole record through DecodeRaw, with room to spare (the room Decode gives),
// with exactly its length, and with one byte too few: the same text, or a stop
// inside the room.
TEST(DocLzDecoderTest, DecodeRawOfARecordInAnyRoom)
{
    const std::string text = ProseText(4096, 9) + std::string(300, ' ');
    const std::vector<u8> code = DocLzEncode(reinterpret_cast<const u8*>(text.data()), text.size());
    const u32 roomy = u32(code.size() * 5 + 16);
    for (u32 capacity : {roomy, u32(text.size()), u32(text.size() - 1)}) {
        SCOPED_TRACE(capacity);
        std::vector<u8> buffer(capacity + 32, 0xEE);
        u32 length = capacity;
        const bool ok = DocLzDecoder().DecodeRaw(code.data(), u32(code.size()), buffer.data(), &length);
        EXPECT_EQ(ok, capacity >= text.size());
        EXPECT_LE(length, capacity);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + length), text.substr(0, length));
        for (u32 i = capacity; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xEE) << "wrote past the capacity at " << i;
    }
}

TEST(DocLzDecoderTest, DecodesWhatTheEncoderWrites)
{
    std::string binary;
    for (int i = 0; i < 3000; ++i)
        binary += char((i * 37 + i / 7) & 0xFF);
    const std::string inputs[] = {ProseText(4096, 3), ProseText(200, 4), binary, std::string(5000, ' '), "a"};
    for (const std::string& text : inputs) {
        SCOPED_TRACE(text.substr(0, 20));
        std::vector<u8> code = DocLzEncode(reinterpret_cast<const u8*>(text.data()), text.size());
        ByteArray* output = DecodeBytes(code);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(Text(*output), text);
        output->Release();
    }
}

TEST(DocLzDecoderTest, EncoderCompressesProse)
{
    std::string text = ProseText(4096, 9);
    std::vector<u8> code = DocLzEncode(reinterpret_cast<const u8*>(text.data()), text.size());
    EXPECT_LT(code.size(), text.size() * 3 / 4);
}

}  // namespace
