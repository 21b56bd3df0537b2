// pageimagecheck PNG WIDTH HEIGHT MIN-LINES: tells whether a page image written by
// the page dump tool looks like a page of text, whichever platform drew it. It
// must be a PNG of the given size on a light background, with dark text pixels in
// at least MIN-LINES separate bands of rows (lines of text), the first of them less
// than half a line down: text drawn from the wrong reference point (its top put on
// the baseline, say) starts about a line lower. Prints what it measured; exit 0
// when the page passes, 1 when it does not, 2 for bad arguments.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/ByteArray.h"
#include "framework/graphics/ImageInfo.h"
#include "framework/graphics/PngCodec.h"

namespace {

ByteArray* ReadFile(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    ByteArray* bytes = new ByteArray();
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes->AppendBytes(block, static_cast<u32>(got));
    std::fclose(file);
    return bytes;
}

int Fail(const char* why)
{
    std::printf("FAIL: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int minLines = std::atoi(argv[4]);
    if (width <= 0 || height <= 0 || minLines <= 0)
        return 2;
    ByteArray* png = ReadFile(argv[1]);
    if (!png)
        return Fail("cannot read the file");
    ImageInfo info;
    if (PngReadHeader(png, &info) != 0) {
        png->Release();
        return Fail("not a PNG image");
    }
    std::printf("size: %dx%d\n", info.width, info.height);
    if (info.width != width || info.height != height || PngDecodedBytesPerPixel(info) != 3) {
        png->Release();
        return Fail("not an RGB image of the page's size");
    }
    const u32 rowBytes = 3u * static_cast<u32>(width);
    std::vector<u8> pixels(static_cast<std::size_t>(rowBytes) * height);
    const int decoded = PngDecode(pixels.data(), rowBytes, static_cast<u32>(pixels.size()), png, &info);
    png->Release();
    if (decoded != 0)
        return Fail("the image does not decode");

    // Ink: every channel dark. Light: every channel near white.
    long long ink = 0;
    long long light = 0;
    std::vector<int> inkInRow(height, 0);
    for (int y = 0; y < height; ++y) {
        const u8* row = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const u8* p = row + 3 * x;
            if (p[0] < 128 && p[1] < 128 && p[2] < 128) {
                ++ink;
                ++inkInRow[y];
            } else if (p[0] > 224 && p[1] > 224 && p[2] > 224) {
                ++light;
            }
        }
    }
    // Bands of inked rows; a one-row speck (an underline stub, a dot) is no line.
    std::vector<int> tops;
    for (int y = 0; y < height;) {
        if (inkInRow[y] == 0) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < height && inkInRow[y] > 0)
            ++y;
        if (y - top >= 3)
            tops.push_back(top);
    }
    // The line pitch is the middle one of the distances between band tops. The
    // first line's ink starts less than half a pitch down: its box starts at the
    // page's top, and only the font's inner leading lies above the tallest glyphs.
    const int lines = static_cast<int>(tops.size());
    const int firstLineTop = lines > 0 ? tops[0] : -1;
    std::vector<int> steps;
    for (int i = 1; i < lines; ++i)
        steps.push_back(tops[i] - tops[i - 1]);
    std::sort(steps.begin(), steps.end());
    const int pitch = steps.empty() ? 0 : steps[steps.size() / 2];
    const long long area = static_cast<long long>(width) * height;
    std::printf("ink: %lld of %lld pixels\nlight: %lld\nlines: %d\nline pitch: %d\nfirst line at: %d\n", ink, area,
                light, lines, pitch, firstLineTop);
    if (light * 2 < area)
        return Fail("the background is not light");
    if (ink * 200 < area)
        return Fail("the page is blank");
    if (ink * 2 > area)
        return Fail("the page is mostly dark");
    if (lines < minLines)
        return Fail("too few lines of text");
    if (firstLineTop * 2 >= pitch)
        return Fail("the first line does not start at the top of the page");
    std::printf("PASS\n");
    return 0;
}
