/*
 * Drives the view's commands from one constant table of captureless lambdas, and holds the view
 * methods those lambdas call. OnUpdateCommand and OnCommand both find the row by id: the first
 * asks its rules to fill in the enabled state, checked state and label, the second runs its
 * action. OnCommand does not ask the enabled rule, so several actions test their page, offset or
 * selection again. Dialogs and alerts are only opened here; what their answer will need is first
 * left in members such as m_listDialogPlace and m_noteToRemove.
 */
#include "reader/views/BookViewCommands.h"

#include "book/formats/Book.h"
#include "foundation/File.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/FileDialog.h"
#include "framework/LocalString.h"
#include "framework/ui/Window.h"
#include "reader/ContextMenuSet.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderShell.h"
#include "reader/ReaderStrings.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/PenState.h"
#include "reader/views/BookView.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/BookViewGeometry.h"
#include "reader/views/NotesExport.h"

namespace {

using Rule = BookViewCommand::Rule;
using Run = BookViewCommand::Run;

// A null rule, which OnUpdateCommand takes as enabled without calling anything.
constexpr Rule kAlways = nullptr;
constexpr int kNoLabel = 0;
// All bits set, because offset 0 is a real text position and could not mean "none".
constexpr u32 kNoOffset = 0xFFFFFFFFu;

// The checked and toggled rules stay null, so OnUpdateCommand leaves the event's check mark and
// label text alone.
constexpr BookViewCommand Command(int id, int label, Rule enabled, Run run)
{
    return BookViewCommand{id, label, enabled, run};
}

constexpr BookViewCommand Checked(int id, int label, Rule checked, Run run)
{
    return BookViewCommand{id, label, kAlways, run, checked};
}

// `toggled` comes before `enabled`, and both have the same type, so swapping them in a row would
// still compile. The null in the middle is the checked rule: a toggle shows its state by its
// label, not by a check mark.
constexpr BookViewCommand Toggle(int id, int label, int toggledLabel, Rule toggled, Rule enabled, Run run)
{
    return BookViewCommand{id, label, enabled, run, nullptr, toggledLabel, toggled};
}

// LocalString may give null for an id; the label then becomes empty instead of null being
// dereferenced.
void SetCommandLabel(CommandEvent& command, int stringId)
{
    const String* text = LocalString(stringId);
    command.SetLabelText(text ? *text : String());
}

}  // namespace

