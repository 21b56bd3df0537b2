#pragma once
// An image's pixels handed out by the platform image peer for PNG encoding. Rows
// run top to bottom, each rowBytes long: 3 x width for depth 24 (red, green, blue
// bytes), width x depth / 8 rounded up for depths 1, 2, 4 and 8 (one index or grey
// level per pixel). The buffer owns its pixel block (allocated with MemAlloc) and
// frees it with itself.

#include "foundation/Memory.h"
#include "foundation/Types.h"

struct PixelBuffer {
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer() { MemFree(pixels); }

    u8* pixels = nullptr;
    int rowBytes = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int paletteSize = 0;  // 0 for depth 24 and for grey images
    u8 red[256] = {};
    u8 green[256] = {};
    u8 blue[256] = {};
};
