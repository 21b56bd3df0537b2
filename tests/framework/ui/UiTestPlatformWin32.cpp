// The UI tests' platform side on the Win32 peers: the thread's message queue.

#include <windows.h>

#include "tests/framework/ui/UiTestCommon.h"
#include "tests/platform/win32/Win32UiDriver.h"

void UiPlatformSetUp()
{
    Win32ResetQueue();
}

void UiPlatformTearDown()
{
    Win32ResetQueue();
}

void UiPumpEvents()
{
    Win32PumpUntilIdle();
}

Size UiScreenSize()
{
    return Size(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}
