/*
 * Answers the framework's system queries from one shared HeadlessSystemState and records there
 * what the program asks for. The peers have no fields of their own, so a value a test changes
 * shows at the next call on whichever peer. A reset assigns over the same object, so references
 * got from HeadlessSystem stay valid.
 */
#include "platform/headless/HeadlessSystemPeer.h"

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/SystemServices.h"

HeadlessSystemState& HeadlessSystem()
{
    static HeadlessSystemState state;
    return state;
}

void HeadlessSystemReset()
{
    HeadlessSystem() = HeadlessSystemState();
}

SystemPeer* CreateSystemPeer()
{
    return new HeadlessSystemPeer();
}

int HeadlessSystemPeer::PlatformKind()
{
    return HeadlessSystem().platformKind;
}

Rect& HeadlessSystemPeer::WorkArea(Rect& area)
{
    area.Assign(HeadlessSystem().workArea);
    return area;
}

// Stores the cursor that would show, not the kind asked for: a kind out of range and
// kCursorInherit both read back as kCursorArrow.
void HeadlessSystemPeer::SetCursor(int kind)
{
    // Kinds without a cursor of their own show the arrow.
    HeadlessSystem().cursor = (kind < kCursorArrow || kind > kCursorHand || kind == kCursorInherit) ? kCursorArrow : kind;
}

void HeadlessSystemPeer::Beep()
{
    ++HeadlessSystem().beeps;
}

bool HeadlessSystemPeer::ChooseColor(const String& title, const Color& initial, Color& chosen, Component*)
{
    HeadlessSystemState& state = HeadlessSystem();
    // The title is recorded before the outcome is chosen, so cancelled calls are listed too.
    state.chooseColorTitles.emplace_back(title.Data(), title.Length());
    if (!state.chooseColorConfirms) {
        // A cancel still writes chosen, so a caller that ignores the result keeps its initial
        // colour.
        chosen.Assign(initial);
        return false;
    }
    chosen.Set(state.chooseColorAnswer.red, state.chooseColorAnswer.green, state.chooseColorAnswer.blue);
    return true;
}

bool HeadlessSystemPeer::OpenWithShell(const String& text)
{
    HeadlessSystem().shellRequests.emplace_back(text.Data(), text.Length());
    // Nothing is opened: the request is recorded and reported as a success.
    return true;
}

bool HeadlessSystemPeer::InputWaiting()
{
    return HeadlessSystem().inputWaiting;
}

u32 HeadlessSystemPeer::TickCount()
{
    return HeadlessSystem().tickCount;
}

u32 HeadlessSystemPeer::DoubleClickTime()
{
    return HeadlessSystem().doubleClickTime;
}

void HeadlessSystemPeer::SystemColor(int role, u8& red, u8& green, u8& blue)
{
    const HeadlessSystemState& state = HeadlessSystem();
    // Black by its member defaults, which is what an unknown role answers.
    HeadlessRgb rgb;
    switch (role) {
    case kColorWindowText:
        rgb = state.windowText;
        break;
    case kColorWindow:
        rgb = state.window;
        break;
    case kColorHighlightText:
        rgb = state.highlightText;
        break;
    case kColorHighlight:
        rgb = state.highlight;
        break;
    case kColorWindowTint:
    case kColorHighlightTint: {
        // A tint mixes the window colour, channel by channel, with the text or the highlight
        // colour. With the default state, the red of kColorWindowTint is blended from 255 and 0.
        const HeadlessRgb& other = role == kColorWindowTint ? state.windowText : state.highlight;
        rgb.red = BlendSystemColorChannel(state.window.red, other.red);
        rgb.green = BlendSystemColorChannel(state.window.green, other.green);
        rgb.blue = BlendSystemColorChannel(state.window.blue, other.blue);
        break;
    }
    case kColorButtonFace:
        rgb = state.buttonFace;
        break;
    case kColorButtonShadow:
        rgb = state.buttonShadow;
        break;
    default:
        break;
    }
    red = rgb.red;
    green = rgb.green;
    blue = rgb.blue;
}

int HeadlessSystemPeer::Metric(int kind)
{
    return kind == 0 ? 1 : 0;
}

void HeadlessSystemPeer::NoteUserActivity()
{
    ++HeadlessSystem().activityNotes;
}

bool HeadlessSystemPeer::HasBattery()
{
    return HeadlessSystem().hasBattery;
}

void HeadlessSystemPeer::PowerStatus(bool& charging, bool& onExternalPower, int& percent)
{
    const HeadlessSystemState& state = HeadlessSystem();
    // The three values go out as the state holds them, with no look at hasBattery and no range
    // check, so the default percent of 255 reaches the caller as it is.
    charging = state.charging;
    onExternalPower = state.onExternalPower;
    percent = state.batteryPercent;
}

int HeadlessSystemPeer::UiLanguage()
{
    return HeadlessSystem().uiLanguage;
}

bool HeadlessSystemPeer::IsDoubleSize()
{
    return false;
}
