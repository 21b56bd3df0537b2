#include "platform/win32/Win32GraphicsPeer.h"

#include <cstddef>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Region.h"
#include "framework/SystemServices.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/ThemeApi.h"
#include "platform/win32/Win32FontPeer.h"
#include "platform/win32/Win32ImagePeer.h"
#include "platform/win32/Win32RegionPeer.h"
#include "platform/win32/Win32System.h"

namespace {

constexpr int kListViewFramePart = 2;
constexpr int kThemeStateNormal = 1;
constexpr int kThemeStateHot = 2;
constexpr int kThemeStateDisabled = 4;

// Pixels are packed as 0xRRGGBB, the reverse of a COLORREF, so these helpers and GetRValue and its
// kin do not mix: in 0x102030 red is 0x10, while a COLORREF of that value has red 0x30.
u32 Red(u32 p) { return (p >> 16) & 0xFF; }
u32 Green(u32 p) { return (p >> 8) & 0xFF; }
u32 Blue(u32 p) { return p & 0xFF; }
u32 Rgb(u32 r, u32 g, u32 b) { return (r << 16) | (g << 8) | b; }

// Any rectangle side that GDI can take: sizes beyond it draw nothing.
bool Drawable(int w, int h)
{
    return w > 0 && h > 0;
}

}  // namespace

GraphicsPeer* CreateGraphicsPeer(Graphics* graphics, void* surface, int width, int height)
{
    return new Win32GraphicsPeer(graphics, static_cast<HDC>(surface), width, height);
}

bool ReadSurfacePixels(GraphicsPeer& peer, u32* pixels, std::size_t count)
{
    auto& surface = static_cast<Win32GraphicsPeer&>(peer);
    const int width = surface.Width();
    const int height = surface.Height();
    // The caller's count must match the surface exactly; otherwise the buffer is left as it was.
    // The product is taken in size_t, so it is not bound to the range of an int.
    if (!pixels || !surface.Pixels() || width <= 0 || height <= 0 ||
        count != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    // GDI may still hold drawing calls in its batch; the DIB's bits are only
    // current once they have run.
    ::GdiFlush();
    // The top byte is no channel of ours, whatever GDI left in it.
    const u32* bits = surface.Pixels();
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = bits[i] & 0xFFFFFF;
    }
    return true;
}

Win32GraphicsPeer::Win32GraphicsPeer(Graphics* owner, HDC dc, int width, int height) : m_owner(owner)
{
    m_dc.Reset(dc ? dc : ::CreateCompatibleDC(nullptr));
    if (!m_dc) {
        return;
    }
    m_bitmap.Reset(CreatePixelBitmap(m_dc.Get(), width, height, &m_pixels));
    if (!m_bitmap) {
        m_pixels = nullptr;
        return;
    }
    // The displaced bitmap is kept because the destructor must select it again before the new one
    // can be deleted.
    m_previousBitmap = ::SelectObject(m_dc.Get(), m_bitmap.Get());
    m_width = width;
    m_height = height;
    for (long long i = 0, n = static_cast<long long>(width) * height; i < n; ++i) {
        m_pixels[i] = 0xFFFFFF;
    }
    ::GetTextMetricsW(m_dc.Get(), &m_metrics);
}

Win32GraphicsPeer::~Win32GraphicsPeer()
{
    if (!m_dc) {
        return;
    }
    // GDI does not delete an object that a context still has selected, so the order is fixed:
    // selections go back first, then pen and brush go, then the bitmap leaves the context and is
    // deleted, and the context goes last.
    PutBackSelections();
    m_pen.Reset(nullptr);
    m_brush.Reset(nullptr);
    if (m_previousBitmap) {
        ::SelectObject(m_dc.Get(), m_previousBitmap);
    }
    m_bitmap.Reset(nullptr);
    m_dc.Reset(nullptr);
}

void Win32GraphicsPeer::SetOrigin(int x, int y)
{
    m_originX = x;
    m_originY = y;
}

// Only the first object displaced is saved, so the context's original one is what goes back. After
// red, then blue, the saved brush is still the one the context had before red.
void Win32GraphicsPeer::Select(HGDIOBJ object, HGDIOBJ& saved)
{
    if (!m_dc || !object) {
        return;
    }
    HGDIOBJ previous = ::SelectObject(m_dc.Get(), object);
    if (!saved) {
        saved = previous;
    }
}

