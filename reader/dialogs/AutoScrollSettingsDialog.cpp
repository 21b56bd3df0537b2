/*
 * Builds a dialog that edits two stored auto-scroll values, a page duration and a scroll unit, and
 * writes them back only on OK. The constructor lays out nested panels, reads the settings and
 * turns the duration into a slider position; OnCommand does the reverse when OK arrives. The two
 * free functions hold that conversion, and both directions must use the same maximum and step.
 * Nothing is tracked while the user moves the controls: their values are read once, at OK.
 */
#include "reader/dialogs/AutoScrollSettingsDialog.h"

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/ButtonRowLayout.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Slider.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/views/AutoScrollSettings.h"

namespace {

TransparentPanel* Panel(Component* parent, LayoutManager* layout)
{
    auto* panel = new TransparentPanel(AutoScrollSettingsDialog::kPanelId, parent);
    panel->SetLayout(layout);
    return panel;
}

}  // namespace

// The scale runs backwards, so that position 0 is the longest duration and the "Fast" end the
// shortest. With a maximum of 90000, a duration of 60000 gives (90000 - 60000) / 10 = 3000. The
// division drops a remainder: 59995 also gives 3000, which converts back to 60000.
int AutoScrollSliderPosition(int duration, int maximum)
{
    return (maximum - duration) / AutoScrollSettingsDialog::kStepMilliseconds;
}

int AutoScrollDurationAt(int position, int maximum)
{
    return maximum - position * AutoScrollSettingsDialog::kStepMilliseconds;
}

AutoScrollSettingsDialog::AutoScrollSettingsDialog(int id, Window* owner) : FrameworkDialog(id, owner)
{
    const int gap = 5;
    const Insets insets(5, 5, 5, 5);
    const Insets sides(0, 1, 0, 1);
    SetLayout(new BorderLayout(&gap, &gap, &insets));

    auto* settings = Panel(this, new BorderLayout(&gap, &gap, nullptr));
    auto* speed = Panel(settings, new BorderLayout(&gap, &gap, &sides));
    speed->Add(new Label(kLabelId, String(u"Auto Scroll &Speed:"), speed), BorderConstraint(kBorderNorth));
    m_slider = new Slider(kSliderId, speed);
    speed->Add(m_slider, BorderConstraint(kBorderCenter));
    auto* ends = Panel(speed, new BorderLayout(&gap, &gap, nullptr));
    ends->Add(new Label(kLabelId, String(u"Slow"), ends), BorderConstraint(kBorderWest));
    ends->Add(new Label(kLabelId, String(u"Fast"), ends), BorderConstraint(kBorderEast));
    speed->Add(ends, BorderConstraint(kBorderSouth));
    settings->Add(speed, BorderConstraint(kBorderCenter));

    auto* flow = new FlowLayout();
    flow->SetAlignment(kFlowCentre);
    auto* scrollBy = Panel(settings, flow);
    scrollBy->Add(new Label(kLabelId, String(u"Scroll &By:"), scrollBy), nullptr);
    m_scrollBy = new DropDownList(kScrollById, scrollBy);
    // The index of an item is the value stored, so the order here must match the values from
    // kScrollByPixel to kScrollByPage.
    for (const char16_t* item : {u"Pixel (smoothest)", u"2 Pixels", u"Line", u"Page"})
        m_scrollBy->AddItem(String(item));
    scrollBy->Add(m_scrollBy, nullptr);
    settings->Add(scrollBy, BorderConstraint(kBorderSouth));
    Add(settings, BorderConstraint(kBorderNorth));

    auto* buttons = Panel(this, new ButtonRowLayout());
    auto* ok = new PushButton(CmdOk, String(u"&OK"), buttons);
    ok->SetDefault();
    buttons->Add(ok, ButtonRowConstraint(kButtonRowSlot0));
    auto* cancel = new PushButton(CmdCancel, String(u"&Cancel"), buttons);
    cancel->SetCancel();
    buttons->Add(cancel, ButtonRowConstraint(kButtonRowSlot1));
    Add(buttons, BorderConstraint(kBorderSouth));
    SetTitle(String(u"Auto Scroll Settings"));

    int duration = 0, minimum = 0, maximum = 0, by = 0;
    GetAutoScrollSettings(duration, minimum, maximum, by);
    m_slider->SetMinimum(0);
    // The shortest duration gives the highest position: a minimum of 1000 under a maximum of 90000
    // makes the range 0 to 8900.
    m_slider->SetMaximum(AutoScrollSliderPosition(minimum, maximum));
    m_slider->SetValue(AutoScrollSliderPosition(duration, maximum));
    // A stored value from another version or a hand-edited store selects the
    // nearest item rather than none.
    m_scrollBy->SetSelectedIndex(by < kScrollByPixel ? kScrollByPixel : (by > kScrollByPage ? kScrollByPage : by));

    m_slider->RequestFocus();
    // The handler goes in before the refresh, so that the refresh can reach OnUpdateCommand.
    AddHandler(new RouteDialogEvent(*this), true);
    HandleEvent(EventRefreshCommands, nullptr);
}

// Both limits equal the preferred size, which pins the dialog to it.
void AutoScrollSettingsDialog::GetMinimumSize(Size& size) { GetPreferredSize(size); }

void AutoScrollSettingsDialog::GetMaximumSize(Size& size) { GetPreferredSize(size); }

bool AutoScrollSettingsDialog::OnCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk: {
        int duration = 0, minimum = 0, maximum = 0, by = 0;
        // Read again for the maximum that the slider position is measured from, and for the stored
        // unit, which is kept if the list has no selection.
        GetAutoScrollSettings(duration, minimum, maximum, by);
        const int chosen = m_scrollBy->GetSelectedIndex();
        SetAutoScrollSettings(AutoScrollDurationAt(m_slider->GetValue(), maximum), chosen >= 0 ? chosen : by);
        End(CmdOk);
        return true;
    }
    case CmdCancel:
        End(CmdCancel);
        return true;
    // Claimed without any work, since OK reads the controls itself.
    case kSliderId:
    case kScrollById:
        return true;
    default:
        return false;
    }
}

bool AutoScrollSettingsDialog::OnUpdateCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk:
    case CmdCancel:
    case kPanelId:
    case kLabelId:
    case kSliderId:
    case kScrollById:
        command.enabled = 1;
        return true;
    default:
        return false;
    }
}
