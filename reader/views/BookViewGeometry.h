#pragma once
// The book view's arithmetic that needs no view: the default page size from the
// work area, and where the page controls sit in the margins (the spread rule is
// the model's). Kept apart so that the numbers can be checked as tables.

#include "framework/graphics/Geometry.h"
#include "reader/model/Spread.h"

// The page size that fits the work area: nine tenths of its height less the top
// and bottom margins, three quarters as wide; in two-page mode narrowed (keeping
// the 3:4 shape) until both pages and their margins fit 95 % of its width.
Size DefaultPageSizeFor(const Rect& workArea, const Insets& margins, bool twoPages);

// The largest page whose view fits the area: one page with its margins, or in
// two-page mode two of them side by side.
Size LargestPageFor(Size area, const Insets& margins, bool twoPages);

// The sizes the page controls ask for.
struct PageControlSizes {
    Size slider{200, 11};
    Size bookmark;
    Size noteCount;
    Size back;
    Size gauge{18, 43};
};

struct PageControlRects {
    Rect slider;
    Rect headerLeft;
    Rect headerRight;
    Rect bookmarkLeft;
    Rect bookmarkRight;
    Rect noteCountLeft;
    Rect noteCountRight;
    Rect back;
    Rect gauge;
};

// The controls of a view of the given extent: the slider along the bottom margin
// under the (left) page, a header strip in the top margin above each page, the
// bookmark buttons at the inner edge of each page's top margin, the note-count
// buttons at the outer edge, the back button bottom left and the battery gauge
// bottom right.
PageControlRects LayoutPageControls(Size view, const Insets& margins, bool twoPages, const PageControlSizes& sizes);
