#pragma once
// The Notes dialog of one open book: the list of the book's notes beside the
// editor of the selected one. Every edit goes into the open book at once, which
// tells its observers (the book view among them) what shows on the page; "Show"
// sends the view to the note, "Add" makes a note at the start of the current page,
// "Remove" asks first and then removes it.
//
// The dialog keeps no copy of the notes. It follows the selected note by its
// serial, not its index, so a note added or removed meanwhile (which renumbers the
// notes after it) never makes an edit or a removal reach another note.

#include "framework/EventHandler.h"
#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"

class CommandEvent;
class Label;
class NoteEditor;
class NotesList;
class OpenBook;
class PushButton;

class NotesDialog : public FrameworkDialog, private EventHandler {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventNotesDialogResult;
    static constexpr int kLabelId = 325;
    static constexpr int kDoneId = 331;
    static constexpr int kShowId = 332;
    static constexpr int kAddId = 334;
    static constexpr int kRemoveId = 335;

    // The book and the view that shows it are borrowed and must outlive the
    // dialog, or be left alone once it is detached; noteIndex -1 selects nothing
    // and gives the list the focus.
    NotesDialog(OpenBook& book, CommandTarget& view, int noteIndex, Window* owner);
    ~NotesDialog() override;

    // A dialog hidden before it ended is one whose owner window is closing: from
    // then on it never touches the book or the view, which go with that window.
    void SetVisible(bool visible) override;
    void GetPreferredSize(Size& size) override;
    void DoLayout() override;
    bool IsDetached() const { return m_detached; }

    NotesList& List() const { return *m_list; }
    NoteEditor& Editor() const { return *m_editor; }
    PushButton& ShowButton() const { return *m_show; }
    PushButton& AddButton() const { return *m_add; }
    PushButton& RemoveButton() const { return *m_remove; }
    PushButton& DoneButton() const { return *m_done; }
    // The index of the selected note as the store numbers it now, or -1.
    int SelectedNote() const;

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(CommandEvent& command);
    bool OnUpdateCommand(CommandEvent& command);
    // Selects the row (or nothing) without a command, and loads it into the editor.
    void SelectNote(int index);
    void LoadSelectedNote();
    void StoreEdit();
    void AddNote();
    void AskRemove();
    void RemoveAnswered(Event* payload);
    int ColumnWidth();

    OpenBook& m_book;
    CommandTarget& m_view;
    Label* m_label = nullptr;
    NotesList* m_list = nullptr;
    NoteEditor* m_editor = nullptr;
    PushButton* m_done = nullptr;
    PushButton* m_show = nullptr;
    PushButton* m_add = nullptr;
    PushButton* m_remove = nullptr;
    bool m_listFollows = true;
    bool m_detached = false;
    u32 m_selectedSerial = 0xFFFFFFFFu;
    // The note the remove alert asks about.
    u32 m_removeSerial = 0xFFFFFFFFu;
};