// The rows reach into the view, which makes this table its friend.
struct BookViewCommandTable {
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // a compile-time constant, which the static_asserts below rely on.
    static constexpr BookViewCommand kRows[] = {
        Command(CmdPageSlider, kNoLabel, kAlways, nullptr),
        Command(CmdGoToPage, StrGoToPage, kAlways,
                [](BookView& v) {
                    // CurrentPage() can be -1, and the dialog is then given 0; page 12 is passed
                    // as 12.
                    v.m_shell.ShowGoToPage(v, v.GetWindow(), v.CurrentPage() < 0 ? 0 : v.CurrentPage(),
                                           v.PageCount());
                }),
        Command(CmdRemoveBook, kNoLabel, kAlways, [](BookView& v) { v.AskRemoveBook(); }),

        Command(
            CmdExportNotes, StrExportNotes, [](BookView& v) { return v.GetAnnotations().NoteCount() > 0; },
            [](BookView& v) { v.ChooseNotesFile(); }),
        Command(CmdBookInfo, StrBookInfo, kAlways,
                [](BookView& v) { v.m_shell.ShowBookInfo(v, v.GetWindow(), v.GetBook()); }),
        Checked(
            CmdFullScreen, StrFullScreen, [](BookView& v) { return v.IsFullScreen(); },
            [](BookView& v) { v.ToggleFullScreen(); }),

        Command(CmdFind, StrFind, kAlways, [](BookView& v) { v.m_shell.ShowFind(v, v.GetWindow()); }),
        // Asked for by a reader who has not searched yet.
        Command(
            CmdFindFirst, kNoLabel, [](BookView& v) { return v.FindString().IsEmpty(); },
            [](BookView& v) { v.m_shell.ShowFind(v, v.GetWindow()); }),
        Command(
            CmdFindNext, StrFindNext, [](BookView& v) { return !v.FindString().IsEmpty(); },
            [](BookView& v) { v.FindNext(); }),

        Command(
            CmdBookmarks, StrBookmarks, [](BookView& v) { return v.GetAnnotations().BookmarkCount() > 0; },
            [](BookView& v) { v.OpenBookmarks(); }),
        Toggle(
            CmdToggleBookmark, StrAddBookmark, StrRemoveBookmark,
            [](BookView& v) { return v.CurrentPage() != -1 && v.BookmarkOnPage(v.CurrentPage()) >= 0; },
            [](BookView& v) { return v.CurrentPage() != -1; },
            [](BookView& v) {
                // The page is tested again because OnCommand does not ask the enabled rule; the
                // page count is tested only here.
                if (v.CurrentPage() != -1 && v.PageCount() > 0)
                    v.ToggleBookmark(v.CurrentPage());
            }),
        Toggle(
            CmdToggleBookmarkRight, StrAddBookmark, StrRemoveBookmark,
            [](BookView& v) { return v.HasRightPageOnView() && v.BookmarkOnPage(v.CurrentPage() + 1) >= 0; },
            [](BookView& v) { return v.IsTwoPageMode() && v.HasRightPageOnView(); },
            [](BookView& v) {
                if (v.HasRightPageOnView())
                    v.ToggleBookmark(v.CurrentPage() + 1);
            }),
        Command(
            CmdNotesOfPage, kNoLabel,
            [](BookView& v) { return v.CurrentPage() != -1 && v.m_openBook->NotesOverlapping(v.CurrentPage()) > 0; },
            [](BookView& v) { v.OpenNotesOfPage(v.CurrentPage()); }),
        Command(
            CmdNotesOfPageOld, kNoLabel, [](BookView& v) { return v.CurrentPage() != -1; },
            [](BookView& v) { v.OpenNotesOfPage(v.CurrentPage()); }),
        Command(
            CmdNotesOfRightPage, kNoLabel, [](BookView& v) { return v.HasRightPageOnView(); },
            [](BookView& v) { v.OpenNotesOfPage(v.CurrentPage() + 1); }),
        Command(CmdNotes, StrNotes, kAlways, [](BookView& v) { v.OpenNote(-1); }),
        Command(
            CmdAddNote, StrAddNote, [](BookView& v) { return v.CurrentPage() != -1 && v.PageCount() > 0; },
            [](BookView& v) { v.AddNoteOnPage(GetCurrentPen(), true); }),

        Command(
            CmdGoToChapter, StrGoToChapter, [](BookView& v) { return v.GetBook().ChapterCount() != 0; },
            [](BookView& v) { v.OpenContents(); }),
        Command(CmdFirstPage, StrGoToFirstPage, kAlways, [](BookView& v) { v.GoToPage(0, BookView::ShowNow::Yes); }),
        Command(CmdLastPage, StrGoToLastPage, kAlways,
                [](BookView& v) { v.GoToPage(v.PageCount() - 1, BookView::ShowNow::Yes); }),
        Command(
            CmdNextPage, kNoLabel,
            [](BookView& v) { return v.IsReadingPositionReachable() && v.CurrentPage() < v.PageCount() - 1; },
            [](BookView& v) { v.TurnPage(1); }),
        Command(
            CmdPreviousPage, kNoLabel,
            [](BookView& v) { return v.IsReadingPositionReachable() && v.CurrentPage() > 0; },
            [](BookView& v) { v.TurnPage(-1); }),
        Command(
            CmdBack, StrBack, [](BookView& v) { return v.BackOffset() != -1; }, [](BookView& v) { v.GoBack(); }),

        Toggle(
            CmdToggleAutoScroll, StrStartAutoScroll, StrStopAutoScroll,
            [](BookView& v) { return v.IsAutoScrolling(); }, kAlways, [](BookView& v) { v.ToggleAutoScroll(); }),
        Command(
            CmdStartAutoScroll, kNoLabel, [](BookView& v) { return !v.IsAutoScrolling(); },
            [](BookView& v) {
                // The refresh comes after the start, so that rules asked because of it already
                // find IsAutoScrolling() changed.
                v.StartAutoScroll();
                v.HandleEvent(EventRefreshCommands, nullptr);
            }),
        Command(
            CmdStopAutoScroll, kNoLabel, [](BookView& v) { return v.IsAutoScrolling(); },
            [](BookView& v) {
                // The argument is evaluated first: scrolling has stopped before the view moves to
                // the offset that StopAutoScroll returns.
                v.GoToOffset(v.StopAutoScroll(), BookView::ShowNow::Yes);
                v.HandleEvent(EventRefreshCommands, nullptr);
            }),

        Command(CmdLookUpSelection, StrLookUp, kAlways, [](BookView& v) { v.LookUpSelection(); }),
        Command(CmdHighlightSelection, StrHighlight, kAlways, [](BookView& v) { v.HighlightSelection(false); }),
        Command(CmdAddNoteToSelection, StrAddNote, kAlways, [](BookView& v) { v.HighlightSelection(true); }),
        Command(CmdEditNote, StrEditNote, kAlways, [](BookView& v) { v.OpenNote(v.m_menus->NoteIndex()); }),
        Command(CmdRemoveNote, StrRemoveNote, kAlways, [](BookView& v) { v.AskRemoveNote(); }),
    };

