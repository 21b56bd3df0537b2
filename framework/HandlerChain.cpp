#include "framework/HandlerChain.h"

#include "framework/Event.h"
#include "framework/EventHandler.h"

// One walk in progress over a chain, on the walking function's stack. The chain
// keeps a stack of them so its destructor can tell every walk that it has gone.
struct HandlerChain::Walk {
    explicit Walk(HandlerChain& walked) : chain(&walked) { walked.m_walks.push_back(this); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk()
    {
        if (!chain)
            return;
        chain->m_walks.pop_back();
        if (chain->m_walks.empty() && chain->m_hasRemoved)
            chain->SweepRemoved();
    }

    HandlerChain* chain;  // null once the chain was destroyed during the walk
    HandlerChain* continuation = nullptr;
};

HandlerChain::HandlerChain(CommandTarget* parent) : m_parent(parent) {}

HandlerChain::HandlerChain(HandlerChain* owner, Entry* resume)
    : m_resume(resume), m_owner(owner), m_isContinuation(true)
{
}

HandlerChain::~HandlerChain()
{
    for (Walk* walk : m_walks) {
        walk->chain = nullptr;
        if (walk->continuation) {
            walk->continuation->m_owner = nullptr;
            walk->continuation->m_resume = nullptr;
        }
    }
    m_walks.clear();
    Entry* entry = m_first;
    m_first = nullptr;
    while (entry) {
        Entry* next = entry->next;
        if (!entry->removed && entry->owned)
            delete entry->handler;
        delete entry;
        entry = next;
    }
}

void HandlerChain::AddHandler(EventHandler* handler, bool owned)
{
    if (!handler)
        return;
    Entry* entry = new Entry;
    entry->handler = handler;
    entry->owned = owned;
    entry->next = m_first;
    if (m_first)
        m_first->prev = entry;
    m_first = entry;
}

void HandlerChain::RemoveHandler(EventHandler* handler)
{
    if (!handler)
        return;
    Entry* entry = m_first;
    while (entry && (entry->removed || entry->handler != handler))
        entry = entry->next;
    if (!entry)
        return;
    bool owned = entry->owned;
    if (!m_walks.empty()) {
        // A walk may stand on this entry or be about to step onto it.
        entry->removed = true;
        entry->handler = nullptr;
        m_hasRemoved = true;
    } else {
        Unlink(entry);
        delete entry;
    }
    if (owned)
        delete handler;
}

bool HandlerChain::HandleEvent(EventType type, Event* payload)
{
    if (m_isContinuation)
        return m_owner ? m_owner->Dispatch(type, payload, m_resume) : false;
    return Dispatch(type, payload, m_first);
}

void HandlerChain::PostEvent(EventType, Event* payload, int)
{
    delete payload;
}

bool HandlerChain::Dispatch(EventType type, Event* payload, Entry* start)
{
    Walk walk(*this);
    if (type == EventCommand) {
        // A command without a CommandEvent has no id and no state to ask for: it is
        // never enabled, so it never runs.
        CommandEvent* command = AsCommandEvent(payload);
        if (!command)
            return false;
        bool answered = Dispatch(EventUpdateCommand, payload, start);
        if (!walk.chain || !command->enabled)
            return answered;
    }
    for (Entry* entry = start; entry; entry = entry->next) {
        if (entry->removed)
            continue;
        bool handled;
        {
            HandlerChain continuation(this, entry->next);
            walk.continuation = &continuation;
            handled = entry->handler->Handle(type, payload, continuation);
            walk.continuation = nullptr;
        }
        if (!walk.chain)
            return handled;
        if (handled)
            return true;
    }
    CommandTarget* parent = m_parent;
    return parent ? parent->HandleEvent(type, payload) : false;
}

void HandlerChain::Unlink(Entry* entry)
{
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        m_first = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
}

void HandlerChain::SweepRemoved()
{
    m_hasRemoved = false;
    Entry* entry = m_first;
    while (entry) {
        Entry* next = entry->next;
        if (entry->removed) {
            Unlink(entry);
            delete entry;
        }
        entry = next;
    }
}
