/*
 * Places children in rows from left to right, starting a new row when the next child does not fit.
 * The container reports each child through AddLayoutComponent, and the order of those calls is the
 * order in which rows fill. Gaps and insets are kept in layout units and converted to pixels by
 * the container at each use.
 */
#include "framework/ui/FlowLayout.h"

#include <algorithm>

#include "framework/ui/Container.h"

FlowLayout::FlowLayout(const int* hgap, const int* vgap, const Insets* insets)
{
    if (hgap)
        m_hgap = *hgap;
    if (vgap)
        m_vgap = *vgap;
    if (insets)
        m_insets = *insets;
}

void FlowLayout::AddLayoutComponent(Component* child, const void*)
{
    if (child)
        m_children.push_back(child);
}

void FlowLayout::RemoveLayoutComponent(Component* child)
{
    // A child that was never added changes nothing, which matters because Container::Remove calls
    // this before it has looked for the child.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void FlowLayout::LayoutContainer(Container& container)
{
    const int h = container.UnitsToPixels(m_hgap);
    const int v = container.UnitsToPixels(m_vgap);
    Insets e;
    container.GetInsets(e);
    const int left = e.left + container.UnitsToPixels(m_insets.left);
    const int right = e.right + container.UnitsToPixels(m_insets.right);
    const int top = e.top + container.UnitsToPixels(m_insets.top);
    Size area;
    container.GetSize(area);
    const int avail = area.width - left - right;

    // Each child is measured once per pass, so the row breaks and the placement below work from
    // the same sizes.
    std::vector<Size> prefs(m_children.size());
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->GetPreferredSize(prefs[i]);

    int y = top;
    size_t first = 0;
    while (first < m_children.size()) {
        // A first child too wide for the row still makes a row, alone.
        size_t end = first + 1;
        if (prefs[first].width <= avail) {
            // The gap is taken off ahead of the next child. With 100 available, a gap of 5 and
            // widths 40, 30 and 30, 55 remain after the first and 20 after the second, so the
            // third starts a new row.
            int remaining = avail - prefs[first].width - h;
            while (end < m_children.size() && prefs[end].width <= remaining) {
                remaining -= prefs[end].width + h;
                ++end;
            }
        }
        int rowWidth = 0;
        int rowHeight = 0;
        for (size_t i = first; i < end; ++i) {
            rowWidth += prefs[i].width;
            rowHeight = std::max(rowHeight, prefs[i].height);
        }
        // A row holds at least one child, so the count of gaps is never negative. In the example
        // above the row is 40 + 30 + 5 = 75 wide, and centring shifts it by 25 / 2 = 12.
        rowWidth += int(end - first - 1) * h;
        int x = left;
        // A lone child wider than the row makes the shift negative: 120 in 100 starts 10 pixels
        // left of the inset when centred.
        if (m_alignment == kFlowCentre)
            x += (avail - rowWidth) / 2;
        else if (m_alignment == kFlowRight)
            x += avail - rowWidth;
        for (size_t i = first; i < end; ++i) {
            // Children are centred vertically in their row: one 20 high in a row of 30 sits 5
            // pixels down.
            m_children[i]->SetBounds(Rect(x, y + (rowHeight - prefs[i].height) / 2, prefs[i].width, prefs[i].height));
            x += prefs[i].width + h;
        }
        // The container's height is not consulted, so rows that do not fit run on below it.
        y += rowHeight + v;
        first = end;
    }
}

void FlowLayout::MinimumLayoutSize(Container& container, Size& size)
{
    Insets e;
    container.GetInsets(e);
    // The insets alone; the children do not count towards the minimum.
    size = Size(e.left + e.right + container.UnitsToPixels(m_insets.left) + container.UnitsToPixels(m_insets.right),
                e.top + e.bottom + container.UnitsToPixels(m_insets.top) + container.UnitsToPixels(m_insets.bottom));
}

void FlowLayout::PreferredLayoutSize(Container& container, Size& size)
{
    const int h = container.UnitsToPixels(m_hgap);
    int width = 0;
    int height = 0;
    // The preferred size is that of a single row: the widths add up and the tallest child sets the
    // height.
    for (Component* child : m_children) {
        Size pref;
        child->GetPreferredSize(pref);
        width += pref.width;
        height = std::max(height, pref.height);
    }
    // Without this check, size() - 1 would wrap around for an empty list, as size() is unsigned.
    if (!m_children.empty())
        width += int(m_children.size() - 1) * h;
    Insets e;
    container.GetInsets(e);
    // The layout's two insets of an axis are converted together, unlike in the
    // layout itself; a unit size that does not divide evenly can differ by a pixel.
    size = Size(width + container.UnitsToPixels(m_insets.left + m_insets.right) + e.left + e.right,
                height + container.UnitsToPixels(m_insets.top + m_insets.bottom) + e.top + e.bottom);
}

void FlowLayout::MaximumLayoutSize(Container&, Size& size)
{
    size = Size(-1, -1);
}
