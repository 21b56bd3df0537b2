// The UI tests' platform side on the headless peers.

#include "platform/headless/HeadlessControlPeer.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "tests/framework/ui/UiTestCommon.h"

// Queued events go first, so none from an earlier test can be delivered onto the state that the
// two resets prepare.
void UiPlatformSetUp()
{
    HeadlessDiscardEvents();
    HeadlessUiReset();
    HeadlessSystemReset();
}

// Leaves out the system reset that the set-up does: system state stays as the test left it until
// the next set-up.
void UiPlatformTearDown()
{
    HeadlessDiscardEvents();
    HeadlessUiReset();
}

int UiPumpEvents()
{
    return HeadlessPumpEvents();
}

int UiPendingEventCount()
{
    return HeadlessPendingEventCount();
}

bool UiIsBlocked(Window& window)
{
    // A window without a headless peer counts as not blocked.
    HeadlessWindowPeer* peer = HeadlessPeerOf(window);
    return peer && peer->IsBlocked();
}

Size UiScreenSize()
{
    return HeadlessSystem().screen;
}

int UiQuitRequests()
{
    // The count lives in the shared headless UI state, so a test must read it before the tear-down
    // resets that.
    return HeadlessUi().quitRequests;
}

int UiLastExitCode()
{
    return HeadlessUi().lastExitCode;
}

bool UiClick(Component& control)
{
    return HeadlessClick(control);
}

bool UiChoose(Component& list, int index, bool doubleClick)
{
    return HeadlessChoose(list, index, doubleClick);
}

bool UiScroll(Component& bar, int code, int trackPosition)
{
    return HeadlessScroll(bar, code, trackPosition);
}

bool UiMoveSlider(Component& slider, int value)
{
    return HeadlessMoveSlider(slider, value);
}
