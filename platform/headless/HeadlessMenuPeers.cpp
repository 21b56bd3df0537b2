/*
 * Keeps a menu bar as a tree under m_root and plays clicks and shortcut presses against it. Add
 * builds the tree and gathers shortcuts; Install copies those gathered so far into the list
 * PressShortcut searches. UpdateAll asks the current target for the state of the items; Choose
 * refreshes that way first, while PressShortcut queries its one command directly, and both end in
 * SendCommand. Target is worked out afresh at each use, because handling an event can move the
 * focus. The popup peer is a flat list whose states come from the component passed in.
 */
#include "platform/headless/HeadlessMenuPeers.h"

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/MruList.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/MenuItemState.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessComponentPeer.h"

namespace {

constexpr int kStringClearMenu = 290;

std::u16string Units(const String& text)
{
    return std::u16string(text.Data(), text.Length());
}

std::u16string ShownText(const String& label, int key, int modifiers)
{
    String text;
    text.Assign(label);
    if (key != 0) {
        text.AppendWide(u"\t");
        AppendShortcutText(text, key, modifiers);
    }
    return Units(text);
}

// An item is tested before its children, so a submenu can be the answer. Separators are passed
// over because Add stores a command id in them too, which could otherwise match.
const HeadlessMenuItem* FindIn(const HeadlessMenuItem& menu, int commandId)
{
    for (const auto& item : menu.items) {
        if (!item->separator && item->commandId == commandId)
            return item.get();
        if (const HeadlessMenuItem* found = FindIn(*item, commandId))
            return found;
    }
    return nullptr;
}

}  // namespace

int HeadlessShortcutCombination(int key, int modifiers)
{
    // The key is cut to its low byte so that it cannot run into the modifier bits. Key 0x53 with
    // Ctrl and Shift gives 0x53 + 0x100 + 0x200 = 0x353.
    int combination = key & 0xFF;
    if (modifiers & kMenuCtrl)
        combination |= 0x100;
    if (modifiers & kMenuShift)
        combination |= 0x200;
    if (modifiers & kMenuAlt)
        combination |= 0x400;
    return combination;
}

MenuHandle HeadlessMenuBarPeer::Add(MenuHandle parent, const MenuItemSpec* item, int commandId, bool submenu)
{
    // A parent handle is the address of an item that an earlier Add returned for a submenu; a null
    // one puts the entry on the bar itself.
    HeadlessMenuItem* into = parent ? static_cast<HeadlessMenuItem*>(parent) : &m_root;
    std::unique_ptr<HeadlessMenuItem> entry(new HeadlessMenuItem);
    if (!entry)
        return kMenuBarRoot;
    entry->commandId = commandId;
    if (!item) {
        entry->separator = true;
        into->items.push_back(std::move(entry));
        return kMenuBarRoot;
    }
    if (item->label)
        entry->label = Units(*item->label);
    entry->submenu = submenu;
    // Taken before the move below empties entry. The address stays good as a handle when the
    // vector grows, since the items are held by pointer and do not move.
    HeadlessMenuItem* added = entry.get();
    if (submenu) {
        entry->text = entry->label;
    } else {
        entry->key = item->key;
        entry->modifiers = item->modifiers;
        String label;
        if (item->label)
            label.Assign(*item->label);
        entry->text = ShownText(label, item->key, item->modifiers);
        // Only plain items with a key get here: a key given for a submenu is ignored.
        if (item->key != 0)
            m_shortcuts.emplace_back(HeadlessShortcutCombination(item->key, item->modifiers), commandId);
    }
    into->items.push_back(std::move(entry));
    return submenu ? static_cast<MenuHandle>(added) : kMenuBarRoot;
}

void HeadlessMenuBarPeer::Install()
{
    m_installed = true;
    // A copy, so an item added later shows its shortcut in its text but does not answer to it
    // until Install is called again.
    m_installedShortcuts = m_shortcuts;
}

