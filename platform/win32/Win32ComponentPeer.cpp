/*
 * Gives each framework component a native child window and routes messages between the two. A peer
 * creates its window through its control driver, leaves a record on it and puts
 * ControlSubclassProc in front of the window's own procedure; both window procedures find the peer
 * again through that record. Framework-drawn elements paint into the back buffer of their
 * top-level window, and WM_PAINT copies from there, so drawing has to come before the screen
 * update. Tab, Enter, Escape and access keys are resolved here across the whole top-level window.
 * Event handlers may delete a peer together with its window, so code that goes on after an event
 * works with locals and tests the window first.
 */
#include "platform/win32/Win32ComponentPeer.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/AccessKey.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Container.h"
#include "framework/ui/ControlNaturalSize.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PopupMenuPeer.h"
#include "framework/ui/Window.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32DropTargets.h"
#include "platform/win32/Win32GraphicsPeer.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32WindowHost.h"

namespace {

// Bounds the list of tab stops, and with it the windows Tab can reach: a stop past the hundredth
// is not collected.
constexpr int kTraversalLimit = 100;
constexpr int kCmdOk = CmdOk;
constexpr int kCmdCancel = CmdCancel;
const UniChar kPlaceholder[] = u"Fnord.";
const UniChar kPanelClassName[] = u"ORRA_EMPTY_PANEL";
// The same name as kPanelClassName, which registers the class; CreateNative makes panel windows by
// this one, so the two must stay equal.
const char kPanelClassNarrow[] = "ORRA_EMPTY_PANEL";

// The kinds without a native control behind them: their windows are of the panel class, and what
// they show comes from the back buffer.
bool IsFrameworkKind(int kind)
{
    return kind == kPeerPanel || kind == kPeerTransparentPanel || kind == kPeerSeparator;
}

HWND TopLevelOf(HWND window)
{
    HWND top = ::GetAncestor(window, GA_ROOT);
    return top ? top : window;
}

// The control of that id anywhere in the window: a dialog's buttons often sit in
// a button-row panel, where GetDlgItem, which looks at direct children only,
// does not see them.
HWND DescendantWithId(HWND top, int id)
{
    // The direct look-up is the quick case; EnumChildWindows below also visits grandchildren and
    // deeper windows.
    if (HWND direct = ::GetDlgItem(top, id))
        return direct;
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        top,
        [](HWND child, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            if (::GetDlgCtrlID(child) != s.id)
                return TRUE;
            s.found = child;
            // FALSE ends the enumeration, so the first match in window order wins.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the top-level window is a dialog or a tool window: where OK may stand in
// for Escape and Enter. A main window's keys are its views'.
bool IsDialogOrPalette(HWND top)
{
    // The target is cast to Window just for a top-level record; any other window, or one without a
    // record, counts as neither dialog nor palette.
    Win32WindowRecord* record = Win32RecordOf(top);
    Window* window = record && record->kind == kRecordTopLevel ? dynamic_cast<Window*>(record->target) : nullptr;
    return window && (window->Kind() == kWindowDialog || window->Kind() == kWindowPalette);
}

// A framework-drawn element made a tab stop: a drawn button that the keys press.
bool IsDrawnTabStop(HWND window, int kind)
{
    return IsFrameworkKind(kind) && (UniGetWindowLong(window, GWL_STYLE) & WS_TABSTOP);
}

// A disabled OK button counts as none, so the keys cannot trigger a command the dialog has
// switched off.
HWND EnabledOkButton(HWND top)
{
    HWND ok = DescendantWithId(top, kCmdOk);
    return ok && ::IsWindowEnabled(ok) ? ok : nullptr;
}

// A window without a record reads as kRecordApplication, so callers can compare the result with a
// control kind without a null test.
int RecordKind(HWND window)
{
    Win32WindowRecord* record = Win32RecordOf(window);
    return record ? record->kind : kRecordApplication;
}

bool IsPushButtonWindow(HWND window)
{
    const int kind = RecordKind(window);
    return kind == kPeerPushButton;
}

// Accepts null, because a window need not have an OK button. The TRUE asks the button to redraw at
// once with its new border.
void SetButtonStyle(HWND button, LONG_PTR style)
{
    if (button)
        UniSendMessage(button, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
}

// Tab stops in window order, a window's descendants before the window itself;
// only windows of ours are descended into.
void CollectTabStops(HWND parent, std::vector<HWND>& stops)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child && stops.size() < kTraversalLimit;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // An invisible window is skipped with everything inside it. A disabled one is still
        // descended into below and merely does not become a stop itself.
        if (!Win32RecordOf(child) || !::IsWindowVisible(child))
            continue;
        CollectTabStops(child, stops);
        // The recursion may have filled the list; without this second test the parent would be
        // added beyond the limit.
        if (stops.size() >= kTraversalLimit)
            break;
        const LONG_PTR style = UniGetWindowLong(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && ::IsWindowEnabled(child))
            stops.push_back(child);
    }
}

// The keyboard focus moves from the window to the target as Tab moves it: a push
// button that gets it shows as the default button, and a text field shows its
// whole text selected.
void MoveFocus(HWND window, HWND targetWindow)
{
    // The default look is first taken from the OK button and from the button being left, then
    // given to one button at most. A target other than a push button gives it back to OK, except a
    // text view: Enter belongs to the text there, so no button may promise to answer it.
    HWND top = TopLevelOf(window);
    HWND okButton = DescendantWithId(top, kCmdOk);
    SetButtonStyle(okButton, BS_PUSHBUTTON);
    if (IsPushButtonWindow(window))
        SetButtonStyle(window, BS_PUSHBUTTON);
    if (IsPushButtonWindow(targetWindow))
        SetButtonStyle(targetWindow, BS_DEFPUSHBUTTON);
    else if (RecordKind(targetWindow) != kPeerTextView)
        SetButtonStyle(okButton, BS_DEFPUSHBUTTON);
    ::SetFocus(targetWindow);
    // The range 0 to -1 is the edit control's way of saying all of its text.
    if (RecordKind(targetWindow) == kPeerTextField)
        UniSendMessage(targetWindow, EM_SETSEL, 0, -1);
}

// With stops A, B, C, Tab on C wraps to A and Shift+Tab on A wraps to C. A window that is not a
// stop itself goes to the last stop backwards and to the second one forwards. With fewer than two
// stops the target stays the window itself, and MoveFocus still runs on it.
void Traverse(HWND window, bool backwards)
{
    HWND top = TopLevelOf(window);
    std::vector<HWND> stops;
    CollectTabStops(top, stops);
    HWND targetWindow = window;
    if (stops.size() >= 2) {
        auto it = std::find(stops.begin(), stops.end(), window);
        if (backwards) {
            targetWindow = it == stops.end() || it == stops.begin() ? stops.back() : *(it - 1);
        } else if (it == stops.end()) {
            targetWindow = stops[1];
        } else {
            ++it;
            targetWindow = it == stops.end() ? stops.front() : *it;
        }
    }
    MoveFocus(window, targetWindow);
}

// The shown windows of ours in the order a Windows dialog looks for an access key:
// a window, then its descendants, then its next sibling.
void CollectInDialogOrder(HWND parent, std::vector<HWND>& windows)
{
    // Disabled windows are collected too; the callers test for them, since the focused window's
    // place in the order has to be found whatever its state.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!Win32RecordOf(child) || !::IsWindowVisible(child))
            continue;
        windows.push_back(child);
        CollectInDialogOrder(child, windows);
    }
}

// Tests the enabled state but not visibility, which CollectInDialogOrder has already settled for
// the windows passed in.
bool TakesKeyboard(HWND window)
{
    if (!::IsWindowEnabled(window))
        return false;
    if (UniGetWindowLong(window, GWL_STYLE) & WS_TABSTOP)
        return true;
    Win32ComponentPeer* peer = Win32ComponentPeerOf(window);
    return peer && IsFrameworkKind(peer->Kind()) && peer->Owner() && peer->Owner()->IsFocusable();
}

}  // namespace

