/*
 * Checks drawing and text measuring by working on small surfaces and reading back pixels, widths
 * and reference counts. The text tests mostly compare measuring calls with each other, so they
 * hold whatever widths a face has. The drawing tests start from a white 40 x 30 surface and
 * compare pixels or pixel counts with figures worked out by hand. googletest builds a new fixture
 * for each test, so font, colour and clip changes end with the test that made them. Where a loop
 * runs several cases on one surface, it repaints the surface before each case.
 */
#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include "TestImages.h"
#include "foundation/CodePage.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/GraphicsPeer.h"

namespace {

using testimages::ColorOf;
using testimages::Paint;
using testimages::PixelAt;

constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kBlack = 0x000000;

class GraphicsTextTest : public ::testing::Test {
protected:
    // A new font starts with one reference and SetFont takes another, so after the Release the
    // surface alone holds the font, and setting the next one gives that reference up.
    void Use(const UniChar* face, int size)
    {
        Font* font = new Font(String(face), size, 0, 1);
        m_graphics.SetFont(font);
        font->Release();
    }

    Graphics m_graphics{nullptr, 200, 60};
};

TEST_F(GraphicsTextTest, LineHeightIsAscentDescentAndLeading)
{
    for (int size : {4, 9, 12, 24}) {
        SCOPED_TRACE(size);
        Use(u"Geneva", size);
        EXPECT_EQ(m_graphics.Ascent() + m_graphics.Descent() + m_graphics.Leading(), m_graphics.LineHeight());
        EXPECT_GT(m_graphics.Ascent(), 0);
    }
}

TEST_F(GraphicsTextTest, FitCharsAgreesWithTextWidth)
{
    // Line breaking takes FitChars and TextWidth together: a prefix fits exactly the
    // width TextWidth gives it, and one pixel less drops its last character.
    const String text(u"Wide \u20AC text, \u00E9t\u00E9 \u4E00 end");
    for (const UniChar* face : {u"Geneva", u"OrraText9", u"NOrraText12"}) {
        Use(face, 11);
        // Starts at 1 because each prefix is checked together with its last character, n - 1.
        for (u32 n = 1; n <= text.Length(); ++n) {
            String prefix;
            text.Substring(prefix, 0, n);
            const int width = m_graphics.TextWidth(prefix);
            SCOPED_TRACE(testing::Message() << String(face).NarrowText(kCodePageHandheld) << " prefix " << n);
            const int fit = m_graphics.FitChars(text, width);
            // The fit may run past n: characters without width that follow the prefix cost
            // nothing, so they are taken too. Comparing the widths below proves that such extras
            // add no pixel.
            EXPECT_GE(fit, static_cast<int>(n));
            String fitted;
            text.Substring(fitted, 0, static_cast<u32>(fit));
            EXPECT_EQ(width, m_graphics.TextWidth(fitted));

            String last;
            text.Substring(last, n - 1, 1);
            // When the last character has no width, the prefix before it is just as wide, so one
            // pixel less would drop more than this one character.
            if (m_graphics.TextWidth(last) > 0) {
                EXPECT_EQ(static_cast<int>(n) - 1, m_graphics.FitChars(text, width - 1));
            }
        }
        // A negative width is a valid question with the answer that nothing fits.
        EXPECT_EQ(0, m_graphics.FitChars(text, -5));
    }
}

TEST_F(GraphicsTextTest, FitRunWidthIsFitRunWithTheWholeWidth)
{
    // The page layout takes the width of a run that fits whole from the fitting, so
    // it must be RunWidth's to the pixel, and nothing when a unit is left over.
    const String text(u"Wide \u20AC text, \u00E9t\u00E9 end");
    Use(u"Geneva", 11);
    GraphicsPeer* peer = GetPlatformPeer(m_graphics);
    ASSERT_NE(peer, nullptr);
    const int whole = peer->RunWidth(text.Data(), text.Length());
    // Covers a negative width, each partial fit, the exact fit at whole, and two widths with room
    // to spare.
    for (int width = -1; width <= whole + 2; ++width) {
        SCOPED_TRACE(width);
        // No run measures -7, so finding it again shows that wholeWidth is left untouched when
        // part of the text does not fit.
        int wholeWidth = -7;
        const int fit = peer->FitRunWidth(text.Data(), text.Length(), width, &wholeWidth);
        EXPECT_EQ(fit, peer->FitRun(text.Data(), text.Length(), width));
        EXPECT_EQ(wholeWidth, fit == static_cast<int>(text.Length()) ? whole : -7);
    }
}

TEST_F(GraphicsTextTest, SetFontKeepsOneReferenceToTheCurrentFont)
{
    Font* font = new Font(String(u"Times"), 10, kFontItalic, 1);
    m_graphics.SetFont(font);
    // One reference is the test's own from new, the other belongs to the surface.
    EXPECT_EQ(2, font->References());
    m_graphics.SetFont(font);  // the same font again must not free it
    EXPECT_EQ(2, font->References());
    // GetFont hands out a reference that the caller must release. CurrentFont adds none, which the
    // final count of 1 confirms.
    Font* got = m_graphics.GetFont();
    EXPECT_EQ(font, got);
    EXPECT_EQ(3, font->References());
    got->Release();
    // A null font is ignored, so the old one stays current and keeps its reference.
    m_graphics.SetFont(nullptr);
    EXPECT_EQ(font, m_graphics.CurrentFont());
    // Setting a different font gives up the surface's reference to the old one and leaves the
    // test's.
    Use(u"Geneva", 9);
    EXPECT_EQ(1, font->References());
    font->Release();
}

TEST(GraphicsFontTest, TheDefaultFontComesFromTheCacheWhenThereIsOne)
{
    ASSERT_TRUE(FontCache::Create());
    // The test compares pointers, so a separate font with the same face and size would not pass.
    Font* cached = FontCache::Get(String(u"Geneva"), 9, 0, 1);
    {
        // The surface lives in its own block so that it has let go of the font before the cache is
        // destroyed.
        Graphics graphics(nullptr, 10, 10);
        EXPECT_EQ(cached, graphics.CurrentFont());
    }
    cached->Release();
    FontCache::Destroy();

    // Without a cache a surface must still start with a usable font of the same size.
    Graphics alone(nullptr, 10, 10);
    ASSERT_NE(nullptr, alone.CurrentFont());
    EXPECT_EQ(9, alone.CurrentFont()->Size());
}

class GraphicsDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { Paint(m_graphics, kWhite); }
    // Looks at the whole surface, so a count also catches stray pixels outside the expected shape.
    int CountPixels(u32 colour)
    {
        int count = 0;
        for (int y = 0; y < m_graphics.Height(); ++y)
            for (int x = 0; x < m_graphics.Width(); ++x)
                count += PixelAt(m_graphics, x, y) == colour;
        return count;
    }

