#pragma once
// What every native window of the Win32 layer carries, and how messages become
// framework events there. A window of ours holds a Win32WindowRecord in its user
// data; the window procedures find their peer and target through it, and a window
// without one is no longer ours. A posted event travels as a PostedEventRecord in
// the private message kPostedEventMessage: whoever takes the message off the queue
// (delivery, or the draining of a window that goes first) deletes the payload.
// Key and mouse messages are turned into events here, one way for every window.

#include "foundation/Types.h"
#include "framework/EventTypes.h"

#include <windows.h>

class CommandTarget;
class Event;
class MouseEvent;
class PlatformPeer;

constexpr UINT kPostedEventMessage = 9990;

// What a window record holds in its kind besides a PeerKind.
enum : int {
    kRecordTopLevel = -1,
    kRecordApplication = -2,
};

struct Win32WindowRecord {
    PlatformPeer* peer = nullptr;      // null for the hidden window
    CommandTarget* target = nullptr;   // the component, the window or the application
    int kind = kRecordApplication;     // a PeerKind, or one of the two above
    HWND modalDialog = nullptr;        // top-level windows: the owned dialog showing over it
};

struct PostedEventRecord {
    Event* payload;
    i32 type;  // the 16-bit type, sign-extended
};

// The record of a window of ours, or null.
Win32WindowRecord* Win32RecordOf(HWND window);
void Win32SetRecord(HWND window, Win32WindowRecord* record);

// Posts the event to the window; the payload is deleted at once when the record
// cannot be made or posted.
void Win32PostEvent(HWND window, EventType type, Event* payload);
// Delivers a posted record to the target (may be null: then only deleted), then
// deletes the payload and frees the record.
void Win32DeliverPostedEvent(CommandTarget* target, LPARAM record);
// Posted events not yet delivered nor drained, for tests that nothing is lost.
int Win32PendingPostedEvents();
// Takes every posted event still queued for the window (null: for any window of
// the thread) off the queue and deletes it undelivered.
void Win32DrainPostedEvents(HWND window);

// Modifiers of key and mouse events as GetKeyState gives them now: 1 Shift,
// 2 Ctrl, 0x10 Alt.
u8 Win32KeyModifiers();
// The framework's KeyCode of a virtual key, 0 for none.
int VirtualKeyToKeyCode(WPARAM virtualKey);
// The message position of the message being handled, screen coordinates.
POINT Win32MessagePosition();
// Calls the window procedure in the width the window was made in.
LRESULT Win32CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What a key press carries as its character besides its key code: the virtual key
// (child windows), or nothing (top-level windows).
enum class KeyDownCharacter {
    VirtualKey,
    None,
};
// Sends the key event of a WM_KEYDOWN or WM_CHAR to the target and answers whether
// it was handled. Nothing is sent (false) for a key down without a key code, nor
// for Backspace, Escape and Space as characters: they came as key presses with
// their key codes already. Tab and Return as characters carry their key codes.
// The target may be gone when this returns.
bool Win32SendKey(CommandTarget& target, UINT message, WPARAM wParam, KeyDownCharacter character);
// The mouse event of a WM_MOUSEMOVE or of a left or right button's WM_*BUTTONDOWN
// or WM_*BUTTONUP, at the message's screen position: a move while the window holds
// the capture is a drag. Shift and Ctrl come from wParam.
MouseEvent Win32MouseEvent(HWND window, UINT message, WPARAM wParam);
