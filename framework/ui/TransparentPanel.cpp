#include "framework/ui/TransparentPanel.h"

#include "framework/ui/ControlProperty.h"

TransparentPanel::TransparentPanel(int id, Component* parent)
    : Container(id, CreateComponentPeer(id, kPeerTransparentPanel, this, parent), parent)
{
    ControlProperty(*this, kPropertyRealize, nullptr);
}
