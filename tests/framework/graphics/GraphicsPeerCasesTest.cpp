// Drawing cases whose result is fixed whatever the platform: the same source runs
// against the headless peer natively and against the GDI peer under Wine, so both
// peers are held to one set of expectations.

#include <gtest/gtest.h>

#include <memory>

#include "TestImages.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Region.h"

using testimages::PixelAt;

namespace {

constexpr u32 kWhite = 0xFFFFFF;

std::unique_ptr<Graphics> WhiteSurface(int width, int height)
{
    // A surface of the peer's own starts white on every platform.
    return std::make_unique<Graphics>(nullptr, width, height);
}

// Counts exact matches over the given size, which should be the surface's own. A count finds stray
// or missing pixels that a single probe would overlook.
int CountColoured(Graphics& g, int width, int height, u32 colour)
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += PixelAt(g, x, y) == colour ? 1 : 0;
    return count;
}

TEST(GraphicsPeerCases, NewSurfaceIsWhiteAndClipIsTheWholeSurface)
{
    auto g = WhiteSurface(7, 5);
    // 7 x 5 = 35, so not one pixel may differ.
    EXPECT_EQ(CountColoured(*g, 7, 5, kWhite), 35);
    Region clip;
    g->GetClip(clip);
    Rect bounds;
    clip.Bounds(bounds);
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.y, 0);
    EXPECT_EQ(bounds.width, 7);
    EXPECT_EQ(bounds.height, 5);
}

