#pragma once
// Places up to five children around a centre: North and South span the width at
// their preferred heights, West and East fill the height between them at their
// preferred widths, and the Center takes what is left. Nothing is clamped: a
// container smaller than its edges gives the Center a negative size.

#include "framework/ui/LayoutManager.h"

enum BorderRegion : int {
    kBorderNorth = 0,
    kBorderSouth = 1,
    kBorderEast = 2,
    kBorderWest = 3,
    kBorderCenter = 4,
    kBorderRegionCount = 5,
};

// The constraint objects handed to Container::Add, one per region code.
const void* BorderConstraint(BorderRegion region);

class BorderLayout : public LayoutManager {
public:
    // Gaps 2 and 2 layout units, no insets.
    BorderLayout() = default;
    // A null pointer keeps that default; the values are copied.
    BorderLayout(const int* hgap, const int* vgap, const Insets* insets);

    // The constraint names a region; a later child for a region replaces the earlier
    // one, which stays in the container unplaced. A null or unknown constraint
    // places the child nowhere.
    void AddLayoutComponent(Component* child, const void* constraint) override;
    void RemoveLayoutComponent(Component* child) override;
    void LayoutContainer(Container& container) override;
    void MinimumLayoutSize(Container& container, Size& size) override;
    void PreferredLayoutSize(Container& container, Size& size) override;
    void MaximumLayoutSize(Container& container, Size& size) override;

    // Borrowed; null for an empty region.
    Component* ChildIn(BorderRegion region) const { return m_slots[region]; }

private:
    enum class Measure { Minimum, Preferred };
    void MeasureSize(Container& container, Size& size, Measure measure);
    // The container's insets plus the layout's own, in pixels.
    Insets Edges(Container& container) const;

    int m_hgap = 2;
    int m_vgap = 2;
    Insets m_insets;
    Component* m_slots[kBorderRegionCount] = {};
};
