/*
 * Forwards a popup menu's entries and state updates to a platform peer that the menu owns. If no
 * peer could be made, the calls do nothing.
 */
#include "framework/ui/PopupMenu.h"

#include "foundation/String.h"
#include "framework/ui/PopupMenuPeer.h"

PopupMenu::PopupMenu()
{
    m_peer = CreatePopupMenuPeer(this);
}

PopupMenu::~PopupMenu()
{
    delete m_peer;
    m_peer = nullptr;
}

// The parent handle is ignored, so entries go into one flat menu.
void PopupMenu::AddItem(MenuHandle, const String& label, int commandId)
{
    if (!m_peer)
        return;
    MenuItemSpec item;
    item.label = &label;
    m_peer->Append(&item, commandId);
}

void PopupMenu::AddItemFromTable(MenuHandle parent, const MenuDescriptor& descriptor, int commandId)
{
    String label;
    MenuDescText(descriptor, label);
    AddItem(parent, label, commandId);
}

void PopupMenu::AddSeparator(MenuHandle)
{
    // A null item stands for a separator.
    if (m_peer)
        m_peer->Append(nullptr, 0);
}

void PopupMenu::UpdateStates(Component& target)
{
    if (m_peer)
        m_peer->UpdateStates(target);
}
