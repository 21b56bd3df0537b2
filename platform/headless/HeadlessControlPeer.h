#pragma once
// The headless peer of the native controls (every kind but the two panels): it
// keeps what the native element would keep (text, items and selection, range and
// position, check state, text selection, input limits) and answers each property
// code only for the kinds that know it, with the side effects of the real
// controls: a list box reports a selection set from the program at once, a click
// acts only on an enabled button, an automatic check box or radio button changes
// its own state first, a scroll bar with an empty range stays disabled. Preferred
// sizes are ControlNaturalSize over fixed headless text metrics.
//
// The functions at the end play the user: they act only on a shown, enabled
// control and send what the platform's window procedures send.

#include <string>
#include <vector>

#include "platform/headless/HeadlessComponentPeer.h"
#include "platform/headless/HeadlessControlDrivers.h"

class String;
class Window;

class HeadlessControlPeer final : public HeadlessComponentPeer {
public:
    // The headless UI font: every character is this wide, every line this high.
    static constexpr int kCharWidth = kAverageCharWidth;
    static constexpr int kLineHeight = 13;
    static constexpr int kScrollBarWidth = 16;  // the system's vertical bar width
    static constexpr int kMenuBarHeight = 19;
    // What a font list holds when it is made, sorted.
    static const std::vector<std::u16string>& InstalledFamilies();

    HeadlessControlPeer(int id, int kind, Component* owner, Component* parent);

    void SetEnabled(bool enabled) override;
    void PreferredSize(Size& size) override;
    bool Property(int code, void* argument) override;

    // What tests read back.
    int SelectedIndex() const { return m_state.selectedIndex; }
    int CheckState() const { return m_state.checkState; }  // 0, 1 checked, 2 mixed
    int Minimum() const { return m_state.minimum; }
    int Maximum() const { return m_state.maximum; }
    int Value() const { return m_state.value; }
    int PageSize() const { return m_state.pageSize; }
    int LineStep() const { return m_state.lineStep; }
    int PageStep() const { return m_state.pageStep; }
    bool IsDefaultButton() const { return m_state.isDefault; }
    bool IsNumericField() const { return m_state.numeric; }
    int MaxLength() const { return m_state.maxLength; }
    int InputKind() const { return m_state.inputKind; }
    bool IsRealized() const { return m_state.realized; }
    bool IsVerticalBar() const { return m_state.vertical; }
    // Drawing of a list box is off from AddItem until EndAdding.
    bool IsRedrawSuspended() const { return m_state.redrawSuspended; }
    // The icon resource a realized icon button shows, and whether it could be loaded.
    int IconResource() const { return m_state.iconResource; }
    bool IconLoaded() const { return m_state.iconLoaded; }
    int Clicks() const { return m_state.clicks; }

    // The user's actions; each answers false when the control cannot take it.
    bool UserClick();
    bool UserChoose(int index, bool doubleClick);
    bool UserType(const String& text);
    bool UserScroll(int code, int trackPosition);
    bool UserMoveSlider(int value);

private:
    // What the driver of the peer's kind acts on.
    HeadlessControl Control();
    bool Usable();
    void SendCommand();
    void SendListCommand(int doubleClick, int index);

    const HeadlessControlDriver& m_driver;
    HeadlessControlState m_state;
};

// The control peer behind a component, or null.
HeadlessControlPeer* HeadlessControlPeerOf(Component& control);

// The user clicks a push button, icon button, check box or radio button: it acts
// like the platform's click, and the command goes to the containing panel (or, on
// a top-level window, to the focused control).
bool HeadlessClick(Component& control);
// The user picks a row of a list box or drop-down list; a double click on a list
// box reports double click 1, then 0.
bool HeadlessChoose(Component& list, int index, bool doubleClick = false);
// The user replaces the text of a text field or text view by typing it: a numeric
// field refuses anything but digits, a maximum length cuts the text.
bool HeadlessType(Component& field, const String& text);
// The user clicks a scroll bar's arrow or track (ScrollCommandEvent codes 0 to 3)
// or drops its thumb at the position (code 4).
bool HeadlessScroll(Component& bar, int code, int trackPosition = 0);
// The user drags a slider to the value.
bool HeadlessMoveSlider(Component& slider, int value);
// The user presses Alt with the key in the window: as on Windows, the first shown
// and enabled button, check box, radio button or label after the focused control
// whose text marks that access key acts. A button is clicked; a label hands the
// focus to the next tab stop after it. False when no control marks the key.
bool HeadlessPressAccessKey(Window& window, char16_t key);
