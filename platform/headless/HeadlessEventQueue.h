#pragma once
// The headless stand-in for the thread's message queue: posted events wait here
// until a test (or a headless run loop) pumps them. Delivery sends each event to
// its target with HandleEvent, in posting order, then deletes the payload, whether
// or not a handler took it.

#include "framework/EventTypes.h"

class CommandTarget;
class Event;

// Takes ownership of the payload (may be null). A null target deletes it at once.
void HeadlessPostEvent(CommandTarget* target, EventType type, Event* payload);
// Queues a call on the target in turn with the events, for what the platform
// queues that is no event of the framework (a message a peer answers itself); it
// is forgotten with the target's events.
void HeadlessPostCall(CommandTarget* target, void (*call)(CommandTarget& target));
// Delivers the oldest waiting event; false when none waits.
bool HeadlessDeliverNext();
// Delivers until the queue is empty, including events posted during delivery, and
// answers how many were delivered. Stops after limit deliveries so a handler that
// re-posts forever cannot hang a test.
int HeadlessPumpEvents(int limit = 100000);
int HeadlessPendingEventCount();
// A target that goes away: its waiting events are never delivered, and their
// payloads are deleted.
void HeadlessForgetTarget(CommandTarget* target);
// Deletes every waiting payload undelivered.
void HeadlessDiscardEvents();
