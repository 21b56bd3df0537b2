#pragma once
// The native window of a Win32 peer, with what acts on it alone: its record, the
// timers, the mouse capture, the cursor, popup menus, the drop target, memory
// graphics and posted events. The component peer and the window peer each hold one,
// so a native child control and a top-level window answer these the same way;
// Win32HandlePeer gives the PlatformPeer operations that need nothing else.
//
// The element names two windows: the HWND, and the framework component it serves
// (a control, a panel or a Window), which popup commands and drops go to. It never
// destroys the HWND: its peer does, in the order its kind needs.

#include "foundation/Types.h"
#include "framework/EventTypes.h"
#include "framework/Geometry.h"
#include "platform/win32/Win32WindowRecord.h"

#include <algorithm>
#include <vector>

#include <windows.h>

class Component;
class Event;
class Graphics;
class PopupMenu;

class Win32WindowHandle {
public:
    // The record carries the peer, the framework component and the kind (a PeerKind
    // or kRecordTopLevel); all three are borrowed and outlive the element.
    Win32WindowHandle(PlatformPeer* peer, Component* frameworkComponent, int recordKind);
    Win32WindowHandle(const Win32WindowHandle&) = delete;
    Win32WindowHandle& operator=(const Win32WindowHandle&) = delete;

    HWND Hwnd() const { return m_hwnd; }
    // The native window the element acts on from now on (null: none); its record
    // is put on it or taken off by PutRecord and TakeRecord, not here.
    void SetHwnd(HWND hwnd) { m_hwnd = hwnd; }
    Component* FrameworkComponent() const { return m_frameworkComponent; }
    Win32WindowRecord* Record() { return &m_record; }
    void PutRecord() { Win32SetRecord(m_hwnd, &m_record); }
    void TakeRecord() { Win32SetRecord(m_hwnd, nullptr); }
    // Whether the window still exists and still carries this record. Safe after a
    // call that may have deleted the element: only the record's address is used.
    bool StillOurs(HWND window) const { return ::IsWindow(window) && Win32RecordOf(window) == &m_record; }

    // Nothing when the window no longer exists. A first delay of 0 first sends
    // WM_TIMER with id 0 at once; otherwise only the period counts.
    void SetTimer(int firstDelay, int period, int timerId);
    void KillTimer(int timerId);
    // Whether the timer is one started through SetTimer: a native control runs
    // timers of its own (a track bar repeats its paging on one), and those belong
    // to the control.
    bool IsOwnTimer(WPARAM timerId) const;
    void SetCapture();
    // Only our own capture: releasing another window's would end its drag.
    void ReleaseCapture();
    void RefreshCursor();
    // At (x, y) of the client area; the chosen command (0 when cancelled) goes to
    // the framework component at once, unless the window went while the menu ran.
    void TrackPopupMenu(PopupMenu& menu, int x, int y);
    // Only once OLE is ready and when the state changes.
    void SetDropTarget(bool accept);
    void RevokeDropTarget();
    // A new context over a memory device context like the window's, owned by the
    // caller; null when it cannot be made.
    Graphics* NewGraphics(int width, int height);
    // Takes the payload in every case (see Win32PostEvent).
    void PostEvent(EventType type, Event* payload);
    void ScreenToClient(Point& point) const;
    void Update();

private:
    HWND m_hwnd = nullptr;
    Component* m_frameworkComponent = nullptr;
    Win32WindowRecord m_record;
    bool m_dropTargetRegistered = false;
    std::vector<u16> m_timers;
};

// A peer of the interface (PlatformPeer or one derived from it) whose native window
// is the element: the operations that act on the window alone are answered here
// once for every such peer.
template <class Interface>
class Win32HandlePeer : public Interface {
public:
    Win32HandlePeer(Component* frameworkComponent, int recordKind) : m_handle(this, frameworkComponent, recordKind) { }

    // A native frame or border lies outside the client area, never inside it.
    void GetInsets(int& top, int& left, int& bottom, int& right) override { top = left = bottom = right = 0; }
    void MaximumSize(Size& size) override { size = Size(-1, -1); }
    // Position and size are the two halves of the frame; setting one keeps the other.
    void GetPosition(Point& position) override
    {
        const Rect frame = Frame();
        position = Point(frame.x, frame.y);
    }
    void GetSize(Size& size) override
    {
        const Rect frame = Frame();
        size = Size(frame.width, frame.height);
    }
    void SetPosition(const Point& position) override
    {
        const Rect frame = Frame();
        this->SetFrame(Rect(position.x, position.y, frame.width, frame.height));
    }
    void SetSize(const Size& size) override
    {
        const Rect frame = Frame();
        this->SetFrame(Rect(frame.x, frame.y, size.width, size.height));
    }
    void ScreenToClient(Point& point) override { m_handle.ScreenToClient(point); }
    void Update() override { m_handle.Update(); }
    void TrackPopupMenu(PopupMenu& menu, int x, int y) override { m_handle.TrackPopupMenu(menu, x, y); }
    void SetDropTarget(bool accept) override { m_handle.SetDropTarget(accept); }
    Graphics* NewGraphics(int width, int height) override { return m_handle.NewGraphics(width, height); }
    void PostEvent(EventType type, Event* payload, int) override { m_handle.PostEvent(type, payload); }
    void RefreshCursor() override { m_handle.RefreshCursor(); }
    void SetTimer(int firstDelay, int period, int timerId) override { m_handle.SetTimer(firstDelay, period, timerId); }
    void KillTimer(int timerId) override { m_handle.KillTimer(timerId); }
    void SetCapture() override { m_handle.SetCapture(); }
    void ReleaseCapture() override { m_handle.ReleaseCapture(); }
    int UnitSize() override { return std::max(1, this->UnitsToPixels(1)); }
    void* NativeHandle() override { return m_handle.Hwnd(); }

    HWND Hwnd() const { return m_handle.Hwnd(); }

protected:
    Win32WindowHandle m_handle;

private:
    Rect Frame()
    {
        Rect frame;
        this->GetFrame(frame);
        return frame;
    }
};
