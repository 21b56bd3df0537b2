#pragma once
// The platform side of a MenuBar: the native bar of the owner window. The model
// decides which entries are submenus and adds the Help menu's About item itself,
// so a peer adds nothing of its own; it writes each item's shortcut after its
// label (AppendShortcutText), takes the shortcuts over into the window's keyboard
// handling at Install only, gives the items their mnemonics, and refreshes item
// states from QueryMenuItemState against the window's focused control, else the
// window. The Open Recent submenu (CmdMenuOpenRecent) is filled from the recent
// files at every refresh.

#include "framework/ui/MenuDescriptor.h"

class MenuBar;

class MenuBarPeer {
public:
    // Detaches the bar from the window and drops its shortcuts.
    virtual ~MenuBarPeer() = default;
    // Appends to the parent menu (kMenuBarRoot for the bar) an item, a separator
    // (no item) or, when submenu is true, a submenu; answers the new submenu's
    // handle, or kMenuBarRoot for an item or a separator.
    virtual MenuHandle Add(MenuHandle parent, const MenuItemSpec* item, int commandId, bool submenu) = 0;
    virtual void UpdateAll() = 0;
    // Attaches the bar to the owner window; called once, after the last entry.
    virtual void Install() = 0;
};

// A new peer for the bar (not yet constructed: the peer only keeps the pointer),
// or null.
MenuBarPeer* CreateMenuBarPeer(MenuBar* menuBar);
