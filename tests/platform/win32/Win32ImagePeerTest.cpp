#include <gtest/gtest.h>

#include <memory>

#include "../../framework/graphics/TestImages.h"
#include "../../framework/graphics/TestPng.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PngCodec.h"
#include "platform/win32/Win32GraphicsPeer.h"
#include "platform/win32/Win32ImagePeer.h"
#include "resources/ResourceIds.h"

#include <objbase.h>

namespace {

Win32ImagePeer& PeerOf(Image& image)
{
    return *static_cast<Win32ImagePeer*>(image.Peer());
}

// A 2x1 palette PNG of that depth (below 8): pixel 0 shows entry 1, pixel 1 entry 0.
Image* PaletteImage(const Color& first, const Color& second, int depth)
{
    PixelBuffer buffer;
    buffer.width = 2;
    buffer.height = 1;
    buffer.depth = depth;
    buffer.rowBytes = 1;
    buffer.paletteSize = 1 << depth;
    buffer.pixels = static_cast<u8*>(MemAlloc(1));
    buffer.pixels[0] = u8(1 << (8 - depth));
    buffer.red[0] = first.red;
    buffer.green[0] = first.green;
    buffer.blue[0] = first.blue;
    buffer.red[1] = second.red;
    buffer.green[1] = second.green;
    buffer.blue[1] = second.blue;
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return nullptr;
    Image* image = Image::FromBytes(nullptr, png);
    png->Release();
    return image;
}

HBITMAP MadeBitmap(Image& image)
{
    Graphics g(nullptr, 1, 1);
    return PeerOf(image).BitmapFor(static_cast<Win32GraphicsPeer*>(g.Peer())->DeviceContext());
}

TEST(Win32ImagePeer, ColourOfPaletteImages)
{
    struct Case {
        const char* name;
        Color first, second;
        bool colour;
    } cases[] = {
        {"greys", Color(0, 0, 0), Color(200, 200, 200), false},
        {"pure green", Color(0, 255, 0), Color(0, 0, 0), true},
        {"pure blue", Color(0, 0, 255), Color(0, 0, 0), true},
        {"yellow", Color(255, 255, 0), Color(0, 0, 0), true},
        {"cyan", Color(0, 255, 255), Color(0, 0, 0), true},
        {"red", Color(255, 0, 0), Color(0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = PaletteImage(c.first, c.second, 4);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(MadeBitmap(*image), nullptr);
        EXPECT_EQ(PeerOf(*image).HasColour(), c.colour);
        image->Release();
    }
}

TEST(Win32ImagePeer, PaletteAndGreyImagesExportAtDepthEight)
{
    Image* palette = PaletteImage(Color(10, 20, 30), Color(40, 50, 60), 4);
    ASSERT_NE(palette, nullptr);
    std::unique_ptr<PixelBuffer> exported(palette->Peer()->ExportPixels());
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->depth, 8);
    EXPECT_EQ(exported->paletteSize, 256);
    EXPECT_EQ(exported->red[1], 40);
    EXPECT_EQ(exported->blue[0], 30);
    palette->Release();

    Image* grey = testimages::MakeGrey(3, 2, [](int x, int y) { return u8(x * 100 + y); });
    ASSERT_NE(grey, nullptr);
    exported.reset(grey->Peer()->ExportPixels());
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->depth, 8);
    EXPECT_EQ(exported->paletteSize, 0);
    EXPECT_EQ(exported->pixels[exported->rowBytes + 2], 201);
    EXPECT_FALSE(PeerOf(*grey).HasColour());
    EXPECT_TRUE(PeerOf(*grey).IsGrey());
    grey->Release();
}

TEST(Win32ImagePeer, RgbExportsRedFirstAndAlphaIsDropped)
{
    Image* rgb = testimages::MakeRgb(2, 1, [](int x, int) { return x == 0 ? 0x112233u : 0xAABBCCu; });
    ASSERT_NE(rgb, nullptr);
    std::unique_ptr<PixelBuffer> exported(rgb->Peer()->ExportPixels());
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->depth, 24);
    EXPECT_EQ(exported->rowBytes, 6);
    const u8 expected[6] = {0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(exported->pixels[i], expected[i]) << i;
    rgb->Release();

    // 1x1 RGBA, 8 bits: a red pixel half transparent.
    testpng::Spec recipe;
    recipe.width = 1;
    recipe.height = 1;
    recipe.colourType = 6;
    recipe.rows = {0xFF, 0x00, 0x00, 0x80};
    ByteArray* png = testpng::ToByteArray(testpng::Write(recipe));
    Image* rgba = Image::FromBytes(nullptr, png);
    png->Release();
    ASSERT_NE(rgba, nullptr);
    exported.reset(rgba->Peer()->ExportPixels());
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->depth, 24);
    EXPECT_EQ(exported->pixels[0], 0xFF);
    EXPECT_EQ(exported->pixels[1], 0x00);
    rgba->Release();
}

