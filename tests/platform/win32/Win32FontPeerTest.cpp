/*
 * Checks the font descriptions that the peer builds from face, size, style and smoothing, and
 * which faces the machine has. The cases make a peer, read its description back and, where a real
 * font must result, also ask for its handle. Screen resolution and installed fonts come from the
 * machine, while the Windows version is replaced for one case and put back at its end.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Font.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Win32FontPeer.h"
#include "platform/win32/Win32System.h"

namespace {

String FaceOf(const Win32FontPeer& peer)
{
    return String(reinterpret_cast<const UniChar*>(peer.Description().lfFaceName));
}

TEST(Win32FontPeer, BoldBookFacesUseTheirDesignedBoldFace)
{
    // The designed bold face is bold already, so its weight stays normal; FW_BOLD on top would
    // thicken it again. A leading "N" is dropped on the way. The match minds case: "orratext9" is
    // treated like a foreign face and gets FW_BOLD. Italic stays a flag in either case.
    struct Case {
        const char16_t* face;
        int style;
        const char16_t* made;
        LONG weight;
        BYTE italic;
    } cases[] = {
        {u"OrraText9", kFontBold, u"OrraText9B", FW_NORMAL, 0},
        {u"NOrraText9", kFontBold, u"OrraText9B", FW_NORMAL, 0},
        {u"orratext9", kFontBold, u"orratext9", FW_BOLD, 0},
        {u"NOrraText12", kFontBold | kFontItalic, u"OrraText12B", FW_NORMAL, 1},
        {u"OrraText12", kFontItalic, u"OrraText12", FW_NORMAL, 1},
        {u"Times New Roman", kFontBold, u"Times New Roman", FW_BOLD, 0},
    };
    for (const Case& c : cases) {
        const String face(c.face);
        SCOPED_TRACE(face.NarrowText(kCodePageDefault));
        Win32FontPeer peer(face, 10, c.style, 0);
        EXPECT_EQ(FaceOf(peer).Compare(String(c.made), true), 0);
        EXPECT_EQ(peer.Description().lfWeight, c.weight);
        EXPECT_EQ(peer.Description().lfItalic, c.italic);
        EXPECT_NE(peer.Handle(), nullptr);
    }
}

TEST(Win32FontPeer, HeightFollowsTheScreenResolution)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(Win32FontPeer::HeightFor(9), LONG(9.0 * dpi * (-1.0 / 72.0)));
    if (dpi == 96) {
        // At 96 dpi, 9 points are 9 * 96 / 72 = 12 pixels, and 10 points are 13.33, cut to 13. The
        // minus sign tells GDI that this is the character height, not the cell height.
        EXPECT_EQ(Win32FontPeer::HeightFor(9), -12);
        EXPECT_EQ(Win32FontPeer::HeightFor(10), -13);
    }
}

TEST(Win32FontPeer, SmoothingIsTheSystemsWhereItHasVisualStyles)
{
    const WindowsVersion real = CurrentWindowsVersion();
    // With smoothing wanted, NT 5.1 and 10.0 leave the quality to the system, while NT 5.0 and the
    // 9x family ask for it outright. With smoothing off, the default applies on 5.0 too.
    struct Case {
        const char* name;
        WindowsVersion version;
        int antialias;
        BYTE quality;
    } cases[] = {
        {"Windows XP", {VER_PLATFORM_WIN32_NT, 5, 1}, 1, DEFAULT_QUALITY},
        {"Windows 10", {VER_PLATFORM_WIN32_NT, 10, 0}, 1, DEFAULT_QUALITY},
        {"Windows 2000", {VER_PLATFORM_WIN32_NT, 5, 0}, 1, ANTIALIASED_QUALITY},
        {"Windows 98", {VER_PLATFORM_WIN32_WINDOWS, 4, 10}, 1, ANTIALIASED_QUALITY},
        {"no antialias", {VER_PLATFORM_WIN32_NT, 5, 0}, 0, DEFAULT_QUALITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowsVersionForTesting(c.version);
        Win32FontPeer peer(String(u"Geneva"), 9, 0, c.antialias);
        EXPECT_EQ(peer.Description().lfQuality, c.quality);
        EXPECT_NE(peer.Handle(), nullptr);
    }
    // The version is shared by the whole process. The loop above uses no ASSERT, so a failed check
    // cannot skip this line.
    SetWindowsVersionForTesting(real);
}

TEST(Win32FontPeer, LargeStockFontIsFourThirdsOfTheUiFont)
{
    Win32FontPeer ui(kStockFontUI, 0);
    Win32FontPeer large(kStockFontUILarge, kFontBold);
    // Multiplies first, then divides in whole numbers: -12 gives -16, and -11 gives -14, cut
    // towards zero.
    EXPECT_EQ(large.Description().lfHeight, ui.Description().lfHeight * 4 / 3);
    EXPECT_EQ(large.Description().lfWeight, FW_BOLD);
    EXPECT_NE(large.Handle(), nullptr);
}

TEST(Win32FontPeer, BookFacesAreAnsweredByInstalledFaces)
{
    const char16_t* faces[] = {u"OrraText9", u"NOrraText12", u"OrraSubscript9", u"Orra eBook", u"Corvel",
                               u"Corvel Accents", u"Corvel Symbols", u"Geneva"};
    for (const char16_t* name : faces) {
        const String face(name);
        SCOPED_TRACE(face.NarrowText(kCodePageDefault));
        String installed;
        Win32FontPeer::InstalledFaceFor(face, installed);
        EXPECT_TRUE(Win32FontPeer::IsFaceInstalled(installed));
    }
    // A face that is installed answers for itself.
    String installed;
    Win32FontPeer::InstalledFaceFor(String(u"Tahoma"), installed);
    EXPECT_EQ(installed.Compare(String(u"Tahoma"), true), 0);
}

}  // namespace

namespace {

int CALLBACK CountFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count)
{
    // The count travels as a pointer in the LPARAM; answering 1 keeps the enumeration going.
    ++*reinterpret_cast<int*>(count);
    return 1;
}

}  // namespace

// Windows draws the caption buttons of every window (minimise, maximise, close)
// and the check marks of menus with the glyphs of the Marlett face; without it
// they show as the letters "0", "1" and "r". Every Windows has it, and so must
// the machine the program's windows are tried on.
TEST(Win32FontPeer, TheCaptionGlyphFaceIsThere)
{
    ScreenDc screen;
    ASSERT_TRUE(screen);
    LOGFONTW wanted{};
    // DEFAULT_CHARSET makes the enumeration cover all character sets, so the face is found
    // whichever one it belongs to.
    wanted.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpyW(wanted.lfFaceName, L"Marlett");
    int count = 0;
    ::EnumFontFamiliesExW(screen.Get(), &wanted, &CountFace, reinterpret_cast<LPARAM>(&count), 0);
    EXPECT_GT(count, 0) << "no Marlett face: caption buttons are drawn as letters";
}
