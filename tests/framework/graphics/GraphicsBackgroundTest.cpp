/*
 * Checks how Graphics finds and paints a component's background. SetBackgroundFrom walks from a
 * component up through its parents to the nearest colour or texture; a colour clears the surface
 * at once, while a texture is kept and painted by FillBackground. Fake components supply the
 * chain, and the surface starts blue so that untouched pixels stand out. Tile positions are read
 * back from the marker pixels.
 */
#include <gtest/gtest.h>

#include "TestImages.h"
#include "framework/graphics/Graphics.h"

namespace {

using testimages::ColorOf;
using testimages::Paint;
using testimages::PixelAt;

constexpr u32 kBlue = 0x0000FF;
constexpr u32 kMarker = 0xFF0000;
constexpr u32 kWhite = 0xFFFFFF;

// The parts of a component that the background walk reads.
class FakeComponent : public BackgroundSource {
public:
    // The parent is borrowed and must outlive this component, so tests declare the outermost one
    // first.
    FakeComponent(FakeComponent* parent, const Rect& bounds) : m_parent(parent), m_bounds(bounds) {}
    ~FakeComponent() override
    {
        if (m_texture)
            m_texture->Release();
    }

    void SetColour(u32 rgb)
    {
        m_hasColour = true;
        // Splits 0xRRGGBB: 0x336699 gives 0x33, 0x66 and 0x99.
        m_colour.Set(u8(rgb >> 16), u8(rgb >> 8), u8(rgb));
    }
    void SetTexture(Image* texture, int placement)
    {
        // The component holds its own reference, so the test may release the texture on its own
        // account; the destructor gives this one back.
        texture->Retain();
        m_texture = texture;
        m_placement = placement;
    }

    BackgroundSource* GetParent() override { return m_parent; }
    void GetBounds(Rect& bounds) override { bounds = m_bounds; }
    bool HasBackground() override { return m_hasColour || m_texture; }
    Color* GetBackgroundColor() override { return m_hasColour ? &m_colour : nullptr; }
    Image* GetBackgroundTexture() override
    {
        // Each call hands out a reference that the caller must release. The exact counts checked
        // below would show one left over.
        if (m_texture)
            m_texture->Retain();
        return m_texture;
    }
    int GetTexturePlacement() override { return m_placement; }

private:
    FakeComponent* m_parent;
    Rect m_bounds;
    bool m_hasColour = false;
    Color m_colour;
    Image* m_texture = nullptr;
    int m_placement = kTextureTile;
};

// A 64 x 64 tile, white with one marker pixel at its top-left corner, so every
// drawn tile shows where it starts.
Image* MarkedTile()
{
    return testimages::MakeRgb(64, 64, [](int x, int y) { return x == 0 && y == 0 ? kMarker : kWhite; });
}

class GraphicsBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tile = MarkedTile();
        ASSERT_NE(nullptr, m_tile);
        // Blue is neither the tile's white nor its marker, so a blue pixel is one that no fill has
        // reached.
        Paint(m_graphics, kBlue);
    }
    // Drops only the fixture's reference; m_graphics may still hold the texture and is destroyed
    // later.
    void TearDown() override { m_tile->Release(); }

    std::vector<Point> Markers()
    {
        // Scans row by row, so the expected lists run left to right, then down.
        std::vector<Point> found;
        for (int y = 0; y < m_graphics.Height(); ++y)
            for (int x = 0; x < m_graphics.Width(); ++x)
                if (PixelAt(m_graphics, x, y) == kMarker)
                    found.emplace_back(x, y);
        return found;
    }
    // Points as text let a failed comparison show every position.
    static std::string Describe(const std::vector<Point>& points)
    {
        std::string text;
        for (const Point& p : points)
            text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        return text;
    }

    Image* m_tile = nullptr;
    Graphics m_graphics{nullptr, 160, 140};
};

TEST_F(GraphicsBackgroundTest, TilesStartAtTheAreaOriginAndOverhangIt)
{
    // With no parent, the component's own position of 300, 200 does not count, and the tiles start
    // at 0, 0.
    FakeComponent panel(nullptr, Rect(300, 200, 100, 70));
    panel.SetTexture(m_tile, kTextureTile);
    m_graphics.SetBackgroundFrom(&panel);
    EXPECT_EQ(m_tile, m_graphics.Texture());
    EXPECT_EQ(kTextureTile, m_graphics.TextureMode());

    m_graphics.FillBackground(Rect(0, 0, 160, 140));
    // Covering 100 x 70 with 64-pixel tiles takes two columns and two rows, which reach 128 x 128.
    EXPECT_EQ("(0,0)(64,0)(0,64)(64,64)", Describe(Markers()));
    // The tiles at the edges overhang the 100 x 70 area up to the next tile edge.
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 127, 127));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 128, 0));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 0, 128));
}

TEST_F(GraphicsBackgroundTest, TextureFillStaysInsideItsRectangle)
{
    FakeComponent panel(nullptr, Rect(0, 0, 100, 70));
    panel.SetTexture(m_tile, kTextureTile);
    m_graphics.SetBackgroundFrom(&panel);

    // Covers x 70 to 89 and y 10 to 39. The tile beneath starts at 64, 0, outside the rectangle,
    // so no marker may appear.
    m_graphics.FillBackground(70, 10, 20, 30);
    EXPECT_EQ("", Describe(Markers()));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 70, 10));
    EXPECT_EQ(kWhite, PixelAt(m_graphics, 89, 39));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 69, 10));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 90, 10));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 70, 40));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 0, 0));

    // The clip in force still limits the fill, and comes back unchanged.
    Region clip;
    clip.SetRect(Rect(0, 0, 10, 10));
    m_graphics.SetClip(clip);
    m_graphics.FillBackground(0, 0, 100, 70);
    EXPECT_EQ("(0,0)", Describe(Markers()));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 10, 10));
    Region after;
    m_graphics.GetClip(after);
    EXPECT_TRUE(after.Peer()->Equals(clip));
}

