#include "platform/win32/Win32ApplicationPeer.h"

#include <commctrl.h>

#include <memory>
#include <new>

#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/ui/Application.h"
#include "framework/ui/Component.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32System.h"
#include "platform/win32/Win32WindowHost.h"

namespace {

Win32ApplicationPeer* s_current = nullptr;
int s_allowedQuits = 0;
int s_lastExitCode = 0;
Win32ApplicationPeer::SessionEndHandler s_sessionEndHandler = nullptr;
void* s_sessionEndContext = nullptr;

// The main window the user works in: the thread's active window when it is one
// of the application's main windows (a dialog or palette in front is not).
HWND ActiveMainWindow(Application& application)
{
    HWND active = ::GetActiveWindow();
    WindowList* windows = active ? application.Windows() : nullptr;
    std::unique_ptr<WindowListIterator> it(windows ? windows->Begin() : nullptr);
    while (Window* window = it ? windows->Next(*it) : nullptr) {
        if (Win32NativeWindow(*window) == active)
            return active;
    }
    return nullptr;
}

// The top-level window that owns the system dialogs shown for a target: a
// component's or window's own; for the application, which asks on behalf of the
// window whose menu, key or drop started it (Open..., a book that fails to open),
// the main window the user works in, so the dialog comes up over that window and
// not loose in the middle of the screen.
HWND TopLevelWindowOf(CommandTarget* target)
{
    if (Component* component = dynamic_cast<Component*>(target)) {
        Window* window = component->GetWindow();
        return window ? Win32NativeWindow(*window) : nullptr;
    }
    if (Application* application = dynamic_cast<Application*>(target))
        return ActiveMainWindow(*application);
    return nullptr;
}

const UniChar kHiddenClassName[] = u"ORRA_APPLICATION";

bool IsKeyHeld(int virtualKey)
{
    return (::GetKeyState(virtualKey) & 0x8000) != 0;
}

// The hidden window: the application's posted events and commands, and the end of
// the session. It has no children, no timers and never shows.
LRESULT CALLBACK HiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Win32WindowRecord* record = Win32RecordOf(window);
    CommandTarget* target = record ? record->target : nullptr;
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && target) {
            CommandEvent command(LOWORD(wParam));
            target->HandleEvent(EventCommand, &command);
        }
        return 0;
    case kPostedEventMessage:
        Win32DeliverPostedEvent(target, lParam);
        return 1;
    case WM_CLOSE:
        // The system ends a task by closing every top-level window, hidden ones
        // too; without the hidden window no posted event would arrive again.
        if (record)
            return 0;
        break;
    case WM_QUERYENDSESSION:
        if (record)
            return TRUE;
        break;
    case WM_ENDSESSION:
        if (record) {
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

// Once per process, as a class of the module the first application peer runs in.
bool RegisterHiddenClass(HINSTANCE instance)
{
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSW hiddenClass{};
    hiddenClass.lpfnWndProc = HiddenWindowProc;
    hiddenClass.hInstance = instance;
    const String className(kHiddenClassName);
    registered = UniRegisterClass(hiddenClass, className, 0) != 0;
    return registered;
}

}  // namespace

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

    RegisterHiddenClass(m_instance);
    const String className(kHiddenClassName);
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

// The target a shortcut's command goes to, and which its key reaches: the control
// that has the focus, as the command itself would be; null when the window is not
// one of the framework's.
CommandTarget* ShortcutTarget(HWND window)
{
    Win32WindowRecord* record = Win32RecordOf(window);
    Window* owner = record ? dynamic_cast<Window*>(record->target) : nullptr;
    if (!owner)
        return nullptr;
    Win32WindowHost* host = Win32WindowHost::Of(*owner);
    return host ? static_cast<CommandTarget*>(host->FocusedTarget()) : owner;
}

bool ShortcutEnabled(HWND window, int command)
{
    CommandTarget* target = ShortcutTarget(window);
    if (!target)
        return true;
    CommandEvent probe(command);
    target->HandleEvent(EventUpdateCommand, &probe);
    return probe.enabled != 0;
}

// A shortcut whose command is disabled would do nothing, so its key is first a key
// press for the control that has the focus: a book that scrolls by itself disables
// most commands and stops at any key, shortcut keys included. When the press is
// taken, the key is used up, and its command runs if the press enabled it (the
// scroll stopped, so Ctrl+F still opens Find); when it is not, the key goes on to
// the window as usual (to a text field's own editing, say).
bool OfferDisabledShortcut(HWND window, const MSG& message, int command)
{
    CommandTarget* target = ShortcutTarget(window);
    if (!target)
        return false;
    KeyEvent key(0, 0, VirtualKeyToKeyCode(message.wParam), Win32KeyModifiers());
    if (!target->HandleEvent(EventKey, &key))
        return false;
    if (::IsWindow(window) && ShortcutEnabled(window, command))
        ::PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    return true;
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
    if (!command)
        return false;
    HWND window = table->window;
    if (!ShortcutEnabled(window, command)) {
        if (!OfferDisabledShortcut(window, message, command))
            return false;
    } else {
        ::PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    }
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
