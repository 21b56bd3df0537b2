/*
 * Forwards four visual-styles calls through function pointers resolved at run time, so this code
 * needs no link-time import of them. Each public function asks its macro-made getter for the
 * pointer; the getter hands its own statics to Bound, which loads the library through Library on
 * the first lookup. A null pointer then becomes a zero result.
 */
#include "platform/win32/ThemeApi.h"

#include "foundation/String.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32System.h"

namespace {

HMODULE Library()
{
    static bool s_loaded = false;
    static HMODULE s_library = nullptr;
    if (!s_loaded) {
        // Set before the load, so a failed load is kept as null and not tried again.
        s_loaded = true;
        s_library = UniLoadLibrary(String(u"Uxtheme.dll"));
    }
    return s_library;
}

// One late-bound function: looked up once, null when missing.
template <typename Function>
Function Bound(const char* name, bool& lookedUp, Function& function)
{
    // Tested before the lookup is marked done, so a refusal here does not record the function as
    // missing.
    if (!IsThemingPlatform()) {
        return nullptr;
    }
    if (!lookedUp) {
        lookedUp = true;
        HMODULE library = Library();
        function = library ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name)))
                           : nullptr;
    }
    return function;
}

// For OpenThemeData this makes OpenThemeDataFunction(), which looks up "OpenThemeData". The
// statics live in each getter because statics inside Bound would be shared by functions of the
// same pointer type.
#define ORRA_THEME_FUNCTION(name, type)           \
    type name##Function()                         \
    {                                             \
        static bool s_lookedUp = false;           \
        static type s_function = nullptr;         \
        return Bound(#name, s_lookedUp, s_function); \
    }

using OpenThemeDataType = HANDLE(WINAPI*)(HWND, LPCWSTR);
using DrawThemeBackgroundType = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
using CloseThemeDataType = HRESULT(WINAPI*)(HANDLE);
using IsAppThemedType = BOOL(WINAPI*)();

ORRA_THEME_FUNCTION(OpenThemeData, OpenThemeDataType)
ORRA_THEME_FUNCTION(DrawThemeBackground, DrawThemeBackgroundType)
ORRA_THEME_FUNCTION(CloseThemeData, CloseThemeDataType)
ORRA_THEME_FUNCTION(IsAppThemed, IsAppThemedType)

#undef ORRA_THEME_FUNCTION

}  // namespace

namespace ThemeApi {

Theme OpenThemeData(HWND window, LPCWSTR classList)
{
    auto function = OpenThemeDataFunction();
    return function ? function(window, classList) : nullptr;
}

HRESULT DrawThemeBackground(Theme theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
    auto function = DrawThemeBackgroundFunction();
    // 0 equals S_OK, so the result alone does not tell a caller that nothing was drawn.
    return function ? function(theme, dc, part, state, rect, clip) : 0;
}

HRESULT CloseThemeData(Theme theme)
{
    auto function = CloseThemeDataFunction();
    return function ? function(theme) : 0;
}

BOOL IsAppThemed()
{
    auto function = IsAppThemedFunction();
    return function ? function() : FALSE;
}

}  // namespace ThemeApi
