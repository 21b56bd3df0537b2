/*
 * Checks the PNG reader and writer against files built byte by byte. The calls depend on each
 * other: PngReadHeader fills an ImageInfo, and PngDecode needs that same info, the same file and a
 * row size and block large enough for it. Decoded rows hold one byte a pixel for grey and palette
 * images, and blue, green, red for the others, with alpha fourth where it is kept. PngEncode takes
 * a PixelBuffer, and its output is read back through the same two calls. Failures show as
 * kImageError from the reader and as null from the writer.
 */
#include "framework/graphics/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>

#include "TestPng.h"
#include "foundation/Memory.h"

namespace {

using testpng::Bytes;

// Holds a ByteArray for the length of a test.
struct Held {
    // Takes over the caller's reference and releases it once at the end of the scope, so a holder
    // must not be copied.
    explicit Held(ByteArray* a) : array(a) {}
    ~Held()
    {
        if (array)
            array->Release();
    }
    ByteArray* array;
};

struct Decoded {
    // Differs from 0, so a result that was not filled in can't pass for success.
    int status = -1;
    Bytes pixels;
};

// Decodes with tightly packed rows and answers the bytes.
Decoded Decode(const ByteArray* png, const ImageInfo& info)
{
    Decoded out;
    const u32 rowBytes = static_cast<u32>(info.width * PngDecodedBytesPerPixel(info));
    // The block is filled with 0xEE first, so a byte that the decoder skips shows up in the
    // comparison.
    out.pixels.assign(static_cast<std::size_t>(rowBytes) * info.height, 0xEE);
    out.status = PngDecode(out.pixels.data(), rowBytes, static_cast<u32>(out.pixels.size()), png, &info);
    return out;
}

// Every colour type and bit depth: the header the program sees and the bytes it
// decodes, for a 4 x 1 image.
TEST(PngCodecTest, HeaderAndPixelsForEveryKindOfPng)
{
    const Bytes palette4 = {10, 20, 30, 40, 50, 60, 70, 80, 90, 200, 210, 220};  // 4 entries
    struct Case {
        const char* name;
        int colourType, bitDepth;
        Bytes row;
        Bytes palette;
        // For a palette these are alpha values by entry; for grey and RGB they are one transparent
        // colour, written as 16-bit samples.
        Bytes transparency;
        // The bits are what the header reports, not the size of a decoded sample: 1, 2 and 4 stay
        // as stored although each pixel decodes to a byte, and 16 is reported as 8.
        int format, channels, bits;
        Bytes decoded;
    };
    // Small greys are stretched to 0..255, so a 2-bit sample is multiplied by 85 and a 4-bit one
    // by 17, while palette indices are left as they are. A 16-bit sample keeps its high byte:
    // 0xABCD becomes 0xAB. Grey images lose their alpha, and a tRNS colour key changes nothing. A
    // palette with tRNS becomes four-channel pixels: the one alpha given, 0, goes to entry 0, and
    // the other entries get 255.
    const Case cases[] = {
        {"grey 1", 0, 1, {0x60}, {}, {}, kPixelFormatGrey, 1, 1, {0, 255, 255, 0}},           // bits 0110
        {"grey 2", 0, 2, {0x1B}, {}, {}, kPixelFormatGrey, 1, 2, {0, 85, 170, 255}},          // 00 01 10 11
        {"grey 4", 0, 4, {0x05, 0xAF}, {}, {}, kPixelFormatGrey, 1, 4, {0, 85, 170, 255}},    // 0 5 10 15
        {"grey 8", 0, 8, {1, 2, 3, 4}, {}, {}, kPixelFormatGrey, 1, 8, {1, 2, 3, 4}},
        {"grey 16", 0, 16, {0x12, 0x34, 0xAB, 0xCD, 0, 0, 0xFF, 0xFF}, {}, {}, kPixelFormatGrey, 1, 8,
         {0x12, 0xAB, 0, 0xFF}},
        {"grey 8 with a tRNS key", 0, 8, {9, 8, 7, 6}, {}, {0, 8}, kPixelFormatGrey, 1, 8, {9, 8, 7, 6}},
        {"palette 2", 3, 2, {0x1B}, palette4, {}, kPixelFormatPalette, 1, 2, {0, 1, 2, 3}},
        {"palette 8", 3, 8, {3, 2, 1, 0}, palette4, {}, kPixelFormatPalette, 1, 8, {3, 2, 1, 0}},
        {"palette 8 with tRNS", 3, 8, {0, 1, 2, 3}, palette4, {0}, kPixelFormatRgba, 4, 8,
         {30, 20, 10, 0, 60, 50, 40, 255, 90, 80, 70, 255, 220, 210, 200, 255}},
        {"grey with alpha 8", 4, 8, {1, 9, 2, 9, 3, 9, 4, 9}, {}, {}, kPixelFormatGrey, 1, 8, {1, 2, 3, 4}},
        {"grey with alpha 16", 4, 16, {1, 0, 9, 9, 2, 0, 9, 9, 3, 0, 9, 9, 4, 0, 9, 9}, {}, {}, kPixelFormatGrey, 1, 8,
         {1, 2, 3, 4}},
        {"RGB 8", 2, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}, kPixelFormatRgb, 3, 8,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"RGB 8 with a tRNS key", 2, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {0, 1, 0, 2, 0, 3}, kPixelFormatRgb,
         3, 8, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"RGB 16", 2, 16, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0}, {}, {},
         kPixelFormatRgb, 3, 8, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"RGBA 8", 6, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}, {}, kPixelFormatRgba, 4, 8,
         {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
        {"RGBA 16", 6, 16, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0,
                            9, 0, 10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 15, 0, 16, 0}, {}, {}, kPixelFormatRgba, 4, 8,
         {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
    };
    for (const Case& c : cases) {
        // An interlaced file brings this one row in three passes: pixel 0, then pixel 2, then
        // pixels 1 and 3. The decoder must gather them into the same bytes.
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (interlaced ? " interlaced" : ""));
            testpng::Spec recipe;
            recipe.width = 4;
            recipe.height = 1;
            recipe.colourType = c.colourType;
            recipe.bitDepth = c.bitDepth;
            recipe.rows = c.row;
            recipe.palette = c.palette;
            recipe.transparency = c.transparency;
            recipe.interlaced = interlaced;
            Held png(testpng::ToByteArray(testpng::Write(recipe)));
            ASSERT_GT(png.array->ByteLength(), 8u);

            ImageInfo info;
            info.palette[200].Set(1, 1, 1);  // stale entries are cleared
            ASSERT_EQ(0, PngReadHeader(png.array, &info));
            EXPECT_EQ(4, info.width);
            EXPECT_EQ(1, info.height);
            EXPECT_EQ(c.format, info.pixelFormat);
            EXPECT_EQ(c.channels, info.channels);
            EXPECT_EQ(c.bits, info.bits);
            // The info keeps the palette just for images that decode to indices. With tRNS the
            // colours are already in the pixels, and the info's palette stays zero.
            const bool stored = c.format == kPixelFormatPalette;
            for (int i = 0; i < 4 && !c.palette.empty(); ++i) {
                // Palette entries keep red first, as in the file; the swap to blue first applies
                // to decoded pixels alone.
                EXPECT_EQ(stored ? c.palette[3 * i] : 0, info.palette[i].red);
                EXPECT_EQ(stored ? c.palette[3 * i + 2] : 0, info.palette[i].blue);
            }
            EXPECT_EQ(0, info.palette[200].red);

            const Decoded decoded = Decode(png.array, info);
            EXPECT_EQ(0, decoded.status);
            EXPECT_EQ(c.decoded, decoded.pixels);
        }
    }
}

