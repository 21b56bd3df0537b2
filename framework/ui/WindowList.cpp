/*
 * Keeps a singly linked list in which adding and removing update head, tail and count together,
 * while a walk passes the current entry along in the caller's iterator.
 */
#include "framework/ui/WindowList.h"

WindowList::~WindowList()
{
    Entry* entry = m_head;
    while (entry) {
        Entry* next = entry->next;
        delete entry;
        entry = next;
    }
}

int WindowList::Add(Window* window, bool atEnd)
{
    if (!window)
        return m_count;
    Entry* entry = new Entry;
    entry->window = window;
    if (!m_head) {
        m_head = m_tail = entry;
    } else if (atEnd) {
        m_tail->next = entry;
        m_tail = entry;
    } else {
        entry->next = m_head;
        m_head = entry;
    }
    return ++m_count;
}

int WindowList::Remove(Window* window)
{
    Entry* previous = nullptr;
    Entry* entry = m_head;
    while (entry && entry->window != window) {
        previous = entry;
        entry = entry->next;
    }
    if (!entry)
        return m_count;
    if (previous)
        previous->next = entry->next;
    else
        m_head = entry->next;
    // Taking out the last entry moves the tail back to its predecessor, or to null if it was the
    // only one, so the next append cannot link onto a freed entry.
    if (m_tail == entry)
        m_tail = previous;
    delete entry;
    return --m_count;
}

bool WindowList::Contains(const Window* window) const
{
    for (Entry* entry = m_head; entry; entry = entry->next) {
        if (entry->window == window)
            return true;
    }
    return false;
}

Window* WindowList::First() const
{
    return m_head ? m_head->window : nullptr;
}

Window* WindowList::Last() const
{
    return m_tail ? m_tail->window : nullptr;
}

WindowListIterator* WindowList::Begin() const
{
    WindowListIterator* iterator = new WindowListIterator;
    iterator->m_entry = m_head;
    return iterator;
}

Window* WindowList::Next(WindowListIterator& iterator) const
{
    const Entry* entry = static_cast<const Entry*>(iterator.m_entry);
    if (!entry)
        return nullptr;
    // Advancing before the window is handed out lets the caller remove that window and walk on;
    // removing the one after it would leave the iterator on a freed entry.
    iterator.m_entry = entry->next;
    return entry->window;
}
