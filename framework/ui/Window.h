#pragma once
// A top-level container: a main window, a modal dialog or a palette, made from a
// WindowDescription and shown by a WindowPeer. It owns its menu bar and a copy of
// the file it shows, answers the Close command, closes itself on EventCloseWindow
// (hidden, deleted, and the application told when it was a main window) and keeps
// the bounds it had before full screen. A window is handed the current
// application as its host when it is made (WindowHost); main windows join its
// window list for as long as they live.
//
// Windows are made with new and are created hidden; a subclass that must refuse or
// prepare its closing takes EventCloseWindow itself (answering handled keeps the
// window open).

#include <memory>

#include "framework/ui/Container.h"
#include "framework/ui/WindowDescription.h"
#include "framework/ui/WindowPeer.h"

class File;
class MenuBar;
class String;
class WindowHost;
class WindowList;

// The window's own handler: the Close command, refreshes, display changes, closing.
class WindowHandler : public EventHandler {
public:
    explicit WindowHandler(Window& window) : m_window(window) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    Window& m_window;
};

// Where a window whose whole rectangle (frame included) is this comes to lie to
// be inside the work area, moved as little as it takes: along each axis on which
// it fits, its far edge is brought inside first, then its near edge to 0 at
// least. A window wider or taller than the work area keeps that coordinate. The
// one rule of KeepOnScreen, on every platform.
Point KeptOnScreen(const Rect& window, const Rect& workArea);

class Window : public Container {
public:
    explicit Window(const WindowDescription& description);
    // For subclasses that make their own peer (owned; may be null).
    Window(const WindowDescription& description, int id, WindowPeer* peer);
    ~Window() override;

    bool IsChild() override { return false; }
    Window* GetWindow() override { return this; }
    // The menu bar's states first, then the controls'.
    void UpdateCommandState() override;
    // Keeps a copy of the file in place of the previous one.
    virtual void SetFile(const File& file);

    // A new copy owned by the caller, or null. A window that shows a file held
    // elsewhere answers that one.
    virtual File* GetFile() const;
    MenuBar* GetMenuBar() const { return m_menuBar; }
    // Owns the new bar (may be null) and deletes the previous one; the caller
    // installs it.
    void SetMenuBar(MenuBar* menuBar);
    void GetTitle(String& title);
    void SetTitle(const String& title);
    // Another program asks this window to close (the system's task ending, a tool
    // such as taskkill), which is a request to end the program rather than a
    // user's close of one window: a main window has the application quit as Exit
    // does, so the windows close in the quit's order with every open book still
    // counted as open; a dialog or palette just closes. Nothing more happens while
    // a quit is under way. The window may be gone when this returns.
    void CloseFromOutside();
    void BringToFront();
    void Restore();
    bool IsMinimized();
    // Centres or stretches the window over its owner or the work area (WindowPlacement).
    void PlaceOnScreen(int mode);
    void KeepOnScreen();
    // Where the window's top-left corner comes to lie, kept on screen, were its
    // client area that size with the corner at the point; the work area is the
    // system's, the frame the window's (GetFrameExtra), so this also tells where a
    // window in full screen will return to. Without a work area, the point itself.
    Point WhereOnScreen(const Point& at, const Size& client);
    // Gives the client area the size and the window that place, kept on screen, in
    // one move: a window that must both grow and move is never seen grown where it
    // was, past the edge of the screen.
    void SetFrameOnScreen(const Point& at, const Size& client);
    void HideCursor();
    // What the frame adds to the client size outside full screen (nothing without a
    // peer): a client size that fits the work area less this keeps the whole window
    // on screen.
    void GetFrameExtra(Size& extra);
    bool IsFullScreen() const { return m_fullScreen; }
    // Switching on saves the bounds once; switching off brings the window back inside
    // the work area.
    void SetFullScreen(bool on);
    void GetRestoreBounds(Rect& bounds) const { bounds = m_restoreBounds; }
    void SetRestoreBounds(const Rect& bounds) { m_restoreBounds = bounds; }
    // A platform hint without effect on the platforms this program runs on.
    void SetPlatformFlag(int flag);

    int Kind() const { return m_kind; }
    // Borrowed; null unless this is a main window of a live application.
    WindowList* GetWindowList() const { return m_windowList; }
    WindowPeer* GetWindowPeer() const { return m_windowPeer; }

private:
    void Construct(const WindowDescription& description);

    MenuBar* m_menuBar = nullptr;
    WindowPeer* m_windowPeer = nullptr;
    int m_kind = kWindowMain;
    bool m_fullScreen = false;
    Rect m_restoreBounds;
    // The application the window was made in, borrowed; null without one.
    WindowHost* m_host = nullptr;
    WindowList* m_windowList = nullptr;
    std::unique_ptr<File> m_file;
};
