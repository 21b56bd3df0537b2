#pragma once
// The platform's miscellaneous services behind the SystemServices facade; each
// operation is the facade function of the same name.

#include "foundation/Types.h"

class Color;
class Component;
class String;
struct Rect;

class SystemPeer {
public:
    virtual ~SystemPeer() = default;
    virtual int PlatformKind() = 0;
    virtual Rect& WorkArea(Rect& area) = 0;
    virtual void SetCursor(int kind) = 0;
    virtual void Beep() = 0;
    // Sets chosen to the user's colour, or to the initial one when cancelled.
    virtual bool ChooseColor(const String& title, const Color& initial, Color& chosen, Component* owner) = 0;
    // Only ever given a web address (SystemServices checks it).
    virtual bool OpenWithShell(const String& text) = 0;
    virtual u32 TickCount() = 0;
    virtual u32 DoubleClickTime() = 0;
    // Roles 0-8 of SystemColorRole; black for any other role.
    virtual void SystemColor(int role, u8& red, u8& green, u8& blue) = 0;
    virtual int Metric(int kind) = 0;
    virtual void NoteUserActivity() = 0;
    virtual bool HasBattery() = 0;
    virtual void PowerStatus(bool& charging, bool& onExternalPower, int& percent) = 0;
    virtual int UiLanguage() = 0;
    virtual bool IsDoubleSize() = 0;
    // Whether a key or a mouse button waits in the thread's queue, not yet taken.
    virtual bool InputWaiting() = 0;
};

// A new peer (owned by the caller), or null.
SystemPeer* CreateSystemPeer();
