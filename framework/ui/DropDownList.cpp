/*
 * Passes each list operation to the native control as one property call on the peer.
 */
#include "framework/ui/DropDownList.h"

#include "framework/ui/ControlProperty.h"

DropDownList::DropDownList(int id, Component* parent)
    : Component(id, CreateComponentPeer(id, kPeerDropDownList, this, parent), parent)
{
    // Runs in the body because the call goes through Peer(), which the base constructor has to set
    // first.
    ControlProperty(*this, kPropertyRealize, nullptr);
}

DropDownList::DropDownList(int id, PlatformPeer* peer, Component* parent) : Component(id, peer, parent) {}

void DropDownList::AddItem(const String& text)
{
    ControlTextProperty(*this, kPropertyAddItem, text);
}

void DropDownList::RemoveAll()
{
    ControlProperty(*this, kPropertyRemoveAll, nullptr);
}

int DropDownList::GetSelectedIndex()
{
    int index = -1;
    // Without a peer, or when the peer refuses, the answer is the same as for no selection.
    if (!ControlProperty(*this, kPropertyGetSelectedIndex, &index))
        return -1;
    return index;
}

void DropDownList::SetSelectedIndex(int index)
{
    ControlIntProperty(*this, kPropertySetSelectedIndex, index);
}
