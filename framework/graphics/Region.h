#pragma once
// An area of pixels of any shape: clip areas of a Graphics, areas to invert, fill
// or frame, and the hot areas of a drawn page. It has no coordinates of its own:
// it is in those of the Graphics or component that uses it. Every operation goes
// to the platform RegionPeer the region owns; without a peer (out of memory) the
// region stays empty and its queries answer false.

#include "framework/graphics/RegionPeer.h"

class Region {
public:
    Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    ~Region();

    void SetRect(const Rect& rect);
    // This region becomes this OR the rectangle.
    void AddRect(const Rect& rect);
    void Offset(int dx, int dy);
    // This region becomes a AND b; a may be this region itself.
    void Intersect(const Region& a, const Region& b);

    // Shortcuts to the peer's queries, answering as an empty region without a peer.
    bool IsEmpty() const;
    void Bounds(Rect& bounds) const;
    bool Contains(const Point& point) const;

    RegionPeer* Peer() const { return m_peer; }

private:
    RegionPeer* m_peer = nullptr;
};

// The platform peer of a region, read by the platform drawing code; may be null.
inline RegionPeer* GetPlatformPeer(const Region& region) { return region.Peer(); }
