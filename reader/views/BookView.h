#pragma once
// The reading view of one open book, the only child of its reader window: a
// TextPageView that shows the open book it is given (the book, its sidecar and
// page table, the reading position and the find state live there), decides which
// page or spread is on view, draws the page controls in its margins (slider,
// header strips, bookmark, note-count and back buttons, battery gauge) and handles
// every reading command. It lends the open book its timers and a measuring
// surface, and follows what the open book tells of its changes.
//
// The view never deletes itself from inside its own handler: closing its window
// (after a read error, or to remove the book) is posted, and the book's files are
// deleted only after the view is gone.
//
// The dialogs and windows the view opens are reached through the reader's shell,
// given at construction.

#include <functional>
#include <memory>

#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "reader/ReaderCommands.h"
#include "reader/model/OpenBook.h"
#include "reader/views/PageControls.h"
#include "reader/views/TextPageView.h"

class AnnotationStore;
class BatteryGauge;
class Book;
class CommandEvent;
class ContextMenuSet;
class File;
class HeaderStrip;
class Image;
class ImageButton;
class KeyEvent;
class KeyedRecordFile;
class MouseEvent;
class NoteCountButton;
class PageSlider;
class PaginationCache;
class ReaderShell;

// The window that holds a book view, as the view asks things of it.
class BookViewFrame {
public:
    // The pages went from one to two or back and want this content size: the
    // window's, or in full screen the view's, the window getting the restored size
    // back when full screen ends.
    virtual void FitToPages(const Size& content, const Size& restored, bool twoPages) = 0;
    // The reader dragged the view's grip in full screen from one size to another:
    // the view takes it, and the window keeps it for when full screen ends.
    virtual void ResizeInFullScreen(const Rect& from, const Rect& to) = 0;
    // Full screen goes on or off: the window fills the screen or gets its size
    // and place back, the view keeping its size in the middle.
    virtual void ShowFullScreen(bool on) = 0;

protected:
    ~BookViewFrame() = default;
};

// The size and place of the window that the reading state asks for.
struct ReadingPlacement {
    Size content;
    bool hasPosition = false;  // otherwise the window goes to the upper third
    Point position;
};

// Holds the open book ahead of the view's other bases, so that it outlives the
// pages drawn from it.
class OpenBookHolder {
protected:
    explicit OpenBookHolder(std::unique_ptr<OpenBook> book) : m_openBook(std::move(book)) {}
    std::unique_ptr<OpenBook> m_openBook;
};

