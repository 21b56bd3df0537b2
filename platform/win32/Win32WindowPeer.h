#pragma once
// The Windows peer of every top-level Window: one native top-level window of a
// class named by the window's description, whose procedure turns messages into
// events sent at once to the Window or to its focused control. The window and its
// framework-drawn panels draw into the back buffer, a Graphics of the client size
// over a 32-bit DIB that this peer owns; the screen is painted only from it. The
// peer also makes dialogs modal (an ownerless one blocks every main window, an
// owned one its owner, the owner set while it shows), switches full screen, places
// windows and keeps them on the screen. It is the Win32WindowHost of its children.
// Its native window is a Win32WindowHandle, as a component peer's is; the window's
// record goes with its making, so the procedure hears it from WM_NCCREATE on.

#include "framework/ui/WindowDescription.h"
#include "framework/ui/WindowPeer.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Win32WindowHost.h"
#include "platform/win32/Win32WindowHandle.h"

#include <windows.h>

class Component;
class Graphics;
class Window;

class Win32WindowPeer final : public Win32HandlePeer<WindowPeer>, public Win32WindowHost {
public:
    Win32WindowPeer(const WindowDescription& description, Window* window, Window* owner);
    Win32WindowPeer(const Win32WindowPeer&) = delete;
    Win32WindowPeer& operator=(const Win32WindowPeer&) = delete;
    ~Win32WindowPeer() override;

    bool IsShown() override { return m_shown; }
    void SetShown(bool shown) override;
    bool IsEnabled() override { return true; }
    void SetEnabled(bool) override {}
    void TakeFocus() override {}
    bool HasFocus() override;
    void GetFrame(Rect& frame) override;
    void SetFrame(const Rect& frame) override;
    void MinimumSize(Size& size) override { size = Size(100, 100); }
    void PreferredSize(Size& size) override { size = Size(300, 300); }
    void InvalidateRect(int x, int y, int width, int height) override;
    void Draw(bool withChildren) override;
    void TrackPopupMenu(PopupMenu& menu, int x, int y) override;
    Graphics* NewGraphics(int width, int height) override;
    Image* Snapshot() override;
    bool Property(int, void*) override { return false; }
    int UnitsToPixels(int units) override;

    void GetTitle(String& title) override;
    void SetTitle(const String& title) override;
    void BringToTop() override;
    void Restore() override;
    bool IsMinimized() override;
    void SetFullScreen(bool on) override;
    void Place(int mode) override;
    void KeepOnScreen() override;
    void HideCursor() override;
    void GetFrameExtra(Size& extra) override;

    // The peer of a window, or null when it has another kind of peer or none.
    static Win32WindowPeer* Of(Window& window);
    Window* FrameworkWindow() const { return m_frameworkWindow; }
    int Rebuilds() const { return m_rebuilds; }

    HWND Handle() const override { return Hwnd(); }
    Graphics* BackBuffer() override;
    HDC BackBufferDc() override;
    bool ShownOnce() const override { return m_shownOnce; }
    // Always 0: the toolbar band is never shown in this program.
    int ToolbarHeight() const override { return 0; }
    HWND FocusedControl() const override { return m_focusedControl; }
    void SetFocusedControl(HWND control) override { m_focusedControl = control; }
    Component* FocusedTarget() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Process(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ProcessWhileMaking(UINT message, WPARAM wParam, LPARAM lParam);
    // What Process does for the messages that take more than a line.
    void Close();
    static void EndSession();
    static void AskToQuit();
    void Command(WPARAM wParam, LPARAM lParam);
    // The background of a static or button child, set in its device context.
    HBRUSH ControlBackground(HDC dc);
    void Activate(WPARAM wParam);
    enum class Rebuild { Always, WhenSizeDiffers };
    void Resized(Rebuild rebuild);
    void Paint();
    void TrackingSizes(MINMAXINFO& info);
    // False when the mouse is outside the client area, whose cursor the system sets.
    bool SetCursorInClient();
    LRESULT NonClient(UINT message, WPARAM wParam, LPARAM lParam);
    void Key(UINT message, WPARAM wParam);
    LRESULT SystemCommand(WPARAM wParam, LPARAM lParam);
    void Mouse(UINT message, WPARAM wParam);
    void Wheel(int delta);
    void RebuildBackBuffer();
    void DeleteBackBuffer();
    void SizeChecks();
    void RevealCursor();
    // A window in full screen that the system left elsewhere is put back over the
    // whole screen.
    void FillScreen();
    // True when the change came from outside and ended full screen; the peer may
    // be gone then.
    bool EndFullScreenMovedFromOutside(const WINDOWPOS& position);
    void SetModal(bool showing);
    HWND OwnerHandle() const;
    void WindowRect(RECT& rect) const;
    // Non-client width and height: window size less client size.
    void Extra(int& width, int& height) const;

    Window* m_frameworkWindow = nullptr;
    HWND m_focusedControl = nullptr;
    HWND m_blockedOwner = nullptr;  // the owner a showing dialog disabled
    Graphics* m_backBuffer = nullptr;
    COLORREF m_backgroundColour = 0;
    GdiBrush m_backgroundBrush;
    WindowDescription m_description;
    // Until the constructor returns, the framework window it serves is not made.
    bool m_made = false;
    bool m_shownOnce = false;
    bool m_shown = false;
    bool m_cursorHidden = false;
    bool m_blockingAll = false;
    LONG_PTR m_savedStyle = 0;
    int m_extraWidth = 0;
    int m_extraHeight = 0;
    int m_rebuilds = 0;
    bool m_showing = false;  // inside ShowWindow, whose WM_SIZE repeats the show's rebuild
    int m_wheelRest = 0;
    // Above 0 while the peer moves or sizes the window itself (or lets the system
    // take it to the task bar and back): what the window hears meanwhile is no
    // change from outside.
    int m_ownMoves = 0;

    class OwnMove {
    public:
        explicit OwnMove(Win32WindowPeer& peer) : m_peer(peer) { ++m_peer.m_ownMoves; }
        ~OwnMove() { --m_peer.m_ownMoves; }
        OwnMove(const OwnMove&) = delete;
        OwnMove& operator=(const OwnMove&) = delete;

    private:
        Win32WindowPeer& m_peer;
    };
};
