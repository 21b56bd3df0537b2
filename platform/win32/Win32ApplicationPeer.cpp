#include "platform/win32/Win32ApplicationPeer.h"

#include <commctrl.h>

#include <new>

#include "foundation/Memory.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/ui/Application.h"
#include "framework/ui/Component.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32ComponentPeer.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32WindowPeer.h"

namespace {

Win32ApplicationPeer* s_current = nullptr;
int s_pendingRecords = 0;
int s_allowedQuits = 0;
int s_lastExitCode = 0;
Win32ApplicationPeer::SessionEndHandler s_sessionEndHandler = nullptr;
void* s_sessionEndContext = nullptr;

// The top-level window of a component or window, for the owners of system dialogs.
HWND TopLevelWindowOf(CommandTarget* target)
{
    Component* component = dynamic_cast<Component*>(target);
    Window* window = component ? component->GetWindow() : nullptr;
    return window ? Win32NativeWindow(*window) : nullptr;
}

const UniChar kPanelClassName[] = u"ORRA_EMPTY_PANEL";

bool IsKeyHeld(int virtualKey)
{
    return (::GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

Win32WindowRecord* Win32RecordOf(HWND window)
{
    // A window that no longer exists answers 0, as one without a record does.
    if (!window)
        return nullptr;
    return reinterpret_cast<Win32WindowRecord*>(UniGetWindowLong(window, GWLP_USERDATA));
}

void Win32SetRecord(HWND window, Win32WindowRecord* record)
{
    if (window)
        UniSetWindowLong(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
}

void Win32PostEvent(HWND window, EventType type, Event* payload)
{
    auto* record = static_cast<PostedEventRecord*>(MemAlloc(sizeof(PostedEventRecord)));
    if (!record) {
        delete payload;
        return;
    }
    record->payload = payload;
    record->type = type;
    if (!window || !::PostMessageA(window, kPostedEventMessage, 0, reinterpret_cast<LPARAM>(record))) {
        delete payload;
        MemFree(record);
        return;
    }
    ++s_pendingRecords;
}

int Win32PendingPostedEvents()
{
    return s_pendingRecords;
}

void Win32DeliverPostedEvent(CommandTarget* target, LPARAM lParam)
{
    auto* record = reinterpret_cast<PostedEventRecord*>(lParam);
    if (!record)
        return;
    Event* payload = record->payload;
    const EventType type = static_cast<EventType>(record->type);
    MemFree(record);
    --s_pendingRecords;
    // The target may go while it handles the event; only the payload is touched after.
    if (target)
        target->HandleEvent(type, payload);
    delete payload;
}

void Win32DrainPostedEvents(HWND window)
{
    MSG message;
    while (::PeekMessageA(&message, window, kPostedEventMessage, kPostedEventMessage, PM_REMOVE)) {
        if (message.message == kPostedEventMessage) {
            Win32DeliverPostedEvent(nullptr, message.lParam);
            continue;
        }
        // Windows hands out a waiting quit whatever the filter, once no posted
        // message matches. Taken here it would never end the loop: it goes back.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
    }
}

u8 Win32KeyModifiers()
{
    u8 modifiers = 0;
    if (IsKeyHeld(VK_SHIFT))
        modifiers |= 1;
    if (IsKeyHeld(VK_CONTROL))
        modifiers |= 2;
    if (IsKeyHeld(VK_MENU))
        modifiers |= 0x10;
    return modifiers;
}

int VirtualKeyToKeyCode(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_ESCAPE: return 1;
    case VK_PRIOR: return 2;
    case VK_NEXT: return 3;
    case VK_HOME: return 4;
    case VK_END: return 5;
    case VK_DELETE: return 6;
    case VK_BACK: return 7;
    case VK_TAB: return 8;
    case VK_RETURN: return 9;
    case VK_CLEAR: return 11;
    case VK_UP: return 12;
    case VK_DOWN: return 13;
    case VK_LEFT: return 14;
    case VK_RIGHT: return 15;
    case VK_SPACE: return 16;
    default:
        if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
            return 17 + static_cast<int>(virtualKey - VK_F1);
        return 0;
    }
}

POINT Win32MessagePosition()
{
    const DWORD position = ::GetMessagePos();
    POINT point;
    point.x = static_cast<short>(LOWORD(position));
    point.y = static_cast<short>(HIWORD(position));
    return point;
}

LRESULT Win32CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!procedure)
        return UniDefWindowProc(window, message, wParam, lParam);
    return IsUnicodePlatform() ? ::CallWindowProcW(procedure, window, message, wParam, lParam)
                               : ::CallWindowProcA(procedure, window, message, wParam, lParam);
}

Win32ApplicationPeer* Win32ApplicationPeer::Current()
{
    return s_current;
}

HINSTANCE Win32ApplicationPeer::ModuleInstance()
{
    if (s_current && s_current->m_instance)
        return s_current->m_instance;
    return ::GetModuleHandleA(nullptr);
}

void Win32ApplicationPeer::RegisterPanelClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSW panelClass{};
    panelClass.style = CS_HREDRAW | CS_VREDRAW;
    panelClass.lpfnWndProc = PanelWindowProc;
    panelClass.hInstance = ModuleInstance();
    panelClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    panelClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    const String className(kPanelClassName);
    registered = UniRegisterClass(panelClass, className, 0) != 0;
}