    Graphics m_graphics{nullptr, 40, 30};
};

TEST_F(GraphicsDrawingTest, TintedImagesBlendTheCurrentColour)
{
    struct Case {
        const char* name;
        u32 destination;
        u32 colour;
        u8 grey;
        u32 expected;
    };
    // The blended values follow (destination * grey + colour * (255 - grey)) >> 8 in each channel.
    // For the last case, blue is (128 * 64 + 255 * 191) >> 8 = 222 = 0xDE, and red is 128 * 64 >>
    // 8 = 0x20. The shift by 8 instead of a division by 255 is why full red comes out as 0xFE.
    // Grey 255 must leave the destination exact: the formula alone would turn 0x12 into 0x11.
    const Case cases[] = {
        {"black paints the colour", kWhite, 0xFF0000, 0, 0xFE0000},
        {"white leaves the destination", 0x123456, 0xFF0000, 255, 0x123456},
        {"mid-grey blends", kWhite, 0xFF0000, 128, 0xFE7F7F},
        {"mid-grey over black", kBlack, 0xFF0000, 128, 0x7E0000},
        {"dark grey in blue over grey", 0x808080, 0x0000FF, 64, 0x2020DE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(m_graphics, c.destination);
        // The mask covers (3, 4) to (4, 5), so the checks below take its first and last pixels
        // and, at (5, 4), the first column beyond it.
        Image* mask = testimages::MakeGrey(2, 2, [&](int, int) { return c.grey; });
        ASSERT_NE(nullptr, mask);
        m_graphics.SetColor(ColorOf(c.colour));
        m_graphics.DrawImage(mask, Point(3, 4), Tint::On);
        EXPECT_EQ(c.expected, PixelAt(m_graphics, 3, 4));
        EXPECT_EQ(c.expected, PixelAt(m_graphics, 4, 5));
        EXPECT_EQ(c.destination, PixelAt(m_graphics, 5, 4));
        mask->Release();
    }

    // An image with colour is copied as it is, tint or not.
    Paint(m_graphics, kWhite);
    Image* coloured = testimages::MakeRgb(1, 1, [](int, int) { return 0x336699u; });
    m_graphics.SetColor(ColorOf(0xFF0000));
    m_graphics.DrawImage(coloured, Point(0, 0), Tint::On);
    EXPECT_EQ(0x336699u, PixelAt(m_graphics, 0, 0));
    coloured->Release();
}

TEST_F(GraphicsDrawingTest, HighlightMixesNinetyPartsOfTheColour)
{
    struct Case {
        u32 pixel;
        u32 colour;
        u32 expected;
    };
    // Each channel is (pixel * 165 + colour * 90) >> 8. Yellow over white gives blue 255 * 165 >>
    // 8 = 0xA4 and red 255 * 255 >> 8 = 0xFE; yellow over black gives 255 * 90 >> 8 = 0x59.
    const Case cases[] = {
        {kWhite, 0xFFFF00, 0xFEFEA4},
        {kBlack, 0xFFFF00, 0x595900},
        {0x808080, 0x000000, 0x525252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel);
        Paint(m_graphics, c.pixel);
        m_graphics.SetColor(ColorOf(c.colour));
        // Covers columns and rows 2 to 4, so (4, 4) is the last pixel changed and (5, 5) keeps its
        // own.
        m_graphics.HighlightRect(Rect(2, 2, 3, 3));
        EXPECT_EQ(c.expected, PixelAt(m_graphics, 2, 2));
        EXPECT_EQ(c.expected, PixelAt(m_graphics, 4, 4));
        EXPECT_EQ(c.pixel, PixelAt(m_graphics, 5, 5));
    }
}

TEST_F(GraphicsDrawingTest, ImagesOutOfRangeDrawNothing)
{
    Image* image = testimages::MakeRgb(4, 4, [](int, int) { return 0x00FF00u; });
    ASSERT_NE(nullptr, image);
    m_graphics.DrawImage(image, Rect(0, 0, 0, 10), Tint::Off);
    m_graphics.DrawImage(image, Rect(0, 0, 10, -1), Tint::Off);
    // Goes straight to the peer, which has to check the sizes itself. A destination 5000 wide is
    // refused whole instead of being cut to the 40 columns there are, so even the visible part
    // stays white.
    GetPlatformPeer(m_graphics)->DrawImage(*image, Tint::Off, 0, 0, 4, 4, 0, 0, 5000, 10);
    GetPlatformPeer(m_graphics)->DrawImage(*image, Tint::Off, 0, 0, 4, 4, 0, 0, 10, -3);
    EXPECT_EQ(40 * 30, CountPixels(kWhite));

    // The same image in a valid rectangle fills 8 x 4 = 32 pixels, which shows that the calls
    // above failed because of their sizes and not because of the image.
    m_graphics.DrawImage(image, Rect(10, 10, 8, 4), Tint::Off);
    EXPECT_EQ(32, CountPixels(0x00FF00));
    image->Release();
}

TEST_F(GraphicsDrawingTest, ScaledImagesKeepTheirCornersAndBlendBetween)
{
    // Left column black, right column white, stretched across 8 pixels.
    Image* image = testimages::MakeRgb(2, 1, [](int x, int) { return x == 0 ? kBlack : kWhite; });
    m_graphics.DrawImage(image, Rect(0, 0, 8, 2), Tint::Off);
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 0, 0));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 7, 1));
    u32 previous = 0;
    // The levels between the two ends depend on the scaling, so the test asks just that they do
    // not fall from left to right.
    for (int x = 0; x < 8; ++x) {
        const u32 level = PixelAt(m_graphics, x, 0) & 0xFF;
        EXPECT_GE(level, previous);
        previous = level;
    }
    image->Release();
}