TEST_F(GraphicsBackgroundTest, NestedComponentsShareTheAncestorsTiles)
{
    // window > panel at (10, 20) > button at (5, 7): the texture's origin is the
    // window's corner in the button's coordinates; the window's own position on the
    // screen plays no part.
    FakeComponent window(nullptr, Rect(100, 50, 300, 200));
    FakeComponent panel(&window, Rect(10, 20, 200, 100));
    FakeComponent button(&panel, Rect(5, 7, 150, 130));
    window.SetTexture(m_tile, kTextureTile);

    m_graphics.SetBackgroundFrom(&button);
    const Rect& area = m_graphics.TextureArea();
    // The offsets of button and panel add up and change sign: -(5 + 10) = -15 and -(7 + 20) = -27.
    // The size remains the window's.
    EXPECT_EQ(-15, area.x);
    EXPECT_EQ(-27, area.y);
    EXPECT_EQ(300, area.width);
    EXPECT_EQ(200, area.height);
    EXPECT_EQ(3, m_tile->References());  // this test, the window and the Graphics

    m_graphics.FillBackground(0, 0, 150, 130);
    // The first tiles start off the surface at -15, -27. Later ones start at -15 + 64 = 49 and 113
    // across, and at -27 + 64 = 37 and 101 down.
    EXPECT_EQ("(49,37)(113,37)(49,101)(113,101)", Describe(Markers()));
}

TEST_F(GraphicsBackgroundTest, NearestColourClearsAndDropsTheTexture)
{
    FakeComponent window(nullptr, Rect(0, 0, 300, 200));
    FakeComponent panel(&window, Rect(10, 20, 200, 100));
    FakeComponent label(&panel, Rect(1, 1, 10, 10));
    window.SetTexture(m_tile, kTextureTile);
    m_graphics.SetBackgroundFrom(&label);
    ASSERT_EQ(m_tile, m_graphics.Texture());

    // The panel is nearer to the label than the window is, so its colour now wins over the
    // window's texture.
    panel.SetColour(0x336699);
    m_graphics.SetBackgroundFrom(&label);
    EXPECT_EQ(nullptr, m_graphics.Texture());
    // The Graphics has given back its reference, leaving those of this test and the window.
    EXPECT_EQ(2, m_tile->References());
    // Opposite corners show that the whole surface was cleared, with no call to FillBackground.
    EXPECT_EQ(0x336699u, PixelAt(m_graphics, 0, 0));
    EXPECT_EQ(0x336699u, PixelAt(m_graphics, 159, 139));

    // FillBackground erases with that colour.
    m_graphics.SetColor(ColorOf(0));
    // Black first, so the erased patch can be told from the earlier clearing. The fill covers
    // pixels 4 and 5 each way and leaves 6 black.
    m_graphics.FillRect(Rect(0, 0, 160, 140));
    m_graphics.FillBackground(4, 4, 2, 2);
    EXPECT_EQ(0x336699u, PixelAt(m_graphics, 5, 5));
    EXPECT_EQ(0u, PixelAt(m_graphics, 6, 6));

    // No background anywhere up: the platform's button face, which is not blue.
    FakeComponent bare(nullptr, Rect(0, 0, 10, 10));
    m_graphics.SetBackgroundFrom(&bare);
    EXPECT_EQ(nullptr, m_graphics.Texture());
    EXPECT_NE(0x336699u, PixelAt(m_graphics, 0, 0));
    EXPECT_EQ(PixelAt(m_graphics, 0, 0), PixelAt(m_graphics, 159, 139));
}

TEST_F(GraphicsBackgroundTest, StretchedTextureCoversItsArea)
{
    // A single pixel is enough: stretched over 50 x 40 it must colour x 0 to 49 and y 0 to 39.
    Image* red = testimages::MakeRgb(1, 1, [](int, int) { return kMarker; });
    FakeComponent panel(nullptr, Rect(0, 0, 50, 40));
    panel.SetTexture(red, kTextureStretch);
    m_graphics.SetBackgroundFrom(&panel);

    // Asks for more than the texture's area; what lies beyond keeps its blue, since a stretched
    // texture does not repeat.
    m_graphics.FillBackground(0, 0, 160, 140);
    EXPECT_EQ(kMarker, PixelAt(m_graphics, 0, 0));
    EXPECT_EQ(kMarker, PixelAt(m_graphics, 49, 39));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 50, 39));
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 49, 40));

    // A placement that is neither tile nor stretch draws nothing.
    FakeComponent odd(nullptr, Rect(0, 0, 160, 140));
    odd.SetTexture(red, 7);
    m_graphics.SetBackgroundFrom(&odd);
    m_graphics.FillBackground(0, 0, 160, 140);
    // This pixel lies inside the component but outside the earlier stretched area, so only the new
    // fill could have changed it.
    EXPECT_EQ(kBlue, PixelAt(m_graphics, 100, 100));
    red->Release();
}

}  // namespace
