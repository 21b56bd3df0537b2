/*
 * Asks for a search text and three options, starting from those last stored in the settings. The
 * members, not the controls, hold the current state: OnCommand updates them as the user types or
 * clicks, then sends a refresh so that OnUpdateCommand can set the check marks and the Find button
 * from them. The settings and the result event are both written from the same members. The dialog
 * places its own children, with one function computing both their positions and the preferred
 * size.
 */
#include "reader/dialogs/FindDialog.h"

#include <algorithm>

#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/views/BookViewEvents.h"

namespace {

constexpr char16_t kKeyLastSearch[] = u"Find.lastSearchString";
constexpr char16_t kKeyStartCurrentPage[] = u"Find.startCurrentPage";
constexpr char16_t kKeyCaseSensitive[] = u"Find.caseSensitive";
constexpr char16_t kKeyWholeWord[] = u"Find.wholeWord";

String Text(const String* text, const char16_t* fallback) { return text ? String(*text) : String(fallback); }

}  // namespace

// Stacks the panel, the three checks and a right-aligned button row, with a as the margin and b as
// the space between checks. With a = 10, b = 6, a 200 by 24 panel, checks of 120 by 16, and
// buttons 60 and 70 wide and 22 high, the checks start at y 44, 66 and 88 and the buttons at 114.
// The preferred size is then 220 by 146, and at that width Cancel sits at x 140 and Find at 60.
FindDialogLayout ComputeFindDialogLayout(int dialogWidth, int a, int b, const Size& panel, const Size (&checks)[3],
                                         const Size& find, const Size& cancel)
{
    FindDialogLayout layout;
    layout.panel = Rect(a, a, panel.width, panel.height);
    int y = a + panel.height + a;
    for (int i = 0; i < 3; ++i) {
        layout.checks[i] = Rect(2 * a, y, checks[i].width, checks[i].height);
        y += checks[i].height + b;
    }
    // Takes back the space added after the last check, so that only the margin separates it from
    // the buttons.
    y -= b;
    // The wider button sets the width of both, so neither text is cut short.
    const int buttonWidth = std::max(find.width, cancel.width);
    const int buttonHeight = cancel.height;
    y += a;
    layout.cancel = Rect(dialogWidth - a - buttonWidth, y, buttonWidth, buttonHeight);
    layout.find = Rect(layout.cancel.x - a - buttonWidth, y, buttonWidth, buttonHeight);

    int width = panel.width;
    for (const Size& check : checks)
        width = std::max(width, a + check.width);
    // One margin lies between the two buttons; the outer ones are added to the width below. The
    // checks count an extra margin in the same way, because they are indented by two.
    width = std::max(width, a + 2 * buttonWidth);
    layout.preferred.width = width + 2 * a;
    layout.preferred.height = a + panel.height + checks[0].height + checks[1].height + checks[2].height + 2 * b + a +
                              find.height + 2 * a;
    return layout;
}

FindDialog::FindDialog(Window* owner) : FrameworkDialog(kCommandId, owner)
{
    Settings::GetString(String(kKeyLastSearch), m_search);
    Settings::GetBool(String(kKeyStartCurrentPage), m_startAtCurrentPage);
    Settings::GetBool(String(kKeyCaseSensitive), m_caseSensitive);
    Settings::GetBool(String(kKeyWholeWord), m_wholeWord);

    // The dialog gets no layout manager, so its children are added without constraints and
    // DoLayout places them.
    m_panel = new TransparentPanel(kPanelId, this);
    const int gap = 2;
    const Insets none(0, 0, 0, 0);
    m_panel->SetLayout(new FlowLayout(&gap, &gap, &none));
    m_panel->Add(new Label(kLabelId, Text(LocalStringColon(StrFindTitle), u"Find:"), m_panel), nullptr);
    m_field = new TextField(kFieldId, m_panel);
    m_field->SetColumns(kFieldColumns);
    m_field->SetMaxLength(kMaxLength);
    m_panel->Add(m_field, nullptr);
    Add(m_panel, nullptr);

    // These three arrays run in parallel, and their order is also the order of m_checks and of the
    // rows from top to bottom.
    const int checkIds[3] = {kStartAtCurrentPageId, kCaseSensitiveId, kWholeWordId};
    const int checkTexts[3] = {StrStartAtCurrentPage, StrCaseSensitive, StrWholeWord};
    const char16_t* fallbacks[3] = {u"Start at current page", u"Case sensitive", u"Match whole word"};
    for (int i = 0; i < 3; ++i) {
        m_checks[i] = new CheckBox(checkIds[i], Text(LocalString(checkTexts[i]), fallbacks[i]), this);
        Add(m_checks[i], nullptr);
    }
    // The label before the field carries the access key of the text they share;
    // the button is the default one, pressed by Enter.
    m_find = new PushButton(CmdOk, WithoutAccessKey(LocalString(StrFindTitle), u"Find"), this);
    m_find->SetDefault();
    Add(m_find, nullptr);
    m_cancel = new PushButton(CmdCancel, Text(LocalString(StrCancel), u"Cancel"), this);
    m_cancel->SetCancel();
    Add(m_cancel, nullptr);

    SetTitle(WithoutAccessKey(LocalString(StrFindTitle), u"Find"));
    // Must be in place before the refresh at the end, through which the restored options and
    // search text reach the check boxes and the Find button. The constructor sets no check mark
    // itself.
    AddHandler(new RouteDialogEvent(*this), true);
    m_field->RequestFocus();
    m_field->SetText(m_search);
    // Selects the whole text, so that typing replaces the previous search.
    m_field->SetSelection(0, -1);
    HandleEvent(EventRefreshCommands, nullptr);
}

