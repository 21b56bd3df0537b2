/*
 * Builds 32-bit pixel bitmaps that code can write through a pointer while GDI draws on them
 * through a memory DC. PixelBlock has its DC first, gets the bitmap from CreatePixelBitmap and
 * selects it in; a step that fails leaves m_pixels null, so IsValid answers false.
 */
#include "platform/win32/GdiObjects.h"

HBITMAP CreatePixelBitmap(HDC dc, int width, int height, u32** bits)
{
    *bits = nullptr;
    // The product is taken in 64 bits and at most 1073741823 pixels pass: 32768 by 32768 is one
    // more and gives null.
    if (width <= 0 || height <= 0 || static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) > (0xFFFFFFFFull / 4)) {
        return nullptr;
    }
    // Bit fields name the channel order outright: blue in the low byte.
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    // A negative height makes the first row in memory the top one.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 32;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xFF0000;
    info.masks[1] = 0xFF00;
    info.masks[2] = 0xFF;
    void* pixels = nullptr;
    HBITMAP bitmap =
        ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap || !pixels) {
        if (bitmap) {
            ::DeleteObject(bitmap);
        }
        return nullptr;
    }
    *bits = static_cast<u32*>(pixels);
    return bitmap;
}

MemoryDc MemoryDcFor(HWND window)
{
    if (!window) {
        return MemoryDc(nullptr);
    }
    WindowDc windowDc(window);
    return MemoryDc(windowDc.Get());
}

PixelBlock::PixelBlock(int width, int height)
{
    if (!m_dc) {
        return;
    }
    u32* bits = nullptr;
    m_bitmap.Reset(CreatePixelBitmap(m_dc.Get(), width, height, &bits));
    if (!m_bitmap) {
        return;
    }
    m_previous = ::SelectObject(m_dc.Get(), m_bitmap.Get());
    m_pixels = bits;
    m_width = width;
    m_height = height;
}

PixelBlock::~PixelBlock()
{
    // GDI does not delete a bitmap that is still selected into a DC, and the members go right
    // after this body.
    if (m_previous) {
        ::SelectObject(m_dc.Get(), m_previous);
    }
}
