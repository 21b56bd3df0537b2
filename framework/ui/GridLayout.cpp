/*
 * Turns the children's preferred sizes into a table of column widths and row heights, then sums
 * that table to answer a size request or walks it to set bounds. Measure fills a fresh Grid on
 * each call, so no sizes are kept between layouts. What lasts is the list of cells, and a child's
 * position in it decides its row and column. Gaps and insets are stored in layout units and
 * converted to pixels through the container each time they are used.
 */
#include "framework/ui/GridLayout.h"

#include <algorithm>

#include "framework/ui/Container.h"

namespace {

// Where a child of size extent goes in a cell at start of length span.
void Place(int alignment, int start, int span, int extent, int& at, int& length)
{
    // With start 10, span 100 and extent 40, centre gives 40 and end gives 70. A child larger than
    // its cell is not clipped: centred it sticks out on both sides, end aligned it begins before
    // the cell. Other values, fill among them, take the whole span.
    switch (alignment) {
    case kGridStart:
        at = start;
        length = extent;
        break;
    case kGridCentre:
        at = start + (span - extent) / 2;
        length = extent;
        break;
    case kGridEnd:
        at = start + span - extent;
        length = extent;
        break;
    default:
        at = start;
        length = span;
        break;
    }
}

}  // namespace

GridLayout::GridLayout(int rows, int columns) : m_rows(rows), m_columns(columns) {}

GridLayout::GridLayout(int rows, int columns, const int* hgap, const int* vgap, const Insets* insets)
    : m_rows(rows), m_columns(columns)
{
    if (hgap)
        m_hgap = *hgap;
    if (vgap)
        m_vgap = *vgap;
    if (insets)
        m_insets = *insets;
}

void GridLayout::AddLayoutComponent(Component* child, const void* constraint)
{
    if (!child)
        return;
    Cell cell;
    cell.child = child;
    if (constraint)
        cell.alignment = *static_cast<const GridCellAlignment*>(constraint);
    m_cells.push_back(cell);
}

void GridLayout::RemoveLayoutComponent(Component* child)
{
    // Removing a cell moves the later children up one place, so they may change row and column at
    // the next layout.
    m_cells.erase(std::remove_if(m_cells.begin(), m_cells.end(), [child](const Cell& cell) { return cell.child == child; }),
                  m_cells.end());
}

void GridLayout::Measure(Grid& grid) const
{
    const int n = int(m_cells.size());
    if (m_rows > 0) {
        grid.rows = m_rows;
        // Rounded up so that every child has a cell: 7 children in 3 rows give (7 + 2) / 3 = 3
        // columns. The row count stays as asked even if the last rows are empty, and with no
        // children there are 0 columns.
        grid.columns = (n + m_rows - 1) / m_rows;
    } else if (m_columns > 0) {
        grid.columns = m_columns;
        grid.rows = (n + m_columns - 1) / m_columns;
    } else {
        grid.rows = n;
        grid.columns = 1;
    }
    grid.prefs.assign(size_t(n), Size());
    grid.widths.assign(size_t(grid.columns), 0);
    grid.heights.assign(size_t(grid.rows), 0);
    for (int i = 0; i < n; ++i) {
        m_cells[size_t(i)].child->GetPreferredSize(grid.prefs[size_t(i)]);
        // Filling goes row by row even when the row count was the one given; in 3 columns child 4
        // lands in column 1 of row 1.
        const size_t column = size_t(i % grid.columns);
        const size_t row = size_t(i / grid.columns);
        grid.widths[column] = std::max(grid.widths[column], grid.prefs[size_t(i)].width);
        grid.heights[row] = std::max(grid.heights[row], grid.prefs[size_t(i)].height);
    }
}

Insets GridLayout::Edges(Container& container) const
{
    Insets edges;
    // The container's own insets come first, and the layout's are added to them in pixels.
    container.GetInsets(edges);
    edges.top += container.UnitsToPixels(m_insets.top);
    edges.left += container.UnitsToPixels(m_insets.left);
    edges.bottom += container.UnitsToPixels(m_insets.bottom);
    edges.right += container.UnitsToPixels(m_insets.right);
    return edges;
}

void GridLayout::LayoutContainer(Container& container)
{
    Grid grid;
    Measure(grid);
    // Leaves before the gap sums, where 0 columns would count as minus one gap.
    if (m_cells.empty())
        return;
    const int h = container.UnitsToPixels(m_hgap);
    const int v = container.UnitsToPixels(m_vgap);
    const Insets e = Edges(container);
    Size area;
    container.GetSize(area);

    // What is left after insets, gaps and preferred widths; negative when the container is too
    // narrow. For 200 pixels, no insets, a gap of 4 and columns of 50 and 60 it is 86, so
    // stretching the first makes it 136.
    int extraW = area.width - e.left - e.right - (grid.columns - 1) * h;
    for (int width : grid.widths)
        extraW -= width;
    if (m_stretchColumn >= 0 && m_stretchColumn < grid.columns) {
        int& width = grid.widths[size_t(m_stretchColumn)];
        // A shortage also falls on the stretch column alone, which shrinks no further than 0; the
        // others keep their preferred widths.
        width = std::max(0, width + extraW);
    }
    int extraH = area.height - e.top - e.bottom - (grid.rows - 1) * v;
    for (int height : grid.heights)
        extraH -= height;
    if (m_stretchRow >= 0 && m_stretchRow < grid.rows) {
        int& height = grid.heights[size_t(m_stretchRow)];
        height = std::max(0, height + extraH);
    }

    int x = e.left;
    int y = e.top;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const size_t column = i % size_t(grid.columns);
        const size_t row = i / size_t(grid.columns);
        const Size& pref = grid.prefs[i];
        Rect bounds;
        Place(m_cells[i].alignment.horizontal, x, grid.widths[column], pref.width, bounds.x, bounds.width);
        Place(m_cells[i].alignment.vertical, y, grid.heights[row], pref.height, bounds.y, bounds.height);
        m_cells[i].child->SetBounds(bounds);
        if (column + 1 == size_t(grid.columns)) {
            x = e.left;
            y += grid.heights[row] + v;
        } else {
            x += grid.widths[column] + h;
        }
    }
}

void GridLayout::PreferredLayoutSize(Container& container, Size& size)
{
    Grid grid;
    Measure(grid);
    const Insets e = Edges(container);
    // The check matters for an empty grid, which would otherwise be one gap smaller than its
    // insets.
    int width = grid.columns > 0 ? (grid.columns - 1) * container.UnitsToPixels(m_hgap) : 0;
    for (int column : grid.widths)
        width += column;
    int height = grid.rows > 0 ? (grid.rows - 1) * container.UnitsToPixels(m_vgap) : 0;
    for (int row : grid.heights)
        height += row;
    size = Size(width + e.left + e.right, height + e.top + e.bottom);
}

void GridLayout::MinimumLayoutSize(Container& container, Size& size)
{
    PreferredLayoutSize(container, size);
}

void GridLayout::MaximumLayoutSize(Container&, Size& size)
{
    size = Size(-1, -1);
}
