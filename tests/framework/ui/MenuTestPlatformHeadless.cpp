/*
 * Answers the menu tests from the headless peers, with no real menu involved. Calls about the bar
 * go through PeerOf to the peer of the window's bar, whose items Shown copies into plain values; a
 * window without a bar gives an empty list or false. Popup choices and the popups shown are kept
 * in the headless UI state, so those calls need no window.
 */
#include "tests/framework/ui/MenuTestPlatform.h"

#include "framework/ui/MenuBar.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessMenuPeers.h"
#include "platform/headless/HeadlessUiState.h"

namespace {

HeadlessMenuBarPeer* PeerOf(Window& window)
{
    MenuBar* bar = window.GetMenuBar();
    // The unchecked cast holds because this file is built only together with the headless peers.
    return bar ? static_cast<HeadlessMenuBarPeer*>(bar->Peer()) : nullptr;
}

// Copies the item with its whole subtree, so a test can keep the result while the peer's items
// change.
ShownMenuItem Shown(const HeadlessMenuItem& item)
{
    ShownMenuItem shown;
    shown.text = item.text;
    shown.commandId = item.commandId;
    shown.separator = item.separator;
    shown.submenu = item.submenu;
    shown.enabled = item.enabled;
    shown.checked = item.checked;
    for (const auto& child : item.items)
        shown.items.push_back(Shown(*child));
    return shown;
}

}  // namespace

// The UI fixture resets the headless state, scripted popup choices included.
void MenuPlatformSetUp() {}

void MenuPlatformTearDown() {}

std::vector<ShownMenuItem> ShownMenus(Window& window)
{
    std::vector<ShownMenuItem> menus;
    if (HeadlessMenuBarPeer* peer = PeerOf(window)) {
        for (const auto& menu : peer->Menus())
            menus.push_back(Shown(*menu));
    }
    return menus;
}

bool ChooseMenuItem(Window& window, int commandId)
{
    HeadlessMenuBarPeer* peer = PeerOf(window);
    return peer && peer->Choose(commandId);
}

bool PressMenuShortcut(Window& window, int key, int modifiers)
{
    HeadlessMenuBarPeer* peer = PeerOf(window);
    return peer && peer->PressShortcut(HeadlessShortcutCombination(key, modifiers));
}

void ScriptPopupChoice(int commandId)
{
    HeadlessScriptPopupChoice(commandId);
}

std::vector<std::vector<ShownPopupItem>> ShownPopups()
{
    std::vector<std::vector<ShownPopupItem>> popups;
    for (const auto& popup : HeadlessUi().shownPopups) {
        std::vector<ShownPopupItem> items;
        for (const HeadlessShownPopupItem& item : popup)
            items.push_back(ShownPopupItem{item.label, item.commandId, item.separator, item.enabled});
        popups.push_back(items);
    }
    return popups;
}
