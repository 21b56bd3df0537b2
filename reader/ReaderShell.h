#pragma once
// The windows and dialogs the reader's views and its application open but that
// live in other parts of the reader: for a book view, Go To Page, Find, the
// bookmark chooser, the contents, the book's information, the notes, the linked
// text of footnotes and sidebars, the picture viewer and the reference look-up;
// for the application, the about box, the preferences, the View Settings and pen
// colours windows, the Auto Scroll Settings, the reference manager and the
// reference windows. Also the list of the reading views, which hear of a change
// of the view settings, and the owner of the reading format they show.
//
// The program makes the one real shell where it is put together (ReaderWiring)
// and hands it to the application, which hands it to every window and view it
// makes; nothing looks a shell up. A test hands a fake.
//
// An operation that shows a window for a view makes the view its result target
// (modeless or modal is the window's own business); the view keeps nothing of what
// was opened for it.

#include "reader/ReadingFormat.h"
#include "reader/ViewPreferences.h"

class AnnotationStore;
class Book;
struct BookLink;
class BookView;
class CommandTarget;
class Component;
class File;
class PaginationCache;
struct ReaderPreferences;
class String;
class Window;

class ReaderShell {
public:
    virtual ~ReaderShell() = default;

    // ---- Opened by a book view ----

    // From the page shown (0 for the blank left page) of the page count; the
    // answer comes back to the view as EventGoToPage.
    virtual void ShowGoToPage(Component& view, Window* owner, int currentPage, int pageCount) = 0;
    // The answer comes back as EventFindResult, a FindResultEvent.
    virtual void ShowFind(Component& view, Window* owner) = 0;
    // The chooser over the view's bookmarks; a chosen row comes back as
    // EventListItemChosen, a cancel as EventBookmarkChooserResult.
    virtual void ShowBookmarks(Component& view, Window* owner, AnnotationStore& notes, int currentPage, Book& book,
                               PaginationCache& pages) = 0;
    // The chapter list, opened on the chapter holding the current page's last
    // character (-1 for none).
    virtual void ShowContents(Component& view, Window* owner, Book& book, int currentPage, int chapter) = 0;
    virtual void ShowBookInfo(Component& view, Window* owner, Book& book) = 0;
    // On one note of the view's book, or on the whole list for -1.
    virtual void ShowNotes(BookView& view, Window* owner, int noteIndex) = 0;
    // The text of a footnote or sidebar, its pictures taken from the book.
    virtual void ShowLinkedText(Component& view, Window* owner, const BookLink& link, Book& book) = 0;
    // The picture of an image link.
    virtual void ShowImage(Component& view, Window* owner, const BookLink& link) = 0;
    // Looks the text up in the reference books.
    virtual void LookUp(const String& text) = 0;

    // ---- Opened by the application ----

    virtual void ShowAboutBox() = 0;
    virtual void CloseAboutBox() = 0;
    // Its result comes back to the application as EventPreferencesResult, a
    // PreferencesResultEvent.
    virtual void ShowPreferences(const ReaderPreferences& start) = 0;
    virtual void ShowViewSettings() = 0;
    virtual void CloseViewSettings() = 0;
    virtual void ShowPenColors() = 0;
    // At shut-down, before the pens are saved.
    virtual void ClosePenColors() = 0;
    virtual void ShowAutoScrollSettings() = 0;
    // Readied after the application's own handlers, so that it hears application
    // events first; made at its first use, or by MakeReferenceManagerNow once the
    // first page is up, whichever comes first; destroyed first, saving its look-up
    // history.
    virtual void CreateReferenceManager() = 0;
    virtual void MakeReferenceManagerNow() {}
    virtual void DestroyReferenceManager() = 0;
    virtual void LookUpPrompt() = 0;
    // The window of a reference book, which it takes over (the file is the book's);
    // null when it cannot be made, the book then deleted.
    virtual Window* OpenReferenceWindow(Book* book, const File& file) = 0;

    // ---- The reading views ----

    // A view registers when it is built and unregisters before it dies (borrowed).
    virtual void RegisterReaderView(CommandTarget* view) = 0;
    virtual void UnregisterReaderView(CommandTarget* view) = 0;
    // The preferences a reading view is built with; from then on the view is told
    // of each change and asks no more.
    virtual ViewPreferences CurrentViewPreferences() = 0;
    // Posts EventViewSettingsChanged, with the preferences as they are stored now,
    // to every registered view.
    virtual void PostViewSettingsChanged() = 0;

    // ---- The reading format ----

    // The format a reading view is built with; from then on the view is told of
    // each change (EventThemeChanged with a ReadingFormatEvent) and asks no more.
    virtual ReadingFormat CurrentReadingFormat() = 0;
    // Stores the format and posts it to every registered view.
    virtual void ChangeReadingFormat(const ReadingFormat& format) = 0;
};
