#pragma once
// The platform side of a PopupMenu: a flat native context menu. Items show their
// labels only, never their shortcuts. The component peer's TrackPopupMenu shows it.

#include "framework/ui/MenuDescriptor.h"

class Component;
class PopupMenu;

class PopupMenuPeer {
public:
    virtual ~PopupMenuPeer() = default;
    // Appends an item, or a separator for no item, at the end of the menu.
    virtual void Append(const MenuItemSpec* item, int commandId) = 0;
    // Every item takes its state from QueryMenuItemState against the target.
    virtual void UpdateStates(Component& target) = 0;
    // The native menu that the component peers show, opaque to portable code.
    virtual void* NativeHandle() { return nullptr; }
};

// A new peer for the menu (not yet constructed: the peer only keeps the pointer),
// or null.
PopupMenuPeer* CreatePopupMenuPeer(PopupMenu* menu);