void Win32GraphicsPeer::PutBackSelections()
{
    if (m_savedFont) {
        ::SelectObject(m_dc.Get(), m_savedFont);
        m_savedFont = nullptr;
    }
    // Forgetting the font leaves the text calls without one until SelectFont runs again, so a font
    // deleted in between is not selected by its old handle.
    m_font = nullptr;
    m_selectedFont = nullptr;
    m_glyphCharacters = nullptr;
    m_measures = nullptr;
    if (m_savedPen) {
        ::SelectObject(m_dc.Get(), m_savedPen);
        m_savedPen = nullptr;
    }
    if (m_savedBrush) {
        ::SelectObject(m_dc.Get(), m_savedBrush);
        m_savedBrush = nullptr;
    }
}

bool Win32GraphicsPeer::Begin()
{
    return true;
}

void Win32GraphicsPeer::End()
{
    if (!m_dc) {
        return;
    }
    PutBackSelections();
    m_pen.Reset(nullptr);
    m_brush.Reset(nullptr);
}

void Win32GraphicsPeer::GetClip(Region& clip)
{
    HRGN target = Win32RegionPeer::HandleOf(clip);
    if (!target) {
        return;
    }
    // Without a clip the whole surface is the answer, in device units like a real clip, so the
    // shift below serves both: with an origin of 5 its left edge 0 becomes -5.
    if (!m_dc || ::GetClipRgn(m_dc.Get(), target) != 1) {
        clip.SetRect(Rect(0, 0, m_width, m_height));
    }
    // The clip is kept in device units; the caller's coordinates are local.
    ::OffsetRgn(target, -m_originX, -m_originY);
}

void Win32GraphicsPeer::SetClip(const Region& clip)
{
    HRGN source = Win32RegionPeer::HandleOf(clip);
    if (!m_dc || !source) {
        return;
    }
    // The shift is made on a copy to leave the caller's region alone. GDI copies the region it
    // selects as a clip, so this one can go at the end of the method.
    GdiRegion moved(::CreateRectRgn(0, 0, 0, 0));
    if (!moved) {
        return;
    }
    ::CombineRgn(moved.Get(), source, nullptr, RGN_COPY);
    ::OffsetRgn(moved.Get(), m_originX, m_originY);
    ::SelectClipRgn(m_dc.Get(), moved.Get());
}

void Win32GraphicsPeer::GetColor(Color& color)
{
    if (m_colour != CLR_INVALID) {
        ColorRefToColor(m_colour, color);
        return;
    }
    // Before any colour the device context's own brush answers (white at first).
    LOGBRUSH brush{};
    HGDIOBJ selected = m_dc.Get() ? ::GetCurrentObject(m_dc.Get(), OBJ_BRUSH) : nullptr;
    if (selected && ::GetObjectW(selected, sizeof brush, &brush) == sizeof brush) {
        ColorRefToColor(brush.lbColor, color);
    } else {
        color.Set(255, 255, 255);
    }
}

void Win32GraphicsPeer::SetColor(const Color& color)
{
    const COLORREF value = ColorToColorRef(color);
    // The same colour costs nothing while its pen and brush exist. End drops both but keeps
    // m_colour, so the first call after it has to make them anew.
    if (!m_dc || (value == m_colour && m_pen && m_brush)) {
        return;
    }
    ::SetTextColor(m_dc.Get(), value);
    GdiBrush brush(::CreateSolidBrush(value));
    GdiPen pen(::CreatePen(PS_SOLID, 1, value));
    if (!brush || !pen) {
        return;
    }
    // The new ones go in before the old ones are deleted: a selected object is
    // never deleted.
    Select(brush.Get(), m_savedBrush);
    Select(pen.Get(), m_savedPen);
    m_brush = static_cast<GdiBrush&&>(brush);
    m_pen = static_cast<GdiPen&&>(pen);
    m_colour = value;
}

void Win32GraphicsPeer::Clear(BackgroundSource*, const Color* color)
{
    if (!m_dc) {
        return;
    }
    ::SetBkColor(m_dc.Get(), color ? ColorToColorRef(*color) : ::GetSysColor(COLOR_BTNFACE));
    // The background colour set above stays in the context, and later EraseRect and EraseRegion
    // calls fill with it.
    EraseRect(0, 0, m_width, m_height);
}

