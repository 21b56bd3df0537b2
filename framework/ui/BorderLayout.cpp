/*
 * Turns the five region slots into child bounds and into the sizes a container reports. Adding and
 * removing children only edits the slot table; layout and measuring read it afresh on each call,
 * so no size is cached between them. Layout works inward from the container's edges in a fixed
 * order, rows before columns, and hands the Center the remainder. Measuring mirrors this: widths
 * add up across the middle band, heights add up over the rows, and the insets go on last.
 */
#include "framework/ui/BorderLayout.h"

#include <algorithm>

#include "framework/ui/Container.h"

namespace {

// Indexed by region, so the order must follow the enum's values. The table has static storage, so
// a pointer into it stays valid however long it is kept.
const int kRegionCodes[kBorderRegionCount] = {kBorderNorth, kBorderSouth, kBorderEast, kBorderWest, kBorderCenter};

}  // namespace

const void* BorderConstraint(BorderRegion region)
{
    return &kRegionCodes[region];
}

BorderLayout::BorderLayout(const int* hgap, const int* vgap, const Insets* insets)
{
    if (hgap)
        m_hgap = *hgap;
    if (vgap)
        m_vgap = *vgap;
    if (insets)
        m_insets = *insets;
}

void BorderLayout::AddLayoutComponent(Component* child, const void* constraint)
{
    if (!constraint)
        return;
    int region = *static_cast<const int*>(constraint);
    // The value indexes m_slots directly, so a code such as -1 or 5 has to stop here.
    if (region < 0 || region >= kBorderRegionCount)
        return;
    m_slots[region] = child;
}

void BorderLayout::RemoveLayoutComponent(Component* child)
{
    // Looks at every slot instead of stopping at the first match, since one child may have been
    // added under two regions. A pointer left behind would be used by the next layout.
    for (Component*& slot : m_slots) {
        if (slot == child)
            slot = nullptr;
    }
}

Insets BorderLayout::Edges(Container& container) const
{
    Insets edges;
    container.GetInsets(edges);
    // Only the layout's own insets are in layout units, so they are converted before being added
    // to the container's.
    edges.top += container.UnitsToPixels(m_insets.top);
    edges.left += container.UnitsToPixels(m_insets.left);
    edges.bottom += container.UnitsToPixels(m_insets.bottom);
    edges.right += container.UnitsToPixels(m_insets.right);
    return edges;
}

void BorderLayout::LayoutContainer(Container& container)
{
    const int h = container.UnitsToPixels(m_hgap);
    const int v = container.UnitsToPixels(m_vgap);
    Insets e = Edges(container);
    Size area;
    container.GetSize(area);
    Size pref;
    // From here on e is a running edge: each placed child widens it by its extent plus one gap.
    // With an area of 200 x 100, no insets, pixel gaps of 4 and a North 20 high, North gets (0, 0,
    // 200, 20) and e.top becomes 24.
    if (Component* north = m_slots[kBorderNorth]) {
        north->GetPreferredSize(pref);
        north->SetBounds(Rect(e.left, e.top, area.width - e.left - e.right, pref.height));
        e.top += pref.height + v;
    }
    // Placed from the bottom up: a South 16 high lands at y = 100 - 0 - 16 = 84 and e.bottom
    // becomes 20.
    if (Component* south = m_slots[kBorderSouth]) {
        south->GetPreferredSize(pref);
        south->SetBounds(Rect(e.left, area.height - e.bottom - pref.height, area.width - e.left - e.right, pref.height));
        e.bottom += pref.height + v;
    }
    // West and East must follow North and South, because their height is what the final e.top and
    // e.bottom leave: 100 - 24 - 20 = 56.
    if (Component* west = m_slots[kBorderWest]) {
        west->GetPreferredSize(pref);
        west->SetBounds(Rect(e.left, e.top, pref.width, area.height - e.top - e.bottom));
        e.left += pref.width + h;
    }
    if (Component* east = m_slots[kBorderEast]) {
        east->GetPreferredSize(pref);
        east->SetBounds(Rect(area.width - e.right - pref.width, e.top, pref.width, area.height - e.top - e.bottom));
        e.right += pref.width + h;
    }
    // The Center is not asked for a size. With a West 30 wide and an East 40 wide, e.left is 34
    // and e.right 44, so it gets (34, 24, 122, 56).
    if (Component* center = m_slots[kBorderCenter])
        center->SetBounds(Rect(e.left, e.top, area.width - e.left - e.right, area.height - e.top - e.bottom));
}

