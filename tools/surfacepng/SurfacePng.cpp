#include "SurfacePng.h"

#include <cstdio>
#include <functional>

#include "framework/graphics/PngCodec.h"

namespace {

ByteArray* Encode(int width, int height, const std::function<u32(int, int)>& pixel)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 24;
    buffer.rowBytes = 3 * width;
    buffer.pixels = static_cast<u8*>(MemAlloc(static_cast<std::size_t>(buffer.rowBytes) * height));
    if (!buffer.pixels)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        u8* row = buffer.pixels + static_cast<std::size_t>(y) * buffer.rowBytes;
        for (int x = 0; x < width; ++x) {
            const u32 p = pixel(x, y);
            row[3 * x] = static_cast<u8>(p >> 16);
            row[3 * x + 1] = static_cast<u8>(p >> 8);
            row[3 * x + 2] = static_cast<u8>(p);
        }
    }
    return PngEncode(&buffer);
}

}  // namespace

ByteArray* SurfaceToPng(Graphics& graphics)
{
    GraphicsPeer* peer = GetPlatformPeer(graphics);
    if (!peer)
        return nullptr;
    return Encode(graphics.Width(), graphics.Height(), [peer](int x, int y) {
        Color c;
        peer->GetPixel(x, y, c);
        return (u32(c.red) << 16) | (u32(c.green) << 8) | c.blue;
    });
}

ByteArray* SurfaceToPng(const HeadlessSurface& surface)
{
    return Encode(surface.Width(), surface.Height(), [&surface](int x, int y) { return surface.At(x, y); });
}

bool WritePngFile(const ByteArray& png, const char* path)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(png.Data(), 1, png.ByteLength(), file) == png.ByteLength();
    return std::fclose(file) == 0 && written;
}
