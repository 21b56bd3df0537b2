/*
 * Looks fonts up by a linear scan of the stored pointers and makes a new one only when no entry
 * matches in face, size, style and antialias flag. Each stored pointer carries one reference of
 * the cache, which the destructor releases; Acquire adds a separate one for its caller. The static
 * functions share a single instance that exists between Create and Destroy.
 */
#include "framework/graphics/FontCache.h"

namespace {
FontCache* s_instance = nullptr;
}

FontCache::FontCache() { m_fonts.SetElementSize(sizeof(Font*)); }

FontCache::~FontCache()
{
    const u32 count = m_fonts.Count();
    for (u32 i = 0; i < count; ++i) {
        Font* font = nullptr;
        m_fonts.Get(i, &font);
        if (font)
            font->Release();
    }
}

Font* FontCache::Acquire(const String& face, int size, int style, int antialias)
{
    // Clamping comes before the search, so requests for sizes 2 and 4 find the same size 4 entry.
    if (size < kMinimumSize)
        size = kMinimumSize;
    const u32 count = m_fonts.Count();
    for (u32 i = 0; i < count; ++i) {
        Font* font = nullptr;
        m_fonts.Get(i, &font);
        if (font->Size() == size && font->Style() == style && font->Antialias() == antialias &&
            font->Face().Length() == face.Length() && font->Face().Compare(face, true) == 0) {
            font->Retain();
            return font;
        }
    }
    Font* font = new Font(face, size, style, antialias);
    const u32 before = m_fonts.Count();
    m_fonts.Append(&font);
    // The cache keeps its reference only when the entry was stored.
    if (m_fonts.Count() > before)
        font->Retain();
    return font;
}

bool FontCache::Create()
{
    if (!s_instance)
        s_instance = new FontCache();
    return true;
}

void FontCache::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

FontCache* FontCache::Instance() { return s_instance; }

Font* FontCache::Get(const String& face, int size, int style, int antialias)
{
    return s_instance ? s_instance->Acquire(face, size, style, antialias) : nullptr;
}
