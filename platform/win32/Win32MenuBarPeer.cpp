/*
 * Builds a window's native menu bar item by item and keeps its states, labels and shortcuts
 * current. Add fills the menu and records each usable shortcut in a table indexed by key
 * combination. Install then attaches the menu, passes that table to the application peer and
 * assigns mnemonics, so the items must be added first. UpdateAll walks the submenus afterwards and
 * asks a command target about each command. The destructor undoes what Install did, using the
 * window handle Install stored.
 */
#include "platform/win32/Win32MenuBarPeer.h"

#include <new>

#include "foundation/String.h"
#include "framework/LocalString.h"
#include "framework/MruList.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/MenuItemState.h"
#include "framework/ui/Window.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32MenuItems.h"
#include "platform/win32/Win32WindowPeer.h"

namespace {

constexpr int kStringClearMenu = 290;

}  // namespace

// Yields null instead of throwing when there is no memory for the peer.
MenuBarPeer* CreateMenuBarPeer(MenuBar* bar)
{
    return new (std::nothrow) Win32MenuBarPeer(bar);
}

// CreateMenu can fail and leave m_menu null, which is why Add, Install and UpdateAll test it.
Win32MenuBarPeer::Win32MenuBarPeer(MenuBar* bar) : m_bar(bar), m_menu(::CreateMenu()) {}

Win32MenuBarPeer::~Win32MenuBarPeer()
{
    HWND window = m_installedOn;
    if (!window)
        return;
    // Comes before the IsWindow test so that the shortcuts are dropped for a window that is
    // already gone as well.
    Win32ApplicationPeer::RemoveAcceleratorTable(window);
    if (!::IsWindow(window)) {
        // The window destroyed the bar attached to it.
        m_menu.Release();
        return;
    }
    // Detached first: a window must not keep a destroyed bar.
    if (::GetMenu(window) == m_menu.Get())
        ::SetMenu(window, nullptr);
    m_menu.Reset(nullptr);
    ::DrawMenuBar(window);
}

// The key fills the low byte and the modifiers the three bits above it, so a result stays below
// kCombinations: key 0x53 with Ctrl and Shift gives 0x53 | 0x100 | 0x200 = 0x353.
int Win32MenuBarPeer::Combination(int key, int modifiers)
{
    if (key <= 0 || key > 0xFF)
        return -1;
    return key | (modifiers & kMenuCtrl ? kCtrl : 0) | (modifiers & kMenuShift ? kShift : 0) |
           (modifiers & kMenuAlt ? kAlt : 0);
}

int Win32MenuBarPeer::CommandOf(int combination) const
{
    // The range test also turns the -1 of Combination into "no command".
    return combination >= 0 && combination < kCombinations ? m_accelerators[combination] : 0;
}

void Win32MenuBarPeer::ItemText(const String& label, int commandId, String& text) const
{
    Win32EscapeMenuLabel(label, text);
    bool first = true;
    for (int combination = 0; combination < kCombinations; ++combination) {
        // 0 marks a free slot in the table, so a search for command 0 would list every unused
        // combination.
        if (commandId == 0 || m_accelerators[combination] != commandId)
            continue;
        // A command held at 0x143 and 0x22D gets a tab and the first shortcut, then a comma and
        // the second.
        text.AppendWide(first ? u"\t" : u", ");
        first = false;
        int modifiers = (combination & kCtrl ? kMenuCtrl : 0) | (combination & kShift ? kMenuShift : 0) |
                        (combination & kAlt ? kMenuAlt : 0);
        AppendShortcutText(text, combination & 0xFF, modifiers);
    }
}

// Returns the new popup's handle, to be passed as parent for its items; separators, plain items
// and failures return kMenuBarRoot. A null parent means the bar itself.
MenuHandle Win32MenuBarPeer::Add(MenuHandle parent, const MenuItemSpec* item, int commandId, bool submenu)
{
    HMENU into = parent ? static_cast<HMENU>(parent) : m_menu.Get();
    if (!into)
        return kMenuBarRoot;
    const bool separator = !item || !item->label;
    // Open Recent becomes a popup even if the caller did not ask for one, because FillRecent needs
    // a menu to fill. Its id is kept on the item so that UpdateMenu can recognise it.
    if (!separator && (submenu || !parent || commandId == CmdMenuOpenRecent)) {
        OwnedMenu made(::CreatePopupMenu());
        String text;
        Win32EscapeMenuLabel(*item->label, text);
        if (!made || !Win32AppendMenuItem(into, &text, UINT(u16(commandId)), made.Get()))
            return kMenuBarRoot;
        // The parent menu destroys its submenus with itself.
        return made.Release();
    }
    if (separator) {
        Win32AppendMenuItem(into, nullptr, 0, nullptr);
        return kMenuBarRoot;
    }
    int combination = Combination(item->key, item->modifiers);
    // A slot holds 16 bits and 0 means free, so other ids are not recorded. When two items share a
    // combination, the later one takes the slot.
    if (combination >= 0 && commandId > 0 && commandId <= 0xFFFF)
        m_accelerators[combination] = u16(commandId);
    String text;
    Win32EscapeMenuLabel(*item->label, text);
    if (item->key) {
        text.AppendWide(u"\t");
        AppendShortcutText(text, item->key, item->modifiers);
    }
    Win32AppendMenuItem(into, &text, UINT(u16(commandId)), nullptr);
    return kMenuBarRoot;
}

