#include "platform/win32/Win32SystemPeer.h"

#include <commdlg.h>
// The operation of that name is not the common dialog's macro.
#undef ChooseColor

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/SystemServices.h"
#include "framework/Geometry.h"
#include "framework/ui/Component.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32System.h"

namespace {

// The custom colours of the colour chooser, kept for the whole run.
COLORREF s_customColors[16] = {};

constexpr BYTE kNoSystemBattery = 128;
constexpr BYTE kBatteryCharging = 8;

}  // namespace

SystemPeer* CreateSystemPeer()
{
    return new Win32SystemPeer();
}

Win32SystemPeer::Win32SystemPeer()
{
    ForgetCachedPlatformFacts();
    GetUiLanguageIndex();
}

int Win32SystemPeer::PlatformKind()
{
    return kPlatformWindows;
}

Rect& Win32SystemPeer::WorkArea(Rect& area)
{
    RECT work{};
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        work.right = ::GetSystemMetrics(SM_CXSCREEN);
        work.bottom = ::GetSystemMetrics(SM_CYSCREEN);
    }
    area.Set(work.left, work.top, work.right - work.left, work.bottom - work.top);
    return area;
}

// The system cursors' ids. The IDC_ names are wide strings in a Unicode build,
// while the cursors are loaded through the narrow LoadCursorA that every Windows
// has, so the ids are named here.
constexpr WORD kSystemCursorArrow = 32512;    // IDC_ARROW
constexpr WORD kSystemCursorIBeam = 32513;    // IDC_IBEAM
constexpr WORD kSystemCursorWait = 32514;     // IDC_WAIT
constexpr WORD kSystemCursorSizeNwse = 32642; // IDC_SIZENWSE
constexpr WORD kSystemCursorSizeWe = 32644;   // IDC_SIZEWE
constexpr WORD kSystemCursorHand = 32649;     // IDC_HAND

LPCSTR Win32SystemPeer::CursorFor(int kind, DWORD majorVersion)
{
    switch (kind) {
    case kCursorText:
        return MAKEINTRESOURCEA(kSystemCursorIBeam);
    case kCursorWait:
        return MAKEINTRESOURCEA(kSystemCursorWait);
    case kCursorSizeWestEast:
        return MAKEINTRESOURCEA(kSystemCursorSizeWe);
    case kCursorSizeDiagonal:
        return MAKEINTRESOURCEA(kSystemCursorSizeNwse);
    case kCursorHand:
        // Windows NT 4.0 and 95 have no hand cursor.
        return MAKEINTRESOURCEA(majorVersion > 4 ? kSystemCursorHand : kSystemCursorArrow);
    default:
        return MAKEINTRESOURCEA(kSystemCursorArrow);
    }
}

void Win32SystemPeer::SetCursor(int kind)
{
    ::SetCursor(::LoadCursorA(nullptr, CursorFor(kind, CurrentWindowsVersion().major)));
}

void Win32SystemPeer::Beep()
{
    ::MessageBeep(0);
}

namespace {

// The common colour dialog has no title of its own to set: its hook names it
// with the title it was asked for (in lCustData) as it opens.
UINT_PTR CALLBACK TitleChooser(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG || !lParam)
        return 0;
    const auto* choose = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const auto* title = reinterpret_cast<const String*>(choose->lCustData);
    if (title && title->Length())
        UniSetWindowText(dialog, *title);
    return 1;  // the dialog sets the focus to its first control
}

}  // namespace

bool Win32SystemPeer::ChooseColor(const String& title, const Color& initial, Color& chosen, Component* owner)
{
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = OwnerWindowOf(static_cast<CommandTarget*>(owner));
    choose.rgbResult = ColorToColorRef(initial);
    choose.lpCustColors = s_customColors;
    choose.Flags = CC_RGBINIT | CC_SOLIDCOLOR | CC_ENABLEHOOK;
    choose.lpfnHook = TitleChooser;
    choose.lCustData = reinterpret_cast<LPARAM>(&title);
    BOOL confirmed = ::ChooseColorA(&choose);
    // Cancelling leaves the initial colour in the structure.
    ColorRefToColor(confirmed ? choose.rgbResult : ColorToColorRef(initial), chosen);
    return confirmed != FALSE;
}

bool Win32SystemPeer::OpenWithShell(const String& text)
{
    String verb(u"open");
    String empty;
    HINSTANCE answer = UniShellExecute(nullptr, verb, text, empty, empty, SW_SHOW);
    // ShellExecute answers a value above 32 on success.
    return reinterpret_cast<INT_PTR>(answer) > 32;
}

bool Win32SystemPeer::InputWaiting()
{
    // Mouse moves do not count: a pointer resting on the page would end every
    // slice at once.
    return ::GetInputState() != 0;
}

u32 Win32SystemPeer::TickCount()
{
    return ::GetTickCount();
}

u32 Win32SystemPeer::DoubleClickTime()
{
    return ::GetDoubleClickTime();
}

void Win32SystemPeer::SystemColor(int role, u8& red, u8& green, u8& blue)
{
    COLORREF value = 0;
    switch (role) {
    case kColorWindowText:
        value = ::GetSysColor(COLOR_WINDOWTEXT);
        break;
    case kColorWindow:
        value = ::GetSysColor(COLOR_WINDOW);
        break;
    case kColorHighlightText:
        value = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        break;
    case kColorHighlight:
        value = ::GetSysColor(COLOR_HIGHLIGHT);
        break;
    case kColorWindowTint:
    case kColorHighlightTint: {
        COLORREF window = ::GetSysColor(COLOR_WINDOW);
        COLORREF other = ::GetSysColor(role == kColorWindowTint ? COLOR_WINDOWTEXT : COLOR_HIGHLIGHT);
        value = RGB(BlendSystemColorChannel(GetRValue(window), GetRValue(other)),
                    BlendSystemColorChannel(GetGValue(window), GetGValue(other)),
                    BlendSystemColorChannel(GetBValue(window), GetBValue(other)));
        break;
    }
    case kColorButtonFace:
        value = ::GetSysColor(COLOR_BTNFACE);
        break;
    case kColorButtonShadow:
        value = ::GetSysColor(COLOR_BTNSHADOW);
        break;
    default:
        break;
    }
    red = GetRValue(value);
    green = GetGValue(value);
    blue = GetBValue(value);
}

int Win32SystemPeer::Metric(int kind)
{
    return kind == 0 ? 1 : 0;
}

void Win32SystemPeer::NoteUserActivity() {}

bool Win32SystemPeer::HasBattery()
{
    SYSTEM_POWER_STATUS status;
    if (!LateGetSystemPowerStatus(&status)) {
        return false;
    }
    return (status.BatteryFlag & kNoSystemBattery) == 0;
}

void Win32SystemPeer::PowerStatus(bool& charging, bool& onExternalPower, int& percent)
{
    SYSTEM_POWER_STATUS status;
    ReadPowerStatus(status);
    // 255 is "unknown" in both flag fields: then neither bit is claimed.
    charging = status.BatteryFlag != 255 && (status.BatteryFlag & kBatteryCharging) != 0;
    onExternalPower = status.ACLineStatus != 255 && (status.ACLineStatus & 1) != 0;
    percent = status.BatteryLifePercent;
}

int Win32SystemPeer::UiLanguage()
{
    return GetUiLanguageIndex();
}

bool Win32SystemPeer::IsDoubleSize()
{
    return false;
}
