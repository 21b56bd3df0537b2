/*
 * Passes drawing calls on to the platform peer and does the work the peer leaves open: holding the
 * font and the background texture, placing in-house text and tiling. Measuring, fitting and
 * drawing in-house text go through InHouseGlyph over one table kept by the font, so their
 * positions agree. SetBackgroundFrom records a texture and its area, which FillBackground later
 * paints inside a temporary clip; with no texture recorded, FillBackground erases with the peer's
 * background colour. The peer can be null, so calls check for it before using it.
 */
#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cstdint>

#include "foundation/CodePage.h"
#include "framework/graphics/FontCache.h"

namespace {

// Width of a unit through an in-house font's table, and the glyph byte that draws
// it (-1 when the handheld Latin set has none).
int InHouseGlyph(const InHouseWidthTable& table, UniChar unit, int& width)
{
    // The first 128 units are their own glyph bytes and index the table directly, even when the
    // width there is 0.
    if (unit < 128) {
        width = table.entries[unit].width;
        return unit;
    }
    // A higher unit is found by its code among bytes 128 to 255. Entries of zero width do not
    // count as a match, so a unit that has only such entries ends as -1 with width 0.
    for (int i = 128; i < 256; ++i) {
        const InHouseWidthTable::Entry& entry = table.entries[i];
        if (entry.code == unit && entry.width != 0) {
            width = entry.width;
            return i;
        }
    }
    width = 0;
    return -1;
}

int SaturatingAdd(int sum, int width)
{
    // The sum is formed in 64 bits and clamped, because overflow of a signed int is undefined:
    // 2147483640 + 10 gives 2147483647.
    const long long total = static_cast<long long>(sum) + width;
    return total > INT32_MAX ? INT32_MAX : (total < INT32_MIN ? INT32_MIN : static_cast<int>(total));
}

}  // namespace

Graphics::Graphics(void* surface, int width, int height)
{
    const String face(u"Geneva");
    // Both ways of getting the font leave one reference held here, which SetFont or the destructor
    // gives up.
    m_font = FontCache::Get(face, 9, 0, 1);
    if (!m_font)
        m_font = new Font(face, 9, 0, 1);
    // The font is already in place at this point because SelectFont selects the owner's current
    // font.
    m_peer.reset(CreateGraphicsPeer(this, surface, width, height));
    if (m_peer)
        m_peer->SelectFont();
}

Graphics::~Graphics()
{
    DropTexture();
    // The peer is destroyed while the font is still held, so the native font it has selected
    // outlives it.
    m_peer.reset();
    if (m_font)
        m_font->Release();
}

bool Graphics::Begin() { return m_peer && m_peer->Begin(); }

void Graphics::End()
{
    if (m_peer)
        m_peer->End();
}

int Graphics::Width() { return m_peer ? m_peer->Width() : 0; }

int Graphics::Height() { return m_peer ? m_peer->Height() : 0; }

Size* Graphics::GetSize(Size* size)
{
    if (size) {
        // Without a peer both values become 0; the caller's old size is not kept.
        size->width = Width();
        size->height = Height();
    }
    return size;
}

void Graphics::GetClip(Region& clip)
{
    if (m_peer)
        m_peer->GetClip(clip);
}

void Graphics::SetClip(const Region& clip)
{
    if (m_peer)
        m_peer->SetClip(clip);
}

void Graphics::ClipToRect(const Rect& rect)
{
    if (!m_peer)
        return;
    Region clip;
    Region limit;
    // GetClip answers the whole surface when no clip is set, so the intersection works in that
    // case too and can only narrow what is drawn.
    m_peer->GetClip(clip);
    limit.SetRect(rect);
    clip.Intersect(clip, limit);
    m_peer->SetClip(clip);
}

void Graphics::GetColor(Color& color)
{
    if (m_peer)
        m_peer->GetColor(color);
}

void Graphics::SetColor(const Color& color)
{
    if (m_peer)
        m_peer->SetColor(color);
}

