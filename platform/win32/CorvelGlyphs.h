#pragma once
// What the glyph codes of the book's companion faces show. The layout draws
// accented Latin letters and private signs from "Corvel Accents", and Greek,
// Hebrew and symbols from "Corvel Symbols", each as one code of that face. Neither
// face is installed anywhere, and an installed face that stands in for one has its
// own characters at those codes (code 56 is "8", not alpha), so the graphics peer
// turns each code back into the character the in-house glyph shows first.

#include "foundation/String.h"
#include "foundation/Types.h"

// For "Corvel Accents" and "Corvel Symbols" (any letter case): 256 units, the
// character shown at each code, 0 where the face has no glyph of its own (the code
// is then drawn as it is). Null for every other face. The table is static.
const UniChar* CorvelGlyphCharacters(const String& face);
