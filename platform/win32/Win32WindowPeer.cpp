#include "platform/win32/Win32WindowPeer.h"

#include <algorithm>
#include <new>

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Application.h"
#include "framework/ui/FrameworkDialog.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PopupMenuPeer.h"
#include "framework/ui/Window.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32ComponentPeer.h"
#include "platform/win32/Win32DropTargets.h"
#include "platform/win32/Win32GraphicsPeer.h"
#include "platform/win32/Win32OpenRequest.h"
#include "platform/win32/Win32System.h"

namespace {

// The start of a span kept inside the area's span; a span longer than the area
// starts where the area does.
int ClampInto(int start, int length, int areaStart, int areaLength)
{
    const long long last = static_cast<long long>(areaStart) + areaLength - length;
    return int(std::max<long long>(std::min<long long>(start, last), areaStart));
}

constexpr int kMainIcon = 1;
constexpr int kMainBigIcon = 2;
constexpr LONG_PTR kFullScreenStyleMask = 0xFF3BFFFF;  // without WS_CAPTION and WS_THICKFRAME
// A window filling the screen counts as maximized: the system menu then offers
// Restore, which leads out of full screen, and not Maximize, Move or Size.
constexpr LONG_PTR kFullScreenStyleAdded = WS_MAXIMIZE;
constexpr int kWheelNotch = 120;
// GetDCEx's flag for the class and window styles' clipping; the headers lack it.
constexpr DWORD kDcUseStyle = 0x00010000;

Rect WorkArea()
{
    Rect area;
    SystemServices::WorkArea(area);
    if (area.IsEmpty())
        area = Rect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    return area;
}

// Windows paints what a hidden window uncovered only when the loop next has nothing
// else to do, so a busy loop left the picture of a closed dialog on the page for a
// while. The program's own windows below it are painted again at once; they copy
// from their back buffers, which is quick.
void RepaintWhatWasCovered(const RECT& covered)
{
    if (::IsRectEmpty(&covered))
        return;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL {
            const RECT& area = *reinterpret_cast<const RECT*>(parameter);
            RECT frame;
            RECT overlap;
            if (!::IsWindowVisible(window) || !::GetWindowRect(window, &frame) ||
                !::IntersectRect(&overlap, &frame, &area))
                return TRUE;
            POINT origin{0, 0};
            ::ClientToScreen(window, &origin);
            ::OffsetRect(&overlap, -origin.x, -origin.y);
            ::RedrawWindow(window, &overlap, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&covered));
}

// The window whose SC_CLOSE Windows is carrying out: the close box, Alt+F4 and the
// window menu all come as SC_CLOSE, which the default handling turns at once into
// a WM_CLOSE sent on this thread. A WM_CLOSE of any other origin (posted, or sent
// from another thread or process) is the system or a tool asking the program to
// end, as the system's task ending and taskkill do to every top-level window.
HWND s_closingByHand = nullptr;

bool TakeCloseByHand(HWND window)
{
    const bool byHand = s_closingByHand == window && (::InSendMessageEx(nullptr) & ISMEX_SEND) == 0;
    // Only the first WM_CLOSE of the SC_CLOSE is the user's: one that arrives while
    // the close runs (inside an alert's loop, say) came from elsewhere.
    if (s_closingByHand == window)
        s_closingByHand = nullptr;
    return byHand;
}

}  // namespace

WindowPeer* CreateWindowPeer(const WindowDescription& description, Window* window, Window* owner)
{
    return new (std::nothrow) Win32WindowPeer(description, window, owner);
}

Win32WindowPeer* Win32WindowPeer::Of(Window& window)
{
    return dynamic_cast<Win32WindowPeer*>(window.GetWindowPeer());
}

