// png_seeds <folder>: writes PNG files of every kind the encoder makes (grey and
// palette at depths 1 to 8, RGB), of a few sizes, and palette files with a tRNS
// chunk added, as the seed corpus of the PNG fuzzer.

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PngCodec.h"

namespace {

using Bytes = std::vector<u8>;

// Turns a table of image shapes into PNG files. Encode fills a computed picture and palette and
// runs the encoder, WithTransparency splices a chunk into the result where the table asks for it,
// and Save writes the bytes. A shape the encoder refuses comes back as an empty vector and is
// skipped. Nothing is random, so the same encoder gives the same files again.
bool Save(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

Bytes Encode(int width, int height, int depth, int paletteSize)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = depth;
    // Pixels smaller than a byte are packed and the row is rounded up to whole bytes: 13 pixels at
    // depth 1 take (13 + 7) / 8 = 2 bytes.
    buffer.rowBytes = depth == 24 ? 3 * width : (width * depth + 7) / 8;
    buffer.paletteSize = paletteSize;
    for (int i = 0; i < 256; ++i) {
        buffer.red[i] = static_cast<u8>(i * 7);
        buffer.green[i] = static_cast<u8>(255 - i);
        buffer.blue[i] = static_cast<u8>(i * 3);
    }
    const std::size_t size = static_cast<std::size_t>(buffer.rowBytes) * height;
    buffer.pixels = static_cast<u8*>(MemAlloc(size));
    for (std::size_t i = 0; i < size; ++i)
        buffer.pixels[i] = static_cast<u8>((i * 13) ^ (i >> 3));
    Bytes out;
    if (ByteArray* png = PngEncode(&buffer)) {
        out.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return out;
}

// Inserts a tRNS chunk of the given alphas after the PLTE chunk.
Bytes WithTransparency(const Bytes& png, const Bytes& alphas)
{
    // The walk starts past the 8-byte signature and goes chunk by chunk: 4 bytes of length, 4 of
    // type, the data, 4 of CRC. A 13-byte IHDR moves it from 8 to 33. The step is taken before the
    // break, so it ends just behind PLTE, which tRNS must follow, ahead of the image data.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const u32 length = u32(png[at]) << 24 | u32(png[at + 1]) << 16 | u32(png[at + 2]) << 8 | png[at + 3];
        const bool plte = png[at + 4] == 'P' && png[at + 5] == 'L' && png[at + 6] == 'T' && png[at + 7] == 'E';
        at += 12 + length;
        if (plte)
            break;
    }
    Bytes chunk;
    const u32 length = static_cast<u32>(alphas.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<u8>(length >> shift));
    // Type and data are gathered apart from the length because the CRC covers only these two.
    Bytes body = {'t', 'R', 'N', 'S'};
    body.insert(body.end(), alphas.begin(), alphas.end());
    chunk.insert(chunk.end(), body.begin(), body.end());
    const u32 crc = static_cast<u32>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<u8>(crc >> shift));
    Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Seed {
        const char* name;
        int width, height, depth, paletteSize;
        bool transparency;
    };
    // Each palette has as many colours as its depth can number (2, 4, 16 or 256), so whatever bits
    // the pixel pattern yields form a valid index.
    const Seed seeds[] = {
        {"grey1", 13, 5, 1, 0, false},     {"grey2", 7, 3, 2, 0, false},       {"grey4", 9, 4, 4, 0, false},
        {"grey8", 16, 16, 8, 0, false},    {"palette1", 11, 2, 1, 2, false},   {"palette2", 6, 6, 2, 4, false},
        {"palette4", 5, 9, 4, 16, false},  {"palette8", 20, 8, 8, 256, false}, {"palette8-trns", 8, 8, 8, 256, true},
        {"palette2-trns", 4, 4, 2, 4, true}, {"rgb", 12, 10, 24, 0, false},    {"rgb-wide", 64, 1, 24, 0, false},
    };
    int written = 0;
    for (const Seed& s : seeds) {
        Bytes png = Encode(s.width, s.height, s.depth, s.paletteSize);
        if (png.empty())
            continue;
        // A tRNS chunk may hold fewer alphas than there are colours; those after the third stay
        // opaque.
        if (s.transparency)
            png = WithTransparency(png, {0, 128, 255});
        written += Save(folder + "/" + s.name + ".png", png);
    }
    std::printf("png_seeds: %d files\n", written);
    // One written file is enough for success; skipped or failed seeds show only in the printed
    // count.
    return written > 0 ? 0 : 1;
}
