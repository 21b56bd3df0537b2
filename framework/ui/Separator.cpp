#include "framework/ui/Separator.h"

#include "framework/ui/ControlProperty.h"

Separator::Separator(int id, Component* parent)
    : Component(id, CreateComponentPeer(id, kPeerSeparator, this, parent), parent)
{
    // A line only: a click on it leaves the focus with the control that has it.
    SetFocusable(false);
    ControlProperty(*this, kPropertyRealize, nullptr);
}
