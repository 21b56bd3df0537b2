#pragma once
// The row of up to three equal buttons at the foot of a dialog: every filled slot
// gets the largest preferred width and height among them, and the row is packed
// against the right inset from slot 2 leftwards, so empty slots leave no hole.

#include "framework/ui/LayoutManager.h"

enum ButtonRowSlot : int {
    kButtonRowSlot0 = 0,
    kButtonRowSlot1 = 1,
    kButtonRowSlot2 = 2,
    kButtonRowSlotCount = 3,
};

// The constraint objects handed to Container::Add, one per slot code.
const void* ButtonRowConstraint(ButtonRowSlot slot);

class ButtonRowLayout : public LayoutManager {
public:
    // Gap 5 layout units, no children.
    ButtonRowLayout() = default;

    // The constraint names a slot; a later child for a slot replaces the earlier
    // one. A null or unknown constraint places the child nowhere.
    void AddLayoutComponent(Component* child, const void* constraint) override;
    void RemoveLayoutComponent(Component* child) override;
    void LayoutContainer(Container& container) override;
    void MinimumLayoutSize(Container& container, Size& size) override;
    void PreferredLayoutSize(Container& container, Size& size) override;
    // Unbounded across, the preferred height down.
    void MaximumLayoutSize(Container& container, Size& size) override;

private:
    // The largest preferred size over the filled slots, and how many are filled.
    Size Cell(int& filled) const;

    int m_gap = 5;
    Component* m_slots[kButtonRowSlotCount] = {};
};
