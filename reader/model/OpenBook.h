#pragma once
// One open book as the reader keeps it, apart from any window: the Book and its
// File, the book's sidecar with the page table and the annotations kept in it,
// the reading position, the find state, the title and the background pagination
// that builds the page table a slice at a time. It draws nothing; whoever shows
// it (the book view) is its host, lends it timers and a measuring surface, and
// observes what changes. The dialogs change the annotations here too, and the
// window it is shown in hands its place up whenever the reading state is stored.
//
// The reading position is a text offset, the reader's place, not a page: the
// page or spread on view is always the one that holds it in the page table of the
// moment (while pagination has not reached it, a guess among the pages known). The
// place is where the reader last turned or went to: the first character on screen
// then. Only the reader moves it (a page turn, Go To Page, a link, Back, a found
// match, the slider, auto scroll); a change of page mode, page size or text format
// shows the page that holds it and leaves it alone, so that undoing the change
// brings the same text back to the top. A place outside the text never becomes
// the position.
//
// The sidecar is written after each change of the bookmarks or notes, when
// pagination completes and once the reader has rested on a new page; a save the
// disk refuses is told to the observers once, until a save works again, and what
// it held stays in memory for the next save. The page table and the annotations
// are written into the sidecar when the book closes, and the sidecar file after
// them.

#include <functional>
#include <memory>
#include <vector>

#include "book/formats/BookLayoutText.h"
#include "foundation/String.h"
#include "foundation/Types.h"
#include "framework/EventTypes.h"
#include "framework/graphics/Geometry.h"

class AnnotationStore;
class Book;
class File;
class Graphics;
class KeyedRecordFile;
class OpenBook;
class PaginationCache;
struct ReadingState;

// What the model borrows from the one showing it: it has no window of its own.
class OpenBookHost {
public:
    // The model's timers (background pagination, the rest on a page); each tick
    // comes back to the model through OpenBook::OnTimer.
    virtual void StartBookTimer(EventType id, int period) = 0;
    virtual void StopBookTimer(EventType id) = 0;
    // A surface to measure text on, of the page size; owned by the caller, null
    // when none can be made.
    virtual Graphics* NewMeasuringSurface(int width, int height) = 0;

protected:
    ~OpenBookHost() = default;
};

// Where the window showing the book stands, and how large its page is: what goes
// with the reading position into the sidecar. The restored state hands one down
// to the window; the window hands one up each time the state is stored.
struct ReadingPlace {
    bool hasPosition = false;
    Point position;
    Size pageSize;
};

// The window showing the book, as the reading state is stored: the page and the
// offset are the model's, the place is the window's own.
class ReadingPlaceSource {
public:
    virtual ReadingPlace CurrentPlace() = 0;

protected:
    ~ReadingPlaceSource() = default;
};

// How the reading position moved, for the one who shows it.
struct PositionChange {
    // The move laid out the rest of the page table (a turn past the slices).
    bool completedTable = false;
    // The move found a page of the table (not a place the slices have yet to reach,
    // nor a book with no page known): a read error it met is worth telling.
    bool onPage = false;
    // The find range closed up, as a page change of the reader's closes it.
    bool findCollapsed = false;
};

// What happened to the page table.
enum class PagesChange {
    Reset,    // laid out anew (or loaded): the pages on view are to be chosen again
    Slice,    // a slice laid out more pages; the reading position is where it was
    Reached,  // the slice reached the reading position, and the position moved to its page
};

class OpenBookObserver {
public:
    virtual void OnPagesLaidOut(OpenBook& book, PagesChange change) = 0;
    virtual void OnPositionChanged(OpenBook& book, const PositionChange& change) = 0;
    virtual void OnAnnotationsChanged(OpenBook& book) = 0;
    // A save failed and the reader has not been told since the last one that worked.
    virtual void OnSaveFailed(OpenBook& book) = 0;

protected:
    ~OpenBookObserver() = default;
};

// The text settings the page table is laid out for.
struct PageSettings {
    String face;
    int fontSize = 12;
    bool smoothing = true;
    int lineSpacing = 100;
    Size page;
};

// The search the Find dialog set up, and where it stands.
struct FindState {
    int start = -1;
    int end = -1;
    // Set up by the Find dialog and not run yet: it starts at the find start
    // itself, not one past it.
    bool fresh = false;
    String text;
    bool fromCurrentPage = false;
    bool caseSensitive = false;
    bool wholeWord = false;
};

class OpenBook {
public:
    // Yes tells the first failure since the last save that worked; Again tells it
    // even when told before, for a save whose failure loses what it could not write.
    enum class TellFailure { No, Yes, Again };

