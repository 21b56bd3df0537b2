// PNG bytes from books and theme files are outside input: the header read and the
// decode must refuse anything malformed without reading or writing out of bounds,
// and whatever decodes must encode again into a PNG that reads back.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PngCodec.h"

namespace {

void EncodeAgain(const ImageInfo& info, const u8* pixels, u32 rowBytes, u32 blockBytes)
{
    if (info.pixelFormat != kPixelFormatGrey && info.pixelFormat != kPixelFormatPalette &&
        info.pixelFormat != kPixelFormatRgb)
        return;
    PixelBuffer buffer;
    buffer.width = info.width;
    buffer.height = info.height;
    buffer.depth = info.pixelFormat == kPixelFormatRgb ? 24 : 8;
    buffer.rowBytes = static_cast<int>(rowBytes);
    buffer.paletteSize = info.pixelFormat == kPixelFormatPalette ? 256 : 0;
    buffer.pixels = static_cast<u8*>(MemAllocZeroed(static_cast<std::size_t>(rowBytes) * info.height));
    if (!buffer.pixels)
        return;
    std::memcpy(buffer.pixels, pixels, blockBytes);
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        std::abort();
    ImageInfo again;
    if (PngReadHeader(png, &again) != 0 || again.width != info.width || again.height != info.height)
        std::abort();
    png->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4u * 1024 * 1024)
        return 0;
    ByteArray bytes;
    if (size)
        bytes.AppendBytes(data, static_cast<u32>(size));
    ImageInfo info;
    if (PngReadHeader(&bytes, &info) != 0)
        return 0;
    const int bytesPerPixel = PngDecodedBytesPerPixel(info);
    if (bytesPerPixel == 0)
        return 0;
    // Rows padded as bitmap rows are; the last row is given only its own bytes, so
    // any write past the decoded rows lands outside the block.
    const u32 row = static_cast<u32>(info.width) * bytesPerPixel;
    const u32 rowBytes = (row + 3) & ~3u;
    const u32 blockBytes = rowBytes * (info.height - 1) + row;
    u8* pixels = static_cast<u8*>(MemAlloc(blockBytes));
    if (!pixels)
        return 0;
    if (PngDecode(pixels, rowBytes, blockBytes, &bytes, &info) == 0)
        EncodeAgain(info, pixels, rowBytes, blockBytes);
    // Rows one byte too short must be refused before anything is written.
    if (PngDecode(pixels, row - 1, blockBytes, &bytes, &info) != kImageError)
        std::abort();
    MemFree(pixels);
    return 0;
}
