#pragma once
// The headless menu peers: they record every menu, item and separator with its
// label, shortcut and command, and the states the last refresh gave them, so tests
// can read the menus as a user would see them. A menu bar's shortcuts work from
// Install on, like the accelerators of a Windows menu bar, and PressShortcut plays
// a key press; Choose plays a click on an item.

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/MenuBarPeer.h"
#include "framework/ui/PopupMenuPeer.h"
#include "platform/headless/HeadlessUiState.h"

class CommandTarget;

struct HeadlessMenuItem {
    std::u16string label;  // as the program gave it
    std::u16string text;   // as shown: the label, or a handler's, then a tab and the shortcut
    int key = 0;
    int modifiers = 0;
    int commandId = 0;
    bool separator = false;
    bool submenu = false;
    bool enabled = true;
    bool checked = false;
    std::vector<std::unique_ptr<HeadlessMenuItem>> items;  // of a submenu
};

class HeadlessMenuBarPeer final : public MenuBarPeer {
public:
    explicit HeadlessMenuBarPeer(MenuBar* bar) : m_bar(bar) {}

    MenuHandle Add(MenuHandle parent, const MenuItemSpec* item, int commandId, bool submenu) override;
    void UpdateAll() override;
    void Install() override;

    // The menus of the bar, in order.
    const std::vector<std::unique_ptr<HeadlessMenuItem>>& Menus() const { return m_root.items; }
    // The first item (menus included) with that command, searched depth first.
    const HeadlessMenuItem* Find(int commandId) const;
    bool IsInstalled() const { return m_installed; }
    // The key combination (virtual key, + 0x100 Ctrl, + 0x200 Shift, + 0x400 Alt) as
    // the window's keyboard handling sees it: when a shortcut of the installed bar
    // has it, true is answered and its command is sent to the window's focused
    // control when enabled. A disabled one is a key press for that control first,
    // and its command is sent when the press enabled it, as on Windows.
    bool PressShortcut(int combination);
    // A click on the item with that command after the menu opened (and so was
    // refreshed): a greyed item does nothing; answers whether a command was sent.
    bool Choose(int commandId);

private:
    void UpdateMenu(HeadlessMenuItem& menu, CommandTarget& target);
    CommandTarget* Target();
    void SendCommand(int commandId);

    MenuBar* m_bar = nullptr;
    HeadlessMenuItem m_root;
    std::vector<std::pair<int, int>> m_shortcuts;  // combination, command, as added
    std::vector<std::pair<int, int>> m_installedShortcuts;
    bool m_installed = false;
};

class HeadlessPopupMenuPeer final : public PopupMenuPeer {
public:
    explicit HeadlessPopupMenuPeer(PopupMenu* menu) : m_menu(menu) {}

    void Append(const MenuItemSpec* item, int commandId) override;
    void UpdateStates(Component& target) override;

    const std::vector<HeadlessShownPopupItem>& Items() const { return m_items; }
    PopupMenu* Menu() const { return m_menu; }

private:
    PopupMenu* m_menu = nullptr;
    std::vector<HeadlessShownPopupItem> m_items;
};

// The combination of a shortcut as PressShortcut takes it.
int HeadlessShortcutCombination(int key, int modifiers);
