/*
 * Edits the reading format in a floating window that is hidden and shown again rather than
 * rebuilt. Each change from hidden to shown places the window and refreshes the panel, and leaving
 * that state stores its position. Button commands arrive through Handle and go on to OnCommand.
 * Apply starts from the stored format, overlays the panel's values, gives the result to the keeper
 * and refreshes the panel. Closing goes through a posted close event, which Handle turns into a
 * hide.
 */
#include "reader/dialogs/ThemeManagerWindow.h"

#include <algorithm>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/FontList.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/PushButton.h"
#include "reader/ReaderStrings.h"
#include "reader/ReadingFormatKeeper.h"
#include "reader/dialogs/TextSettingsPanel.h"
#include "reader/dialogs/ThemeEditorPanel.h"
#include "reader/dialogs/ToolWindowPlacement.h"
#include "reader/views/ThemePreviewView.h"
#include "themes/ThemeManager.h"

namespace {

// Used both to place the window and to store its position, so a changed key would lose the place
// stored before.
const char16_t kXPosKey[] = u"ViewSettings.WindowPos.x";
const char16_t kYPosKey[] = u"ViewSettings.WindowPos.y";

Size PreferredOf(Component& component)
{
    Size size;
    component.GetPreferredSize(size);
    return size;
}

}  // namespace

const WindowDescription ThemeManagerWindow::kDescription =
    DescribeWindow("Orra Reader Theme Manager Window", kWindowPalette);

ThemeManagerWindow::ThemeManagerWindow(ReadingFormatKeeper& keeper) : Window(kDescription), m_keeper(keeper)
{
    SetTitle(LocalStringOr(StrViewSettingsTitle, u"View Settings"));
    m_panel = new TextSettingsPanel(this);
    Add(m_panel, nullptr);
    m_panel->Editor().SetFormatKeeper(&m_keeper);
    m_ok = new PushButton(CmdOk, LocalStringOr(StrOk, u"OK"), this);
    m_ok->SetDefault();
    Add(m_ok, nullptr);
    m_cancel = new PushButton(CmdCancel, LocalStringOr(StrCancel, u"Cancel"), this);
    m_cancel->SetCancel();
    Add(m_cancel, nullptr);
    m_apply = new PushButton(kApplyId, LocalStringOr(StrApply, u"Apply"), this);
    Add(m_apply, nullptr);
    // The window is its own handler, so it is added without handing over ownership; the destructor
    // takes it out again.
    AddHandler(static_cast<EventHandler*>(this), false);
}

ThemeManagerWindow::~ThemeManagerWindow()
{
    RemoveHandler(static_cast<EventHandler*>(this));
}

// IsVisible is asked before the base class changes it, since the old state decides what happens:
// hidden to shown places and refreshes, while a call on a visible window, to show or to hide,
// stores the position. Hiding a hidden window stores nothing.
void ThemeManagerWindow::SetVisible(bool visible)
{
    // Shown again while on screen (its command chosen twice), it keeps its place and
    // the edit under way.
    if (visible && !IsVisible()) {
        PlaceToolWindow(*this, kXPosKey, kYPosKey);
        m_panel->Refresh();
    } else if (IsVisible()) {
        StoreToolWindowPosition(*this, kXPosKey, kYPosKey);
    }
    Window::SetVisible(visible);
    // Enter (OK) and Escape (Cancel) become commands only from a focused control.
    if (visible)
        m_panel->Fonts().RequestFocus();
}

// Takes the largest width and the largest height separately, so buttons preferring 80x22 and 60x24
// give 80x24 for all three. Measuring and layout both use it and so agree.
Size ThemeManagerWindow::ButtonSize()
{
    Size size;
    for (PushButton* button : {m_ok, m_cancel, m_apply}) {
        const Size preferred = PreferredOf(*button);
        size.width = std::max(size.width, preferred.width);
        size.height = std::max(size.height, preferred.height);
    }
    return size;
}

