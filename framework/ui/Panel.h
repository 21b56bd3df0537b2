#pragma once
// The container the framework draws itself, on an empty platform panel: it paints
// its background (colour or texture) and whatever its subclasses add. Panels do
// not take the keyboard focus unless a subclass says so.

#include "framework/ui/Container.h"

class Panel : public Container {
public:
    Panel(int id, Component* parent);
};
