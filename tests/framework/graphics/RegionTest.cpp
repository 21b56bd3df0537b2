/*
 * Checks regions as sets of pixels: which points a region covers, which bounds it reports and what
 * the set operations leave in it. The tests build shapes from rectangle lists with Build, run an
 * operation through Region or its RegionPeer, and probe the result with ContainsPoint, Equals or
 * Bounds. In the exhaustive test the expected answer comes from InAny, which reads the rectangle
 * lists directly, so no region takes part in judging another. Regions are local to each test, so
 * the order of the tests does not matter.
 */
#include "framework/graphics/Region.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The rectangle starts with -1 in each field, so a Bounds call that writes nothing fails the check
// even where zeros are expected, as they are for an empty region.
void ExpectBounds(const Region& region, int x, int y, int w, int h)
{
    Rect bounds(-1, -1, -1, -1);
    region.Bounds(bounds);
    EXPECT_EQ(x, bounds.x);
    EXPECT_EQ(y, bounds.y);
    EXPECT_EQ(w, bounds.width);
    EXPECT_EQ(h, bounds.height);
}

// Emptying comes first, so a region that already holds a shape can be rebuilt, as `before` is in
// the self-intersection test. The rectangles may overlap, and an empty list leaves the region
// empty.
void Build(Region& region, const std::vector<Rect>& rects)
{
    region.Peer()->MakeEmpty();
    for (const Rect& r : rects)
        region.AddRect(r);
}

bool InAny(const std::vector<Rect>& rects, int x, int y)
{
    for (const Rect& r : rects)
        if (r.Contains(Point(x, y)))
            return true;
    return false;
}

TEST(RegionTest, EmptyStateCoversNoPixel)
{
    Region region;
    ASSERT_NE(nullptr, region.Peer());
    EXPECT_TRUE(region.Peer()->IsEmpty());
    ExpectBounds(region, 0, 0, 0, 0);
    EXPECT_FALSE(region.Peer()->ContainsPoint(Point(0, 0)));

    // A rectangle added to a new region is exactly that rectangle: no stray pixel
    // at the origin comes with it.
    region.AddRect(Rect(5, 5, 10, 10));
    EXPECT_FALSE(region.Peer()->IsEmpty());
    ExpectBounds(region, 5, 5, 10, 10);
    EXPECT_FALSE(region.Peer()->ContainsPoint(Point(0, 0)));

    region.Peer()->MakeEmpty();
    EXPECT_TRUE(region.Peer()->IsEmpty());

    // A zero width is enough to make the rectangle empty, whatever its height.
    region.SetRect(Rect(3, 3, 0, 4));
    EXPECT_TRUE(region.Peer()->IsEmpty());
}

TEST(RegionTest, RectangleEdges)
{
    Region region;
    region.SetRect(Rect(5, 5, 10, 10));
    ExpectBounds(region, 5, 5, 10, 10);
    RegionPeer& peer = *region.Peer();
    // Right and bottom edges are exclusive: from 5 with size 10 the last covered column and row is
    // 14, and 15 lies outside.
    EXPECT_TRUE(peer.ContainsPoint(Point(5, 5)));
    EXPECT_TRUE(peer.ContainsPoint(Point(14, 14)));
    EXPECT_FALSE(peer.ContainsPoint(Point(15, 5)));
    EXPECT_FALSE(peer.ContainsPoint(Point(5, 15)));

    // This rectangle shares just the pixel (14, 14). The next two only touch an edge or a corner,
    // and the last lies inside the region but has no width, so none of those three intersects.
    EXPECT_TRUE(peer.IntersectsRect(Rect(14, 14, 5, 5)));
    EXPECT_FALSE(peer.IntersectsRect(Rect(15, 0, 5, 30)));
    EXPECT_FALSE(peer.IntersectsRect(Rect(0, 0, 5, 5)));
    EXPECT_FALSE(peer.IntersectsRect(Rect(6, 6, 0, 3)));

    region.Offset(-5, 10);
    ExpectBounds(region, 0, 15, 10, 10);
}

TEST(RegionTest, IntersectWithItselfKeepsTheRegion)
{
    Region a;
    Build(a, {{0, 0, 10, 10}, {20, 5, 5, 30}});
    Region before;
    // The copy has to be taken before the call, since `a` is target and both operands at once.
    before.Peer()->CopyFrom(a);
    a.Intersect(a, a);
    EXPECT_TRUE(a.Peer()->Equals(before));

    Region b;
    b.SetRect(Rect(5, 5, 10, 10));
    Region both;
    both.Intersect(a, b);
    // Only the first rectangle of `a` meets `b`, in columns and rows 5 to 9. The second starts at
    // x = 20, past the last column of `b`, which is 14.
    Build(before, {{5, 5, 5, 5}});
    EXPECT_TRUE(both.Peer()->Equals(before));
    ExpectBounds(both, 5, 5, 5, 5);
}

