#pragma once
// The book view's arithmetic that needs no view: the two-page spread rule, the
// default page size from the work area, and where the page controls sit in the
// margins. Kept apart so that the numbers can be checked as tables.

#include "framework/graphics/Geometry.h"

// The page shown for a request of page n: n brought into 0 to pageCount - 1 (0
// when no page is known), then, in two-page mode, the left page of its spread.
// Spreads are (-1, 0), (1, 2), (3, 4), ...: the left page is always odd, and page
// 0 sits on the right of a blank page -1.
int SpreadPage(int n, int pageCount, bool twoPages);

// Whether the spread whose left page is p has a right page.
inline bool HasRightPage(int p, int pageCount) { return p + 1 <= pageCount - 1; }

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