Win32ApplicationPeer::Win32ApplicationPeer(void* platformArguments, Application* application)
    : m_application(application)
{
    // The platform arguments begin with the module instance.
    if (platformArguments)
        m_instance = *static_cast<HINSTANCE*>(platformArguments);
    if (!m_instance)
        m_instance = ::GetModuleHandleA(nullptr);
    s_current = this;
    SetOwnerWindowLookup(TopLevelWindowOf);

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES | ICC_COOL_CLASSES;
    ::InitCommonControlsEx(&controls);

    RegisterPanelClass();
    const String className(kPanelClassName);
    const String empty;
    m_hiddenWindow = UniCreateWindow(className, &empty, 0, 0, 0, 50, 50, nullptr, nullptr, m_instance, nullptr);
    m_hiddenRecord.target = application;
    m_hiddenRecord.kind = kRecordApplication;
    Win32SetRecord(m_hiddenWindow, &m_hiddenRecord);
}

Win32ApplicationPeer::~Win32ApplicationPeer()
{
    if (m_hiddenWindow) {
        Win32SetRecord(m_hiddenWindow, nullptr);
        ::DestroyWindow(m_hiddenWindow);
        m_hiddenWindow = nullptr;
    }
    // Whatever is still queued is never delivered; its payloads go before OLE ends.
    Win32DrainPostedEvents(nullptr);
    m_tables.clear();
    if (s_current == this) {
        s_current = nullptr;
        SetOwnerWindowLookup(nullptr);
    }
}

int Win32ApplicationPeer::Run()
{
    // The wide forms on the NT family, so typed text reaches the windows unchanged.
    const bool wide = IsUnicodePlatform();
    MSG message;
    for (;;) {
        const BOOL got = wide ? ::GetMessageW(&message, nullptr, 0, 0) : ::GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        if (TranslateAccelerator(message))
            continue;
        ::TranslateMessage(&message);
        if (wide)
            ::DispatchMessageW(&message);
        else
            ::DispatchMessageA(&message);
    }
    return 0;
}

void Win32ApplicationPeer::RequestQuit(int exitCode)
{
    Application* current = Application::Current();
    if (!current)
        return;
    QuitRequestEvent quit;
    current->HandleEvent(EventQuitRequest, &quit);
    if (!quit.allowed)
        return;
    ++s_allowedQuits;
    s_lastExitCode = exitCode;
    ::PostQuitMessage(exitCode);
}

