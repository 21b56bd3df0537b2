/*
 * Edits one note's name, text and pen, and keeps its own copy of the three values. SetNote fills
 * the controls from outside; in the other direction, commands from the controls arrive in Handle,
 * OnCommand copies the changed value, and the editor fires its own id so that its owner can read
 * the getters. A flag raised during SetNote breaks the circle between the two directions. The
 * controls have no enabled state of their own: each update asks for the state of the editor's
 * command.
 */
#include "reader/dialogs/NoteEditor.h"

#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/Label.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TextView.h"
#include "reader/ReaderStrings.h"
#include "reader/annotations/NoteQuote.h"
#include "reader/annotations/PenState.h"

namespace {

String Colon(int id, const char16_t* fallback)
{
    const String* text = LocalStringColon(id);
    return text ? String(*text) : String(fallback);
}

// A row of the editor: a label over a control in the centre.
TransparentPanel* LabelledRow(Component* parent, const String& label, Component*& control,
                              Component* (*make)(Component*))
{
    // The control is made only once the row exists, because it takes the row as its parent. It is
    // handed back through the reference, since the caller adds the row but has to keep the
    // control.
    auto* row = new TransparentPanel(NoteEditor::kRowId, parent);
    row->SetLayout(new BorderLayout());
    row->Add(new Label(NoteEditor::kLabelId, label, row), BorderConstraint(kBorderNorth));
    control = make(row);
    row->Add(control, BorderConstraint(kBorderCenter));
    return row;
}

}  // namespace

NoteColorSwatch::NoteColorSwatch(int id, Component* parent) : Panel(id, parent) {}

void NoteColorSwatch::SetColor(const Color& color)
{
    m_color.Assign(color);
    // Framework-drawn: drawn into the window's back buffer first, then shown.
    Draw(false);
    Invalidate();
}

void NoteColorSwatch::GetPreferredSize(Size& size)
{
    size = Size(UnitsToPixels(8), UnitsToPixels(6));
}

void NoteColorSwatch::Paint(Graphics& graphics)
{
    Size size;
    GetSize(size);
    // Painting uses the swatch's own coordinates, so the rectangle starts at 0, 0. The grey
    // replaces the colour only on screen: m_color is kept and shows again once the swatch is
    // enabled.
    const Rect all(0, 0, size.width, size.height);
    const bool enabled = IsEnabled();
    graphics.SetColor(enabled ? m_color : Color(192, 192, 192));
    graphics.FillRect(all);
    graphics.SetColor(enabled ? Color(0, 0, 0) : Color(128, 128, 128));
    graphics.FrameRect(all);
}

NoteEditor::NoteEditor(Component* parent) : TransparentPanel(kId, parent)
{
    SetLayout(new BorderLayout());
    Component* name = nullptr;
    Add(LabelledRow(this, Colon(StrName, u"Name:"), name,
                    [](Component* row) -> Component* {
                        auto* field = new TextField(kNameId, row);
                        field->SetColumns(40);
                        field->SetMaxLength(kNameLength);
                        return field;
                    }),
        BorderConstraint(kBorderNorth));
    // The cast is sound because the function passed to LabelledRow has just created a TextField;
    // the note's TextView below relies on the same.
    m_nameField = static_cast<TextField*>(name);
    Component* text = nullptr;
    Add(LabelledRow(this, Colon(StrNote, u"Note:"), text,
                    [](Component* row) -> Component* {
                        auto* area = new TextView(kTextId, row);
                        area->SetColumns(40);
                        area->SetRows(12);
                        return area;
                    }),
        BorderConstraint(kBorderCenter));
    m_textArea = static_cast<TextView*>(text);

    auto* south = new TransparentPanel(kRowId, this);
    auto* flow = new FlowLayout();
    flow->SetAlignment(kFlowCentre);
    south->SetLayout(flow);
    south->Add(new Label(kLabelId, Colon(StrColor, u"Color:"), south), nullptr);
    m_penList = new DropDownList(kPenListId, south);
    // Items are added in pen order, so a list index is a pen number, which SetNote and OnCommand
    // rely on. The string ids of the pens must therefore be consecutive from StrPen1. Pens count
    // from 0 but their fallback labels from 1: pen 0 reads "Pen 1".
    for (int pen = 0; pen < kPenCount; ++pen) {
        const String* label = LocalString(StrPen1 + pen);
        String fallback;
        fallback.FormatWide(u"Pen %d", pen + 1);
        m_penList->AddItem(label ? *label : fallback);
    }
    south->Add(m_penList, nullptr);
    m_swatch = new NoteColorSwatch(kSwatchId, south);
    south->Add(m_swatch, nullptr);
    Add(south, BorderConstraint(kBorderSouth));

    AddHandler(static_cast<EventHandler*>(this), false);
}

