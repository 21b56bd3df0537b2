#include "reader/ReaderViews.h"

#include <algorithm>
#include <vector>

#include "framework/CommandTarget.h"
#include "reader/ReaderEvents.h"

namespace {

// One program, one thread: the list is process-wide, as the views it names are.
std::vector<CommandTarget*>& Views()
{
    static std::vector<CommandTarget*> s_views;
    return s_views;
}

}  // namespace

void RegisterReaderView(CommandTarget* view)
{
    if (view)
        Views().insert(Views().begin(), view);
}

void UnregisterReaderView(CommandTarget* view)
{
    std::vector<CommandTarget*>& views = Views();
    auto found = std::find(views.begin(), views.end(), view);
    if (found != views.end())
        views.erase(found);
}

void PostViewSettingsChanged()
{
    // A copy: nothing posted runs now, but a view may come or go in a later call.
    std::vector<CommandTarget*> views = Views();
    for (CommandTarget* view : views)
        view->PostEvent(EventViewSettingsChanged, nullptr, kPostNormal);
}

int ReaderViewCount()
{
    return static_cast<int>(Views().size());
}
