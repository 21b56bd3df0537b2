#pragma once
// What the menu tests read and play on either platform (MenuTestPlatformHeadless.cpp,
// MenuTestPlatformWin32.cpp, chosen by CMake): a window's menu bar as the user sees
// it, a click on one of its items, a shortcut key, and choices made in popup menus
// while they are open.

#include <string>
#include <vector>

class Window;

struct ShownMenuItem {
    std::u16string text;  // as shown, without mnemonic marks
    int commandId = 0;
    bool separator = false;
    bool submenu = false;
    bool enabled = false;
    bool checked = false;
    std::vector<ShownMenuItem> items;  // of a submenu
};

struct ShownPopupItem {
    std::u16string label;
    int commandId = 0;
    bool separator = false;
    bool enabled = false;
};

// Within the UI fixture (UiTestCommon.h): scripted choices dropped before a test
// and after it.
void MenuPlatformSetUp();
void MenuPlatformTearDown();

// The menus of the window's bar in order, with the states of the last refresh.
std::vector<ShownMenuItem> ShownMenus(Window& window);
// The first item (menus included) with the command, depth first; null for none.
const ShownMenuItem* FindShown(const std::vector<ShownMenuItem>& menus, int commandId);
// A click on the item once its menu opened (and so was refreshed): false when it
// is greyed or missing, otherwise its command went to the window.
bool ChooseMenuItem(Window& window, int commandId);
// The key with the modifiers (MenuModifier bits) pressed in the window: true when a
// shortcut of its bar sent a command.
bool PressMenuShortcut(Window& window, int key, int modifiers);
// The next popup menu that opens takes this choice: the item is clicked, or, when
// it is greyed or missing, the menu is closed without one, as by a click beside it.
void ScriptPopupChoice(int commandId);
// The items of every popup menu shown since the set-up, as it showed them.
std::vector<std::vector<ShownPopupItem>> ShownPopups();
