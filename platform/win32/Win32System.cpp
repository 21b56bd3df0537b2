/*
 * Answers questions about the running system, mostly from values cached in file-level variables: a
 * first call asks Windows, and later calls return the stored answer until a Forget function clears
 * it. The version decides the family and theming tests and also sets the text layer's Unicode
 * switch. The remaining helpers convert colours, find dialog owners and copy program resources.
 * The caches have no locking.
 */
#include "platform/win32/Win32System.h"

#include "foundation/ByteArray.h"
#include "framework/Resources.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextBridge.h"

namespace {

bool s_versionKnown = false;
WindowsVersion s_version;
double s_pixelScale = 0.0;  // 0 until measured
int s_uiLanguage = 0;       // 0 until asked

// RT_RCDATA in its narrow form, whatever UNICODE says.
constexpr WORD kResourceTypeData = 10;

// Whether expected stands in text at start; the comparison is case-sensitive, and text that ends
// too early does not match.
bool Matches(const String& text, u32 start, const char16_t* expected)
{
    for (u32 i = 0; expected[i] != 0; ++i) {
        if (start + i >= text.Length() || text.At(start + i) != expected[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

const WindowsVersion& CurrentWindowsVersion()
{
    if (!s_versionKnown) {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        if (::GetVersionExA(&info)) {
            s_version.platform = info.dwPlatformId;
            s_version.major = info.dwMajorVersion;
            s_version.minor = info.dwMinorVersion;
        }
        // Set even when the call fails, so Windows is not asked again; on a first failure the
        // defaults (NT, 0.0) remain.
        s_versionKnown = true;
    }
    return s_version;
}

void SetWindowsVersionForTesting(const WindowsVersion& version)
{
    s_version = version;
    s_versionKnown = true;
    SetUnicodePlatformForTesting(version.platform == VER_PLATFORM_WIN32_NT);
}

void ForgetCachedPlatformFacts()
{
    s_versionKnown = false;
    s_pixelScale = 0.0;
    // The version is asked again right here, since the Unicode switch has to follow the real
    // family. The flag must be cleared first, or the old answer would come back. The UI language
    // is not cleared; ForgetUiLanguageIndex does that.
    SetUnicodePlatformForTesting(CurrentWindowsVersion().platform == VER_PLATFORM_WIN32_NT);
}

bool IsWindows95()
{
    const WindowsVersion& v = CurrentWindowsVersion();
    // Windows 98 reports 4.10 and fails the minor test; NT 4.0 fails the family test.
    return v.platform != VER_PLATFORM_WIN32_NT && (v.major < 4 || (v.major == 4 && v.minor == 0));
}

bool IsThemingVersion(const WindowsVersion& version)
{
    return version.platform == VER_PLATFORM_WIN32_NT &&
           (version.major > 5 || (version.major == 5 && version.minor >= 1));
}

bool IsThemingPlatform()
{
    return IsThemingVersion(CurrentWindowsVersion());
}

bool IsDoubleSizeMode()
{
    return false;
}

double PixelsPerPointScale()
{
    if (s_pixelScale == 0.0) {
        int dpi = 96;
        {
            ScreenDc screen;
            if (screen) {
                dpi = ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
            }
        }
        if (dpi <= 0) {
            dpi = 96;
        }
        // At 96 dpi this gives -1.333, so 12 points become -16; a negative LOGFONT height asks for
        // character height, not cell height. As dpi is positive here, the result is never 0.0, the
        // "not measured" mark.
        s_pixelScale = double(dpi) * (-1.0 / 72.0);
    }
    return s_pixelScale;
}

void FlashNativeWindow(HWND window)
{
    ::FlashWindow(window, TRUE);
}

namespace {

OwnerWindowLookup s_ownerLookup = nullptr;

}  // namespace

HWND OwnerWindowOf(CommandTarget* target)
{
    return target && s_ownerLookup ? s_ownerLookup(target) : nullptr;
}

void SetOwnerWindowLookup(OwnerWindowLookup lookup)
{
    s_ownerLookup = lookup;
}

COLORREF ColorToColorRef(const Color& color)
{
    // A COLORREF holds red in its lowest byte: red 255 alone is 0x0000FF.
    return RGB(color.red, color.green, color.blue);
}

void ColorRefToColor(COLORREF value, Color& color)
{
    color.Set(GetRValue(value), GetGValue(value), GetBValue(value));
}

bool LateGetSystemPowerStatus(SYSTEM_POWER_STATUS* status)
{
    using PowerStatusFunction = BOOL(WINAPI*)(LPSYSTEM_POWER_STATUS);
    static bool s_lookedUp = false;
    static PowerStatusFunction s_function = nullptr;
    if (!s_lookedUp) {
        // Marked before the attempt, so a failed lookup is not repeated. The library is not freed,
        // because the function pointer stays in use.
        s_lookedUp = true;
        HMODULE kernel = UniLoadLibrary(String(u"kernel32"));
        if (kernel) {
            s_function = reinterpret_cast<PowerStatusFunction>(
                reinterpret_cast<void*>(::GetProcAddress(kernel, "GetSystemPowerStatus")));
        }
    }
    return s_function && s_function(status);
}

void ReadPowerStatus(SYSTEM_POWER_STATUS& status)
{
    status = SYSTEM_POWER_STATUS{};
    if (!LateGetSystemPowerStatus(&status)) {
        // A system that cannot tell has no battery we know of, charged to an unknown
        // level: 255 is Windows' own "unknown" for both fields.
        status.ACLineStatus = 255;
        // 255 also has the charging and no-battery bits set, so readers must test for 255 before
        // testing bits.
        status.BatteryFlag = 255;
        status.BatteryLifePercent = 255;
    }
}

int UiLanguageIndexFromIdentifier(const String& identifier)
{
    if (identifier.Length() < 4) {
        return 1;
    }
    struct Row {
        const char16_t* primary;
        const char16_t* full;  // null: any
        int index;
    };
    // The last two digits name the language, and the first matching row wins. "0409" matches "09"
    // and gives 1. Chinese needs all four digits: "0804" gives 8 and "0404" gives 9, while "0C04"
    // matches neither and falls to 1. Hexadecimal letters are listed in both cases because Matches
    // tells them apart.
    static const Row kRows[] = {
        {u"09", nullptr, 1}, {u"0c", nullptr, 2}, {u"0C", nullptr, 2}, {u"07", nullptr, 3},
        {u"10", nullptr, 4}, {u"0a", nullptr, 5}, {u"0A", nullptr, 5}, {u"16", nullptr, 6},
        {u"11", nullptr, 7}, {u"04", u"0804", 8}, {u"04", u"0404", 9},
    };
    for (const Row& row : kRows) {
        if (Matches(identifier, 2, row.primary) && (!row.full || Matches(identifier, 0, row.full))) {
            return row.index;
        }
    }
    return 1;
}

int GetUiLanguageIndex()
{
    if (s_uiLanguage == 0) {
        // The buffer size travels as the String's length.
        String identifier(u"00000000000000000000000000000000000000");
        if (UniGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE, identifier) > 0) {
            s_uiLanguage = UiLanguageIndexFromIdentifier(identifier);
        } else {
            // A failed query is kept as English too; 0 would mean "not asked yet".
            s_uiLanguage = 1;
        }
    }
    return s_uiLanguage;
}

void ForgetUiLanguageIndex()
{
    s_uiLanguage = 0;
}

ByteArray* LoadResourceData(int id)
{
    // A null name means the program's own executable, not a DLL this code might be linked into.
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(kResourceTypeData));
    if (!found) {
        return nullptr;
    }
    DWORD size = ::SizeofResource(module, found);
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    // A resource of size zero is not a failure: it yields an empty array.
    if (!bytes && size > 0) {
        return nullptr;
    }
    ByteArray* copy = new ByteArray();
    if (!copy) {
        return nullptr;
    }
    if (size > 0) {
        // Reserving first lets a lack of memory be reported as null, with the new array released.
        if (!copy->Reserve(size)) {
            copy->Release();
            return nullptr;
        }
        copy->AppendBytes(static_cast<const u8*>(bytes), size);
    }
    return copy;
}

ByteArray* PlatformLoadResource(int id)
{
    return LoadResourceData(id);
}
