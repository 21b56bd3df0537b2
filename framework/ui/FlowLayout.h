#pragma once
// Lays the children out at their preferred sizes in rows, left to right in the
// order added, starting a new row at the first child that does not fit what is
// left of the current one; each row is aligned left, centred or right and its
// members are centred vertically in it.

#include <vector>

#include "framework/ui/LayoutManager.h"

enum FlowAlignment : int {
    kFlowLeft = 0,
    kFlowCentre = 1,
    kFlowRight = 2,
};

class FlowLayout : public LayoutManager {
public:
    // Left aligned, gaps 2 and 2 layout units, no insets.
    FlowLayout() = default;
    // A null pointer keeps that default; the values are copied.
    FlowLayout(const int* hgap, const int* vgap, const Insets* insets);

    void SetAlignment(int alignment) { m_alignment = alignment; }

    // The constraint is not used.
    void AddLayoutComponent(Component* child, const void* constraint) override;
    void RemoveLayoutComponent(Component* child) override;
    void LayoutContainer(Container& container) override;
    // The insets alone: a flow can always wrap narrower.
    void MinimumLayoutSize(Container& container, Size& size) override;
    // Every child in one row.
    void PreferredLayoutSize(Container& container, Size& size) override;
    void MaximumLayoutSize(Container& container, Size& size) override;

private:
    int m_alignment = kFlowLeft;
    int m_hgap = 2;
    int m_vgap = 2;
    Insets m_insets;
    std::vector<Component*> m_children;
};
