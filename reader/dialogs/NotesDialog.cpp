/*
 * Lets the user browse, edit, add, show and remove the notes of an open book, with a list on the
 * left and an editor on the right. The selected note is remembered by its serial and turned into
 * an index whenever it is needed, because indices shift as notes come and go. List commands load
 * the editor, and editor commands store into the book at once. One flag mutes list commands caused
 * by the program's own selecting; another cuts the dialog off from the book once it has been
 * hidden without having ended.
 */
#include "reader/dialogs/NotesDialog.h"

#include <algorithm>
#include <new>

#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/SystemServices.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/annotations/PenState.h"
#include "reader/dialogs/NoteEditor.h"
#include "reader/dialogs/NotesList.h"
#include "reader/model/OpenBook.h"
#include "reader/views/BookViewEvents.h"

namespace {

constexpr int kKeyEscape = 1;

Size PreferredOf(Component& component)
{
    Size size;
    component.GetPreferredSize(size);
    return size;
}

}  // namespace

NotesDialog::NotesDialog(OpenBook& book, CommandTarget& view, int noteIndex, Window* owner)
    : FrameworkDialog(kCommandId, owner), m_book(book), m_view(view)
{
    SetTitle(WithoutAccessKey(LocalString(StrNotesTitle), u"Notes"));
    const String* colon = LocalStringColon(StrNotesTitle);
    m_label = new Label(kLabelId, colon ? *colon : String(u"Notes:"), this);
    Add(m_label, nullptr);
    m_list = new NotesList(book, this);
    Add(m_list, nullptr);
    m_editor = new NoteEditor(this);
    Add(m_editor, nullptr);
    m_show = new PushButton(kShowId, LocalStringOr(StrShow, u"Show"), this);
    Add(m_show, nullptr);
    m_add = new PushButton(kAddId, LocalStringOr(StrAdd, u"Add"), this);
    Add(m_add, nullptr);
    m_remove = new PushButton(kRemoveId, LocalStringOr(StrRemove, u"Remove"), this);
    Add(m_remove, nullptr);
    m_done = new PushButton(kDoneId, LocalStringOr(StrDone, u"Done"), this);
    Add(m_done, nullptr);
    // Registered before the first SelectNote, because filling the editor triggers a refresh in
    // which its controls ask for the state of NoteEditor::kId, and this dialog's handler answers
    // that.
    AddHandler(static_cast<EventHandler*>(this), false);

    // An index outside the list selects nothing: with 3 items, both -1 and 3 become -1. Only a
    // note that was asked for and found puts the focus in the editor.
    SelectNote(noteIndex >= 0 && noteIndex < m_list->ItemCount() ? noteIndex : -1);
    if (noteIndex >= 0 && m_list->GetSelection() >= 0)
        m_editor->RequestFocus();
    else
        m_list->RequestFocus();
    HandleEvent(EventRefreshCommands, nullptr);
}

NotesDialog::~NotesDialog()
{
    RemoveHandler(static_cast<EventHandler*>(this));
    // The book writes its sidecar after every note added or removed; the edits
    // made here follow as the dialog goes, so a later crash keeps them.
    if (!m_detached)
        m_book.Save();
}

int NotesDialog::SelectedNote() const
{
    // Once detached, this returns -1 without touching the book, which may be gone by then. Callers
    // take a negative index as no note.
    return m_detached ? -1 : m_book.Annotations().NoteIndexOfSerial(m_selectedSerial);
}

void NotesDialog::SetVisible(bool visible)
{
    // Hidden without an End, the dialog may outlive the book, so from here on the handler and the
    // destructor leave the book alone. After End the dialog stays attached and the destructor
    // saves. The flag is set before the base call, so events raised by the hiding already find it.
    if (!visible && !HasEnded())
        m_detached = true;
    FrameworkDialog::SetVisible(visible);
}

int NotesDialog::ColumnWidth()
{
    const int b = UnitsToPixels(2);
    const int widest = std::max({PreferredOf(*m_show).width, PreferredOf(*m_add).width, PreferredOf(*m_remove).width});
    // A column must hold the editor or the three buttons in a row, whichever is wider: buttons of
    // 60 with gaps of 8 need 3 * 60 + 2 * 8 = 196, so an editor 400 wide decides.
    return std::max(PreferredOf(*m_editor).width, 3 * widest + 2 * b);
}

