/*
 * Lays out a row of equal cells from a three-slot table that adding and removing children keep up
 * to date. Cell measures the filled slots anew on each call, and layout and preferred size both
 * start from it, so they agree on the cell. The minimum equals the preferred size.
 */
#include "framework/ui/ButtonRowLayout.h"

#include <algorithm>

#include "framework/ui/Container.h"

namespace {

const int kSlotCodes[kButtonRowSlotCount] = {kButtonRowSlot0, kButtonRowSlot1, kButtonRowSlot2};

}  // namespace

const void* ButtonRowConstraint(ButtonRowSlot slot)
{
    return &kSlotCodes[slot];
}

void ButtonRowLayout::AddLayoutComponent(Component* child, const void* constraint)
{
    if (!constraint)
        return;
    int slot = *static_cast<const int*>(constraint);
    if (slot < 0 || slot >= kButtonRowSlotCount)
        return;
    m_slots[slot] = child;
}

void ButtonRowLayout::RemoveLayoutComponent(Component* child)
{
    for (Component*& slot : m_slots) {
        if (slot == child)
            slot = nullptr;
    }
}

Size ButtonRowLayout::Cell(int& filled) const
{
    Size cell;
    // With no slot filled the cell stays 0 x 0.
    filled = 0;
    for (Component* child : m_slots) {
        if (!child)
            continue;
        Size pref;
        child->GetPreferredSize(pref);
        cell.width = std::max(cell.width, pref.width);
        cell.height = std::max(cell.height, pref.height);
        ++filled;
    }
    return cell;
}

void ButtonRowLayout::LayoutContainer(Container& container)
{
    int filled;
    const Size cell = Cell(filled);
    const int gap = container.UnitsToPixels(m_gap);
    Insets e;
    container.GetInsets(e);
    Size area;
    container.GetSize(area);
    // x moves left only past a filled slot. In an area 300 wide without insets, cells of 70 with a
    // gap of 8 go to 230, 152 and 74; if slot 1 is empty, slot 0 goes to 152.
    int x = area.width - e.right - cell.width;
    for (int slot = kButtonRowSlotCount - 1; slot >= 0; --slot) {
        if (Component* child = m_slots[slot]) {
            child->SetBounds(Rect(x, e.top, cell.width, cell.height));
            x -= cell.width + gap;
        }
    }
}

void ButtonRowLayout::PreferredLayoutSize(Container& container, Size& size)
{
    int filled;
    const Size cell = Cell(filled);
    const int gap = container.UnitsToPixels(m_gap);
    Insets e;
    container.GetInsets(e);
    // The last cell's gap is taken back: 3 * (70 + 8) - 8 = 226. For an empty row the formula
    // would give -8.
    size = filled > 0 ? Size(filled * (cell.width + gap) - gap, cell.height) : Size(0, 0);
    size.width += e.left + e.right;
    size.height += e.top + e.bottom;
}

void ButtonRowLayout::MinimumLayoutSize(Container& container, Size& size)
{
    PreferredLayoutSize(container, size);
}

void ButtonRowLayout::MaximumLayoutSize(Container& container, Size& size)
{
    PreferredLayoutSize(container, size);
    size.width = -1;
}
