#pragma once
// What the reading views follow of the reader's preferences: how a click on a
// page turns it and what a selection does. Built in one place from what is
// stored (StoredViewPreferences), handed to a view when it is made and with each
// change (EventViewSettingsChanged), so that no view reads the settings back.

#include "framework/Event.h"

struct ViewPreferences {
    int pageClickingMode = 0;  // the kPageTurn... values of views/ReadingInputHandlers.h
    int selectionAction = 0;
};

// The preferences as they are stored now; the neutral values above for a key
// that is absent or unreadable.
ViewPreferences StoredViewPreferences();

// The payload of EventViewSettingsChanged: the preferences every reading view is
// to follow from now on.
class ViewPreferencesEvent : public Event {
public:
    explicit ViewPreferencesEvent(const ViewPreferences& changed) : preferences(changed) {}

    ViewPreferences preferences;
};
