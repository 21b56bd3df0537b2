// The Notes dialog over a real book view, driven through its controls: the page
// prefixes of the rows, a book without notes, Add (and not on the blank page),
// edits stored at once, Show going to the note's page, removal asked first with the
// selection moving on, a removal answered after the notes were renumbered, Escape,
// and the book view's Notes command opening the dialog through the program's shell.

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "book/layout/PaginationCache.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Settings.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TextView.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "reader/ReaderCommands.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/dialogs/NoteEditor.h"
#include "reader/dialogs/NotesDialog.h"
#include "reader/dialogs/NotesList.h"
#include "reader/model/OpenBook.h"
#include "reader/ReaderWiring.h"
#include "platform/headless/HeadlessComponentPeer.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "tests/reader/dialogs/SettingsTestSupport.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {

std::u16string Text(const String& text)
{
    return std::u16string(text.Data(), text.Length());
}

class NotesDialogTest : public BookViewTest {
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        Open(WriteProseBook());
        PaginateAll();
    }

    void TearDown() override
    {
        delete dialog;
        dialog = nullptr;
        BookViewTest::TearDown();
    }

    NotesDialog& OpenDialog(int note = -1)
    {
        dialog = new NotesDialog(view->GetOpenBook(), *view, note, window);
        dialog->Show();
        return *dialog;
    }

    // A highlight of 15 characters starting 5 into page n; its index.
    int HighlightOnPage(int n, const char16_t* quote = nullptr)
    {
        const u32 start = view->GetPagination().PageStart(u32(n));
        const int note = view->AddHighlight(start + 5, start + 20, 1, false);
        if (quote) {
            String text(quote);
            view->GetAnnotations().SetNote(note, 1, &text, nullptr);
        }
        return note;
    }

    std::u16string Row(int i)
    {
        String text;
        int pen = 0;
        EXPECT_TRUE(dialog->List().RowText(i, text, pen));
        return Text(text);
    }

    std::u16string Quote(int i)
    {
        u32 start = 0, end = 0;
        int pen = 0;
        String quote, text;
        view->GetAnnotations().GetNote(i, start, end, pen, quote, text);
        return Text(quote);
    }

    NotesDialog* dialog = nullptr;
};

TEST_F(NotesDialogTest, RowsShowThePagesEachNoteCovers)
{
    HighlightOnPage(11, u"within");
    const u32 last = view->GetPagination().PageStart(12) - 4;
    const int across = view->AddHighlight(last, last + 30, 2, false);
    String name(u"across");
    view->GetAnnotations().SetNote(across, 2, &name, nullptr);
    OpenDialog();
    ASSERT_EQ(2, dialog->List().ItemCount());
    EXPECT_EQ(u"p. 12: within", Row(0));
    EXPECT_EQ(u"pp. 12-13: across", Row(1));
    String broken(u"one\rtwo");
    view->GetAnnotations().SetNote(across, 2, &broken, nullptr);
    EXPECT_EQ(u"pp. 12-13: one two", Row(1)) << "a row shows no line break";
    EXPECT_EQ(-1, dialog->List().GetSelection());
    String paragraphs(u"one\r\r\rtwo");
    view->GetAnnotations().SetNote(across, 2, &paragraphs, nullptr);
    EXPECT_EQ(u"pp. 12-13: one two", Row(1)) << "paragraphs apart are one space too";
    ASSERT_TRUE(ClickListRow(dialog->List(), 1));
    String shown;
    dialog->Editor().NameField().GetText(shown);
    EXPECT_EQ(u"one two", Text(shown)) << "the name field runs no words together";
}

