#pragma once
// The platform side of a Region: each platform keeps an area of pixels in its own
// form (a native region handle, a list of rectangles) behind this interface.
//
// The empty state is the region that covers no pixel, on every platform: a new
// peer starts in it, MakeEmpty returns to it and IsEmpty answers whether the region
// covers nothing. So a rectangle added to a new region is exactly that rectangle.

#include "framework/Geometry.h"

class Region;

class RegionPeer {
public:
    virtual ~RegionPeer() = default;
    // The smallest rectangle holding the region; (0, 0, 0, 0) when it is empty.
    virtual void Bounds(Rect& bounds) const = 0;
    virtual bool IsEmpty() const = 0;
    virtual void MakeEmpty() = 0;
    virtual void CopyFrom(const Region& other) = 0;
    // A rectangle of width or height 0 or less makes the region empty.
    virtual void SetRect(const Rect& rect) = 0;
    virtual void Offset(int dx, int dy) = 0;
    virtual void NoOp(int a, int b) = 0;
    // The two-operand operations write into this region; either operand may be
    // this same region.
    virtual void And(const Region& a, const Region& b) = 0;
    virtual void Or(const Region& a, const Region& b) = 0;
    // The pixels of a that are not in b.
    virtual void Diff(const Region& a, const Region& b) = 0;
    // The pixels in exactly one of a and b.
    virtual void Xor(const Region& a, const Region& b) = 0;
    // True when both cover the same pixels.
    virtual bool Equals(const Region& other) const = 0;
    virtual bool ContainsPoint(const Point& point) const = 0;
    // True when any pixel of the rectangle is in the region.
    virtual bool IntersectsRect(const Rect& rect) const = 0;
};

// Each platform layer implements the factory: a new peer in the empty state owned
// by the caller, or null when it cannot be allocated.
RegionPeer* CreateRegionPeer(Region* region);
