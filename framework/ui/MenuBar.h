#pragma once
// The menu bar of a top-level window, built once from descriptor rows and then
// installed. It holds no state of its own: labels come from the UI strings,
// enabled, checked and dynamic labels from the command handlers, and choosing an
// item sends EventCommand with its id to the window's focused control.
//
// The Help menu (CmdMenuHelp) begins with "About <application>" (CmdAbout) and a
// separator; a program that adds no Help menu gets one with the About item at the
// end of the bar when the bar is installed.

#include "framework/ui/MenuDescriptor.h"

class MenuBarPeer;
class String;
class Window;

class MenuBar {
public:
    // The owner is borrowed; the window that owns the bar deletes it.
    explicit MenuBar(Window* owner);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;
    // Deletes the peer, which detaches the bar and its shortcuts from the window.
    ~MenuBar();

    // A submenu when asked for, for every entry of the bar itself (the menu titles)
    // and for CmdMenuOpenRecent; answers its handle, or kMenuBarRoot for an item.
    MenuHandle AddEntry(MenuHandle parent, const MenuDescriptor& descriptor, int commandId, bool submenu);
    MenuHandle AddItem(MenuHandle parent, const MenuDescriptor& descriptor, int commandId);
    MenuHandle AddSubmenu(MenuHandle parent, const MenuDescriptor& descriptor, int commandId);
    void AddSeparator(MenuHandle parent);
    // Where a platform could add menus of its own before the Help menu; none do.
    void AddPlatformMenus();
    // Once, after the last entry: shortcuts added later do not work.
    void Install();
    void UpdateStates();

    Window* Owner() const { return m_owner; }
    MenuBarPeer* Peer() const { return m_peer; }
    bool HasHelpMenu() const { return m_helpAdded; }

private:
    MenuHandle AddWithLabel(MenuHandle parent, const String& label, int key, int modifiers, int commandId,
                            bool submenu);

    MenuBarPeer* m_peer = nullptr;
    Window* m_owner = nullptr;
    bool m_helpAdded = false;
    bool m_installing = false;
};