TEST(PngCodecTest, RowsLandAtTheCallersRowStride)
{
    testpng::Spec recipe;
    recipe.width = 2;
    recipe.height = 3;
    recipe.colourType = 2;
    // Three rows of two RGB pixels, 6 bytes a row, so padding is needed to reach the row size of 8
    // used below.
    recipe.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    Held png(testpng::ToByteArray(testpng::Write(recipe)));
    ImageInfo info;
    ASSERT_EQ(0, PngReadHeader(png.array, &info));

    // Rows of 8 bytes, as 4-byte aligned bitmap rows would be; the padding stays.
    Bytes pixels(8 * 3, 0xEE);
    ASSERT_EQ(0, PngDecode(pixels.data(), 8, static_cast<u32>(pixels.size()), png.array, &info));
    const Bytes expected = {3, 2, 1, 6, 5, 4, 0xEE, 0xEE, 9, 8, 7, 12, 11, 10, 0xEE, 0xEE, 15, 14, 13, 18, 17, 16, 0xEE,
                            0xEE};
    EXPECT_EQ(expected, pixels);

    // The last row needs only its own bytes, not the padding after it.
    Bytes tight(8 * 2 + 6, 0);
    EXPECT_EQ(0, PngDecode(tight.data(), 8, static_cast<u32>(tight.size()), png.array, &info));
}

