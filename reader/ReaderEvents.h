#pragma once
// The reader's own event types, 50 to 123 and 130 to 132 (the framework's are 1
// to 34, in framework/EventTypes.h). Timer ids and the ids of dialogs and alerts
// double as event types: a timer tick arrives as an event typed by its id, and a
// dialog's result or an alert's answer is posted as an event typed by the
// dialog's or alert's id.

#include "framework/EventTypes.h"

enum : EventType {
    EventReadErrorAnswer = 50,
    EventBookmarksChanged = 54,
    EventSelectionAction = 55,
    EventNoteClicked = 56,
    EventLookUpWord = 57,
    EventCloseReferenceWindows = 58,
    EventReferenceHistoryChanged = 59,
    EventLookUpPromptAnswer = 60,
    EventAutoScrollTick = 62,
    // 67 is the ThemeManager's EventThemeChanged (themes/ThemeManager.h).
    EventPenColorsChanged = 68,
    EventViewSettingsChanged = 69,
    EventReaderWindowActivated = 73,
    EventReaderWindowClosing = 74,
    EventReferenceWindowActivated = 75,
    EventReferenceWindowClosing = 76,
    EventRestoreSession = 77,
    EventSaveSession = 78,
    EventOpenQueueNext = 80,
    EventOpenQueueOpened = 82,
    EventOpenQueueDone = 83,
    EventOpenQueueClear = 84,
    EventPaginateStep = 85,
    EventSelectionDragTimer = 86,
    EventListItemChosen = 88,
    EventGoToPage = 89,
    EventAnnotateAt = 90,
    EventOpenNoteEditor = 91,
    EventNoteRemoved = 92,
    EventShowNote = 93,
    EventSliderHoverTimer = 94,
    EventBatteryTimer = 95,
    EventDeleteBookFile = 96,
    EventContentsResult = 100,
    EventBookmarkChooserResult = 101,
    EventNotesDialogResult = 102,
    EventRemoveNoteAnswer = 103,
    EventLinkedTextWindowResult = 105,
    EventFindResult = 106,
    EventInfoDialogResult = 107,
    EventGoToPageDialogResult = 109,
    EventPreferencesResult = 110,
    EventSaveThemeResult = 111,
    EventThemeEditorAnswer1 = 112,
    EventThemeEditorAnswer2 = 113,
    EventThemeEditorAnswer3 = 114,
    EventPenColorsAnswer = 115,
    EventRemoveBookAnswer = 116,
    EventViewImageResult = 118,
    EventAutoScrollSettingsResult = 119,
    EventBookViewInfoAnswer = 120,
    EventNextPageNeeded = 123,
    // The book view's timer that writes the reading position once the reader has
    // stayed on a page; only the timer sends it.
    EventReadingRestTimer = 130,
    // A reader or reference window came to the front; its payload is a
    // WindowEvent. The window state keeper follows the stacking order with it, so
    // that the front window of the last exit comes back in front.
    EventMainWindowToFront = 131,
    // Posted by a book view to itself when its book data had to be set aside as it
    // opened, so that the reader is told once the window shows.
    EventBookDataSetAside = 132,
    // Posted to the application, without payload, when a page of text is first
    // painted: the start-up work the first page does not need follows it.
    EventFirstPageShown = 133,
};
