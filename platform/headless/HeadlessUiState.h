#pragma once
// The process-wide state behind the headless component, window, menu and
// application peers: a virtual clock that drives the timers (a test advances it;
// nothing reads a real clock), the keyboard focus and mouse capture, the choices a
// test scripts for popup menus, whether the platform's drag and drop is up, and
// what the program did that a test reads back.

#include <deque>
#include <string>
#include <vector>

#include "foundation/Types.h"

class Component;
class PlatformPeer;

struct HeadlessShownPopupItem {
    std::u16string label;  // empty for a separator
    int commandId = 0;
    bool separator = false;
    bool enabled = false;
    bool checked = false;
};

struct HeadlessUiState {
    unsigned long long now = 0;  // virtual milliseconds
    PlatformPeer* focused = nullptr;
    PlatformPeer* capture = nullptr;
    std::deque<int> popupChoices;  // command ids the "user" picks, oldest first
    std::vector<std::vector<HeadlessShownPopupItem>> shownPopups;
    int applicationPeers = 0;  // drag and drop is up while one lives
    int dropTargets = 0;       // registered now
    // Drop targets revoked after the platform's drag and drop had ended: the fault
    // of a window outliving the application peer.
    int lateDropTargetRevokes = 0;
    int quitRequests = 0;  // quits that a handler allowed
    // Dialogs without owner that show now: the main windows stay blocked while any does.
    int blockingDialogs = 0;
    int lastExitCode = 0;
};

HeadlessUiState& HeadlessUi();
// Back to a fresh state; the timers of live peers are kept.
void HeadlessUiReset();

// Advances the virtual clock (and the system tick count) by the milliseconds,
// sending every tick that falls due in order. A timer ticks every period from the
// moment it was set, and only while its element is visible; a tick that finds it
// hidden is lost, as on Windows.
void HeadlessAdvanceTime(u32 milliseconds);
// How many timers run now, and whether this element runs that id.
int HeadlessTimerCount();
bool HeadlessHasTimer(const PlatformPeer* peer, int timerId);

// The timers the headless peers start and stop.
void HeadlessStartTimer(PlatformPeer* peer, Component* owner, int timerId, int period);
void HeadlessStopTimer(PlatformPeer* peer, int timerId);
void HeadlessStopAllTimers(PlatformPeer* peer);

// Queues the command id the user picks in the next popup menu (0 cancels it).
void HeadlessScriptPopupChoice(int commandId);
