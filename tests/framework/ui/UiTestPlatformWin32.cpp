// The UI tests' platform side on the Win32 peers: the thread's message queue.

#include <windows.h>
#include <commctrl.h>

#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32ComponentPeer.h"
#include "platform/win32/Win32WindowPeer.h"
#include "tests/framework/ui/UiTestCommon.h"
#include "tests/platform/win32/Win32UiDriver.h"

void UiPlatformSetUp()
{
    Win32ResetQueue();
    // The quit record is kept by the application peer, apart from the queue, so it needs its own
    // clearing or a count would carry over from the test before.
    Win32ApplicationPeer::ClearQuits();
}

void UiPlatformTearDown()
{
    Win32ResetQueue();
}

int UiPumpEvents()
{
    return Win32PumpPostedEvents();
}

int UiPendingEventCount()
{
    return Win32PendingPostedEvents();
}

bool UiIsBlocked(Window& window)
{
    HWND native = Win32NativeWindow(window);
    // A modal dialog disables the windows it blocks, so a disabled native window is the sign. A
    // window without a handle counts as not blocked.
    return native && !::IsWindowEnabled(native);
}

Size UiScreenSize()
{
    return Size(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

int UiQuitRequests()
{
    return Win32ApplicationPeer::AllowedQuits();
}

int UiLastExitCode()
{
    return Win32ApplicationPeer::LastExitCode();
}

namespace {

// The control's window when the user could act on it now.
HWND Usable(Component& control, int kind)
{
    HWND window = static_cast<HWND>(control.NativeHandle());
    Win32ComponentPeer* peer = Win32ComponentPeerOf(window);
    // A negative kind accepts any peer. The null test must stay first, as the other tests read the
    // peer.
    if (!peer || (kind >= 0 && peer->Kind() != kind) || !::IsWindowEnabled(window) || !peer->IsShown())
        return nullptr;
    return window;
}

void Notify(HWND control, WORD notification)
{
    ::SendMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), notification),
                   reinterpret_cast<LPARAM>(control));
}

}  // namespace

bool UiClick(Component& control)
{
    HWND window = Usable(control, -1);
    if (!window)
        return false;
    ::SendMessageW(window, BM_CLICK, 0, 0);
    return true;
}

bool UiChoose(Component& list, int index, bool doubleClick)
{
    HWND window = Usable(list, -1);
    // Without a usable window there is no peer to ask, and -1 matches none of the kinds tested
    // below.
    const int kind = window ? Win32ComponentPeerOf(window)->Kind() : -1;
    const bool box = kind == kPeerListBox;
    // A double click is taken by list boxes alone; the two drop-down kinds refuse it.
    if (!window || (!box && kind != kPeerDropDownList && kind != kPeerFontList) || (doubleClick && !box))
        return false;
    const LRESULT count = ::SendMessageW(window, box ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
    // Also refuses when the count query fails: that answers -1, and no index from 0 up is below
    // it.
    if (index < 0 || index >= count)
        return false;
    ::SendMessageW(window, box ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Selecting by message sends the parent no notification, so the one a user's choice would
    // cause is sent by hand. It is sent, not posted: the handlers have run when this returns.
    Notify(window, box ? LBN_SELCHANGE : CBN_SELCHANGE);
    // A handler of the selection change may have destroyed the list, so the handle is tested again
    // before the second notification.
    if (doubleClick && ::IsWindow(window))
        Notify(window, LBN_DBLCLK);
    return true;
}

bool UiScroll(Component& bar, int code, int trackPosition)
{
    HWND window = Usable(bar, kPeerScrollBar);
    if (!window)
        return false;
    const bool vertical = (::GetWindowLongW(window, GWL_STYLE) & SBS_VERT) != 0;
    // Codes other than the thumb's pass unchanged and so must equal the Win32 SB_ values. The
    // position travels in 16 bits of the message.
    const WORD scrollCode = code == ScrollCommandEvent::kThumb ? SB_THUMBPOSITION : static_cast<WORD>(code);
    ::SendMessageW(::GetParent(window), vertical ? WM_VSCROLL : WM_HSCROLL,
                   MAKEWPARAM(scrollCode, static_cast<WORD>(trackPosition)), reinterpret_cast<LPARAM>(window));
    return true;
}

bool UiMoveSlider(Component& slider, int value)
{
    HWND window = Usable(slider, kPeerSlider);
    if (!window)
        return false;
    ::SendMessageW(window, TBM_SETPOS, TRUE, value);
    ::SendMessageW(::GetParent(window), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(value)),
                   reinterpret_cast<LPARAM>(window));
    return true;
}
