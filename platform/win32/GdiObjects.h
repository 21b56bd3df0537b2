#pragma once
// Move-only owners of the Win32 handles the peers make: GDI objects, device
// contexts, icons, files, find searches, registry keys and COM interfaces, and
// guards for what must be undone in the same scope: a SelectObject, a SaveDC, a
// BeginPaint, an OleInitialize. No implicit conversions: a handle leaves its owner
// only through Get or Release, and no two owners can ever close one handle.

#include "foundation/Types.h"

#include <windows.h>

#include <ole2.h>

// Any GDI object deleted with DeleteObject (pens, brushes, bitmaps, regions, fonts).
template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : m_handle(handle) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : m_handle(other.Release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    ~GdiObject() { Reset(nullptr); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    Handle Release()
    {
        Handle handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    void Reset(Handle handle)
    {
        if (m_handle) {
            ::DeleteObject(m_handle);
        }
        m_handle = handle;
    }

private:
    Handle m_handle = nullptr;
};

using GdiPen = GdiObject<HPEN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiBitmap = GdiObject<HBITMAP>;
using GdiRegion = GdiObject<HRGN>;
using GdiFont = GdiObject<HFONT>;

// A handle closed by Close, with the value that means "none" (null for most kinds,
// INVALID_HANDLE_VALUE for files and find searches).
template <typename Handle, typename Traits>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(Handle handle) : m_handle(handle) {}
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(other.Release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    ~OwnedHandle() { Reset(Traits::None()); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Traits::None(); }
    Handle Release()
    {
        Handle handle = m_handle;
        m_handle = Traits::None();
        return handle;
    }
    void Reset(Handle handle)
    {
        if (m_handle != Traits::None()) {
            Traits::Close(m_handle);
        }
        m_handle = handle;
    }
    // For calls that hand a new handle out through a pointer: the one held so far
    // is closed first.
    Handle* Out()
    {
        Reset(Traits::None());
        return &m_handle;
    }

private:
    Handle m_handle = Traits::None();
};

struct MemoryDcTraits {
    static HDC None() { return nullptr; }
    static void Close(HDC dc) { ::DeleteDC(dc); }
};
struct FileHandleTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { ::CloseHandle(handle); }
};
struct KernelHandleTraits {
    static HANDLE None() { return nullptr; }
    static void Close(HANDLE handle) { ::CloseHandle(handle); }
};
struct FindHandleTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { ::FindClose(handle); }
};
struct RegistryKeyTraits {
    static HKEY None() { return nullptr; }
    static void Close(HKEY key) { ::RegCloseKey(key); }
};

struct MenuTraits {
    static HMENU None() { return nullptr; }
    static void Close(HMENU menu) { ::DestroyMenu(menu); }
};
struct WindowTraits {
    static HWND None() { return nullptr; }
    static void Close(HWND window) { ::DestroyWindow(window); }
};
struct GlobalMemoryTraits {
    static HGLOBAL None() { return nullptr; }
    static void Close(HGLOBAL memory) { ::GlobalFree(memory); }
};
struct IconTraits {
    static HICON None() { return nullptr; }
    static void Close(HICON icon) { ::DestroyIcon(icon); }
};

// A file opened with CreateFile; INVALID_HANDLE_VALUE when none.
using FileHandle = OwnedHandle<HANDLE, FileHandleTraits>;
// A process or token handle; null when none.
using KernelHandle = OwnedHandle<HANDLE, KernelHandleTraits>;
// A search begun with FindFirstFile; INVALID_HANDLE_VALUE when none.
using FindHandle = OwnedHandle<HANDLE, FindHandleTraits>;
// An opened or created registry key.
using RegistryKey = OwnedHandle<HKEY, RegistryKeyTraits>;
// A menu or menu bar not attached to a window (a window destroys its own bar).
using OwnedMenu = OwnedHandle<HMENU, MenuTraits>;
// A window of the peer's own making.
using OwnedWindow = OwnedHandle<HWND, WindowTraits>;
// A global memory block, until the clipboard, a data object or a stream takes it
// (Release).
using GlobalMemory = OwnedHandle<HGLOBAL, GlobalMemoryTraits>;
// An icon loaded with LoadImage or made by the peer. Not for the shared icons
// LoadIcon gives, which are never destroyed.
using OwnedIcon = OwnedHandle<HICON, IconTraits>;

