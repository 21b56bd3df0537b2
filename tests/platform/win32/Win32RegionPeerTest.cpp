/*
 * Checks the Windows region behind the framework's Region class: the empty start state, the set
 * operations, equality and overlap queries, and coordinates near the end of the int range. Each
 * test builds regions from rectangles, then asks for bounds and single points. Some calls go
 * through Region and others straight to its peer, and both act on the same area.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Region.h"
#include "platform/win32/Win32RegionPeer.h"

namespace {

Rect BoundsOf(const Region& region)
{
    Rect bounds;
    region.Bounds(bounds);
    return bounds;
}

void ExpectRect(const Rect& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(Win32RegionPeer, NewRegionCoversNothing)
{
    Region region;
    EXPECT_TRUE(region.IsEmpty());
    ExpectRect(BoundsOf(region), 0, 0, 0, 0);
    EXPECT_FALSE(region.Contains(Point(0, 0)));
    // So a rectangle added to a new region is exactly that rectangle.
    region.AddRect(Rect(3, 4, 2, 2));
    ExpectRect(BoundsOf(region), 3, 4, 2, 2);
}

TEST(Win32RegionPeer, Combinations)
{
    Region a, b, out;
    a.SetRect(Rect(0, 0, 10, 10));
    b.SetRect(Rect(5, 5, 10, 10));
    // Operands cover 0 to 9 and 5 to 14 on both axes. The bounds alone would not tell the
    // operations apart, as "or" and "xor" share 15 by 15; the points do: (7, 7) lies in both
    // operands, so "xor" leaves it out. The same output region serves all rows, so each operation
    // must replace the former content.
    struct Case {
        const char* name;
        void (RegionPeer::*op)(const Region&, const Region&);
        Rect bounds;
        Point inside, outside;
    } cases[] = {
        {"and", &RegionPeer::And, Rect(5, 5, 5, 5), Point(7, 7), Point(2, 2)},
        {"or", &RegionPeer::Or, Rect(0, 0, 15, 15), Point(12, 12), Point(12, 2)},
        {"diff", &RegionPeer::Diff, Rect(0, 0, 10, 10), Point(2, 2), Point(7, 7)},
        {"xor", &RegionPeer::Xor, Rect(0, 0, 15, 15), Point(12, 12), Point(7, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (out.Peer()->*c.op)(a, b);
        const Rect bounds = BoundsOf(out);
        ExpectRect(bounds, c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height);
        EXPECT_TRUE(out.Contains(c.inside));
        EXPECT_FALSE(out.Contains(c.outside));
    }
    // An operand may be the region itself.
    a.Intersect(a, b);
    ExpectRect(BoundsOf(a), 5, 5, 5, 5);
}

TEST(Win32RegionPeer, EmptyRectanglesEqualityAndQueries)
{
    Region region, other;
    region.SetRect(Rect(0, 0, 0, 10));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_TRUE(region.Peer()->Equals(other));
    region.SetRect(Rect(1, 1, 4, 4));
    other.SetRect(Rect(1, 1, 4, 4));
    EXPECT_TRUE(region.Peer()->Equals(other));
    // The region covers 1 to 4, its right and bottom edges at 5 being outside. A rectangle from
    // (4, 4) shares one pixel, one from (5, 5) only touches.
    EXPECT_TRUE(region.Peer()->IntersectsRect(Rect(4, 4, 10, 10)));
    EXPECT_FALSE(region.Peer()->IntersectsRect(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(region.Peer()->IntersectsRect(Rect(2, 2, 0, 0)));
    region.Offset(10, -1);
    ExpectRect(BoundsOf(region), 11, 0, 4, 4);
    region.Peer()->MakeEmpty();
    EXPECT_TRUE(region.IsEmpty());
}

TEST(Win32RegionPeer, EdgesAtTheEndOfTheIntRangeNeverWrap)
{
    Region region;
    // Start plus width is past the int range: in 32 bits the sum would wrap to -32.
    region.SetRect(Rect(0x7FFFFFF0, 0, 0x7FFFFFF0, 5));
    // Cut to GDI's range: still a region to the right of the origin, not a
    // wrapped one to its left.
    EXPECT_FALSE(region.Contains(Point(-5, 1)));
    region.SetRect(Rect(0, 0, 10, 10));
    region.Offset(0x7FFFFFF0, 0);
    // A move beyond GDI's range leaves the region where it was.
    ExpectRect(BoundsOf(region), 0, 0, 10, 10);
}

}  // namespace
