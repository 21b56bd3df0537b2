#include "platform/win32/Win32WindowHost.h"

#include "framework/ui/Window.h"

Win32WindowHost* Win32WindowHost::Of(Window& window)
{
    return dynamic_cast<Win32WindowHost*>(window.GetWindowPeer());
}

HWND Win32NativeWindow(Window& window)
{
    Win32WindowHost* host = Win32WindowHost::Of(window);
    return host ? host->Handle() : nullptr;
}
