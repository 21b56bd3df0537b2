/*
 * Checks how a requested page becomes the left page of a spread. Pages count from 0, and a
 * two-page spread starts at an odd page or at -1, where the left side is blank and page 0 stands
 * on the right.
 */
#include "reader/model/Spread.h"

#include <gtest/gtest.h>

TEST(SpreadTest, SpreadsHaveAnOddLeftPage)
{
    // Requests are clamped first, then moved to the left page: 12 of 10 becomes 9, already odd,
    // while 9 of 9 becomes 8 and then 7.
    struct Case {
        int request;
        int pageCount;
        bool twoPages;
        int page;
    } cases[] = {
        {0, 10, true, -1},  {1, 10, true, 1},  {2, 10, true, 1},  {4, 10, true, 3},
        {8, 10, true, 7},   {9, 10, true, 9},  {12, 10, true, 9}, {-3, 10, true, -1},
        {9, 9, true, 7},    {0, 0, true, -1},  {0, 1, true, -1},  {4, 10, false, 4},
        {-1, 10, false, 0}, {15, 10, false, 9}, {0, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpreadPage(c.request, c.pageCount, c.twoPages), c.page)
            << c.request << " of " << c.pageCount << (c.twoPages ? " two pages" : " one page");
    EXPECT_TRUE(HasRightPage(-1, 10));
    EXPECT_TRUE(HasRightPage(7, 10));
    // Page 9 is the last of ten, so nothing stands to its right.
    EXPECT_FALSE(HasRightPage(9, 10));
    EXPECT_FALSE(HasRightPage(-1, 0));
}
