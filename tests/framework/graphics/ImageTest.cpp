/*
 * Checks how images are recognised, loaded, asked for colour, encoded again and drawn. Small PNG
 * files are built in memory from a recipe, passed through Image as bytes or as files in a test
 * folder, and judged by header fields, null results or pixels drawn on a surface. Loading reads
 * just the header, so a bad header gives null at once, while damage further on still yields an
 * image. The two holder types release what a test was given, also when an assertion leaves it
 * early.
 */
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include "TestImages.h"
#include "TestPng.h"
#include "tests/foundation/TestFolder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PngCodec.h"
#include "framework/Resources.h"

namespace {

using testpng::Bytes;

// Owns one reference and drops it at the end of the scope; null is allowed. Do not copy a holder,
// since both copies would release the same reference.
struct HeldBytes {
    explicit HeldBytes(ByteArray* a) : array(a) {}
    ~HeldBytes()
    {
        if (array)
            array->Release();
    }
    ByteArray* array;
};

struct HeldImage {
    explicit HeldImage(Image* i) : image(i) {}
    ~HeldImage()
    {
        if (image)
            image->Release();
    }
    Image* image;
};

// Builds a PNG with a single row. The row bytes are packed as the format stores them, so at 4 bits
// 0x3C holds the two pixels 3 and 12.
Bytes Png(int colourType, int bitDepth, int width, const Bytes& row, const Bytes& palette = {},
          const Bytes& transparency = {})
{
    testpng::Spec recipe;
    recipe.width = width;
    recipe.height = 1;
    recipe.colourType = colourType;
    recipe.bitDepth = bitDepth;
    recipe.rows = row;
    recipe.palette = palette;
    recipe.transparency = transparency;
    return testpng::Write(recipe);
}

// The byte array is released on return although tests draw the image later, so the image must not
// rely on the caller's reference. A null name is passed on as null, not as an empty string.
Image* FromBytes(const UniChar* name, const Bytes& bytes)
{
    HeldBytes array(testpng::ToByteArray(bytes));
    if (!name)
        return Image::FromBytes(nullptr, array.array);
    const String text(name);
    return Image::FromBytes(&text, array.array);
}

TEST(ImageTest, PngIsKnownByNameOrSignature)
{
    const Bytes png = Png(0, 8, 1, {0});
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    struct Case {
        const char* label;
        const UniChar* name;
        const Bytes* bytes;
        bool isPng;
    };
    // Either sign is enough: a name ending in .png in any mix of case, even without bytes, or the
    // PNG signature under any name or none. The suffix includes the dot, so the name "png" alone
    // is too short.
    const Case cases[] = {
        {"capital suffix", u"COVER.PNG", &text, true},
        {"mixed case suffix", u"art.PnG", nullptr, true},
        {"signature without a name", nullptr, &png, true},
        {"signature under another name", u"cover.gif", &png, true},
        {"neither", u"cover.gif", &text, false},
        {"suffix not at the end", u"a.png.txt", &text, false},
        {"too short for the suffix", u"png", nullptr, false},
        {"nothing", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeldBytes bytes(c.bytes ? testpng::ToByteArray(*c.bytes) : nullptr);
        const String name(c.name ? c.name : u"");
        EXPECT_EQ(c.isPng, IsPngImage(c.name ? &name : nullptr, bytes.array));
    }
}

TEST(ImageTest, FromBytesReadsTheHeaderAtOnce)
{
    const Bytes png = Png(2, 8, 2, {1, 2, 3, 4, 5, 6});
    {
        HeldImage image(FromBytes(u"PHOTO.PNG", png));
        ASSERT_NE(nullptr, image.image);
        EXPECT_EQ(2, image.image->Width());
        EXPECT_EQ(1, image.image->Height());
        EXPECT_EQ(kPixelFormatRgb, image.image->Info().pixelFormat);
        // The caller gets the one reference and has to release it.
        EXPECT_EQ(1, image.image->References());
    }
    HeldImage unnamed(FromBytes(nullptr, png));
    EXPECT_NE(nullptr, unnamed.image);

    // A ".png" name over bytes that are not a PNG fails in the header read.
    EXPECT_EQ(nullptr, FromBytes(u"cover.png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}));
    EXPECT_EQ(nullptr, FromBytes(u"cover.png", {}));
    // Null inputs give null results and need no check by the caller.
    EXPECT_EQ(nullptr, Image::FromBytes(nullptr, nullptr));
    EXPECT_EQ(nullptr, Image::FromPlatformImage(nullptr));
    EXPECT_EQ(nullptr, Image::LoadFile(nullptr));
}

TEST(ImageTest, LoadFileReadsTheWholeFileUnderItsName)
{
    TestFolder folder("images");
    ASSERT_TRUE(folder.IsReady());
    const Bytes png = Png(0, 8, 3, {1, 2, 3});
    // An ASSERT in here leaves just the lambda, and the test itself goes on with the next file.
    auto write = [&](const char* name, const Bytes& bytes) {
        File file = folder.FileNamed(name);
        ASSERT_EQ(0, file.Create(FourCC('?', '?', '?', '?'), FourCC('?', '?', '?', '?')));
        ASSERT_EQ(0, file.Open(kFileWrite));
        ASSERT_EQ(0, file.Write(bytes.data(), static_cast<u32>(bytes.size())));
        file.Close();
    };
    write("COVER.PNG", png);
    write("cover.bin", png);
    write("notes.png", {'t', 'e', 'x', 't'});

    struct Case {
        const char* name;
        bool loads;
    };
    // The .bin file loads by its signature. The text file passes as a PNG by its name and then
    // fails in the header read.
    const Case cases[] = {{"COVER.PNG", true}, {"cover.bin", true}, {"notes.png", false}, {"missing.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file = folder.FileNamed(c.name);
        HeldImage image(Image::LoadFile(&file));
        EXPECT_EQ(c.loads, image.image != nullptr);
        if (image.image) {
            EXPECT_EQ(3, image.image->Width());
        }
        // Holds for each outcome: a caller finds the file closed after success, after bad content
        // and when it does not exist.
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(ImageTest, ResourcesThatAreMissingOrNotImagesGiveNull)
{
    EXPECT_EQ(nullptr, Image::LoadResource(987654));
    EXPECT_EQ(nullptr, Image::LoadResource(kResourceStringsEnglish));  // text, not a picture
}

TEST(ImageTest, OnlyPngImagesWithMoreThanGreyHaveColour)
{
    const Bytes greys = {0, 0, 0, 128, 128, 128, 255, 255, 255};
    struct Case {
        const char* name;
        Bytes png;
        bool colour;
    };
    // RGB files count as colour even if, like {7, 7, 7}, their pixels are grey. A palette is
    // judged by its entries, not by those in use: the red case draws just index 0, which is black,
    // and still has colour. A palette with tRNS counts as colour even when its entries are greys.
    const Case cases[] = {
        {"grey", Png(0, 8, 3, {0, 128, 255}), false},
        {"grey 16-bit", Png(0, 16, 1, {1, 2}), false},
        {"grey with alpha", Png(4, 8, 1, {1, 2}), false},
        {"RGB", Png(2, 8, 1, {7, 7, 7}), true},
        {"RGB with alpha", Png(6, 8, 1, {7, 7, 7, 7}), true},
        {"palette of greys", Png(3, 8, 3, {0, 1, 2}, greys), false},
        {"palette with one red", Png(3, 8, 1, {0}, {0, 0, 0, 200, 50, 60}), true},
        // Any entry whose three values are not all equal is colour.
        {"palette of yellow and magenta", Png(3, 8, 1, {0}, {255, 255, 0, 255, 0, 255}), true},
        {"palette of pure green", Png(3, 8, 1, {0}, {0, 255, 0}), true},
        {"palette of cyan", Png(3, 8, 1, {0}, {0, 255, 255}), true},
        {"palette with tRNS", Png(3, 8, 1, {0}, greys, {0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldImage image(FromBytes(nullptr, c.png));
        ASSERT_NE(nullptr, image.image);
        EXPECT_EQ(c.colour, image.image->HasColor());
    }
}

TEST(ImageTest, EncodePngKeepsTheKindOfImage)
{
    // Entry i is (16 * i, 255 - i, 9), so the entries all differ and a wrong index would show in
    // the drawn pixels.
    const Bytes palette16 = [] {
        Bytes p;
        for (int i = 0; i < 16; ++i)
            p.insert(p.end(), {static_cast<u8>(i * 16), static_cast<u8>(255 - i), 9});
        return p;
    }();
    struct Case {
        const char* name;
        Bytes png;
        int colourType;
        int paletteEntries;
        int format;
    };
    // The byte 0x1F holds the indices 1 and 15, the second being the last entry of the small
    // palette, which must survive the growth to 256.
    const Case cases[] = {
        {"grey stays grey", Png(0, 4, 2, {0x3C}), 0, 0, kPixelFormatGrey},
        {"RGB with alpha loses the alpha", Png(6, 8, 2, {1, 2, 3, 4, 5, 6, 7, 8}), 2, 0, kPixelFormatRgb},
        {"RGB", Png(2, 16, 1, {1, 0, 2, 0, 3, 0}), 2, 0, kPixelFormatRgb},
        {"4-bit palette becomes 256 entries", Png(3, 4, 2, {0x1F}, palette16), 3, 256, kPixelFormatPalette},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldImage image(FromBytes(nullptr, c.png));
        ASSERT_NE(nullptr, image.image);
        HeldBytes encoded(image.image->EncodePng());
        ASSERT_NE(nullptr, encoded.array);
        const testpng::Layout layout = testpng::Inspect(*encoded.array);
        EXPECT_EQ(c.colourType, layout.colourType);
        EXPECT_EQ(c.paletteEntries, layout.paletteEntries);
        EXPECT_FALSE(layout.hasTransparency);

        // The re-encoded image draws the same pixels as the original.
        HeldImage again(Image::FromBytes(nullptr, encoded.array));
        ASSERT_NE(nullptr, again.image);
        EXPECT_EQ(c.format, again.image->Info().pixelFormat);
        Graphics first(nullptr, 4, 1), second(nullptr, 4, 1);
        // The RGBA original has alpha values 4 and 8 and its new copy has none, so equal pixels
        // also mean that drawing does not blend by alpha.
        first.DrawImage(image.image, Point(0, 0), Tint::Off);
        second.DrawImage(again.image, Point(0, 0), Tint::Off);
        for (int x = 0; x < image.image->Width(); ++x)
            EXPECT_EQ(testimages::PixelAt(first, x, 0), testimages::PixelAt(second, x, 0));
    }
}

TEST(ImageTest, PixelsDecodeWhenFirstDrawn)
{
    // At 2 bits a pixel, 0x24 is 00 10 01 00: indices 0, 2 and 1, then two bits of padding. The
    // order differs from the palette's, so a plain count upwards would not pass.
    HeldImage palette(FromBytes(nullptr, Png(3, 2, 3, {0x24}, {10, 20, 30, 40, 50, 60, 70, 80, 90})));
    ASSERT_NE(nullptr, palette.image);
    Graphics graphics(nullptr, 8, 2);
    graphics.DrawImage(palette.image, Point(1, 0), Tint::Off);
    EXPECT_EQ(0x0A141Eu, testimages::PixelAt(graphics, 1, 0));  // index 0
    EXPECT_EQ(0x46505Au, testimages::PixelAt(graphics, 2, 0));  // index 2
    EXPECT_EQ(0x28323Cu, testimages::PixelAt(graphics, 3, 0));  // index 1

    // A file damaged past its header still makes an image; what cannot be decoded
    // draws black and nothing fails.
    testpng::Spec recipe;
    recipe.width = 64;
    recipe.height = 64;
    recipe.colourType = 0;
    recipe.rows.assign(64 * 64, 0);
    // The greys lie between 249 and 255, so black at the end can't come from the picture itself.
    for (std::size_t i = 0; i < recipe.rows.size(); ++i)
        recipe.rows[i] = static_cast<u8>(255 - (i * 31) % 7);
    Bytes cut = testpng::Write(recipe);
    // The header stands at the front of the file and survives; the data for the last rows is lost.
    cut.resize(cut.size() / 2);
    HeldImage damaged(FromBytes(nullptr, cut));
    ASSERT_NE(nullptr, damaged.image);
    Graphics big(nullptr, 64, 64);
    big.DrawImage(damaged.image, Point(0, 0), Tint::Off);
    // The bottom right pixel is the last one stored, so it is surely past the cut.
    EXPECT_EQ(0u, testimages::PixelAt(big, 63, 63));
}

}  // namespace
