/*
 * Answers requests for windows and dialogs by writing each down as a line of text through Record,
 * so that a test can compare what was asked for and in which order. Arguments that matter to a
 * test go into the line as numbers or text; the views, books and stores passed along are left
 * untouched, except for the book given to OpenReferenceWindow.
 */
#include "tests/reader/RecordingShell.h"

#include "book/formats/Book.h"
#include "book/formats/BookLink.h"
#include "foundation/String.h"
#include "reader/ReaderPreferences.h"

// Both lists grow together, so calls[i] and owners[i] describe the same request; a test that
// clears one must clear the other.
void RecordingShell::Record(const std::string& call, Window* owner)
{
    calls.push_back(call);
    owners.push_back(owner);
}

void RecordingShell::ShowGoToPage(Component&, Window* owner, int currentPage, int pageCount)
{
    Record("goToPage " + std::to_string(currentPage) + " of " + std::to_string(pageCount), owner);
}

void RecordingShell::ShowFind(Component&, Window* owner)
{
    Record("find", owner);
}

void RecordingShell::ShowBookmarks(Component&, Window* owner, AnnotationStore&, int currentPage, Book&,
                                   PaginationCache&)
{
    Record("bookmarks on " + std::to_string(currentPage), owner);
}

// Page 4 in chapter 2 is written as "contents on 4 chapter 2".
void RecordingShell::ShowContents(Component&, Window* owner, Book&, int currentPage, int chapter)
{
    Record("contents on " + std::to_string(currentPage) + " chapter " + std::to_string(chapter), owner);
}

void RecordingShell::ShowBookInfo(Component&, Window* owner, Book&)
{
    Record("bookInfo", owner);
}

void RecordingShell::ShowNotes(BookView&, Window* owner, int noteIndex)
{
    Record("notes " + std::to_string(noteIndex), owner);
}

void RecordingShell::ShowLinkedText(Component&, Window* owner, const BookLink& link, Book&)
{
    Record("linkedText " + std::to_string(link.kind), owner);
}

// The link is not written down, so requests for different images leave identical lines.
void RecordingShell::ShowImage(Component&, Window* owner, const BookLink&)
{
    Record("viewImage", owner);
}

// Takes no owner, so null is recorded beside the text, which is narrowed with the handheld code
// page.
void RecordingShell::LookUp(const String& text)
{
    Record("lookUp " + std::string(text.NarrowText(kCodePageHandheld)));
}

void RecordingShell::ShowPreferences(const ReaderPreferences& start)
{
    Record("preferences from " + std::to_string(start.pageClickingMode) + " " +
           std::to_string(start.lastPageClickingMode) + " " + std::to_string(start.selectionAction));
}

// Takes over the book and deletes it at once, so the caller must not use it afterwards and has to
// cope with a null window.
Window* RecordingShell::OpenReferenceWindow(Book* book, const File&)
{
    Record("referenceWindow");
    delete book;
    return nullptr;
}