TEST_F(NotesDialogTest, ABookWithoutNotesStillAddsOneAtTheCurrentPage)
{
    view->GoToPage(7, BookView::ShowNow::Yes);
    OpenDialog();
    EXPECT_EQ(0, dialog->List().ItemCount());
    EXPECT_FALSE(dialog->ShowButton().IsEnabled());
    EXPECT_FALSE(dialog->RemoveButton().IsEnabled());
    ASSERT_TRUE(dialog->AddButton().IsEnabled());
    ASSERT_TRUE(HeadlessClick(dialog->AddButton()));
    ASSERT_EQ(1, view->GetAnnotations().NoteCount());
    EXPECT_EQ(1, dialog->List().ItemCount());
    EXPECT_EQ(0, dialog->List().GetSelection());
    EXPECT_EQ(0, dialog->SelectedNote());
    EXPECT_TRUE(dialog->RemoveButton().IsEnabled());
    EXPECT_EQ(u"p. 8: ", Row(0).substr(0, 6));
}

TEST_F(NotesDialogTest, AddIsDisabledOnTheBlankLeftPage)
{
    Settings::SetBool(String(u"TwoPages"), true);
    view->HandleEvent(EventViewSettingsChanged, nullptr);
    view->GoToPage(0, BookView::ShowNow::Yes);
    ASSERT_EQ(-1, view->CurrentPage());
    OpenDialog();
    EXPECT_FALSE(dialog->AddButton().IsEnabled());
    EXPECT_FALSE(HeadlessClick(dialog->AddButton()));
    EXPECT_EQ(0, view->GetAnnotations().NoteCount());
    Settings::SetBool(String(u"TwoPages"), false);
}

TEST_F(NotesDialogTest, EditsAreStoredAtOnceAndShowGoesToTheNote)
{
    HighlightOnPage(3, u"first");
    HighlightOnPage(20, u"second");
    OpenDialog(1);
    EXPECT_EQ(1, dialog->List().GetSelection());
    String shown;
    dialog->Editor().NameField().GetText(shown);
    EXPECT_EQ(u"second", Text(shown));

    ASSERT_TRUE(HeadlessType(dialog->Editor().NameField(), String(u"renamed")));
    EXPECT_EQ(u"renamed", Quote(1));
    ASSERT_TRUE(HeadlessType(dialog->Editor().TextArea(), String(u"my thoughts")));
    u32 start = 0, end = 0;
    int pen = 0;
    String quote, text;
    ASSERT_TRUE(view->GetAnnotations().GetNote(1, start, end, pen, quote, text));
    EXPECT_EQ(u"my thoughts", Text(text));
    ASSERT_TRUE(HeadlessChoose(dialog->Editor().PenList(), 3));
    ASSERT_TRUE(view->GetAnnotations().GetNote(1, start, end, pen, quote, text));
    EXPECT_EQ(3, pen);
    EXPECT_EQ(u"renamed", Text(quote)) << "a pen change keeps the name";
    EXPECT_EQ(1, dialog->List().GetSelection());

    // Choosing the other row loads it; Show sends the view there.
    ASSERT_TRUE(ClickListRow(dialog->List(), 0));
    dialog->Editor().NameField().GetText(shown);
    EXPECT_EQ(u"first", Text(shown));
    ASSERT_TRUE(HeadlessClick(dialog->ShowButton()));
    EXPECT_EQ(3, view->CurrentPage());
    EXPECT_EQ(u"first", Quote(0)) << "loading a note into the editor stores nothing";
}

