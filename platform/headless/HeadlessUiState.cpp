/*
 * Holds the shared UI state and runs timers on a simulated clock. A started timer waits in a
 * process-wide list until HeadlessAdvanceTime moves the clock, which calls the owners' HandleEvent
 * in order of due time, on the caller's stack. The list keeps plain pointers, so a timer must be
 * stopped before its peer or owner is destroyed.
 */
#include "platform/headless/HeadlessUiState.h"

#include "framework/ui/Component.h"
#include "platform/headless/HeadlessSystemPeer.h"

namespace {

struct Timer {
    PlatformPeer* peer = nullptr;
    Component* owner = nullptr;
    int id = 0;
    unsigned long long period = 0;
    unsigned long long due = 0;
};

std::vector<Timer>& Timers()
{
    static std::vector<Timer> timers;
    return timers;
}

// The shortest period Windows runs a timer at.
constexpr unsigned long long kMinimumPeriod = 10;

}  // namespace

HeadlessUiState& HeadlessUi()
{
    static HeadlessUiState state;
    return state;
}

void HeadlessUiReset()
{
    HeadlessUiState& state = HeadlessUi();
    // The clock is carried over because timers survive a reset and their due times are measured
    // against it; set back to 0, it would leave them waiting far too long.
    unsigned long long now = state.now;
    int applicationPeers = state.applicationPeers;
    int dropTargets = state.dropTargets;
    state = HeadlessUiState();
    state.now = now;
    state.applicationPeers = applicationPeers;
    state.dropTargets = dropTargets;
}

void HeadlessStartTimer(PlatformPeer* peer, Component* owner, int timerId, int period)
{
    // A peer has one timer per id: starting it again drops the old one and counts the new period
    // from now.
    HeadlessStopTimer(peer, timerId);
    Timer timer;
    timer.peer = peer;
    timer.owner = owner;
    timer.id = timerId;
    // The sign is tested before the cast, which would turn -1 into a huge period. A period of 5
    // becomes 10, so a timer started at 100 is due at 110.
    timer.period = period > 0 && static_cast<unsigned long long>(period) > kMinimumPeriod
                       ? static_cast<unsigned long long>(period)
                       : kMinimumPeriod;
    timer.due = HeadlessUi().now + timer.period;
    Timers().push_back(timer);
}

void HeadlessStopTimer(PlatformPeer* peer, int timerId)
{
    std::vector<Timer>& timers = Timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->peer == peer && it->id == timerId) {
            timers.erase(it);
            return;
        }
    }
}

void HeadlessStopAllTimers(PlatformPeer* peer)
{
    std::vector<Timer>& timers = Timers();
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->peer == peer)
            it = timers.erase(it);
        else
            ++it;
    }
}

int HeadlessTimerCount()
{
    return int(Timers().size());
}

bool HeadlessHasTimer(const PlatformPeer* peer, int timerId)
{
    for (const Timer& timer : Timers()) {
        if (timer.peer == peer && timer.id == timerId)
            return true;
    }
    return false;
}

void HeadlessAdvanceTime(u32 milliseconds)
{
    HeadlessUiState& state = HeadlessUi();
    unsigned long long end = state.now + milliseconds;
    for (;;) {
        // The earliest tick due by the end; the vector may change under every tick
        // (handlers start, stop and delete), so it is searched afresh each time.
        std::vector<Timer>& timers = Timers();
        Timer* next = nullptr;
        for (Timer& timer : timers) {
            // Strictly less, so of timers due together the one earlier in the list goes first.
            if (timer.due <= end && (!next || timer.due < next->due))
                next = &timer;
        }
        if (!next)
            break;
        // The handler sees the time of its own tick, so a timer it starts can still fire within
        // this advance. With a period of 10 from 0, advancing by 25 ticks at 10 and 20 and ends at
        // 25.
        state.now = next->due;
        next->due += next->period;
        // Copied out before the call, since a handler that starts or stops timers can leave next
        // dangling.
        PlatformPeer* peer = next->peer;
        Component* owner = next->owner;
        EventType type = EventType(next->id);
        // A peer that is not shown misses this tick for good, as the due time has already moved
        // on.
        if (peer->IsShown())
            owner->HandleEvent(type, nullptr);
    }
    state.now = end;
    // Added after the ticks, so the handlers still read the tick count from before the advance.
    HeadlessSystem().tickCount += milliseconds;
}

void HeadlessScriptPopupChoice(int commandId)
{
    HeadlessUi().popupChoices.push_back(commandId);
}
