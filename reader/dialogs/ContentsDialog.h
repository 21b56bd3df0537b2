#pragma once
// The list dialog over a book's chapters, in book order, opened on the current
// chapter; it does not move the view until the selection changes.

#include "reader/ReaderEvents.h"
#include "reader/dialogs/ListDialog.h"

class Book;

class ContentsDialog : public ListDialog {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventContentsResult;

    // The book is borrowed for the construction only. A chapter of -1 (or one
    // the book lacks) selects no row.
    ContentsDialog(Book& book, Window* owner, int currentPage, int currentChapter);
};