TEST_F(GraphicsDrawingTest, LinesAndFramesIncludeTheirEndPixels)
{
    m_graphics.SetColor(ColorOf(kBlack));
    m_graphics.DrawLine(0, 0, 10, 0);
    // Columns 0 to 10 with both ends drawn make 11 pixels, not 10.
    EXPECT_EQ(11, CountPixels(kBlack));
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 10, 0));

    Paint(m_graphics, kWhite);
    m_graphics.SetColor(ColorOf(kBlack));
    m_graphics.FrameRect(0, 0, 1, 1);
    EXPECT_EQ(1, CountPixels(kBlack));

    Paint(m_graphics, kWhite);
    m_graphics.SetColor(ColorOf(kBlack));
    // The frame runs inside the rectangle, over columns 2 to 6 and rows 3 to 6: two rows of 5 and
    // two sides of 2 more pixels give 14.
    m_graphics.FrameRect(Rect(2, 3, 5, 4));
    EXPECT_EQ(14, CountPixels(kBlack));
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 6, 6));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 7, 6));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 3, 4));
}

TEST_F(GraphicsDrawingTest, FrameRegionOutlinesTheRegionFromInside)
{
    // An L: a 6 x 2 bar over a 2 x 4 stem.
    Region region;
    region.AddRect(Rect(2, 2, 6, 2));
    region.AddRect(Rect(2, 4, 2, 4));
    m_graphics.SetColor(ColorOf(kBlack));
    m_graphics.FrameRegion(region);
    // A region pixel is framed when one of its four side neighbours lies outside. At the inner
    // corner, (3, 3) touches the outside just diagonally, at (4, 4), and so it stays white.
    const char* const expected[] = {
        "..........",
        "..........",
        "..######..",
        "..#.####..",
        "..##......",
        "..##......",
        "..##......",
        "..##......",
        "..........",
    };
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 10; ++x)
            row += PixelAt(m_graphics, x, y) == kBlack ? '#' : '.';
        EXPECT_EQ(expected[y], row) << "row " << y;
    }

    // A region with a hole: the hole's edge is framed too, the ring's middle is not.
    Paint(m_graphics, kWhite);
    Region outer, hole, ring;
    outer.SetRect(Rect(0, 0, 7, 7));
    hole.SetRect(Rect(2, 2, 3, 3));
    // Taking the 3 x 3 hole out of the 7 x 7 square leaves a ring two pixels thick, so its outer
    // and inner edges fill it except where a pixel touches neither.
    ring.Peer()->Diff(outer, hole);
    m_graphics.SetColor(ColorOf(kBlack));
    m_graphics.FrameRegion(ring);
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 0, 3));
    // All four side neighbours of (1, 1) are in the ring; the hole is just diagonal to it.
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 1, 1));
    // Here the right neighbour, (2, 3), is in the hole.
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 1, 3));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 3, 3));
}

