/*
 * Checks the Win32 system layer: argument splitting, language choice, version tests, cursors,
 * colours, power, resources and the work area. Some tests ask Windows the same question as the
 * code under test and compare the answers, so they hold whatever the machine's settings are; the
 * others run fixed tables of input and expected result. Two pieces of process-wide state are
 * touched: the remembered language index, dropped before it is read, and the Windows version,
 * replaced during one test and put back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "foundation/ByteArray.h"
#include "framework/CommandLine.h"
#include "framework/SystemServices.h"
#include "framework/Geometry.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32SystemPeer.h"
#include "framework/Resources.h"
#include "tests/TestEnvironment.h"

namespace {

// The program's arguments split as the system itself splits them: the same lines,
// after a program name, through CommandLineToArgvW.
TEST(Win32CommandLine, ArgumentsAreSplitAsTheSystemSplitsThem)
{
    const wchar_t* const lines[] = {
        L"C:\\books\\b1.zdb",
        L"\"C:\\books\\my book.zdb\" C:\\books\\b1.zdb",
        L"b1.zdb \"C:\\my books\\b2.zdb\"\tb3.zdb",
        L"a\"b c\"d e",
        L"\"\" a \"\"",
        L"C:\\a\\\\b\\",
        L"a\\\"b",
        L"a\\\\\"b c\"",
        L"a\\\\\\\"b",
        L"\"a\\\\\\\\\" b",
        L"\"C:\\My Books\\\" x",
        L"\"a\"\"b c\"",
        L"\"a\"\"\"b\"",
        L"\"a b",
        L"  spaced   out  ",
    };
    for (const wchar_t* line : lines) {
        // CommandLineToArgvW reads the first word as a program name under quoting rules of its
        // own, so a plain name goes in front and the line's own arguments start at index 1. The
        // line a"b c"d e must then give two arguments, "ab cd" and "e".
        const std::wstring whole = std::wstring(L"OrraReader.exe ") + line;
        SCOPED_TRACE(String(reinterpret_cast<const UniChar*>(whole.c_str())).NarrowText(kCodePageDefault));
        int count = 0;
        LPWSTR* system = ::CommandLineToArgvW(whole.c_str(), &count);
        ASSERT_NE(system, nullptr);
        std::vector<std::wstring> expected;
        // Each string is copied before LocalFree, which releases the one block holding both the
        // pointer array and its strings.
        for (int i = 1; i < count; ++i)
            expected.emplace_back(system[i]);
        ::LocalFree(system);

        std::vector<CommandLineArgument> arguments;
        SplitArguments(String(reinterpret_cast<const UniChar*>(line)), arguments);
        std::vector<std::wstring> ours;
        for (const CommandLineArgument& argument : arguments)
            ours.emplace_back(reinterpret_cast<const wchar_t*>(argument.text.Data()), argument.text.Length());
        EXPECT_EQ(ours, expected);
    }
}

TEST(Win32System, LanguageIdentifiersPickTheirIndex)
{
    // The identifiers are hexadecimal LANGIDs in either letter case, whose low ten bits name the
    // language: 0C0C and 040C both come down to 0C, French. Chinese is told apart by the whole
    // value, 0804 and 0404, while 0C04, unlisted languages, a short string and an empty one fall
    // back to 1.
    struct Case {
        const char16_t* identifier;
        int index;
    } cases[] = {
        {u"0409", 1}, {u"0809", 1}, {u"040C", 2}, {u"0c0c", 2}, {u"0C0C", 2}, {u"0407", 3}, {u"0410", 4},
        {u"0C0A", 5}, {u"040a", 5}, {u"0416", 6}, {u"0411", 7}, {u"0804", 8}, {u"0404", 9}, {u"0C04", 1},
        {u"0419", 1}, {u"04", 1},   {u"", 1},
    };
    for (const Case& c : cases) {
        const String identifier(c.identifier);
        SCOPED_TRACE(identifier.NarrowText(kCodePageDefault));
        EXPECT_EQ(UiLanguageIndexFromIdentifier(identifier), c.index);
    }
}

TEST(Win32System, UiLanguageFollowsTheEnvironment)
{
    // Wine takes the user's locale from LC_ALL when it is set.
    const char* lang = std::getenv("LC_ALL");
    if (!lang || !*lang)
        lang = std::getenv("LANG");
    // The C locale (CTest's own run of the whole suite) is English to Wine; the two
    // runs with a language set are registered in CMakeLists.txt.
    if (!lang || !*lang || std::strncmp(lang, "C", 1) == 0 || std::strncmp(lang, "POSIX", 5) == 0)
        lang = "en";
    if (std::strncmp(lang, "fr", 2) != 0 && std::strncmp(lang, "en", 2) != 0)
        ORRA_SKIP_FOR_ENVIRONMENT("LANG names neither French nor English");
    // An index worked out by an earlier test in the same process would hide what the environment
    // says now.
    ForgetUiLanguageIndex();
    EXPECT_EQ(GetUiLanguageIndex(), std::strncmp(lang, "fr", 2) == 0 ? 2 : 1);
    Win32SystemPeer peer;
    EXPECT_EQ(peer.UiLanguage(), GetUiLanguageIndex());
}

TEST(Win32System, VisualStylesFromWindowsXpOn)
{
    // The boundary lies between 5.0 and 5.1 on the NT line. The 6.0 and 10.0 rows catch a
    // comparison that looks at the minor number without the major one.
    struct Case {
        const char* name;
        WindowsVersion version;
        bool theming;
    } cases[] = {
        {"Windows 98", {VER_PLATFORM_WIN32_WINDOWS, 4, 10}, false},
        {"Windows NT 4.0", {VER_PLATFORM_WIN32_NT, 4, 0}, false},
        {"Windows 2000", {VER_PLATFORM_WIN32_NT, 5, 0}, false},
        {"Windows XP", {VER_PLATFORM_WIN32_NT, 5, 1}, true},
        {"Windows Server 2003", {VER_PLATFORM_WIN32_NT, 5, 2}, true},
        {"Windows Vista", {VER_PLATFORM_WIN32_NT, 6, 0}, true},
        {"Windows 7", {VER_PLATFORM_WIN32_NT, 6, 1}, true},
        {"Windows 10", {VER_PLATFORM_WIN32_NT, 10, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsThemingVersion(c.version), c.theming);
    }
}

TEST(Win32System, OnlyWindows95IsWindows95)
{
    // The version set below holds for the whole process, so the real one is kept and restored
    // last. The checks between are EXPECT, not ASSERT, because a failing ASSERT would return
    // before the restore.
    const WindowsVersion real = CurrentWindowsVersion();
    SetWindowsVersionForTesting({VER_PLATFORM_WIN32_WINDOWS, 4, 0});
    EXPECT_TRUE(IsWindows95());
    EXPECT_FALSE(IsUnicodePlatform());
    SetWindowsVersionForTesting({VER_PLATFORM_WIN32_WINDOWS, 4, 10});
    EXPECT_FALSE(IsWindows95());
    SetWindowsVersionForTesting({VER_PLATFORM_WIN32_NT, 4, 0});
    EXPECT_FALSE(IsWindows95());
    SetWindowsVersionForTesting(real);
}

TEST(Win32System, HandCursorOnlyAfterVersionFour)
{
    // Version 4 has no system hand cursor, so the hand must come out as the arrow there; from 5 on
    // the two differ.
    EXPECT_EQ(Win32SystemPeer::CursorFor(kCursorHand, 4), Win32SystemPeer::CursorFor(kCursorArrow, 4));
    EXPECT_NE(Win32SystemPeer::CursorFor(kCursorHand, 5), Win32SystemPeer::CursorFor(kCursorArrow, 5));
    EXPECT_EQ(Win32SystemPeer::CursorFor(kCursorInherit, 5), Win32SystemPeer::CursorFor(kCursorArrow, 5));
}

TEST(Win32System, ColourConversionsKeepRedInTheLowByte)
{
    const COLORREF value = ColorToColorRef(Color(0x12, 0x34, 0x56));
    // A COLORREF is laid out as 0x00BBGGRR: 0x12 + (0x34 << 8) + (0x56 << 16) gives 0x563412.
    EXPECT_EQ(value, COLORREF(0x563412));
    Color back;
    ColorRefToColor(value, back);
    EXPECT_EQ(back.red, 0x12);
    EXPECT_EQ(back.blue, 0x56);
}

TEST(Win32System, SystemColoursAndBlends)
{
    Win32SystemPeer peer;
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    u8 r = 0, g = 0, b = 0;
    peer.SystemColor(kColorWindow, r, g, b);
    EXPECT_EQ(r, GetRValue(window));
    EXPECT_EQ(b, GetBValue(window));
    peer.SystemColor(kColorWindowTint, r, g, b);
    // The tint is expected to be a blend, channel by channel, of the live window and text colours,
    // so the check holds under any colour scheme.
    EXPECT_EQ(g, BlendSystemColorChannel(GetGValue(window), GetGValue(text)));
    // The variables still hold the tint here, so a sum of zero shows that an index of 99 is
    // answered with black rather than left unanswered.
    peer.SystemColor(99, r, g, b);
    EXPECT_EQ(r + g + b, 0);
}

TEST(Win32System, PowerPercentIsKnownOrUnknownNeverInvented)
{
    Win32SystemPeer peer;
    bool charging = true, external = false;
    // -1 lies outside the range checked at the end, so a call that leaves the value untouched
    // fails.
    int percent = -1;
    peer.PowerStatus(charging, external, percent);
    // Windows reports 0 to 100, or 255 when the charge is not known, and the peer must pass that
    // byte on unchanged.
    SYSTEM_POWER_STATUS status{};
    if (LateGetSystemPowerStatus(&status))
        EXPECT_EQ(percent, int(status.BatteryLifePercent));
    else
        EXPECT_EQ(percent, kPowerPercentUnknown);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 255);
}

TEST(Win32System, BuiltInResourcesAreRcData)
{
    // The caller holds a reference to the loaded array and releases it below.
    ByteArray* english = LoadResourceData(kResourceStringsEnglish);
    ASSERT_NE(english, nullptr);
    ASSERT_GE(english->ByteLength(), 2u);
    // The tables are UTF-16 text with a byte-order mark.
    const u8* bytes = english->Data();
    EXPECT_TRUE((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
    english->Release();
    EXPECT_EQ(LoadResourceData(kResourceStringsChineseSimplified), nullptr);
}

TEST(Win32System, WorkAreaIsOnTheScreen)
{
    Win32SystemPeer peer;
    Rect area;
    peer.WorkArea(area);
    EXPECT_GT(area.width, 0);
    EXPECT_GT(area.height, 0);
    EXPECT_EQ(peer.PlatformKind(), kPlatformWindows);
}

}  // namespace

namespace {

TEST(Win32System, TheWindows98CopyRunsTheNarrowForms)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The same case in the ordinary run checks the other side: the wide forms.
    const bool windows98 = std::strstr(path, "_98") != nullptr;
    EXPECT_EQ(IsUnicodePlatform(), !windows98);
    EXPECT_EQ(CurrentWindowsVersion().platform == DWORD(VER_PLATFORM_WIN32_NT), !windows98);
}

}  // namespace