// Dialogs are made without owner: the owner is set while the dialog shows, so the
// native dialog never dies with an owner that closes first.
Win32WindowPeer::Win32WindowPeer(const WindowDescription& description, Window* window, Window*)
    : Win32HandlePeer(window, kRecordTopLevel), m_frameworkWindow(window), m_description(description)
{
    m_description.name[sizeof m_description.name - 1] = 0;
    m_backgroundColour = m_description.hasColor ? RGB(m_description.red, m_description.green, m_description.blue)
                                                : ::GetSysColor(COLOR_BTNFACE);
    const HINSTANCE instance = Win32ApplicationPeer::ModuleInstance();
    const String name(m_description.name, 0);
    const bool main = m_description.kind == kWindowMain;
    const bool dialog = m_description.kind == kWindowDialog;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    // A second registration of the name fails, and the first class serves.
    UniRegisterClass(windowClass, name, main ? kMainIcon : 0);

    DWORD exStyle = 0;
    if (dialog)
        exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    else if (m_description.kind == kWindowPalette && !IsWindows95())
        exStyle = WS_EX_TOOLWINDOW;
    DWORD style = WS_CLIPCHILDREN;
    if (m_description.resizable)
        style |= WS_THICKFRAME;
    style |= main ? WS_MINIMIZEBOX : WS_DLGFRAME;
    if (!dialog)
        style |= WS_SYSMENU;
    if (m_description.resizable && m_description.maximizable)
        style |= WS_MAXIMIZEBOX;
    // The record goes with the window's making (WindowProc puts it on at
    // WM_NCCREATE), so the peer hears its window from the first message.
    HWND made = UniCreateWindowEx(exStyle, name, &name, style, CW_USEDEFAULT, CW_USEDEFAULT, 300, 300, nullptr,
                                  nullptr, instance, m_handle.Record());
    m_handle.SetHwnd(made);
    m_focusedControl = made;
    if (!made)
        return;
    if (main) {
        HICON icon = ::LoadIconA(instance, MAKEINTRESOURCEA(kMainBigIcon));
        if (icon)
            UniSendMessage(Hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    UniSendMessage(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    m_made = true;
}

Win32WindowPeer::~Win32WindowPeer()
{
    if (m_shown)
        SetModal(false);
    if (m_cursorHidden)
        RevealCursor();
    HWND window = Hwnd();
    m_handle.RevokeDropTarget();
    m_handle.SetHwnd(nullptr);
    DeleteBackBuffer();
    m_backgroundBrush.Reset(nullptr);
    if (!window)
        return;
    Win32DrainPostedEvents(window);
    Win32SetRecord(window, nullptr);
    RECT covered{0, 0, 0, 0};
    if (::IsWindowVisible(window))
        ::GetWindowRect(window, &covered);
    ::DestroyWindow(window);
    RepaintWhatWasCovered(covered);
}

void Win32WindowPeer::DeleteBackBuffer()
{
    delete m_backBuffer;
    m_backBuffer = nullptr;
}

Graphics* Win32WindowPeer::BackBuffer()
{
    if (!m_backBuffer) {
        Size size;
        GetSize(size);
        m_backBuffer = new (std::nothrow) Graphics(nullptr, std::max(size.width, 1), std::max(size.height, 1));
        if (m_backBuffer && m_frameworkWindow)
            m_backBuffer->SetBackgroundFrom(m_frameworkWindow);
    }
    return m_backBuffer;
}

HDC Win32WindowPeer::BackBufferDc()
{
    Graphics* back = BackBuffer();
    auto* peer = back ? static_cast<Win32GraphicsPeer*>(back->Peer()) : nullptr;
    return peer ? peer->DeviceContext() : nullptr;
}

void Win32WindowPeer::RebuildBackBuffer()
{
    DeleteBackBuffer();
    ++m_rebuilds;
    BackBuffer();
    m_frameworkWindow->HandleEvent(EventLayout, nullptr);
    m_frameworkWindow->DrawTree();
    m_frameworkWindow->Invalidate();
}

// A back buffer of another size than the client area is made again.
void Win32WindowPeer::SizeChecks()
{
    Size size;
    GetSize(size);
    const int width = std::max(size.width, 1);
    const int height = std::max(size.height, 1);
    if (!m_backBuffer || m_backBuffer->Width() != width || m_backBuffer->Height() != height)
        RebuildBackBuffer();
}

Component* Win32WindowPeer::FocusedTarget()
{
    HWND focused = m_focusedControl;
    if (focused && focused != Hwnd() && ::IsWindow(focused) && ::IsChild(Hwnd(), focused)) {
        if (Win32ComponentPeer* peer = Win32ComponentPeerOf(focused))
            return peer->Owner();
    }
    return m_frameworkWindow;
}

HWND Win32WindowPeer::OwnerHandle() const
{
    FrameworkDialog* dialog = dynamic_cast<FrameworkDialog*>(m_frameworkWindow);
    Window* owner = dialog ? dialog->Owner() : nullptr;
    return owner ? Win32NativeWindow(*owner) : nullptr;
}

// A dialog blocks its owner while it shows, or every main window when it has none
// (counted, so one hidden of two ownerless dialogs leaves them blocked).
void Win32WindowPeer::SetModal(bool showing)
{
    if (m_description.kind != kWindowDialog || !Hwnd())
        return;
    Win32ApplicationPeer* application = Win32ApplicationPeer::Current();
    if (showing) {
        HWND owner = OwnerHandle();
        if (owner) {
            m_blockedOwner = owner;
            UniSetWindowLong(Hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
            if (Win32WindowRecord* record = Win32RecordOf(owner))
                record->modalDialog = Hwnd();
            ::EnableWindow(owner, FALSE);
        } else if (application) {
            m_blockingAll = true;
            application->AddBlockingDialog(Hwnd());
        }
        return;
    }
    if (m_blockedOwner) {
        HWND owner = m_blockedOwner;
        m_blockedOwner = nullptr;
        if (::IsWindow(owner)) {
            if (Win32WindowRecord* record = Win32RecordOf(owner)) {
                if (record->modalDialog == Hwnd())
                    record->modalDialog = nullptr;
            }
            ::EnableWindow(owner, TRUE);
        }
        UniSetWindowLong(Hwnd(), GWLP_HWNDPARENT, 0);
    }
    if (m_blockingAll) {
        m_blockingAll = false;
        if (application)
            application->RemoveBlockingDialog(Hwnd());
    }
}

void Win32WindowPeer::SetShown(bool shown)
{
    if (!Hwnd() || shown == m_shown)
        return;
    m_shown = shown;
    HWND window = Hwnd();
    if (!shown) {
        // The owner comes back first, so the activation goes to it.
        SetModal(false);
        RECT covered{0, 0, 0, 0};
        if (::IsWindowVisible(window))
            ::GetWindowRect(window, &covered);
        ::ShowWindow(window, SW_HIDE);
        RepaintWhatWasCovered(covered);
        return;
    }
    // One layout and one draw at the size the window shows at; the size message
    // that showing sends finds the back buffer at that size and leaves it. The
    // paint then copies it to the screen at once, before anything the layout or
    // the draw posted runs: posted messages would come before it.
    m_shownOnce = true;
    RebuildBackBuffer();
    if (!m_handle.StillOurs(window))
        return;
    if (m_description.kind == kWindowDialog) {
        Place(kPlaceUpperThird);
        SetModal(true);
    }
    m_showing = true;
    ::ShowWindow(window, SW_SHOW);
    if (!m_handle.StillOurs(window))
        return;
    m_showing = false;
    ::BringWindowToTop(window);
    ::SetForegroundWindow(window);
    if (::IsWindow(window))
        ::UpdateWindow(window);
}

bool Win32WindowPeer::HasFocus()
{
    return Hwnd() && ::GetFocus() == Hwnd();
}

void Win32WindowPeer::WindowRect(RECT& rect) const
{
    rect = RECT{0, 0, 0, 0};
    if (Hwnd())
        ::GetWindowRect(Hwnd(), &rect);
}

void Win32WindowPeer::Extra(int& width, int& height) const
{
    width = height = 0;
    if (!Hwnd())
        return;
    RECT window;
    RECT client;
    ::GetWindowRect(Hwnd(), &window);
    ::GetClientRect(Hwnd(), &client);
    width = (window.right - window.left) - client.right;
    height = std::max(0, static_cast<int>((window.bottom - window.top) - client.bottom));
}

// The frame's position is the window's on the screen, its size the client area's
// below the band, as SetFrame takes them.
void Win32WindowPeer::GetFrame(Rect& frame)
{
    frame = Rect(0, 0, 0, 0);
    if (!Hwnd())
        return;
    RECT rect;
    RECT client;
    ::GetWindowRect(Hwnd(), &rect);
    ::GetClientRect(Hwnd(), &client);
    frame = Rect(rect.left, rect.top, client.right, client.bottom - ToolbarHeight());
}

// One move: a window that both moves and grows is never seen grown where it was.
void Win32WindowPeer::SetFrame(const Rect& frame)
{
    if (!Hwnd())
        return;
    OwnMove own(*this);
    int extraWidth = 0;
    int extraHeight = 0;
    Extra(extraWidth, extraHeight);
    ::MoveWindow(Hwnd(), frame.x, frame.y, frame.width + extraWidth,
                 frame.height + ToolbarHeight() + extraHeight, TRUE);
}

namespace {

BOOL CALLBACK InvalidateWhole(HWND child, LPARAM)
{
    ::InvalidateRect(child, nullptr, FALSE);
    return TRUE;
}

}  // namespace

void Win32WindowPeer::InvalidateRect(int x, int y, int width, int height)
{
    if (!Hwnd())
        return;
    ::EnumChildWindows(Hwnd(), InvalidateWhole, 0);
    const int top = y + ToolbarHeight();
    RECT rect{x, top, x + width, top + height};
    ::InvalidateRect(Hwnd(), &rect, FALSE);
}

void Win32WindowPeer::Draw(bool withChildren)
{
    Graphics* back = BackBuffer();
    if (!back || !m_frameworkWindow || !back->Begin())
        return;
    back->SetBackgroundFrom(m_frameworkWindow);
    m_frameworkWindow->Paint(*back);
    back->End();
    if (withChildren && Hwnd())
        Win32DrawFrameworkDescendants(Hwnd());
}

// Client coordinates below the band, as every child's.
void Win32WindowPeer::TrackPopupMenu(PopupMenu& menu, int x, int y)
{
    m_handle.TrackPopupMenu(menu, x, y + ToolbarHeight());
}

Graphics* Win32WindowPeer::NewGraphics(int width, int height)
{
    Graphics* graphics = m_handle.NewGraphics(width, height);
    if (graphics && m_frameworkWindow)
        graphics->SetBackgroundFrom(m_frameworkWindow);
    return graphics;
}

// Only what has been drawn: a window without a back buffer yet has nothing to show.
Image* Win32WindowPeer::Snapshot()
{
    if (!m_backBuffer)
        return nullptr;
    Size size;
    GetSize(size);
    return BackBufferImage(0, 0, size.width, size.height);
}

// Measured on a plain button without a font, which shows in the system font.
int Win32WindowPeer::UnitsToPixels(int units)
{
    static int averageWidth = 0;
    if (!averageWidth && Hwnd()) {
        const String className(u"BUTTON");
        const String text(u"Fnord.");
        OwnedWindow probe(UniCreateWindow(className, &text, WS_CHILD, 0, 0, 50, 50, Hwnd(), nullptr,
                                          Win32ApplicationPeer::ModuleInstance(), nullptr));
        if (probe) {
            WindowDc dc(probe.Get());
            if (dc) {
                TEXTMETRICW metrics{};
                ::GetTextMetricsW(dc.Get(), &metrics);
                averageWidth = metrics.tmAveCharWidth;
            }
        }
    }
    return static_cast<int>(static_cast<long long>(units) * averageWidth / 2);
}

void Win32WindowPeer::GetTitle(String& title)
{
    if (Hwnd())
        UniGetWindowText(Hwnd(), title);
}

void Win32WindowPeer::SetTitle(const String& title)
{
    if (Hwnd())
        UniSetWindowText(Hwnd(), title);
}

void Win32WindowPeer::BringToTop()
{
    if (Hwnd())
        ::BringWindowToTop(Hwnd());
}

void Win32WindowPeer::Restore()
{
    if (!Hwnd())
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(Hwnd(), &placement);
    placement.showCmd = SW_RESTORE;
    OwnMove own(*this);
    ::SetWindowPlacement(Hwnd(), &placement);
}

bool Win32WindowPeer::IsMinimized()
{
    if (!Hwnd())
        return false;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(Hwnd(), &placement);
    return placement.showCmd == SW_SHOWMINIMIZED || ::IsIconic(Hwnd());
}

void Win32WindowPeer::SetFullScreen(bool on)
{
    HWND window = Hwnd();
    if (!window)
        return;
    // A window not shown yet changes its frame without appearing.
    const bool visible = ::IsWindowVisible(window) != 0;
    const UINT show = visible ? SWP_SHOWWINDOW : 0;
    OwnMove own(*this);
    if (on) {
        ::ShowWindow(window, SW_HIDE);
        Extra(m_extraWidth, m_extraHeight);
        m_savedStyle = UniGetWindowLong(window, GWL_STYLE);
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        ::SetWindowPos(window, nullptr, 0, 0, width, height, show | SWP_FRAMECHANGED | SWP_NOZORDER);
        UniSetWindowLong(window, GWL_STYLE, (m_savedStyle & kFullScreenStyleMask) | kFullScreenStyleAdded);
        ::SetWindowPos(window, nullptr, 0, 0, width, height, show | SWP_FRAMECHANGED | SWP_NOZORDER);
        if (visible)
            ::ShowWindow(window, SW_SHOW);
        return;
    }
    if (m_savedStyle)
        UniSetWindowLong(window, GWL_STYLE, m_savedStyle);
    Rect restore;
    if (m_frameworkWindow)
        m_frameworkWindow->GetRestoreBounds(restore);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ::MoveWindow(window, restore.x, restore.y, restore.width + m_extraWidth, restore.height + m_extraHeight, TRUE);
    if (visible)
        ::ShowWindow(window, SW_SHOW);
}

void Win32WindowPeer::Place(int mode)
{
    if (!Hwnd())
        return;
    RECT rect;
    WindowRect(rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width < 5)
        width = 300;
    if (height < 5)
        height = 300;
    const Rect work = WorkArea();
    Rect area = work;
    FrameworkDialog* dialog = dynamic_cast<FrameworkDialog*>(m_frameworkWindow);
    if (Window* owner = dialog ? dialog->Owner() : nullptr) {
        // Over the owner's whole frame, as the dialog's own size is its frame's.
        owner->GetBounds(area);
        Size frame;
        owner->GetFrameExtra(frame);
        area.width += frame.width;
        area.height += frame.height;
    }
    int left = rect.left;
    int top = rect.top;
    if (mode == kPlaceStretchDown) {
        height = work.height - top;
    } else if (mode == kPlaceCentre || mode == kPlaceUpperThird) {
        left = area.x + (area.width - width) / 2;
        const int free = area.height - height;
        top = area.y + (mode == kPlaceCentre ? free / 2 : free / 3);
    }
    // A window larger than its owner, or an owner near the edge, would put it
    // partly off the screen: it is moved inside the work area instead, its top
    // left corner first.
    left = ClampInto(left, width, work.x, work.width);
    top = ClampInto(top, height, work.y, work.height);
    OwnMove own(*this);
    ::MoveWindow(Hwnd(), left, top, width, height, TRUE);
}

void Win32WindowPeer::KeepOnScreen()
{
    if (!Hwnd())
        return;
    RECT rect;
    WindowRect(rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const Point kept = KeptOnScreen(Rect(rect.left, rect.top, width, height), WorkArea());
    if (kept.x != rect.left || kept.y != rect.top) {
        OwnMove own(*this);
        ::MoveWindow(Hwnd(), kept.x, kept.y, width, height, TRUE);
    }
}

void Win32WindowPeer::GetFrameExtra(Size& extra)
{
    // In full screen the frame is gone; what it adds again afterwards was saved
    // when full screen began.
    int width = m_extraWidth;
    int height = m_extraHeight;
    if (!m_frameworkWindow || !m_frameworkWindow->IsFullScreen())
        Extra(width, height);
    extra = Size(width, height + ToolbarHeight());
}

void Win32WindowPeer::FillScreen()
{
    if (!Hwnd() || !m_frameworkWindow || !m_frameworkWindow->IsFullScreen() || ::IsIconic(Hwnd()))
        return;
    RECT rect;
    WindowRect(rect);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    if (rect.left == 0 && rect.top == 0 && rect.right == width && rect.bottom == height)
        return;
    OwnMove own(*this);
    ::SetWindowPos(Hwnd(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Another program (or the system) moved or sized a window that fills the screen:
// a frameless window of another size would show a crop of its page. Full screen
// ends; a new size is kept, the frame around it again; a place alone, or the
// system's own restore, gives the window its bounds from before full screen.
bool Win32WindowPeer::EndFullScreenMovedFromOutside(const WINDOWPOS& position)
{
    HWND window = Hwnd();
    if (m_ownMoves > 0 || !window || !m_frameworkWindow || !m_frameworkWindow->IsFullScreen() || ::IsIconic(window))
        return false;
    if ((position.flags & SWP_NOMOVE) && (position.flags & SWP_NOSIZE))
        return false;
    RECT rect;
    WindowRect(rect);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (rect.left == 0 && rect.top == 0 && width == screenWidth && height == screenHeight)
        return false;
    const bool stillMaximized = (UniGetWindowLong(window, GWL_STYLE) & WS_MAXIMIZE) != 0;
    if (stillMaximized && (width != screenWidth || height != screenHeight)) {
        const int clientWidth = std::max(1, width - m_extraWidth);
        const int clientHeight = std::max(1, height - m_extraHeight - ToolbarHeight());
        m_frameworkWindow->SetRestoreBounds(Rect(rect.left, rect.top, clientWidth, clientHeight));
    }
    m_frameworkWindow->HandleEvent(EventRestoreRequest, nullptr);
    return true;
}

void Win32WindowPeer::HideCursor()
{
    if (m_cursorHidden || !Hwnd())
        return;
    ::SetCapture(Hwnd());
    m_cursorHidden = true;
    ::ShowCursor(FALSE);
}

void Win32WindowPeer::RevealCursor()
{
    if (!m_cursorHidden)
        return;
    ::ShowCursor(TRUE);
    m_cursorHidden = false;
    if (Hwnd() && ::GetCapture() == Hwnd())
        ::ReleaseCapture();
}

LRESULT CALLBACK Win32WindowPeer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE && lParam) {
        auto* record = static_cast<Win32WindowRecord*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (record && record->kind == kRecordTopLevel && record->peer) {
            Win32SetRecord(window, record);
            static_cast<Win32WindowPeer*>(record->peer)->m_handle.SetHwnd(window);
        }
    }
    Win32WindowRecord* record = Win32RecordOf(window);
    if (!record || record->kind != kRecordTopLevel || !record->peer)
        return UniDefWindowProc(window, message, wParam, lParam);
    auto* peer = static_cast<Win32WindowPeer*>(record->peer);
    return peer->m_made ? peer->Process(message, wParam, lParam) : peer->ProcessWhileMaking(message, wParam, lParam);
}

// The window's making, inside the constructor: the framework window it serves is
// made after its peer, so nothing here may ask it anything.
LRESULT Win32WindowPeer::ProcessWhileMaking(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        return NonClient(message, wParam, lParam);
    default:
        return UniDefWindowProc(Hwnd(), message, wParam, lParam);
    }
}

// Every case that sends an event may lose the window and this peer with it: what
// follows one reads only locals, after StillOurs.
LRESULT Win32WindowPeer::Process(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = Hwnd();
    Window* target = m_frameworkWindow;
    LRESULT answer = 0;
    if (Win32TakeSharedMessage(window, message, wParam, lParam, target, answer))
        return answer;
    switch (message) {
    case WM_CREATE:
    case WM_NOTIFY:
        return 0;
    case WM_ACTIVATE:
        Activate(wParam);
        return 0;
    case WM_SIZE:
        if (m_description.liveResize && m_shownOnce && !::IsIconic(window) && wParam == SIZE_RESTORED)
            Resized(m_showing ? Rebuild::WhenSizeDiffers : Rebuild::Always);
        return 0;
    case WM_EXITSIZEMOVE:
        if (!m_description.liveResize && m_shownOnce && !::IsIconic(window))
            Resized(Rebuild::WhenSizeDiffers);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // The paint copies every pixel from the back buffer; erasing would only flicker.
        return 1;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // This window may close while the session's end runs: nothing of this peer
        // is touched after.
        if (wParam)
            EndSession();
        return 0;
    case WM_COPYDATA:
        if (m_description.kind != kWindowMain)
            return FALSE;
        return Win32TakeOpenRequest(window, wParam, lParam);
    case WM_QUIT:
        AskToQuit();
        return 0;
    case WM_DISPLAYCHANGE:
        target->HandleEvent(EventDisplayChanged, nullptr);
        return 0;
    case WM_WINDOWPOSCHANGED:
        // Full screen left for a place or size given from outside has sized the
        // window itself; the stale sizes of this message would only repeat it.
        if (lParam && EndFullScreenMovedFromOutside(*reinterpret_cast<const WINDOWPOS*>(lParam)))
            return 0;
        break;
    case WM_GETMINMAXINFO:
        TrackingSizes(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SETCURSOR:
        if (SetCursorInClient())
            return 0;
        break;
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        return NonClient(message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_CHAR:
        Key(message, wParam);
        return 0;
    case WM_COMMAND:
        Command(wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(wParam, lParam);
    case WM_TIMER:
        if (::IsWindowVisible(window))
            target->HandleEvent(static_cast<EventType>(wParam), nullptr);
        return 0;
    case WM_INITMENU:
        if (MenuBar* bar = target->GetMenuBar())
            bar->UpdateStates();
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(ControlBackground(reinterpret_cast<HDC>(wParam)));
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        Mouse(message, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(static_cast<short>(HIWORD(wParam)));
        return 0;
    default:
        break;
    }
    return UniDefWindowProc(window, message, wParam, lParam);
}

void Win32WindowPeer::Close()
{
    HWND window = Hwnd();
    if (TakeCloseByHand(window))
        m_frameworkWindow->HandleEvent(EventCloseWindow, nullptr);
    else
        m_frameworkWindow->CloseFromOutside();
}

void Win32WindowPeer::EndSession()
{
    if (Win32ApplicationPeer* application = Win32ApplicationPeer::Current())
        application->EndSession();
}

void Win32WindowPeer::AskToQuit()
{
    if (Application* application = Application::Current()) {
        QuitRequestEvent quit;
        application->HandleEvent(EventQuitRequest, &quit);
    }
}

// Menu items, accelerators and button clicks go to the focused control's
// component; a control's notification to its own.
void Win32WindowPeer::Command(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == 0) {
        CommandEvent command(LOWORD(wParam));
        FocusedTarget()->HandleEvent(EventCommand, &command);
    } else if (lParam) {
        Win32ControlNotification(m_frameworkWindow, wParam, lParam);
    }
}

HBRUSH Win32WindowPeer::ControlBackground(HDC dc)
{
    if (!m_backgroundBrush)
        m_backgroundBrush.Reset(::CreateSolidBrush(m_backgroundColour));
    ::SetBkColor(dc, m_backgroundColour);
    return m_backgroundBrush.Get();
}

void Win32WindowPeer::Activate(WPARAM wParam)
{
    HWND window = Hwnd();
    Win32ApplicationPeer* application = Win32ApplicationPeer::Current();
    HWND modal = application ? application->ModalWindow() : nullptr;
    if (!modal || modal == window || !::IsWindow(modal))
        modal = m_handle.Record()->modalDialog;
    if (modal && modal != window && ::IsWindow(modal)) {
        const WORD state = LOWORD(wParam);
        if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
            ::SetForegroundWindow(modal);
            ::SetActiveWindow(modal);
            FlashNativeWindow(modal);
        }
        return;
    }
    const bool activated = LOWORD(wParam) != WA_INACTIVE;
    // A floating window or a dialog activated again gives the keys back to the
    // control that had them last; left alone, they would go to no window at all.
    const bool keepsControlFocus = m_description.kind == kWindowPalette || m_description.kind == kWindowDialog;
    if (activated && keepsControlFocus && !HIWORD(wParam)) {
        HWND focused = m_focusedControl;
        const bool control = focused && focused != window && ::IsChild(window, focused) &&
                             ::IsWindowVisible(focused) && ::IsWindowEnabled(focused);
        ::SetFocus(control ? focused : window);
        if (!m_handle.StillOurs(window))
            return;
    }
    m_frameworkWindow->HandleEvent(activated ? EventWindowActivated : EventWindowDeactivated, nullptr);
    if (m_handle.StillOurs(window))
        RevealCursor();
}

void Win32WindowPeer::Resized(Rebuild rebuild)
{
    HWND window = Hwnd();
    Window* target = m_frameworkWindow;
    if (rebuild == Rebuild::Always)
        RebuildBackBuffer();
    else
        SizeChecks();
    if (m_handle.StillOurs(window))
        target->Invalidate();
}

void Win32WindowPeer::Paint()
{
    if (!m_backBuffer)
        Draw(true);
    PaintGuard paint(Hwnd());
    HDC back = BackBufferDc();
    if (paint && back) {
        Size size;
        GetSize(size);
        ::BitBlt(paint.Get(), 0, ToolbarHeight(), size.width, size.height, back, 0, 0, SRCCOPY);
    }
}

void Win32WindowPeer::TrackingSizes(MINMAXINFO& info)
{
    int extraWidth = 0;
    int extraHeight = 0;
    Extra(extraWidth, extraHeight);
    Size minimum;
    Size maximum;
    m_frameworkWindow->GetMinimumSize(minimum);
    m_frameworkWindow->GetMaximumSize(maximum);
    const int frame = 2 * ::GetSystemMetrics(SM_CXFRAME);
    info.ptMinTrackSize.x = minimum.width + frame;
    info.ptMinTrackSize.y = minimum.height + extraHeight;
    info.ptMaxTrackSize.x = (maximum.width < 0 ? 10000 : maximum.width) + frame;
    info.ptMaxTrackSize.y = (maximum.height < 0 ? 10000 : maximum.height) + extraHeight;
    if (m_frameworkWindow->IsFullScreen()) {
        // Maximized is full screen: a window brought back from the task bar fills
        // the screen again.
        info.ptMaxSize.x = ::GetSystemMetrics(SM_CXSCREEN);
        info.ptMaxSize.y = ::GetSystemMetrics(SM_CYSCREEN);
        info.ptMaxPosition.x = 0;
        info.ptMaxPosition.y = 0;
        info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMaxSize.x);
        info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMaxSize.y);
    }
}

bool Win32WindowPeer::SetCursorInClient()
{
    HWND window = Hwnd();
    POINT at = Win32MessagePosition();
    ::ScreenToClient(window, &at);
    RECT client;
    ::GetClientRect(window, &client);
    if (at.x < 0 || at.y < 0 || at.x > client.right || at.y > client.bottom)
        return false;
    SystemServices::SetCursor(m_frameworkWindow->GetCursor());
    return true;
}

LRESULT Win32WindowPeer::NonClient(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = Hwnd();
    const LRESULT answer = UniDefWindowProc(window, message, wParam, lParam);
    if (!::IsWindow(window) || !::GetMenu(window))
        return answer;
    // The line Windows leaves under the menu bar, in the face colour.
    WindowDc dc(window, DCX_WINDOW | kDcUseStyle);
    if (dc) {
        RECT windowRect;
        RECT client;
        ::GetWindowRect(window, &windowRect);
        ::GetClientRect(window, &client);
        POINT corner{0, 0};
        ::ClientToScreen(window, &corner);
        const int left = corner.x - windowRect.left;
        const int row = corner.y - windowRect.top - 1;
        GdiPen pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE)));
        SelectionGuard selected(dc.Get(), pen.Get());
        ::MoveToEx(dc.Get(), left, row, nullptr);
        ::LineTo(dc.Get(), left + client.right, row);
    }
    return answer;
}

void Win32WindowPeer::Key(UINT message, WPARAM wParam)
{
    HWND window = Hwnd();
    const bool main = m_description.kind == kWindowMain;
    if (Win32SendKey(*m_frameworkWindow, message, wParam, KeyDownCharacter::None) || !m_handle.StillOurs(window))
        return;
    // A dialog or tool window whose frame has the focus (clicked, or no control
    // took it) still closes by Escape and answers Enter as its controls do.
    if (message != WM_KEYDOWN || main)
        return;
    const int command = wParam == VK_ESCAPE   ? Win32EscapeCommand(window)
                        : wParam == VK_RETURN ? Win32EnterCommand(window)
                                              : 0;
    if (command)
        UniSendMessage(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

LRESULT Win32WindowPeer::SystemCommand(WPARAM wParam, LPARAM lParam)
{
    HWND window = Hwnd();
    Window* target = m_frameworkWindow;
    LRESULT answer = 0;
    const WPARAM command = wParam & 0xFFF0;
    const bool fullScreen = target->IsFullScreen();
    if (command == SC_MAXIMIZE) {
        if (!target->HandleEvent(EventMaximizeRequest, nullptr) && m_handle.StillOurs(window))
            answer = UniDefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
    } else if (command == SC_RESTORE && fullScreen && !::IsIconic(window)) {
        // Maximized only in the system's eyes: restoring is leaving full screen,
        // which the window does its own way.
        target->HandleEvent(EventRestoreRequest, nullptr);
    } else if ((command == SC_RESTORE || command == SC_MINIMIZE) && fullScreen) {
        // To and from the task bar: the system moves the window, full screen stays.
        ++m_ownMoves;
        answer = UniDefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
        if (m_handle.StillOurs(window)) {
            --m_ownMoves;
            FillScreen();
        }
    } else if (command == SC_CLOSE) {
        const HWND outer = s_closingByHand;
        s_closingByHand = window;
        answer = UniDefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
        s_closingByHand = outer;
    } else {
        answer = UniDefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
    }
    // A close or a handler may have taken the window and this peer with it.
    if (m_handle.StillOurs(window)) {
        UniSendMessage(window, WM_SIZE, 0, 0);
        if (m_handle.StillOurs(window))
            UniSendMessage(window, WM_EXITSIZEMOVE, 0, 0);
    }
    return answer;
}

void Win32WindowPeer::Mouse(UINT message, WPARAM wParam)
{
    HWND window = Hwnd();
    Window* target = m_frameworkWindow;
    if (message == WM_MOUSEMOVE) {
        RevealCursor();
    } else {
        ::SetFocus(window);
        if (!m_handle.StillOurs(window))
            return;
    }
    MouseEvent mouse = Win32MouseEvent(window, message, wParam);
    target->HandleEvent(EventMouse, &mouse);
}

// Small steps (touchpads) add up to one notch; the sign gives the direction.
void Win32WindowPeer::Wheel(int delta)
{
    HWND window = Hwnd();
    m_wheelRest += delta;
    while (m_handle.StillOurs(window) && (m_wheelRest >= kWheelNotch || m_wheelRest <= -kWheelNotch)) {
        const bool up = m_wheelRest > 0;
        m_wheelRest += up ? -kWheelNotch : kWheelNotch;
        FocusedTarget()->HandleEvent(up ? EventWheelUp : EventWheelDown, nullptr);
    }
}
