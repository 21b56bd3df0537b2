#include "framework/ui/Separator.h"

#include "framework/ui/ControlProperty.h"

Separator::Separator(int id, Component* parent)
    : Component(id, CreateComponentPeer(id, kPeerSeparator, this, parent), parent)
{
    ControlProperty(*this, kPropertyRealize, nullptr);
}
