#pragma once
// What the UI tests share on every platform: a fixture that starts every test on
// fresh platform state (UiTestPlatform*.cpp: the headless peers' state, or the
// Win32 message queue), a panel and a native control, and small handlers that
// answer command states, record what reaches them or run a test's code.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "foundation/String.h"
#include "framework/MruList.h"
#include "framework/ui/Application.h"
#include "framework/ui/Container.h"
#include "framework/ui/Window.h"

inline WindowDescription MakeDescription(const char* name, u32 kind, bool hasColor = false)
{
    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "%s", name);
    description.kind = kind;
    description.maximizable = description.resizable = description.liveResize = kind == kWindowMain;
    description.hasColor = hasColor ? 1 : 0;
    description.red = description.green = description.blue = 64;
    return description;
}

// A framework-drawn panel; add it to its parent after making it.
class TestPanel : public Container {
public:
    TestPanel(int id, Component* parent) : Container(id, CreateComponentPeer(id, kPeerPanel, this, parent), parent) {}
};

// A native push button as the component sees it: a plain Component.
class TestControl : public Component {
public:
    TestControl(int id, Component* parent)
        : Component(id, CreateComponentPeer(id, kPeerPushButton, this, parent), parent)
    {
    }
};

// Runs the test's function for every event; answers what it answers.
class FunctionHandler : public EventHandler {
public:
    explicit FunctionHandler(std::function<bool(EventType, Event*)> function) : m_function(std::move(function)) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override { return m_function(type, payload); }

private:
    std::function<bool(EventType, Event*)> m_function;
};

// Answers EventUpdateCommand for one id with the given state, and counts the runs of
// the command.
class CommandAnswer : public EventHandler {
public:
    CommandAnswer(int id, bool enabled, bool checked = false) : m_id(id), m_enabled(enabled), m_checked(checked) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != m_id)
            return false;
        if (type == EventUpdateCommand) {
            command->enabled = m_enabled;
            command->checked = m_checked;
            return true;
        }
        if (type == EventCommand) {
            ++runs;
            return true;
        }
        return false;
    }

    int runs = 0;

private:
    int m_id;
    bool m_enabled;
    bool m_checked;
};

// Writes down the type of every event it sees and lets it pass.
class EventRecorder : public EventHandler {
public:
    bool Handle(EventType type, Event*, CommandTarget&) override
    {
        types.push_back(type);
        return false;
    }
    int Count(EventType type) const
    {
        int count = 0;
        for (EventType seen : types)
            count += seen == type;
        return count;
    }

    std::vector<EventType> types;
};

// The platform's side of the fixture: back to a fresh state before a test (posted
// events dropped with their payloads, the platform's own state reset) and after it.
void UiPlatformSetUp();
void UiPlatformTearDown();
// Delivers the events posted so far, and what they post in turn, until none is
// left; answers how many.
int UiPumpEvents();
// Posted events waiting for delivery.
int UiPendingEventCount();
// The quits a handler allowed since the test began, and the last one's exit code.
int UiQuitRequests();
int UiLastExitCode();
// The user's actions on a control, as its platform delivers them; each answers
// false when the control cannot take it (disabled, hidden, no such row).
bool UiClick(Component& control);
bool UiChoose(Component& list, int index, bool doubleClick = false);
// A ScrollCommandEvent code; the track position for kThumb.
bool UiScroll(Component& bar, int code, int trackPosition = 0);
bool UiMoveSlider(Component& slider, int value);
// Whether a modal dialog keeps the window from taking input.
bool UiIsBlocked(Window& window);
// The size of the screen a full-screen window covers.
Size UiScreenSize();

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { UiPlatformSetUp(); }
    void TearDown() override { UiPlatformTearDown(); }
};

// A running application on the headless peers, with an empty recent-files list.
class AppTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        app.reset(new Application(nullptr, String(u"Orra Reader"), String(u"1.0"), FourCC('L', 'M', 'R', 'R'),
                                  CloseOrder::LastWindow));
        MruList::Clear();
    }
    void TearDown() override
    {
        app.reset();
        UiTest::TearDown();
    }

    std::unique_ptr<Application> app;
};
