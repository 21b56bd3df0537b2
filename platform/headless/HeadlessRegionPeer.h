#pragma once
// The headless RegionPeer: an exact set of pixels kept as disjoint rectangles in
// y-x banded form (rows of equal top and bottom, rectangles left to right, bands
// merged when they touch and hold the same spans). That form is unique for a set
// of pixels, so Equals compares the lists. Edges are kept in 64 bits: a Rect that
// reaches the end of the int range does not wrap.

#include <cstdint>
#include <vector>

#include "framework/graphics/RegionPeer.h"

class HeadlessRegionPeer : public RegionPeer {
public:
    struct Box {
        std::int64_t left, top, right, bottom;  // right and bottom exclusive
        bool operator==(const Box& o) const
        {
            return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
        }
    };

    void Bounds(Rect& bounds) const override;
    bool IsEmpty() const override { return m_boxes.empty(); }
    void MakeEmpty() override { m_boxes.clear(); }
    void CopyFrom(const Region& other) override;
    void SetRect(const Rect& rect) override;
    void Offset(int dx, int dy) override;
    void NoOp(int, int) override {}
    void And(const Region& a, const Region& b) override;
    void Or(const Region& a, const Region& b) override;
    void Diff(const Region& a, const Region& b) override;
    void Xor(const Region& a, const Region& b) override;
    bool Equals(const Region& other) const override;
    bool ContainsPoint(const Point& point) const override;
    bool IntersectsRect(const Rect& rect) const override;

    // The rectangles, disjoint, in banded order; the drawing peer walks them.
    const std::vector<Box>& Boxes() const { return m_boxes; }
    static const std::vector<Box>& BoxesOf(const Region& region);

private:
    enum class Op { And, Or, Diff, Xor };
    void Combine(const Region& a, const Region& b, Op op);

    std::vector<Box> m_boxes;
};