CommandTarget* HeadlessMenuBarPeer::Target()
{
    Window* window = m_bar ? m_bar->Owner() : nullptr;
    if (!window)
        return nullptr;
    // The focused control when it lies in this window, else the window.
    PlatformPeer* focused = HeadlessUi().focused;
    // The focused peer may be null or of another kind; the cast then gives null and the window
    // becomes the target.
    HeadlessComponentPeer* peer = dynamic_cast<HeadlessComponentPeer*>(focused);
    if (peer && peer->Owner() && peer->Owner()->GetWindow() == window)
        return peer->Owner();
    return window;
}

void HeadlessMenuBarPeer::UpdateAll()
{
    CommandTarget* target = Target();
    if (!target)
        return;
    for (auto& menu : m_root.items) {
        // A plain item placed directly on the bar is not refreshed and keeps the state it was
        // added with.
        if (menu->submenu)
            UpdateMenu(*menu, *target);
    }
}

void HeadlessMenuBarPeer::UpdateMenu(HeadlessMenuItem& menu, CommandTarget& target)
{
    for (auto& item : menu.items) {
        if (item->separator)
            continue;
        if (item->submenu && item->commandId == CmdMenuOpenRecent) {
            // The recent list is rebuilt at each refresh, so a pointer to one of its items
            // obtained from Find does not outlive the next UpdateAll or Choose. The new entries
            // are not queried and keep the default enabled state.
            item->items.clear();
            int count = MruList::Count();
            for (int i = 0; i < count; ++i) {
                std::unique_ptr<HeadlessMenuItem> entry(new HeadlessMenuItem);
                if (!entry)
                    break;
                // Command ids run on from the first: the third entry gets CmdOpenRecent1 + 2.
                entry->commandId = CmdOpenRecent1 + i;
                if (const String* text = MruList::Text(i))
                    entry->label = entry->text = Units(*text);
                item->items.push_back(std::move(entry));
            }
            // The separator and the clear item appear only below real entries: two recent texts
            // give four items, while an empty list leaves the submenu empty and greyed.
            if (count > 0) {
                std::unique_ptr<HeadlessMenuItem> separator(new HeadlessMenuItem);
                std::unique_ptr<HeadlessMenuItem> clear(new HeadlessMenuItem);
                if (separator && clear) {
                    separator->separator = true;
                    clear->commandId = CmdClearRecent;
                    if (const String* text = LocalString(kStringClearMenu))
                        clear->label = clear->text = Units(*text);
                    item->items.push_back(std::move(separator));
                    item->items.push_back(std::move(clear));
                }
            }
            item->enabled = count > 0;
            continue;
        }
        if (item->submenu) {
            UpdateMenu(*item, target);
            continue;
        }
        MenuItemState state;
        bool handled = QueryMenuItemState(target, item->commandId, state);
        // A command that nobody answers for is greyed and unchecked. The mixed state has no form
        // of its own here and counts as checked.
        item->enabled = handled && state.enabled;
        item->checked = handled && (state.checked || state.mixed);
        if (handled && state.hasLabel) {
            String text;
            text.Assign(state.label);
            // The handler's label replaces the whole shown text, so the shortcut has to be
            // appended again. It is looked up by command and unpacked from the combination: 0x353
            // becomes key 0x53 with Ctrl and Shift. The item's label member keeps the original
            // wording.
            for (const auto& shortcut : m_shortcuts) {
                if (shortcut.second != item->commandId)
                    continue;
                text.AppendWide(u"\t");
                AppendShortcutText(text, shortcut.first & 0xFF,
                                   ((shortcut.first & 0x100) ? kMenuCtrl : 0) |
                                       ((shortcut.first & 0x200) ? kMenuShift : 0) |
                                       ((shortcut.first & 0x400) ? kMenuAlt : 0));
            }
            item->text = Units(text);
        }
    }
}

const HeadlessMenuItem* HeadlessMenuBarPeer::Find(int commandId) const
{
    return FindIn(m_root, commandId);
}

void HeadlessMenuBarPeer::SendCommand(int commandId)
{
    CommandTarget* target = Target();
    if (!target)
        return;
    CommandEvent command(commandId);
    // The handler's answer is not passed on, so Choose and PressShortcut report true even when the
    // target does not take the command.
    target->HandleEvent(EventCommand, &command);
}

