/*
 * Copies pixels off the screen into a Capture and writes a Capture out as PNG. The two window
 * functions only work out a screen rectangle and hand it to CaptureScreen, which does the GDI
 * work. Since the source is the screen and not the window, whatever lies over the window is
 * captured too. A capture that fails leaves the caller's Capture as it was.
 */
#include "tests/platform/win32/ScreenCapture.h"

#include <cstdio>
#include <cstring>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"

bool CaptureScreen(const RECT& area, Capture& capture)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    // Under Wine a copy that reaches past the screen copies nothing at all, so
    // only the part on the screen is copied and the rest stays black.
    const RECT screenArea{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT shown;
    // With an area from x = -10 to 90, shown starts at 0 and the copy lands at column 10 of the
    // 100 wide bitmap; columns 0 to 9 keep the black fill.
    if (!::IntersectRect(&shown, &area, &screenArea))
        return false;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::PatBlt(memory, 0, 0, width, height, BLACKNESS);
    ::BitBlt(memory, shown.left - area.left, shown.top - area.top, shown.right - shown.left, shown.bottom - shown.top,
             screen, shown.left, shown.top, SRCCOPY);
    ::SelectObject(memory, old);
    // GetDIBits needs the bitmap out of any device context, hence the old one selected back first.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top, the order Capture keeps.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel the rows need no padding.
    std::vector<u8> bgra(size_t(width) * size_t(height) * 4);
    const int rows = ::GetDIBits(memory, bitmap, 0, UINT(height), bgra.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    if (rows != height)
        return false;
    capture.width = width;
    capture.height = height;
    capture.rgb.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // GDI stores blue, green, red and an unused byte; Capture wants red first.
        capture.rgb[i * 3] = bgra[i * 4 + 2];
        capture.rgb[i * 3 + 1] = bgra[i * 4 + 1];
        capture.rgb[i * 3 + 2] = bgra[i * 4];
    }
    return true;
}

bool CaptureClient(HWND window, Capture& capture)
{
    RECT client;
    if (!::GetClientRect(window, &client))
        return false;
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    const RECT area{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return CaptureScreen(area, capture);
}

bool CaptureWindow(HWND window, Capture& capture)
{
    RECT bounds;
    return ::GetWindowRect(window, &bounds) && CaptureScreen(bounds, capture);
}

bool SavePng(const Capture& capture, const std::string& path)
{
    PixelBuffer buffer;
    buffer.width = capture.width;
    buffer.height = capture.height;
    buffer.depth = 24;
    // Rows are packed without padding, as in rgb.
    buffer.rowBytes = capture.width * 3;
    buffer.pixels = static_cast<u8*>(MemAlloc(u32(capture.rgb.size())));
    if (!buffer.pixels)
        return false;
    std::memcpy(buffer.pixels, capture.rgb.data(), capture.rgb.size());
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