TEST(GraphicsPeerCases, LinesAndFramesIncludeTheirEndPixels)
{
    // The count fixes how much is drawn and the probe where it ends. A line from 0 to 10 has 11
    // pixels. A 3 x 3 frame at 2, 2 colours 8 and leaves its centre white; its last corner is 2 +
    // 3 - 1 = 4. In frames one pixel wide or high the edges fall together and must not spill over.
    struct Case {
        const char* name;
        int x1, y1, x2, y2;  // a line, or a frame when frame is set (x, y, w, h)
        bool frame;
        int coloured;
        int probeX, probeY;  // a pixel that must be coloured
    } cases[] = {
        {"horizontal line covers both ends", 0, 0, 10, 0, false, 11, 10, 0},
        {"vertical line covers both ends", 3, 1, 3, 6, false, 6, 3, 6},
        {"one-point line", 4, 4, 4, 4, false, 1, 4, 4},
        {"1x1 frame is its pixel", 0, 0, 1, 1, true, 1, 0, 0},
        {"3x3 frame is its ring", 2, 2, 3, 3, true, 8, 4, 4},
        {"1x4 frame is a column", 5, 1, 1, 4, true, 4, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh surface for each case, so the count includes nothing drawn earlier.
        auto g = WhiteSurface(12, 8);
        g->SetColor(Color(255, 0, 0));
        if (c.frame)
            g->FrameRect(c.x1, c.y1, c.x2, c.y2);
        else
            g->DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(CountColoured(*g, 12, 8, 0xFF0000), c.coloured);
        EXPECT_EQ(PixelAt(*g, c.probeX, c.probeY), 0xFF0000u);
    }
}

// The values fit weights of 90 for the colour and 165 for what lies under it, divided by 256 and
// cut down. Yellow over white gives 255 * 255 / 256 = 254 (0xFE) in red and green, and 255 * 165 /
// 256 = 164 (0xA4) in blue. Over black, 255 * 90 / 256 = 89 (0x59).
TEST(GraphicsPeerCases, HighlightBlendsNinetyParts)
{
    struct Case {
        const char* name;
        u32 under;
        Color colour;
        u32 expected;
    } cases[] = {
        {"yellow over white", 0xFFFFFF, Color(255, 255, 0), 0xFEFEA4},
        {"yellow over black", 0x000000, Color(255, 255, 0), 0x595900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = WhiteSurface(4, 4);
        testimages::Paint(*g, c.under);
        g->SetColor(c.colour);
        // Covers pixels 1 and 2 each way, so the corners at 0 and 3 must keep the colour beneath.
        g->HighlightRect(1, 1, 2, 2);
        EXPECT_EQ(PixelAt(*g, 1, 1), c.expected);
        EXPECT_EQ(PixelAt(*g, 2, 2), c.expected);
        EXPECT_EQ(PixelAt(*g, 0, 0), c.under);
        EXPECT_EQ(PixelAt(*g, 3, 3), c.under);
    }
}

TEST(GraphicsPeerCases, GreyImageTintedInRedOverWhite)
{
    // Three grey levels side by side: black, mid-grey, white.
    Image* image = testimages::MakeGrey(3, 1, [](int x, int) { return u8(x == 0 ? 0 : (x == 1 ? 128 : 255)); });
    ASSERT_NE(image, nullptr);
    auto g = WhiteSurface(3, 1);
    g->SetColor(Color(255, 0, 0));
    g->DrawImage(image, Point(0, 0), Tint::On);
    // Darker grey lets more of the current colour through. Black gives nearly full red, 254 and
    // not 255; level 128 leaves 127 (0x7F) of the white in green and blue; white leaves the
    // surface exactly as it was.
    EXPECT_EQ(PixelAt(*g, 0, 0), 0xFE0000u);
    EXPECT_EQ(PixelAt(*g, 1, 0), 0xFE7F7Fu);
    EXPECT_EQ(PixelAt(*g, 2, 0), kWhite);
    image->Release();
}

TEST(GraphicsPeerCases, ColourImageIsNeverTinted)
{
    Image* image = testimages::MakeRgb(2, 1, [](int x, int) { return x == 0 ? 0x102030u : 0x00FF00u; });
    ASSERT_NE(image, nullptr);
    auto g = WhiteSurface(2, 1);
    g->SetColor(Color(255, 0, 0));
    // Tint::On and a red colour are both set, yet the image's own pixels must come out unchanged.
    g->DrawImage(image, Point(0, 0), Tint::On);
    EXPECT_EQ(PixelAt(*g, 0, 0), 0x102030u);
    EXPECT_EQ(PixelAt(*g, 1, 0), 0x00FF00u);
    image->Release();
}

TEST(GraphicsPeerCases, OversizedImageBlitDrawsNothing)
{
    Image* image = testimages::MakeRgb(1, 1, [](int, int) { return 0x000000u; });
    ASSERT_NE(image, nullptr);
    auto g = WhiteSurface(2, 2);
    // One pixel wider than the limit. The image is refused whole, not cut to fit, so even the 2 x
    // 2 pixels it would cover stay white.
    g->DrawImage(image, Rect(0, 0, kMaxImageBlit + 1, 2), Tint::Off);
    EXPECT_EQ(CountColoured(*g, 2, 2, kWhite), 4);
    image->Release();
}

TEST(GraphicsPeerCases, ClipLimitsFillsAndInvertRegionIgnoresIt)
{
    auto g = WhiteSurface(6, 6);
    Region clip;
    // Covers x 0 to 2, so 2 is the last column the fill may reach and 3 the first it may not.
    clip.SetRect(Rect(0, 0, 3, 6));
    g->SetClip(clip);
    g->SetColor(Color(0, 0, 255));
    g->FillRect(Rect(0, 0, 6, 6));
    EXPECT_EQ(PixelAt(*g, 2, 2), 0x0000FFu);
    EXPECT_EQ(PixelAt(*g, 3, 2), kWhite);

    Region area;
    // Lies wholly outside the clip, so the white pixels turn black only if the inversion
    // disregards it.
    area.SetRect(Rect(4, 0, 2, 1));
    GetPlatformPeer(*g)->InvertRegion(area);
    EXPECT_EQ(PixelAt(*g, 4, 0), 0x000000u);
    EXPECT_EQ(PixelAt(*g, 5, 0), 0x000000u);
    // The clip came back: a fill outside it still changes nothing.
    g->FillRect(Rect(3, 3, 3, 3));
    EXPECT_EQ(PixelAt(*g, 4, 4), kWhite);
}

TEST(GraphicsPeerCases, CopyFromAnotherSurface)
{
    auto from = WhiteSurface(4, 4);
    from->SetColor(Color(0, 128, 0));
    from->FillRect(Rect(1, 1, 2, 2));
    auto to = WhiteSurface(4, 4);
    // Takes the 2 x 2 block at 1, 1 and puts it at 0, 0. Both sizes are equal, so nothing is
    // scaled, and the green 128 arrives as 0x80.
    to->CopyFrom(*from, 1, 1, 2, 2, 0, 0, 2, 2, 0);
    EXPECT_EQ(PixelAt(*to, 0, 0), 0x008000u);
    EXPECT_EQ(PixelAt(*to, 1, 1), 0x008000u);
    // Just past the copied block: the target keeps its own white there.
    EXPECT_EQ(PixelAt(*to, 2, 2), kWhite);
}

}  // namespace
