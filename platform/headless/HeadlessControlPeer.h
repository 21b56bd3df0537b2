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
    int SelectedIndex() const { return m_selectedIndex; }
    int CheckState() const { return m_checkState; }  // 0, 1 checked, 2 mixed
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Value() const { return m_value; }
    int PageSize() const { return m_pageSize; }
    int LineStep() const { return m_lineStep; }
    int PageStep() const { return m_pageStep; }
    bool IsDefaultButton() const { return m_default; }
    bool IsNumericField() const { return m_numeric; }
    int MaxLength() const { return m_maxLength; }
    int InputKind() const { return m_inputKind; }
    bool IsRealized() const { return m_realized; }
    bool IsVerticalBar() const { return m_vertical; }
    // Drawing of a list box is off from AddItem until EndAdding.
    bool IsRedrawSuspended() const { return m_redrawSuspended; }
    // The icon resource a realized icon button shows, and whether it could be loaded.
    int IconResource() const { return m_iconResource; }
    bool IconLoaded() const { return m_iconLoaded; }
    int Clicks() const { return m_clicks; }

    // The user's actions; each answers false when the control cannot take it.
    bool UserClick();
    bool UserChoose(int index, bool doubleClick);
    bool UserType(const String& text);
    bool UserScroll(int code, int trackPosition);
    bool UserMoveSlider(int value);

private:
    // The drivers behind Property, one per kind of control (HeadlessControlDrivers.cpp).
    // Each answers the codes its kind knows and false for the others; every kind
    // knows Realize and its text.
    bool TextProperty(int code, void* argument);
    bool PushButtonProperty(int code, void* argument);
    bool CheckableProperty(int code, void* argument);
    bool EditProperty(int code, void* argument);
    bool ItemsProperty(int code, void* argument);
    bool ListBoxProperty(int code, void* argument);
    bool DropDownProperty(int code, void* argument);
    bool RangeProperty(int code, void* argument);
    bool ScrollBarProperty(int code, void* argument);
    void RealizeIcon();

    bool Usable();
    void ClampValue();
    void SendCommand();
    void SendListCommand(int doubleClick, int index);
    void SetTextUnits(const std::u16string& text);

    bool m_realized = false;
    bool m_vertical = false;
    int m_selectedIndex = -1;
    int m_checkState = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_pageSize = 10;
    int m_value = 0;
    int m_lineStep = 0;
    int m_pageStep = 0;
    bool m_default = false;
    bool m_cancel = false;
    bool m_numeric = false;
    int m_inputKind = 0;
    int m_maxLength = -1;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
    bool m_redrawSuspended = false;
    int m_iconResource = 0;
    bool m_iconLoaded = false;
    int m_clicks = 0;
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
