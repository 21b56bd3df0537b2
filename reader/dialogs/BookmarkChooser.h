#pragma once
// The list dialog over a book's bookmarks: one row per bookmark, "p. 12: Chapter"
// (the page and the chapter holding the page's last character), and Remove, which
// takes the selected bookmark out of the annotation store and tells the result
// target with EventBookmarksChanged.

#include "framework/EventHandler.h"
#include "reader/ReaderEvents.h"
#include "reader/dialogs/ListDialog.h"

class AnnotationStore;
class Book;
class PaginationCache;

class BookmarkChooser : public ListDialog, private EventHandler {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventBookmarkChooserResult;

    // The store, book and pagination are borrowed and must outlive the dialog (the
    // book view that opens it owns them and outlives its modal dialogs).
    BookmarkChooser(AnnotationStore& notes, int currentPage, Book& book, PaginationCache& pages, Window* owner);
    ~BookmarkChooser() override;

    void Fill();

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    void RemoveSelected();

    AnnotationStore& m_notes;
    Book& m_book;
    PaginationCache& m_pages;
};

// The last text offset of a page (0-based): the start of the next page less one,
// or the end of the text when the page is the last one known.
u32 LastOffsetOfPage(const PaginationCache& pages, Book& book, u32 page);
