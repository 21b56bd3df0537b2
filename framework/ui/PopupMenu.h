#pragma once
// A flat context menu, shown with Component::ShowPopupMenu at a point of the
// component it belongs to; the chosen item runs as a command on that component.
// Every item goes to the end of the menu: the parent arguments are ignored, and
// shortcuts are never shown.

#include "framework/ui/MenuDescriptor.h"

class Component;
class PopupMenuPeer;
class String;

class PopupMenu {
public:
    PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    ~PopupMenu();

    void AddItem(MenuHandle parent, const String& label, int commandId);
    void AddItemFromTable(MenuHandle parent, const MenuDescriptor& descriptor, int commandId);
    void AddSeparator(MenuHandle parent);
    void UpdateStates(Component& target);

    PopupMenuPeer* Peer() const { return m_peer; }

private:
    PopupMenuPeer* m_peer = nullptr;
};