    static constexpr int kCount = int(sizeof kRows / sizeof kRows[0]);

    // Starting j at i + 1 compares each pair once and never a row with itself: three rows give the
    // pairs 0-1, 0-2 and 1-2.
    static constexpr bool EachIdOnce()
    {
        for (int i = 0; i < kCount; ++i) {
            for (int j = i + 1; j < kCount; ++j) {
                if (kRows[i].id == kRows[j].id)
                    return false;
            }
        }
        return true;
    }

    // Auto scroll turns off every book view command by its id range; a row outside
    // the ranges would stay on while the text scrolls.
    static constexpr bool EachIdABookViewCommand()
    {
        for (const BookViewCommand& row : kRows) {
            if (!IsBookViewCommand(row.id))
                return false;
        }
        return true;
    }

    // Compares two yes/no answers: a plain row has neither label nor rule and passes, a toggle has
    // both and passes, and a row with just one of them fails.
    static constexpr bool EachToggleHasARule()
    {
        for (const BookViewCommand& row : kRows) {
            if ((row.toggledLabel != 0) != (row.toggled != nullptr))
                return false;
        }
        return true;
    }
};

// The checks stand after the struct because its member functions cannot be evaluated at compile
// time until the class is complete.
static_assert(BookViewCommandTable::EachIdOnce(), "a second row of an id would never be reached");
static_assert(BookViewCommandTable::EachIdABookViewCommand(), "a book view command outside its id ranges");
static_assert(BookViewCommandTable::EachToggleHasARule(), "a toggle's second label needs its rule, and only it");

// The pointer leads to static storage, so it stays valid for the whole run and is not the caller's
// to free.
const BookViewCommand* BookViewCommands(int& count)
{
    count = BookViewCommandTable::kCount;
    return BookViewCommandTable::kRows;
}

