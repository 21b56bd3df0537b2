#pragma once
// One link of a handler chain. A class that takes events carries an EventHandler
// part beside its main base and adds it to a target's chain.

#include "framework/EventTypes.h"

class CommandTarget;
class Event;

class EventHandler {
public:
    virtual ~EventHandler() = default;
    // Answers whether the event was handled, which ends the walk. The continuation
    // stands for the rest of the walk (the later handlers, then the parents): a
    // handler that sends the event to it lets them act first. The continuation lives
    // only during this call.
    virtual bool Handle(EventType type, Event* payload, CommandTarget& continuation) = 0;
};
