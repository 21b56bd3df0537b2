// The UI tests' platform side on the Win32 peers: the thread's message queue.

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
