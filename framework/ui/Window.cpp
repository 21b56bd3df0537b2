/*
 * Connects a native window to the program: Window forwards title, placement and full screen to its
 * WindowPeer, and the WindowHandler that Construct installs answers events with those calls. The
 * Close command does not delete the window itself but sends EventCloseWindow, which a subclass can
 * take to stay open; otherwise the handler hides and deletes the window, then tells the owner of
 * the window list. A window may lack a peer, a host or a list, and the code checks for each before
 * using it.
 */
#include "framework/ui/Window.h"

#include "foundation/Color.h"
#include "foundation/File.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/ui/DialogRegistry.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/WindowHost.h"
#include "framework/ui/WindowList.h"

Point KeptOnScreen(const Rect& window, const Rect& workArea)
{
    // With a work area 1920 wide starting at 0, a window 400 wide at 1800 moves to 1520 and one at
    // -50 moves to 0, while one 2000 wide keeps its x. The sums are long long so that positions
    // near the limits of int do not overflow.
    long long x = window.x;
    long long y = window.y;
    const long long right = static_cast<long long>(workArea.x) + workArea.width;
    const long long bottom = static_cast<long long>(workArea.y) + workArea.height;
    // A window exactly as wide as the work area fits too: at its left edge.
    if (window.width <= right) {
        if (x + window.width > right)
            x = right - window.width;
        if (x < 0)
            x = 0;
    }
    if (window.height <= bottom) {
        if (y + window.height > bottom)
            y = bottom - window.height;
        if (y < 0)
            y = 0;
    }
    return Point(static_cast<int>(x), static_cast<int>(y));
}

bool WindowHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != CmdClose)
            return false;
        // The window may be gone when this returns; nothing here touches it again.
        m_window.HandleEvent(EventCloseWindow, nullptr);
        return true;
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != CmdClose)
            return false;
        command->enabled = 1;
        return true;
    }
    case EventRefreshCommands:
        m_window.UpdateCommandState();
        // Left unhandled, so the refresh is not used up here.
        return false;
    case EventDisplayChanged:
        m_window.KeepOnScreen();
        return true;
    case EventRestoreRequest:
        if (!m_window.IsFullScreen())
            return false;
        m_window.SetFullScreen(false);
        return true;
    case EventCloseWindow: {
        // Deleting the window deletes this handler too: take what is needed first.
        Window* window = &m_window;
        WindowList* list = window->GetWindowList();
        CommandTarget* listOwner = list ? list->Owner() : nullptr;
        window->SetVisible(false);
        delete window;
        // The owner hears of it only after the deletion, when the destructor has already taken the
        // window off the list. Dialogs and palettes have no list, so nobody is told about them.
        if (listOwner)
            listOwner->HandleEvent(EventWindowClosed, nullptr);
        return true;
    }
    case EventCloseCancelled: {
        WindowList* list = m_window.GetWindowList();
        // Counts as handled even when there is no owner to pass it to.
        if (list && list->Owner())
            list->Owner()->HandleEvent(EventCloseCancelled, nullptr);
        return true;
    }
    default:
        return false;
    }
}

Window::Window(const WindowDescription& description)
    : Container(0, CreateWindowPeer(description, this, nullptr), nullptr)
{
    Construct(description);
}

Window::Window(const WindowDescription& description, int id, WindowPeer* peer) : Container(id, peer, nullptr)
{
    Construct(description);
}

void Window::Construct(const WindowDescription& description)
{
    // The base's peer under its own type, possibly null; the cast relies on both constructors
    // passing a WindowPeer.
    m_windowPeer = static_cast<WindowPeer*>(Peer());
    m_kind = int(description.kind);
    m_host = CurrentWindowHost();
    // Other kinds keep a null list, which later means that no owner is told of their closing and
    // that CloseFromOutside closes them directly.
    if (m_kind == kWindowMain && m_host) {
        m_windowList = m_host->Windows();
        if (m_windowList)
            m_windowList->Add(this, true);
    }
    if (description.hasColor) {
        Color color(description.red, description.green, description.blue);
        SetBackgroundColor(&color);
    }
    AddHandler(new WindowHandler(*this), true);
}

