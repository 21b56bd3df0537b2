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

Win32PopupMenuPeer::~Win32PopupMenuPeer()
{
    if (m_menu)
        ::DestroyMenu(m_menu);
}

void Win32PopupMenuPeer::Append(const MenuItemSpec* item, int commandId)
{
    if (!item || !item->label) {
        Win32AppendMenuItem(m_menu, nullptr, 0, nullptr);
        return;
    }
    String text;
    Win32EscapeMenuLabel(*item->label, text);
    Win32AppendMenuItem(m_menu, &text, UINT(u16(commandId)), nullptr);
}

void Win32PopupMenuPeer::UpdateStates(Component& target)
{
    const int count = m_menu ? ::GetMenuItemCount(m_menu) : 0;
    for (int i = 0; i < count; ++i) {
        Win32MenuItem item;
        if (!Win32ReadMenuItem(m_menu, UINT(i), item) || item.separator || item.submenu)
            continue;
        MenuItemState state;
        QueryMenuItemState(target, int(item.id), state);
        UINT flags = MFS_ENABLED;
        if (state.handled && state.checked)
            flags |= MFS_CHECKED;
        if (!state.handled || !state.enabled)
            flags |= MFS_GRAYED;
        Win32WriteMenuState(m_menu, UINT(i), flags);
        if (state.handled && state.hasLabel) {
            String text;
            Win32EscapeMenuLabel(state.label, text);
            Win32WriteMenuText(m_menu, UINT(i), text);
        }
    }
}
