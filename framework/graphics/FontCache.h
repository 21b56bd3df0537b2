#pragma once
// The shared cache of fonts: the same request (face, size, style, antialias) gives
// the same Font, so the page layout, which asks for a font per style run, never
// makes a platform font twice. Entries are never removed; the cache only grows and
// holds one reference to each font until it is destroyed.
//
// One cache serves the process. Whoever owns the application makes it with Create
// and ends it with Destroy; the static Get answers null while there is none. A
// FontCache can also be used on its own, as tests do.

#include "foundation/ByteArray.h"
#include "framework/graphics/Font.h"

class FontCache {
public:
    // Sizes below this one (negative ones too) are made at this size.
    static constexpr int kMinimumSize = 4;

    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    // Releases the cache's reference to every font; fonts that clients still hold live on.
    ~FontCache();

    // The font for the request with one reference for the caller. The face compares
    // case-sensitively, unit by unit. Never null.
    Font* Acquire(const String& face, int size, int style, int antialias);
    u32 Count() const { return m_fonts.Count(); }

    // The process-wide cache; a second Create keeps the first cache. Always true:
    // running out of memory for it ends the program (foundation/Memory.h).
    static bool Create();
    static void Destroy();
    static FontCache* Instance();
    // Acquire on the process-wide cache; null when there is none.
    static Font* Get(const String& face, int size, int style, int antialias);

private:
    ByteArray m_fonts;  // Font* elements
};
