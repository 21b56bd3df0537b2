#pragma once
// Characters that the book fonts cannot hold are drawn from two companion faces:
// accented Latin letters and private-use signs from "Corvel Accents", Greek,
// Hebrew and symbols from "Corvel Symbols". The table says, for each such UTF-16
// unit, which face holds it and at which glyph code.

#include "foundation/Types.h"

enum GlyphFontKind : u8 {
    kGlyphCurrentFont = 0,
    kGlyphAccentsFont = 1,
    kGlyphSymbolsFont = 2,
};

struct GlyphSubstitution {
    u16 codePoint;
    u8 fontKind;  // GlyphFontKind
    u8 glyph;
};

class GlyphSubstitutionTable {
public:
    static constexpr u32 kCount = 307;
    // The entry for the unit, or null when it is drawn as it is.
    static const GlyphSubstitution* Find(UniChar unit);
    // The whole table, sorted by code point.
    static const GlyphSubstitution* Entries();
    // The face name for kGlyphAccentsFont and kGlyphSymbolsFont; null otherwise.
    static const char* FaceFor(u8 fontKind);
};
