/*
 * Collects a theme's name, creator and address and ends with OK or Cancel. Each field reports a
 * change as a command under its own id; OnCommand copies the text into the matching member and
 * refreshes the commands, and Handle then enables Save or not by testing the name. The members,
 * not the fields, are what the getters return, so the caller reads the last reported values.
 * Saving also stores the creator and address in the settings, from which the constructor fills the
 * next dialog.
 */
#include "reader/dialogs/ThemeSaveDialog.h"

#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/GridLayout.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderStrings.h"
#include "themes/Theme.h"

namespace {

// Read by the constructor and written on Save. The name has no key, as it is given by the caller
// each time.
const char16_t kLastCreatorKey[] = u"ThemeEditor.LastCreator";
const char16_t kLastUrlKey[] = u"ThemeEditor.LastURL";

// The fallback is used as it stands, so it has to bring its own colon, as "Theme Name:" does.
String Colon(int id, const char16_t* fallback)
{
    const String* text = LocalStringColon(id);
    return text ? String(*text) : String(fallback);
}

}  // namespace

ThemeSaveDialog::ThemeSaveDialog(const String& defaultName, Window* owner) : FrameworkDialog(kCommandId, owner)
{
    SetTitle(LocalStringOr(StrSaveTheme, u"Save Theme"));
    const int a = 5;
    const Insets edges(5, 5, 5, 5);
    SetLayout(new BorderLayout(&a, &a, &edges));
    auto* rows = new TransparentPanel(kRowId, this);
    const int b = 3;
    rows->SetLayout(new GridLayout(0, 2, &b, &b, nullptr));
    GridCellAlignment label;
    label.horizontal = kGridEnd;
    label.vertical = kGridCentre;
    GridCellAlignment field;
    field.horizontal = kGridStart;
    field.vertical = kGridCentre;
    // Adds a label and its field as one pair for the two-column grid and returns the field. The id
    // passed in is the one OnCommand and Handle know the field by.
    auto addRow = [&](int textId, const char16_t* fallback, int fieldId) {
        rows->Add(new Label(kLabelId, Colon(textId, fallback), rows), &label);
        auto* edit = new TextField(fieldId, rows);
        edit->SetColumns(40);
        edit->SetMaxLength(kFieldLength);
        rows->Add(edit, &field);
        return edit;
    };
    m_nameField = addRow(StrThemeName, u"Theme Name:", kNameId);
    m_creatorField = addRow(StrCreatedByField, u"Created By:", kCreatorId);
    m_urlField = addRow(StrUrl, u"URL:", kUrlId);
    Add(rows, BorderConstraint(kBorderCenter));

    auto* buttons = new TransparentPanel(kRowId, this);
    auto* flow = new FlowLayout(&a, nullptr, nullptr);
    flow->SetAlignment(kFlowRight);
    buttons->SetLayout(flow);
    m_save = new PushButton(CmdOk, LocalStringOr(StrSave, u"Save"), buttons);
    m_save->SetDefault();
    buttons->Add(m_save, nullptr);
    const String* cancel = LocalString(StrCancel);
    m_cancel = new PushButton(CmdCancel, cancel ? *cancel : String(u"Cancel"), buttons);
    m_cancel->SetCancel();
    buttons->Add(m_cancel, nullptr);
    Add(buttons, BorderConstraint(kBorderSouth));

    // Any field's report refreshes the commands and so tests the name, which is why all three
    // members are filled before the handler is added.
    m_name.Assign(defaultName);
    Settings::GetString(String(kLastCreatorKey), m_creator);
    Settings::GetString(String(kLastUrlKey), m_url);
    AddHandler(static_cast<EventHandler*>(this), false);
    // The fields report their own filling; the values are already in place.
    m_nameField->SetText(m_name);
    m_creatorField->SetText(m_creator);
    m_urlField->SetText(m_url);
    m_nameField->RequestFocus();
    // Selects the whole suggestion, so that typing replaces it.
    m_nameField->SetSelection(0, -1);
    HandleEvent(EventRefreshCommands, nullptr);
}

ThemeSaveDialog::~ThemeSaveDialog()
{
    RemoveHandler(static_cast<EventHandler*>(this));
}

bool ThemeSaveDialog::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnCommand(*command);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command)
            return false;
        // A name that is not valid leaves the command unanswered instead of answering it as
        // disabled.
        if (command->id == CmdOk) {
            if (!IsValidThemeName(m_name))
                return false;
            command->enabled = 1;
            return true;
        }
        // The range runs from 386 to 390 and takes in the rows, the labels and the three fields.
        // It relies on these ids staying consecutive.
        if (command->id == CmdCancel || (command->id >= kRowId && command->id <= kUrlId)) {
            command->enabled = 1;
            return true;
        }
        return false;
    }
    // Each activation puts the focus back on the name, even if another field had it before. The
    // event is left unanswered.
    case EventWindowActivated:
        m_nameField->RequestFocus();
        m_nameField->SetSelection(0, -1);
        return false;
    default:
        return false;
    }
}

bool ThemeSaveDialog::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case kNameId:
        // Blanks around the name are not part of it: a name of blanks is none, and
        // " Sandstone" is not another theme that looks like the built-in one.
        m_nameField->GetText(m_name);
        // Trims only the member; the field keeps what was typed. With "  Mine " in the field, the
        // name tested and returned is "Mine".
        m_name.TrimSpaces();
        break;
    case kCreatorId:
        m_creatorField->GetText(m_creator);
        break;
    case kUrlId:
        m_urlField->GetText(m_url);
        break;
    case CmdOk:
        // The button may still be pressed by a key before the refresh greys it.
        if (!IsValidThemeName(m_name))
            return true;
        // Reached only with a valid name, so a cancelled dialog leaves the stored creator and
        // address as they were.
        Settings::SetString(String(kLastCreatorKey), &m_creator);
        Settings::SetString(String(kLastUrlKey), &m_url);
        End(CmdOk);
        return true;
    case CmdCancel:
        End(CmdCancel);
        return true;
    default:
        return false;
    }
    // Only the three field cases come here. The refresh makes Handle test the name just read, so
    // Save follows the typing.
    HandleEvent(EventRefreshCommands, nullptr);
    return true;
}
