/*
 * Checks which edges belong to a Rect, also near the int limit, and how sizes and points are
 * copied out.
 */
#include "framework/Geometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RectTest, ContainsTakesLeftAndTopEdgesOnly)
{
    struct Case {
        const char* name;
        Rect rect;
        Point point;
        bool inside;
    };
    // From 5 with width 10 the pixels run from 5 to 14, so 14 is inside and 15 is not. In the last
    // case the right edge would be INT_MAX + 6, while the point lies just 3 to the right of x.
    const Case cases[] = {
        {"top-left corner", {5, 5, 10, 10}, {5, 5}, true},
        {"last pixel", {5, 5, 10, 10}, {14, 14}, true},
        {"right edge", {5, 5, 10, 10}, {15, 5}, false},
        {"bottom edge", {5, 5, 10, 10}, {5, 15}, false},
        {"left of it", {5, 5, 10, 10}, {4, 5}, false},
        {"above it", {5, 5, 10, 10}, {5, 4}, false},
        {"width 0", {5, 5, 0, 10}, {5, 5}, false},
        {"negative height", {5, 5, 10, -3}, {5, 5}, false},
        // x + width passes INT_MAX: must not wrap to a negative right edge.
        {"reaching the int limit", {INT_MAX - 4, 0, 10, 1}, {INT_MAX - 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.inside, c.rect.Contains(c.point));
    }
}

// Both calls answer the pointer they were given: null comes back as null, with nothing written.
TEST(RectTest, CopiesIgnoreANullTarget)
{
    const Rect rect(1, 2, 30, 40);
    Size size;
    EXPECT_EQ(&size, rect.GetSize(&size));
    EXPECT_EQ(30, size.width);
    EXPECT_EQ(40, size.height);
    EXPECT_EQ(nullptr, rect.GetSize(nullptr));

    const Point point(7, -8);
    Point copy;
    EXPECT_EQ(&copy, point.CopyTo(&copy));
    EXPECT_EQ(7, copy.x);
    EXPECT_EQ(-8, copy.y);
    EXPECT_EQ(nullptr, point.CopyTo(nullptr));
}

}  // namespace