// Loops by reference, so the address returned is that of the table's own row and not of a loop
// copy.
const BookViewCommand* FindBookViewCommand(int id)
{
    for (const BookViewCommand& row : BookViewCommandTable::kRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// Returns false, with the event untouched, for an id that has no row. The lookup comes before the
// auto scroll test, so scrolling disables only commands of this table.
bool BookView::OnUpdateCommand(CommandEvent& command)
{
    const BookViewCommand* row = FindBookViewCommand(command.id);
    if (!row)
        return false;
    // While the text scrolls the pages are not the reader's to turn or mark: only
    // the auto scroll commands answer by their rules.
    if (IsAutoScrolling() && !kAutoScrollCommands.Holds(row->id)) {
        // Returning here skips the row's rules, so the event keeps the checked state and label it
        // came with.
        command.enabled = 0;
        return true;
    }
    // Reads as (no rule, or the rule holds) ? 1 : 0; the short circuit keeps a null rule from
    // being called.
    command.enabled = !row->enabled || row->enabled(*this) ? 1 : 0;
    if (row->checked)
        command.checked = row->checked(*this) ? 1 : 0;
    // The label is set in both states, since the same menu item may show the other text from an
    // earlier update: CmdToggleBookmark gets StrRemoveBookmark on a bookmarked page and
    // StrAddBookmark otherwise.
    if (row->toggled)
        SetCommandLabel(command, row->toggled(*this) ? row->toggledLabel : row->label);
    return true;
}

// A row without an action, such as CmdPageSlider, is reported as not handled, just like an unknown
// id. True means that the action was called, not that it changed something.
bool BookView::OnCommand(CommandEvent& command)
{
    const BookViewCommand* row = FindBookViewCommand(command.id);
    if (!row || !row->run)
        return false;
    row->run(*this);
    return true;
}

bool BookView::HasRightPageOnView() const { return HasRightPage(CurrentPage(), PageCount()); }

void BookView::AskRemoveBook()
{
    ShowAlert(EventRemoveBookAnswer, StrDeleteLabel, StrRemoveBookQuestion, StrRemoveBookDetail, Alert::kIconWarning,
              Alert::kButtonsOkCancel);
}

// Proposes a name made from the book's file name and asks where to save. Nothing is written here;
// the view is the dialog's target.
void BookView::ChooseNotesFile()
{
    String bookName;
    GetBook().FileName(bookName);
    String name;
    NotesFileNameFor(bookName, name);
    FileDialog* dialog = new FileDialog(FileDialog::kModeSave, GetWindow());
    dialog->SetTarget(this);
    dialog->SetFileName(&name);
    FileFilter filter;
    filter.Set(String(u".txt"), String(u".txt"));
    dialog->AddFilter(filter);
    dialog->Run();
}

// Without a frame nothing switches, but the page controls are still refreshed.
void BookView::ToggleFullScreen()
{
    if (m_frame)
        m_frame->ShowFullScreen(!IsFullScreen());
    RefreshPageControls();
}

void BookView::OpenBookmarks()
{
    // Stored before the dialog opens, so it holds the place the reader was at before a choice can
    // move the view.
    m_listDialogPlace = CurrentOffset();
    m_shell.ShowBookmarks(*this, GetWindow(), GetAnnotations(), CurrentPage(), GetBook(), GetPagination());
}

void BookView::OpenNotesOfPage(int page)
{
    // The payload lives on the stack, so a handler must copy the page out before HandleEvent
    // returns.
    PageIndexEvent event(page);
    HandleEvent(EventAnnotateAt, &event);
}

void BookView::OpenNote(int noteIndex)
{
    NoteIndexEvent event(noteIndex);
    HandleEvent(EventOpenNoteEditor, &event);
}

void BookView::OpenContents()
{
    const int p = CurrentPage();
    m_listDialogPlace = CurrentOffset();
    // The last page known has no next start: its last character is the text's.
    const u32 next = PageStartOf(p + 1);
    const u32 length = GetBook().TextLength();
    // Offsets are unsigned, so both branches guard against 0 - 1 wrapping to 4294967295. A next
    // start of 1200 gives 1199; no next start in a text of 5000 gives 4999; an empty text gives 0.
    // Taking the last character lets a chapter that begins partway down the page count as the
    // current one.
    const u32 last = next == kNoOffset ? (length > 0 ? length - 1 : 0) : (next > 0 ? next - 1 : 0);
    m_shell.ShowContents(*this, GetWindow(), GetBook(), p, GetBook().ChapterAtPosition(last));
}

// The direction is 1 or -1 and is scaled to a whole spread: from page 6, forward goes to 8 in
// two-page mode and to 7 otherwise.
void BookView::TurnPage(int direction)
{
    // While the pages wait for pagination to reach the reading position, the page
    // index is only a guess among the pages known so far: a turn from it would
    // throw the reader back to the start of the book, and the next save would keep
    // that. The keys, the wheel and the slider's arrows wait too.
    if (IsReadingPositionReachable())
        GoToPage(CurrentPage() + direction * (IsTwoPageMode() ? 2 : 1), ShowNow::Yes);
}

void BookView::GoBack()
{
    // Read before the next line clears it. Clearing uses up the single stored place, and CmdBack's
    // rule, which tests for -1, no longer holds unless a new one is set.
    const int offset = BackOffset();
    m_openBook->SetBackOffset(-1);
    if (offset != -1)
        ReturnToPlace(u32(offset));
}

void BookView::ToggleAutoScroll()
{
    // Tested first, so in two-page mode the reader gets an explanation and scrolling does not
    // start. The refresh at the end runs on all three paths.
    if (IsTwoPageMode()) {
        ShowAlert(EventBookViewInfoAnswer, StrAutoScroll, StrAutoScrollTwoPages, StrAutoScrollTwoPagesDetail,
                  Alert::kIconWarning, Alert::kButtonsOk);
    } else if (IsAutoScrolling()) {
        GoToOffset(StopAutoScroll(), ShowNow::Yes);
    } else {
        StartAutoScroll();
    }
    HandleEvent(EventRefreshCommands, nullptr);
}

void BookView::LookUpSelection()
{
    const int start = m_menus->SelectionStart();
    const int end = m_menus->SelectionEnd();
    // Tested while still signed: once cast to u32, -1 would be a huge offset instead of "no
    // selection".
    if (start == -1 || end == -1)
        return;
    String text;
    GetBook().PlainTextRange(u32(start), u32(end), text);
    m_shell.LookUp(text);
}

// Serves two commands: highlighting alone passes false, adding a note passes true to have the
// editor opened as well. Without a complete selection it does nothing.
void BookView::HighlightSelection(bool openEditor)
{
    const int start = m_menus->SelectionStart();
    const int end = m_menus->SelectionEnd();
    if (start != -1 && end != -1)
        AddHighlight(u32(start), u32(end), GetCurrentPen(), openEditor);
}

void BookView::AskRemoveNote()
{
    // The serial, not the index: notes may come and go before the answer.
    m_noteToRemove = GetAnnotations().NoteSerial(m_menus->NoteIndex());
    // The member is overwritten even when there is no such note, so a serial from an earlier
    // question does not linger; the alert is then left out.
    if (m_noteToRemove != AnnotationStore::kNone)
        ShowAlert(EventRemoveNoteAnswer, StrRemoveNote, StrRemoveNoteQuestion, StrRemoveNoteDetail,
                  Alert::kIconWarning, Alert::kButtonsOkCancel);
}
