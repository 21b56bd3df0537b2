#include "platform/headless/HeadlessSurface.h"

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
    for (std::size_t i = 0; i < count; ++i)
        m_pixels[i] = fill;
}
