#pragma once
// A model-based run of the book view. A reader's actions, read one after another
// from a byte string, drive one BookView through the entry points the program
// uses (keys, mouse events, commands, dialog answers, theme and view-settings
// changes, timer ticks, resizes, closing and reopening the book), while a model
// of its bookmarks and notes follows along. After every action the run checks:
// the reading position lies inside the book and, once its page is paginated, on
// the page shown; every bookmark and note lies inside the book; the bookmarks and
// notes are the model's. Reopening a book must show the same page with the same
// bookmarks and notes.
//
// The reader's place moves only by the reader's own moves: a change of page mode,
// window size, text format, theme or full screen leaves it where it was, and
// whenever the page format comes back to one seen since the place last moved
// (most often by undoing the changes, an action of its own) the same character is
// at the top of the page.
//
// The world it runs in (file root, application, settings, UI strings, themes,
// pens, the program's wiring) is the caller's; on the small scale the run sets
// the screen (a small one, so that a page has few pixels to draw). The run gives
// the book view a shell of stand-ins that answer as the dialogs would, and keeps
// the pagination on a clock of its own (10 ms a reading), so pages wait as they
// do on a slow machine; where the run waits for a page, it drives the pagination
// itself.
//
// The same code runs in the unit tests, on seeded random byte strings, and as a
// fuzz target, on the fuzzer's bytes. It reports failures, it never asserts.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/File.h"
#include "foundation/Types.h"
#include "framework/Geometry.h"

class BookView;
class ReaderShell;
class Window;

// The books a run reads, written by the book writer.
enum class ModelBook : u8 {
    Doc,           // a Doc book: plain text, no chapters
    MarkedUp,      // chapters, links, a footnote, a sidebar and pictures
    OneParagraph,  // one long paragraph
    OnePage,       // a few words
};
constexpr int kModelBookCount = 4;

// The size of the world a run reads in. On the desk the books are some ten to
// twenty pages long and the screen is the caller's; small books of a few pages on
// a 640 x 480 screen make a run many times cheaper, for the fuzzer.
enum class ModelScale : u8 { Desk, Small };

// Writes the book under "C:\Books" of the current file root and answers its File.
File WriteModelBook(ModelBook kind, ModelScale scale = ModelScale::Desk);

class BookViewModel {
public:
    // The book is the caller's file, written at the scale given; its sidecar is
    // removed first, so a run starts from a book never opened.
    explicit BookViewModel(const File& book, ModelScale scale = ModelScale::Desk);
    ~BookViewModel();
    BookViewModel(const BookViewModel&) = delete;
    BookViewModel& operator=(const BookViewModel&) = delete;

    // Opens the book and runs every action of the bytes, then closes and reopens it
    // once more. False at the first failed check.
    bool Run(const u8* data, std::size_t size);
    // What failed, after which action; empty while nothing has.
    const std::string& Failure() const { return m_failure; }
    // One line per action taken.
    const std::string& Trace() const { return m_trace; }

    struct Note {
        u32 start = 0;
        u32 end = 0;
        int pen = 0;
        std::u16string quote;
        std::u16string text;
        bool operator==(const Note& other) const;
    };

private:
    u8 Next();
    int NextIn(int n);
    bool Step();
    void Log(const std::string& line);
    bool Fail(const std::string& what);

    void Open();
    void Close();
    void Pump();
    void Tick(u32 milliseconds);
    // Runs the pagination's slices until the place is paginated, as the timer
    // would, without waiting for it.
    void ReachPlace();
    void ApplyThemeChanges();
    void ApplyViewSettings();
    bool Command(int id);
    bool Enabled(int id);
    void Key(int keyCode, UniChar character);
    void Mouse(int phase, int button, int x, int y);
    bool PointOnPage(int renderer, int& x, int& y);
    u32 PageStart(int page) const;
    // The bookmark of the page comes or goes, as toggling it does.
    void ToggleModelBookmark(int page);
    // The page whose bookmark a left press at the first point and a release at the
    // second toggle, on a bookmark button drawn over the view; -2 for none. The
    // buttons are asked before the page, so they take a press that lands on text.
    int BookmarkButtonToggled(int pressX, int pressY, int releaseX, int releaseY);

    // Actions; each answers false when a check failed.
    bool PageKey();
    bool PageClick();
    bool Slider();
    bool GoToPageDialog();
    bool Chapter();
    bool Link();
    bool Back();
    bool Resize();
    bool TextFormat();
    bool TwoPages();
    bool FullScreen();
    bool AutoScroll();
    bool Ticks();
    bool Select();
    bool NoteMenu();
    bool AddNote();
    bool EditNote();
    bool RemoveNote();
    bool ShowNote();
    bool Bookmark();
    bool BookmarkChooser();
    bool Find();
    bool ChangeTheme();
    bool Reopen();
    bool UndoChanges();

    // The page format a change is about to alter, kept for its undoing; false when
    // the change is not made.
    enum class FormatKind { WindowSize, FontSize, LineSpacing, Margin, TwoPages, FullScreen, Theme };
    void NoteFormatChange(FormatKind kind, int former);

    // Checks.
    // After every action: the place stays unless the reader moved it, and then
    // what was seen of the page format is forgotten.
    bool CheckPlace(u32 placeBefore, bool scrolledBefore);
    bool CheckView();
    // The same page format with the place unmoved shows the same first character.
    bool CheckTopOfPage();
    bool CheckAnnotations();
    // The store's notes against the model's. The action may have added as many
    // notes as given (with that pen, unless it is -1) and removed as many; the model
    // takes those changes in, anything more fails.
    bool Reconcile(int added, int removed, int pen);
    std::vector<Note> StoredNotes() const;
    std::vector<u32> StoredBookmarks() const;

    File m_book;
    ModelScale m_scale = ModelScale::Desk;
    Window* m_window = nullptr;
    BookView* m_view = nullptr;
    u32 m_clock = 0;
    u32 m_length = 0;
    const u8* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_at = 0;
    int m_step = 0;
    std::string m_trace;
    std::string m_last;
    std::string m_failure;
    std::vector<u32> m_bookmarks;
    std::vector<Note> m_notes;
    // What the find dialog stand-in answers.
    std::u16string m_findText;
    int m_findOptions = 0;
    int m_dialogsShown = 0;
    // Whether the action just taken changed the page format rather than the place.
    bool m_formatAction = false;
    struct FormatChange {
        FormatKind kind;
        int former = 0;
        std::u16string formerTheme;
        bool windowed = true;  // the window was not in full screen before it
        Size window;           // and had this size
    };
    // The changes since the place last moved, in order.
    std::vector<FormatChange> m_changes;
    // What a page format, since the place last moved, showed as the first
    // character on screen: two pages, text width and height, font face, font size,
    // smoothing, line spacing.
    using PageFormat = std::tuple<bool, int, int, std::u16string, int, bool, int>;
    std::map<PageFormat, u32> m_tops;
    // Counts in m_dialogsShown what the view asked to be shown.
    std::unique_ptr<ReaderShell> m_shell;
};
