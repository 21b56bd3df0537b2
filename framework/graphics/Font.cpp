/*
 * Ties a font's description to the platform peer made from it and deletes the font when its last
 * reference is released. The font owns its peer and the width table it adopts.
 */
#include "framework/graphics/Font.h"

#include <new>

bool IsInHouseFace(const String& face)
{
    static const UniChar* const kPrefixes[] = {u"NOrraText", u"OrraText", u"OrraSubscript", u"Orra eBook"};
    for (const UniChar* prefix : kPrefixes) {
        const String p(prefix);
        if (face.StartsWith(p, false))
            return true;
    }
    return false;
}

Font::Font(const String& face, int size, int style, int antialias)
    : m_face(face), m_size(size), m_style(style), m_antialias(antialias), m_inHouse(IsInHouseFace(face))
{
    // Made in the body, when the members are initialised, because the peer is given this font.
    m_peer = CreateFontPeer(this, face, size, style, antialias);
}

Font::Font(int stockKind, int style) : m_face(u"Dialog"), m_size(12), m_style(style), m_antialias(1)
{
    m_peer = CreateStockFontPeer(stockKind, style);
}

Font::~Font()
{
    delete m_widths;
    delete m_peer;
}

void Font::Release()
{
    if (--m_references == 0)
        delete this;
}

void Font::GetFaceName(String* face) const
{
    if (face)
        face->Assign(m_face);
}

void Font::AdoptWidthTable(InHouseWidthTable* table)
{
    // Adopting the present table again must change nothing: the delete below would leave m_widths
    // pointing at freed memory.
    if (table == m_widths)
        return;
    delete m_widths;
    m_widths = table;
}
