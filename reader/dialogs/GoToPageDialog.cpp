/*
 * Lets the user pick a page by typing its number or moving a slider, and sends the choice to the
 * result target on OK. The field shows numbers from 1, while the slider and the page events count
 * from 0, so each crossing adds or takes away one. SetPages fills both controls, and afterwards
 * SyncControls copies a change in one to the other. The m_updating flag marks changes made by the
 * code itself, so that they do not set off another round.
 */
#include "reader/dialogs/GoToPageDialog.h"

#include <climits>

#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/ButtonRowLayout.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/GridLayout.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Slider.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/views/BookViewEvents.h"

namespace {

String Text(const String* text, const char16_t* fallback) { return text ? String(*text) : String(fallback); }

}  // namespace

// Reads blanks, an optional sign and then digits, stopping at the first other character: " 12x"
// gives 12, "-5" gives -5, and text without digits gives 0. A number too large for an int becomes
// INT_MAX.
int ParsePageNumber(const String& text)
{
    u32 i = 0;
    const u32 length = text.Length();
    while (i < length && (text.At(i) == u' ' || text.At(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < length && (text.At(i) == u'-' || text.At(i) == u'+')) {
        negative = text.At(i) == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < length && text.At(i) >= u'0' && text.At(i) <= u'9'; ++i) {
        value = value * 10 + (text.At(i) - u'0');
        // Capping after each digit keeps the next multiplication by ten well inside a long long,
        // however many digits follow.
        if (value > INT_MAX)
            value = INT_MAX;
    }
    return int(negative ? -value : value);
}

GoToPageDialog::GoToPageDialog(int id, int currentPage, int pageCount, Window* owner) : FrameworkDialog(id, owner)
{
    const int gap = 5;
    const Insets insets(5, 5, 5, 5);
    const Insets none(0, 0, 0, 0);
    SetLayout(new BorderLayout(&gap, &gap, &insets));

    auto* centre = new TransparentPanel(kPanelId, this);
    auto* grid = new GridLayout(0, 1, &gap, &gap, &none);
    // The only column stretches and the slider's cell fills it, so the slider spans the dialog
    // while the row above stays centred.
    grid->SetStretchColumn(0);
    centre->SetLayout(grid);
    auto* row = new TransparentPanel(kPanelId, centre);
    row->SetLayout(new FlowLayout());
    row->Add(new Label(kLabelId, Text(LocalStringColon(StrGoToPageTitle), u"Go To Page:"), row), nullptr);
    m_field = new TextField(kFieldId, row);
    m_field->SetColumns(kFieldColumns);
    m_field->SetMaxLength(kFieldColumns);
    m_field->SetNumeric(true);
    row->Add(m_field, nullptr);
    // Left empty here; SetPages writes the page count into it.
    m_count = new Label(kLabelId, String(), row);
    row->Add(m_count, nullptr);
    GridCellAlignment centred;
    centred.horizontal = centred.vertical = kGridCentre;
    centre->Add(row, &centred);
    m_slider = new Slider(kSliderId, centre);
    GridCellAlignment across;
    across.horizontal = kGridFill;
    across.vertical = kGridCentre;
    centre->Add(m_slider, &across);
    Add(centre, BorderConstraint(kBorderCenter));

    auto* buttons = new TransparentPanel(kPanelId, this);
    buttons->SetLayout(new ButtonRowLayout());
    auto* ok = new PushButton(CmdOk, Text(LocalString(StrOk), u"OK"), buttons);
    ok->SetDefault();
    buttons->Add(ok, ButtonRowConstraint(kButtonRowSlot0));
    auto* cancel = new PushButton(CmdCancel, Text(LocalString(StrCancel), u"Cancel"), buttons);
    cancel->SetCancel();
    buttons->Add(cancel, ButtonRowConstraint(kButtonRowSlot1));
    Add(buttons, BorderConstraint(kBorderSouth));

    SetTitle(WithoutAccessKey(LocalString(StrGoToPageTitle), u"Go To Page"));
    m_field->RequestFocus();
    // Needs the field, the slider and the count label, so it comes after all three are made.
    SetPages(currentPage, pageCount);
    AddHandler(new RouteDialogEvent(*this), true);
    HandleEvent(EventRefreshCommands, nullptr);
}

// Takes a 0-based page. Page 11 of 300 gives a slider range ending at 299, a slider value of 11
// and "12" in the field, selected so that typing replaces it.
void GoToPageDialog::SetPages(int page, int count)
{
    m_updating = true;
    // A book not yet paginated has no pages: the slider keeps one position rather
    // than a range that ends below its start.
    m_pageCount = count;
    const int maximum = count > 0 ? count - 1 : 0;
    m_slider->SetMaximum(maximum);
    m_slider->SetValue(page < 0 ? 0 : (page > maximum ? maximum : page));
    String number;
    number.FormatWide(u"%d", page + 1);
    m_field->SetText(number);
    m_field->RequestFocus();
    m_field->SetSelection(0, -1);
    String digits;
    digits.FormatWide(u"%d", count);
    m_count->SetText(Text(LocalStringFormat(StrOfCount, &digits), u""));
    m_updating = false;
}

// Parses the field afresh on each call, so the result is the 1-based number as typed and may be
// zero or negative.
int GoToPageDialog::FieldValue()
{
    String text;
    m_field->GetText(text);
    return ParsePageNumber(text);
}

// The id names the control the user changed, and the other one follows. A slider value of 41 puts
// "42" in the field. Typing 350 in a book of 300 pages rewrites the field to "300" and moves the
// slider to 299.
void GoToPageDialog::SyncControls(int id)
{
    m_updating = true;
    if (id == kSliderId) {
        String number;
        number.FormatWide(u"%d", m_slider->GetValue() + 1);
        m_field->SetText(number);
        m_field->RequestFocus();
        m_field->SetSelection(0, -1);
    } else {
        // A number past the last page becomes the last page at once, in the field
        // too, so that the dialog never shows a page it will not go to. A smaller
        // one (an emptied field, the user typing anew) is left as typed.
        const int last = m_pageCount > 0 ? m_pageCount - 1 : 0;
        const int value = FieldValue();
        if (m_pageCount > 0 && value > m_pageCount) {
            String number;
            number.FormatWide(u"%d", m_pageCount);
            m_field->SetText(number);
            // The caret at the end: a digit typed on still means past the end.
            m_field->SetSelection(-1, -1);
        }
        // Still works from the number as typed, so it needs its own upper limit; an emptied field
        // counts as 0 and puts the slider at the start.
        m_slider->SetValue(value < 1 ? 0 : (value - 1 > last ? last : value - 1));
    }
    m_updating = false;
}

bool GoToPageDialog::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk: {
        const int value = FieldValue();
        if (CommandTarget* target = ResultTarget()) {
            // Back to a 0-based index: 42 in the field goes out as 41. The event lives on the
            // stack, so a target must not keep its address after the call.
            PageIndexEvent page(value - 1);
            target->HandleEvent(EventGoToPage, &page);
        }
        // Ends the dialog even when there is no target to tell.
        End(CmdOk);
        return true;
    }
    case CmdCancel:
        End(CmdCancel);
        return true;
    case kSliderId:
    case kFieldId:
        // Changes made by SetPages or SyncControls are claimed but not synchronised again;
        // otherwise setting one control would write back to the one the user is working in.
        if (!m_updating)
            SyncControls(command.id);
        return true;
    default:
        return false;
    }
}

// The listed controls are enabled at all times, whatever the field holds.
bool GoToPageDialog::OnUpdateCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk:
    case CmdCancel:
    case kPanelId:
    case kLabelId:
    case kSliderId:
    case kFieldId:
        command.enabled = 1;
        return true;
    default:
        return false;
    }
}
