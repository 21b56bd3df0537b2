/*
 * Computes page sizes and control positions in whole pixels from its arguments alone, keeping no
 * state. The two size functions return the page without its margins, while LayoutPageControls
 * takes the extent of the whole view, margins included, and places everything from its top left
 * corner.
 */
#include "reader/views/BookViewGeometry.h"

Size DefaultPageSizeFor(const Rect& workArea, const Insets& margins, bool twoPages)
{
    Size page;
    // Multiplying first matters, as 9 / 10 alone is 0 in integers. With a 1200 x 1000 area and
    // margins of 40 the page is 820 high and 615 wide; two pages have a limit of 570 - 80 = 490,
    // so it becomes 490 x 653.
    page.height = workArea.height * 9 / 10 - margins.top - margins.bottom;
    page.width = page.height * 3 / 4;
    if (twoPages) {
        // Each page of the spread has half the room, margins and all.
        const int limit = workArea.width * 95 / 100 / 2 - (margins.left + margins.right);
        if (page.width > limit) {
            page.width = limit;
            page.height = page.width * 4 / 3;
        }
    }
    return page;
}

Size LargestPageFor(Size area, const Insets& margins, bool twoPages)
{
    return Size((twoPages ? area.width / 2 : area.width) - margins.left - margins.right,
                area.height - margins.top - margins.bottom);
}

PageControlRects LayoutPageControls(Size view, const Insets& margins, bool twoPages, const PageControlSizes& sizes)
{
    const int W = view.width;
    const int H = view.height;
    const int t = margins.top;
    const int l = margins.left;
    const int b = margins.bottom;
    const int r = margins.right;
    // The width of one page with its margins, and so the x where the right page begins. The spread
    // is mirrored: r is the inner margin of both pages and l the outer one, hence w + r and 2 * w
    // - l below.
    const int w = twoPages ? W / 2 : W;
    PageControlRects rects;
    rects.slider = Rect(l, H - b + (b - sizes.slider.height) / 2, w - l - r, sizes.slider.height);
    rects.headerLeft = Rect(l, 0, w - l - r, t);
    rects.headerRight = Rect(w + r, 0, w - l - r, t);

    const int bw = sizes.bookmark.width;
    const int bh = sizes.bookmark.height;
    rects.bookmarkRight = Rect(w + (r - bw) / 2, 0, bw, bh);
    rects.bookmarkLeft = twoPages ? Rect(w - r + (r - bw) / 2, 0, bw, bh) : Rect((l - bw) / 2, 0, bw, bh);

    const int nw = sizes.noteCount.width;
    const int nh = sizes.noteCount.height;
    const int ny = (t - nh) / 2;
    rects.noteCountRight = Rect(2 * w - l + (l - nw) / 2, ny, nw, nh);
    // A single page has its bookmark button in the left margin, so the count goes to the right
    // one.
    rects.noteCountLeft = twoPages ? Rect((l - nw) / 2, ny, nw, nh) : Rect(w - r + (r - nw) / 2, ny, nw, nh);

    rects.back = Rect((l - sizes.back.width) / 2, H - b + (b - sizes.back.height) / 2, sizes.back.width,
                      sizes.back.height);
    const int gw = sizes.gauge.width;
    const int gh = sizes.gauge.height;
    const int gx = twoPages ? 2 * w - l + (l - gw) / 2 : w - r + (r - gw) / 2;
    rects.gauge = Rect(gx, H - b + (b - gh) / 2, gw, gh);
    return rects;
}