void Win32MenuBarPeer::Install()
{
    Window* owner = m_bar ? m_bar->Owner() : nullptr;
    HWND window = owner ? Win32NativeWindow(*owner) : nullptr;
    if (!window || !m_menu)
        return;
    ::SetMenu(window, m_menu.Get());
    // Set only once a window and a menu exist; while it is null the destructor leaves windows and
    // shortcut tables alone.
    m_installedOn = window;
    for (int combination = 0; combination < kCombinations; ++combination) {
        if (m_accelerators[combination])
            Win32ApplicationPeer::AddAccelerator(window, combination, m_accelerators[combination]);
    }
    Win32AssignMnemonics(m_menu.Get());
    ::DrawMenuBar(window);
}

void Win32MenuBarPeer::UpdateAll()
{
    Window* owner = m_bar ? m_bar->Owner() : nullptr;
    if (!owner || !m_menu)
        return;
    Win32WindowPeer* peer = Win32WindowPeer::Of(*owner);
    // Without a window peer the owner itself answers for the commands.
    CommandTarget* target = peer ? static_cast<CommandTarget*>(peer->FocusedTarget()) : owner;
    if (!target)
        return;
    const int count = ::GetMenuItemCount(m_menu.Get());
    for (int i = 0; i < count; ++i) {
        Win32MenuItem item;
        // Items directly on the bar get no state of their own; the refresh starts inside their
        // submenus.
        if (Win32ReadMenuItem(m_menu.Get(), UINT(i), item) && item.submenu)
            UpdateMenu(item.submenu, *target);
    }
}

void Win32MenuBarPeer::FillRecent(HMENU parent, UINT position, HMENU recent)
{
    // Deleting position 0 moves the remaining items up, so the loop ends when the menu is empty.
    while (::GetMenuItemCount(recent) > 0)
        ::DeleteMenu(recent, 0, MF_BYPOSITION);
    const int count = MruList::Count();
    // The command ids set the limit. Each id keeps the index in the recent list, so a missing name
    // leaves a gap and the entry at index 2 is still CmdOpenRecent1 + 2.
    for (int i = 0; i < count && i <= CmdOpenRecent10 - CmdOpenRecent1; ++i) {
        const String* name = MruList::Text(i);
        if (!name)
            continue;
        String text;
        Win32EscapeMenuLabel(*name, text);
        Win32AppendMenuItem(recent, &text, UINT(CmdOpenRecent1 + i), nullptr);
    }
    // Counted before the separator and the clear command are added, since those two would make an
    // empty list look filled.
    const bool any = ::GetMenuItemCount(recent) > 0;
    if (any) {
        Win32AppendMenuItem(recent, nullptr, 0, nullptr);
        String clear;
        if (const String* local = LocalString(kStringClearMenu))
            Win32EscapeMenuLabel(*local, clear);
        Win32AppendMenuItem(recent, &clear, UINT(CmdClearRecent), nullptr);
    }
    // The state belongs to the item that opens the submenu, hence the parent menu and position.
    Win32WriteMenuState(parent, position, any ? MFS_ENABLED : MFS_GRAYED);
}

void Win32MenuBarPeer::UpdateMenu(HMENU menu, CommandTarget& target)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        Win32MenuItem item;
        if (!Win32ReadMenuItem(menu, UINT(i), item) || item.separator)
            continue;
        if (item.submenu) {
            if (item.id == UINT(CmdMenuOpenRecent))
                FillRecent(menu, UINT(i), item.submenu);
            else
                UpdateMenu(item.submenu, target);
            continue;
        }
        MenuItemState state;
        QueryMenuItemState(target, int(item.id), state);
        // Starts from enabled and unchecked. A command nobody handles ends up grey without a
        // check; a handled one that is checked but disabled gets both flags. A mixed state shows
        // as a check.
        UINT flags = MFS_ENABLED;
        if (state.handled && (state.checked || state.mixed))
            flags |= MFS_CHECKED;
        if (!state.handled || !state.enabled)
            flags |= MFS_GRAYED;
        Win32WriteMenuState(menu, UINT(i), flags);
        if (state.handled && state.hasLabel) {
            String text;
            ItemText(state.label, int(item.id), text);
            // The old text has to be read before it is overwritten, as the menu is the one place
            // where the item's mnemonic is stored.
            String shown;
            if (Win32ReadMenuText(menu, UINT(i), shown))
                Win32CarryMnemonic(shown, text);
            Win32WriteMenuText(menu, UINT(i), text);
        }
    }
}
