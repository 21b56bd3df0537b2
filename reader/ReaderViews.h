#pragma once
// The reading views alive in the program (book views and theme previews), newest
// first. A view registers when it is built and unregisters when it is destroyed;
// a preference change that every view must take into account (Two Pages, the
// page-clicking mode) is posted to each registered view as
// EventViewSettingsChanged.

class CommandTarget;

// Adds the view (borrowed: it must unregister before it dies) at the front.
void RegisterReaderView(CommandTarget* view);
// Removes the first entry holding the view; nothing when it is absent.
void UnregisterReaderView(CommandTarget* view);
// Posts EventViewSettingsChanged, with no payload, to every registered view.
void PostViewSettingsChanged();
// The number of registered views.
int ReaderViewCount();
