#pragma once
// The headless top-level window peer: a frame in screen coordinates whose size is
// the client size, a title, the minimized and full-screen states, placement inside
// the work area of the headless system state, and the back buffer (a screen-sized
// HeadlessSurface with a Graphics of the client size over it) that the window and
// its framework-drawn panels paint into. As on Windows, placement moves the whole
// window: its client size and the frame extra of the headless system state. A
// dialog disables its owner, or every main window when it has none, while it shows.

#include <memory>
#include <vector>

#include "framework/ui/WindowDescription.h"
#include "framework/ui/WindowPeer.h"
#include "platform/headless/HeadlessComponentPeer.h"

class Graphics;
class HeadlessSurface;
class Window;

// The close messages Windows queues for a top-level window, answered as the Win32
// peer answers them: a user's close (the close box, Alt+F4, the window menu) closes
// the window; a close asked for from outside (the system's task ending, taskkill)
// is Window::CloseFromOutside. Delivered in turn with the posted events; a window
// gone by then gets nothing.
enum class HeadlessClose { ByHand, FromOutside };
void HeadlessPostClose(Window& window, HeadlessClose close);

class HeadlessWindowPeer final : public HeadlessElement<WindowPeer> {
public:
    HeadlessWindowPeer(const WindowDescription& description, Window* window, Window* owner);
    ~HeadlessWindowPeer() override;

    bool IsShown() override { return m_shown; }
    // Rebuilds the back buffer when showing, as a window does each time it appears.
    void SetShown(bool shown) override;
    bool IsEnabled() override { return true; }
    void SetEnabled(bool) override {}
    void TakeFocus() override {}
    void MinimumSize(Size& size) override { size = Size(100, 100); }
    void PreferredSize(Size& size) override { size = Size(300, 300); }
    void Draw(bool withChildren) override;
    Image* Snapshot() override;
    bool Property(int, void*) override { return false; }

    void GetTitle(String& title) override;
    void SetTitle(const String& title) override;
    void BringToTop() override { ++m_broughtToTop; }
    void Restore() override { m_minimized = false; }
    bool IsMinimized() override { return m_minimized; }
    void SetFullScreen(bool on) override;
    void Place(int mode) override;
    void KeepOnScreen() override;
    void HideCursor() override { m_cursorHidden = true; }
    void GetFrameExtra(Size& extra) override;

    // The back buffer's drawing context, made on first use; null when out of memory.
    Graphics* BackBuffer();
    HeadlessSurface* BackBufferSurface() const { return m_surface.get(); }
    bool ShownOnce() const { return m_shownOnce; }
    int Rebuilds() const { return m_rebuilds; }
    int FullScreenSwitches() const { return m_fullScreenSwitches; }
    bool IsFullScreenNow() const { return m_fullScreen; }
    int BroughtToTop() const { return m_broughtToTop; }
    bool CursorHidden() const { return m_cursorHidden; }
    // Disabled by a modal dialog showing over it.
    bool IsBlocked() const { return m_blocked; }
    void SetMinimized(bool minimized) { m_minimized = minimized; }
    // Every whole-window rectangle the window took while shown, in order: what a
    // user may have seen of it on the way to where it is.
    const std::vector<Rect>& FramesShown() const { return m_framesShown; }
    void ClearFramesShown() { m_framesShown.clear(); }
    const WindowDescription& Description() const { return m_description; }

protected:
    Point ScreenOrigin() override { return Point(m_frame.x, m_frame.y); }
    // A window of live resize that has shown rebuilds its back buffer (and lays
    // itself out) when its size changes, as Windows' WM_SIZE has it do; a move
    // alone changes nothing.
    void FrameChanged() override;

private:
    // The whole window on screen: the frame, grown by the frame extra outside full
    // screen.
    Rect WindowRect() const;
    void RebuildBackBuffer();
    void Block(bool blocked);
    void NoteFrame();

    WindowDescription m_description;
    Window* m_window = nullptr;
    Window* m_blockedOwner = nullptr;  // the owner a showing dialog disabled
    bool m_blockedAll = false;
    String m_title;
    std::unique_ptr<HeadlessSurface> m_surface;
    std::unique_ptr<Graphics> m_backBuffer;
    bool m_shownOnce = false;
    bool m_minimized = false;
    bool m_fullScreen = false;
    bool m_cursorHidden = false;
    int m_rebuilds = 0;
    Size m_builtSize;  // the client size of the last back buffer rebuild
    int m_fullScreenSwitches = 0;
    int m_broughtToTop = 0;
    bool m_blocked = false;
    std::vector<Rect> m_framesShown;
};

// The headless peer of a window, or null.
HeadlessWindowPeer* HeadlessPeerOf(Window& window);