Window::~Window()
{
    m_file.reset();
    if (m_windowList) {
        // Leaves the list before the rest is torn down, so that nobody finds a half-destroyed
        // window in it.
        m_windowList->Remove(this);
        m_windowList = nullptr;
    }
    // Dialogs still shown over this window are let go while its peer exists.
    ReleaseDialogsOf(this);
    // WindowHandler refers to this window, so the handlers go while it is still a Window, before
    // the base destructors run.
    ReleaseHandlers();
    delete m_menuBar;
    m_menuBar = nullptr;
}

void Window::UpdateCommandState()
{
    if (m_menuBar)
        m_menuBar->UpdateStates();
    Container::UpdateCommandState();
}

void Window::SetFile(const File& file)
{
    // The new copy is made before the old one is freed, so passing a reference to the window's own
    // file works too.
    m_file = std::make_unique<File>(file);
}

File* Window::GetFile() const
{
    return m_file ? new File(*m_file) : nullptr;
}

void Window::SetMenuBar(MenuBar* menuBar)
{
    // Without this, setting the same bar again would delete it and keep a dangling pointer.
    if (menuBar == m_menuBar)
        return;
    delete m_menuBar;
    m_menuBar = menuBar;
}

void Window::GetTitle(String& title)
{
    // Without a peer the caller's string is left as it was.
    if (m_windowPeer)
        m_windowPeer->GetTitle(title);
}

void Window::SetTitle(const String& title)
{
    if (m_windowPeer)
        m_windowPeer->SetTitle(title);
}

void Window::CloseFromOutside()
{
    if (m_kind != kWindowMain || !m_windowList || !m_host) {
        // This may delete the window, so no member is read after it.
        HandleEvent(EventCloseWindow, nullptr);
        return;
    }
    m_host->QuitForOutsideClose();
}

void Window::BringToFront()
{
    if (m_windowPeer)
        m_windowPeer->BringToTop();
}

void Window::Restore()
{
    if (m_windowPeer)
        m_windowPeer->Restore();
}

bool Window::IsMinimized()
{
    return m_windowPeer ? m_windowPeer->IsMinimized() : false;
}

void Window::PlaceOnScreen(int mode)
{
    if (m_windowPeer)
        m_windowPeer->Place(mode);
}

void Window::KeepOnScreen()
{
    if (m_windowPeer)
        m_windowPeer->KeepOnScreen();
}

Point Window::WhereOnScreen(const Point& at, const Size& client)
{
    Rect work;
    SystemServices::WorkArea(work);
    if (work.IsEmpty())
        return at;
    Size extra;
    GetFrameExtra(extra);
    // The frame counts towards the fit: at (1800, 100) a client of 400 by 300 with a frame of 16
    // by 39 is 416 by 339, so on a work area of 1920 by 1040 at the origin the corner moves to
    // (1504, 100).
    return KeptOnScreen(Rect(at.x, at.y, client.width + extra.width, client.height + extra.height), work);
}

void Window::SetFrameOnScreen(const Point& at, const Size& client)
{
    const Point kept = WhereOnScreen(at, client);
    // The size passed on is the client's alone; the frame mattered only for finding the corner.
    SetBounds(Rect(kept.x, kept.y, client.width, client.height));
}

void Window::HideCursor()
{
    if (m_windowPeer)
        m_windowPeer->HideCursor();
}

void Window::GetFrameExtra(Size& extra)
{
    extra = Size(0, 0);
    if (m_windowPeer)
        m_windowPeer->GetFrameExtra(extra);
}

void Window::SetFullScreen(bool on)
{
    // A repeated switch on would otherwise save the full-screen bounds over the normal ones.
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    // Taken before the peer switches, while the window still has its normal bounds. Switching off
    // does not apply them here: the peer restores the window, and KeepOnScreen then corrects its
    // position.
    if (on)
        GetBounds(m_restoreBounds);
    if (m_windowPeer) {
        m_windowPeer->SetFullScreen(on);
        if (!on)
            m_windowPeer->KeepOnScreen();
    }
}

void Window::SetPlatformFlag(int) {}
