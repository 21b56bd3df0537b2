/*
 * Builds a flat native menu and keeps it current: Append adds rows at the end, and UpdateStates
 * later walks them by position, asking the target about each command through the id stored in the
 * row.
 */
#include "platform/win32/Win32PopupMenuPeer.h"

#include <new>

#include "foundation/String.h"
#include "framework/ui/Component.h"
#include "framework/ui/MenuItemState.h"
#include "platform/win32/Win32MenuItems.h"

PopupMenuPeer* CreatePopupMenuPeer(PopupMenu* menu)
{
    return new (std::nothrow) Win32PopupMenuPeer(menu);
}

void Win32PopupMenuPeer::Append(const MenuItemSpec* item, int commandId)
{
    if (!item || !item->label) {
        Win32AppendMenuItem(m_menu.Get(), nullptr, 0, nullptr);
        return;
    }
    String text;
    Win32EscapeMenuLabel(*item->label, text);
    // Only the low 16 bits of the id are kept, so 65537 would be stored as 1 and clash with
    // command 1.
    Win32AppendMenuItem(m_menu.Get(), &text, UINT(u16(commandId)), nullptr);
}

void Win32PopupMenuPeer::UpdateStates(Component& target)
{
    HMENU menu = m_menu.Get();
    const int count = menu ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        Win32MenuItem item;
        if (!Win32ReadMenuItem(menu, UINT(i), item) || item.separator || item.submenu)
            continue;
        MenuItemState state;
        QueryMenuItemState(target, int(item.id), state);
        UINT flags = MFS_ENABLED;
        if (state.handled && state.checked)
            flags |= MFS_CHECKED;
        if (!state.handled || !state.enabled)
            flags |= MFS_GRAYED;
        Win32WriteMenuState(menu, UINT(i), flags);
        // Without a label from the handler the row keeps its present text, which may come from an
        // earlier update.
        if (state.handled && state.hasLabel) {
            String text;
            Win32EscapeMenuLabel(state.label, text);
            Win32WriteMenuText(menu, UINT(i), text);
        }
    }
}
