#include "reader/ReaderViews.h"

#include <algorithm>
#include <new>

#include "framework/CommandTarget.h"
#include "reader/ReaderEvents.h"
#include "reader/ViewPreferences.h"

void ReaderViewList::Register(CommandTarget* view)
{
    if (view)
        m_views.insert(m_views.begin(), view);
}

void ReaderViewList::Unregister(CommandTarget* view)
{
    auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found != m_views.end())
        m_views.erase(found);
}

void ReaderViewList::PostViewSettingsChanged(const ViewPreferences& preferences)
{
    // A copy: nothing posted runs now, but a view may come or go in a later call.
    std::vector<CommandTarget*> views = m_views;
    for (CommandTarget* view : views) {
        if (ViewPreferencesEvent* event = new (std::nothrow) ViewPreferencesEvent(preferences))
            view->PostEvent(EventViewSettingsChanged, event, kPostNormal);
    }
}
