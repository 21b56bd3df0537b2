// surfacepng [output.png]: draws a sample of everything the headless graphics peer
// rasterises (text in a plain and an in-house face, lines, frames, fills, a
// highlight, regions, an inverted area, a tiled texture and tinted and scaled
// images) and writes the surface as a PNG file.

#include <cstdio>
#include <initializer_list>

#include "SurfacePng.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/PngCodec.h"

namespace {

// Asks pixel for the value at each position, encodes the buffer as PNG and builds the Image from
// those bytes, so the sample images pass through the codec too. At depth 24 the value is read as
// 0xRRGGBB; otherwise only its low byte is kept. Returns null when encoding fails; the caller
// releases the image.
Image* MakeImage(int width, int height, int depth, u32 (*pixel)(int, int))
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = depth;
    buffer.rowBytes = depth == 24 ? 3 * width : width;
    buffer.pixels = static_cast<u8*>(MemAlloc(static_cast<std::size_t>(buffer.rowBytes) * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const u32 p = pixel(x, y);
            u8* out = buffer.pixels + y * buffer.rowBytes;
            if (depth == 24) {
                out[3 * x] = static_cast<u8>(p >> 16);
                out[3 * x + 1] = static_cast<u8>(p >> 8);
                out[3 * x + 2] = static_cast<u8>(p);
            } else {
                out[x] = static_cast<u8>(p);
            }
        }
    }
    ByteArray* png = PngEncode(&buffer);
    Image* image = png ? Image::FromBytes(nullptr, png) : nullptr;
    if (png)
        png->Release();
    return image;
}

// A textured panel, as a component would present itself to the Graphics.
class Panel : public BackgroundSource {
public:
    explicit Panel(Image* texture) : m_texture(texture) {}
    BackgroundSource* GetParent() override { return nullptr; }
    void GetBounds(Rect& bounds) override { bounds.Set(0, 0, 480, 320); }
    bool HasBackground() override { return true; }
    Color* GetBackgroundColor() override { return nullptr; }
    Image* GetBackgroundTexture() override
    {
        // Each call adds a reference before handing the texture out, so the Release at the end of
        // DrawSample gives back only the one that came from MakeImage.
        m_texture->Retain();
        return m_texture;
    }
    int GetTexturePlacement() override { return kTextureTile; }

private:
    // Borrowed, not retained here: the texture must stay alive for as long as the panel may be
    // asked for it.
    Image* m_texture;
};

void DrawSample(Graphics& g)
{
    // A checkerboard of 8-pixel squares. Four squares fit across and down, an even number, so the
    // pattern continues unbroken from tile to tile.
    Image* texture = MakeImage(32, 32, 24, [](int x, int y) -> u32 { return ((x / 8 + y / 8) % 2) ? 0xF4EEDC : 0xE8DEC4; });
    Image* mask = MakeImage(24, 24, 8, [](int x, int y) -> u32 {
        const int dx = x - 12, dy = y - 12;
        // Compares squared distances from (12, 12), which avoids a root: (12, 3) gives 81 and 0,
        // (12, 2) gives 100 and 128, (12, 0) gives 144 and 255.
        return dx * dx + dy * dy < 100 ? 0 : (dx * dx + dy * dy < 140 ? 128 : 255);
    });
    // Red rises with x and green with y in steps of 32, from 0 to 224, over a constant blue.
    Image* photo = MakeImage(8, 8, 24, [](int x, int y) -> u32 { return u32(x * 32) << 16 | u32(y * 32) << 8 | 0x80; });

    Panel panel(texture);
    g.SetBackgroundFrom(&panel);
    g.FillBackground(0, 0, 480, 320);

    Font* plain = FontCache::Get(String(u"Geneva"), 14, 0, 1);
    Font* book = FontCache::Get(String(u"OrraText12"), 12, kFontUnderline, 1);
    g.SetColor(Color(20, 20, 60));
    g.SetFont(plain);
    g.DrawText(String(u"Plain text, 14 px"), Point(16, 30));
    g.SetFont(book);
    g.DrawText(String(u"In-house face \u20AC \u00E9t\u00E9"), Point(16, 56));

    g.SetColor(Color(200, 0, 0));
    g.DrawLine(16, 80, 200, 120);
    g.FrameRect(Rect(220, 70, 80, 50));
    g.SetColor(Color(0, 120, 0));
    g.FillRect(Rect(320, 70, 60, 50));
    g.SetColor(Color(255, 255, 0));
    // Comes after the text because it acts on the area where the in-house line already stands.
    g.HighlightRect(Rect(16, 36, 150, 26));

    Region region;
    region.SetRect(Rect(30, 150, 80, 40));
    // Overlaps the first rectangle, so the region to be framed is not a plain rectangle.
    region.AddRect(Rect(70, 170, 80, 50));
    g.SetColor(Color(0, 0, 160));
    g.FrameRegion(region);
    g.InvertRect(Rect(180, 150, 60, 60));

    g.SetColor(Color(160, 0, 120));
    g.DrawImage(mask, Point(270, 160), Tint::On);
    // Twice the mask's own 24 x 24 size, next to the unscaled copy.
    g.DrawImage(mask, Rect(310, 150, 48, 48), Tint::On);
    g.DrawImage(photo, Rect(380, 150, 64, 64), Tint::Off);
    g.DrawThemedPart(kThemedPartListFrame, 1, 0, Rect(16, 240, 440, 60));

    for (Image* image : {texture, mask, photo})
        if (image)
            image->Release();
    for (Font* font : {plain, book})
        if (font)
            font->Release();
}

}  // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "surface.png";
    FontCache::Create();
    int status = 1;
    {
        // The inner block destroys the Graphics before the font cache is torn down below.
        Graphics graphics(nullptr, 480, 320);
        DrawSample(graphics);
        ByteArray* png = SurfaceToPng(graphics);
        if (png && WritePngFile(*png, path)) {
            std::printf("wrote %s (%u bytes)\n", path, png->ByteLength());
            status = 0;
        } else {
            std::fprintf(stderr, "surfacepng: cannot write %s\n", path);
        }
        if (png)
            png->Release();
    }
    FontCache::Destroy();
    return status;
}