// Answers whether the key was used up; on false the caller goes on with its normal handling of the
// message.
bool Win32TakeAccessKey(HWND focus, UniChar key)
{
    if (!focus || !key)
        return false;
    HWND top = TopLevelOf(focus);
    std::vector<HWND> windows;
    CollectInDialogOrder(top, windows);
    const size_t count = windows.size();
    // From the control after the focused one round to it, as Windows does, so that
    // two controls marking one key take it in turns.
    const size_t focused = size_t(std::find(windows.begin(), windows.end(), focus) - windows.begin());
    // With five windows and the focus on index 3 the search visits 4, 0, 1, 2, 3. If the focus is
    // not in the list, find yields the count, and the search starts at 0.
    const size_t first = focused < count ? focused + 1 : 0;
    for (size_t step = 0; step < count; ++step) {
        const size_t at = (first + step) % count;
        HWND candidate = windows[at];
        const int kind = RecordKind(candidate);
        // A disabled control is passed over, so another one marking the same key can still answer.
        if (!Win32ControlDriverFor(kind).ShowsAccessKey() || !::IsWindowEnabled(candidate))
            continue;
        String text;
        UniGetWindowText(candidate, text);
        if (!IsAccessKey(key, AccessKeyOf(text)))
            continue;
        if (kind != kPeerLabel) {
            // The button's own click: it takes the focus, a check box or radio button
            // changes its state, and the command is sent.
            UniSendMessage(candidate, BM_CLICK, 0, 0);
            // Nothing is read from the windows after the click, since its command may have closed
            // them.
            return true;
        }
        // A label hands the key on to the next control after it that takes the
        // keyboard: a tab stop, or a framework-drawn element that keeps the focus
        // (a list the framework draws).
        for (size_t next = 1; next < count; ++next) {
            HWND target = windows[(at + next) % count];
            if (TakesKeyboard(target)) {
                MoveFocus(focus, target);
                return true;
            }
        }
        // A label that matched uses the key up even when nothing takes the keyboard; later
        // candidates are not tried.
        return true;
    }
    return false;
}

