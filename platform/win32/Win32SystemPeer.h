#pragma once
// The Windows SystemPeer behind the SystemServices facade. It keeps no state of
// its own beyond the colour chooser's custom colours, which last for the run so
// that the user's picks survive between calls.

#include "framework/SystemPeer.h"

#include <windows.h>

class Win32SystemPeer final : public SystemPeer {
public:
    // Forgets the cached platform family and pixel scale and asks for the UI
    // language, so that both come fresh from the system.
    Win32SystemPeer();

    int PlatformKind() override;
    Rect& WorkArea(Rect& area) override;
    void SetCursor(int kind) override;
    void Beep() override;
    bool ChooseColor(const String& title, const Color& initial, Color& chosen, Component* owner) override;
    bool OpenWithShell(const String& text) override;
    u32 TickCount() override;
    bool InputWaiting() override;
    u32 DoubleClickTime() override;
    void SystemColor(int role, u8& red, u8& green, u8& blue) override;
    int Metric(int kind) override;
    void NoteUserActivity() override;
    bool HasBattery() override;
    void PowerStatus(bool& charging, bool& onExternalPower, int& percent) override;
    int UiLanguage() override;
    bool IsDoubleSize() override;

    // The cursor resource each kind shows, by the system's version.
    static LPCSTR CursorFor(int kind, DWORD majorVersion);
};
