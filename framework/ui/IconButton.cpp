#include "framework/ui/IconButton.h"

#include "framework/ui/ControlProperty.h"

IconButton::IconButton(int id, int selector, Component* parent)
    : Component(id, CreateComponentPeer(id, kPeerIconButton, this, parent), parent), m_selector(selector)
{
    // The peer picks the icon by the selector when it is realized.
    ControlProperty(*this, kPropertyRealize, nullptr);
}
