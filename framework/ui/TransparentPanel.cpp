#include "framework/ui/TransparentPanel.h"

#include "framework/ui/ControlProperty.h"

TransparentPanel::TransparentPanel(int id, Component* parent)
    : Container(id, CreateComponentPeer(id, kPeerTransparentPanel, this, parent), parent)
{
    // It shows nothing that could take keys, and a click on it must not draw
    // typing and the Edit menu away from the control that has them.
    SetFocusable(false);
    ControlProperty(*this, kPropertyRealize, nullptr);
}
