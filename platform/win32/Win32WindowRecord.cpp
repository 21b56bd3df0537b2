/*
 * Ties native windows to their records through the window's user data and turns Win32 messages
 * into framework events. A posted event crosses the queue as a heap record whose address rides in
 * lParam. Delivery and draining both unpack it in Win32DeliverPostedEvent, so the record, the
 * payload and the pending count are settled in one place. Key events live on the stack for the
 * length of one HandleEvent call, so a target must not keep their address.
 */
#include "platform/win32/Win32WindowRecord.h"

#include "foundation/Memory.h"
#include "framework/CommandTarget.h"
#include "framework/Event.h"
#include "platform/win32/TextBridge.h"

namespace {

int s_pendingRecords = 0;

bool IsKeyHeld(int virtualKey)
{
    // The high bit says the key is down. The low bit is the toggle state and must not count as
    // held.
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

// The window stores the bare pointer and does not own the record. Storing null makes Win32RecordOf
// answer null from then on.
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
    // A null window is ruled out first because PostMessageA would accept it and post a thread
    // message, which no window procedure receives. The payload and record would then be lost.
    if (!window || !::PostMessageA(window, kPostedEventMessage, 0, reinterpret_cast<LPARAM>(record))) {
        delete payload;
        MemFree(record);
        return;
    }
    // Counted only once the post has succeeded, so the failure paths above need no correction.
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
    // Both fields are copied out before the record is freed. The count drops before the handler
    // runs, so a handler asking for the pending number does not see its own event.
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
            // The quit is pending again, so another peek would fetch it straight back.
            break;
        }
    }
}

u8 Win32KeyModifiers()
{
    // The bits combine: Ctrl with Alt gives 2 | 0x10 = 0x12.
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
        // The function keys run on from 17 to 28: VK_F5 gives 17 + 4 = 21.
        if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
            return 17 + static_cast<int>(virtualKey - VK_F1);
        return 0;
    }
}

POINT Win32MessagePosition()
{
    const DWORD position = ::GetMessagePos();
    POINT point;
    // Screen coordinates left of or above the primary monitor are negative, so each word is
    // sign-extended: 0xFFF6 becomes -10, not 65526.
    point.x = static_cast<short>(LOWORD(position));
    point.y = static_cast<short>(HIWORD(position));
    return point;
}

LRESULT Win32CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!procedure)
        return UniDefWindowProc(window, message, wParam, lParam);
    // A procedure obtained by subclassing can be a handle instead of an address, so it must go
    // through CallWindowProc and not be called directly.
    return IsUnicodePlatform() ? ::CallWindowProcW(procedure, window, message, wParam, lParam)
                               : ::CallWindowProcA(procedure, window, message, wParam, lParam);
}

bool Win32SendKey(CommandTarget& target, UINT message, WPARAM wParam, KeyDownCharacter character)
{
    if (message == WM_KEYDOWN) {
        const int keyCode = VirtualKeyToKeyCode(wParam);
        if (!keyCode)
            return false;
        // This is the virtual key's number, not typed text: the Left arrow carries 37 here beside
        // its key code 14.
        const UniChar typed = character == KeyDownCharacter::VirtualKey ? static_cast<UniChar>(wParam) : 0;
        KeyEvent key(0, typed, keyCode, Win32KeyModifiers());
        return target.HandleEvent(EventKey, &key);
    }
    if (message != WM_CHAR)
        return false;
    const UniChar typed = static_cast<UniChar>(wParam);
    if (typed == 8 || typed == 27 || typed == 32)
        return false;
    // These match VirtualKeyToKeyCode: Tab is 8 and Return is 9. Other characters go out with key
    // code 0.
    const int keyCode = typed == 9 ? 8 : typed == 13 ? 9 : 0;
    KeyEvent key(0, typed, keyCode, Win32KeyModifiers());
    return target.HandleEvent(EventKey, &key);
}

MouseEvent Win32MouseEvent(HWND window, UINT message, WPARAM wParam)
{
    u8 modifiers = 0;
    if (wParam & MK_SHIFT)
        modifiers |= 1;
    if (wParam & MK_CONTROL)
        modifiers |= 2;
    const POINT at = Win32MessagePosition();
    int phase = MouseEvent::kMove;
    int button = MouseEvent::kNoButton;
    if (message == WM_MOUSEMOVE) {
        phase = ::GetCapture() == window ? MouseEvent::kDrag : MouseEvent::kMove;
    } else {
        // Whatever is not a listed press counts as a release, and whatever is not the left button
        // as the right one, so callers must pass only the messages the header names.
        phase = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ? MouseEvent::kPress : MouseEvent::kRelease;
        button = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ? MouseEvent::kLeftButton
                                                                       : MouseEvent::kRightButton;
    }
    return MouseEvent(phase, button, Point(at.x, at.y), modifiers);
}