void Win32ApplicationPeer::SetSessionEndHandler(SessionEndHandler handler, void* context)
{
    s_sessionEndHandler = handler;
    s_sessionEndContext = context;
}

void Win32ApplicationPeer::EndSession()
{
    if (m_sessionEnding)
        return;
    m_sessionEnding = true;
    // The quit an Exit asks for; the windows close one by one through posted
    // events, so the loop runs here until the quit comes or the time is up.
    if (m_application)
        m_application->RequestQuit(0);
    const bool wide = IsUnicodePlatform();
    const DWORD start = ::GetTickCount();
    bool quit = false;
    int exitCode = 0;
    MSG message;
    for (;;) {
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= kSessionEndBound)
            break;
        const BOOL got = wide ? ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)
                              : ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
        if (!got) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kSessionEndBound - waited, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_QUIT) {
            quit = true;
            exitCode = static_cast<int>(message.wParam);
            break;
        }
        if (TranslateAccelerator(message))
            continue;
        ::TranslateMessage(&message);
        if (wide)
            ::DispatchMessageW(&message);
        else
            ::DispatchMessageA(&message);
    }
    // The loop this runs inside ends too, should the handler come back.
    ::PostQuitMessage(quit ? exitCode : 0);
    if (s_sessionEndHandler)
        s_sessionEndHandler(s_sessionEndContext);
}

int Win32ApplicationPeer::AllowedQuits()
{
    return s_allowedQuits;
}

int Win32ApplicationPeer::LastExitCode()
{
    return s_lastExitCode;
}

void Win32ApplicationPeer::ClearQuits()
{
    s_allowedQuits = 0;
    s_lastExitCode = 0;
}

void Win32ApplicationPeer::PostEvent(EventType type, Event* payload, int)
{
    Win32PostEvent(m_hiddenWindow, type, payload);
}

Win32ApplicationPeer::AcceleratorTable* Win32ApplicationPeer::FindTable(HWND window)
{
    if (!window)
        return nullptr;
    for (const std::unique_ptr<AcceleratorTable>& table : m_tables) {
        if (table->window == window || ::IsChild(table->window, window))
            return table.get();
    }
    return nullptr;
}

void Win32ApplicationPeer::AddAccelerator(HWND window, int keyCombination, int commandId)
{
    Win32ApplicationPeer* peer = s_current;
    if (!peer || !window || keyCombination < 0 || keyCombination >= kAcceleratorCombinations)
        return;
    AcceleratorTable* table = peer->FindTable(window);
    if (!table) {
        std::unique_ptr<AcceleratorTable> made(new (std::nothrow) AcceleratorTable);
        if (!made)
            return;
        // The table belongs to the top-level window, so a child's keys join it.
        HWND top = ::GetAncestor(window, GA_ROOT);
        made->window = top ? top : window;
        table = made.get();
        peer->m_tables.push_back(std::move(made));
    }
    table->commands[keyCombination] = static_cast<u16>(commandId);
}

void Win32ApplicationPeer::RemoveAcceleratorTable(HWND window)
{
    Win32ApplicationPeer* peer = s_current;
    if (!peer)
        return;
    for (auto it = peer->m_tables.begin(); it != peer->m_tables.end(); ++it) {
        if ((*it)->window == window || ::IsChild((*it)->window, window)) {
            peer->m_tables.erase(it);
            return;
        }
    }
}

int Win32ApplicationPeer::AcceleratorCommand(HWND window, int keyCombination)
{
    Win32ApplicationPeer* peer = s_current;
    if (!peer || keyCombination < 0 || keyCombination >= kAcceleratorCombinations)
        return 0;
    AcceleratorTable* table = peer->FindTable(window);
    return table ? table->commands[keyCombination] : 0;
}