TEST_F(GraphicsDrawingTest, ClipLimitsDrawingUntilItIsPutBack)
{
    Region saved;
    m_graphics.GetClip(saved);
    Rect whole;
    saved.Bounds(whole);
    EXPECT_EQ(40, whole.width);
    EXPECT_EQ(30, whole.height);

    m_graphics.ClipToRect(Rect(5, 5, 10, 10));
    // ClipToRect narrows the clip already set: columns 10 to 14 and rows 5 to 14 are common to
    // both rectangles, which makes 5 x 10 = 50 pixels.
    m_graphics.ClipToRect(Rect(10, 0, 40, 40));
    m_graphics.SetColor(ColorOf(kBlack));
    m_graphics.FillRect(Rect(0, 0, 40, 30));
    EXPECT_EQ(50, CountPixels(kBlack));
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 10, 5));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 9, 5));

    // SetClip replaces the clip instead of narrowing it, so a saved region can widen it again.
    m_graphics.SetClip(saved);
    m_graphics.FillRect(Rect(0, 0, 40, 30));
    EXPECT_EQ(40 * 30, CountPixels(kBlack));
}

TEST_F(GraphicsDrawingTest, InvertingTwiceRestores)
{
    m_graphics.SetColor(ColorOf(0x123456));
    m_graphics.FillRect(Rect(0, 0, 20, 30));
    // The rectangle straddles the edge of the fill at x = 20, so one call inverts both the colour
    // and the white beside it.
    m_graphics.InvertRect(Rect(10, 0, 20, 30));
    EXPECT_EQ(0xEDCBA9u, PixelAt(m_graphics, 10, 0));
    EXPECT_EQ(0x000000u, PixelAt(m_graphics, 20, 0));
    m_graphics.InvertRect(Rect(10, 0, 20, 30));
    EXPECT_EQ(0x123456u, PixelAt(m_graphics, 10, 0));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 20, 0));
}

