/*
 * Holds posted events and calls in one process-wide queue, so both kinds keep their common posting
 * order. Delivery takes an entry off the front before running it, which lets handlers post, pump
 * or forget targets themselves. A target must be forgotten before it dies, because entries hold
 * plain pointers to it.
 */
#include "platform/headless/HeadlessEventQueue.h"

#include <deque>
#include <vector>

#include "framework/CommandTarget.h"
#include "framework/Event.h"

namespace {

// A non-null call marks a queued call; type and payload are then unused.
struct PostedEvent {
    CommandTarget* target;
    EventType type;
    Event* payload;
    void (*call)(CommandTarget& target);
};

std::deque<PostedEvent>& Queue()
{
    static std::deque<PostedEvent> queue;
    return queue;
}

}  // namespace

void HeadlessPostEvent(CommandTarget* target, EventType type, Event* payload)
{
    if (!target) {
        delete payload;
        return;
    }
    Queue().push_back({target, type, payload, nullptr});
}

void HeadlessPostCall(CommandTarget* target, void (*call)(CommandTarget& target))
{
    if (target && call)
        Queue().push_back({target, 0, nullptr, call});
}

bool HeadlessDeliverNext()
{
    std::deque<PostedEvent>& queue = Queue();
    if (queue.empty())
        return false;
    // The entry is copied and removed first because the handler may change the queue. The target
    // is not touched after its handler returns, only the payload is.
    PostedEvent posted = queue.front();
    queue.pop_front();
    if (posted.call)
        posted.call(*posted.target);
    else
        posted.target->HandleEvent(posted.type, posted.payload);
    delete posted.payload;
    return true;
}

int HeadlessPumpEvents(int limit)
{
    int delivered = 0;
    while (delivered < limit && HeadlessDeliverNext())
        ++delivered;
    return delivered;
}

int HeadlessPendingEventCount()
{
    return int(Queue().size());
}

void HeadlessForgetTarget(CommandTarget* target)
{
    // The payloads are deleted only once the queue is consistent again: deleting one
    // may end another target (a dialog result owns its dialog), which forgets its
    // own events in turn.
    std::deque<PostedEvent>& queue = Queue();
    std::vector<Event*> forgotten;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->target == target) {
            forgotten.push_back(it->payload);
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    for (Event* payload : forgotten)
        delete payload;
}

void HeadlessDiscardEvents()
{
    std::deque<PostedEvent>& queue = Queue();
    // Each payload leaves the queue before it is deleted, and the front is read afresh each time,
    // since a destructor may remove further entries.
    while (!queue.empty()) {
        Event* payload = queue.front().payload;
        queue.pop_front();
        delete payload;
    }
}
