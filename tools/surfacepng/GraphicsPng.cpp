/*
 * Reads a surface's pixels back, packs them into a 24-bit buffer and encodes that as PNG.
 * SurfaceToPng has the peer fill one 32-bit word per pixel and hands them to PixelsToPng, whose
 * null result it passes on unchanged. WritePngFile is a separate last step that works on the
 * finished bytes.
 */
#include "GraphicsPng.h"

#include <cstddef>
#include <cstdio>
#include <vector>

#include "foundation/Memory.h"
#include "framework/graphics/PngCodec.h"

ByteArray* PixelsToPng(int width, int height, const u32* pixels)
{
    if (width <= 0 || height <= 0 || !pixels)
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
        const u32* from = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The top byte of each word is dropped: 0x00F4EEDC becomes F4, EE, DC.
            row[3 * x] = static_cast<u8>(from[x] >> 16);
            row[3 * x + 1] = static_cast<u8>(from[x] >> 8);
            row[3 * x + 2] = static_cast<u8>(from[x]);
        }
    }
    return PngEncode(&buffer);
}

ByteArray* SurfaceToPng(Graphics& graphics)
{
    GraphicsPeer* peer = GetPlatformPeer(graphics);
    const int width = graphics.Width();
    const int height = graphics.Height();
    if (!peer || width <= 0 || height <= 0)
        return nullptr;
    std::vector<u32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!ReadSurfacePixels(*peer, pixels.data(), pixels.size()))
        return nullptr;
    return PixelsToPng(width, height, pixels.data());
}

bool WritePngFile(const ByteArray& png, const char* path)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(png.Data(), 1, png.ByteLength(), file) == png.ByteLength();
    // fclose runs even after a short write, and its result counts because buffered bytes may fail
    // only when flushed.
    return std::fclose(file) == 0 && written;
}