// A memory device context, deleted with DeleteDC.
class MemoryDc : public OwnedHandle<HDC, MemoryDcTraits> {
public:
    MemoryDc() = default;
    explicit MemoryDc(HDC compatibleWith) : OwnedHandle(::CreateCompatibleDC(compatibleWith)) {}
};

// Selects an object for the guard's life and puts the previous one back.
class SelectionGuard {
public:
    SelectionGuard(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;
    ~SelectionGuard()
    {
        if (m_previous) {
            ::SelectObject(m_dc, m_previous);
        }
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// A window's device context (the screen's for a null window) for the guard's
// life: GetDC, or GetDCEx with the flags given (DCX_WINDOW for the whole window,
// frame included), then ReleaseDC with the same window.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(::GetDC(window)) {}
    WindowDc(HWND window, DWORD flags) : m_window(window), m_dc(::GetDCEx(window, nullptr, flags)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (m_dc) {
            ::ReleaseDC(m_window, m_dc);
        }
    }
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;
    HDC m_dc;
};

// The screen's device context for the guard's life.
class ScreenDc : public WindowDc {
public:
    ScreenDc() : WindowDc(nullptr) {}
};

// A memory device context compatible with the window's (with the screen's for a
// null window); the window's own context is given back at once.
MemoryDc MemoryDcFor(HWND window);

// BeginPaint for the guard's life, then EndPaint: Windows asks for the end after
// every BeginPaint, also one that gave no device context.
class PaintGuard {
public:
    explicit PaintGuard(HWND window) : m_window(window), m_dc(::BeginPaint(window, &m_paint)) {}
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;
    ~PaintGuard() { ::EndPaint(m_window, &m_paint); }
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

// The device context's whole state (viewport, clipping, selections) saved with
// SaveDC for the guard's life and put back with RestoreDC; nothing to put back
// when the save failed.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) : m_dc(dc), m_saved(dc ? ::SaveDC(dc) : 0) {}
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;
    ~SavedDcState()
    {
        if (m_saved) {
            ::RestoreDC(m_dc, m_saved);
        }
    }

private:
    HDC m_dc;
    int m_saved;
};

// OLE for the scope's life on this thread. S_FALSE (OLE ran here already) is an
// initialisation all the same, counted by the system, so it is balanced like the
// first; only a failed one is not, since uninitialising then would end what
// another part of the thread began.
class OleScope {
public:
    OleScope() : m_ready(SUCCEEDED(::OleInitialize(nullptr))) {}
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;
    ~OleScope()
    {
        if (m_ready) {
            ::OleUninitialize();
        }
    }
    bool IsReady() const { return m_ready; }

private:
    bool m_ready;
};

// One reference to a COM interface, released once when the owner goes. It adopts
// the reference it is given (as a call returning an interface hands it over) and
// never adds one of its own.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    explicit ComPointer(Interface* adopted) : m_pointer(adopted) {}
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ComPointer(ComPointer&& other) noexcept : m_pointer(other.m_pointer) { other.m_pointer = nullptr; }
    ComPointer& operator=(ComPointer&& other) noexcept
    {
        if (this != &other) {
            Reset(other.m_pointer);
            other.m_pointer = nullptr;
        }
        return *this;
    }
    ~ComPointer() { Reset(nullptr); }

    Interface* Get() const { return m_pointer; }
    Interface* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    void Reset(Interface* adopted)
    {
        if (m_pointer) {
            m_pointer->Release();
        }
        m_pointer = adopted;
    }
    // For calls that hand an interface out through a pointer: the one held so far
    // is released first.
    Interface** Out()
    {
        Reset(nullptr);
        return &m_pointer;
    }

private:
    Interface* m_pointer = nullptr;
};

// A 32-bit top-down DIB section selected into a memory DC of its own: pixels are
// 0x00RRGGBB words, row after row, width words to a row.
class PixelBlock {
public:
    PixelBlock(int width, int height);
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;
    ~PixelBlock();

    bool IsValid() const { return m_pixels != nullptr; }
    HDC Dc() const { return m_dc.Get(); }
    u32* Pixels() const { return m_pixels; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    MemoryDc m_dc{nullptr};
    GdiBitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;
    u32* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// A 32-bit top-down DIB section of that size (pixels set to the bits pointer), or
// null for a size of 0 or less or one whose bytes would not fit 32 bits.
HBITMAP CreatePixelBitmap(HDC dc, int width, int height, u32** bits);
