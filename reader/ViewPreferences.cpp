/*
 * Starts from the struct's own defaults and lets each stored value overwrite its field, so an
 * unread key keeps its default.
 */
#include "reader/ViewPreferences.h"

#include "foundation/String.h"
#include "framework/Settings.h"
#include "reader/ReaderSettingKeys.h"

ViewPreferences StoredViewPreferences()
{
    ViewPreferences preferences;
    Settings::GetInt(String(kPageClickingModeKey), preferences.pageClickingMode);
    Settings::GetInt(String(kSelectionActionKey), preferences.selectionAction);
    return preferences;
}