void Win32GraphicsPeer::SelectFont()
{
    const Font* font = m_owner ? m_owner->CurrentFont() : nullptr;
    auto* peer = font ? static_cast<Win32FontPeer*>(GetPlatformPeer(*font)) : nullptr;
    if (!m_dc || !peer || !peer->Handle()) {
        return;
    }
    // Text is set in one font after another: selecting it and reading its metrics
    // anew each time is most of what a short run costs, so the font is selected
    // when GDI is first asked something of it (FontDc).
    m_font = peer->Handle();
    m_glyphCharacters = peer->GlyphCharacters();
    m_measures = &peer->Measures();
    // Metrics is handed this peer, so the font must be noted first: the context it can ask for
    // then has the new font in it.
    m_metrics = m_measures->Metrics(*this);
}

HDC Win32GraphicsPeer::FontDc()
{
    // Each run drawn asks for the context: while the font it selected last is the
    // one set, GDI need not be asked which is selected.
    if (m_dc && m_font && m_font != m_selectedFont) {
        // After DeviceContext the record of the selection is blank though the font may still be in
        // place; asking GDI then spares a needless selection.
        if (::GetCurrentObject(m_dc.Get(), OBJ_FONT) != m_font)
            Select(m_font, m_savedFont);
        m_selectedFont = m_font;
    }
    return m_dc.Get();
}

HDC Win32GraphicsPeer::DeviceContext()
{
    HDC dc = FontDc();
    // Whoever takes the context may select into it.
    m_selectedFont = nullptr;
    return dc;
}

bool Win32GraphicsPeer::SumsAdvances(const UniChar* units, u32 count)
{
    return m_measures && !m_glyphCharacters && IsUnicodePlatform() && m_measures->Sums(*this, units, count);
}

LPCWSTR Win32GraphicsPeer::Shown(const UniChar* units, u32 count)
{
    // The result points into m_shown and holds only until the next call.
    m_shown.assign(units, count);
    if (m_glyphCharacters) {
        for (char16_t& unit : m_shown) {
            // A code past the table of 256, or with a zero entry, is shown as it is.
            if (unit < 256 && m_glyphCharacters[unit] != 0) {
                unit = m_glyphCharacters[unit];
            }
        }
    }
    return reinterpret_cast<LPCWSTR>(m_shown.c_str());
}

// The wide calls serve the companion faces' stand-ins on every platform: their
// characters lie outside any 8-bit code page.
int Win32GraphicsPeer::ShownWidth(const UniChar* units, u32 count)
{
    SIZE size{};
    if (!::GetTextExtentPoint32W(FontDc(), Shown(units, count), int(count), &size)) {
        return 0;
    }
    return size.cx;
}

// The y given is the baseline, while GDI places the top of the cell: with an ascent of 13, y 100
// is drawn from 87. The background is transparent only during the call, so the letters do not
// bring a filled box with them.
void Win32GraphicsPeer::DrawShown(const UniChar* units, u32 count, int x, int y)
{
    ::SetBkMode(m_dc.Get(), TRANSPARENT);
    ::ExtTextOutW(FontDc(), x, y - m_metrics.tmAscent, 0, nullptr, Shown(units, count), count, nullptr);
    ::SetBkMode(m_dc.Get(), OPAQUE);
}

void Win32GraphicsPeer::SetTextSource(const UniChar* units, u32 count)
{
    m_scratch.AssignUnits(units, count);
}

int Win32GraphicsPeer::CharWidth(UniChar character)
{
    if (!m_dc) {
        return 0;
    }
    if (m_glyphCharacters) {
        // Only the low eight bits count here and in DrawChar, so what is measured is what is
        // drawn.
        const UniChar code = character & 0xFF;
        return ShownWidth(&code, 1);
    }
    const char byte = char(character & 0xFF);
    SIZE size{};
    if (IsUnicodePlatform()) {
        if (m_measures)
            return m_measures->NarrowWidth(*this, byte);
        ::GetTextExtentPoint32A(FontDc(), &byte, 1, &size);
        return size.cx;
    }
    // Windows 9x widens italic glyphs by their overhang; widths come from the
    // upright form.
    LOGFONTA upright{};
    HGDIOBJ selected = ::GetCurrentObject(FontDc(), OBJ_FONT);
    if (!selected || ::GetObjectA(selected, sizeof upright, &upright) == 0) {
        ::GetTextExtentPoint32A(FontDc(), &byte, 1, &size);
        return size.cx;
    }
    upright.lfItalic = 0;
    GdiFont font(::CreateFontIndirectA(&upright));
    SelectionGuard guard(m_dc.Get(), font.Get());
    ::GetTextExtentPoint32A(m_dc.Get(), &byte, 1, &size);
    return size.cx;
}

