#pragma once
// The payloads that tell a book view which page, note or text offset to go to:
// EventGoToPage and EventAnnotateAt carry a page index; EventOpenNoteEditor,
// EventNoteRemoved and EventShowNote a note index (-1 for the whole list where the
// event allows it); EventListItemChosen the text offset of the chosen row.

#include "foundation/Types.h"
#include "framework/Event.h"

class PageIndexEvent : public Event {
public:
    explicit PageIndexEvent(int pageIndex) : page(pageIndex) {}

    int page = 0;
};

class NoteIndexEvent : public Event {
public:
    explicit NoteIndexEvent(int noteIndex) : note(noteIndex) {}

    int note = -1;
};

class TextOffsetEvent : public Event {
public:
    explicit TextOffsetEvent(u32 textOffset) : offset(textOffset) {}

    u32 offset = 0;
};

// The options of a search, as the Find dialog gives them.
struct FindRequest {
    bool fromCurrentPage = false;
    bool caseSensitive = false;
    bool wholeWord = false;
};

// How the Find dialog ended; after OK, what to search for (an empty text: nothing).
class FindResultEvent : public DialogResultEvent {
public:
    FindResultEvent(int resultValue, CommandTarget* dialog, const String& searchText, const FindRequest& options)
        : DialogResultEvent(resultValue, dialog), text(searchText), request(options)
    {
    }

    String text;
    FindRequest request;
};
