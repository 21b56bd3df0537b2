/*
 * Builds the pen window's controls and connects them to the shared pen state, which this code
 * reads afresh instead of keeping a current pen of its own. Clicks arrive in Handle as commands,
 * and OnCommand changes the pen, opens the colour chooser, asks about a reset or hides the window.
 * A refresh event then lets OnUpdateCommand work out again what is enabled and checked. The reset
 * is done in two steps: the question goes out from OnCommand and its answer returns later to
 * Handle as an event.
 */
#include "reader/dialogs/PenColorsWindow.h"

#include <new>

#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/SystemServices.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/GridLayout.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderStrings.h"
#include "reader/dialogs/ToolWindowPlacement.h"

namespace {

// The same two keys serve placing and storing the position, so a change to one of them loses the
// place the user chose.
const char16_t kXPosKey[] = u"HighlightWindow.XPos";
const char16_t kYPosKey[] = u"HighlightWindow.YPos";

}  // namespace

const WindowDescription PenColorsWindow::kDescription =
    DescribeWindow("Orra Reader Highlighter Colors Window", kWindowPalette);

PenColorsWindow::PenColorsWindow() : Window(kDescription)
{
    LoadPenSettings();
    SetTitle(LocalStringOr(StrPenColorsTitle, u"Pen Colors"));
    const int five = 5;
    const Insets edges(5, 5, 5, 5);
    SetLayout(new BorderLayout(&five, &five, &edges));

    auto* centre = new TransparentPanel(kPanelId, this);
    const int two = 2;
    auto* outer = new GridLayout(0, 1, &two, &two, nullptr);
    outer->SetStretchColumn(0);
    outer->SetStretchRow(0);
    centre->SetLayout(outer);
    auto* grid = new TransparentPanel(kPanelId, centre);
    const Insets none(0, 0, 0, 0);
    grid->SetLayout(new GridLayout(0, 2, &five, &five, &none));
    // Filled row by row, so the left column shows pens 1 and 2, the right 3 and 4.
    const int order[kPenCount] = {0, 2, 1, 3};
    GridCellAlignment cell;
    cell.horizontal = kGridEnd;
    cell.vertical = kGridCentre;
    for (int pen : order) {
        auto* row = new TransparentPanel(kPanelId, grid);
        row->SetLayout(new FlowLayout());
        String number;
        number.FormatWide(u"%d:", pen + 1);
        // Pens are numbered from 0 in the code and from 1 on screen. If the label string cannot be
        // had, the bare number such as "3:" stands in for it.
        const String* label = LocalStringFormat(StrPenNumber, &number);
        m_radios[pen] = new RadioButton(kFirstPenRadioId + pen, label ? *label : number, row);
        row->Add(m_radios[pen], nullptr);
        m_colors[pen] = new ColorButton(kFirstColorButtonId + pen, GetPenColor(pen), row);
        row->Add(m_colors[pen], nullptr);
        grid->Add(row, &cell);
    }
    GridCellAlignment centred;
    centred.horizontal = kGridCentre;
    centred.vertical = kGridCentre;
    centre->Add(grid, &centred);
    Add(centre, BorderConstraint(kBorderCenter));

    auto* south = new TransparentPanel(kPanelId, this);
    auto* flow = new FlowLayout();
    flow->SetAlignment(kFlowCentre);
    south->SetLayout(flow);
    m_reset = new PushButton(kResetId, LocalStringOr(StrResetColors, u"Reset Colors"), south);
    south->Add(m_reset, nullptr);
    m_done = new PushButton(CmdOk, LocalStringOr(StrDone, u"Done"), south);
    m_done->SetDefault();
    south->Add(m_done, nullptr);
    Add(south, BorderConstraint(kBorderSouth));

    // Registered last, when the radio, colour and push buttons exist, because the handlers use
    // those pointers without checking them.
    AddHandler(static_cast<EventHandler*>(this), false);
    SetPenColorsWindow(this);
}

PenColorsWindow::~PenColorsWindow()
{
    // The shared pointer is cleared first, so that nobody looking the window up gets one that is
    // being destroyed.
    SetPenColorsWindow(nullptr);
    RemoveHandler(static_cast<EventHandler*>(this));
}

// The window is placed only on the way from hidden to shown, before it appears. Any other call on
// a visible window stores its position, a second show included, and hiding a hidden window does
// neither.
void PenColorsWindow::SetVisible(bool visible)
{
    // Shown again while on screen, it stays where the user put it.
    if (visible && !IsVisible())
        PlaceToolWindow(*this, kXPosKey, kYPosKey);
    else if (IsVisible())
        StoreToolWindowPosition(*this, kXPosKey, kYPosKey);
    UpdateCommandState();
    Window::SetVisible(visible);
    // Enter and Escape become commands only from a focused control. The current
    // pen's button takes the focus: checked already, it chooses no other pen.
    if (visible)
        m_radios[GetCurrentPen()]->RequestFocus();
}

