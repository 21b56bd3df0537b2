#pragma once
// The payloads the reading views send about what the reader did on a page: a link
// followed (EventLinkActivated), a finished selection (EventSelectionAction) and a
// click on a note (EventNoteClicked). All three are sent, so they live on the
// sender's stack and the receiver must not keep them.

#include "foundation/Types.h"
#include "framework/Event.h"

struct BookLink;

class LinkActivatedEvent : public Event {
public:
    // The link is borrowed: the sender frees it after the send returns.
    explicit LinkActivatedEvent(BookLink* activated) : link(activated) {}

    BookLink* link = nullptr;
};

class SelectionEvent : public Event {
public:
    SelectionEvent(u32 selectionStart, u32 selectionEnd, Point releasePoint, int selectionAction)
        : start(selectionStart), end(selectionEnd), point(releasePoint), action(selectionAction)
    {
    }

    u32 start = 0;
    u32 end = 0;    // exclusive: the offset after the last selected character
    Point point;    // the release point as the mouse event carried it (screen)
    int action = 0; // a SelectionAction
};

class NoteClickedEvent : public Event {
public:
    NoteClickedEvent(int noteIndex, Point clickPoint) : index(noteIndex), point(clickPoint) {}

    int index = -1;  // the note's index in the AnnotationStore, -1 for none
    Point point;     // as the mouse event carried it (screen)
};

// What a finished selection does.
enum SelectionAction : int {
    kSelectionShowMenu = 0,
    kSelectionLookUp = 1,
    kSelectionHighlight = 2,
    kSelectionHighlightAndNote = 3,
};
