#pragma once
// A typeface at a size and style, holding the platform font made from it. Fonts are
// shared by reference (one at construction; the last Release deletes): text clients
// get them from the FontCache so that each platform font is made once.
//
// The book's own typefaces ("in-house" faces) hold their glyphs at the byte values
// of the handheld Latin character set; text in them is measured through a width
// table that the first measurement builds and the font keeps.

#include "foundation/String.h"
#include "framework/graphics/FontPeer.h"

enum FontStyle : int {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeout = 8,
};

// The one mapping from the user's font smoothing switch to a font's antialias flag
// (1 smoothed glyphs, 0 not). Everything that asks the font cache for book fonts
// (pagination, the page renderer, the theme defaults) goes through it, so a drawn
// page and the counted pages always use the same glyphs.
constexpr int FontAntialiasFor(bool smoothing) { return smoothing ? 1 : 0; }

// Entry i: the UTF-16 code of byte i in the handheld Latin set and the width in
// pixels of byte i's glyph in the font.
struct InHouseWidthTable {
    struct Entry {
        u16 code = 0;
        int width = 0;
    };
    Entry entries[256];
};

// True when the face begins, in any letter case, with "NOrraText", "OrraText",
// "OrraSubscript" or "Orra eBook".
bool IsInHouseFace(const String& face);

class Font {
public:
    Font(const String& face, int size, int style, int antialias);
    // A stock font (StockFontKind): face "Dialog", size 12, antialias 1, not in-house.
    explicit Font(int stockKind, int style = 0);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Retain() { ++m_references; }
    // At zero the font frees its width table and its peer and is deleted.
    void Release();
    int References() const { return m_references; }

    // Copies the face into the given string; does nothing when it is null.
    void GetFaceName(String* face) const;
    const String& Face() const { return m_face; }
    int Size() const { return m_size; }
    int Style() const { return m_style; }
    int Antialias() const { return m_antialias; }
    bool IsInHouse() const { return m_inHouse; }

    // Null until the first measurement with the font builds it.
    const InHouseWidthTable* WidthTable() const { return m_widths; }
    // The font takes the table and frees it with itself.
    void AdoptWidthTable(InHouseWidthTable* table);

    // May be null when the platform could not make a font.
    FontPeer* Peer() const { return m_peer; }

private:
    ~Font();

    FontPeer* m_peer = nullptr;
    int m_references = 1;
    String m_face;
    int m_size = 0;
    int m_style = 0;
    int m_antialias = 0;
    bool m_inHouse = false;
    InHouseWidthTable* m_widths = nullptr;
};

inline FontPeer* GetPlatformPeer(const Font& font) { return font.Peer(); }