bool PenColorsWindow::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnCommand(*command);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnUpdateCommand(*command);
    }
    // The close box only hides the window, as Done does, so the object and its controls remain for
    // the next ShowAgain.
    case EventCloseWindow:
        SetVisible(false);
        return true;
    case EventKey: {
        // Without a Cancel button the platform hands Escape on as a key: it is Done.
        const KeyEvent* key = dynamic_cast<const KeyEvent*>(payload);
        if (!key || key->keyCode != KeyEscape)
            return false;
        m_done->Click();
        return true;
    }
    case EventPenColorsAnswer: {
        const CommandEvent* answer = AsCommandEvent(payload);
        // Any answer but OK leaves the colours alone, yet the event still counts as handled.
        if (answer && answer->id == Alert::kAnswerOk) {
            ResetPenColors();
            ShowPenColors();
            // With the colours back at their defaults, the refresh makes OnUpdateCommand stop
            // enabling Reset Colors.
            HandleEvent(EventRefreshCommands, nullptr);
        }
        return true;
    }
    default:
        return false;
    }
}

bool PenColorsWindow::OnCommand(CommandEvent& command)
{
    const int id = command.id;
    if (id == CmdOk) {
        SetVisible(false);
        return true;
    }
    if (id == kResetId) {
        // The button's label doubles as the alert's title, where an access key mark would have no
        // use.
        const String title = WithoutAccessKey(LocalString(StrResetColors), u"Reset Colors");
        const String text = LocalStringOr(StrResetColorsQuestion, u"Reset Colors?");
        const String detail = LocalStringOr(StrResetColorsDetail, u"");
        // Nothing is reset here: the alert reports to this window with EventPenColorsAnswer, and
        // Handle does the work. If the alert cannot be allocated, the click has no effect and the
        // colours stay.
        Alert* alert = new (std::nothrow) Alert(EventPenColorsAnswer, &title, &text, &detail, Alert::kIconWarning,
                                                Alert::kButtonsOkCancel, this);
        if (alert)
            alert->Show();
        return true;
    }
    // The ids of the four radio buttons are consecutive, and so are those of the colour buttons,
    // so subtracting the first gives the pen: 353 - 351 is pen 2, labelled 3. The two ranges, 351
    // to 354 and 355 to 358, must not overlap.
    if (id >= kFirstPenRadioId && id < kFirstPenRadioId + kPenCount) {
        SetCurrentPen(id - kFirstPenRadioId);
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    }
    if (id >= kFirstColorButtonId && id < kFirstColorButtonId + kPenCount) {
        ChooseColor(id - kFirstColorButtonId);
        return true;
    }
    return false;
}

void PenColorsWindow::ChooseColor(int pen)
{
    Color chosen(GetPenColor(pen));
    // When the chooser returns false, the method ends before the current pen, the button or the
    // pen state has changed.
    if (!SystemServices::ChooseColor(LocalStringOr(StrChooseColor, u"Choose Color"), GetPenColor(pen), chosen, this))
        return;
    // The pen whose colour the user just picked is the one they mean to use.
    FireAction(kFirstPenRadioId + pen);
    // The button shows the colour it was last given and does not follow the pen state, so both
    // have to be set.
    m_colors[pen]->SetColor(chosen);
    SetPenColor(pen, chosen);
    HandleEvent(EventRefreshCommands, nullptr);
}

// Needed after a change that bypasses ChooseColor, such as the reset, to bring the four buttons
// back in line with the pen state.
void PenColorsWindow::ShowPenColors()
{
    for (int pen = 0; pen < kPenCount; ++pen)
        m_colors[pen]->SetColor(GetPenColor(pen));
}

bool PenColorsWindow::OnUpdateCommand(CommandEvent& command)
{
    const int id = command.id;
    if (id == CmdOk || id == kPanelId || (id >= kFirstColorButtonId && id < kFirstColorButtonId + kPenCount)) {
        command.enabled = 1;
        return true;
    }
    if (id >= kFirstPenRadioId && id < kFirstPenRadioId + kPenCount) {
        command.enabled = 1;
        // The check mark is derived from the current pen each time, so choosing one radio button
        // unchecks the others without code of its own.
        command.checked = id - kFirstPenRadioId == GetCurrentPen() ? 1 : 0;
        return true;
    }
    // With default colours there is nothing to reset, and the id falls through to false without
    // being enabled.
    if (id == kResetId && !PenColorsAreDefault()) {
        command.enabled = 1;
        return true;
    }
    return false;
}

void PenColorsWindow::Show()
{
    UpdateCommandState();
    HandleEvent(EventRefreshCommands, nullptr);
    SetVisible(true);
}

// If the window is still on screen, it keeps its place and the current pen's button gets the focus
// again.
void PenColorsWindow::ShowAgain()
{
    BringToFront();
    Show();
}