int Win32GraphicsPeer::RunWidth(const UniChar* units, u32 count)
{
    if (!m_dc || !units || count == 0) {
        return 0;
    }
    if (m_glyphCharacters) {
        return ShownWidth(units, count);
    }
    if (SumsAdvances(units, count)) {
        // The advances are added in 64 bits and held to the largest int, so a very long run cannot
        // turn negative.
        long long width = 0;
        for (u32 i = 0; i < count; ++i) {
            width += m_measures->AdvanceIn(*this, units, count, i);
        }
        return width > 0x7FFFFFFF ? 0x7FFFFFFF : int(width);
    }
    SIZE size{};
    if (IsUnicodePlatform()) {
        ::GetTextExtentPoint32W(FontDc(), reinterpret_cast<LPCWSTR>(units), int(count), &size);
        return size.cx;
    }
    SetTextSource(units, count);
    UniGetTextExtent(FontDc(), m_scratch, count, &size);
    return size.cx;
}

int Win32GraphicsPeer::StringWidth(const String& text)
{
    if (m_dc.Get() && m_glyphCharacters) {
        return text.Length() ? ShownWidth(text.Data(), text.Length()) : 0;
    }
    SIZE size{};
    if (!m_dc || !UniGetTextExtent(FontDc(), text, text.Length(), &size)) {
        return 0;
    }
    return size.cx;
}

int Win32GraphicsPeer::FitRun(const UniChar* units, u32 count, int width)
{
    int whole = 0;
    return FitRunWidth(units, count, width, &whole);
}

// Returns how many leading units fit into width. wholeWidth must not be null and is written only
// when all of them fit, so the caller has to set it beforehand or look at the count first.
int Win32GraphicsPeer::FitRunWidth(const UniChar* units, u32 count, int width, int* wholeWidth)
{
    if (!m_dc || !units || count == 0 || width < 0) {
        return 0;
    }
    // The units that fit are counted as their advances add up, so a line taken
    // from the rest of a long paragraph costs the line, not the paragraph.
    if (SumsAdvances(units, count)) {
        long long extent = 0;
        for (u32 i = 0; i < count; ++i) {
            extent += m_measures->AdvanceIn(*this, units, count, i);
            // Advances of 6, 7 and 8 in a width of 15 add up to 6, 13 and 21, so two units fit. A
            // run that ends exactly at the width still fits.
            if (extent > width) {
                return int(i);
            }
        }
        *wholeWidth = int(extent);
        return int(count);
    }
    const int fit = FitRunByGdi(units, count, width);
    if (fit >= 0 && static_cast<u32>(fit) >= count) {
        *wholeWidth = RunWidth(units, count);
    }
    return fit;
}

int Win32GraphicsPeer::FitRunByGdi(const UniChar* units, u32 count, int width)
{
    int fit = 0;
    SIZE size{};
    if (!::GetTextExtentExPointW(FontDc(), Shown(units, count), int(count), width, &fit, nullptr, &size)) {
        return 0;
    }
    return fit;
}

int Win32GraphicsPeer::FitString(const String& text, int width)
{
    // Only a plain face on the 8-bit platform is measured by the narrow call, which takes the text
    // as one byte to a unit. A missing context or a negative width goes to FitRun too, which
    // answers 0.
    if (IsUnicodePlatform() || m_glyphCharacters || !m_dc || width < 0) {
        return FitRun(text.Data(), text.Length(), width);
    }
    int fit = 0;
    SIZE size{};
    if (!::GetTextExtentExPointA(FontDc(), text.NarrowText(kCodePageDefault), int(text.Length()), width, &fit, nullptr,
                                 &size)) {
        return 0;
    }
    return fit;
}