void Graphics::DropTexture()
{
    // The null pointer is what tells FillBackground that there is no texture, and it makes a
    // second call harmless.
    if (m_texture) {
        m_texture->Release();
        m_texture = nullptr;
    }
}

void Graphics::SetBackgroundFrom(BackgroundSource* component)
{
    // The offset takes the texture's origin to the owning ancestor's top-left corner,
    // so the tiles of every descendant line up with the ancestor's own.
    int offsetX = 0;
    int offsetY = 0;
    // For a component at (10, 5) in a parent at (20, 30) whose own parent has the texture, the
    // walk subtracts both positions and ends at (-30, -35). The position of the component that has
    // the background is not subtracted, because the loop returns first.
    for (BackgroundSource* p = component; p;) {
        if (p->HasBackground()) {
            DropTexture();
            if (Image* texture = p->GetBackgroundTexture()) {
                Rect bounds;
                p->GetBounds(bounds);
                // No Retain is done here although DropTexture releases the image, so
                // GetBackgroundTexture has to hand over a reference of its own.
                m_texture = texture;
                m_textureMode = p->GetTexturePlacement();
                m_textureArea.Set(offsetX, offsetY, bounds.width, bounds.height);
            } else if (m_peer) {
                // Clear also sets the peer's background colour, which FillBackground relies on
                // when it erases later.
                m_peer->Clear(component, p->GetBackgroundColor());
            }
            return;
        }
        BackgroundSource* parent = p->GetParent();
        if (parent) {
            Rect bounds;
            p->GetBounds(bounds);
            offsetX -= bounds.x;
            offsetY -= bounds.y;
        }
        p = parent;
    }
    DropTexture();
    if (m_peer)
        m_peer->Clear(component, nullptr);
}

Font* Graphics::GetFont()
{
    if (m_font)
        m_font->Retain();
    return m_font;
}

void Graphics::SetFont(Font* font)
{
    if (!font)
        return;
    // Retain comes first for the case where the font is already the current one: releasing first
    // could drop its last reference and delete it.
    font->Retain();
    if (m_font)
        m_font->Release();
    m_font = font;
    if (m_peer)
        m_peer->SelectFont();
}

int Graphics::Ascent() { return m_peer ? m_peer->Ascent() : 0; }

int Graphics::Descent() { return m_peer ? m_peer->Descent() : 0; }

int Graphics::Leading() { return m_peer ? m_peer->Leading() : 0; }

int Graphics::LineHeight() { return Ascent() + Descent() + Leading(); }

// Goes straight to the peer, which takes the glyph at the character's low byte. The width table is
// not consulted, so for an in-house font and a unit above 127 the answer can differ from
// TextWidth.
int Graphics::CharWidth(UniChar character) { return m_peer ? m_peer->CharWidth(character) : 0; }

const InHouseWidthTable* Graphics::WidthTable()
{
    if (!m_font || !m_font->IsInHouse() || !m_peer)
        return nullptr;
    if (!m_font->WidthTable()) {
        // Built through whichever Graphics measures the font first; the glyph widths
        // belong to the font, so every later Graphics shares them.
        auto* table = new InHouseWidthTable();
        // The index is a byte of the handheld set, not a Unicode character. CharWidth measures the
        // glyph at that byte, and the code stored beside it is what InHouseGlyph searches for.
        for (int i = 0; i < 256; ++i) {
            table->entries[i].code = ByteToUnicode(static_cast<u8>(i), kCodePageHandheld);
            table->entries[i].width = m_peer->CharWidth(static_cast<UniChar>(i));
        }
        m_font->AdoptWidthTable(table);
    }
    return m_font->WidthTable();
}

int Graphics::TextWidth(const String& text)
{
    if (!m_peer)
        return 0;
    if (!m_font || !m_font->IsInHouse())
        return m_peer->RunWidth(text.Data(), text.Length());
    const InHouseWidthTable* table = WidthTable();
    if (!table)
        return m_peer->RunWidth(text.Data(), text.Length());
    int sum = 0;
    const u32 length = text.Length();
    for (u32 i = 0; i < length; ++i) {
        int width = 0;
        // The returned glyph byte is not needed: a unit without a glyph comes back with width 0
        // and adds nothing.
        InHouseGlyph(*table, text.At(i), width);
        sum = SaturatingAdd(sum, width);
    }
    return sum;
}