namespace {

// The key code Windows gives a key press of that virtual key (0 for a letter or a
// digit), as the Win32 layer maps it.
int KeyCodeOfVirtualKey(int virtualKey)
{
    switch (virtualKey) {
    case 0x1B: return KeyEscape;
    case 0x21: return KeyPageUp;
    case 0x22: return KeyPageDown;
    case 0x24: return KeyHome;
    case 0x23: return KeyEnd;
    case 0x2E: return KeyDelete;
    case 0x08: return KeyBackspace;
    case 0x09: return KeyTab;
    case 0x0D: return KeyEnter;
    case 0x0C: return KeyClear;
    case 0x26: return KeyUp;
    case 0x28: return KeyDown;
    case 0x25: return KeyLeft;
    case 0x27: return KeyRight;
    case 0x20: return KeySpace;
    default:
        // F1 to F12 are consecutive in both numberings, so 0x74 becomes KeyF1 + 4.
        if (virtualKey >= 0x70 && virtualKey <= 0x7B)
            return KeyF1 + (virtualKey - 0x70);
        return KeyNone;
    }
}

bool CommandEnabled(CommandTarget& target, int commandId)
{
    MenuItemState state;
    // A command without an answer counts as disabled, as in UpdateMenu.
    return QueryMenuItemState(target, commandId, state) && state.enabled;
}

}  // namespace

bool HeadlessMenuBarPeer::PressShortcut(int combination)
{
    if (!m_installed)
        return false;
    // The first match settles it: when two items share a combination, the one added earlier gets
    // the press even if it is disabled. True means that the press belonged to a shortcut, not that
    // a command ran.
    for (const auto& shortcut : m_installedShortcuts) {
        if (shortcut.first != combination)
            continue;
        const int command = shortcut.second;
        CommandTarget* target = Target();
        if (!target)
            return true;
        // As on Windows: a disabled shortcut is first a key press for the focused
        // control, and its command runs when that press enabled it; a press nobody
        // takes goes on as a plain key, which no one here hears.
        if (!CommandEnabled(*target, command)) {
            const u8 modifiers = u8(((combination & 0x100) ? kModifierCtrl : 0) |
                                    ((combination & 0x200) ? kModifierShift : 0) |
                                    ((combination & 0x400) ? kModifierAlt : 0));
            KeyEvent key(0, 0, KeyCodeOfVirtualKey(combination & 0xFF), modifiers);
            if (!target->HandleEvent(EventKey, &key))
                return true;
            // The key handler may have moved the focus or changed the state, so target and state
            // are both asked for again before sending.
            target = Target();
            if (!target || !CommandEnabled(*target, command))
                return true;
        }
        SendCommand(command);
        return true;
    }
    return false;
}

bool HeadlessMenuBarPeer::Choose(int commandId)
{
    // Has to come before Find, since it sets the states tested below and replaces the recent
    // entries.
    UpdateAll();
    const HeadlessMenuItem* item = Find(commandId);
    // Find gives the first match only, so a greyed item or a submenu hides a later item with the
    // same command.
    if (!item || item->submenu || !item->enabled)
        return false;
    SendCommand(commandId);
    return true;
}

void HeadlessPopupMenuPeer::Append(const MenuItemSpec* item, int commandId)
{
    HeadlessShownPopupItem entry;
    entry.commandId = commandId;
    if (!item)
        entry.separator = true;
    else if (item->label)
        entry.label = Units(*item->label);
    m_items.push_back(entry);
}

void HeadlessPopupMenuPeer::UpdateStates(Component& target)
{
    // The list is flat and has no shortcuts, so a handler's label overwrites the item's own, where
    // the menu bar changes only the shown text.
    for (HeadlessShownPopupItem& item : m_items) {
        if (item.separator)
            continue;
        MenuItemState state;
        bool handled = QueryMenuItemState(target, item.commandId, state);
        item.enabled = handled && state.enabled;
        item.checked = handled && state.checked;
        if (handled && state.hasLabel)
            item.label = Units(state.label);
    }
}

MenuBarPeer* CreateMenuBarPeer(MenuBar* menuBar)
{
    return new HeadlessMenuBarPeer(menuBar);
}

PopupMenuPeer* CreatePopupMenuPeer(PopupMenu* menu)
{
    return new HeadlessPopupMenuPeer(menu);
}
