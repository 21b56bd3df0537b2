// The UI tests' platform side on the headless peers.

#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "tests/framework/ui/UiTestCommon.h"

void UiPlatformSetUp()
{
    HeadlessDiscardEvents();
    HeadlessUiReset();
    HeadlessSystemReset();
}

void UiPlatformTearDown()
{
    HeadlessDiscardEvents();
    HeadlessUiReset();
}

void UiPumpEvents()
{
    HeadlessPumpEvents();
}

Size UiScreenSize()
{
    return Size(HeadlessWindowPeer::kScreenWidth, HeadlessWindowPeer::kScreenHeight);
}