int Graphics::FitChars(const String& text, int width)
{
    if (!m_peer)
        return 0;
    if (!m_font || !m_font->IsInHouse())
        return m_peer->FitString(text, width);
    const InHouseWidthTable* table = WidthTable();
    if (!table)
        return m_peer->FitString(text, width);
    int sum = 0;
    const u32 length = text.Length();
    u32 fit = 0;
    // With unit widths 5, 6 and 7 and a width of 11, the sums are 5, 11 and 18: an exact fit
    // counts, the third unit stops the loop and the answer is 2. Units of width 0 count as fitting
    // as long as the sum is within the width.
    for (; fit < length; ++fit) {
        int unitWidth = 0;
        InHouseGlyph(*table, text.At(fit), unitWidth);
        const int next = SaturatingAdd(sum, unitWidth);
        if (next > width)
            break;
        sum = next;
    }
    return static_cast<int>(fit);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    if (m_peer)
        m_peer->Line(x1, y1, x2, y2);
}

void Graphics::DrawLine(const Point& from, const Point& to) { DrawLine(from.x, from.y, to.x, to.y); }

void Graphics::FrameRect(int x, int y, int w, int h)
{
    if (m_peer)
        m_peer->FrameRect(x, y, w, h);
}

void Graphics::FrameRect(const Rect& rect) { FrameRect(rect.x, rect.y, rect.width, rect.height); }

void Graphics::FillRect(const Rect& rect)
{
    if (m_peer)
        m_peer->FillRect(rect.x, rect.y, rect.width, rect.height);
}

void Graphics::FillBackground(int x, int y, int w, int h)
{
    if (!m_peer)
        return;
    if (!m_texture) {
        m_peer->EraseRect(x, y, w, h);
        return;
    }
    if (w <= 0 || h <= 0)
        return;
    // The texture lies over its whole area; only the rectangle asked for is painted.
    Region saved;
    // The clip is saved before ClipToRect narrows it and put back after drawing; otherwise all
    // later drawing would stay confined to this rectangle.
    m_peer->GetClip(saved);
    const Rect limit(x, y, w, h);
    ClipToRect(limit);
    DrawTexture(limit);
    m_peer->SetClip(saved);
}

void Graphics::FillBackground(const Rect& rect) { FillBackground(rect.x, rect.y, rect.width, rect.height); }

void Graphics::DrawTexture(const Rect& limit)
{
    // The caller must have checked the peer and the texture and set the clip, since the images
    // drawn here can reach beyond the limit. A placement other than stretch or tile draws nothing.
    Image& texture = *m_texture;
    const Rect& area = m_textureArea;
    if (m_textureMode == kTextureStretch) {
        if (area.width > 0 && area.height > 0)
            m_peer->DrawImage(texture, Tint::Off, 0, 0, texture.Width(), texture.Height(), area.x, area.y, area.width,
                              area.height);
        return;
    }
    if (m_textureMode != kTextureTile)
        return;
    // An image dimension of 0 falls back to the area's. The check that follows keeps both steps
    // above 0, without which firstTile would divide by zero or the loops would not advance.
    const long long tileW = texture.Width() > 0 ? texture.Width() : area.width;
    const long long tileH = texture.Height() > 0 ? texture.Height() : area.height;
    if (tileW <= 0 || tileH <= 0)
        return;
    // Tiles stay on the grid that starts at the area's origin; those wholly outside
    // the rectangle are skipped, the ones at the right and bottom edges overhang.
    const long long areaRight = static_cast<long long>(area.x) + area.width;
    // Edges are computed in 64 bits so that adding a position and a size, or stepping past the
    // last tile, cannot overflow.
    const long long areaBottom = static_cast<long long>(area.y) + area.height;
    const long long limitRight = static_cast<long long>(limit.x) + limit.width;
    const long long limitBottom = static_cast<long long>(limit.y) + limit.height;
    const long long right = std::min(areaRight, limitRight);
    const long long bottom = std::min(areaBottom, limitBottom);
    auto firstTile = [](long long origin, long long from, long long step) {
        return from <= origin ? origin : origin + (from - origin) / step * step;
    };
    // Take an area that starts at x -30 and reaches past 25, tiles 20 wide and a limit from 0 to
    // 25. firstTile gives -30 + 30 / 20 * 20 = -10, the tile that covers 0; the next is drawn at
    // 10, and 30 ends the row.
    for (long long ty = firstTile(area.y, limit.y, tileH); ty < bottom; ty += tileH) {
        for (long long tx = firstTile(area.x, limit.x, tileW); tx < right; tx += tileW)
            m_peer->DrawImage(texture, Tint::Off, 0, 0, texture.Width(), texture.Height(), static_cast<int>(tx),
                              static_cast<int>(ty), static_cast<int>(tileW), static_cast<int>(tileH));
    }
}