TEST_F(NotesDialogTest, RemovingAsksFirstAndTheSelectionMovesOn)
{
    HighlightOnPage(3, u"one");
    HighlightOnPage(6, u"two");
    HighlightOnPage(9, u"three");
    OpenDialog(2);

    HeadlessScriptAlertAnswer(2);
    ASSERT_TRUE(HeadlessClick(dialog->RemoveButton()));
    Pump();
    ASSERT_EQ(1u, HeadlessShownAlerts().size());
    EXPECT_EQ(u"Remove Note", HeadlessShownAlerts()[0].caption);
    EXPECT_EQ(3, view->GetAnnotations().NoteCount()) << "cancelled";

    // The last note goes: the new last one is selected.
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(dialog->RemoveButton()));
    Pump();
    ASSERT_EQ(2, view->GetAnnotations().NoteCount());
    EXPECT_EQ(u"two", Quote(1));
    EXPECT_EQ(1, dialog->List().GetSelection());
    String shown;
    dialog->Editor().NameField().GetText(shown);
    EXPECT_EQ(u"two", Text(shown));

    // Removing "one" while a note is added before it meanwhile removes "one" still.
    ASSERT_TRUE(ClickListRow(dialog->List(), 0));
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(dialog->RemoveButton()));
    HighlightOnPage(1, u"earlier");
    Pump();
    ASSERT_EQ(2, view->GetAnnotations().NoteCount());
    EXPECT_EQ(u"earlier", Quote(0));
    EXPECT_EQ(u"two", Quote(1));

    // The only note left goes: the editor is empty and nothing is selected.
    view->GetAnnotations().RemoveNote(0);
    dialog->List().Refill();
    ASSERT_TRUE(ClickListRow(dialog->List(), 0));
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(dialog->RemoveButton()));
    Pump();
    EXPECT_EQ(0, view->GetAnnotations().NoteCount());
    EXPECT_EQ(-1, dialog->List().GetSelection());
    dialog->Editor().NameField().GetText(shown);
    EXPECT_EQ(u"", Text(shown));
    EXPECT_FALSE(dialog->RemoveButton().IsEnabled());
}

TEST_F(NotesDialogTest, TheEditorsControlsAreGreyedWhileNoNoteIsSelected)
{
    HighlightOnPage(3, u"one");
    OpenDialog();
    NoteEditor& editor = dialog->Editor();
    Component* const controls[] = {&editor.NameField(), &editor.TextArea(), &editor.PenList(), &editor.Swatch()};
    auto usable = [&]() {
        std::vector<bool> states;
        for (Component* control : controls)
            states.push_back(control->IsEnabled());
        return states;
    };
    const std::vector<bool> none(4, false);
    const std::vector<bool> all(4, true);
    EXPECT_EQ(none, usable()) << "they take no input, so they must not look as if they did";

    ASSERT_TRUE(ClickListRow(dialog->List(), 0));
    EXPECT_EQ(all, usable()) << "all at once with the selection";
    ASSERT_TRUE(HeadlessType(editor.NameField(), String(u"renamed")));
    EXPECT_EQ(u"renamed", Quote(0));

    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(dialog->RemoveButton()));
    Pump();
    ASSERT_EQ(-1, dialog->List().GetSelection());
    EXPECT_EQ(none, usable());
}

// However the dialog is closed (Escape, Done or its close box), the edits made in
// it reach the sidecar on disk as it goes, not only when the book closes.
TEST_F(NotesDialogTest, EveryWayOfClosingItWritesTheEditsToTheSidecar)
{
    struct Case {
        const char* name;
        std::function<void(NotesDialog&)> close;
    } cases[] = {
        {"Escape",
         [](NotesDialog& d) {
             KeyEvent escape(0, 0, 1, 0);
             EXPECT_TRUE(d.HandleEvent(EventKey, &escape));
             EXPECT_TRUE(d.HasEnded());
         }},
        {"Done", [](NotesDialog& d) { EXPECT_TRUE(HeadlessClick(d.DoneButton())); }},
        {"close box", [](NotesDialog& d) { d.HandleEvent(EventCloseWindow, nullptr); }},
    };
    HighlightOnPage(5, u"before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDialog(0);
        const std::u16string edit = u"after " + std::u16string(c.name, c.name + std::strlen(c.name));
        ASSERT_TRUE(HeadlessType(dialog->Editor().NameField(), String(edit.c_str())));
        c.close(*dialog);
        // The result event owns the dialog now.
        dialog = nullptr;
        Pump();
        EXPECT_EQ(0, OpenDialogCount());
        KeyedRecordFile onDisk(SidecarOf(File(String(u"C:\\Books\\Novel.zdb"))), FourCC('V', 'k', 'k', 'z'),
                               kKeyedWrapped, 0);
        AnnotationStore stored(&onDisk);
        ASSERT_EQ(1, stored.NoteCount());
        u32 start = 0, end = 0;
        int pen = 0;
        String quote, text;
        ASSERT_TRUE(stored.GetNote(0, start, end, pen, quote, text));
        EXPECT_EQ(edit, Text(quote));
    }
}

