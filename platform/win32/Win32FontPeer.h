#pragma once
// The Windows FontPeer: the GDI font made from a Font's face, point size, style
// bits and antialias flag, kept (and deleted) with the font. The graphics peer
// selects it.
//
// The book's own faces are not installed anywhere, so a face that the system does
// not have is answered by an installed one of the same kind (InstalledFaceFor):
//   "OrraText...", "NOrraText...", "OrraSubscript...", "Orra eBook...", "Corvel",
//   "Corvel Accents", "Times"            -> the first installed of Georgia,
//                                           Times New Roman, Liberation Serif,
//                                           DejaVu Serif;
//   "Corvel Symbols"                     -> Segoe UI Symbol, Lucida Sans
//                                           Unicode, DejaVu Sans (faces with the
//                                           characters at their Unicode places;
//                                           Symbol keeps its own at letter codes);
//   "Geneva", "Helvetica"                -> Arial, Tahoma, Liberation Sans,
//                                           DejaVu Sans.
// A substitute shows its own glyphs at the in-house glyph codes: the letters of the
// handheld Latin set come out right. The codes of the two companion faces do not,
// so a stand-in for one of them hands the graphics peer the characters its codes
// show (GlyphCharacters).
// The separately designed bold book faces ("OrraText9B", "OrraText12B") become
// the bold weight of their substitute.

#include "foundation/String.h"
#include "framework/graphics/FontPeer.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Win32TextMeasures.h"

#include <windows.h>

class Win32FontPeer final : public FontPeer {
public:
    // A named font (face, points, FontStyle bits, antialias flag).
    Win32FontPeer(const String& face, int size, int style, int antialias);
    // A font from a Windows stock font (StockFontKind).
    Win32FontPeer(int stockKind, int style);
    Win32FontPeer(const Win32FontPeer&) = delete;
    Win32FontPeer& operator=(const Win32FontPeer&) = delete;
    ~Win32FontPeer() override;

    // Null when the system could not make the font.
    HFONT Handle() const { return m_font.Get(); }
    // What was asked for, before any substitution: the face after the bold-face
    // rule, height, weight, style and quality.
    const LOGFONTW& Description() const { return m_description; }
    int PointSize() const { return m_size; }
    // For an installed face standing in for "Corvel Accents" or "Corvel Symbols":
    // the character to draw for each glyph code (CorvelGlyphCharacters). Null
    // otherwise, the codes then being the characters.
    const UniChar* GlyphCharacters() const { return m_glyphCharacters; }
    int Style() const { return m_style; }
    // What the font measures, learnt as the graphics peers ask; lives as long as
    // the font.
    Win32TextMeasures& Measures() const { return m_measures; }

    // The LOGFONT height of a point size: size x -(LOGPIXELSY) / 72, toward zero.
    static LONG HeightFor(int size);
    // The installed face that answers a face name; the name itself when it is
    // installed or has no substitute.
    static String& InstalledFaceFor(const String& face, String& installed);
    static bool IsFaceInstalled(const String& face);

private:
    void Make();

    GdiFont m_font;
    LOGFONTW m_description{};
    int m_size = 0;
    int m_style = 0;
    const UniChar* m_glyphCharacters = nullptr;
    mutable Win32TextMeasures m_measures;
};
