#pragma once
// Remembers which books were open when the program last ended. The list is saved
// once per run, when the program is asked to quit or when the last window is
// closed by hand (a quit that a window calls off undoes that save), and read back (and deleted) at start: those books reopen as one
// batch, in the reverse of the order they were stored in; the list is stored from
// the front window back, so the front window opens last and is in front again;
// when none is reopened
// (none was stored, or every one failed to open) the introduction book opens
// instead. An older form of the keys ("MRU.OpenWindow...") is read when the
// current one is absent and deleted.
//
// Until that save the list on disk follows the windows, rewritten in the same
// order each time a book's window shows or closes, so a program that is killed
// (or crashes, or loses power) reopens what it had open.

#include <vector>

#include "framework/EventHandler.h"

class Application;
class Window;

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
    // Writes the list of open books now, as SaveOpenWindows stores it, leaving out
    // the window that is closing (null for none). Does not count as the save of the
    // run, and does nothing once that save is made: the windows then closing must
    // not shrink the list saved for the next start.
    void WriteOpenWindows(const Window* closing);

private:
    void StoreOpenWindows(const Window* closing);
    // The window of a WindowEvent payload goes to the front of the stacking order.
    void ToFront(const Event* payload);
    // The application's windows, the front one first.
    std::vector<Window*> FrontToBack();

    Application& m_owner;
    bool m_saved = false;
    // Books of the last exit were sent and none has shown a window yet.
    bool m_restoring = false;
    // The windows in the order they last came to the front, the front one first;
    // only compared, never followed, since a window may be gone.
    std::vector<const Window*> m_front;
};
