#pragma once
// The visual-styles library bound at run time: "Uxtheme.dll" and four of its
// functions, each looked up by name on first use and kept for the process. Every
// call answers 0 (and does nothing) unless the platform has visual styles
// (IsThemingPlatform) and the library and the function were found.

#include "platform/win32/GdiObjects.h"

#include <windows.h>

namespace ThemeApi {

using Theme = HANDLE;

Theme OpenThemeData(HWND window, LPCWSTR classList);
HRESULT DrawThemeBackground(Theme theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
HRESULT CloseThemeData(Theme theme);
BOOL IsAppThemed();

struct ThemeTraits {
    static Theme None() { return nullptr; }
    static void Close(Theme theme) { CloseThemeData(theme); }
};

}  // namespace ThemeApi

// An open theme, closed with CloseThemeData.
using ThemeHandle = OwnedHandle<ThemeApi::Theme, ThemeApi::ThemeTraits>;
