/*
 * Carries out timers, mouse capture, popup menus, drop registration and memory drawing for the one
 * window set through SetHwnd. Without a window the timer, capture, cursor and menu calls do
 * nothing. A sent message or a menu's loop can destroy the window, so the HWND is kept in a local
 * and tested again before work goes on.
 */
#include "platform/win32/Win32WindowHandle.h"

#include <algorithm>
#include <new>

#include "framework/Event.h"
#include "framework/graphics/Graphics.h"
#include "framework/ui/Component.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PopupMenuPeer.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32DropTargets.h"

Win32WindowHandle::Win32WindowHandle(PlatformPeer* peer, Component* frameworkComponent, int recordKind)
    : m_frameworkComponent(frameworkComponent)
{
    m_record.peer = peer;
    m_record.target = frameworkComponent;
    m_record.kind = recordKind;
}

void Win32WindowHandle::SetTimer(int firstDelay, int period, int timerId)
{
    HWND window = m_hwnd;
    if (!window || !::IsWindow(window))
        return;
    if (firstDelay == 0) {
        UniSendMessage(window, WM_TIMER, 0, 0);
        if (!::IsWindow(window))
            return;
    }
    const u16 id = static_cast<u16>(timerId);
    // Ids are cut to 16 bits here and in KillTimer alike, so 65537 is timer 1 in both. A period of
    // 0 or less becomes 1, as a negative one would turn into a huge UINT. Starting a running id
    // again replaces its timer and adds no second entry.
    if (::SetTimer(window, id, static_cast<UINT>(std::max(period, 1)), nullptr) && !IsOwnTimer(id))
        m_timers.push_back(id);
}

void Win32WindowHandle::KillTimer(int timerId)
{
    const u16 id = static_cast<u16>(timerId);
    // Forgotten even when the window is gone. KillTimer leaves a WM_TIMER already queued, and
    // IsOwnTimer then answers false for it.
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), id), m_timers.end());
    if (m_hwnd && ::IsWindow(m_hwnd))
        ::KillTimer(m_hwnd, id);
}

bool Win32WindowHandle::IsOwnTimer(WPARAM timerId) const
{
    // Compared at full width: a control's own timer 65537 is not taken for our 1.
    return std::find(m_timers.begin(), m_timers.end(), timerId) != m_timers.end();
}

void Win32WindowHandle::SetCapture()
{
    if (m_hwnd)
        ::SetCapture(m_hwnd);
}

void Win32WindowHandle::ReleaseCapture()
{
    if (m_hwnd && ::GetCapture() == m_hwnd)
        ::ReleaseCapture();
}

void Win32WindowHandle::RefreshCursor()
{
    if (m_hwnd)
        UniSendMessage(m_hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hwnd), HTCLIENT);
}

void Win32WindowHandle::TrackPopupMenu(PopupMenu& menu, int x, int y)
{
    HWND window = m_hwnd;
    if (!window || !m_frameworkComponent)
        return;
    POINT at{x, y};
    ::ClientToScreen(window, &at);
    menu.UpdateStates(*m_frameworkComponent);
    PopupMenuPeer* menuPeer = menu.Peer();
    HMENU native = menuPeer ? static_cast<HMENU>(menuPeer->NativeHandle()) : nullptr;
    int chosen = 0;
    if (native) {
        // TPM_RETURNCMD hands back the chosen id instead of posting WM_COMMAND, so the event below
        // is the only notice of it.
        chosen = static_cast<int>(::TrackPopupMenuEx(native, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y,
                                                      window, nullptr));
    }
    // The menu runs a loop of its own: the window may have gone meanwhile, and this
    // element with its peer.
    if (!StillOurs(window))
        return;
    CommandEvent command(chosen);
    m_frameworkComponent->HandleEvent(EventCommand, &command);
}

void Win32WindowHandle::SetDropTarget(bool accept)
{
    Win32ApplicationPeer* application = Win32ApplicationPeer::Current();
    if (!m_hwnd || !application || !application->IsOleReady() || accept == m_dropTargetRegistered)
        return;
    // A failed registration leaves the flag false, so the next request to accept tries again.
    if (accept)
        m_dropTargetRegistered = Win32RegisterDropTarget(m_hwnd, m_frameworkComponent);
    else
        RevokeDropTarget();
}

void Win32WindowHandle::RevokeDropTarget()
{
    // Needs the handle, so a peer must call this before it clears the HWND.
    if (m_hwnd && m_dropTargetRegistered)
        Win32RevokeDropTarget(m_hwnd);
    m_dropTargetRegistered = false;
}

Graphics* Win32WindowHandle::NewGraphics(int width, int height)
{
    MemoryDc memory = MemoryDcFor(m_hwnd);
    if (!memory)
        return nullptr;
    Graphics* graphics = new (std::nothrow) Graphics(memory.Get(), width, height);
    // The graphics took the device context over.
    if (graphics)
        memory.Release();
    return graphics;
}

void Win32WindowHandle::PostEvent(EventType type, Event* payload)
{
    Win32PostEvent(m_hwnd, type, payload);
}

void Win32WindowHandle::ScreenToClient(Point& point) const
{
    POINT at{point.x, point.y};
    if (m_hwnd)
        ::ScreenToClient(m_hwnd, &at);
    point = Point(at.x, at.y);
}

void Win32WindowHandle::Update()
{
    // Sends WM_PAINT straight to the window when part of it is invalid, ahead of messages still
    // queued.
    if (m_hwnd)
        ::UpdateWindow(m_hwnd);
}
