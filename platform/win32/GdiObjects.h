#pragma once
// Move-only owners of the GDI handles the drawing peers make, and a guard that
// puts back what a SelectObject replaced. No implicit conversions: a handle leaves
// its owner only through Get or Release.

#include "foundation/Types.h"

#include <windows.h>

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

// A memory device context, deleted with DeleteDC.
class MemoryDc {
public:
    MemoryDc() = default;
    explicit MemoryDc(HDC compatibleWith) : m_dc(::CreateCompatibleDC(compatibleWith)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc()
    {
        if (m_dc) {
            ::DeleteDC(m_dc);
        }
    }
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc = nullptr;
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

// The screen's device context for the guard's life.
class ScreenDc {
public:
    ScreenDc() : m_dc(::GetDC(nullptr)) {}
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc()
    {
        if (m_dc) {
            ::ReleaseDC(nullptr, m_dc);
        }
    }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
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
