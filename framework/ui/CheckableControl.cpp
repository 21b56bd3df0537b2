/*
 * Passes the checked and mixed states to and from the native control through ControlProperty,
 * keeping no copy here. UpdateCommandState sends a CommandEvent through the control's handlers and
 * carries the answer over to the control.
 */
#include "framework/ui/CheckableControl.h"

#include "framework/Event.h"
#include "framework/ui/ControlProperty.h"

CheckableControl::CheckableControl(int id, int kind, const String& label, Component* parent)
    : Component(id, CreateComponentPeer(id, kind, this, parent), parent)
{
    ControlTextProperty(*this, kPropertySetText, label);
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void CheckableControl::SetChecked(bool checked)
{
    ControlProperty(*this, kPropertySetChecked, &checked);
}

bool CheckableControl::IsChecked()
{
    // Preset, so the result is defined even if the call writes nothing.
    bool checked = false;
    ControlProperty(*this, kPropertyIsChecked, &checked);
    return checked;
}

void CheckableControl::SetMixed(bool mixed)
{
    ControlProperty(*this, kPropertySetMixed, &mixed);
}

bool CheckableControl::IsMixed()
{
    bool mixed = false;
    ControlProperty(*this, kPropertyIsMixed, &mixed);
    return mixed;
}

void CheckableControl::UpdateCommandState()
{
    CommandEvent command(GetId());
    HandleEvent(EventUpdateCommand, &command);
    const bool checked = command.checked != 0;
    // Each state is compared before it is set, so an update that changes nothing makes no set call
    // on the control.
    if (IsChecked() != checked)
        SetChecked(checked);
    const bool mixed = command.mixed != 0;
    if (IsMixed() != mixed)
        SetMixed(mixed);
    const bool enabled = command.enabled != 0;
    if (IsEnabled() != enabled)
        SetEnabled(enabled);
    // The CommandEvent's destructor lets go of any label a handler left.
}
