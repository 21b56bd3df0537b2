#pragma once
// The two-page spread rule, which both the reading position and the view that
// shows it follow.

// The page shown for a request of page n: n brought into 0 to pageCount - 1 (0
// when no page is known), then, in two-page mode, the left page of its spread.
// Spreads are (-1, 0), (1, 2), (3, 4), ...: the left page is always odd, and page
// 0 sits on the right of a blank page -1.
int SpreadPage(int n, int pageCount, bool twoPages);

// Whether the spread whose left page is p has a right page.
inline bool HasRightPage(int p, int pageCount) { return p + 1 <= pageCount - 1; }
