#include "platform/headless/HeadlessSurface.h"

#include <algorithm>
#include <cstring>

HeadlessSurface::HeadlessSurface(int width, int height, u32 fill)
{
    if (width <= 0 || height <= 0)
        return;
    if (width > kMaxSide)
        width = kMaxSide;
    if (height > kMaxSide)
        height = kMaxSide;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    m_pixels = static_cast<u32*>(MemAlloc(count * sizeof(u32)));
    if (!m_pixels)
        return;
    m_width = width;
    m_height = height;
    // Every drawing of a view makes a surface of its size: the fill doubles what is
    // filled with each copy, rather than storing pixel by pixel.
    m_pixels[0] = fill;
    for (std::size_t filled = 1; filled < count;) {
        const std::size_t n = std::min(filled, count - filled);
        std::memcpy(m_pixels + filled, m_pixels, n * sizeof(u32));
        filled += n;
    }
}