void Win32GraphicsPeer::GetPixel(int x, int y, Color& color)
{
    const COLORREF value = m_dc.Get() ? ::GetPixel(m_dc.Get(), x, y) : CLR_INVALID;
    // GDI answers CLR_INVALID for a point outside the clip or the surface; it reads as black.
    if (value == CLR_INVALID) {
        color.Set(0, 0, 0);
        return;
    }
    ColorRefToColor(value, color);
}

void Win32GraphicsPeer::SetPixel(int x, int y, const Color& color)
{
    if (m_dc.Get()) {
        ::SetPixelV(m_dc.Get(), x, y, ColorToColorRef(color));
    }
}

// From 0, 0 to 5, 0 the extra step runs on to 6, 1: the pixel at 5, 0 is now inside the line and
// the one at 6, 1 is the last, left out. A line whose ends are equal thus draws one pixel.
void Win32GraphicsPeer::PenLine(int x1, int y1, int x2, int y2)
{
    // GDI leaves out a line's last pixel: one more step past it draws it.
    POINT points[3] = {{x1, y1}, {x2, y2}, {x2 + 1, y2 + 1}};
    ::Polyline(m_dc.Get(), points, 3);
}

void Win32GraphicsPeer::Line(int x1, int y1, int x2, int y2)
{
    if (m_dc.Get()) {
        PenLine(x1, y1, x2, y2);
    }
}

void Win32GraphicsPeer::FrameRect(int x, int y, int w, int h)
{
    if (!m_dc || !Drawable(w, h)) {
        return;
    }
    // The last pixels lie inside the rectangle: x 10 with a width of 5 runs from 10 to 14.
    const int right = x + w - 1, bottom = y + h - 1;
    if (w == 1 || h == 1) {
        // A closed outline of no width or height is a run of zero-length segments,
        // which GDI draws as nothing.
        PenLine(x, y, right, bottom);
        return;
    }
    // The outline returns to its first corner, so the pixel GDI leaves out at the end is one
    // already drawn.
    POINT points[5] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}, {x, y}};
    ::Polyline(m_dc.Get(), points, 5);
}

void Win32GraphicsPeer::FillRect(int x, int y, int w, int h)
{
    if (!m_dc || !Drawable(w, h)) {
        return;
    }
    // GDI leaves out the right and bottom sides of a rectangle, so x + w fills exactly w columns.
    // The brush is read from the context, which has one even before the first SetColor.
    RECT rect{x, y, x + w, y + h};
    ::FillRect(m_dc.Get(), &rect, static_cast<HBRUSH>(::GetCurrentObject(m_dc.Get(), OBJ_BRUSH)));
}

