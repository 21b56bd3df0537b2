// Draws the built-in art of the framework's controls and writes it as grey PNG
// files: the shadow frame behind a colour button's swatch (drawn tinted, so its
// grey levels are coverage: 0 paints the current colour, 255 leaves the
// background) and the up and down arrows of the icon buttons (black on white, so
// they can be drawn tinted too, white standing for no ink).
//
// Usage: artgen <output folder>
// The files are committed under resources/art; run this again after changing the
// art here.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"

namespace {

struct Grey {
    int width;
    int height;
    std::vector<u8> levels;  // 255 white
};

Grey Blank(int width, int height)
{
    return Grey{width, height, std::vector<u8>(size_t(width) * size_t(height), 255)};
}

// The colour button is 64 x 24 at its preferred size with a 60 x 20 swatch at the
// top-left, which moves to (2, 2) while pressed: the shadow lies 3 pixels down and
// right of it, with a lighter rim so it reads soft.
Grey ColorButtonFrame()
{
    Grey art = Blank(64, 24);
    for (int y = 3; y < 24; ++y) {
        for (int x = 3; x < 64; ++x) {
            const bool rim = x == 3 || y == 3 || x == 63 || y == 23;
            art.levels[size_t(y) * 64 + size_t(x)] = rim ? 176 : 104;
        }
    }
    return art;
}

// A filled triangle with its apex up (or down), sampled 4 x 4 per pixel so its
// slanted edges are grey.
Grey Arrow(bool up)
{
    const int side = 24;
    Grey art = Blank(side, side);
    const double apexY = 6.0;
    const double baseY = 17.0;
    const double halfBase = 7.0;
    const double centre = 12.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4.0;
                    double py = y + (sy + 0.5) / 4.0;
                    if (!up)
                        py = side - py;
                    if (py < apexY || py > baseY)
                        continue;
                    const double half = halfBase * (py - apexY) / (baseY - apexY);
                    if (px >= centre - half && px <= centre + half)
                        ++covered;
                }
            }
            art.levels[size_t(y) * size_t(side) + size_t(x)] = u8(255 - covered * 255 / 16);
        }
    }
    return art;
}

bool Write(const Grey& art, const std::string& path)
{
    PixelBuffer buffer;
    buffer.width = art.width;
    buffer.height = art.height;
    buffer.depth = 8;
    buffer.rowBytes = art.width;
    buffer.pixels = static_cast<u8*>(MemAlloc(u32(art.levels.size())));
    if (!buffer.pixels)
        return false;
    std::memcpy(buffer.pixels, art.levels.data(), art.levels.size());
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png->Data(), 1, png->ByteLength(), file) == png->ByteLength();
    if (file)
        written = std::fclose(file) == 0 && written;
    png->Release();
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Item {
        const char* name;
        Grey art;
    };
    const Item items[] = {
        {"color-button-frame.png", ColorButtonFrame()},
        {"arrow-up.png", Arrow(true)},
        {"arrow-down.png", Arrow(false)},
    };
    for (const Item& item : items) {
        if (!Write(item.art, folder + "/" + item.name)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", item.name);
            return 1;
        }
    }
    return 0;
}
