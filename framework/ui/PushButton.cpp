/*
 * Forwards the button's label, default and cancel marks and clicks to its native peer through
 * control properties, keeping no state of its own.
 */
#include "framework/ui/PushButton.h"

#include "framework/ui/ControlProperty.h"

PushButton::PushButton(int id, const String& label, Component* parent)
    : Component(id, CreateComponentPeer(id, kPeerPushButton, this, parent), parent)
{
    // The label is handed over before the peer is realized.
    ControlTextProperty(*this, kPropertySetText, label);
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void PushButton::SetDefault()
{
    ControlProperty(*this, kPropertySetDefault, nullptr);
}

void PushButton::SetCancel()
{
    ControlProperty(*this, kPropertySetCancel, nullptr);
}

void PushButton::Click()
{
    if (IsEnabled())
        ControlProperty(*this, kPropertyClick, nullptr);
}
