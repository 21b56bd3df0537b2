#pragma once
// The application's list of open main windows, in the order they opened. The list
// names the windows without owning them; windows add and remove themselves.

class CommandTarget;
class Window;

// A cursor on the list; it must not outlive the entry it stands on, so a walk
// that closes windows takes the next window before closing the current one.
class WindowListIterator {
public:
    WindowListIterator() = default;

private:
    friend class WindowList;
    const void* m_entry = nullptr;
};

class WindowList {
public:
    // The owner (borrowed) hears EventWindowClosed and EventCloseCancelled.
    explicit WindowList(CommandTarget* owner) : m_owner(owner) {}
    WindowList(const WindowList&) = delete;
    WindowList& operator=(const WindowList&) = delete;
    // Frees the entries, not the windows.
    ~WindowList();

    // At the tail when atEnd, else at the head; answers the new count.
    int Add(Window* window, bool atEnd);
    // Unlinks the first entry of the window; answers the count, unchanged when the
    // window is not in the list.
    int Remove(Window* window);
    bool Contains(const Window* window) const;
    // Null when the list is empty.
    Window* First() const;
    Window* Last() const;
    int Count() const { return m_count; }
    CommandTarget* Owner() const { return m_owner; }
    // A new iterator on the head, owned by the caller.
    WindowListIterator* Begin() const;
    // The iterator's window, advancing it; null at the end, and again after it.
    Window* Next(WindowListIterator& iterator) const;

private:
    struct Entry {
        Window* window = nullptr;
        Entry* next = nullptr;
    };

    CommandTarget* m_owner = nullptr;
    int m_count = 0;
    Entry* m_head = nullptr;
    Entry* m_tail = nullptr;
};
