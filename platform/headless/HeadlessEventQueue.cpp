#include "platform/headless/HeadlessEventQueue.h"

#include <deque>

#include "framework/CommandTarget.h"
#include "framework/Event.h"

namespace {

struct PostedEvent {
    CommandTarget* target;
    EventType type;
    Event* payload;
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
    Queue().push_back({target, type, payload});
}

bool HeadlessDeliverNext()
{
    std::deque<PostedEvent>& queue = Queue();
    if (queue.empty())
        return false;
    PostedEvent posted = queue.front();
    queue.pop_front();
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
    std::deque<PostedEvent>& queue = Queue();
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->target == target) {
            delete it->payload;
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
}

void HeadlessDiscardEvents()
{
    std::deque<PostedEvent>& queue = Queue();
    while (!queue.empty()) {
        Event* payload = queue.front().payload;
        queue.pop_front();
        delete payload;
    }
}
