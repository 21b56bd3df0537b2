#pragma once
// The Windows peer of every component that is not a top-level window: one native
// child window chosen by the component's PeerKind, a standard or common control or
// an empty window of the panel class for what the framework draws itself. Every
// native window it makes is subclassed by ControlSubclassProc, which does the
// dialog keys (Tab traversal, Enter, Escape) and hands keys, characters, the
// component's own timers and posted events to the component; a native control's
// own timers go on to the control. Framework-drawn elements are windows of the
// panel class: they paint into their top-level window's back buffer (reached
// through its Win32WindowHost), and the panel procedure copies them to the screen
// from there.
//
// The native window is a Win32WindowHandle, as a top-level window peer's is. It is
// put back to its own procedure and loses its record before it is destroyed, so
// no message reaches a peer that is gone.

#include "framework/EventHandler.h"
#include "framework/ui/PlatformPeer.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Win32ControlDrivers.h"
#include "platform/win32/Win32WindowHandle.h"

#include <vector>

#include <windows.h>

class CommandTarget;
class Component;
class Win32WindowHost;

class Win32ComponentPeer final : public Win32HandlePeer<PlatformPeer> {
public:
    Win32ComponentPeer(int id, int kind, Component* owner, Component* parent);
    Win32ComponentPeer(const Win32ComponentPeer&) = delete;
    Win32ComponentPeer& operator=(const Win32ComponentPeer&) = delete;
    ~Win32ComponentPeer() override;

    bool IsShown() override;
    void SetShown(bool shown) override;
    bool IsEnabled() override;
    void SetEnabled(bool enabled) override;
    void TakeFocus() override;
    bool HasFocus() override;
    void GetFrame(Rect& frame) override;
    void SetFrame(const Rect& frame) override;
    void MinimumSize(Size& size) override { size = Size(0, 0); }
    void PreferredSize(Size& size) override;
    void InvalidateRect(int x, int y, int width, int height) override;
    void Draw(bool withChildren) override;
    Image* Snapshot() override;
    bool Property(int code, void* argument) override;
    int UnitsToPixels(int units) override;

    Component* Owner() const { return m_owner; }
    Component* Parent() const { return m_parent; }
    HWND Handle() const { return Hwnd(); }
    int Kind() const { return m_kind; }
    int Id() const { return m_id; }
    // Registers the panel class once per process; elements made before the
    // application (in tests) need it too.
    static void RegisterPanelClass();
    WNDPROC PreviousProcedure() const { return m_previousProcedure; }
    // Whether the timer is one the component started through this peer, not one
    // of the native control's own.
    bool IsComponentTimer(WPARAM timerId) const { return m_handle.IsOwnTimer(timerId); }
    // The top-level window of the owner, or null.
    Win32WindowHost* Host() const;
    // Paints this element (a framework-drawn kind) into the back buffer.
    void DrawSelf();
    // The element's top-left corner in its top-level window's client area.
    POINT OriginInTopLevel() const;
    // The focus comes or goes (losing: WM_KILLFOCUS): a drawn tab stop is drawn
    // again, so its focus mark follows.
    void FocusChanging(bool losing);

    // The driver of the peer's kind, and what it acts on; only while the native
    // window exists.
    const Win32ControlDriver& Driver() const { return m_driver; }
    Win32Control Control();

private:
    // The native window is made again in its place, as its driver asks at Realize.
    void RemakeNative();

    HWND CreateNative(bool vertical);
    void Subclass();
    void Unsubclass();
    bool IsFrameworkDrawn() const;

    Component* m_owner = nullptr;
    Component* m_parent = nullptr;
    WNDPROC m_previousProcedure = nullptr;
    int m_kind = 0;
    int m_id = 0;
    const Win32ControlDriver& m_driver;
    Win32ControlState m_state;
    // What SetFrame was given last: a closed drop-down reports its closed height,
    // whatever room it was given for its list.
    int m_frameHeight = -1;
    bool m_shown = true;
    bool m_losingFocus = false;
    HFONT m_font = nullptr;
};

// The procedure of every native window the component peer makes.
LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of the panel class: framework-drawn elements, and the parking
// window of elements not placed yet.
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the top-level window procedure shares with the component peer.
// A child control's WM_COMMAND notification (wParam, lParam as Windows gave them).
void Win32ControlNotification(CommandTarget* parentTarget, WPARAM wParam, LPARAM lParam);
// A scroll bar's or slider's WM_HSCROLL / WM_VSCROLL (wParam as Windows gave it).
void Win32ControlScroll(HWND control, WPARAM wParam);
// The messages the top-level and the panel procedures answer alike: Alt with an
// access key, a child scroll bar's or slider's scrolling, an event posted to the
// window (delivered to the target, which may be null) and the window's going, which
// drops what is still posted to it. True when answered, with the answer; false when
// the procedure goes on with the message.
bool Win32TakeSharedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CommandTarget* target,
                            LRESULT& answer);
// Alt with the key pressed while the window has the focus: the first shown and
// enabled button, check box, radio button or label of its top-level window, after
// the focused control, whose text marks that access key acts. A button is clicked;
// a label hands the focus to the next tab stop after it. False when none marks it.
bool Win32TakeAccessKey(HWND focus, UniChar key);
// Every framework-drawn native window below the root window, drawn with its children.
void Win32DrawFrameworkDescendants(HWND root);
// The command Escape runs in the top-level window: Cancel where it has a Cancel
// button; in a dialog or a tool window without one, OK (its only or its closing
// button) while that is enabled, so that Escape closes every one of them; else 0,
// and the key goes on to the focused component.
int Win32EscapeCommand(HWND top);
// The command Enter runs in a dialog or tool window whose own frame has the focus:
// OK while it is enabled, else 0.
int Win32EnterCommand(HWND top);
// The component peer behind a native window of ours, or null.
Win32ComponentPeer* Win32ComponentPeerOf(HWND window);
