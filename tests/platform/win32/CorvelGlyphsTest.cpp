#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/layout/GlyphSubstitutionTable.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/GraphicsPeer.h"
#include "platform/win32/CorvelGlyphs.h"
#include "platform/win32/Win32FontPeer.h"
#include "platform/win32/Win32GraphicsPeer.h"
#include "tests/TestEnvironment.h"
// The Graphics operation of that name is not the user32 macro.
#undef DrawText

namespace {

// The layout draws a substituted character as a code of a companion face; the
// stand-in face must show, at that code, the character the layout substituted.
TEST(CorvelGlyphs, EveryCodeTheLayoutUsesShowsItsCharacter)
{
    const GlyphSubstitution* entries = GlyphSubstitutionTable::Entries();
    int checked = 0;
    for (u32 i = 0; i < GlyphSubstitutionTable::kCount; ++i) {
        const GlyphSubstitution& entry = entries[i];
        const char* face = GlyphSubstitutionTable::FaceFor(entry.fontKind);
        if (!face)
            continue;
        SCOPED_TRACE(face);
        SCOPED_TRACE(entry.codePoint);
        const UniChar* characters = CorvelGlyphCharacters(String(face, kCodePageHandheld));
        ASSERT_NE(characters, nullptr);
        EXPECT_EQ(characters[entry.glyph], entry.codePoint);
        ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(CorvelGlyphCharacters(String(u"corvel symbols")), CorvelGlyphCharacters(String(u"Corvel Symbols")));
    EXPECT_EQ(CorvelGlyphCharacters(String(u"Corvel")), nullptr);
    EXPECT_EQ(CorvelGlyphCharacters(String(u"OrraText9")), nullptr);
}

enum class Through { Graphics, WideGdi };

// One character drawn at baseline 24 and measured, through the Graphics or, for
// the reference, straight through the wide GDI calls (the Graphics takes 8-bit
// text on Windows 9x, which has no Greek).
std::vector<u32> Drawn(const String& face, const String& text, int& width, Through through = Through::Graphics)
{
    Graphics graphics(nullptr, 64, 32);
    Font* font = new Font(face, 16, 0, 0);
    graphics.Begin();
    graphics.SetFont(font);
    graphics.SetColor(Color(0, 0, 0));
    if (through == Through::Graphics) {
        width = graphics.TextWidth(text);
        graphics.DrawText(text, Point(4, 24));
    } else {
        HDC dc = static_cast<Win32GraphicsPeer*>(GetPlatformPeer(graphics))->DeviceContext();
        const LPCWSTR units = reinterpret_cast<LPCWSTR>(text.Data());
        SIZE size{};
        ::GetTextExtentPoint32W(dc, units, int(text.Length()), &size);
        width = size.cx;
        ::SetBkMode(dc, TRANSPARENT);
        ::ExtTextOutW(dc, 4, 24 - GetPlatformPeer(graphics)->Ascent(), 0, nullptr, units, text.Length(), nullptr);
    }
    std::vector<u32> pixels(64 * 32);
    EXPECT_TRUE(ReadSurfacePixels(*GetPlatformPeer(graphics), pixels.data(), pixels.size()));
    graphics.End();
    font->Release();
    return pixels;
}

// Drawn and measured in "Corvel Symbols" or "Corvel Accents", a code comes out as
// the character it stands for in the installed face that answers the name, not as
// that face's own character at the code.
TEST(CorvelGlyphs, StandInFacesDrawAndMeasureTheCharacterOfTheCode)
{
    struct Case {
        const char16_t* face;
        char16_t code;       // the companion face's glyph code
        char16_t character;  // what it shows
    } cases[] = {
        {u"Corvel Symbols", 56, 0x03B1},   // alpha, not "8"
        {u"Corvel Symbols", 150, 0x2665},  // heart
        {u"Corvel Accents", 184, 0x0141},  // L with stroke, not a cedilla
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const String face(c.face);
        String installed;
        Win32FontPeer::InstalledFaceFor(face, installed);
        if (installed.Compare(face, false) == 0 &&
            SkipCaseForEnvironment(std::to_string(int(c.code)), "the companion face itself is installed"))
            continue;
        int codeWidth = 0, characterWidth = 0, plainWidth = 0;
        const std::vector<u32> code = Drawn(face, String(std::u16string(1, c.code).c_str()), codeWidth);
        const std::vector<u32> character =
            Drawn(installed, String(std::u16string(1, c.character).c_str()), characterWidth, Through::WideGdi);
        const std::vector<u32> plain =
            Drawn(installed, String(std::u16string(1, c.code).c_str()), plainWidth, Through::WideGdi);
        EXPECT_EQ(code, character);
        EXPECT_NE(code, plain);
        EXPECT_EQ(codeWidth, characterWidth);
        EXPECT_GT(codeWidth, 0);
    }
}

}  // namespace
