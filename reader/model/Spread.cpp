/*
 * Clamps the page number, then moves even pages back to odd.
 */
#include "reader/model/Spread.h"

int SpreadPage(int n, int pageCount, bool twoPages)
{
    int p = n;
    if (p >= pageCount)
        p = pageCount - 1;
    if (p < 0)
        p = 0;
    if (twoPages && p % 2 == 0)
        p -= 1;
    return p;
}