TEST_F(NotesDialogTest, AWindowClosedUnderTheDialogLeavesItDetachedFromTheView)
{
    HighlightOnPage(2, u"kept");
    OpenDialog(0);
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(dialog->RemoveButton()));
    // The window goes (Close All from another window) before the answer arrives.
    CloseWindow();
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(dialog->IsDetached());
    EXPECT_EQ(-1, dialog->SelectedNote());
    dialog->HandleEvent(EventRefreshCommands, nullptr);
    // The answer reaches the detached dialog, and its cancel takes it away, so no
    // dialog stays counted to keep Exit disabled.
    Pump();
    dialog = nullptr;
    EXPECT_EQ(0, OpenDialogCount());
}

// The dialog edits the notes through the open book, which tells its observers:
// the view redraws once as one of them for a pen change or a removal, with no
// event sent to it, and the removal reaches the sidecar at once.
TEST_F(NotesDialogTest, EditsGoThroughTheOpenBookAndTheViewRedrawsAsItsObserver)
{
    struct Told : OpenBookObserver {
        void OnPagesLaidOut(OpenBook&, PagesChange) override {}
        void OnPositionChanged(OpenBook&, const PositionChange&) override {}
        void OnAnnotationsChanged(OpenBook&) override { ++changes; }
        void OnSaveFailed(OpenBook&) override {}
        int changes = 0;
    } told;
    struct Heard : EventHandler {
        bool Handle(EventType type, Event*, CommandTarget&) override
        {
            types.push_back(type);
            return false;
        }
        std::vector<EventType> types;
    } heard;
    HighlightOnPage(3, u"one");
    HighlightOnPage(6, u"two");
    OpenDialog(1);
    view->GetOpenBook().AddObserver(told);
    view->AddHandler(&heard, false);
    Size size;
    view->GetSize(size);
    auto wholeRedraws = [&]() {
        int n = 0;
        for (const Rect& r : HeadlessPeerOf(*view)->Invalidations())
            n += r.x == 0 && r.y == 0 && r.width == size.width && r.height == size.height;
        return n;
    };
    auto heardAny = [&](EventType type) {
        return std::find(heard.types.begin(), heard.types.end(), type) != heard.types.end();
    };
    HeadlessPeerOf(*view)->ClearInvalidations();

    ASSERT_TRUE(HeadlessType(dialog->Editor().NameField(), String(u"renamed")));
    EXPECT_EQ(0, told.changes) << "a name is not drawn on the page";
    ASSERT_TRUE(HeadlessChoose(dialog->Editor().PenList(), 3));
    EXPECT_EQ(1, told.changes);
    EXPECT_EQ(1, wholeRedraws());
    EXPECT_FALSE(heardAny(EventPenColorsChanged)) << "no event stands in for the model's telling";

    HeadlessPeerOf(*view)->ClearInvalidations();
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(dialog->RemoveButton()));
    Pump();
    EXPECT_EQ(2, told.changes);
    EXPECT_EQ(1, wholeRedraws());
    EXPECT_FALSE(heardAny(EventNoteRemoved));
    view->RemoveHandler(&heard);
    view->GetOpenBook().RemoveObserver(told);

    KeyedRecordFile onDisk(SidecarOf(File(String(u"C:\\Books\\Novel.zdb"))), FourCC('V', 'k', 'k', 'z'),
                           kKeyedWrapped, 0);
    AnnotationStore stored(&onDisk);
    ASSERT_EQ(1, stored.NoteCount()) << "the removal is on disk before the dialog goes";
    u32 start = 0, end = 0;
    int pen = 0;
    String quote, text;
    ASSERT_TRUE(stored.GetNote(0, start, end, pen, quote, text));
    EXPECT_EQ(u"one", Text(quote));
    // The edits of the note left are written as the dialog goes, as before.
    ASSERT_TRUE(HeadlessClick(dialog->DoneButton()));
    dialog = nullptr;
    Pump();
}