void ThemeManagerWindow::GetPreferredSize(Size& size)
{
    const int a = UnitsToPixels(5);
    const Size panel = PreferredOf(*m_panel);
    const Size button = ButtonSize();
    int top = 0, left = 0, bottom = 0, right = 0;
    GetInsets(top, left, bottom, right);
    // Two margins at the sides, and two gaps between three buttons; in height, one space above the
    // panel, one below it and one under the buttons. DoLayout divides the space by the same sums.
    size = Size(2 * a + std::max(panel.width, 3 * button.width + 2 * a) + left + right,
                3 * a + panel.height + button.height + top + bottom);
}

void ThemeManagerWindow::DoLayout()
{
    const int a = UnitsToPixels(5);
    Size size;
    GetSize(size);
    int top = 0, left = 0, bottom = 0, right = 0;
    GetInsets(top, left, bottom, right);
    const int width = size.width - left - right;
    const int height = size.height - top - bottom;
    const Size button = ButtonSize();
    const int y = height - a - button.height;
    // The buttons are set from the right edge. With width 400, a = 10 and buttons 80 wide, Apply
    // starts at 310, Cancel at 220 and OK at 130, leaving gaps of 10.
    m_apply->SetBounds(Rect(width - a - button.width, y, button.width, button.height));
    m_cancel->SetBounds(Rect(width - 2 * (a + button.width), y, button.width, button.height));
    m_ok->SetBounds(Rect(width - 3 * (a + button.width), y, button.width, button.height));
    // A window smaller than its margins and buttons gives the panel a size of zero, not a negative
    // one.
    m_panel->SetBounds(Rect(a, a, std::max(0, width - 2 * a), std::max(0, height - 3 * a - button.height)));
    m_panel->DoLayout();
}

bool ThemeManagerWindow::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command && OnCommand(*command);
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || (command->id != CmdOk && command->id != CmdCancel && command->id != kApplyId &&
                         command->id != TextSettingsPanel::kId))
            return false;
        command->enabled = 1;
        return true;
    }
    case EventCloseWindow:
        SetVisible(false);
        return true;
    default:
        return false;
    }
}

bool ThemeManagerWindow::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case kApplyId:
        Apply();
        return true;
    case CmdOk:
        Apply();
        PostEvent(EventCloseWindow, nullptr, kPostNormal);
        return true;
    case CmdCancel:
        PostEvent(EventCloseWindow, nullptr, kPostNormal);
        return true;
    default:
        return false;
    }
}

void ThemeManagerWindow::Apply()
{
    // Must come before the values are read: the format below is built from the panel as this call
    // leaves it, theme name included.
    m_panel->SaveHeldEdit();
    // The page mode is no setting of this window: it stays as it is.
    ReadingFormat format = ReadingFormatKeeper::Stored();
    format.face.Assign(m_panel->GetFontName());
    format.size = m_panel->GetFontSize();
    format.lineSpacing = m_panel->GetLineSpacing();
    format.margin = m_panel->GetMargin();
    format.fullJustify = m_panel->GetFullJustify();
    format.underlineLinks = m_panel->GetUnderlineLinks();
    // A name no theme has leaves the theme as it is.
    if (Theme* theme = ThemeManager::FindTheme(m_panel->GetThemeName())) {
        // FindTheme hands over a reference, which is given back only after SetTheme has used the
        // theme.
        format.SetTheme(theme);
        theme->Release();
    }
    m_keeper.Change(format);
    // The controls show what was stored, which the defaults hold to their ranges.
    m_panel->Refresh();
}

void ThemeManagerWindow::ShowAgain()
{
    BringToFront();
    Show();
}

void ThemeManagerWindow::Show()
{
    SetVisible(true);
    // Has the commands' states asked for again, which Handle answers for the buttons and the
    // panel.
    HandleEvent(EventRefreshCommands, nullptr);
}

void ThemeManagerWindow::PrepareToClose()
{
    m_panel->Preview().SuppressPageReady(true);
    SetVisible(false);
}
