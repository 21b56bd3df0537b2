#pragma once
// The root of every object that takes events: the application and every component.
// Sending (HandleEvent) runs the target's handler chain at once and the caller keeps
// the payload; posting (PostEvent) hands a heap payload to the platform, which
// delivers it later on this target and then deletes it.

#include "framework/EventTypes.h"

class Event;
class EventHandler;

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // A handler added as owned is deleted by the chain when removed or when the
    // chain goes; one added as not owned must be removed by its owner first.
    virtual void AddHandler(EventHandler* handler, bool owned) = 0;
    virtual void RemoveHandler(EventHandler* handler) = 0;
    // Handled or not; the payload may be null and stays the caller's.
    virtual bool HandleEvent(EventType type, Event* payload) = 0;
    // Takes ownership of the payload (heap-allocated, may be null) in every case,
    // also when the event can never be delivered.
    virtual void PostEvent(EventType type, Event* payload, int mode) = 0;
    // Sends EventCommand with a fresh disabled CommandEvent of this id; answers
    // what the send answered.
    virtual bool FireAction(int commandId);
    // Posts EventCommand with a heap CommandEvent of this id, or with no payload
    // when it cannot be allocated.
    virtual void PostAction(int commandId, int mode);
};
