#pragma once
// The framework's event numbers (1 to 35) and key codes. Event types, timer ids
// and alert command ids share one signed 16-bit space; the reader numbers its own
// events from 50 on.

#include "foundation/Types.h"

using EventType = i16;

enum : EventType {
    EventMouse = 1,
    EventWheelUp = 2,
    EventWheelDown = 3,
    EventKey = 5,
    EventCommand = 7,
    EventUpdateCommand = 8,
    EventRefreshCommands = 9,
    EventDefaultTimer = 10,
    EventLinkActivated = 11,
    EventDisplayChanged = 12,
    EventQuitRequest = 13,
    EventStartup = 14,
    EventShutdown = 15,
    EventNoFileToOpen = 16,
    EventCommandLine = 17,
    EventOpenFile = 18,
    EventSaveFile = 19,
    EventQuitIfNoMainWindow = 20,
    EventWindowActivated = 21,
    EventWindowDeactivated = 22,
    // A window in full screen is asked back into its frame from outside the
    // program's own commands: the system menu's Restore, or a size given by
    // another program. Answered handled once the window has left full screen.
    EventRestoreRequest = 23,
    EventLayout = 24,
    EventMaximizeRequest = 25,
    EventCloseWindow = 26,
    EventCloseAllWindows = 27,
    EventWindowClosed = 28,
    EventCloseCancelled = 29,
    EventDragEnter = 30,
    EventDragLeave = 31,
    EventDragOver = 32,
    EventDrop = 33,
    EventOpenFileAlternate = 34,
    // The answer of the alert that a recent file is gone; nothing waits for it.
    EventRecentFileGoneAnswer = 35,
};

// Every caller of CommandTarget::PostEvent passes this mode; it changes nothing.
constexpr int kPostNormal = 2;

enum KeyCode : int {
    KeyNone = 0,
    KeyEscape = 1,
    KeyPageUp = 2,
    KeyPageDown = 3,
    KeyHome = 4,
    KeyEnd = 5,
    KeyDelete = 6,
    KeyBackspace = 7,
    KeyTab = 8,
    KeyEnter = 9,
    KeyClear = 11,
    KeyUp = 12,
    KeyDown = 13,
    KeyLeft = 14,
    KeyRight = 15,
    KeySpace = 16,
    KeyF1 = 17,
    KeyF12 = 28,
};

// Modifier bits of mouse and key events.
enum : u8 {
    kModifierShift = 0x01,
    kModifierCtrl = 0x02,
    kModifierAlt = 0x10,
};
