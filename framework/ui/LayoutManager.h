#pragma once
// What a Container asks of the object that places its children: it is told of
// the children as they are added and removed (the constraint's meaning is its
// own), sets their bounds when asked and says what size the container wants. It
// only refers to the children; the container owns them.

#include "framework/Geometry.h"

class Component;
class Container;

class LayoutManager {
public:
    virtual ~LayoutManager() = default;
    // The constraint is borrowed and may be null.
    virtual void AddLayoutComponent(Component* child, const void* constraint) = 0;
    virtual void RemoveLayoutComponent(Component* child) = 0;
    virtual void LayoutContainer(Container& container) = 0;
    virtual void MinimumLayoutSize(Container& container, Size& size) = 0;
    virtual void PreferredLayoutSize(Container& container, Size& size) = 0;
    // -1 for a side that is unbounded.
    virtual void MaximumLayoutSize(Container& container, Size& size) = 0;
};
