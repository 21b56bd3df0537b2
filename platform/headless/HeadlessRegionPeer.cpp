/*
 * Stores a region as disjoint boxes in horizontal bands: bands run from top to bottom, boxes from
 * left to right, and the boxes of a band share top and bottom. Right and bottom edges are
 * exclusive. Combine does the work of all four set operations and writes its result in this form,
 * on which the early exits of the hit tests and the plain list comparison in Equals depend. Edges
 * are 64 bits wide so that position plus size cannot overflow; Bounds clamps them back to int.
 */
#include "platform/headless/HeadlessRegionPeer.h"

#include <algorithm>
#include <climits>

#include "framework/graphics/Region.h"

namespace {

using Box = HeadlessRegionPeer::Box;
using Span = std::pair<std::int64_t, std::int64_t>;

// Stands for a region that has no peer, which thus behaves as empty.
const std::vector<Box> kNoBoxes;

int ClampToInt(std::int64_t v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// The spans of a banded list that cover the whole band [y0, y1). In banded form a
// box either covers a band made from the edges of both operands or misses it.
void SpansIn(const std::vector<Box>& boxes, std::int64_t y0, std::int64_t y1, std::vector<Span>& spans)
{
    spans.clear();
    for (const Box& b : boxes) {
        // Tops never decrease along the list, so no later box can reach this band.
        if (b.top >= y1)
            break;
        if (b.top <= y0 && b.bottom >= y1)
            spans.emplace_back(b.left, b.right);
    }
}

bool Inside(const std::vector<Span>& spans, std::size_t& cursor, std::int64_t x)
{
    // The cursor only moves forward, so calls sharing one must pass rising x values, and the spans
    // must be sorted and disjoint. The span from 2 to 5 holds 2 but not 5.
    while (cursor < spans.size() && spans[cursor].second <= x)
        ++cursor;
    return cursor < spans.size() && spans[cursor].first <= x;
}

}  // namespace

const std::vector<Box>& HeadlessRegionPeer::BoxesOf(const Region& region)
{
    auto* peer = static_cast<const HeadlessRegionPeer*>(GetPlatformPeer(region));
    return peer ? peer->m_boxes : kNoBoxes;
}

void HeadlessRegionPeer::Bounds(Rect& bounds) const
{
    if (m_boxes.empty()) {
        bounds.Set(0, 0, 0, 0);
        return;
    }
    std::int64_t left = m_boxes.front().left, right = m_boxes.front().right;
    for (const Box& b : m_boxes) {
        left = std::min(left, b.left);
        right = std::max(right, b.right);
    }
    // The band order makes the first box the topmost and the last one the lowest; only left and
    // right need the loop.
    std::int64_t top = m_boxes.front().top, bottom = m_boxes.back().bottom;
    // Sizes are clamped as well as positions: edges at -2000000000 and 2000000000 are reported
    // with a width of 2147483647.
    bounds.Set(ClampToInt(left), ClampToInt(top), ClampToInt(right - left), ClampToInt(bottom - top));
}

void HeadlessRegionPeer::CopyFrom(const Region& other)
{
    const std::vector<Box>& source = BoxesOf(other);
    if (&source != &m_boxes)
        m_boxes = source;
}

void HeadlessRegionPeer::SetRect(const Rect& rect)
{
    m_boxes.clear();
    // A rectangle without area leaves the region empty, so no empty box enters the list. The
    // widening comes before the addition, which could overflow an int.
    if (rect.width > 0 && rect.height > 0)
        m_boxes.push_back({rect.x, rect.y, std::int64_t(rect.x) + rect.width, std::int64_t(rect.y) + rect.height});
}

void HeadlessRegionPeer::Offset(int dx, int dy)
{
    // Moving every box by the same amount keeps their order and bands, so nothing has to be
    // rebuilt.
    for (Box& b : m_boxes) {
        b.left += dx;
        b.right += dx;
        b.top += dy;
        b.bottom += dy;
    }
}

void HeadlessRegionPeer::And(const Region& a, const Region& b) { Combine(a, b, Op::And); }
void HeadlessRegionPeer::Or(const Region& a, const Region& b) { Combine(a, b, Op::Or); }
void HeadlessRegionPeer::Diff(const Region& a, const Region& b) { Combine(a, b, Op::Diff); }
void HeadlessRegionPeer::Xor(const Region& a, const Region& b) { Combine(a, b, Op::Xor); }

void HeadlessRegionPeer::Combine(const Region& a, const Region& b, Op op)
{
    // Copies first: either operand may be this region.
    const std::vector<Box> boxesA = BoxesOf(a);
    const std::vector<Box> boxesB = BoxesOf(b);

    std::vector<std::int64_t> ys;
    ys.reserve(2 * (boxesA.size() + boxesB.size()));
    for (const auto* list : {&boxesA, &boxesB}) {
        for (const Box& box : *list) {
            ys.push_back(box.top);
            ys.push_back(box.bottom);
        }
    }
    // Between neighbouring edges neither operand changes vertically. Rows 0 to 10 and 5 to 15 give
    // the edges 0, 5, 10, 15 and so three bands.
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<Box> result;
    std::vector<Span> spansA, spansB, spans, previous;
    std::vector<std::int64_t> xs;
    std::size_t previousStart = 0;  // first box of the last band written
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const std::int64_t y0 = ys[i], y1 = ys[i + 1];
        SpansIn(boxesA, y0, y1, spansA);
        SpansIn(boxesB, y0, y1, spansB);

        xs.clear();
        for (const auto* list : {&spansA, &spansB}) {
            for (const Span& s : *list) {
                xs.push_back(s.first);
                xs.push_back(s.second);
            }
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

        spans.clear();
        std::size_t cursorA = 0, cursorB = 0;
        // Each slice between neighbouring x edges is wholly in or out of an operand, so testing
        // its left edge is enough. With A from 0 to 10 and B from 5 to 15, Xor keeps 0 to 5 and 10
        // to 15, and Diff keeps 0 to 5.
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            const bool inA = Inside(spansA, cursorA, xs[k]);
            const bool inB = Inside(spansB, cursorB, xs[k]);
            bool in = false;
            switch (op) {
            case Op::And: in = inA && inB; break;
            case Op::Or: in = inA || inB; break;
            case Op::Diff: in = inA && !inB; break;
            case Op::Xor: in = inA != inB; break;
            }
            if (!in)
                continue;
            // Touching slices are joined, so Or in that example gives one span from 0 to 15
            // instead of three.
            if (!spans.empty() && spans.back().second == xs[k])
                spans.back().second = xs[k + 1];
            else
                spans.emplace_back(xs[k], xs[k + 1]);
        }
        // A skipped band leaves a gap, and the bottom == y0 test below then stops equal bands on
        // either side of it from being merged.
        if (spans.empty())
            continue;

        // A band that touches the last one and holds the same spans extends it, which
        // keeps the form unique.
        if (!result.empty() && result.back().bottom == y0 && spans == previous) {
            // Every box of the last band is lengthened, not just the final one, so that they go on
            // sharing one bottom edge.
            for (std::size_t k = previousStart; k < result.size(); ++k)
                result[k].bottom = y1;
            continue;
        }
        previousStart = result.size();
        for (const Span& s : spans)
            result.push_back({s.first, y0, s.second, y1});
        previous = spans;
    }
    m_boxes.swap(result);
}

// Comparing the lists is enough because equal areas have the same boxes in the same order.
bool HeadlessRegionPeer::Equals(const Region& other) const { return BoxesOf(other) == m_boxes; }

bool HeadlessRegionPeer::ContainsPoint(const Point& point) const
{
    for (const Box& b : m_boxes) {
        // This and every later box starts below the point.
        if (b.top > point.y)
            break;
        if (point.y < b.bottom && point.x >= b.left && point.x < b.right)
            return true;
    }
    return false;
}

bool HeadlessRegionPeer::IntersectsRect(const Rect& rect) const
{
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    const std::int64_t left = rect.x, top = rect.y;
    const std::int64_t right = left + rect.width, bottom = top + rect.height;
    for (const Box& b : m_boxes) {
        if (b.top >= bottom)
            break;
        // Strict comparisons: a rectangle that only touches a box's edge does not intersect it.
        if (b.bottom > top && b.left < right && b.right > left)
            return true;
    }
    return false;
}

RegionPeer* CreateRegionPeer(Region*) { return new HeadlessRegionPeer(); }
