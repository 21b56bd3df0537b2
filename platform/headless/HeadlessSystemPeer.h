#pragma once
// The headless SystemPeer: a stateless peer over one process-wide state that tests
// set (clock, work area, language, colours, power) and read back (cursor, beeps,
// shell requests, colour-chooser calls). Nothing here reads a real clock.

#include <string>
#include <vector>

#include "framework/SystemPeer.h"
#include "framework/Geometry.h"

struct HeadlessRgb {
    u8 red = 0;
    u8 green = 0;
    u8 blue = 0;
};

struct HeadlessSystemState {
    int platformKind = 3;
    Rect workArea{0, 0, 1024, 738};
    // The screen a full-screen window covers, and what a window's frame, caption and
    // menu bar add to its client size outside full screen (as a sizable window with
    // a menu bar has them on Windows).
    Size screen{1024, 768};
    Size frameExtra{8, 46};
    u32 tickCount = 0;
    u32 doubleClickTime = 500;
    int uiLanguage = 1;
    HeadlessRgb windowText{0, 0, 0};
    HeadlessRgb window{255, 255, 255};
    HeadlessRgb highlightText{255, 255, 255};
    HeadlessRgb highlight{0, 0, 128};
    HeadlessRgb buttonFace{192, 192, 192};
    HeadlessRgb buttonShadow{128, 128, 128};
    bool hasBattery = false;
    bool charging = false;
    bool onExternalPower = true;
    int batteryPercent = 255;
    // A key or a mouse button waiting, as a test sets it.
    bool inputWaiting = false;
    // The colour chooser's scripted outcome.
    bool chooseColorConfirms = false;
    HeadlessRgb chooseColorAnswer;

    // What the program asked for.
    int cursor = 0;
    int beeps = 0;
    int activityNotes = 0;
    std::vector<std::u16string> shellRequests;
    std::vector<std::u16string> chooseColorTitles;
};

// The state every headless system peer reads and writes.
HeadlessSystemState& HeadlessSystem();
// Back to the defaults above.
void HeadlessSystemReset();

class HeadlessSystemPeer final : public SystemPeer {
public:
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
};