NoteEditor::~NoteEditor()
{
    RemoveHandler(static_cast<EventHandler*>(this));
}

void NoteEditor::SetNote(int pen, const String* name, const String* text)
{
    // Filling the controls can raise their change commands. While this is set, OnCommand neither
    // reads the half-filled controls back nor fires the editor's id, so loading a note is not
    // taken for an edit.
    m_updating = true;
    // Not only -1 but every pen outside 0 to kPenCount - 1 is replaced by the current pen, so the
    // list and the swatch get a valid index.
    m_pen = pen < 0 || pen >= kPenCount ? GetCurrentPen() : pen;
    m_penList->SetSelectedIndex(m_pen);
    m_swatch->SetColor(GetPenColor(m_pen));
    m_name.Assign(name ? *name : String());
    // A name is one line; one an earlier version quoted across paragraphs would run
    // its words together in the field.
    JoinLines(m_name);
    m_text.Assign(text ? *text : String());
    m_nameField->SetText(m_name);
    m_textArea->SetText(m_text);
    m_updating = false;
    // Sent after the flag is cleared, since the note just loaded may change whether the controls
    // are enabled.
    HandleEvent(EventRefreshCommands, nullptr);
}

void NoteEditor::RequestFocus()
{
    m_nameField->RequestFocus();
    m_nameField->SetSelection(0, -1);
}

bool NoteEditor::Handle(EventType type, Event* payload, CommandTarget&)
{
    CommandEvent* command = AsCommandEvent(payload);
    if (!command)
        return false;
    if (type == EventCommand)
        return OnCommand(*command);
    // The editor's own id must stay unanswered here. EditorEnabled sends that id through this same
    // handler, so answering it with EditorEnabled would recurse without end; left alone, it can
    // reach the dialog, which knows whether a note is selected.
    if (type == EventUpdateCommand && command->id >= kLabelId && command->id <= kRowId && command->id != kId) {
        command->enabled = EditorEnabled() ? 1 : 0;
        return true;
    }
    return false;
}

// A disabled panel takes the input of the controls in it but not their look: they
// follow the editor's own command instead, asked here rather than read from the
// editor, whose state the same refresh may change only after theirs.
bool NoteEditor::EditorEnabled()
{
    CommandEvent editor(kId);
    HandleEvent(EventUpdateCommand, &editor);
    return editor.enabled != 0;
}

bool NoteEditor::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case kNameId:
        if (!m_updating)
            m_nameField->GetText(m_name);
        break;
    case kTextId:
        if (!m_updating)
            m_textArea->GetText(m_text);
        break;
    case kPenListId: {
        if (m_updating)
            break;
        const int selected = m_penList->GetSelectedIndex();
        // With no usable selection the pen becomes 0, unlike in SetNote, which falls back to the
        // current pen.
        m_pen = selected < 0 || selected >= kPenCount ? 0 : selected;
        m_swatch->SetColor(GetPenColor(m_pen));
        break;
    }
    default:
        return false;
    }
    // The copy above is already updated, so whoever handles this command reads the new value from
    // the getters. During SetNote the control's command is still consumed, but silently.
    if (!m_updating)
        FireAction(kId);
    return true;
}
