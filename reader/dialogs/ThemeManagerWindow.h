#pragma once
// The floating View Settings window: the text settings panel over OK, Cancel and
// Apply. Apply hands the panel's values, as one reading format, to its keeper,
// which stores them and tells every open reading view; OK applies and hides;
// Cancel only hides, and every show puts the panel back to the stored values, so a
// cancelled edit never survives. The program's wiring makes it on first use and deletes it at
// shut-down; until then it is only hidden when closed, each hide storing its
// screen position.

#include "framework/EventHandler.h"
#include "framework/ui/Window.h"

class CommandEvent;
class PushButton;
class ReadingFormatKeeper;
class TextSettingsPanel;

class ThemeManagerWindow : public Window, private EventHandler {
public:
    static const WindowDescription kDescription;
    static constexpr int kApplyId = 360;

    // The keeper is borrowed and must outlive the window.
    explicit ThemeManagerWindow(ReadingFormatKeeper& keeper);
    ~ThemeManagerWindow() override;

    // Showing places the window and refreshes the panel; hiding stores the position.
    void SetVisible(bool visible) override;
    // The View Settings command: Show for a window just made, ShowAgain (brought
    // to the front first) for the one made before.
    void Show();
    void ShowAgain();
    // At shut-down, before it is deleted: the preview stops announcing pages and
    // the window is hidden, its position stored.
    void PrepareToClose();
    void GetPreferredSize(Size& size) override;
    void DoLayout() override;

    TextSettingsPanel& Panel() const { return *m_panel; }
    PushButton& OkButton() const { return *m_ok; }
    PushButton& CancelButton() const { return *m_cancel; }
    PushButton& ApplyButton() const { return *m_apply; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool OnCommand(CommandEvent& command);
    void Apply();
    Size ButtonSize();

    ReadingFormatKeeper& m_keeper;
    TextSettingsPanel* m_panel = nullptr;
    PushButton* m_ok = nullptr;
    PushButton* m_cancel = nullptr;
    PushButton* m_apply = nullptr;
};
