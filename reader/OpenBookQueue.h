#pragma once
// The one road by which every book opens. The Open dialog, the command line, a
// drop, the recent files, the books of the last exit and the introduction book
// all end in EventOpenFile; the queue collects the files of a batch and, at the
// last one, opens them one after another: an already open book comes to the
// front, a missing or unreadable file gets its alert, anything else gets a
// ReaderWindow (a reference book a reference window) and joins the recent files.
//
// Files that arrive while the queue is busy (an alert is up, or a batch is being
// opened) are queued all the same and opened in their turn; the busy flag only
// keeps the opening from being entered twice. Books open in a loop, not by events
// that call each other, so a long batch needs no deep stack; only an alert's
// answer (EventOpenQueueDone, posted by the alert) resumes the loop later.

#include "framework/EventHandler.h"

class Application;
class Book;
class File;
class OpenBookEvent;
class ReaderShell;

class OpenBookQueue final : public EventHandler {
public:
    // Both borrowed: the shell makes the reference windows and is given to the
    // reader windows.
    OpenBookQueue(Application& owner, ReaderShell& shell) : m_owner(owner), m_shell(shell) {}
    OpenBookQueue(const OpenBookQueue&) = delete;
    OpenBookQueue& operator=(const OpenBookQueue&) = delete;
    // Frees every entry left, with its File and Book.
    ~OpenBookQueue() override;

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    int Count() const;
    bool IsBusy() const { return m_busy; }

private:
    struct Entry {
        File* file = nullptr;  // owned
        Book* book = nullptr;  // owned until a window takes it
        Entry* next = nullptr;
    };

    void Enqueue(OpenBookEvent* event);
    // Opens heads until the queue is empty or an alert waits for its answer.
    void OpenNext();
    // The head's fate: true when it is finished with (the loop drops it and goes
    // on), false when an alert now waits.
    bool OpenHead();
    bool OnOpened();
    void DropHead();
    void Clear();
    // Answers whether the alert is up (its answer then resumes the queue).
    bool ShowOpenAlert(int textId, int detailId, bool withStoreAddress);

    Application& m_owner;
    ReaderShell& m_shell;
    Entry* m_head = nullptr;
    Entry* m_tail = nullptr;
    bool m_busy = false;     // from the first head opened until the queue runs empty
    bool m_opening = false;  // inside OpenNext: keeps it from being entered again
    bool m_waiting = false;  // an alert of the head is up
};
