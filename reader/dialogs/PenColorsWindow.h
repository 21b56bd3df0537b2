#pragma once
// The floating "Pen Colors" window: one radio button per highlighter pen to make
// it the current pen, a colour button per pen that opens the system colour
// chooser, "Reset Colors" (asked first) and "Done", which Enter and Escape press
// as well, since the current pen's button has the focus once shown. The program's
// wiring makes it on first use and owns it; it is then only hidden and shown again
// until shut-down, each hide storing its screen position. Colour changes live in
// the pen state (written at shut-down) and are announced to every pen listener at
// once.

#include "framework/EventHandler.h"
#include "framework/ui/Window.h"
#include "reader/annotations/PenState.h"

class ColorButton;
class CommandEvent;
class PushButton;
class RadioButton;

class PenColorsWindow : public Window, private EventHandler {
public:
    static const WindowDescription kDescription;
    static constexpr int kPanelId = 350;
    static constexpr int kFirstPenRadioId = 351;
    static constexpr int kFirstColorButtonId = 355;
    static constexpr int kResetId = 15;

    PenColorsWindow();
    ~PenColorsWindow() override;

    // Showing places the window (stored position kept on screen, or centred a third
    // down); hiding stores its position. Both refresh the command states first.
    void SetVisible(bool visible) override;
    // The Pen Colors command: Show for a window just made, ShowAgain (brought to
    // the front first) for the one made before. At shut-down the window is hidden,
    // storing its position, before it is deleted.
    void Show();
    void ShowAgain();

    // Borrowed children, for tests and the platform driver.
    RadioButton& PenButton(int pen) const { return *m_radios[pen]; }
    ColorButton& ColorButtonOf(int pen) const { return *m_colors[pen]; }
    PushButton& ResetButton() const { return *m_reset; }
    PushButton& DoneButton() const { return *m_done; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(CommandEvent& command);
    bool OnUpdateCommand(CommandEvent& command);
    void ChooseColor(int pen);
    void ShowPenColors();

    RadioButton* m_radios[kPenCount] = {};
    ColorButton* m_colors[kPenCount] = {};
    PushButton* m_reset = nullptr;
    PushButton* m_done = nullptr;
};
