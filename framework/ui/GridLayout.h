#pragma once
// Lays the children out in a grid filled row by row: each column is as wide as
// its widest child and each row as tall as its tallest, one column and one row
// may take up the spare room, and each child is placed in its cell by its own
// horizontal and vertical alignment.

#include <vector>

#include "framework/ui/LayoutManager.h"

enum GridAlignment : int {
    kGridFill = 0,
    kGridStart = 1,  // left or top
    kGridCentre = 2,
    kGridEnd = 3,  // right or bottom
};

// The constraint of a child; a null constraint means fill in both directions.
struct GridCellAlignment {
    int horizontal = kGridFill;
    int vertical = kGridFill;
};

class GridLayout : public LayoutManager {
public:
    // Rows and columns asked for: rows when above 0, else columns when above 0,
    // else one column. Gaps 2 and 2 layout units, no insets.
    GridLayout(int rows, int columns);
    // A null pointer keeps that default; the values are copied.
    GridLayout(int rows, int columns, const int* hgap, const int* vgap, const Insets* insets);

    // -1 for none.
    void SetStretchRow(int row) { m_stretchRow = row; }
    void SetStretchColumn(int column) { m_stretchColumn = column; }

    // The alignment is copied from the constraint.
    void AddLayoutComponent(Component* child, const void* constraint) override;
    void RemoveLayoutComponent(Component* child) override;
    void LayoutContainer(Container& container) override;
    void MinimumLayoutSize(Container& container, Size& size) override;
    void PreferredLayoutSize(Container& container, Size& size) override;
    void MaximumLayoutSize(Container& container, Size& size) override;

private:
    struct Cell {
        Component* child = nullptr;
        GridCellAlignment alignment;
    };
    struct Grid {
        int rows = 0;
        int columns = 0;
        std::vector<Size> prefs;  // per child
        std::vector<int> widths;  // per column
        std::vector<int> heights;  // per row
    };
    void Measure(Grid& grid) const;
    Insets Edges(Container& container) const;

    int m_rows = 0;
    int m_columns = 0;
    int m_hgap = 2;
    int m_vgap = 2;
    Insets m_insets;
    int m_stretchRow = -1;
    int m_stretchColumn = -1;
    std::vector<Cell> m_cells;
};
