/*
 * Turns a face, a point size and style bits, or one of the stock fonts, into a GDI font. The named
 * constructor records what was asked in m_description and then calls Make, which swaps in an
 * installed face where one is needed and creates the font in the wide or 8-bit form. The stock
 * constructor creates its font straight from the system's record, with no substitution. Which
 * faces are installed is remembered for the whole run, so a face added later is not noticed once
 * its name was looked up and missed.
 */
#include "platform/win32/Win32FontPeer.h"

#include <map>
#include <string>

#include "framework/graphics/Font.h"
#include "platform/win32/CorvelGlyphs.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32System.h"

namespace {

// In each of these lists the order is the preference: InstalledFaceFor takes the first face that
// is installed.
constexpr const char16_t* kSerifFaces[] = {u"Georgia", u"Times New Roman", u"Liberation Serif", u"DejaVu Serif"};
// The companion symbol face's codes are drawn as their Unicode characters, which
// the Symbol face does not hold where Unicode puts them.
constexpr const char16_t* kSymbolFaces[] = {u"Segoe UI Symbol", u"Lucida Sans Unicode", u"DejaVu Sans"};
constexpr const char16_t* kSansFaces[] = {u"Arial", u"Tahoma", u"Liberation Sans", u"DejaVu Sans"};

bool IsFolded(const String& face, const char16_t* name)
{
    return face.Compare(String(name), false) == 0;
}

bool IsDesignedBoldFace(const String& face)
{
    return face.Compare(String(u"OrraText9B"), true) == 0 || face.Compare(String(u"OrraText12B"), true) == 0;
}

// Called only when a family matches, so a flag left false means none did. Returning 0 ends the
// enumeration, as one match is enough.
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Takes the fields by reference because the wide and the 8-bit record share it. All four are
// overwritten, so a stock font's own weight does not survive.
void ApplyStyle(LONG& weight, BYTE& italic, BYTE& underline, BYTE& strikeOut, int style)
{
    weight = (style & kFontBold) ? FW_BOLD : FW_NORMAL;
    italic = (style & kFontItalic) ? 1 : 0;
    underline = (style & kFontUnderline) ? 1 : 0;
    strikeOut = (style & kFontStrikeout) ? 1 : 0;
}

void CopyFace(WCHAR* target, const String& face)
{
    // The target must hold LF_FACESIZE (32) units; a longer name is cut to 31 and the closing
    // zero.
    const u32 units = face.Length() < LF_FACESIZE ? face.Length() : LF_FACESIZE - 1;
    for (u32 i = 0; i < units; ++i) {
        target[i] = WCHAR(face.At(i));
    }
    target[units] = 0;
}

}  // namespace

FontPeer* CreateFontPeer(Font*, const String& face, int size, int style, int antialias)
{
    return new Win32FontPeer(face, size, style, antialias);
}

FontPeer* CreateStockFontPeer(int kind, int style)
{
    return new Win32FontPeer(kind, style);
}

LONG Win32FontPeer::HeightFor(int size)
{
    // At 96 pixels to the inch 10 points come to -13.33, cut to -13. A negative height asks GDI
    // for the character height without the internal leading.
    return LONG(double(size) * PixelsPerPointScale());
}

bool Win32FontPeer::IsFaceInstalled(const String& face)
{
    static std::map<std::u16string, bool> s_known;
    const std::u16string key(face.Data(), face.Length());
    auto known = s_known.find(key);
    if (known != s_known.end()) {
        return known->second;
    }
    bool found = false;
    // An empty name would match every family, and one too long would be cut and could match
    // another face, so both count as not installed without asking.
    if (face.Length() > 0 && face.Length() < LF_FACESIZE) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        CopyFace(wanted.lfFaceName, face);
        ScreenDc screen;
        if (screen) {
            ::EnumFontFamiliesExW(screen.Get(), &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
        }
    }
    s_known[key] = found;
    return found;
}

String& Win32FontPeer::InstalledFaceFor(const String& face, String& installed)
{
    installed.Assign(face);
    const char16_t* const* candidates = nullptr;
    size_t count = 0;
    if (IsInHouseFace(face) || IsFolded(face, u"Corvel") || IsFolded(face, u"Corvel Accents") ||
        IsFolded(face, u"Times")) {
        candidates = kSerifFaces;
        count = sizeof kSerifFaces / sizeof kSerifFaces[0];
    } else if (IsFolded(face, u"Corvel Symbols")) {
        candidates = kSymbolFaces;
        count = sizeof kSymbolFaces / sizeof kSymbolFaces[0];
    } else if (IsFolded(face, u"Geneva") || IsFolded(face, u"Helvetica")) {
        candidates = kSansFaces;
        count = sizeof kSansFaces / sizeof kSansFaces[0];
    }
    // A face without a candidate list is given back without a lookup. The asked name also stays
    // when no candidate is installed; GDI then picks the nearest font itself.
    if (!candidates || IsFaceInstalled(face)) {
        return installed;
    }
    for (size_t i = 0; i < count; ++i) {
        String candidate(candidates[i]);
        if (IsFaceInstalled(candidate)) {
            installed.Assign(candidate);
            return installed;
        }
    }
    return installed;
}

