#pragma once
// The reading views alive in the program (book views and the paged views of short
// texts), newest first. A view registers when it is built and unregisters when it
// is destroyed; a change that every view must take into account is posted to each
// registered view: the preferences as EventViewSettingsChanged, the reading format
// by its keeper. The shell keeps the program's one list.

#include <vector>

class CommandTarget;
struct ViewPreferences;

class ReaderViewList {
public:
    // Adds the view (borrowed: it must unregister before it dies) at the front.
    void Register(CommandTarget* view);
    // Removes the first entry holding the view; nothing when it is absent.
    void Unregister(CommandTarget* view);
    // Posts EventViewSettingsChanged to every registered view, each with a copy of
    // the preferences (a view that gets none, for want of memory, keeps its own).
    void PostViewSettingsChanged(const ViewPreferences& preferences);
    int Count() const { return static_cast<int>(m_views.size()); }
    // A copy, newest first: a view may come or go while the copy is walked.
    std::vector<CommandTarget*> Views() const { return m_views; }

private:
    std::vector<CommandTarget*> m_views;
};