void Win32GraphicsPeer::EraseRect(int x, int y, int w, int h)
{
    if (!m_dc || !Drawable(w, h)) {
        return;
    }
    // With no text to draw, the opaque option just fills the rectangle with the background colour;
    // no brush takes part.
    RECT rect{x, y, x + w, y + h};
    ::ExtTextOutW(m_dc.Get(), 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void Win32GraphicsPeer::RaisedBox(int x, int y, int w, int h)
{
    if (!m_dc || !Drawable(w, h)) {
        return;
    }
    RECT rect{x, y, x + w, y + h};
    ::FillRect(m_dc.Get(), &rect, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    ::DrawEdge(m_dc.Get(), &rect, EDGE_RAISED, BF_RECT);
}

void Win32GraphicsPeer::FrameRectBlack(int x, int y, int w, int h)
{
    if (!m_dc) {
        return;
    }
    // The black pen stands in for the current one only here; m_pen and m_colour are not touched,
    // so the next SetColor still compares with the right colour.
    GdiPen black(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    SelectionGuard guard(m_dc.Get(), black.Get());
    FrameRect(x, y, w, h);
}

void Win32GraphicsPeer::HighlightRect(int x, int y, int w, int h)
{
    if (!m_dc || !Drawable(w, h) || w > kMaxImageBlit * 4 || h > kMaxImageBlit * 4) {
        return;
    }
    PixelBlock block(w, h);
    if (!block.IsValid()) {
        return;
    }
    ::BitBlt(block.Dc(), 0, 0, w, h, m_dc.Get(), x, y, SRCCOPY);
    const u32 c = m_colour == CLR_INVALID ? 0 : m_colour;
    const u32 cr = GetRValue(c), cg = GetGValue(c), cb = GetBValue(c);
    u32* pixels = block.Pixels();
    for (long long i = 0, n = static_cast<long long>(w) * h; i < n; ++i) {
        const u32 p = pixels[i];
        // The weights 90 and 165 add up to 255, close to the 256 the shift divides by: about a
        // third of the current colour over what is there. Colour 0 over 200 gives 33000 >> 8 =
        // 128.
        pixels[i] = Rgb((cr * 90 + Red(p) * 165) >> 8, (cg * 90 + Green(p) * 165) >> 8, (cb * 90 + Blue(p) * 165) >> 8);
    }
    ::GdiFlush();
    ::BitBlt(m_dc.Get(), x, y, w, h, block.Dc(), 0, 0, SRCCOPY);
}

void Win32GraphicsPeer::FrameRegion(const Region& region)
{
    HRGN handle = Win32RegionPeer::HandleOf(region);
    // The brush made by SetColor is needed here, so before the first colour, or after End until
    // the next one, nothing is drawn; FillRegion keeps the same rule.
    if (m_dc.Get() && handle && m_brush) {
        ::FrameRgn(m_dc.Get(), handle, m_brush.Get(), 1, 1);
    }
}

void Win32GraphicsPeer::FillRegion(const Region& region)
{
    HRGN handle = Win32RegionPeer::HandleOf(region);
    if (m_dc.Get() && handle && m_brush) {
        ::FillRgn(m_dc.Get(), handle, m_brush.Get());
    }
}

void Win32GraphicsPeer::InvertRegion(const Region& region)
{
    if (!m_dc || !Win32RegionPeer::HandleOf(region)) {
        return;
    }
    // The region stands in for the clip while it is inverted, then the clip (or
    // the lack of one) comes back exactly.
    GdiRegion saved(::CreateRectRgn(0, 0, 0, 0));
    const bool hadClip = saved && ::GetClipRgn(m_dc.Get(), saved.Get()) == 1;
    SetClip(region);
    ::BitBlt(m_dc.Get(), -m_originX, -m_originY, m_width, m_height, m_dc.Get(), -m_originX, -m_originY, NOTSRCCOPY);
    ::SelectClipRgn(m_dc.Get(), hadClip ? saved.Get() : nullptr);
}

void Win32GraphicsPeer::EraseRegion(const Region& region)
{
    HRGN handle = Win32RegionPeer::HandleOf(region);
    if (!m_dc || !handle) {
        return;
    }
    GdiBrush background(::CreateSolidBrush(::GetBkColor(m_dc.Get())));
    if (background) {
        ::FillRgn(m_dc.Get(), handle, background.Get());
    }
}

void Win32GraphicsPeer::DrawImage(Image& image, Tint tint, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                                  int dh)
{
    if (!m_dc || dw > kMaxImageBlit || dh > kMaxImageBlit || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    auto* peer = static_cast<Win32ImagePeer*>(image.Peer());
    HBITMAP bitmap = peer ? peer->BitmapFor(m_dc.Get()) : nullptr;
    if (!bitmap) {
        return;
    }
    MemoryDc source(m_dc.Get());
    if (!source) {
        return;
    }
    SelectionGuard selected(source.Get(), bitmap);
    const bool same = dw == sw && dh == sh;
    // A picture with colours of its own is copied even when a tint is asked for; only one without
    // them goes on to be used as a mask.
    if (tint == Tint::Off || peer->HasColour()) {
        // A copy at the same size needs no scaling. When there is scaling, HALFTONE averages
        // pixels, and GDI asks for the brush origin to be set after that mode is chosen.
        if (same) {
            ::BitBlt(m_dc.Get(), dx, dy, dw, dh, source.Get(), sx, sy, SRCCOPY);
        } else {
            ::SetStretchBltMode(m_dc.Get(), HALFTONE);
            ::SetBrushOrgEx(m_dc.Get(), 0, 0, nullptr);
            ::StretchBlt(m_dc.Get(), dx, dy, dw, dh, source.Get(), sx, sy, sw, sh, SRCCOPY);
            ::SetStretchBltMode(m_dc.Get(), COLORONCOLOR);
            ::SetBrushOrgEx(m_dc.Get(), 0, 0, nullptr);
        }
        return;
    }
    // The image is a coverage mask for the current colour: its grey level says how
    // much of the destination shows through.
    const u32 c = m_colour == CLR_INVALID ? 0 : m_colour;
    u32 tableRed[256], tableGreen[256], tableBlue[256];
    // Products of the colour with each weight are worked out once, so that a pixel costs a lookup
    // instead of three more multiplications.
    for (u32 i = 0; i < 256; ++i) {
        tableRed[i] = i * GetRValue(c);
        tableGreen[i] = i * GetGValue(c);
        tableBlue[i] = i * GetBValue(c);
    }
    PixelBlock destination(dw, dh);
    PixelBlock mask(dw, dh);
    if (!destination.IsValid() || !mask.IsValid()) {
        return;
    }
    ::BitBlt(destination.Dc(), 0, 0, dw, dh, m_dc.Get(), dx, dy, SRCCOPY);
    if (same) {
        ::BitBlt(mask.Dc(), 0, 0, dw, dh, source.Get(), sx, sy, SRCCOPY);
    } else {
        ::SetStretchBltMode(mask.Dc(), HALFTONE);
        ::SetBrushOrgEx(mask.Dc(), 0, 0, nullptr);
        ::StretchBlt(mask.Dc(), 0, 0, dw, dh, source.Get(), sx, sy, sw, sh, SRCCOPY);
        ::SetStretchBltMode(mask.Dc(), COLORONCOLOR);
    }
    ::GdiFlush();
    u32* d = destination.Pixels();
    const u32* s = mask.Pixels();
    for (long long i = 0, n = static_cast<long long>(dw) * dh; i < n; ++i) {
        // The mask is grey, so one channel tells the coverage. White, 255, leaves the destination
        // alone and black, 0, puts the full colour there.
        const u32 a = Green(s[i]);
        if (a == 255) {
            continue;
        }
        if (a == 0) {
            d[i] = Rgb(tableRed[255] >> 8, tableGreen[255] >> 8, tableBlue[255] >> 8);
            continue;
        }
        const u32 p = d[i];
        // With grey 128 a destination of 200 under a colour of 100 gives (200 * 128 + 100 * 127)
        // >> 8 = 149.
        d[i] = Rgb((Red(p) * a + tableRed[255 - a]) >> 8, (Green(p) * a + tableGreen[255 - a]) >> 8,
                   (Blue(p) * a + tableBlue[255 - a]) >> 8);
    }
    ::GdiFlush();
    ::BitBlt(m_dc.Get(), dx, dy, dw, dh, destination.Dc(), 0, 0, SRCCOPY);
}

void Win32GraphicsPeer::CopyFrom(Graphics& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                                 int)
{
    auto* from = static_cast<Win32GraphicsPeer*>(GetPlatformPeer(source));
    if (!m_dc || !from || !from->m_dc.Get() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
        return;
    }
    if (sw == dw && sh == dh) {
        ::BitBlt(m_dc.Get(), dx, dy, dw, dh, from->m_dc.Get(), sx, sy, SRCCOPY);
    } else {
        ::StretchBlt(m_dc.Get(), dx, dy, dw, dh, from->m_dc.Get(), sx, sy, sw, sh, SRCCOPY);
    }
}

void Win32GraphicsPeer::CopyFromMasked(Graphics& source, Graphics&, const Rect& sourceRect, const Rect&,
                                       const Rect& destination, int flag)
{
    CopyFrom(source, sourceRect.x, sourceRect.y, sourceRect.width, sourceRect.height, destination.x, destination.y,
             destination.width, destination.height, flag);
}

// Each pixel is replaced by its complement, so inverting the same rectangle again restores it:
// 0x102030 becomes 0xEFDFCF and back.
void Win32GraphicsPeer::InvertRect(const Rect& rect)
{
    if (m_dc.Get() && Drawable(rect.width, rect.height)) {
        ::BitBlt(m_dc.Get(), rect.x, rect.y, rect.width, rect.height, m_dc.Get(), rect.x, rect.y, NOTSRCCOPY);
    }
}

void Win32GraphicsPeer::DrawChar(UniChar character, int x, int y)
{
    if (!m_dc) {
        return;
    }
    if (m_glyphCharacters) {
        const UniChar code = character & 0xFF;
        DrawShown(&code, 1, x, y);
        return;
    }
    const char byte = char(character & 0xFF);
    ::SetBkMode(m_dc.Get(), TRANSPARENT);
    ::TextOutA(FontDc(), x, y - m_metrics.tmAscent, &byte, 1);
    ::SetBkMode(m_dc.Get(), OPAQUE);
}

void Win32GraphicsPeer::DrawRun(const UniChar* units, u32 count, int x, int y)
{
    if (!m_dc || !units || count == 0) {
        return;
    }
    if (m_glyphCharacters) {
        DrawShown(units, count, x, y);
        return;
    }
    ::SetBkMode(m_dc.Get(), TRANSPARENT);
    if (IsUnicodePlatform()) {
        ::ExtTextOutW(FontDc(), x, y - m_metrics.tmAscent, 0, nullptr, reinterpret_cast<LPCWSTR>(units), count,
                      nullptr);
    } else {
        SetTextSource(units, count);
        UniExtTextOut(FontDc(), x, y - m_metrics.tmAscent, 0, nullptr, m_scratch, count);
    }
    ::SetBkMode(m_dc.Get(), OPAQUE);
}

void Win32GraphicsPeer::DrawString(const String& text, int x, int y)
{
    if (!m_dc) {
        return;
    }
    if (m_glyphCharacters) {
        if (text.Length()) {
            DrawShown(text.Data(), text.Length(), x, y);
        }
        return;
    }
    ::SetBkMode(m_dc.Get(), TRANSPARENT);
    UniExtTextOut(FontDc(), x, y - m_metrics.tmAscent, 0, nullptr, text, text.Length());
    ::SetBkMode(m_dc.Get(), OPAQUE);
}

void Win32GraphicsPeer::ThemedPartSize(int kind, Size& size)
{
    // The frame is two pixels wide with and without visual styles.
    size = kind == kThemedPartListFrame ? Size(2, 2) : Size(0, 0);
}

void Win32GraphicsPeer::DrawPlainListFrame(const Rect& rect)
{
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // Each line gets a pen of its own through a guard, so the pen chosen by SetColor is back after
    // each.
    auto lineIn = [this](int colourIndex, int x1, int y1, int x2, int y2) {
        GdiPen pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(colourIndex)));
        SelectionGuard guard(m_dc.Get(), pen.Get());
        PenLine(x1, y1, x2, y2);
    };
    {
        // The window colour goes down first, since a fill after the lines would cover them.
        GdiBrush window(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));
        RECT whole{x, y, x + w, y + h};
        if (window) {
            ::FillRect(m_dc.Get(), &whole, window.Get());
        }
    }
    lineIn(COLOR_BTNSHADOW, x, y, x, y + h - 2);
    lineIn(COLOR_BTNSHADOW, x, y, x + w - 2, y);
    lineIn(COLOR_BTNFACE, x + 1, y + h - 2, x + w - 2, y + h - 2);
    lineIn(COLOR_BTNFACE, x + w - 2, y + 1, x + w - 2, y + h - 2);
    lineIn(COLOR_3DDKSHADOW, x + 1, y + 1, x + 1, y + h - 3);
    lineIn(COLOR_3DDKSHADOW, x + 1, y + 1, x + w - 3, y + 1);
}

void Win32GraphicsPeer::DrawThemedPart(int kind, int state, int, const Rect& rect)
{
    if (!m_dc || kind != kThemedPartListFrame || !Drawable(rect.width, rect.height)) {
        return;
    }
    if (ThemeApi::IsAppThemed()) {
        // Visual styles can be on while no theme data opens for the class; the plain frame is then
        // drawn below, as without them.
        ThemeHandle theme(ThemeApi::OpenThemeData(nullptr, L"Listview"));
        if (theme) {
            // State 0 is drawn as disabled and 2 as hot; any other value is drawn as normal.
            const int themeState = state == 0 ? kThemeStateDisabled : (state == 2 ? kThemeStateHot : kThemeStateNormal);
            RECT area{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
            ThemeApi::DrawThemeBackground(theme.Get(), m_dc.Get(), kListViewFramePart, themeState, &area, nullptr);
            return;
        }
    }
    DrawPlainListFrame(rect);
}
