#pragma once
// The container the framework draws itself, on an empty platform panel: it paints
// its background (colour or texture) and whatever its subclasses add. Panels do
// not take the keyboard focus unless a subclass says so.

#include "framework/ui/Container.h"

class Panel : public Container {
public:
    Panel(int id, Component* parent);

    // The platform draws nothing of a panel, so a change of state would not show
    // until something else drew it again: a change redraws it at once.
    void SetEnabled(bool enabled) override;

protected:
    // Draw(false), then Invalidate: into the back buffer, then onto the screen.
    void Redraw();
};