// The minimum and the preferred size differ only in which size of the Center and
// which cross size of the edges they take: the edges always add their preferred
// extent along the axis they stack on.
void BorderLayout::MeasureSize(Container& container, Size& size, Measure measure)
{
    const bool minimum = measure == Measure::Minimum;
    // Gives two results: pref receives the size for the stacking axis, the return value the size
    // across it.
    auto cross = [minimum](Component* child, Size& pref) {
        Size other;
        child->GetPreferredSize(pref);
        if (!minimum)
            return pref;
        child->GetMinimumSize(other);
        return other;
    };
    const int h = container.UnitsToPixels(m_hgap);
    const int v = container.UnitsToPixels(m_vgap);
    int width = 0;
    int height = 0;
    int members = 0;
    if (Component* center = m_slots[kBorderCenter]) {
        Size own;
        if (minimum)
            center->GetMinimumSize(own);
        else
            center->GetPreferredSize(own);
        width = own.width;
        height = own.height;
        members = 1;
    }
    for (BorderRegion region : {kBorderEast, kBorderWest}) {
        if (Component* child = m_slots[region]) {
            Size pref;
            Size other = cross(child, pref);
            width += pref.width;
            height = std::max(height, other.height);
            ++members;
        }
    }
    // Gaps lie between members, so n members have n - 1 of them: 100 + 40 + 30 with a gap of 4 is
    // 178. Without the guard an empty band would add a negative gap.
    if (members > 0)
        width += (members - 1) * h;
    // The middle band counts as one row however many of its members are present.
    int rows = members > 0 ? 1 : 0;
    for (BorderRegion region : {kBorderNorth, kBorderSouth}) {
        if (Component* child = m_slots[region]) {
            Size pref;
            Size other = cross(child, pref);
            height += pref.height;
            // North and South span the whole width, so the wider of them competes with the band
            // instead of adding to it.
            width = std::max(width, other.width);
            ++rows;
        }
    }
    if (rows > 0)
        height += (rows - 1) * v;
    Insets e = Edges(container);
    size = Size(width + e.left + e.right, height + e.top + e.bottom);
}

void BorderLayout::MinimumLayoutSize(Container& container, Size& size)
{
    MeasureSize(container, size, Measure::Minimum);
}

void BorderLayout::PreferredLayoutSize(Container& container, Size& size)
{
    MeasureSize(container, size, Measure::Preferred);
}

void BorderLayout::MaximumLayoutSize(Container& container, Size& size)
{
    const int h = container.UnitsToPixels(m_hgap);
    const int v = container.UnitsToPixels(m_vgap);
    int width = 0;
    int height = 0;
    bool widthBounded = true;
    bool heightBounded = true;
    int members = 0;
    if (Component* center = m_slots[kBorderCenter]) {
        Size most;
        center->GetMaximumSize(most);
        width = most.width;
        height = most.height;
        // A Center extent of -1 means no limit. It has already gone into the sum, where edges of
        // 40 and 30 would turn it into 69, so the flags remember it and the last line answers -1
        // in place of the sum.
        widthBounded = most.width != -1;
        heightBounded = most.height != -1;
        members = 1;
    }
    for (BorderRegion region : {kBorderEast, kBorderWest}) {
        if (Component* child = m_slots[region]) {
            Size pref;
            child->GetPreferredSize(pref);
            width += pref.width;
            ++members;
        }
    }
    if (members > 0)
        width += (members - 1) * h;
    int rows = members > 0 ? 1 : 0;
    for (BorderRegion region : {kBorderNorth, kBorderSouth}) {
        if (Component* child = m_slots[region]) {
            Size pref;
            child->GetPreferredSize(pref);
            height += pref.height;
            ++rows;
        }
    }
    if (rows > 0)
        height += (rows - 1) * v;
    Insets e = Edges(container);
    size = Size(widthBounded ? width + e.left + e.right : -1, heightBounded ? height + e.top + e.bottom : -1);
}