namespace {

// One parking window serves all elements without a parent and is made again if it has been
// destroyed. Its class must be registered before, which CreateNative sees to.
HWND ParkingWindow()
{
    static HWND parking = nullptr;
    if (!parking || !::IsWindow(parking)) {
        const String className(kPanelClassName);
        const String empty;
        parking = UniCreateWindow(className, &empty, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  Win32ApplicationPeer::ModuleInstance(), nullptr);
    }
    return parking;
}

// A focusable component's window becomes its top-level window's focused control;
// a window that may not keep the focus hands it back to the one that lost it.
void NoteFocus(Component& component, HWND window, HWND previous)
{
    // Runs while WM_SETFOCUS is being handled. If no earlier window is known, or it is gone by
    // now, the focus stays where it is even for a component that is not focusable.
    Window* top = component.GetWindow();
    Win32WindowHost* host = top ? Win32WindowHost::Of(*top) : nullptr;
    if (component.IsFocusable()) {
        if (host)
            host->SetFocusedControl(window);
    } else if (previous && ::IsWindow(previous)) {
        ::SetFocus(previous);
    }
}

// Paints the element's part of its top-level window's back buffer into the dc.
void CopyFromBackBuffer(Component& component, HWND window, HDC dc)
{
    // Leaves the dc untouched when the component is in no window yet or the window has no back
    // buffer.
    Window* top = component.GetWindow();
    Win32WindowHost* host = top ? Win32WindowHost::Of(*top) : nullptr;
    HDC back = host ? host->BackBufferDc() : nullptr;
    if (!back)
        return;
    RECT rect;
    ::GetWindowRect(window, &rect);
    // The back buffer begins below the toolbar. For a window at client position (10, 60) under a
    // toolbar of 28 the source corner is (10, 32); DrawSelf paints with the same shift, and the
    // two must agree.
    POINT corner{rect.left, rect.top};
    ::ScreenToClient(host->Handle(), &corner);
    ::BitBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, back, corner.x,
             corner.y - host->ToolbarHeight(), SRCCOPY);
}

}  // namespace

Win32ComponentPeer* Win32ComponentPeerOf(HWND window)
{
    Win32WindowRecord* record = Win32RecordOf(window);
    // A negative kind marks a record whose peer is not a component peer, so the cast below must
    // not be reached with one.
    if (!record || record->kind < 0)
        return nullptr;
    return static_cast<Win32ComponentPeer*>(record->peer);
}

// Cancel is taken in any kind of window, and even while disabled. OK stands in for it just in a
// dialog or palette and while enabled. 0 means that Escape has no command here.
int Win32EscapeCommand(HWND top)
{
    if (DescendantWithId(top, kCmdCancel))
        return kCmdCancel;
    return IsDialogOrPalette(top) && EnabledOkButton(top) ? kCmdOk : 0;
}

// Cancel plays no part in this one: the result is OK in a dialog or palette whose OK button is
// enabled, and 0 otherwise.
int Win32EnterCommand(HWND top)
{
    return IsDialogOrPalette(top) && EnabledOkButton(top) ? kCmdOk : 0;
}

// Returns null when memory runs out. A peer whose window could not be created is still returned,
// with a null Hwnd() that its methods test for.
PlatformPeer* CreateComponentPeer(int id, int kind, Component* owner, Component* parent)
{
    return new (std::nothrow) Win32ComponentPeer(id, kind, owner, parent);
}

// Runs before each window creation and registers once. A failure leaves the flag false, so the
// next creation tries again.
void Win32ComponentPeer::RegisterPanelClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSW panelClass{};
    panelClass.style = CS_HREDRAW | CS_VREDRAW;
    panelClass.lpfnWndProc = PanelWindowProc;
    panelClass.hInstance = Win32ApplicationPeer::ModuleInstance();
    panelClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    panelClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    const String className(kPanelClassName);
    registered = UniRegisterClass(panelClass, className, 0) != 0;
}

Win32ComponentPeer::Win32ComponentPeer(int id, int kind, Component* owner, Component* parent)
    : Win32HandlePeer(owner, kind), m_owner(owner), m_parent(parent), m_kind(kind), m_id(id),
      m_driver(Win32ControlDriverFor(kind))
{
    // A stock object belongs to the system, so the peer does not delete this font.
    m_font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    m_handle.SetHwnd(CreateNative(false));
    if (!Hwnd())
        return;
    // Subclassing comes before Created, so that messages the driver causes there already find the
    // peer through the window's record.
    Subclass();
    m_driver.Created(Hwnd());
}

HWND Win32ComponentPeer::CreateNative(bool vertical)
{
    RegisterPanelClass();
    // An element without a parent (made before it is placed, or in a test) lives out
    // of sight in a message-only window of the panel class, whose procedure still
    // turns its notifications into the element's commands.
    HWND parentWindow = m_parent ? static_cast<HWND>(m_parent->NativeHandle()) : ParkingWindow();
    if (!parentWindow)
        return nullptr;
    const String placeholder(kPlaceholder);
    const String empty;
    const Win32NativeClass native = m_driver.NativeClass(vertical);
    const String* text = native.placeholderText ? &placeholder : &empty;
    String name;
    // A driver that names no class gets a window of the panel class.
    name.AssignNarrow(native.className ? native.className : kPanelClassNarrow, 0);
    // The menu argument of a child window is its control id. It is cut to 16 bits because
    // WM_COMMAND carries ids in one word. The size is the driver's starting square; SetFrame gives
    // the real one.
    HWND window = UniCreateWindowEx(native.exStyle, name, text, WS_CHILD | WS_VISIBLE | native.style, 0, 0,
                                    native.side, native.side, parentWindow,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(static_cast<u16>(m_id))),
                                    Win32ApplicationPeer::ModuleInstance(), nullptr);
    // The stock font replaces the control's own default. FALSE leaves out a redraw, as the control
    // has not been laid out yet.
    if (window)
        UniSendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    return window;
}

