#pragma once
// What a native child window of the framework needs of its top-level window: the
// back buffer it draws into and copies from, the band above the client area, and
// which control keeps the keyboard focus. The window peer gives it; the component
// and application peers reach a window only through it, so they never depend on
// the window peer, which depends on them.

#include <windows.h>

class Component;
class Graphics;
class Image;
class Window;

class Win32WindowHost {
public:
    // The host of a window, or null when its peer is not a Win32 one or it has none.
    static Win32WindowHost* Of(Window& window);

    virtual HWND Handle() const = 0;
    // The back buffer's drawing context, made on first use; null when it cannot be.
    virtual Graphics* BackBuffer() = 0;
    // Its device context, or null.
    virtual HDC BackBufferDc() = 0;
    // Whether the window has been shown once: before, its children neither draw
    // nor lay themselves out.
    virtual bool ShownOnce() const = 0;
    // The height of the band above the client area that children are placed below.
    virtual int ToolbarHeight() const = 0;
    // The control that had the keyboard focus last; the native window itself at first.
    virtual HWND FocusedControl() const = 0;
    virtual void SetFocusedControl(HWND control) = 0;
    // Where menu and accelerator commands, the wheel and menu states go: the focused
    // control's component while it still is ours, else the window.
    virtual Component* FocusedTarget() = 0;

    // A copy of that part of the back buffer (client coordinates below the band),
    // made on first use as BackBuffer is; null for an empty size or when the copy
    // cannot be made. The caller owns the image.
    Image* BackBufferImage(int x, int y, int width, int height);

protected:
    ~Win32WindowHost() = default;
};

// The native window of a framework window, or null.
HWND Win32NativeWindow(Window& window);