// Every operation is compared pixel by pixel with the set it must produce, for
// shapes that overlap, touch, nest and stay apart; the result is also written into
// one of its own operands.
TEST(RegionTest, OperationsAreExactPixelSets)
{
    struct Shapes {
        const char* name;
        std::vector<Rect> a;
        std::vector<Rect> b;
    };
    const Shapes shapes[] = {
        {"overlapping", {{0, 0, 10, 10}}, {{5, 5, 10, 10}}},
        {"touching edges", {{0, 0, 5, 10}}, {{5, 0, 5, 10}}},
        {"nested", {{0, 0, 20, 20}}, {{5, 5, 3, 3}}},
        {"apart", {{0, 0, 3, 3}}, {{10, 10, 3, 3}}},
        {"L and bar", {{0, 0, 4, 12}, {0, 8, 12, 4}}, {{2, 2, 12, 3}, {9, 0, 2, 16}}},
        {"one empty", {{1, 1, 6, 6}}, {}},
        {"negative coordinates", {{-8, -8, 10, 10}}, {{-3, -20, 2, 40}}},
    };
    struct Operation {
        const char* name;
        std::function<void(RegionPeer&, const Region&, const Region&)> run;
        // Says for one pixel whether the result holds it, given whether `a` and `b` do.
        std::function<bool(bool, bool)> keeps;
    };
    const Operation operations[] = {
        {"And", [](RegionPeer& p, const Region& a, const Region& b) { p.And(a, b); }, [](bool a, bool b) { return a && b; }},
        {"Or", [](RegionPeer& p, const Region& a, const Region& b) { p.Or(a, b); }, [](bool a, bool b) { return a || b; }},
        {"Diff", [](RegionPeer& p, const Region& a, const Region& b) { p.Diff(a, b); },
         [](bool a, bool b) { return a && !b; }},
        {"Xor", [](RegionPeer& p, const Region& a, const Region& b) { p.Xor(a, b); }, [](bool a, bool b) { return a != b; }},
    };
    for (const Shapes& s : shapes) {
        for (const Operation& op : operations) {
            for (bool intoA : {false, true}) {
                SCOPED_TRACE(std::string(s.name) + " " + op.name + (intoA ? " into a" : ""));
                Region a, b, result;
                Build(a, s.a);
                Build(b, s.b);
                // With intoA the operation writes into the region it also reads as its first
                // operand, so a peer that clears its target too early shows up here.
                Region& target = intoA ? a : result;
                op.run(*target.Peer(), a, b);
                int mismatches = 0;
                // The grid from -25 to 24 encloses every shape with a margin; the tallest bar runs
                // from y = -20 to 19. Expected values come from the lists in `s`, because region
                // `a` may already be overwritten. Counting the mismatches gives one failure per
                // case, not one per pixel.
                for (int y = -25; y < 25; ++y)
                    for (int x = -25; x < 25; ++x)
                        if (target.Peer()->ContainsPoint(Point(x, y)) != op.keeps(InAny(s.a, x, y), InAny(s.b, x, y)))
                            ++mismatches;
                EXPECT_EQ(0, mismatches);
            }
        }
    }
}

TEST(RegionTest, EqualsComparesPixelsNotHowTheRegionWasBuilt)
{
    Region whole, halves, strips, other;
    whole.SetRect(Rect(0, 0, 10, 10));
    Build(halves, {{0, 0, 5, 10}, {5, 0, 5, 10}});
    // The first two strips meet at y = 3 and fill the square; the third lies inside them and adds
    // no pixel. `other` lacks only row 9.
    Build(strips, {{0, 0, 10, 3}, {0, 3, 10, 7}, {2, 2, 3, 3}});
    Build(other, {{0, 0, 10, 9}});
    EXPECT_TRUE(whole.Peer()->Equals(halves));
    EXPECT_TRUE(halves.Peer()->Equals(strips));
    EXPECT_FALSE(whole.Peer()->Equals(other));

    // What an intersection empties covers no pixel, like the empty state.
    Region apart;
    apart.SetRect(Rect(50, 50, 2, 2));
    Region none;
    none.Intersect(whole, apart);
    EXPECT_TRUE(none.Peer()->IsEmpty());
    Region fresh;
    EXPECT_TRUE(none.Peer()->Equals(fresh));
}

}  // namespace