TEST_F(NotesDialogTest, TheBookViewOpensItWithTheProgramsWiring)
{
    ReaderWiring wiring;
    CloseWindow();
    shell = &wiring;
    Open(WriteProseBook());
    PaginateAll();
    HighlightOnPage(4, u"here");
    EXPECT_EQ(0, OpenDialogCount());
    CommandEvent notes(CmdNotes);
    view->HandleEvent(EventUpdateCommand, &notes);
    EXPECT_EQ(1, notes.enabled);
    view->HandleEvent(EventCommand, &notes);
    EXPECT_EQ(1, OpenDialogCount());
    // The dialog has the focus, on its list.
    auto* focused = dynamic_cast<HeadlessComponentPeer*>(HeadlessUi().focused);
    ASSERT_NE(focused, nullptr);
    dialog = dynamic_cast<NotesDialog*>(focused->Owner()->GetWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(&dialog->List(), focused->Owner());
    // The view goes before the shell it was given.
    delete dialog;
    dialog = nullptr;
    CloseWindow();
}

}  // namespace

namespace {

Rect BoundsOf(Component& component)
{
    Rect bounds;
    component.GetBounds(bounds);
    return bounds;
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// The dialog is as large as it likes where the screen has room, centred on its
// window; on a smaller screen (or a larger UI font, which is the same thing) it
// keeps within the work area, its list and note field giving way, and every
// control, Done included, stays whole and apart from the others.
TEST_F(NotesDialogTest, ItFitsTheWorkAreaAndIsCentredOnItsWindow)
{
    const Rect saved = HeadlessSystem().workArea;
    OpenDialog();
    Size natural;
    dialog->GetSize(natural);
    delete dialog;
    dialog = nullptr;
    const Size extra = HeadlessSystem().frameExtra;
    struct Case {
        const char* name;
        int width, height;  // of the work area, as a part of the dialog's own
        bool fits;
    } cases[] = {
        {"room to spare", 2 * (natural.width + extra.width), 2 * (natural.height + extra.height), true},
        {"narrower", natural.width * 9 / 10, 2 * (natural.height + extra.height), false},
        {"lower", 2 * (natural.width + extra.width), natural.height * 8 / 10, false},
        {"both", natural.width * 8 / 10, natural.height * 7 / 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem().workArea = Rect(0, 0, c.width, c.height);
        window->SetBounds(Rect(c.width / 4, c.height / 8, c.width / 2, c.height / 2));
        OpenDialog();
        Rect frame = BoundsOf(*dialog);
        EXPECT_TRUE(Inside(Rect(frame.x, frame.y, frame.width + extra.width, frame.height + extra.height),
                           HeadlessSystem().workArea));
        if (c.fits) {
            EXPECT_EQ(frame.width, natural.width);
            EXPECT_EQ(frame.height, natural.height);
            const Rect owner = BoundsOf(*window);
            EXPECT_EQ(frame.x, owner.x + (owner.width - frame.width) / 2) << "centred on the window's frame";
        }
        const Rect client(0, 0, frame.width, frame.height);
        std::vector<Component*> controls = {&dialog->List(),        &dialog->Editor(),     &dialog->ShowButton(),
                                            &dialog->AddButton(), &dialog->RemoveButton(), &dialog->DoneButton()};
        for (size_t i = 0; i < controls.size(); ++i) {
            SCOPED_TRACE(i);
            const Rect bounds = BoundsOf(*controls[i]);
            EXPECT_GT(bounds.width, 0);
            EXPECT_GT(bounds.height, 0);
            EXPECT_TRUE(Inside(bounds, client));
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(bounds, BoundsOf(*controls[j]))) << "with control " << j;
        }
        delete dialog;
        dialog = nullptr;
    }
    HeadlessSystem().workArea = saved;
}
