#pragma once
// The UI tests' shared pieces (UiTestCommon.h) with the headless peers' view: what
// a test of the headless build reads back from the peers.

#include "platform/headless/HeadlessComponentPeer.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "tests/framework/ui/UiTestCommon.h"
