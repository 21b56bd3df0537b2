/*
 * Finds the Win32 host behind a framework window and copies rectangles of its back buffer into
 * separate images.
 */
#include "platform/win32/Win32WindowHost.h"

#include "framework/graphics/Image.h"
#include "framework/ui/Window.h"
#include "platform/win32/GdiObjects.h"

Win32WindowHost* Win32WindowHost::Of(Window& window)
{
    // The cast gives null for a missing peer as well as for one of another kind.
    return dynamic_cast<Win32WindowHost*>(window.GetWindowPeer());
}

Image* Win32WindowHost::BackBufferImage(int x, int y, int width, int height)
{
    HDC back = BackBufferDc();
    if (!back || width <= 0 || height <= 0)
        return nullptr;
    GdiBitmap bitmap(::CreateCompatibleBitmap(back, width, height));
    if (!bitmap)
        return nullptr;
    {
        // The selection ends with this block, so the bitmap is out of the context before an image
        // adopts it.
        MemoryDc copy(back);
        if (!copy)
            return nullptr;
        SelectionGuard selected(copy.Get(), bitmap.Get());
        ::BitBlt(copy.Get(), 0, 0, width, height, back, x, y, SRCCOPY);
    }
    Image* image = Image::FromPlatformImage(bitmap.Get());
    if (image)
        bitmap.Release();
    return image;
}

HWND Win32NativeWindow(Window& window)
{
    Win32WindowHost* host = Win32WindowHost::Of(window);
    return host ? host->Handle() : nullptr;
}
