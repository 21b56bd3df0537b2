#pragma once
// The windows and services a book view opens but does not own: the reader's
// dialogs (Go To Page, Find, bookmark chooser, contents, book information, notes),
// the linked text window of footnotes and sidebars, the image viewer and the
// reference look-up. The view reaches each through a handler that the application
// installs once, so the view builds and runs before (and without) them; a command
// whose handler is not installed answers disabled, and an event that would open it
// changes nothing.
//
// Each handler shows its window (modeless or modal, its own business) with the
// given view as the result target and answers whether it did; the view keeps
// nothing of what it opened.

#include <functional>

#include "foundation/Types.h"

class AnnotationStore;
class Book;
struct BookLink;
class Component;
class PaginationCache;
class String;
class Window;

struct BookViewServices {
    // Go To Page: the page shown (0 for the blank left page) and the page count;
    // the answer comes back to the view as EventGoToPage.
    std::function<bool(Component& view, Window* owner, int currentPage, int pageCount)> goToPage;
    // Find: the answer comes back as EventFindResult, a FindResultEvent.
    std::function<bool(Component& view, Window* owner)> find;
    // The bookmark chooser over the view's bookmarks; a chosen row comes back as
    // EventListItemChosen, a cancel as EventBookmarkChooserResult.
    std::function<bool(Component& view, Window* owner, AnnotationStore& notes, int currentPage, Book& book,
                       PaginationCache& pages)>
        bookmarks;
    // The chapter list, opened on the chapter holding the current page's last
    // character (-1 for none).
    std::function<bool(Component& view, Window* owner, Book& book, int currentPage, int chapter)> contents;
    // The book's information.
    std::function<bool(Component& view, Window* owner, Book& book)> bookInfo;
    // The notes dialog on one note, or on the whole list for -1.
    std::function<bool(Component& view, Window* owner, int noteIndex)> notes;
    // The text of a footnote or sidebar (link kinds 1 and 2), its pictures taken
    // from the book.
    std::function<bool(Component& view, Window* owner, const BookLink& link, Book& book)> linkedText;
    // A picture of the book (link kind 3).
    std::function<bool(Component& view, Window* owner, const BookLink& link)> viewImage;
    // Looks the text up in the reference books.
    std::function<bool(const String& text)> lookUp;
};

// The handlers every book view uses; all empty until the application installs
// them. Installing replaces the whole set.
const BookViewServices& GetBookViewServices();
void SetBookViewServices(const BookViewServices& services);