TEST_F(GraphicsDrawingTest, CopyFromScalesAnotherSurface)
{
    Graphics source(nullptr, 4, 4);
    Paint(source, kBlack);
    source.SetColor(ColorOf(0xFF0000));
    source.FillRect(Rect(2, 0, 2, 4));
    // Each source pixel becomes a 2 x 2 block. Red starts at source column 2, so it starts at 10 +
    // 2 * 2 = 14, with a hard edge and no blending between 13 and 14.
    m_graphics.CopyFrom(source, 0, 0, 4, 4, 10, 10, 8, 8, 0);
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 10, 10));
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 13, 17));
    EXPECT_EQ(0xFF0000u, PixelAt(m_graphics, 14, 10));
    EXPECT_EQ(0xFF0000u, PixelAt(m_graphics, 17, 17));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 18, 10));

    // Within one surface, overlapping: the copy reads what was there before.
    m_graphics.CopyFrom(m_graphics, 10, 10, 8, 1, 12, 10, 8, 1, 0);
    EXPECT_EQ(kBlack, PixelAt(m_graphics, 15, 10));
    EXPECT_EQ(0xFF0000u, PixelAt(m_graphics, 16, 10));
}

TEST_F(GraphicsDrawingTest, UnscaledCopiesTakeWhatLiesInsideTheSourceAndTheClip)
{
    // Source pixel (x, y) is 0x010000 * x + 0x000100 * y + 1, so each one tells
    // where it came from.
    Graphics source(nullptr, 12, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            // The values run from 0x000001 to 0x0B0801, so no source pixel is black or white and
            // none can pass for the background.
            source.SetColor(ColorOf(0x010000u * u32(x) + 0x000100u * u32(y) + 1));
            source.FillRect(Rect(x, y, 1, 1));
        }
    struct Case {
        const char* name;
        int sx, sy, w, h, dx, dy;
        bool clipped;  // to (5, 4, 20, 10)
    };
    const Case cases[] = {
        {"inside both", 1, 1, 6, 5, 3, 2, false},
        {"reaching past the source's right and bottom", 8, 6, 10, 10, 0, 0, false},
        {"starting left of and above the source", -3, -2, 8, 6, 20, 20, false},
        {"reaching past the destination", 0, 0, 12, 9, 35, 25, false},
        {"starting left of and above the destination", 0, 0, 12, 9, -4, -3, false},
        {"clipped", 0, 0, 12, 9, 2, 1, true},
        {"clipped and past the source", 6, 3, 12, 9, 10, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(m_graphics, kWhite);
        Region clip;
        if (c.clipped) {
            clip.SetRect(Rect(5, 4, 20, 10));
            m_graphics.SetClip(clip);
        }
        // Equal source and destination sizes make this a copy without scaling.
        m_graphics.CopyFrom(source, c.sx, c.sy, c.w, c.h, c.dx, c.dy, c.w, c.h, 0);
        // Mismatches are counted so that a broken copy gives one failure for the case, not one for
        // each of 1200 pixels.
        int wrong = 0;
        for (int y = 0; y < m_graphics.Height(); ++y)
            for (int x = 0; x < m_graphics.Width(); ++x) {
                // Maps the destination pixel back to its source. With sx = -3 and dx = 20, column
                // 20 asks for source column -3 and stays white, and column 23 is the first to show
                // source column 0.
                const int px = c.sx + x - c.dx;
                const int py = c.sy + y - c.dy;
                const bool inCopy = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
                const bool inSource = px >= 0 && py >= 0 && px < 12 && py < 9;
                const bool inClip = !c.clipped || (x >= 5 && x < 25 && y >= 4 && y < 14);
                const u32 expected =
                    inCopy && inSource && inClip ? 0x010000u * u32(px) + 0x000100u * u32(py) + 1 : kWhite;
                wrong += PixelAt(m_graphics, x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
        // The surface is shared by the cases, so the full clip must be back before the next one
        // paints and copies.
        clip.SetRect(Rect(0, 0, m_graphics.Width(), m_graphics.Height()));
        m_graphics.SetClip(clip);
    }
}

TEST_F(GraphicsDrawingTest, ThemedListFrameIsTwoPixels)
{
    // Starts from impossible sizes, so a 2 must have been written by the call.
    Size size(-1, -1);
    m_graphics.ThemedPartSize(kThemedPartListFrame, size);
    EXPECT_EQ(2, size.width);
    EXPECT_EQ(2, size.height);
    const Color red(255, 0, 0);
    m_graphics.SetColor(red);
    m_graphics.DrawThemedPart(kThemedPartListFrame, 1, 0, Rect(0, 0, 20, 10));
    // Drawing a part must leave the caller's colour as it was.
    Color after;
    m_graphics.GetColor(after);
    EXPECT_TRUE(after.Equals(&red));
    EXPECT_NE(PixelAt(m_graphics, 0, 0), PixelAt(m_graphics, 10, 5));
}

}  // namespace
