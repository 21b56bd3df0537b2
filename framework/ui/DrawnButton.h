#pragma once
// The framework-drawn controls that follow the mouse as every drawn control does:
// a press captures the mouse and shows the pressed look, dragging out removes it
// and dragging back in restores it, and releasing inside acts. Their enabled state
// is their own flag; the platform panel under them stays enabled.

#include "framework/ui/Panel.h"

class DrawnButton : public Panel {
public:
    bool IsEnabled() override { return m_enabled; }
    // Redraws when the state changes.
    void SetEnabled(bool enabled) override;

    bool IsTracking() const { return m_tracking; }
    // While tracking: whether the pointer is inside, which shows the pressed look.
    bool IsPressed() const { return m_pressed; }
    bool ShowsPressed() const { return m_tracking && m_pressed; }

protected:
    // Adds the mouse handler, owned.
    DrawnButton(int id, Component* parent);
    // What a release inside does. It may delete the control: nothing touches it
    // afterwards.
    virtual void Act() = 0;

private:
    friend class ButtonMouseTracking;

    bool m_enabled = true;
    bool m_tracking = false;
    bool m_pressed = false;
};

// The mouse handling shared by the drawn buttons and the hyperlink label.
class ButtonMouseTracking : public EventHandler {
public:
    explicit ButtonMouseTracking(DrawnButton& button) : m_button(button) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    DrawnButton& m_button;
};