void NotesDialog::GetPreferredSize(Size& size)
{
    const int a = UnitsToPixels(5);
    const int column = ColumnWidth();
    // Across, there is a margin at each side and one between the columns; down, one above the
    // editor, one between it and Done, and one below. With a margin of 20 and columns of 400 the
    // width is 3 * 20 + 2 * 400 = 860.
    size = Size(3 * a + 2 * column, PreferredOf(*m_editor).height + 3 * a + PreferredOf(*m_done).height);
    // Forty columns by twelve rows of the UI font is more than a small screen
    // holds at a high resolution: the dialog keeps within the work area, and
    // DoLayout shrinks the list and the note field to what is left.
    Rect work;
    SystemServices::WorkArea(work);
    Size extra;
    GetFrameExtra(extra);
    // The size asked for excludes the window frame, so the frame is taken off the work area: 800
    // less a frame of 16 leaves at most 784. An empty work area sets no limit.
    if (work.width > 0 && work.height > 0) {
        size.width = std::min(size.width, std::max(0, work.width - extra.width));
        size.height = std::min(size.height, std::max(0, work.height - extra.height));
    }
}

void NotesDialog::DoLayout()
{
    const int a = UnitsToPixels(5);
    const int b = UnitsToPixels(2);
    Size size;
    GetSize(size);
    int top = 0, left = 0, bottom = 0, right = 0;
    GetInsets(top, left, bottom, right);
    const Size done = PreferredOf(*m_done);
    const Size add = PreferredOf(*m_add);
    const int buttonWidth = std::max(add.width, PreferredOf(*m_remove).width);
    // The two columns and the editor's height give way when the dialog is smaller
    // than it would like, never below the row of buttons under the list.
    const int roomWidth = (size.width - left - right - 3 * a) / 2;
    // The floor is applied last and wins over the room. In a width of 640 without insets and with
    // margins of 20, each column has (640 - 60) / 2 = 290; a wish of 400 is cut to 290, which
    // still exceeds the 196 that buttons of 60 with gaps of 8 need.
    const int column = std::max(std::min(ColumnWidth(), roomWidth), 3 * buttonWidth + 2 * b);
    const int roomHeight = size.height - top - bottom - 3 * a - done.height;
    const int labelHeight = PreferredOf(*m_label).height;
    // The floor leaves the list two label heights once its caption and the gap are taken off: a
    // label of 16 and a gap of 8 give at least 56, of which the list keeps 32.
    const int editorHeight =
        std::max(std::min(PreferredOf(*m_editor).height, roomHeight), labelHeight + b + 2 * labelHeight);
    m_label->SetBounds(Rect(a, a, column, labelHeight));
    m_list->SetBounds(Rect(a, a + labelHeight + b, column, editorHeight - labelHeight - b));
    m_editor->SetBounds(Rect(column + 2 * a, a, column, editorHeight));
    const int y = 2 * a + editorHeight;
    m_show->SetBounds(Rect(a, y, buttonWidth, add.height));
    // Centred between the two outer buttons: in a column of 290, a button 60 wide starts 115 from
    // the column's left edge.
    m_add->SetBounds(Rect(a + (column - buttonWidth) / 2, y, buttonWidth, add.height));
    m_remove->SetBounds(Rect(a + column - buttonWidth, y, buttonWidth, add.height));
    m_done->SetBounds(Rect(size.width - left - right - a - done.width, y, done.width, done.height));
    // These two arrange their contents from their own size, so they follow the new bounds.
    m_list->DoLayout();
    m_editor->DoLayout();
}

void NotesDialog::SelectNote(int index)
{
    // The list may answer Select with its own command. With the flag down OnCommand swallows it;
    // otherwise the note would be loaded a second time and the focus moved to the editor.
    m_listFollows = false;
    m_list->Select(index, true, false);
    m_listFollows = true;
    // Must be set before LoadSelectedNote, which finds the note through this serial and not
    // through the index.
    m_selectedSerial = m_book.Annotations().NoteSerial(index);
    LoadSelectedNote();
}

void NotesDialog::LoadSelectedNote()
{
    u32 start = 0;
    u32 end = 0;
    int pen = 0;
    String quote;
    String text;
    // When there is no such note, the editor is emptied and set to pen 0, so nothing of the
    // previous note remains in it.
    if (m_book.Annotations().GetNote(SelectedNote(), start, end, pen, quote, text))
        m_editor->SetNote(pen, &quote, &text);
    else
        m_editor->SetNote(0, nullptr, nullptr);
}

bool NotesDialog::Handle(EventType type, Event* payload, CommandTarget&)
{
    // Nothing below may run without the book, and that includes the answer to a removal question
    // that arrives late.
    if (m_detached)
        return false;
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnCommand(*command);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnUpdateCommand(*command);
    }
    case EventKey: {
        const KeyEvent* key = static_cast<const KeyEvent*>(payload);
        if (!key || key->keyCode != kKeyEscape)
            return false;
        // Goes through the button, so Escape ends the dialog by the same path as Done.
        m_done->Click();
        return true;
    }
    case EventRemoveNoteAnswer:
        RemoveAnswered(payload);
        return true;
    case EventCloseWindow:
        // The close box hides the dialog before it ends, which detaches it from the
        // book as an owner window closing would: the edits are written now, while
        // the book is surely there, as Done writes them. The framework's close
        // handling goes on.
        m_book.Save();
        return false;
    default:
        return false;
    }
}