    // Background pagination: the first slice is short, so the window shows at once.
    static constexpr u32 kFirstSliceMilliseconds = 50;
    static constexpr u32 kSliceMilliseconds = 150;
    static constexpr int kSlicePeriod = 200;
    // The reading position is written once the reader has stayed this long on a
    // page, so a kill loses at most these few seconds of reading.
    static constexpr int kRestMilliseconds = 3000;

    // Owns the book. Opens the sidecar of the file (none without a file, or when
    // it cannot be made: the book then reads without one), loads the page table
    // and the annotations from it and decodes the title.
    OpenBook(std::unique_ptr<Book> book, const File* file);
    // Writes the annotations and the page table into the sidecar, and the sidecar
    // file, as Close does.
    ~OpenBook();
    OpenBook(const OpenBook&) = delete;
    OpenBook& operator=(const OpenBook&) = delete;

    // Writes the annotations and the page table into the sidecar, then the sidecar
    // to disk, and lets them go with the pagination: after it only the book and
    // its file, title and position may be asked for. Nothing touches the sidecar
    // again, so the book's files may then be deleted.
    void Close();

    // Borrowed, outliving the model or cleared before it goes; null for none.
    void SetHost(OpenBookHost* host) { m_host = host; }
    // Borrowed as the host is; without one no window place is stored.
    void SetPlaceSource(ReadingPlaceSource* source) { m_placeSource = source; }
    void AddObserver(OpenBookObserver& observer);
    void RemoveObserver(OpenBookObserver& observer);

    Book& GetBook() const { return *m_book; }
    // Null when the model was made without one.
    const File* GetFile() const { return m_file.get(); }
    // The title in the book's information; empty when it has none.
    const String& Title() const { return m_title; }
    // Null when there is no sidecar (or after Close).
    KeyedRecordFile* Sidecar() const { return m_sidecar.get(); }
    // Some of the sidecar could not be read when the book opened (a value of its
    // bookmarks, notes, page table or reading state, or the whole file): the file
    // was kept aside as it was, and the book goes on with what could be read. The
    // one showing the book tells the reader.
    bool BookDataSetAside() const { return m_bookDataSetAside; }
    PaginationCache& Pagination() const { return *m_pagination; }
    AnnotationStore& Annotations() const { return *m_annotations; }

    // ---- Pages ----
    int PageCount() const;
    // The start of page n: 0 for the blank page -1, 0xFFFFFFFF (to the end of the
    // book) past the last known page.
    u32 PageStartOf(int n) const;
    // Whether the page holding the offset is laid out in the table.
    bool IsReachable(u32 offset) const;
    bool IsReadingPositionReachable() const { return IsReachable(m_currentOffset); }
    // Whether the offset is a place in the text (0 also in an empty book).
    bool IsTextOffset(u32 offset) const;
    // The first bookmark on page n, or -1.
    int BookmarkOnPage(int n) const;
    // How many notes reach into page n.
    int NotesOverlapping(int page) const;

    // ---- Reading position ----
    // The page that holds the place (in two-page mode the left page of its spread,
    // -1 for the blank page before the first).
    int CurrentPage() const;
    u32 CurrentOffset() const { return m_currentOffset; }
    int BackOffset() const { return m_backOffset; }
    void SetBackOffset(int offset) { m_backOffset = offset; }
    bool IsReadingStateRestored() const { return m_readingStateRestored; }
    // Pages pair up from the blank page -1 when two are shown side by side.
    void SetTwoPages(bool on) { m_twoPages = on; }
    bool IsTwoPages() const { return m_twoPages; }
    // Reads the reading state from the sidecar into a fresh state (the page size
    // starts as the default), takes its place (a place outside the text, or none
    // stored, gives way to the stored page's start) and answers the rest for the
    // window.
    void RestoreReadingState(Size defaultPageSize, ReadingState& state);
    // Into the sidecar, not yet to disk, with the place the window hands up;
    // nothing before the state was restored. The blank page before the first is
    // stored as the first page.
    void StoreReadingState();
    // Goes to page n (brought into the table, then to the left page of its
    // spread): its start becomes the place. With the find collapsing, a find range
    // on another page closes up.
    enum class CollapseFind { No, Yes };
    void GoToPage(int n, CollapseFind collapse = CollapseFind::Yes);
    // Goes to the page holding the offset; when pagination has not reached it yet
    // the offset becomes the place and its page follows once it is paginated. An
    // offset outside the text keeps the reader where it is.
    void GoToOffset(u32 offset, CollapseFind collapse = CollapseFind::Yes);
    // Back to a place the reader was at (Back, a list dialog cancelled): the
    // offset becomes the place as it is, not the start of a page that holds it now.
    // An offset outside the text keeps the reader where it is.
    void ReturnToPlace(u32 offset);
    // After a change of page mode, page size or text format: the page or spread
    // holding the place is told as on view again, and the place stays as it is.
    // No page change of the reader's, so a find match stays drawn.
    void ShowPlace();
    // While the text scrolls, the page at the top of the view is where the reader
    // is: it becomes the place, without telling anyone.
    void KeepScrolledPlace(u32 top);

