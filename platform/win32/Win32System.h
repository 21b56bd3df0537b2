#pragma once
// Small Windows helpers beside the system peer: the platform tests that choose
// between code paths (family, version, visual styles), the font scale, colour
// conversions, the late-bound power status, the user's UI language and the
// program's RCDATA resources.

#include "foundation/Color.h"
#include "foundation/String.h"

#include <windows.h>

// What GetVersionEx says of the running system.
struct WindowsVersion {
    DWORD platform = VER_PLATFORM_WIN32_NT;
    DWORD major = 0;
    DWORD minor = 0;
};

// Asked once and kept.
const WindowsVersion& CurrentWindowsVersion();
// Lets a test stand in another system's answer (also for IsUnicodePlatform).
void SetWindowsVersionForTesting(const WindowsVersion& version);
// Forgets the cached version, platform family and pixel scale, so that each is
// asked of the system again on next use.
void ForgetCachedPlatformFacts();

// Windows 95 itself: not the NT family and version 4.0 or older.
bool IsWindows95();
// Visual styles exist from Windows XP (5.1) on, on the NT family only. Later
// systems have minor version 0 again (Vista 6.0, 10.0), so the test is on the
// version as a whole.
bool IsThemingPlatform();
bool IsThemingVersion(const WindowsVersion& version);
// The double-size mode is never on for Windows.
bool IsDoubleSizeMode();
// -(LOGPIXELSY of the screen) / 72: a point size times this is a LOGFONT height.
double PixelsPerPointScale();
void FlashNativeWindow(HWND window);
class CommandTarget;
// The native top-level window that owns the system dialogs shown for a target: a
// component's or window's own, the application's main window the user works in
// for the application; null for any other target and before the window layer has
// said how to find it (SetOwnerWindowLookup).
HWND OwnerWindowOf(CommandTarget* target);
using OwnerWindowLookup = HWND (*)(CommandTarget* target);
void SetOwnerWindowLookup(OwnerWindowLookup lookup);

COLORREF ColorToColorRef(const Color& color);
void ColorRefToColor(COLORREF value, Color& color);

// GetSystemPowerStatus looked up by name; false when the system lacks it.
bool LateGetSystemPowerStatus(SYSTEM_POWER_STATUS* status);
// The power status; without the function every field is 255, Windows' own
// "unknown" (so no battery is known and the level is unknown, not 0 %).
void ReadPowerStatus(SYSTEM_POWER_STATUS& status);

// 1 English, 2 French, 3 German, 4 Italian, 5 Spanish, 6 Portuguese, 7 Japanese,
// 8 simplified Chinese, 9 traditional Chinese; 1 for anything else. The
// identifier is the locale's four hexadecimal digits ("0409").
int UiLanguageIndexFromIdentifier(const String& identifier);
// The user's UI language, asked once per process and kept.
int GetUiLanguageIndex();
// Makes the next GetUiLanguageIndex ask the system again.
void ForgetUiLanguageIndex();

// A new ByteArray with the bytes of the program's RCDATA resource of that id
// (owned by the caller), or null when there is none or memory runs out.
ByteArray* LoadResourceData(int id);
