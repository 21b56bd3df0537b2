// Stand-ins for the peers of the menus, so that programs
// on the window peers link before those peers exist: each answers null or failure,
// which the framework takes as "no such platform service". This file goes when the
// real peers land.

#include "framework/ui/MenuBarPeer.h"
#include "framework/ui/PopupMenuPeer.h"

MenuBarPeer* CreateMenuBarPeer(MenuBar*)
{
    return nullptr;
}

PopupMenuPeer* CreatePopupMenuPeer(PopupMenu*)
{
    return nullptr;
}