    // ---- Saving ----
    // Writes annotations, page table and (once restored) the reading state to the
    // sidecar file now. False when there is no sidecar or it cannot be written;
    // then, unless told not to, the first failure since the last save that worked
    // (or, with Again, this failure) is told to the observers.
    bool Save(TellFailure tell = TellFailure::Yes);
    // Starts (or starts again) the wait for the reader to rest on the page.
    void AwaitRest();

    // ---- Annotations ----
    // The annotations are changed here, by the view and the dialogs alike, so that
    // every observer hears of a change that shows on the page.
    // A note over [start, last] with the quote; saved at once.
    int AddNote(u32 start, u32 last, int pen, const String& quote);
    // A highlight over the text range [a, b) (or [b, a)), stored with its inclusive
    // end and a quote of its text (of the text that follows, for an empty range);
    // saved at once. The new note's index.
    int AddHighlight(u32 a, u32 b, int pen);
    // An empty note at the start of the current page; -1 on the blank page before
    // the first, or while no page is known.
    int AddNoteOnPage(int pen);
    // The note's pen, name and text become these; false when there is no such note.
    // Only its pen shows on the page, so only a change of pen is told. Not saved:
    // an editor writes its edits as it goes (Save).
    bool EditNote(int index, int pen, const String& name, const String& text);
    // False when there is no such note.
    bool RemoveNote(int index);
    // The bookmark of page n goes, or one comes at its start; saved at once.
    void ToggleBookmark(int page);
    // The bookmarks or notes were changed by someone else (a dialog): told and saved.
    void AnnotationsChangedElsewhere();

    // ---- Find ----
    const FindState& Find() const { return m_find; }
    // A new search from the Find dialog: from the book's start, or from the start
    // of the current page.
    void SetUpFind(const String& text, bool fromCurrentPage, bool caseSensitive, bool wholeWord);
    // Searches from the find start; true when found (the find range is then the
    // match, otherwise start -1).
    bool FindInBook();
    // Find Next: one past the last match, or from the find start of a new search;
    // when nothing more is found the next one starts again from the book's start.
    bool FindNext();

    // ---- Pagination ----
    // The time source of the pagination slices; the system tick count when unset.
    void SetPaginationClock(std::function<u32()> clock);
    // Lays the page table out for the settings (any change resets it) and, while
    // it is not complete, runs a first slice and keeps slicing on the timer.
    void Paginate(const PageSettings& settings);
    // One slice of the background pagination.
    void PaginateStep();
    // A timer of the model's came round; false when the id is not one of its own.
    bool OnTimer(EventType id);

private:
    // Lays out the pages a turn to page n needs that the slices have not yet;
    // true when that completed the table.
    bool PaginateAhead(int n);
    void TellPosition(const PositionChange& change);
    void TellPages(PagesChange change);
    void TellAnnotations();
    void StartTimer(EventType id, int period);
    void StopTimer(EventType id);

    std::unique_ptr<Book> m_book;
    std::unique_ptr<File> m_file;
    std::unique_ptr<KeyedRecordFile> m_sidecar;
    std::unique_ptr<PaginationCache> m_pagination;
    std::unique_ptr<AnnotationStore> m_annotations;
    BookLayoutText m_layoutText;
    String m_title;
    OpenBookHost* m_host = nullptr;
    ReadingPlaceSource* m_placeSource = nullptr;
    std::vector<OpenBookObserver*> m_observers;
    bool m_twoPages = false;
    bool m_readingStateRestored = false;
    bool m_firstPagination = true;
    // The reader's place; the page on view is derived from it.
    u32 m_currentOffset = 0;
    int m_backOffset = -1;
    // The reading position the sidecar on disk holds.
    u32 m_storedOffset = 0;
    bool m_saveFailureTold = false;
    bool m_bookDataSetAside = false;
    FindState m_find;
    Size m_pageSize;
};