bool NotesDialog::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case NotesList::kId: {
        if (!m_listFollows)
            return true;
        // A command with the list's id that is not a ListCommandEvent is treated as a plain change
        // of selection.
        const ListCommandEvent* list = dynamic_cast<const ListCommandEvent*>(&command);
        if (list && list->doubleClick) {
            // The selected serial is not updated here: Show works on the note that an earlier
            // selection command stored.
            m_show->Click();
            return true;
        }
        m_selectedSerial = m_book.Annotations().NoteSerial(m_list->GetSelection());
        LoadSelectedNote();
        if (m_list->GetSelection() >= 0)
            m_editor->RequestFocus();
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    }
    case NoteEditor::kId:
        StoreEdit();
        return true;
    case kDoneId:
        End(kDoneId);
        return true;
    case kShowId: {
        const int note = SelectedNote();
        if (note >= 0) {
            // The index is looked up for this one call; the dialog stays open while the view shows
            // the note.
            NoteIndexEvent show(note);
            m_view.HandleEvent(EventShowNote, &show);
        }
        return true;
    }
    case kAddId:
        AddNote();
        return true;
    case kRemoveId:
        AskRemove();
        return true;
    default:
        return false;
    }
}

bool NotesDialog::OnUpdateCommand(CommandEvent& command)
{
    switch (command.id) {
    case NotesList::kId:
    case kLabelId:
    case kDoneId:
        command.enabled = 1;
        return true;
    case kAddId:
        // The blank left page of a spread has no text to attach a note to.
        command.enabled = m_book.CurrentPage() >= 0 && m_book.PageCount() > 0 ? 1 : 0;
        return true;
    case NoteEditor::kId:
    case kShowId:
    case kRemoveId:
        // The answer for the editor's id also decides the state of the controls inside it, which
        // ask for it through NoteEditor::EditorEnabled.
        command.enabled = SelectedNote() >= 0 ? 1 : 0;
        return true;
    default:
        return false;
    }
}

void NotesDialog::StoreEdit()
{
    const int note = SelectedNote();
    // When the book does not take the edit, the list is left as it is.
    if (!m_book.EditNote(note, m_editor->GetPen(), m_editor->GetName(), m_editor->GetText()))
        return;
    // The row is selected and drawn again to show the edit. SelectNote would be wrong here: it
    // reloads the editor and so resets the field the user is typing in.
    m_listFollows = false;
    m_list->Select(note, false, false);
    m_list->DrawTree();
    m_list->Invalidate();
    m_listFollows = true;
}

void NotesDialog::AddNote()
{
    const int note = m_book.AddNoteOnPage(GetCurrentPen());
    if (note < 0)
        return;
    // The list must contain the new row before it can be selected by its index.
    m_list->Refill();
    SelectNote(note);
    m_editor->RequestFocus();
    HandleEvent(EventRefreshCommands, nullptr);
}

void NotesDialog::AskRemove()
{
    if (SelectedNote() < 0)
        return;
    // The answer comes later, as an event, so the note in question is fixed by its serial now; the
    // selection or the indices may have changed by then. If no alert can be allocated, nothing is
    // removed.
    m_removeSerial = m_selectedSerial;
    const String title(u"Remove Note");
    const String text = LocalStringOr(StrRemoveNoteQuestion, u"Remove Note?");
    const String detail = LocalStringOr(StrRemoveNoteDetail, u"");
    Alert* alert = new (std::nothrow) Alert(EventRemoveNoteAnswer, &title, &text, &detail, Alert::kIconWarning,
                                            Alert::kButtonsOkCancel, this);
    if (alert)
        alert->Show();
}

void NotesDialog::RemoveAnswered(Event* payload)
{
    const CommandEvent* answer = AsCommandEvent(payload);
    // Looked up before the pending serial is cleared, which happens whatever the answer was. A
    // note that has disappeared in the meantime gives a negative index and nothing is removed.
    const int note = m_book.Annotations().NoteIndexOfSerial(m_removeSerial);
    m_removeSerial = 0xFFFFFFFFu;
    if (!answer || answer->id != Alert::kAnswerOk || note < 0)
        return;
    m_book.RemoveNote(note);
    m_list->Refill();
    const int count = m_list->ItemCount();
    // The next note moves into the freed index; after the last one the selection steps back. Of 3
    // notes, removing index 0 selects 0 again and removing index 2 selects 1. Removing the only
    // note gives 0 - 1 = -1, which empties the editor and leaves the focus where it is.
    SelectNote(note < count ? note : count - 1);
    if (m_list->GetSelection() >= 0)
        m_editor->RequestFocus();
    HandleEvent(EventRefreshCommands, nullptr);
}