void Graphics::HighlightRect(int x, int y, int w, int h)
{
    if (m_peer)
        m_peer->HighlightRect(x, y, w, h);
}

void Graphics::HighlightRect(const Rect& rect) { HighlightRect(rect.x, rect.y, rect.width, rect.height); }

void Graphics::FrameRegion(const Region& region)
{
    if (m_peer)
        m_peer->FrameRegion(region);
}

void Graphics::InvertRect(const Rect& rect)
{
    if (m_peer)
        m_peer->InvertRect(rect);
}

void Graphics::DrawImage(Image* image, const Point& at, Tint tint)
{
    if (!m_peer || !image)
        return;
    // Source and destination have the same size, so the peer does not scale.
    m_peer->DrawImage(*image, tint, 0, 0, image->Width(), image->Height(), at.x, at.y, image->Width(),
                      image->Height());
}

void Graphics::DrawImage(Image* image, const Rect& into, Tint tint)
{
    if (!m_peer || !image || into.width <= 0 || into.height <= 0)
        return;
    m_peer->DrawImage(*image, tint, 0, 0, image->Width(), image->Height(), into.x, into.y, into.width, into.height);
}

void Graphics::DrawChar(UniChar character, const Point& baseline)
{
    if (m_peer)
        m_peer->DrawChar(character, baseline.x, baseline.y);
}

void Graphics::DrawText(const String& text, const Point& baseline)
{
    if (!m_peer)
        return;
    // A null table sends the whole string to the peer, which is the path for fonts that are not
    // in-house.
    const InHouseWidthTable* table = (m_font && m_font->IsInHouse()) ? WidthTable() : nullptr;
    if (!table) {
        m_peer->DrawString(text, baseline.x, baseline.y);
        return;
    }
    // In-house glyphs sit at their handheld Latin bytes: each is drawn by its byte at
    // the place the width table measured, so the text lands where layout put it.
    int x = baseline.x;
    const u32 length = text.Length();
    for (u32 i = 0; i < length; ++i) {
        int width = 0;
        const int glyph = InHouseGlyph(*table, text.At(i), width);
        // With the baseline at x 10 and widths 6, 0 and 5, the first glyph is drawn at 10, the
        // second is skipped without moving x, and the third lands at 16.
        if (glyph >= 0 && width != 0)
            m_peer->DrawChar(static_cast<UniChar>(glyph), x, baseline.y);
        x = SaturatingAdd(x, width);
    }
}

void Graphics::CopyFrom(Graphics& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh, int flag)
{
    if (m_peer)
        m_peer->CopyFrom(source, sx, sy, sw, sh, dx, dy, dw, dh, flag);
}

void Graphics::ThemedPartSize(int kind, Size& size)
{
    // Without a peer the size keeps whatever the caller put in it.
    if (m_peer)
        m_peer->ThemedPartSize(kind, size);
}

void Graphics::DrawThemedPart(int kind, int state, int flags, const Rect& rect)
{
    if (m_peer)
        m_peer->DrawThemedPart(kind, state, flags, rect);
}