// Damaged and hostile files: each answers 980.
TEST(PngCodecTest, BadFilesAreRefused)
{
    testpng::Spec recipe;
    recipe.width = 16;
    recipe.height = 16;
    recipe.colourType = 0;
    recipe.rows.assign(256, 0);
    for (std::size_t i = 0; i < recipe.rows.size(); ++i)
        recipe.rows[i] = static_cast<u8>(i * 37);  // noise, so the image data is not tiny
    const Bytes good = testpng::Write(recipe);

    // Puts any header values into a file whose chunks are otherwise well formed, so a refusal
    // comes from the values. Its image data holds too little for a 4 x 4 picture, so where the
    // header is good, decoding must fail.
    auto withIhdr = [](u32 width, u32 height, u8 depth, u8 type) {
        Bytes file = testpng::Signature();
        testpng::AppendChunk(file, "IHDR", testpng::Ihdr(width, height, depth, type));
        testpng::AppendChunk(file, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
        testpng::AppendChunk(file, "IEND", {});
        return file;
    };
    Bytes badCrc = withIhdr(4, 4, 8, 0);
    badCrc[8 + 8 + 13] ^= 0xFF;  // signature, IHDR length and type, 13 data bytes: the CRC
    // A suggested-palette chunk claiming 973 MB after a valid header: libpng only
    // warns that the chunk is too large and asks for the block.
    Bytes hugeChunk = testpng::Signature();
    testpng::AppendChunk(hugeChunk, "IHDR", testpng::Ihdr(6, 6, 2, 3));
    // Just 8 bytes follow the claimed length. The refusal in the header read shows that this step
    // goes on past IHDR to the chunks before the image data.
    hugeChunk.insert(hugeChunk.end(), {0x3A, 0x00, 0x00, 0x0C, 's', 'P', 'L', 'T', 'p', 'a', 'l', 0, 8, 1, 2, 3});
    Bytes badSignature = good;
    badSignature[1] = 'Q';

    struct Case {
        const char* name;
        Bytes file;
        bool headerReads;  // the damage lies past the header
    };
    // The limits are separate: 8192 is an allowed side, but 8192 x 8192 is over 67 million pixels
    // and is refused. The last 12 bytes of a PNG are its end chunk and the 4 before them a CRC, so
    // cutting 30 reaches into the image data and leaves the header whole.
    const Case cases[] = {
        {"empty", {}, false},
        {"7 bytes of signature", Bytes(good.begin(), good.begin() + 7), false},
        {"bad signature", badSignature, false},
        {"signature only", testpng::Signature(), false},
        {"cut inside IHDR", Bytes(good.begin(), good.begin() + 20), false},
        {"bad IHDR CRC", badCrc, false},
        {"width 0", withIhdr(0, 4, 8, 0), false},
        {"width past the side limit", withIhdr(100000, 1, 8, 0), false},
        {"width past the PNG maximum", withIhdr(0x80000000u, 1, 8, 0), false},
        {"sides within the limit, pixels beyond it", withIhdr(8192, 8192, 8, 6), false},
        {"bit depth 3", withIhdr(4, 4, 3, 0), false},
        {"ancillary chunk far larger than the file", hugeChunk, false},
        {"colour type 5", withIhdr(4, 4, 8, 5), false},
        {"cut inside the image data", Bytes(good.begin(), good.end() - 30), true},
        {"image data too short for the rows", withIhdr(4, 4, 8, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held png(testpng::ToByteArray(c.file));
        ImageInfo info;
        const int header = PngReadHeader(png.array, &info);
        // Damage past the header goes unnoticed here, so a 0 from this call does not promise that
        // the pixels will decode.
        EXPECT_EQ(c.headerReads ? 0 : kImageError, header);
        // A refused header leaves no sizes to decode with.
        if (header != 0)
            continue;
        const Decoded decoded = Decode(png.array, info);
        EXPECT_EQ(kImageError, decoded.status);
    }

    ImageInfo info;
    EXPECT_EQ(kImageError, PngReadHeader(nullptr, &info));
    Held png(testpng::ToByteArray(good));
    EXPECT_EQ(kImageError, PngReadHeader(png.array, nullptr));
}

TEST(PngCodecTest, DecodeRefusesRowsThatWouldNotFit)
{
    testpng::Spec recipe;
    recipe.width = 3;
    recipe.height = 2;
    recipe.colourType = 6;
    recipe.rows.assign(24, 7);
    Held png(testpng::ToByteArray(testpng::Write(recipe)));
    ImageInfo info;
    ASSERT_EQ(0, PngReadHeader(png.array, &info));
    Bytes pixels(64, 0);

    // Two rows of 3 pixels with 4 bytes each need exactly 12 * 2 = 24 bytes, so this is the
    // tightest call that works. Each refusal below changes one argument, and the larger block of
    // 64 shows that a spare byte count does not make up for a short row.
    EXPECT_EQ(0, PngDecode(pixels.data(), 12, 24, png.array, &info));
    EXPECT_EQ(kImageError, PngDecode(pixels.data(), 11, 64, png.array, &info));  // row of 12 bytes
    EXPECT_EQ(kImageError, PngDecode(pixels.data(), 12, 23, png.array, &info));  // block one byte short
    EXPECT_EQ(kImageError, PngDecode(nullptr, 12, 24, png.array, &info));
    EXPECT_EQ(kImageError, PngDecode(pixels.data(), 12, 24, png.array, nullptr));
    EXPECT_EQ(kImageError, PngDecode(pixels.data(), 12, 24, nullptr, &info));

    // An info that does not describe these bytes would size the rows wrongly.
    struct Lie {
        const char* name;
        int width, height, format;
    };
    const Lie lies[] = {
        {"narrower", 2, 2, kPixelFormatRgba},
        {"fewer rows", 3, 1, kPixelFormatRgba},
        {"grey", 3, 2, kPixelFormatGrey},
        {"no format", 3, 2, kPixelFormatNone},
    };
    // The info has to be compared with the file's own header. With "fewer rows", a single row of
    // 12 bytes would fit the 64-byte block, so the size check alone would let the file's second
    // row through.
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        ImageInfo wrong;
        wrong.width = lie.width;
        wrong.height = lie.height;
        wrong.pixelFormat = lie.format;
        EXPECT_EQ(kImageError, PngDecode(pixels.data(), 64, 64, png.array, &wrong));
    }
}

// The encoder's output read back through the decoder, for every depth it takes.
TEST(PngCodecTest, EncodedBuffersDecodeToTheSamePixels)
{
    struct Case {
        const char* name;
        // The depth counts bits for a whole pixel, so 24 means three samples of 8. A palette size
        // of 0 makes the smaller depths grey.
        int depth, width, paletteSize;
        Bytes pixels;  // one row
        int format, colourType, paletteEntries;
        Bytes decoded;
    };
    // The packed rows start at the high bits: 0xA5 0x40 gives ten 1-bit pixels and six bits of
    // padding. The 4-bit greys 0, 15 and 8 come back multiplied by 17. In the RGB case the writer
    // takes red first and the reader gives blue first, so a round trip swaps the two.
    const Case cases[] = {
        {"1-bit palette", 1, 10, 2, {0xA5, 0x40}, kPixelFormatPalette, 3, 2, {1, 0, 1, 0, 0, 1, 0, 1, 0, 1}},
        {"2-bit palette", 2, 4, 4, {0x1B}, kPixelFormatPalette, 3, 4, {0, 1, 2, 3}},
        {"4-bit grey", 4, 3, 0, {0x0F, 0x80}, kPixelFormatGrey, 0, 0, {0, 255, 136}},
        {"8-bit grey", 8, 3, 0, {0, 127, 255}, kPixelFormatGrey, 0, 0, {0, 127, 255}},
        {"8-bit palette of 256", 8, 3, 256, {0, 128, 255}, kPixelFormatPalette, 3, 256, {0, 128, 255}},
        {"24-bit RGB", 24, 2, 0, {1, 2, 3, 4, 5, 6}, kPixelFormatRgb, 2, 0, {3, 2, 1, 6, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer buffer;
        buffer.width = c.width;
        buffer.height = 2;
        buffer.depth = c.depth;
        buffer.rowBytes = static_cast<int>(c.pixels.size());
        buffer.paletteSize = c.paletteSize;
        // All 256 entries are filled, but just the first paletteSize of them may reach the file,
        // which the entry count below checks.
        for (int i = 0; i < 256; ++i) {
            buffer.red[i] = static_cast<u8>(i);
            buffer.green[i] = static_cast<u8>(255 - i);
            buffer.blue[i] = 7;
        }
        buffer.pixels = static_cast<u8*>(MemAlloc(c.pixels.size() * 2));
        // Both rows are the same, with rowBytes as the step between them, so a wrong step would
        // spoil the second row.
        for (int row = 0; row < 2; ++row)
            std::copy(c.pixels.begin(), c.pixels.end(), buffer.pixels + row * c.pixels.size());

        Held png(PngEncode(&buffer));
        ASSERT_NE(nullptr, png.array);
        const testpng::Layout layout = testpng::Inspect(*png.array);
        EXPECT_EQ(c.colourType, layout.colourType);
        // PNG states its depth for each sample, which turns 24 bits a pixel into 8.
        EXPECT_EQ(c.depth == 24 ? 8 : c.depth, layout.bitDepth);
        EXPECT_EQ(c.paletteEntries, layout.paletteEntries);

        ImageInfo info;
        ASSERT_EQ(0, PngReadHeader(png.array, &info));
        EXPECT_EQ(c.format, info.pixelFormat);
        // Entry 1 exists just when there are at least two entries; grey images have none.
        if (c.paletteSize > 1) {
            EXPECT_EQ(1, info.palette[1].red);
            EXPECT_EQ(254, info.palette[1].green);
        }
        const Decoded decoded = Decode(png.array, info);
        ASSERT_EQ(0, decoded.status);
        Bytes twice = c.decoded;
        twice.insert(twice.end(), c.decoded.begin(), c.decoded.end());
        EXPECT_EQ(twice, decoded.pixels);
    }
}

TEST(PngCodecTest, EncoderRefusesInconsistentBuffers)
{
    struct Case {
        const char* name;
        int depth, width, height, rowBytes, paletteSize;
        bool pixels;
    };
    // Each case has one value wrong and the rest consistent. Four 24-bit pixels need 12 bytes, so
    // 11 is too short. Two bits can name 4 entries, so 5 is too many, while its row of 1 byte does
    // hold the 4 pixels.
    const Case cases[] = {
        {"depth 32", 32, 2, 2, 8, 0, true},
        {"depth 0", 0, 2, 2, 8, 0, true},
        {"depth 16", 16, 2, 2, 8, 0, true},
        {"no pixels", 8, 2, 2, 2, 0, false},
        {"width 0", 8, 0, 2, 2, 0, true},
        {"rows shorter than the width", 24, 4, 2, 11, 0, true},
        {"palette larger than the depth holds", 2, 4, 2, 1, 5, true},
        {"negative palette", 8, 2, 2, 2, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer buffer;
        buffer.depth = c.depth;
        buffer.width = c.width;
        buffer.height = c.height;
        buffer.rowBytes = c.rowBytes;
        buffer.paletteSize = c.paletteSize;
        // 64 bytes cover the largest case, 11 * 2 = 22, so the pixel block itself gives no reason
        // to refuse; "no pixels" leaves the pointer unset.
        if (c.pixels)
            buffer.pixels = static_cast<u8*>(MemAllocZeroed(64));
        EXPECT_EQ(nullptr, PngEncode(&buffer));
    }
    EXPECT_EQ(nullptr, PngEncode(nullptr));
}

}  // namespace
