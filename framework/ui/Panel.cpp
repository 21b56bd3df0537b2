/*
 * Sets up a panel on its own platform element and redraws it when its enabled state changes.
 */
#include "framework/ui/Panel.h"

#include "framework/ui/ControlProperty.h"

Panel::Panel(int id, Component* parent) : Container(id, CreateComponentPeer(id, kPeerPanel, this, parent), parent)
{
    SetFocusable(false);
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void Panel::SetEnabled(bool enabled)
{
    // Compared around the base call, so setting the same state again redraws nothing.
    const bool was = IsEnabled();
    Container::SetEnabled(enabled);
    if (IsEnabled() != was)
        Redraw();
}

void Panel::Redraw()
{
    Draw(false);
    Invalidate();
}
