#pragma once
// A 32-bit memory surface: rows top to bottom of 0x00RRGGBB pixels. The headless
// graphics peer draws into one, and it is the headless form of a native bitmap
// (Image::FromPlatformImage takes one made with new and owns it from then on).

#include <cstddef>

#include "foundation/Memory.h"
#include "foundation/Types.h"

class HeadlessSurface {
public:
    // Larger sides are cut to this; a side of 0 or less gives an empty surface.
    static constexpr int kMaxSide = 8192;

    HeadlessSurface(int width, int height, u32 fill);
    HeadlessSurface(const HeadlessSurface&) = delete;
    HeadlessSurface& operator=(const HeadlessSurface&) = delete;
    ~HeadlessSurface() { MemFree(m_pixels); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The caller keeps x and y inside the surface.
    u32& At(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    u32 At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    const u32* Pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    u32* m_pixels = nullptr;
};
