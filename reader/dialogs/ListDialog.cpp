/*
 * Shows a list of rows with OK and Cancel and keeps a pair of integers for each row in a vector
 * that runs parallel to the list box. Callers fill it through Clear and AddRow, then show it.
 * Commands from the list reach OnListChange, which either accepts on a double click or tells the
 * result target about the newly selected row. The last reported index keeps the selection that was
 * there when the dialog was shown from being reported.
 */
#include "reader/dialogs/ListDialog.h"

#include <string>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/SystemServices.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/ButtonRowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/Label.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/views/BookViewEvents.h"

namespace {

// The platform whose list dialogs carry the title inside as well.
constexpr int kPlatformWithTitleLabel = 2;

String LocalText(int id, const char16_t* fallback)
{
    const String* text = LocalString(id);
    return text ? String(*text) : String(fallback);
}

}  // namespace

ListDialog::ListDialog(int id, const String& title, int userData, Window* owner)
    : FrameworkDialog(id, owner), m_userData(userData)
{
    const int gap = 5;
    const Insets insets(5, 5, 5, 5);
    SetLayout(new BorderLayout(&gap, &gap, &insets));
    if (SystemServices::PlatformKind() == kPlatformWithTitleLabel)
        Add(new Label(kTitleLabelId, title, this), BorderConstraint(kBorderNorth));
    m_list = new ListBox(kListId, this);
    m_list->SetRows(kVisibleRows);
    Add(m_list, BorderConstraint(kBorderCenter));

    auto* buttons = new TransparentPanel(kButtonRowId, this);
    buttons->SetLayout(new ButtonRowLayout());
    auto* ok = new PushButton(CmdOk, LocalText(StrOk, u"OK"), buttons);
    ok->SetDefault();
    buttons->Add(ok, ButtonRowConstraint(kButtonRowSlot0));
    auto* cancel = new PushButton(CmdCancel, LocalText(StrCancel, u"Cancel"), buttons);
    cancel->SetCancel();
    buttons->Add(cancel, ButtonRowConstraint(kButtonRowSlot1));
    // Only the bookmark chooser gets this button, in the slot after Cancel.
    if (id == kBookmarkChooserId)
        buttons->Add(new PushButton(kRemoveId, LocalText(StrRemove, u"Remove"), buttons),
                     ButtonRowConstraint(kButtonRowSlot2));
    Add(buttons, BorderConstraint(kBorderSouth));

    SetTitle(title);
    m_list->RequestFocus();
    AddHandler(new RouteDialogEvent(*this), true);
    HandleEvent(EventRefreshCommands, nullptr);
}

void ListDialog::Clear()
{
    m_rows.clear();
    m_list->RemoveAll();
    m_lastReported = -2;
}

void ListDialog::AddRow(const String& text, int first, int second, bool last)
{
    String row(text);
    const u32 length = row.Length();
    // The text is cleaned in a copy, unit for unit, so its length stays the same: a carriage
    // return and line feed pair becomes two spaces.
    std::u16string units(reinterpret_cast<const char16_t*>(row.Data()), length);
    for (char16_t& unit : units) {
        if (unit == u'\n' || unit == u'\r')
            unit = u' ';
    }
    row.AssignUnits(reinterpret_cast<const UniChar*>(units.data()), u32(units.size()));
    m_list->AddItem(row);
    // Added together with the list item, so that an index in the list box is also the index of the
    // pair. Clear empties both for the same reason.
    m_rows.emplace_back(first, second);
    if (last)
        m_list->EndAdding();
}

bool ListDialog::GetSelectedData(int& first, int& second)
{
    const int index = GetSelectedIndex();
    // Covers both no selection, which is negative, and an index beyond the stored pairs; the
    // output arguments are then left untouched.
    if (index < 0 || size_t(index) >= m_rows.size())
        return false;
    first = m_rows[size_t(index)].first;
    second = m_rows[size_t(index)].second;
    return true;
}

int ListDialog::GetSelectedIndex() { return m_list->GetSelectedIndex(); }

void ListDialog::SetSelectedIndex(int index) { m_list->SetSelectedIndex(index); }

void ListDialog::SetVisible(bool show)
{
    // Taken before the dialog appears, so a change event that only repeats the initial selection
    // is dropped in OnListChange.
    m_lastReported = GetSelectedIndex();
    FrameworkDialog::SetVisible(show);
}

void ListDialog::OnListChange(const ListCommandEvent& event)
{
    // A double click goes straight to OK and sends no separate report of the row.
    if (event.doubleClick) {
        FireAction(CmdOk);
        return;
    }
    const int index = GetSelectedIndex();
    if (index < 0 || index == m_lastReported || !IsVisible())
        return;
    // From the first report on, nothing is held back: if the dialog opened on row 3, events for
    // row 3 are ignored until row 5 is chosen, after which a return to row 3 is reported.
    m_lastReported = -2;
    int first = 0;
    int second = 0;
    if (!GetSelectedData(first, second))
        return;
    if (CommandTarget* target = ResultTarget()) {
        TextOffsetEvent chosen{u32(first)};
        target->HandleEvent(EventListItemChosen, &chosen);
    }
}

bool ListDialog::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk:
    case CmdCancel:
        End(command.id);
        return true;
    case kListId:
        // The list's own commands always carry a ListCommandEvent.
        OnListChange(static_cast<ListCommandEvent&>(command));
        // The selection may have changed, and the state of Remove depends on it.
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case kButtonRowId:
    case kTitleLabelId:
        return true;
    default:
        return false;
    }
}

bool ListDialog::OnUpdateCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk:
    case CmdCancel:
    case kListId:
    case kButtonRowId:
    case kTitleLabelId:
        command.enabled = 1;
        return true;
    case kRemoveId:
        // Only the availability of Remove is decided here; OnCommand in this class leaves its
        // press unhandled.
        command.enabled = GetSelectedIndex() >= 0 ? 1 : 0;
        return true;
    default:
        return false;
    }
}