Win32FontPeer::Win32FontPeer(const String& face, int size, int style, int antialias) : m_size(size), m_style(style)
{
    String chosen(face);
    // The book's bold text has a face of its own rather than synthetic bold.
    if ((style & kFontBold) && (face.Compare(String(u"OrraText9"), true) == 0 ||
                                face.Compare(String(u"NOrraText9"), true) == 0)) {
        chosen.AssignWide(u"OrraText9B");
        // The face is already bold, so GDI must not thicken it again. Only the local bits change:
        // m_style keeps the bold bit, and Style() still reports it.
        style &= ~kFontBold;
    } else if ((style & kFontBold) && (face.Compare(String(u"OrraText12"), true) == 0 ||
                                       face.Compare(String(u"NOrraText12"), true) == 0)) {
        chosen.AssignWide(u"OrraText12B");
        style &= ~kFontBold;
    }
    m_description.lfHeight = HeightFor(size);
    ApplyStyle(m_description.lfWeight, m_description.lfItalic, m_description.lfUnderline, m_description.lfStrikeOut,
               style);
    m_description.lfCharSet = DEFAULT_CHARSET;
    // Where the system smooths fonts itself (visual styles), its own setting rules.
    m_description.lfQuality = (antialias == 1 && !IsThemingPlatform()) ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    CopyFace(m_description.lfFaceName, chosen);
    Make();
}

Win32FontPeer::Win32FontPeer(int stockKind, int style) : m_style(style)
{
    LOGFONTA stock{};
    if (stockKind == kStockFontUI || stockKind == kStockFontUILarge) {
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
        if (stockKind == kStockFontUILarge) {
            // Multiplying first keeps the fraction: -11 becomes -44 / 3 = -14.
            stock.lfHeight = stock.lfHeight * 4 / 3;
        }
    } else if (stockKind == kStockFontFixed) {
        ::GetObjectA(::GetStockObject(SYSTEM_FIXED_FONT), sizeof stock, &stock);
    }
    ApplyStyle(stock.lfWeight, stock.lfItalic, stock.lfUnderline, stock.lfStrikeOut, style);
    // The description keeps the same record in its wide form.
    m_description.lfHeight = stock.lfHeight;
    m_description.lfWidth = stock.lfWidth;
    m_description.lfWeight = stock.lfWeight;
    m_description.lfItalic = stock.lfItalic;
    m_description.lfUnderline = stock.lfUnderline;
    m_description.lfStrikeOut = stock.lfStrikeOut;
    m_description.lfCharSet = stock.lfCharSet;
    m_description.lfQuality = stock.lfQuality;
    m_description.lfPitchAndFamily = stock.lfPitchAndFamily;
    stock.lfFaceName[LF_FACESIZE - 1] = 0;
    String face(stock.lfFaceName, kCodePageDefault);
    CopyFace(m_description.lfFaceName, face);
    m_font.Reset(::CreateFontIndirectA(&stock));
}

Win32FontPeer::~Win32FontPeer() = default;

void Win32FontPeer::Make()
{
    // Substitution works on a copy, so Description() goes on naming the face that was asked for.
    LOGFONTW made = m_description;
    String asked(reinterpret_cast<const UniChar*>(m_description.lfFaceName));
    String installed;
    InstalledFaceFor(asked, installed);
    if (installed.Compare(asked, true) != 0) {
        // The boldness was in the face itself; the substitute has to get it from the weight.
        if (IsDesignedBoldFace(asked)) {
            made.lfWeight = FW_BOLD;
        }
        CopyFace(made.lfFaceName, installed);
        m_glyphCharacters = CorvelGlyphCharacters(asked);
    }
    if (IsUnicodePlatform()) {
        m_font.Reset(::CreateFontIndirectW(&made));
        return;
    }
    // The width and the pitch are left at zero, as they are in a description made from a name, the
    // only kind that comes here.
    LOGFONTA narrow{};
    narrow.lfHeight = made.lfHeight;
    narrow.lfWeight = made.lfWeight;
    narrow.lfItalic = made.lfItalic;
    narrow.lfUnderline = made.lfUnderline;
    narrow.lfStrikeOut = made.lfStrikeOut;
    narrow.lfCharSet = made.lfCharSet;
    narrow.lfQuality = made.lfQuality;
    String face(reinterpret_cast<const UniChar*>(made.lfFaceName));
    face.NarrowInto(narrow.lfFaceName, LF_FACESIZE, kCodePageDefault);
    m_font.Reset(::CreateFontIndirectA(&narrow));
}
