#pragma once
// The platform side of a Font: the native font made from a face, size and style,
// kept for the font's life. It has no operations of its own; the platform's
// graphics peer selects the native font it holds.

#include "foundation/String.h"

class Font;

class FontPeer {
public:
    virtual ~FontPeer() = default;
};

enum StockFontKind : int {
    kStockFontUI = 0,       // the platform's user-interface font
    kStockFontUILarge = 1,  // the same at 4/3 of its height
    kStockFontFixed = 2,    // the platform's fixed-pitch system font
};

// Each platform layer implements the factories: a new peer owned by the caller, or
// null when it cannot be allocated.
FontPeer* CreateFontPeer(Font* font, const String& face, int size, int style, int antialias);
FontPeer* CreateStockFontPeer(int kind, int style);
