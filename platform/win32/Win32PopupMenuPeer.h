#pragma once
// The native popup menu of a PopupMenu: flat, labels only (their "&" doubled),
// never shortcuts. The component and window peers show it with TrackPopupMenuEx.

#include "framework/ui/PopupMenuPeer.h"
#include "platform/win32/GdiObjects.h"

#include <windows.h>

class Win32PopupMenuPeer final : public PopupMenuPeer {
public:
    explicit Win32PopupMenuPeer(PopupMenu*) : m_menu(::CreatePopupMenu()) {}
    Win32PopupMenuPeer(const Win32PopupMenuPeer&) = delete;
    Win32PopupMenuPeer& operator=(const Win32PopupMenuPeer&) = delete;
    ~Win32PopupMenuPeer() override = default;

    void Append(const MenuItemSpec* item, int commandId) override;
    // Enabled, checked and a handler's label from QueryMenuItemState; an item that
    // nobody answers is greyed.
    void UpdateStates(Component& target) override;
    void* NativeHandle() override { return m_menu.Get(); }

private:
    OwnedMenu m_menu;
};