// The record goes on first: ControlSubclassProc finds the peer through it, and a message arriving
// in between would otherwise go to the default procedure instead of the control's own.
void Win32ComponentPeer::Subclass()
{
    m_handle.PutRecord();
    m_previousProcedure = reinterpret_cast<WNDPROC>(
        UniSetWindowLong(Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlSubclassProc)));
}

void Win32ComponentPeer::Unsubclass()
{
    if (!Hwnd())
        return;
    // The reverse of Subclass: the old procedure returns before the record goes, so
    // ControlSubclassProc does not run on a window without a record.
    if (m_previousProcedure)
        UniSetWindowLong(Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
    m_handle.TakeRecord();
}

Win32ComponentPeer::~Win32ComponentPeer()
{
    // The handler lives in this peer's state, so the owner has to drop it before the state is
    // destroyed.
    if (m_state.ownerHandler && m_owner && m_owner->Handlers())
        m_owner->RemoveHandler(m_state.ownerHandler.get());
    if (!Hwnd())
        return;
    HWND window = Hwnd();
    m_handle.RevokeDropTarget();
    // The host would otherwise keep the handle of a destroyed window as its focused control; the
    // top-level window takes its place.
    if (Win32WindowHost* top = Host()) {
        if (top->FocusedControl() == window)
            top->SetFocusedControl(top->Handle());
    }
    if (::GetCapture() == window)
        ::ReleaseCapture();
    // Done by hand here because, once Unsubclass has run, a native control's WM_DESTROY no longer
    // reaches ControlSubclassProc, which drains the queue in other cases.
    Win32DrainPostedEvents(window);
    // The window's own procedure takes its destruction, so a drop-down's list goes too.
    Unsubclass();
    // Cleared before the destruction, so that anything asking the peer meanwhile finds no window.
    m_handle.SetHwnd(nullptr);
    ::DestroyWindow(window);
    // The icon goes after the button that showed it, with the peer's members.
}

// Null until the owner has been placed in a window that has a host; callers must allow for that.
Win32WindowHost* Win32ComponentPeer::Host() const
{
    Window* window = m_owner ? m_owner->GetWindow() : nullptr;
    return window ? Win32WindowHost::Of(*window) : nullptr;
}

bool Win32ComponentPeer::IsFrameworkDrawn() const
{
    return IsFrameworkKind(m_kind);
}

// Goes by the peer's own flag and the parent's visibility, not by Windows, which calls a control
// invisible as long as its top-level window is hidden.
bool Win32ComponentPeer::IsShown()
{
    return m_shown && (!m_parent || m_parent->IsVisible());
}

void Win32ComponentPeer::SetShown(bool shown)
{
    if (!Hwnd())
        return;
    if (shown) {
        // The flag is set before Draw, which gives up on an element that is not shown. The back
        // buffer is then ready when ShowWindow brings on the paint message.
        m_shown = true;
        Draw(true);
        ::ShowWindow(Hwnd(), SW_SHOW);
        return;
    }
    ::ShowWindow(Hwnd(), SW_HIDE);
    // The flag falls before the parent draws again, so that Win32DrawFrameworkDescendants passes
    // this element by and the parent's pixels fill its place.
    m_shown = false;
    if (m_parent) {
        Rect frame;
        GetFrame(frame);
        m_parent->InvalidateArea(frame.x, frame.y, frame.width, frame.height);
        m_parent->DrawTree();
    }
}

bool Win32ComponentPeer::IsEnabled()
{
    return Hwnd() && ::IsWindowEnabled(Hwnd());
}

void Win32ComponentPeer::SetEnabled(bool enabled)
{
    if (!Hwnd())
        return;
    // The driver can refuse: a request to enable then turns into disabling the control.
    if (enabled && !m_driver.MayEnable(Control()))
        enabled = false;
    HWND window = Hwnd();
    // A disabled window that kept the focus would swallow the keyboard. The Tab message makes
    // ControlSubclassProc move the focus on, and it must come while the window is still enabled,
    // so that Traverse finds it in its list as the starting point.
    if (!enabled && ::GetFocus() == window) {
        UniSendMessage(window, WM_KEYDOWN, VK_TAB, 0);
        // The change of focus can run handlers that delete this peer; the local handle is tested
        // because members may be gone.
        if (!::IsWindow(window))
            return;
    }
    ::EnableWindow(window, enabled ? TRUE : FALSE);
}

void Win32ComponentPeer::TakeFocus()
{
    // A component that is not focusable is left alone here, as NoteFocus would just hand the focus
    // back.
    if (Hwnd() && m_owner && m_owner->IsFocusable())
        ::SetFocus(Hwnd());
}

bool Win32ComponentPeer::HasFocus()
{
    // Between its WM_KILLFOCUS and the focus moving on, a window still answers
    // GetFocus; an element drawn again then must already look unfocused.
    return Hwnd() && ::GetFocus() == Hwnd() && !m_losingFocus;
}

void Win32ComponentPeer::FocusChanging(bool losing)
{
    // True while the element redraws itself and no longer, so that HasFocus answers no during a
    // WM_KILLFOCUS. Draw renews the back buffer, and the invalidation has the new look copied to
    // the screen.
    m_losingFocus = losing;
    if (IsDrawnTabStop(Hwnd(), m_kind)) {
        Draw(false);
        ::InvalidateRect(Hwnd(), nullptr, FALSE);
    }
    m_losingFocus = false;
}

// The window rectangle, not the client one: a bordered control keeps the size it
// was given. The position is in the parent's client area, where MoveWindow puts it.
void Win32ComponentPeer::GetFrame(Rect& frame)
{
    frame = Rect(0, 0, 0, 0);
    if (!Hwnd())
        return;
    RECT rect;
    ::GetWindowRect(Hwnd(), &rect);
    POINT corner{rect.left, rect.top};
    HWND parent = ::GetParent(Hwnd());
    if (parent)
        ::ScreenToClient(parent, &corner);
    int y = corner.y;
    // Frames directly in a top-level window are counted from below its toolbar. A control at
    // client y 40 under a toolbar of 28 has frame y 12; SetFrame adds the 28 again.
    if (m_parent && !m_parent->IsChild()) {
        Win32WindowHost* top = Host();
        y -= top ? top->ToolbarHeight() : 0;
    }
    int height = rect.bottom - rect.top;
    // A drop-down control is given extra height for its list, so the height last asked for is
    // reported instead of the window's.
    if (m_driver.ListRoom() > 0 && m_frameHeight >= 0)
        height = m_frameHeight;
    frame = Rect(corner.x, y, rect.right - rect.left, height);
}

void Win32ComponentPeer::SetFrame(const Rect& frame)
{
    if (!Hwnd())
        return;
    Rect current;
    GetFrame(current);
    // An unchanged frame ends here, without a layout event or a redraw, so repeated layouts cost
    // little.
    if (current.x == frame.x && current.y == frame.y && current.width == frame.width &&
        current.height == frame.height)
        return;
    int height = frame.height;
    // With a list room of 100, a frame 21 high makes a window 121 high, while GetFrame goes on
    // answering 21.
    if (m_driver.ListRoom() > 0) {
        m_frameHeight = frame.height;
        height += m_driver.ListRoom();
    }
    int y = frame.y;
    Win32WindowHost* top = Host();
    if (m_parent && !m_parent->IsChild() && top)
        y += top->ToolbarHeight();
    HWND window = Hwnd();
    ::MoveWindow(window, frame.x, y, frame.width, height, FALSE);
    if (frame.width != current.width)
        m_driver.WidthChanged(Control());
    // A container lays out its children again once its top-level window has been shown. The
    // handler may delete this peer, hence the local handle and the test after it.
    if (m_owner && m_owner->IsContainer() && top && top->ShownOnce()) {
        m_owner->HandleEvent(EventLayout, nullptr);
        if (!::IsWindow(window))
            return;
    }
    // Transparent panels are left out because DrawSelf paints nothing for them, and native
    // controls because they paint themselves.
    if (m_kind == kPeerPanel || m_kind == kPeerSeparator)
        Draw(true);
}

void Win32ComponentPeer::PreferredSize(Size& size)
{
    if (!Hwnd()) {
        size = FallbackNaturalSize();
        return;
    }
    ControlMeasures measures;
    m_driver.Measure(Control(), measures);
    // These three are set after Measure has run, so they hold for all kinds, whatever the driver
    // wrote into them.
    measures.unit = UnitSize();
    measures.scrollBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    measures.menuBarHeight = ::GetSystemMetrics(SM_CYMENU);
    size = ControlNaturalSize(m_kind, m_owner, measures);
}

void Win32ComponentPeer::InvalidateRect(int x, int y, int width, int height)
{
    if (!Hwnd())
        return;
    // Direct children are invalidated whole, the element itself just in the given area. FALSE
    // leaves out the erasing of the background, which would flicker.
    for (HWND child = ::GetWindow(Hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::InvalidateRect(child, nullptr, FALSE);
    RECT rect{x, y, x + width, y + height};
    ::InvalidateRect(Hwnd(), &rect, FALSE);
}

POINT Win32ComponentPeer::OriginInTopLevel() const
{
    POINT origin{0, 0};
    Win32WindowHost* top = Host();
    // Without a window or host the origin is (0, 0), which callers cannot tell from a real
    // position at the corner.
    if (!Hwnd() || !top)
        return origin;
    RECT rect;
    ::GetWindowRect(Hwnd(), &rect);
    origin.x = rect.left;
    origin.y = rect.top;
    ::ScreenToClient(top->Handle(), &origin);
    origin.y -= top->ToolbarHeight();
    return origin;
}

// Paints into the back buffer and not onto the screen: the pixels appear when WM_PAINT copies
// them. The caller decides whether the element is shown.
void Win32ComponentPeer::DrawSelf()
{
    Win32WindowHost* top = Host();
    if (!Hwnd() || !top || m_kind == kPeerTransparentPanel)
        return;
    Graphics* back = top->BackBuffer();
    HDC dc = top->BackBufferDc();
    if (!back || !dc)
        return;
    auto* graphicsPeer = static_cast<Win32GraphicsPeer*>(back->Peer());
    const POINT origin = OriginInTopLevel();
    RECT client;
    ::GetClientRect(Hwnd(), &client);
    // Viewport and clipping are changed on a dc shared by the whole top-level window; the guard
    // puts both back at the end of the scope.
    SavedDcState saved(dc);
    ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    // The graphics peer is told the same origin as the dc, so both agree on where the element's
    // (0, 0) lies.
    if (graphicsPeer)
        graphicsPeer->SetOrigin(origin.x, origin.y);
    ::IntersectClipRect(dc, 0, 0, client.right, client.bottom);
    if (back->Begin()) {
        back->SetBackgroundFrom(m_owner);
        m_owner->Paint(*back);
        if (m_kind == kPeerSeparator) {
            Color colour;
            // An etched line of two rows around the middle: for a height of 10, the shadow runs at
            // y 5 and the highlight at y 6.
            const int middle = client.bottom / 2;
            ColorRefToColor(::GetSysColor(COLOR_BTNSHADOW), colour);
            back->SetColor(colour);
            back->DrawLine(0, middle, client.right - 1, middle);
            ColorRefToColor(::GetSysColor(COLOR_BTNHIGHLIGHT), colour);
            back->SetColor(colour);
            back->DrawLine(0, middle + 1, client.right - 1, middle + 1);
        }
        back->End();
    }
    // Back to the top-level origin for whoever uses the shared graphics next, even if Begin
    // failed.
    if (graphicsPeer)
        graphicsPeer->SetOrigin(0, 0);
}

void Win32ComponentPeer::Draw(bool withChildren)
{
    Win32WindowHost* top = Host();
    // Before the first showing there is nothing worth painting, and a hidden element must not
    // paint over its parent.
    if (!Hwnd() || !top || !top->ShownOnce() || !IsShown())
        return;
    if (IsFrameworkDrawn())
        DrawSelf();
    if (withChildren)
        Win32DrawFrameworkDescendants(Hwnd());
}

// A parent is painted before its children, so that they end up on top. A native or hidden child is
// skipped with all it contains. A transparent panel paints nothing itself, but its children are
// still visited.
void Win32DrawFrameworkDescendants(HWND root)
{
    for (HWND child = ::GetWindow(root, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        Win32ComponentPeer* peer = Win32ComponentPeerOf(child);
        if (!peer || !IsFrameworkKind(peer->Kind()) || !peer->IsShown())
            continue;
        peer->DrawSelf();
        Win32DrawFrameworkDescendants(child);
    }
}

Image* Win32ComponentPeer::Snapshot()
{
    Win32WindowHost* top = Host();
    // Null without a host. The image is cut from the back buffer, not taken from the screen.
    if (!top)
        return nullptr;
    Size size;
    GetSize(size);
    const POINT origin = OriginInTopLevel();
    return top->BackBufferImage(origin.x, origin.y, size.width, size.height);
}

// Put together anew for each call, so a driver called after RemakeNative gets the new window and
// not the destroyed one.
Win32Control Win32ComponentPeer::Control()
{
    return Win32Control{Handle(), m_owner, m_id, m_kind, m_font, m_state};
}

// Replaces the native window by the driver's vertical variant while peer, id and owner stay the
// same, for styles that have to be given at creation.
void Win32ComponentPeer::RemakeNative()
{
    HWND window = Hwnd();
    Rect frame;
    GetFrame(frame);
    // The window's own style, not IsWindowVisible: before its top-level window is
    // shown the control is not visible on screen, yet it is to show with it.
    const bool visible = (UniGetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0;
    // The new window is made before the old one goes; if that fails, the element keeps working
    // with the old one.
    HWND remade = CreateNative(true);
    if (!remade)
        return;
    Unsubclass();
    ::DestroyWindow(window);
    // The order matters: Unsubclass has to see the old handle, and Subclass the new one.
    m_handle.SetHwnd(remade);
    Subclass();
    ::MoveWindow(Hwnd(), frame.x, frame.y, frame.width, frame.height, FALSE);
    // CreateNative makes its windows with WS_VISIBLE, so a hidden control has to be hidden again.
    if (!visible)
        ::ShowWindow(Hwnd(), SW_HIDE);
    m_driver.Remade(Control());
}

bool Win32ComponentPeer::Property(int code, void* argument)
{
    if (!Handle())
        return false;
    // The window may be swapped here, so Control() is called again for the answer instead of being
    // kept.
    if (code == kPropertyRealize && m_driver.RemakeAtRealize(Control()))
        RemakeNative();
    return m_driver.Answer(Control(), code, argument);
}

int Win32ComponentPeer::UnitsToPixels(int units)
{
    TEXTMETRICW metrics{};
    // Without a dc the units are returned unchanged.
    WindowDc dc(Hwnd());
    if (!dc)
        return units;
    {
        // The inner scope takes the font out of the dc again before the dc itself is released.
        SelectionGuard selected(dc.Get(), m_font);
        ::GetTextMetricsW(dc.Get(), &metrics);
    }
    // A unit is half an average character: 10 units at an average width of 7 give 35 pixels. The
    // product is formed in 64 bits so that a large count cannot overflow.
    return static_cast<int>(static_cast<long long>(units) * metrics.tmAveCharWidth / 2);
}

// The peer comes from the control handle in lParam, not from the target. The low word is the
// control's id and the high word its notification code; a window without a component peer is
// ignored.
void Win32ControlNotification(CommandTarget*, WPARAM wParam, LPARAM lParam)
{
    Win32ComponentPeer* peer = Win32ComponentPeerOf(reinterpret_cast<HWND>(lParam));
    if (peer)
        peer->Driver().Notify(peer->Control(), LOWORD(wParam), HIWORD(wParam));
}

void Win32ControlScroll(HWND control, WPARAM wParam)
{
    Win32ComponentPeer* peer = Win32ComponentPeerOf(control);
    // SB_ENDSCROLL just reports that the scrolling has stopped and carries no new position.
    if (peer && LOWORD(wParam) != SB_ENDSCROLL)
        peer->Driver().Scroll(peer->Control(), wParam);
}

// Sees each message of an element's window before the window's own procedure. Keys that drive the
// dialog are used up here, the owner gets its events, and the rest is passed on.
LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32ComponentPeer* peer = Win32ComponentPeerOf(window);
    if (!peer)
        return UniDefWindowProc(window, message, wParam, lParam);
    // Locals only after any event sent: a handler may delete the peer and the window.
    const WNDPROC previous = peer->PreviousProcedure();
    Component* owner = peer->Owner();
    const int kind = peer->Kind();
    const bool frameworkDrawn = IsFrameworkKind(kind);
    HWND top = TopLevelOf(window);
    // Answers 0 if a handler has destroyed the window, since the old procedure must not be called
    // for it.
    auto passOn = [&]() -> LRESULT {
        if (!::IsWindow(window))
            return 0;
        return Win32CallWindowProc(previous, window, message, wParam, lParam);
    };
    // Compares the pointer without following it, so the test also works after the peer has been
    // deleted.
    auto stillOurs = [&]() { return Win32ComponentPeerOf(window) == peer; };

    switch (message) {
    case WM_SETFOCUS:
        NoteFocus(*owner, window, reinterpret_cast<HWND>(wParam));
        return passOn();
    case WM_KEYDOWN: {
        const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (wParam == VK_TAB) {
            // Also the way SetEnabled moves the focus off a control it is about to disable.
            Traverse(window, shift);
            return 0;
        }
        // In a text view Enter is text. Elsewhere it presses the focused button, or OK when the
        // focus is on something else.
        if (wParam == VK_RETURN) {
            if (kind == kPeerTextView)
                return passOn();
            // A drawn button reached by Tab is pressed by Enter as a native one is.
            const int id = kind == kPeerPushButton || IsDrawnTabStop(window, kind) ? peer->Id() : kCmdOk;
            // The command goes to the top-level window, not the parent, in the form of a menu
            // command: code 0 and no control handle. It may close the window, so nothing follows
            // it.
            UniSendMessage(top, WM_COMMAND, static_cast<WPARAM>(static_cast<u16>(id)), 0);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            // Without a command the key falls through and is treated like any other.
            if (const int command = Win32EscapeCommand(top)) {
                UniSendMessage(top, WM_COMMAND, static_cast<WPARAM>(command), 0);
                return 0;
            }
        }
        if (wParam == 'A' && ctrl && kind == kPeerTextView) {
            UniSendMessage(window, EM_SETSEL, 0, -1);
            return 0;
        }
        // The panel procedure sends the key events of framework-drawn elements.
        if (frameworkDrawn)
            return passOn();
        // The owner is asked first. The control sees the key if the owner did not take it and the
        // peer is still there.
        if (Win32SendKey(*owner, message, wParam, KeyDownCharacter::VirtualKey) || !stillOurs())
            return 0;
        return passOn();
    }
    // Alt with a character. If no control marks it, it is passed on, so that the menu bar can have
    // it.
    case WM_SYSCHAR:
        if (Win32TakeAccessKey(window, static_cast<UniChar>(wParam)))
            return 0;
        return passOn();
    // Windows sends the character as well as the key down, even when WM_KEYDOWN was answered here.
    // Tab, Enter, Escape and Ctrl+A have to be stopped a second time, or the control would act on
    // them or beep.
    case WM_CHAR: {
        const UniChar character = static_cast<UniChar>(wParam);
        const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (character == 9)
            return 0;  // traversal took the key already
        // A button takes no typed text, so a letter typed on it is an access key, as
        // in a Windows dialog.
        if (!ctrl && character > u' ' &&
            (kind == kPeerPushButton || kind == kPeerCheckBox || kind == kPeerRadioButton) &&
            Win32TakeAccessKey(window, character))
            return 0;
        // Text views and panels that are not tab stops still get the character; for the others
        // WM_KEYDOWN has already sent the command.
        if (character == 13) {
            if ((kind == kPeerPanel || kind == kPeerTransparentPanel || kind == kPeerTextView) &&
                !IsDrawnTabStop(window, kind))
                return passOn();
            return 0;
        }
        if (character == 27 && Win32EscapeCommand(top))
            return 0;
        // Ctrl+A arrives as character 1.
        if (kind == kPeerTextView && ctrl && (character == 1 || character == 'a' || character == 'A'))
            return 0;
        if (frameworkDrawn)
            return passOn();
        if (Win32SendKey(*owner, message, wParam, KeyDownCharacter::VirtualKey) || !stillOurs())
            return 0;
        return passOn();
    }
    case WM_TIMER:
        // Timer 0 stands for an immediate repaint and raises no event.
        if (wParam == 0) {
            if (::IsWindowVisible(window)) {
                ::InvalidateRect(window, nullptr, FALSE);
                ::UpdateWindow(window);
            }
            return 1;
        }
        // A timer that is not the component's may be the native control's own, so its procedure
        // gets it.
        if (!peer->IsComponentTimer(wParam))
            return passOn();
        // The timer's id doubles as the event type. While the window is hidden the tick is
        // dropped, not saved up.
        if (::IsWindowVisible(window))
            owner->HandleEvent(static_cast<EventType>(wParam), nullptr);
        return 0;
    // Handled before the old procedure, so a native control, which does not know this message, can
    // receive posted events too.
    case kPostedEventMessage:
        Win32DeliverPostedEvent(owner, lParam);
        return 1;
    case WM_DESTROY:
        Win32DrainPostedEvents(window);
        return passOn();
    default:
        return passOn();
    }
}

// The procedure of the panel class, for framework-drawn elements and the parking window. The
// former reach it through passOn in ControlSubclassProc. Without a record, as during creation,
// target and component are null, and each case has to allow for that.
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32WindowRecord* record = Win32RecordOf(window);
    CommandTarget* target = record ? record->target : nullptr;
    Win32ComponentPeer* peer =
        record && record->kind >= 0 ? static_cast<Win32ComponentPeer*>(record->peer) : nullptr;
    Component* component = peer ? peer->Owner() : nullptr;
    LRESULT answer = 0;
    // Comes first, so that the shared messages get the same treatment in each window that calls
    // it.
    if (Win32TakeSharedMessage(window, message, wParam, lParam, target, answer))
        return answer;

    switch (message) {
    case WM_SETFOCUS:
        if (component)
            NoteFocus(*component, window, reinterpret_cast<HWND>(wParam));
        // A drawn tab stop shows whether it has the focus.
        if (peer && ::GetFocus() == window)
            peer->FocusChanging(false);
        return 0;
    case WM_KILLFOCUS:
        if (peer)
            peer->FocusChanging(true);
        break;
    case WM_PAINT: {
        // A dc in wParam: drawn into it by whoever sent the message, not begun here.
        if (HDC given = reinterpret_cast<HDC>(wParam)) {
            if (component)
                CopyFromBackBuffer(*component, window, given);
            return 0;
        }
        PaintGuard paint(window);
        if (paint && component)
            CopyFromBackBuffer(*component, window, paint.Get());
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims that the background is erased; otherwise the white class brush would flash before
        // the back buffer is copied.
        return 1;
    case WM_SETCURSOR:
        // A native control inside the panel shows its own cursor.
        if (component && reinterpret_cast<HWND>(wParam) == window) {
            SystemServices::SetCursor(component->GetCursor());
            return 1;
        }
        break;
    case WM_KEYDOWN:
    case WM_CHAR:
        // The end of the way for keys of framework-drawn elements: the answer is 0 whether or not
        // the target used the key.
        if (target)
            Win32SendKey(*target, message, wParam, KeyDownCharacter::VirtualKey);
        return 0;
    case WM_COMMAND:
        // Code 0 is a menu command or a button's click, and both become a command event; other
        // codes are control notifications for the driver.
        if (HIWORD(wParam) == 0) {
            // A button in a window of no component (an element not placed yet) reports
            // to its own component.
            CommandTarget* to = target;
            if (!to) {
                Win32ComponentPeer* control = lParam ? Win32ComponentPeerOf(reinterpret_cast<HWND>(lParam)) : nullptr;
                to = control ? control->Owner() : nullptr;
            }
            if (to) {
                // The event lives on the stack, so it is valid just for the length of the call.
                CommandEvent command(LOWORD(wParam));
                to->HandleEvent(EventCommand, &command);
            }
            return 0;
        }
        // A hidden panel drops the notifications of its controls. The parking window is not
        // visible either but has no target, so its elements' notifications still reach their
        // drivers.
        if (target && !::IsWindowVisible(window))
            return 0;
        Win32ControlNotification(target, wParam, lParam);
        return 0;
    case WM_TIMER:
        if (target && ::IsWindowVisible(window))
            target->HandleEvent(static_cast<EventType>(wParam), nullptr);
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        // Colours are asked of the parent, and so on upwards, so a control inside nested panels
        // matches the window around them. Buttons are asked about as static text.
        HWND parent = ::GetParent(window);
        if (parent)
            return UniSendMessage(parent, WM_CTLCOLORSTATIC, wParam, 0);
        break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (!target)
            return 0;
        // A click takes the focus before the event is sent; for a component that is not focusable,
        // NoteFocus gives it back.
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
            ::SetFocus(window);
        // The change of focus can run handlers that destroy the window, and with it the target.
        if (!::IsWindow(window))
            return 0;
        MouseEvent mouse = Win32MouseEvent(window, message, wParam);
        target->HandleEvent(EventMouse, &mouse);
        return 0;
    }
    default:
        break;
    }
    return UniDefWindowProc(window, message, wParam, lParam);
}

// True means that the message is finished and answer holds the result to return; on false answer
// is untouched and the caller goes on.
bool Win32TakeSharedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CommandTarget* target,
                            LRESULT& answer)
{
    switch (message) {
    case WM_SYSCHAR:
        if (!Win32TakeAccessKey(window, static_cast<UniChar>(wParam)))
            return false;
        answer = 0;
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A scroll bar control names itself in lParam. Without one the message comes from the
        // window's own bars and is used up without effect.
        if (lParam)
            Win32ControlScroll(reinterpret_cast<HWND>(lParam), wParam);
        answer = 0;
        return true;
    case kPostedEventMessage:
        Win32DeliverPostedEvent(target, lParam);
        answer = 1;
        return true;
    case WM_DESTROY:
        // False although work was done: the caller still has its own handling of the destruction
        // to do.
        Win32DrainPostedEvents(window);
        return false;
    default:
        return false;
    }
}
