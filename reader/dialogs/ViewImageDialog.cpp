/*
 * Builds the picture pane and its button row, and turns keys, wheel notches and button presses
 * into zoom commands. Handle receives keys and wheel events and fires the same ids as the two zoom
 * buttons. OnCommand then changes the pane's zoom, rewrites the label and asks for a command
 * refresh, in which OnUpdateCommand disables a button at its end of the range. The pane alone
 * holds the zoom, so label and button states are worked out from it each time.
 */
#include "reader/dialogs/ViewImageDialog.h"

#include <algorithm>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/FlowLayout.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/Label.h"
#include "framework/ui/PictureButton.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TransparentPanel.h"
#include "reader/dialogs/ZoomImagePanel.h"
#include "resources/ResourceIds.h"

ViewImageDialog::ViewImageDialog(int id, Image* image, Window* owner) : FrameworkDialog(id, owner)
{
    const int gap = 5;
    const Insets insets(5, 5, 5, 5);
    SetLayout(new BorderLayout(&gap, &gap, &insets));
    m_pane = new ZoomImagePanel(kPanelId, image, this);
    Add(m_pane, BorderConstraint(kBorderCenter));
    m_buttons = new TransparentPanel(kButtonPanelId, this);
    m_buttons->SetLayout(new FlowLayout());
    m_buttons->Add(new PictureButton(kZoomInId, kResourceZoomInButton, m_buttons), nullptr);
    m_buttons->Add(new PictureButton(kZoomOutId, kResourceZoomOutButton, m_buttons), nullptr);
    m_label = new Label(kZoomLabelId, String(u"100%"), m_buttons);
    m_buttons->Add(m_label, nullptr);
    auto* ok = new PushButton(CmdOk, String(u"OK"), m_buttons);
    ok->SetDefault();
    m_buttons->Add(ok, nullptr);
    Add(m_buttons, BorderConstraint(kBorderSouth));
    SetTitle(String(u"View Image"));
    // The keys reach the dialog from a focused control, never from its frame alone.
    ok->RequestFocus();
    AddHandler(new RouteDialogEvent(*this), true);
    AddHandler(static_cast<EventHandler*>(this), false);
    // Comes after the pane is made and the handlers are added, because updating the zoom commands
    // reads the pane.
    HandleEvent(EventRefreshCommands, nullptr);
}

ViewImageDialog::~ViewImageDialog() { RemoveHandler(static_cast<EventHandler*>(this)); }

void ViewImageDialog::GetPreferredSize(Size& size)
{
    FrameworkDialog::GetPreferredSize(size);
    size.width = std::max(size.width, int(kWidth));
    size.height = std::max(size.height, int(kHeight));
    Rect work;
    SystemServices::WorkArea(work);
    // Subtracting the frame from an empty work area would give a negative size, so the size
    // reached so far stands.
    if (work.IsEmpty())
        return;
    Size frame;
    GetFrameExtra(frame);
    // The cap comes after the minimum and so wins over it: a work area 480 high with a frame of 30
    // leaves 450, not 500.
    size.width = std::min(size.width, work.width - frame.width);
    size.height = std::min(size.height, work.height - frame.height);
}

void ViewImageDialog::SetVisible(bool visible)
{
    FrameworkDialog::SetVisible(visible);
    if (visible)
        KeepOnScreen();
}

bool ViewImageDialog::OnKey(const KeyEvent& key)
{
    // A modifier bit other than the lowest leaves the key unhandled, so such combinations neither
    // scroll nor zoom.
    if (key.action != 0 || (key.modifiers & ~1))
        return false;
    switch (key.keyCode) {
    case KeyLeft:
        m_pane->ScrollBy(-kScrollStep, 0);
        return true;
    case KeyRight:
        m_pane->ScrollBy(kScrollStep, 0);
        return true;
    case KeyUp:
        m_pane->ScrollBy(0, -kScrollStep);
        return true;
    case KeyDown:
        m_pane->ScrollBy(0, kScrollStep);
        return true;
    // A key code of 0 goes on to the character tests below; a code not listed here is left
    // unhandled.
    case 0:
        break;
    default:
        return false;
    }
    // The characters, so that the main keyboard's and the keypad's keys both count
    // (on many layouts + is typed with Shift).
    if (key.character == u'+' || key.character == u'=') {
        FireAction(kZoomInId);
        return true;
    }
    if (key.character == u'-' || key.character == u'\u2212') {
        FireAction(kZoomOutId);
        return true;
    }
    return false;
}

bool ViewImageDialog::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventKey:
        return payload && payload->GetKind() == Event::kKindKey && OnKey(*static_cast<const KeyEvent*>(payload));
    case EventWheelUp:
        FireAction(kZoomOutId);
        return true;
    case EventWheelDown:
        FireAction(kZoomInId);
        return true;
    default:
        return false;
    }
}

void ViewImageDialog::UpdateZoomLabel()
{
    String text;
    // Multiplying before dividing keeps the quarter: 1 * 100 / 4 is 25, where 1 / 4 first would
    // give 0.
    text.FormatWide(u"%d%%", m_pane->Numerator() * 100 / m_pane->Denominator());
    m_label->SetText(text);
    // The text's width changes with its digits, so the row is laid out again.
    m_buttons->DoLayout();
    Invalidate();
}

bool ViewImageDialog::OnCommand(CommandEvent& command)
{
    int numerator = m_pane->Numerator();
    int denominator = m_pane->Denominator();
    switch (command.id) {
    case CmdOk:
        End(CmdOk);
        return true;
    case kZoomInId:
        // The steps keep one of the two numbers at 1: the denominator halves down to 1 before the
        // numerator doubles, giving 1/4, 1/2, 1/1, 2/1, 4/1. At 4/1 the zoom stays as it is.
        if (numerator < kMaxZoomStep) {
            if (denominator == 1)
                numerator *= 2;
            else
                denominator /= 2;
            m_pane->SetZoom(numerator, denominator);
            m_pane->Rezoom();
        }
        UpdateZoomLabel();
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    case kZoomOutId:
        // The same steps backwards: the numerator halves down to 1 before the denominator doubles,
        // stopping at 1/4.
        if (denominator < kMaxZoomStep) {
            if (numerator == 1)
                denominator *= 2;
            else
                numerator /= 2;
            m_pane->SetZoom(numerator, denominator);
            m_pane->Rezoom();
        }
        UpdateZoomLabel();
        HandleEvent(EventRefreshCommands, nullptr);
        return true;
    default:
        return false;
    }
}

bool ViewImageDialog::OnUpdateCommand(CommandEvent& command)
{
    switch (command.id) {
    case CmdOk:
    case kButtonPanelId:
    case kPanelId:
    case kZoomLabelId:
        command.enabled = 1;
        return true;
    case kZoomInId:
        command.enabled = m_pane->Numerator() < kMaxZoomStep ? 1 : 0;
        return true;
    case kZoomOutId:
        command.enabled = m_pane->Denominator() < kMaxZoomStep ? 1 : 0;
        return true;
    default:
        return false;
    }
}
