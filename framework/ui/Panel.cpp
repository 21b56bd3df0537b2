#include "framework/ui/Panel.h"

#include "framework/ui/ControlProperty.h"

Panel::Panel(int id, Component* parent) : Container(id, CreateComponentPeer(id, kPeerPanel, this, parent), parent)
{
    SetFocusable(false);
    ControlProperty(*this, kPropertyRealize, nullptr);
}