class BookView : private OpenBookHolder,
                 public TextPageView,
                 private EventHandler,
                 private OpenBookHost,
                 private OpenBookObserver {
public:
    // Ids of the page controls: the command or event each one fires.
    static constexpr int kSliderId = PageControls::kSliderId;
    static constexpr int kHeaderLeftId = PageControls::kHeaderLeftId;
    static constexpr int kHeaderRightId = PageControls::kHeaderRightId;
    static constexpr int kBatteryGaugeId = PageControls::kBatteryGaugeId;
    // Background pagination: the first slice is short, so the window shows at once.
    static constexpr u32 kFirstSliceMilliseconds = OpenBook::kFirstSliceMilliseconds;
    static constexpr u32 kSliceMilliseconds = OpenBook::kSliceMilliseconds;
    static constexpr int kSlicePeriod = OpenBook::kSlicePeriod;
    static constexpr int kRestMilliseconds = OpenBook::kRestMilliseconds;
    // The full-screen resize grip in the bottom-right corner.
    static constexpr int kGripSide = 16;

    enum class ShowNow { No, Yes };
    using TellFailure = OpenBook::TellFailure;

    // Owns the open book (not null); the parent and the shell are borrowed, the
    // shell outliving the view. Makes the page controls and registers with the
    // pens, the themes and the views. The book's sidecar is written when the view
    // goes.
    BookView(int id, std::unique_ptr<OpenBook> book, Component* parent, ReaderShell& shell);
    // The same for a book opened here, with the sidecar of its file (borrowed; null
    // for none).
    BookView(int id, Book* book, const File* file, Component* parent, ReaderShell& shell);
    ~BookView() override;

    OpenBook& GetOpenBook() const { return *m_openBook; }

    // Borrowed; the frame outlives the view or is cleared first. Without one a
    // change of page mode or of full screen leaves the window's size alone.
    void SetFrame(BookViewFrame* frame) { m_frame = frame; }

    // Reading position and page size from the sidecar, and the window placement
    // they ask for; called once by the window after it made the view.
    void RestoreReadingState(ReadingPlacement& placement);
    // The reading state into the sidecar; called by the window when it closes.
    void SaveReadingState();
    // Writes bookmarks, notes, page table and (once restored) the reading state to
    // the sidecar file now. False when there is no sidecar or it cannot be written;
    // then, unless told not to, the first failure since the last save that worked
    // raises an alert naming the book.
    bool SaveSidecar(TellFailure tell = TellFailure::Yes);

    // Goes to page n (brought into the table, then to the left page of its spread).
    void GoToPage(int n, ShowNow show);
    // Goes to the page holding the text offset; when pagination has not reached it
    // yet the offset becomes the reading position and the view goes there as soon
    // as it is paginated.
    void GoToOffset(u32 offset, ShowNow show);

    AnnotationStore& GetAnnotations() const { return m_openBook->Annotations(); }
    PaginationCache& GetPagination() const { return m_openBook->Pagination(); }
    // Borrowed; null when the book's sidecar could not be opened.
    KeyedRecordFile* GetSidecar() const { return m_openBook->Sidecar(); }

    // A note with an empty range at the current page's start; -1 on the blank page.
    int AddNoteOnPage(int pen, bool openEditor);
    // A highlight over the text range [a, b) (or [b, a)), stored with its inclusive
    // end and a quote of its text; the new note's index.
    int AddHighlight(u32 a, u32 b, int pen, bool openEditor);
    // The first bookmark on page n, or -1.
    int BookmarkOnPage(int n) const;
    // Searches from the find start; true when found (the find range is then the
    // match).
    bool FindInBook();
    // Writes the notes file; an alert tells the reader when it fails.
    void ExportNotes(const File& file);

    void ApplyTheme();
    void ApplyViewPreferences();
    void Repaginate();
    // The view's size or margins changed: the open book lays its pages out for
    // them (once the reading state is restored) and the page controls follow.
    // Laying the view out only places its parts; whoever changes the page format
    // calls this after.
    void PageFormatChanged();
    void PaginateStep();
    void UpdateRendererRanges();
    void RefreshPageControls();
    void DefaultPageSize(Size& size);
    void CheckReadError();

    void GetPreferredSize(Size& size) override;
    void DoLayout() override;
    void Paint(Graphics& graphics) override;

    int CurrentPage() const { return m_openBook->CurrentPage(); }
    u32 CurrentOffset() const { return m_openBook->CurrentOffset(); }
    int BackOffset() const { return m_openBook->BackOffset(); }
    int FindStart() const { return m_openBook->Find().start; }
    int FindEnd() const { return m_openBook->Find().end; }
    const String& FindString() const { return m_openBook->Find().text; }
    bool IsReadingStateRestored() const { return m_openBook->IsReadingStateRestored(); }
    // Whether the page holding the reading position is laid out in the table.
    bool IsReadingPositionReachable() const { return m_openBook->IsReadingPositionReachable(); }
    int PageCount() const { return m_openBook->PageCount(); }
    // The time source of the pagination slices; the system tick count when unset.
    void SetPaginationClock(std::function<u32()> clock);

    PageControls& Controls() const { return *m_controls; }
    PageSlider& Slider() const { return m_controls->Slider(); }
    HeaderStrip& LeftHeader() const { return m_controls->LeftHeader(); }
    HeaderStrip& RightHeader() const { return m_controls->RightHeader(); }
    ImageButton& LeftBookmarkButton() const { return m_controls->LeftBookmarkButton(); }
    ImageButton& RightBookmarkButton() const { return m_controls->RightBookmarkButton(); }
    NoteCountButton& LeftNoteButton() const { return m_controls->LeftNoteButton(); }
    NoteCountButton& RightNoteButton() const { return m_controls->RightNoteButton(); }
    ImageButton& BackButton() const { return m_controls->BackButton(); }
    BatteryGauge& Gauge() const { return m_controls->Gauge(); }

private:
    // The reading commands are the rows of this table (BookViewCommands.h).
    friend struct BookViewCommandTable;

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    // Answer a reading command from its row of the table; false for any other.
    // OpenBookHost.
    void StartBookTimer(EventType id, int period) override;
    void StopBookTimer(EventType id) override;
    Graphics* NewMeasuringSurface(int width, int height) override;
    // OpenBookObserver.
    void OnPagesLaidOut(OpenBook& book, PagesChange change) override;
    void OnPositionChanged(OpenBook& book, const PositionChange& change) override;
    void OnAnnotationsChanged(OpenBook& book) override;
    void OnSaveFailed(OpenBook& book) override;
    // An alert on the book's data, the detail naming the book.
    void TellAboutBookData(int textId, int detailId, int icon);
    bool OnCommand(CommandEvent& command);
    bool OnUpdateCommand(CommandEvent& command);
    bool OnKey(const KeyEvent& key);
    bool ResizeGripMouse(const MouseEvent& mouse);
    // The other events; each answers whether it handled its event.
    bool OnLinkActivated(Event* payload);
    bool OnNotesFileChosen(Event* payload);
    bool OnSelection(Event* payload);
    bool OnNoteClicked(Event* payload);
    bool OnThemeChanged();
    bool OnListItemChosen(Event* payload);
    bool OnGoToPage(Event* payload);
    bool OnAnnotateAt(Event* payload);
    bool OnOpenNoteEditor(Event* payload);
    bool OnNoteRemoved(Event* payload);
    bool OnShowNote(Event* payload);
    bool OnBookmarksChanged();
    bool OnListDialogResult(Event* payload);
    bool OnRemoveNoteAnswer(Event* payload);
    bool OnFindResult(Event* payload);
    bool OnRemoveBookAnswer(Event* payload);
    // What the commands run, where it takes more than a call.
    bool HasRightPageOnView() const;
    void AskRemoveBook();
    void ChooseNotesFile();
    void ToggleFullScreen();
    void OpenBookmarks();
    // The notes dialog on the first note of the page (on the whole list when none).
    void OpenNotesOfPage(int page);
    // The notes dialog on one note, or on the whole list for -1.
    void OpenNote(int noteIndex);
    void OpenContents();
    // By a page, or a spread in two-page mode, forward (1) or back (-1).
    void TurnPage(int direction);
    void GoBack();
    void ToggleAutoScroll();
    void LookUpSelection();
    void HighlightSelection(bool openEditor);
    void AskRemoveNote();
    void FindNext();
    void ToggleBookmark(int page);
    void RemoveNoteAndSave(int index);
    void PostClose();
    void ShowAlert(EventType id, int title, int text, int detail, int icon, int buttons);
    void Show(ShowNow show);
    // Back to a place the reader was at, as it was (not a page start).
    void ReturnToPlace(u32 offset);
    // The page or spread holding the place goes on view after a change of page
    // mode or format; the place stays.
    void ShowPlace();
    // The start of page n: 0 for the blank page -1, -1 (to the end of the book) past
    // the last known page.
    u32 PageStartOf(int n) const { return m_openBook->PageStartOf(n); }
    // While the text scrolls, the page at the top of the view is where the reader
    // is: it becomes the reading position before anything goes to a page again.
    void KeepScrolledPlace();
    bool IsFullScreen();
    // The page brought within what the view can show: between the view's minimum
    // and the largest page that fits the window's client area in full screen, or
    // otherwise that keeps the whole window, frame and all, inside the work area.
    Size FitPage(Size page, bool twoPages, bool fullScreen);

    ReaderShell& m_shell;
    BookViewFrame* m_frame = nullptr;
    std::unique_ptr<ContextMenuSet> m_menus;
    std::unique_ptr<PageControls> m_controls;
    // Whether a move of the reading position goes on screen at once.
    ShowNow m_showMoves = ShowNow::Yes;
    Image* m_grip = nullptr;  // one reference
    bool m_gripLoaded = false;
    bool m_gripDragging = false;
    Point m_gripOffset;
    // The page before two pages were narrowed to fit the screen: back to one page,
    // the page gets this size again unless it was resized meanwhile. Empty when
    // the pages were not narrowed.
    Size m_unnarrowedPage;
    // The place the contents or bookmark list was opened at, for its Cancel.
    u32 m_listDialogPlace = 0;
    // The serial of the note the remove-note alert asks about.
    u32 m_noteToRemove = 0xFFFFFFFFu;
    bool m_readErrorReported = false;
    // The book file to delete once the view is gone (the remove-book answer).
    std::unique_ptr<File> m_deleteAfterClose;
};
