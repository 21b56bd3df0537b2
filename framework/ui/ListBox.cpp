/*
 * Forwards list operations to the native peer as property requests. The rows and the selection are
 * not stored here, so GetSelectedIndex has to ask the peer.
 */
#include "framework/ui/ListBox.h"

#include "framework/ui/ControlProperty.h"

ListBox::ListBox(int id, Component* parent) : Component(id, CreateComponentPeer(id, kPeerListBox, this, parent), parent)
{
    ControlProperty(*this, kPropertyRealize, nullptr);
}

void ListBox::AddItem(const String& text)
{
    ControlTextProperty(*this, kPropertyAddItem, text);
}

void ListBox::EndAdding()
{
    ControlProperty(*this, kPropertyEndAdding, nullptr);
}

void ListBox::RemoveAll()
{
    ControlProperty(*this, kPropertyRemoveAll, nullptr);
}

int ListBox::GetSelectedIndex()
{
    int index = -1;
    // A request that fails gives the same -1 as no selection, whatever was written to index.
    if (!ControlProperty(*this, kPropertyGetSelectedIndex, &index))
        return -1;
    return index;
}

void ListBox::SetSelectedIndex(int index)
{
    ControlIntProperty(*this, kPropertySetSelectedIndex, index);
}
