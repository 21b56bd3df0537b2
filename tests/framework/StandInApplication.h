/*
 * Records what reaches the current application so that a test can check it afterwards.
 * Construction registers the object as the current application. Posted events wait in the test
 * platform's queue until they are pumped, and each one delivered to HandleEvent becomes one entry
 * in received_, in order of delivery.
 */
#pragma once
// A minimal stand-in for the application: the current application while it lives,
// posting through the test platform's queue and writing down every event it receives,
// with what the payload said.

#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/CommandTarget.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "tests/framework/TransferTestPlatform.h"

struct ReceivedEvent {
    EventType type = 0;
    bool hasPayload = false;
    int commandId = -1;        // of a CommandEvent
    std::u16string path;       // of an OpenBookEvent's file
    int index = -1;
    int count = -1;
};

class StandInApplication : public CommandTarget {
public:
    explicit StandInApplication(const char16_t* name = u"Orra Reader") : m_name(name) { SetCurrentApplication(this, &m_name); }
    // The queue is cleared of this target first, so that no later pump can call HandleEvent on a
    // destroyed object.
    ~StandInApplication() override
    {
        TestForgetTarget(this);
        ClearCurrentApplication(this);
    }

    void AddHandler(EventHandler*, bool) override {}
    void RemoveHandler(EventHandler*) override {}
    bool HandleEvent(EventType type, Event* payload) override
    {
        ReceivedEvent received;
        received.type = type;
        received.hasPayload = payload != nullptr;
        if (CommandEvent* command = AsCommandEvent(payload))
            received.commandId = command->id;
        // The event type alone decides the cast, so an event posted under one of these three types
        // must carry an OpenBookEvent or null.
        if (type == EventOpenFile || type == EventSaveFile || type == EventOpenFileAlternate) {
            OpenBookEvent* open = static_cast<OpenBookEvent*>(payload);
            if (open && open->GetFile()) {
                String path;
                open->GetFile()->GetPath(path);
                received.path.assign(path.Data(), path.Length());
            }
            if (open) {
                received.index = open->index;
                received.count = open->count;
            }
        }
        // Stored as copied values, because the pump deletes the payload once this returns.
        received_.push_back(received);
        return true;
    }
    void PostEvent(EventType type, Event* payload, int) override { TestPostEvent(this, type, payload); }

    std::vector<ReceivedEvent> received_;

private:
    String m_name;
};
