/*
 * Turns a per-pixel function into PNG bytes and then into an Image, and paints or reads back a
 * drawing surface. MakeRgb and MakeGrey fill a PixelBuffer and share Encode for the rest. ColorOf
 * unpacks the colour layout that PixelAt packs, so a painted value and a read one can be compared
 * directly.
 */
#include "TestImages.h"

#include "foundation/Memory.h"
#include "framework/graphics/PngCodec.h"

namespace testimages {

namespace {

Image* Encode(PixelBuffer& buffer)
{
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return nullptr;
    Image* image = Image::FromBytes(nullptr, png);
    // The encoded bytes are released whether or not an image came out of them.
    png->Release();
    return image;
}

}  // namespace

Image* MakeRgb(int width, int height, const PixelFn& pixel)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 24;
    buffer.rowBytes = 3 * width;
    // The cast precedes the multiplication, so the total size is not computed in int.
    buffer.pixels = static_cast<u8*>(MemAlloc(static_cast<std::size_t>(buffer.rowBytes) * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const u32 p = pixel(x, y);
            u8* out = buffer.pixels + y * buffer.rowBytes + 3 * x;
            // Samples are stored red first: 0x112233 becomes 0x11, 0x22, 0x33. The narrowing cast
            // drops the bits above each sample.
            out[0] = static_cast<u8>(p >> 16);
            out[1] = static_cast<u8>(p >> 8);
            out[2] = static_cast<u8>(p);
        }
    }
    return Encode(buffer);
}

Image* MakeGrey(int width, int height, const std::function<u8(int x, int y)>& level)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 8;
    // One byte per pixel and no padding, so the row offset below is simply y * width.
    buffer.rowBytes = width;
    buffer.pixels = static_cast<u8*>(MemAlloc(static_cast<std::size_t>(width) * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.pixels[y * width + x] = level(x, y);
    return Encode(buffer);
}

u32 PixelAt(Graphics& graphics, int x, int y)
{
    Color c;
    GetPlatformPeer(graphics)->GetPixel(x, y, c);
    return (u32(c.red) << 16) | (u32(c.green) << 8) | c.blue;
}

Color ColorOf(u32 rgb) { return Color(u8(rgb >> 16), u8(rgb >> 8), u8(rgb)); }

void Paint(Graphics& graphics, u32 colour)
{
    graphics.SetColor(ColorOf(colour));
    graphics.FillRect(Rect(0, 0, graphics.Width(), graphics.Height()));
}

}  // namespace testimages
