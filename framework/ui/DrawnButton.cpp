/*
 * Turns mouse events into the pressed look and a final call to Act. The handler added in the
 * constructor keeps the button's tracking and pressed flags: a press starts tracking, drags update
 * the look, and a release ends it.
 */
#include "framework/ui/DrawnButton.h"

#include "framework/Event.h"

DrawnButton::DrawnButton(int id, Component* parent) : Panel(id, parent)
{
    AddHandler(new ButtonMouseTracking(*this), true);
}

void DrawnButton::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Redraw();
}

bool ButtonMouseTracking::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type != EventMouse || !payload || payload->GetKind() != Event::kKindMouse)
        return false;
    MouseEvent* mouse = static_cast<MouseEvent*>(payload);
    // A copy is converted, so the event keeps its own coordinates for whoever handles it next.
    Point p = mouse->position;
    m_button.ScreenToLocal(p);
    Size size;
    m_button.GetSize(size);
    const bool inside = Rect(0, 0, size.width, size.height).Contains(p);
    switch (mouse->phase) {
    case MouseEvent::kPress:
        // A refused press never sets m_tracking, so the drags and release that follow it are
        // passed on as well.
        if (!m_button.m_enabled)
            return false;
        m_button.CaptureMouse();
        m_button.m_tracking = true;
        m_button.m_pressed = true;
        m_button.Redraw();
        return true;
    case MouseEvent::kDrag:
        if (!m_button.m_tracking)
            return false;
        if (inside != m_button.m_pressed) {
            m_button.m_pressed = inside;
            m_button.Redraw();
        }
        return true;
    case MouseEvent::kRelease: {
        m_button.ReleaseMouse();
        if (!m_button.m_tracking)
            return false;
        // A release outside that no drag reported still shows the pressed look:
        // it is taken away here too.
        const bool lookChanges = m_button.m_pressed;
        // The flags are cleared and the redraw asked for before Act, because Act may delete the
        // button and this handler with it; after it only the return is left.
        m_button.m_tracking = false;
        m_button.m_pressed = false;
        if (inside || lookChanges)
            m_button.Redraw();
        if (inside)
            m_button.Act();
        return true;
    }
    default:
        return false;
    }
}
