/*
 * Paints an image button through its base class, then writes a number over it, using a font
 * reference held until destruction and its own copy of the tint.
 */
#include "reader/views/NoteCountButton.h"

#include "foundation/String.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontCache.h"
#include "framework/graphics/Graphics.h"

namespace {

constexpr int kPlainStyle = 0;
constexpr int kCountQuality = 1;

}  // namespace

NoteCountButton::NoteCountButton(int commandId, int firstImageId, Component& view)
    : ImageButton(commandId, firstImageId, view, ButtonToggles::No),
      m_font(FontCache::Get(String(u"Geneva"), kCountFontSize, kPlainStyle, kCountQuality))
{
}

NoteCountButton::~NoteCountButton()
{
    if (m_font)
        m_font->Release();
}

void NoteCountButton::SetTintColor(const Color& color)
{
    ImageButton::SetTintColor(color);
    m_tint.Set(color.red, color.green, color.blue);
}

void NoteCountButton::Paint(Graphics& graphics)
{
    ImageButton::Paint(graphics);
    // With a count of 0 or 1, or with no font, just the image is painted.
    if (m_count < kFirstCountShown || !m_font)
        return;
    String count;
    count.FormatWide(u"%d", m_count);
    graphics.SetColor(m_tint);
    graphics.SetFont(m_font);
    const Rect& bounds = GetBounds();
    // Aligned to the right edge: in bounds from x 100, 20 wide, a text 11 wide starts at 109.
    graphics.DrawText(count, Point(bounds.x + bounds.width - graphics.TextWidth(count), bounds.y + bounds.height));
}
