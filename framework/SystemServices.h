#pragma once
// The facade over the platform's miscellaneous services: platform family, work
// area, cursors, beep, colour chooser, opening web pages, the millisecond clock,
// system colours by role, power state and the user's UI language. The application
// creates the peer at start and destroys it at the end; outside that span every
// function answers the neutral value its comment gives.

#include "foundation/Types.h"

class Color;
class Component;
class String;
struct Rect;

enum CursorKind : int {
    kCursorArrow = 0,
    kCursorText = 1,
    kCursorWait = 2,
    kCursorInherit = 3,  // a component takes its parent's cursor; the peer shows the arrow
    kCursorSizeWestEast = 4,
    kCursorSizeDiagonal = 5,
    kCursorHand = 6,
};

enum SystemColorRole : int {
    kColorWindowText = 0,
    kColorWindow = 1,
    kColorHighlightText = 2,
    kColorHighlight = 3,
    kColorWindowTint = 4,     // 9/10 window background, 1/10 window text
    kColorHighlightTint = 5,  // 9/10 window background, 1/10 highlight
    kColorButtonFace = 6,
    kColorButtonShadow = 7,
    kColorBlack = 8,
    kSystemColorRoleCount = 9,
};

constexpr int kPlatformWindows = 3;
constexpr int kPowerPercentUnknown = 255;

// The blend of roles 4 and 5, one channel: (background / 10) x 9 + other / 10.
inline u8 BlendSystemColorChannel(u8 background, u8 other)
{
    return u8((background / 10) * 9 + other / 10);
}

// True for text the shell may be asked to open: an "http://" or "https://" address
// (any letter case) with something after the scheme and no blank, quote or control
// character, so text from books or theme files can never name a program or file.
bool IsWebAddress(const String& text);

namespace SystemServices {

void Create();
void Destroy();
bool Exists();

int PlatformKind();                  // 0 without a peer
Rect& WorkArea(Rect& area);          // 0, 0, 0, 0 without a peer
void SetCursor(int kind);
void Beep();
// False, and chosen = initial, when cancelled or without a peer.
bool ChooseColor(const String& title, const Color& initial, Color& chosen, Component* owner);
// Opens a web address (IsWebAddress) with the desktop's browser; anything else is
// refused with false, as is every call without a peer.
bool OpenWithShell(const String& text);
u32 TickCount();                     // 0 without a peer
u32 DoubleClickTime();               // 500 without a peer
// Borrowed: cached per role on first request and kept until Destroy, so a role
// asked twice answers the same object. Null for a role outside 0-8 or without a peer.
Color* SystemColor(int role);
int Metric(int kind);                // 0 without a peer
void NoteUserActivity();
bool HasBattery();                   // false without a peer
// Not charging, not on external power, kPowerPercentUnknown without a peer.
void PowerStatus(bool& charging, bool& onExternalPower, int& percent);
int UiLanguage();                    // 1 (English) without a peer or for other languages
bool IsDoubleSize();
// Whether the user has pressed a key or a mouse button that the program has not
// taken yet: long work done in slices ends its slice early then. False without a
// peer.
bool InputWaiting();

}  // namespace SystemServices
