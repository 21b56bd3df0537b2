// The UI tests' platform side on the Win32 peers: the thread's message queue.

#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32WindowPeer.h"
#include "tests/framework/ui/UiTestCommon.h"
#include "tests/platform/win32/Win32UiDriver.h"

void UiPlatformSetUp()
{
    Win32ResetQueue();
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
