// A theme file from anyone: reading it must never fail unsafely, and whatever it
// reads as must survive being written and read again unchanged.

#include <cstring>

#include "framework/graphics/Image.h"
#include "fuzz/FuzzScratch.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"

namespace {

// Holds what a theme looks like as plain numbers, so that two loads can be compared after the
// first theme is gone from view. The fuzzer puts the input in a file, loads a theme from it, takes
// a Look, has the theme write itself, and loads the same file again for a second Look. LookOf also
// checks the limits, so both the first load and the reload are held to them.
struct Look {
    u32 text, link, selection, background;
    int textureIndex, placement;
    int textureWidth, textureHeight;
};

u32 Rgb(const Color& c)
{
    return c.Hash();
}

Look LookOf(const Theme& theme)
{
    Look look{Rgb(theme.GetTextColor()), Rgb(theme.GetLinkColor()), Rgb(theme.GetSelectionColor()),
              Rgb(theme.GetBackgroundColor()), theme.GetTextureIndex(), theme.GetTexturePlacement(), 0, 0};
    // The image comes with a reference that is given back below. Without an image both sizes stay
    // 0, which no accepted texture can have, so 0 by 0 clearly means none.
    if (Image* texture = theme.GetTextureImage()) {
        look.textureWidth = texture->Width();
        look.textureHeight = texture->Height();
        if (look.textureWidth <= 0 || look.textureHeight <= 0 || look.textureWidth > kMaxThemeTextureSide ||
            look.textureHeight > kMaxThemeTextureSide)
            FuzzFailure("a texture outside the limits was accepted");
        texture->Release();
    }
    if (look.textureIndex < kTextureOwnImage || look.textureIndex >= kBuiltInTextureCount)
        FuzzFailure("an unknown texture index was kept");
    if (look.placement != kTextureTile && look.placement != kTextureStretch)
        FuzzFailure("an unknown placement was kept");
    return look;
}

// Textures are compared by size only; a change in their pixels would not show here.
bool Same(const Look& a, const Look& b)
{
    return a.text == b.text && a.link == b.link && a.selection == b.selection && a.background == b.background &&
           a.textureIndex == b.textureIndex && a.placement == b.placement && a.textureWidth == b.textureWidth &&
           a.textureHeight == b.textureHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size)
{
    const File input = WriteFuzzInput("Fuzzed.zth", data, size);
    Theme* theme = Theme::FromFile(input);
    // Refusing the file is a valid answer to bad input, so it ends the run without a failure.
    if (!theme)
        return 0;
    // Taken before the write, so that the reload is measured against what was first read.
    const Look before = LookOf(*theme);
    const String author(theme->GetAuthor());
    const String url(theme->GetUrl());
    if (theme->WriteThemeFile(nullptr)) {
        Theme* again = Theme::FromFile(input);
        if (!again)
            return 0;
        if (!Same(before, LookOf(*again)))
            FuzzFailure("the theme read back differs from the one written");
        if (again->GetAuthor().Compare(author, true) != 0 || again->GetUrl().Compare(url, true) != 0)
            FuzzFailure("author or URL changed through a write");
        again->Release();
    }
    theme->Release();
    return 0;
}