namespace {

// A shortcut whose command is disabled would do nothing, so it leaves its key to
// the window as a key press: a book that scrolls by itself disables most commands
// and stops at any key, shortcut keys included. Asked of the control that has the
// focus, as the command itself would be.
bool ShortcutEnabled(HWND window, int command)
{
    Win32WindowRecord* record = Win32RecordOf(window);
    Window* owner = record ? dynamic_cast<Window*>(record->target) : nullptr;
    if (!owner)
        return true;
    Win32WindowPeer* peer = Win32WindowPeer::Of(*owner);
    CommandTarget* target = peer ? static_cast<CommandTarget*>(peer->FocusedTarget()) : owner;
    CommandEvent probe(command);
    target->HandleEvent(EventUpdateCommand, &probe);
    return probe.enabled != 0;
}

}  // namespace

bool Win32ApplicationPeer::TranslateAccelerator(const MSG& message)
{
    if (message.wParam == VK_MENU) {
        if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) {
            const bool ran = m_altShortcutRan;
            m_altShortcutRan = false;
            return ran;
        }
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
            // A fresh press (not a repeat) starts again: its release alone opens the bar.
            if (!(message.lParam & (LPARAM(1) << 30)))
                m_altShortcutRan = false;
            return false;
        }
    }
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || m_tables.empty())
        return false;
    AcceleratorTable* table = FindTable(message.hwnd);
    if (!table)
        return false;
    int combination = static_cast<int>(message.wParam & 0xFF);
    if (IsKeyHeld(VK_CONTROL))
        combination |= kCtrlKey;
    if (IsKeyHeld(VK_SHIFT))
        combination |= kShiftKey;
    if (IsKeyHeld(VK_MENU))
        combination |= kAltKey;
    const int command = table->commands[combination];
    if (!command || !ShortcutEnabled(table->window, command))
        return false;
    ::PostMessageA(table->window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    if (combination & kAltKey)
        m_altShortcutRan = true;
    return true;
}

void Win32ApplicationPeer::EnableMainWindows(bool enabled)
{
    Application* application = Application::Current();
    WindowList* windows = application ? application->Windows() : nullptr;
    WindowListIterator* iterator = windows ? windows->Begin() : nullptr;
    if (!iterator)
        return;
    while (Window* window = windows->Next(*iterator)) {
        if (HWND handle = Win32NativeWindow(*window))
            ::EnableWindow(handle, enabled ? TRUE : FALSE);
    }
    delete iterator;
}

void Win32ApplicationPeer::AddBlockingDialog(HWND dialog)
{
    for (HWND blocking : m_blockingDialogs) {
        if (blocking == dialog)
            return;
    }
    m_blockingDialogs.push_back(dialog);
    m_modalWindow = dialog;
    EnableMainWindows(false);
}

void Win32ApplicationPeer::RemoveBlockingDialog(HWND dialog)
{
    bool found = false;
    for (auto it = m_blockingDialogs.begin(); it != m_blockingDialogs.end(); ++it) {
        if (*it == dialog) {
            m_blockingDialogs.erase(it);
            found = true;
            break;
        }
    }
    if (!found)
        return;
    // The dialog shown last of those still showing keeps the others blocked.
    m_modalWindow = m_blockingDialogs.empty() ? nullptr : m_blockingDialogs.back();
    if (m_blockingDialogs.empty())
        EnableMainWindows(true);
}

ApplicationPeer* CreateApplicationPeer(void* platformArguments, Application* application)
{
    return new (std::nothrow) Win32ApplicationPeer(platformArguments, application);
}

LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32WindowRecord* record = Win32RecordOf(window);
    CommandTarget* target = record ? record->target : nullptr;
    Win32ComponentPeer* peer =
        record && record->kind >= 0 ? static_cast<Win32ComponentPeer*>(record->peer) : nullptr;
    Component* component = peer ? peer->Owner() : nullptr;

    switch (message) {
    case WM_SETFOCUS:
        if (component)
            Win32NoteFocus(*component, window, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_PAINT: {
        // A dc in wParam: drawn into it by whoever sent the message, not begun here.
        if (HDC given = reinterpret_cast<HDC>(wParam)) {
            if (component)
                Win32CopyFromBackBuffer(*component, window, given);
            return 0;
        }
        PaintGuard paint(window);
        if (paint && component)
            Win32CopyFromBackBuffer(*component, window, paint.Get());
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        // A native control inside the panel shows its own cursor.
        if (component && reinterpret_cast<HWND>(wParam) == window) {
            SystemServices::SetCursor(component->GetCursor());
            return 1;
        }
        break;
    case WM_KEYDOWN: {
        const int keyCode = VirtualKeyToKeyCode(wParam);
        if (keyCode && target) {
            KeyEvent key(0, static_cast<UniChar>(wParam), keyCode, Win32KeyModifiers());
            target->HandleEvent(EventKey, &key);
        }
        return 0;
    }
    case WM_CHAR: {
        const UniChar character = static_cast<UniChar>(wParam);
        if (character == 8 || character == 27 || character == 32 || !target)
            return 0;
        const int keyCode = character == 9 ? 8 : character == 13 ? 9 : 0;
        KeyEvent key(0, character, keyCode, Win32KeyModifiers());
        target->HandleEvent(EventKey, &key);
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == 0) {
            // A button in a window of no component (an element not placed yet) reports
            // to its own component.
            CommandTarget* to = target;
            if (!to) {
                Win32ComponentPeer* control = lParam ? Win32ComponentPeerOf(reinterpret_cast<HWND>(lParam)) : nullptr;
                to = control ? control->Owner() : nullptr;
            }
            if (to) {
                CommandEvent command(LOWORD(wParam));
                to->HandleEvent(EventCommand, &command);
            }
            return 0;
        }
        if (target && !::IsWindowVisible(window))
            return 0;
        Win32ControlNotification(target, wParam, lParam);
        return 0;
    case WM_TIMER:
        if (target && ::IsWindowVisible(window))
            target->HandleEvent(static_cast<EventType>(wParam), nullptr);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam)
            Win32ControlScroll(reinterpret_cast<HWND>(lParam), wParam);
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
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
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
            ::SetFocus(window);
        if (!::IsWindow(window))
            return 0;
        u8 modifiers = 0;
        if (wParam & MK_SHIFT)
            modifiers |= 1;
        if (wParam & MK_CONTROL)
            modifiers |= 2;
        const POINT at = Win32MessagePosition();
        int phase = MouseEvent::kPress;
        int button = MouseEvent::kNoButton;
        if (message == WM_MOUSEMOVE) {
            phase = ::GetCapture() == window ? MouseEvent::kDrag : MouseEvent::kMove;
        } else {
            phase = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ? MouseEvent::kPress : MouseEvent::kRelease;
            button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ? MouseEvent::kLeftButton
                                                                           : MouseEvent::kRightButton;
        }
        MouseEvent mouse(phase, button, Point(at.x, at.y), modifiers);
        target->HandleEvent(EventMouse, &mouse);
        return 0;
    }
    case kPostedEventMessage:
        Win32DeliverPostedEvent(target, lParam);
        return 1;
    case WM_CLOSE:
        // The system ends a task by closing every top-level window, hidden ones
        // too; without the hidden window no posted event would arrive again.
        if (record && record->kind == kRecordApplication)
            return 0;
        break;
    case WM_QUERYENDSESSION:
        if (record && record->kind == kRecordApplication)
            return TRUE;
        break;
    case WM_ENDSESSION:
        if (record && record->kind == kRecordApplication) {
            Win32ApplicationPeer* application = Win32ApplicationPeer::Current();
            if (wParam && application)
                application->EndSession();
            return 0;
        }
        break;
    case WM_DESTROY:
        Win32DrainPostedEvents(window);
        break;
    case WM_QUIT:
        if (Application* application = Application::Current())
            application->RequestQuit(0);
        return 0;
    default:
        break;
    }
    return UniDefWindowProc(window, message, wParam, lParam);
}
