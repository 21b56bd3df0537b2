/*
 * Keeps one process-wide pen state behind free functions. Queries and changes of the pens first
 * call LoadPenSettings, which does its work only while the loaded flag is down, so callers need no
 * set-up step. Colour changes are posted to the listeners, and a change of the current pen goes
 * straight to the one registered window. SavePenSettings writes the values out and lowers the
 * flag, which makes the next query read the store again.
 */
#include "reader/annotations/PenState.h"

#include <algorithm>
#include <vector>

#include "foundation/String.h"
#include "framework/CommandTarget.h"
#include "framework/Settings.h"
#include "framework/SettingsStore.h"

namespace {

const UniChar kCurrentPenKey[] = u"HighlightWindow.CurrentPen";
const UniChar* const kPenKeys[kPenCount] = {u"HighlightWindow.Pen1", u"HighlightWindow.Pen2",
                                            u"HighlightWindow.Pen3", u"HighlightWindow.Pen4"};

// Written to the store for absent keys and used again when a stored colour is unreadable or the
// pens are reset; the initial colours in PenState repeat these values and have to change with
// them.
constexpr u8 kDefaultColors[kPenCount][3] = {{255, 0, 255}, {255, 255, 0}, {0, 255, 255}, {0, 0, 255}};
constexpr u32 kColorBytes = 3;

struct PenState {
    Color colors[kPenCount] = {Color(255, 0, 255), Color(255, 255, 0), Color(0, 255, 255), Color(0, 0, 255)};
    int currentPen = 0;
    bool loaded = false;
    std::vector<CommandTarget*> listeners;  // newest first
    CommandTarget* window = nullptr;
};

PenState& State()
{
    static PenState state;
    return state;
}

// Brings an index into the array's range: -1 becomes 0 and 7 becomes 3.
int ClampIndex(int index)
{
    return index < 0 ? 0 : (index >= kPenCount ? kPenCount - 1 : index);
}

// The settings facade copies as many bytes as the buffer takes and does not tell
// the stored length, so the value is read twice over differently filled buffers:
// it holds exactly three bytes when those three agree and the fourth byte was left
// as each buffer had it.
bool ReadColor(const String& key, Color& color)
{
    // The fourth byte is a probe for length. A stored value of two bytes leaves the third as 0 in
    // one buffer and 0xFF in the other, so the loop rejects it; a value of four or more overwrites
    // the fourth in both, so the probe agrees and is rejected below.
    u8 zeros[kColorBytes + 1] = {0, 0, 0, 0};
    u8 ones[kColorBytes + 1] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (!Settings::GetBytes(key, kSettingTagBytes, zeros, sizeof zeros) ||
        !Settings::GetBytes(key, kSettingTagBytes, ones, sizeof ones))
        return false;
    for (u32 i = 0; i < kColorBytes; ++i) {
        if (zeros[i] != ones[i])
            return false;
    }
    if (zeros[kColorBytes] == ones[kColorBytes])
        return false;
    // Reached only for a value of exactly three bytes; on the false returns above, color keeps
    // what it held and the caller supplies the default.
    color.Set(zeros[0], zeros[1], zeros[2]);
    return true;
}

void WriteColor(const String& key, const Color& color)
{
    const u8 bytes[kColorBytes] = {color.red, color.green, color.blue};
    Settings::SetBytes(key, kSettingTagBytes, bytes, kColorBytes);
}

// Posted, so a listener that goes away in its handler cannot upset the walk.
void TellListeners()
{
    for (CommandTarget* view : State().listeners)
        view->PostEvent(EventPenColorsChanged, nullptr, kPostNormal);
}

}  // namespace

void LoadPenSettings()
{
    PenState& state = State();
    if (state.loaded)
        return;
    // Raised before the settings calls, so a pen query made while they run returns at once instead
    // of starting a second load.
    state.loaded = true;
    Settings::SetIntIfAbsent(String(kCurrentPenKey), 0);
    for (int pen = 0; pen < kPenCount; ++pen)
        Settings::SetBytesIfAbsent(String(kPenKeys[pen]), kSettingTagBytes, kDefaultColors[pen], kColorBytes);

    int current = 0;
    if (Settings::GetInt(String(kCurrentPenKey), current) && current >= 0 && current < kPenCount)
        state.currentPen = current;
    else
        state.currentPen = 0;
    // Each pen falls back alone: one bad stored colour does not disturb the other three.
    for (int pen = 0; pen < kPenCount; ++pen) {
        if (!ReadColor(String(kPenKeys[pen]), state.colors[pen]))
            state.colors[pen].Set(kDefaultColors[pen][0], kDefaultColors[pen][1], kDefaultColors[pen][2]);
    }
}

int GetCurrentPen()
{
    LoadPenSettings();
    return State().currentPen;
}

void SetCurrentPen(int index)
{
    LoadPenSettings();
    PenState& state = State();
    state.currentPen = ClampIndex(index);
    // Sent even when the index is the one already current, and after the new pen is stored, so a
    // handler that asks for the current pen gets the new one.
    if (state.window)
        state.window->HandleEvent(EventRefreshCommands, nullptr);
}

const Color& GetPenColor(int index)
{
    LoadPenSettings();
    // The reference points into the shared state, so a later SetPenColor, reset or save shows
    // through it; a caller that needs the old colour has to copy it.
    return State().colors[ClampIndex(index)];
}

void SetPenColor(int index, const Color& color)
{
    LoadPenSettings();
    State().colors[ClampIndex(index)].Assign(color);
    TellListeners();
}

void ResetPenColors()
{
    LoadPenSettings();
    for (int pen = 0; pen < kPenCount; ++pen)
        State().colors[pen].Set(kDefaultColors[pen][0], kDefaultColors[pen][1], kDefaultColors[pen][2]);
    TellListeners();
}

bool PenColorsAreDefault()
{
    LoadPenSettings();
    for (int pen = 0; pen < kPenCount; ++pen) {
        const Color& color = State().colors[pen];
        if (color.red != kDefaultColors[pen][0] || color.green != kDefaultColors[pen][1] ||
            color.blue != kDefaultColors[pen][2])
            return false;
    }
    return true;
}

void AddPenListener(CommandTarget* view)
{
    std::vector<CommandTarget*>& listeners = State().listeners;
    if (!view || std::find(listeners.begin(), listeners.end(), view) != listeners.end())
        return;
    listeners.insert(listeners.begin(), view);
}

void RemovePenListener(CommandTarget* view)
{
    std::vector<CommandTarget*>& listeners = State().listeners;
    const auto found = std::find(listeners.begin(), listeners.end(), view);
    if (found != listeners.end())
        listeners.erase(found);
}

int GetPenListenerCount()
{
    return int(State().listeners.size());
}

void SetPenColorsWindow(CommandTarget* window)
{
    State().window = window;
}

void SavePenSettings()
{
    PenState& state = State();
    // Listeners and window are dropped before anything else, so nothing below can reach a view
    // that is already gone.
    state.listeners.clear();
    state.window = nullptr;
    // Without this load, a run that never asked for a pen would write the built-in defaults over
    // the user's stored colours.
    LoadPenSettings();
    Settings::SetInt(String(kCurrentPenKey), state.currentPen);
    for (int pen = 0; pen < kPenCount; ++pen)
        WriteColor(String(kPenKeys[pen]), state.colors[pen]);
    for (int pen = 0; pen < kPenCount; ++pen)
        state.colors[pen].Set(kDefaultColors[pen][0], kDefaultColors[pen][1], kDefaultColors[pen][2]);
    state.currentPen = 0;
    state.loaded = false;
}
