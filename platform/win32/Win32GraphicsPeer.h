#pragma once
// The Windows GraphicsPeer: GDI drawing on a memory device context holding a
// 32-bit top-down DIB section of the surface's size, so that every pixel keeps its
// exact colour whatever the display's depth.
//
// Ownership is settled here and only here: the peer owns the device context and
// the bitmap in it. The surface handed to CreateGraphicsPeer is a memory device
// context (HDC) that the peer takes over and deletes with itself, or null for one
// the peer makes compatible with the screen. Whoever keeps a Graphics over it (a
// window's back buffer) reaches the device context through DeviceContext and never
// deletes it or selects a bitmap of its own into it; a back buffer of a new size is
// a new Graphics. A new surface is white.
//
// Component drawing moves the device context's viewport origin and tells the peer
// (SetOrigin), so coordinates stay local to the component being drawn; clip
// regions are kept in those local coordinates too.

#include <string>

#include "foundation/String.h"
#include "framework/graphics/GraphicsPeer.h"
#include "platform/win32/GdiObjects.h"

#include "platform/win32/Win32TextMeasures.h"

#include <windows.h>

class Win32GraphicsPeer final : public GraphicsPeer, private Win32FontDc {
public:
    Win32GraphicsPeer(Graphics* owner, HDC dc, int width, int height);
    Win32GraphicsPeer(const Win32GraphicsPeer&) = delete;
    Win32GraphicsPeer& operator=(const Win32GraphicsPeer&) = delete;
    ~Win32GraphicsPeer() override;

    // Null when the system could not give a device context or bitmap; drawing then
    // does nothing. The graphics' font is selected in it.
    HDC DeviceContext();
    // The surface's pixels, 0x00RRGGBB, Width() to a row; null as above.
    const u32* Pixels() const { return m_pixels; }
    // Where the local origin lies in the device context (the viewport origin the
    // caller set).
    void SetOrigin(int x, int y);

    bool Begin() override;
    void End() override;
    int Width() override { return m_width; }
    int Height() override { return m_height; }
    void GetClip(Region& clip) override;
    void SetClip(const Region& clip) override;
    void GetColor(Color& color) override;
    void SetColor(const Color& color) override;
    void Clear(BackgroundSource* component, const Color* color) override;
    void SelectFont() override;
    int Ascent() override { return m_metrics.tmAscent; }
    int Descent() override { return m_metrics.tmDescent; }
    int Leading() override { return m_metrics.tmExternalLeading; }
    int AvgCharWidth() override { return m_metrics.tmAveCharWidth; }
    int CharWidth(UniChar character) override;
    int RunWidth(const UniChar* units, u32 count) override;
    int StringWidth(const String& text) override;
    int FitRun(const UniChar* units, u32 count, int width) override;
    int FitRunWidth(const UniChar* units, u32 count, int width, int* wholeWidth) override;
    int FitString(const String& text, int width) override;
    void GetPixel(int x, int y, Color& color) override;
    void SetPixel(int x, int y, const Color& color) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FrameRect(int x, int y, int w, int h) override;
    void FillRect(int x, int y, int w, int h) override;
    void EraseRect(int x, int y, int w, int h) override;
    void RaisedBox(int x, int y, int w, int h) override;
    void FrameRectBlack(int x, int y, int w, int h) override;
    void NoOp(int, int, int, int) override {}
    void HighlightRect(int x, int y, int w, int h) override;
    void FrameRegion(const Region& region) override;
    void FillRegion(const Region& region) override;
    void InvertRegion(const Region& region) override;
    void EraseRegion(const Region& region) override;
    void DrawImage(Image& image, Tint tint, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) override;
    void CopyFrom(Graphics& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh, int flag) override;
    void CopyFromMasked(Graphics& source, Graphics& mask, const Rect& sourceRect, const Rect& maskRect,
                        const Rect& destination, int flag) override;
    void InvertRect(const Rect& rect) override;
    void DrawChar(UniChar character, int x, int y) override;
    void DrawRun(const UniChar* units, u32 count, int x, int y) override;
    void DrawString(const String& text, int x, int y) override;
    void ThemedPartSize(int kind, Size& size) override;
    void DrawThemedPart(int kind, int state, int flags, const Rect& rect) override;

private:
    void Select(HGDIOBJ object, HGDIOBJ& saved);
    void PutBackSelections();
    // The device context with the font set last selected in it: setting a font
    // only notes it, and what GDI measures or draws with it asks for it here.
    HDC FontDc() override;
    // The polyline of the current pen through the points, end point included.
    void PenLine(int x1, int y1, int x2, int y2);
    void DrawPlainListFrame(const Rect& rect);
    void SetTextSource(const UniChar* units, u32 count);
    // The units as the selected font must be given them: a stand-in for a
    // companion face gets the characters its glyph codes show (Win32FontPeer::
    // GlyphCharacters). Valid until the next call.
    LPCWSTR Shown(const UniChar* units, u32 count);
    int ShownWidth(const UniChar* units, u32 count);
    void DrawShown(const UniChar* units, u32 count, int x, int y);
    // Whether the run can be measured from the selected font's known advances
    // (Win32TextMeasures::Sums) rather than by GDI.
    bool SumsAdvances(const UniChar* units, u32 count);
    int FitRunByGdi(const UniChar* units, u32 count, int width);

    Graphics* m_owner;
    MemoryDc m_dc;
    GdiBitmap m_bitmap;
    HGDIOBJ m_previousBitmap = nullptr;
    u32* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_originX = 0;
    int m_originY = 0;
    HGDIOBJ m_savedFont = nullptr;
    // The font set last, selected when GDI is asked something of it.
    HFONT m_font = nullptr;
    // The font this peer knows to be selected, null when it does not know.
    HFONT m_selectedFont = nullptr;
    HGDIOBJ m_savedPen = nullptr;
    HGDIOBJ m_savedBrush = nullptr;
    GdiPen m_pen;
    GdiBrush m_brush;
    COLORREF m_colour = CLR_INVALID;
    String m_scratch;
    const UniChar* m_glyphCharacters = nullptr;
    // The font's set last, borrowed while it is the graphics' font; null when none is.
    Win32TextMeasures* m_measures = nullptr;
    std::u16string m_shown;
    TEXTMETRICW m_metrics{};
};
