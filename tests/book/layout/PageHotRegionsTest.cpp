/*
 * Checks the list of clickable rectangles of a page: how Add joins neighbouring words of a link,
 * how HitTest picks a region, and what Get and HitTest leave alone when they find nothing. The
 * merge test compares the whole list as text through Dump.
 */
#include "book/layout/PageHotRegions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Dump(const PageHotRegions& regions)
{
    std::string out;
    for (u32 i = 0; i < regions.Count(); ++i) {
        HotRegion r;
        regions.Get(i, r);
        out += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height) + " -> " + std::to_string(r.target) + "\n";
    }
    return out;
}

}  // namespace

// Values are x, y, width, height, target. A merged region reaches from the old left edge to the
// new right edge, gap included: 45 + 25 - 10 = 60. The last case returns to target 500 after 700,
// and the first region must not grow across the one between.
TEST(PageHotRegionsTest, WordsOfOneLinkOnOneLineMerge)
{
    struct Case {
        const char* name;
        std::vector<HotRegion> added;
        const char* expect;
    } cases[] = {
        {"same target, same row", {{10, 20, 30, 12, 500}, {45, 20, 25, 12, 500}}, "10,20 60x12 -> 500\n"},
        {"next line", {{10, 20, 30, 12, 500}, {0, 32, 25, 12, 500}}, "10,20 30x12 -> 500\n0,32 25x12 -> 500\n"},
        {"another link on the row", {{10, 20, 30, 12, 500}, {45, 20, 25, 12, 700}},
         "10,20 30x12 -> 500\n45,20 25x12 -> 700\n"},
        {"only the last region widens",
         {{10, 20, 30, 12, 500}, {45, 20, 25, 12, 700}, {80, 20, 10, 12, 500}},
         "10,20 30x12 -> 500\n45,20 25x12 -> 700\n80,20 10x12 -> 500\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageHotRegions regions;
        for (const HotRegion& r : c.added)
            regions.Add(r);
        EXPECT_EQ(Dump(regions), c.expect);
    }
}

// Right and bottom edges are inclusive: the first region covers x 10 to 40 and y 20 to 32, so 41
// falls to the second and y 33 misses.
TEST(PageHotRegionsTest, HitTestCountsEveryEdgeAndPrefersTheEarlierRegion)
{
    PageHotRegions regions;
    regions.Add({10, 20, 30, 12, 500});
    regions.Add({30, 25, 30, 12, 700});  // overlaps the first
    struct Case {
        int x, y;
        bool hit;
        int index;
    } cases[] = {
        {10, 20, true, 0},  {40, 32, true, 0},  // top left and bottom right corners
        {35, 28, true, 0},                      // in both: the earlier wins
        {41, 28, true, 1},  {60, 37, true, 1},  // only in the second
        {9, 20, false, -1}, {61, 30, false, -1}, {20, 33, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A miss must leave the index untouched, so the -1 set here is what those cases expect.
        int index = -1;
        EXPECT_EQ(regions.HitTest(c.x, c.y, &index), c.hit);
        EXPECT_EQ(index, c.index);
    }
}

TEST(PageHotRegionsTest, GetPastTheEndAndClear)
{
    PageHotRegions regions;
    regions.Add({1, 2, 3, 4, 5});
    HotRegion r;
    r.x = 77;
    regions.Get(1, r);
    EXPECT_EQ(r.target, 0xFFFFFFFFu);
    EXPECT_EQ(r.x, 77) << "only the target is set";
    regions.Clear();
    EXPECT_EQ(regions.Count(), 0u);
    // After Clear even the corner of the former region misses, and the 9 shows that the index is
    // not written.
    int index = 9;
    EXPECT_FALSE(regions.HitTest(1, 2, &index));
    EXPECT_EQ(index, 9);
}