TEST(Win32ImagePeer, UntrustedBytesNeverReachThePictureLoader)
{
    // "BM" and a bitmap file header that OLE would read; arriving as book or theme
    // data (not a picked file), it is refused like any non-PNG data.
    ByteArray bytes;
    const u8 header[] = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
    bytes.AppendBytes(header, sizeof header);
    Win32ImagePeer peer(nullptr);
    ImageInfo info;
    EXPECT_EQ(peer.Load(kImageKindOther, &bytes, info), kImageError);
    EXPECT_EQ(Image::FromBytes(nullptr, &bytes), nullptr);
    // Picked files are read only in the picture formats.
    ByteArray other;
    const u8 metafile[] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
    other.AppendBytes(metafile, sizeof metafile);
    EXPECT_EQ(peer.Load(kImageKindPicked, &other, info), kImageError);
    EXPECT_EQ(peer.Load(kImageKindPng, nullptr, info), kImageError);
}

TEST(Win32ImagePeer, PickedBitmapLoadsThroughOleAndCountsAsWithoutColour)
{
    ::CoInitialize(nullptr);
    // A 2x1 24-bit BMP: file header, info header, one row of two pixels padded to 8.
    const u8 file[] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,        // size 62, pixels at 54
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,     // 40-byte header, 2 x 1, 24 bits
        0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,              // red, white, padding
    };
    ByteArray bytes;
    bytes.AppendBytes(file, sizeof file);
    Win32ImagePeer peer(nullptr);
    ImageInfo info;
    ASSERT_EQ(peer.Load(kImageKindPicked, &bytes, info), 0);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 1);
    EXPECT_FALSE(peer.HasColour());
    std::unique_ptr<PixelBuffer> exported(peer.ExportPixels());
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->pixels[0], 0xFF);
    EXPECT_EQ(exported->pixels[1], 0x00);
    ::CoUninitialize();
}

// The reading views' page controls load their art from the resource section: every
// picture decodes there at the size the views lay out, grey so it draws tinted.
TEST(Win32ImagePeer, PageControlArtIsBuiltIn)
{
    struct Case {
        int firstId, count, width, height;
    };
    const Case cases[] = {
        {kResourceSizeGrip, 1, 16, 16},         {kResourceSliderLeftArrow, 4, 11, 11},
        {kResourceBookmarkButton, 6, 18, 34},   {kResourceNoteCountButton, 6, 24, 24},
        {kResourceBackButton, 6, 24, 24},       {kResourcePageDivider, 1, 12, 32},
        {kResourceBatteryOnBattery, 3, 18, 43}, {kResourceIconArrowUpImage, 2, 24, 24},
    };
    for (const Case& c : cases) {
        for (int id = c.firstId; id < c.firstId + c.count; ++id) {
            SCOPED_TRACE(id);
            Image* image = Image::LoadResource(id);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Width(), c.width);
            EXPECT_EQ(image->Height(), c.height);
            EXPECT_FALSE(image->HasColor());
            image->Release();
        }
    }
}

// The book pages' two pictures are built in too, in colour, since the layout draws
// them as they are: the mark of an icon-only sidebar link and the badge of a
// linked picture (the page layout's resource 10007).
TEST(Win32ImagePeer, BookPagePicturesAreBuiltInInColour)
{
    struct Case {
        int id, width, height;
    };
    const Case cases[] = {{kSidebarMarkResource, 16, 16}, {10007, 13, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Image* image = Image::LoadResource(c.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_EQ(image->Height(), c.height);
        EXPECT_TRUE(image->HasColor());
        image->Release();
    }
}

}  // namespace
