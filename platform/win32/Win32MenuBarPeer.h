#pragma once
// The native menu bar of a Window. Each item shows its label (its "&" doubled)
// and, after a tab, its shortcut; the shortcuts are collected here by key
// combination (virtual key | Ctrl 0x100 | Shift 0x200 | Alt 0x400) and handed to
// the application peer's table of the owner window at Install, which is also when
// the bar is attached and the items get their mnemonics. The model adds the Help
// menu and its About item itself; this peer adds nothing of its own.
//
// Item states come from the owner window's focused control, else the window, at
// every refresh (EventRefreshCommands and WM_INITMENU); the Open Recent submenu is
// rebuilt from the recent files each time.

#include "foundation/Types.h"
#include "framework/ui/MenuBarPeer.h"
#include "platform/win32/GdiObjects.h"

#include <windows.h>

class CommandTarget;
class String;

class Win32MenuBarPeer final : public MenuBarPeer {
public:
    static constexpr int kCombinations = 2048;
    static constexpr int kCtrl = 0x100;
    static constexpr int kShift = 0x200;
    static constexpr int kAlt = 0x400;

    explicit Win32MenuBarPeer(MenuBar* bar);
    Win32MenuBarPeer(const Win32MenuBarPeer&) = delete;
    Win32MenuBarPeer& operator=(const Win32MenuBarPeer&) = delete;
    // Drops the window's shortcuts and detaches the bar before destroying it.
    ~Win32MenuBarPeer() override;

    MenuHandle Add(MenuHandle parent, const MenuItemSpec* item, int commandId, bool submenu) override;
    void UpdateAll() override;
    void Install() override;

    HMENU Handle() const { return m_menu.Get(); }
    // The command of a combination, 0 for none.
    int CommandOf(int combination) const;
    // The combination of a menu shortcut (MenuModifier bits), or -1 when out of range.
    static int Combination(int key, int modifiers);

private:
    void UpdateMenu(HMENU menu, CommandTarget& target);
    void FillRecent(HMENU parent, UINT position, HMENU recent);
    // The label escaped, then a tab and the shortcut of each of the command's keys.
    void ItemText(const String& label, int commandId, String& text) const;

    MenuBar* m_bar = nullptr;
    OwnedMenu m_menu;
    HWND m_installedOn = nullptr;
    u16 m_accelerators[kCombinations] = {};
};
