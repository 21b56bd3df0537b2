#pragma once
// The Windows RegionPeer: one GDI region, owned. The empty state is the region
// that covers no pixel (GDI's null region), as on every platform, so a rectangle
// set into a new region is exactly that rectangle. Edges are kept within GDI's
// coordinate range: a rectangle reaching past it is cut there, never wrapped.

#include "framework/graphics/RegionPeer.h"

#include "platform/win32/GdiObjects.h"

#include <windows.h>

class Win32RegionPeer final : public RegionPeer {
public:
    Win32RegionPeer();
    Win32RegionPeer(const Win32RegionPeer&) = delete;
    Win32RegionPeer& operator=(const Win32RegionPeer&) = delete;
    ~Win32RegionPeer() override;

    void Bounds(Rect& bounds) const override;
    bool IsEmpty() const override;
    void MakeEmpty() override;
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

    // Null only when the system had no region to give.
    HRGN Handle() const { return m_region.Get(); }
    // The region of a Region, or null when it has no peer.
    static HRGN HandleOf(const Region& region);
    // The rectangle as GDI edges, cut to GDI's range; false when it covers nothing.
    static bool EdgesOf(const Rect& rect, RECT& edges);

private:
    void Combine(const Region& a, const Region& b, int mode);

    GdiRegion m_region;
};