void FindDialog::DoLayout()
{
    Size size;
    GetSize(size);
    int top = 0, left = 0, bottom = 0, right = 0;
    GetInsets(top, left, bottom, right);
    Size panel, find, cancel;
    Size checks[3];
    m_panel->GetPreferredSize(panel);
    for (int i = 0; i < 3; ++i)
        m_checks[i]->GetPreferredSize(checks[i]);
    m_find->GetPreferredSize(find);
    m_cancel->GetPreferredSize(cancel);
    // The width passed is the one left inside the insets; GetPreferredSize adds the same insets
    // back.
    const FindDialogLayout layout = ComputeFindDialogLayout(size.width - left - right, UnitsToPixels(kMarginUnits),
                                                            UnitsToPixels(kSpacingUnits), panel, checks, find, cancel);
    m_panel->SetBounds(layout.panel);
    // The panel lays out its label and field only once its new bounds are known.
    m_panel->DoLayout();
    for (int i = 0; i < 3; ++i)
        m_checks[i]->SetBounds(layout.checks[i]);
    m_find->SetBounds(layout.find);
    m_cancel->SetBounds(layout.cancel);
}

void FindDialog::GetPreferredSize(Size& size)
{
    Size panel, find, cancel;
    Size checks[3];
    m_panel->GetPreferredSize(panel);
    for (int i = 0; i < 3; ++i)
        m_checks[i]->GetPreferredSize(checks[i]);
    m_find->GetPreferredSize(find);
    m_cancel->GetPreferredSize(cancel);
    // A dialog width of 0 will do here: it affects only the x of the buttons, and nothing but the
    // preferred size is kept.
    size = ComputeFindDialogLayout(0, UnitsToPixels(kMarginUnits), UnitsToPixels(kSpacingUnits), panel, checks, find,
                                   cancel)
               .preferred;
    int top = 0, left = 0, bottom = 0, right = 0;
    GetInsets(top, left, bottom, right);
    size.width += left + right;
    size.height += top + bottom;
}

// Reads the members alone, which match the controls because OnCommand updates them on every
// change.
DialogResultEvent* FindDialog::NewResultEvent(int result)
{
    FindRequest request;
    request.fromCurrentPage = m_startAtCurrentPage;
    request.caseSensitive = m_caseSensitive;
    request.wholeWord = m_wholeWord;
    return new FindResultEvent(result, this, m_search, request);
}

bool FindDialog::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk:
        // An empty search is claimed but does nothing: the dialog stays open and the settings keep
        // their old values.
        if (m_search.IsEmpty())
            return true;
        Settings::SetString(String(kKeyLastSearch), &m_search);
        Settings::SetBool(String(kKeyStartCurrentPage), m_startAtCurrentPage);
        Settings::SetBool(String(kKeyCaseSensitive), m_caseSensitive);
        Settings::SetBool(String(kKeyWholeWord), m_wholeWord);
        End(CmdOk);
        return true;
    case CmdCancel:
        End(CmdCancel);
        return true;
    case kFieldId:
        // Copied on each change, since the refresh that follows enables or disables Find by
        // whether m_search is empty.
        m_field->GetText(m_search);
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case kStartAtCurrentPageId:
        // The member flips first and the refresh then brings the check mark into line; the other
        // two options work the same way.
        m_startAtCurrentPage = !m_startAtCurrentPage;
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case kCaseSensitiveId:
        m_caseSensitive = !m_caseSensitive;
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case kWholeWordId:
        m_wholeWord = !m_wholeWord;
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case kLabelId:
    case kPanelId:
        return true;
    default:
        return false;
    }
}

// Supplies the state of each control from the members. An id not listed returns false and is left
// unanswered.
bool FindDialog::OnUpdateCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk:
        command.enabled = m_search.IsEmpty() ? 0 : 1;
        return true;
    case CmdCancel:
    case kLabelId:
    case kPanelId:
    case kFieldId:
        command.enabled = 1;
        return true;
    case kStartAtCurrentPageId:
        command.enabled = 1;
        command.checked = m_startAtCurrentPage ? 1 : 0;
        return true;
    case kCaseSensitiveId:
        command.enabled = 1;
        command.checked = m_caseSensitive ? 1 : 0;
        return true;
    case kWholeWordId:
        command.enabled = 1;
        command.checked = m_wholeWord ? 1 : 0;
        return true;
    default:
        return false;
    }
}
