#pragma once
// The ordered handlers of one command target, newest first, and the parent chain
// that gets what they leave unhandled. Before a command runs, the chain asks
// EventUpdateCommand along the same path; a command nobody enables does not run.
//
// Handlers may add or remove handlers, and even delete the chain's owner (a window
// closing from its own handler), while a walk is in progress: removed entries are
// only unlinked once no walk of this chain is running, and a walk whose chain was
// destroyed under it stops at once without touching the chain again.

#include <vector>

#include "framework/CommandTarget.h"

class HandlerChain : public CommandTarget {
public:
    // The parent (borrowed, may be null) must outlive the chain.
    explicit HandlerChain(CommandTarget* parent);
    HandlerChain(const HandlerChain&) = delete;
    HandlerChain& operator=(const HandlerChain&) = delete;
    // Deletes the handlers added as owned.
    ~HandlerChain() override;

    // The handler added last is asked first.
    void AddHandler(EventHandler* handler, bool owned) override;
    // Removes the newest entry holding the handler and deletes the handler when it
    // was added as owned (also when it is the handler now running); nothing when
    // the handler is not in the chain.
    void RemoveHandler(EventHandler* handler) override;
    bool HandleEvent(EventType type, Event* payload) override;
    // A chain is no place to queue events: the payload is deleted undelivered.
    void PostEvent(EventType type, Event* payload, int mode) override;

    CommandTarget* Parent() const { return m_parent; }

private:
    struct Entry {
        EventHandler* handler = nullptr;
        bool owned = false;
        bool removed = false;
        Entry* next = nullptr;
        Entry* prev = nullptr;
    };
    struct Walk;

    // A continuation: a chain of its own that resumes the owner's walk at resume.
    HandlerChain(HandlerChain* owner, Entry* resume);

    bool Dispatch(EventType type, Event* payload, Entry* start);
    void Unlink(Entry* entry);
    void SweepRemoved();

    Entry* m_first = nullptr;
    CommandTarget* m_parent = nullptr;
    Entry* m_resume = nullptr;
    HandlerChain* m_owner = nullptr;  // null once the owner was destroyed
    bool m_isContinuation = false;
    std::vector<Walk*> m_walks;  // the walks in progress, innermost last
    bool m_hasRemoved = false;
};
