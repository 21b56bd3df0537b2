#pragma once
// Remembers which books were open when the program last ended. The list is
// written once per run, when the program is asked to quit or when the last
// window is closed by hand, and read back (and deleted) at start: those books
// reopen as one batch, in the reverse of the order they were stored in; when
// none is reopened the introduction book opens instead. An older form of the
// keys ("MRU.OpenWindow...") is read when the current one is absent and deleted.

#include "framework/EventHandler.h"

class Application;

class WindowStateKeeper final : public EventHandler {
public:
    // No more paths than this are read back, whatever count the settings hold.
    static constexpr int kMaxStoredWindows = 256;

    explicit WindowStateKeeper(Application& owner) : m_owner(owner) {}

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    // Answers the number of books sent to the open queue.
    int RestoreOpenWindows();
    // Once per run; later calls do nothing.
    void SaveOpenWindows();

private:
    Application& m_owner;
    bool m_saved = false;
};
