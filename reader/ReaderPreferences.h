#pragma once
// The choices of the Preferences dialog: what it starts from and, when it ends,
// what it gives back to the application in its result (EventPreferencesResult).

#include "framework/Event.h"

struct ReaderPreferences {
    int pageClickingMode = 0;
    bool lastPageClickingMode = true;
    int selectionAction = 0;
    int languageIndex = 0;
};

// How the dialog ended and the choices it held then; only an OK result is taken.
class PreferencesResultEvent : public DialogResultEvent {
public:
    PreferencesResultEvent(int resultValue, CommandTarget* dialog, const ReaderPreferences& choices)
        : DialogResultEvent(resultValue, dialog), chosen(choices)
    {
    }

    ReaderPreferences chosen;
};
