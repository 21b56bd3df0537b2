/*
 * Wraps one GDI region per peer and does the set arithmetic on it through GDI. Operands arrive as
 * framework regions, and HandleOf fetches the GDI handle behind each. Rectangles pass through
 * EdgesOf, which turns position and size into edges cut to the range Offset also enforces. A
 * missing handle counts as an empty region in queries.
 */
#include "platform/win32/Win32RegionPeer.h"

#include "framework/graphics/Region.h"

namespace {

// GDI keeps region edges in 28 bits.
constexpr long long kEdgeLimit = (1LL << 27) - 1;

// Limits one edge to ±134217727; the 64-bit argument lets callers pass a sum that would overflow
// an int.
LONG Cut(long long value)
{
    if (value > kEdgeLimit) {
        return LONG(kEdgeLimit);
    }
    if (value < -kEdgeLimit) {
        return LONG(-kEdgeLimit);
    }
    return LONG(value);
}

}  // namespace

RegionPeer* CreateRegionPeer(Region*)
{
    Win32RegionPeer* peer = new Win32RegionPeer();
    // A peer without a GDI region is not handed out; the caller gets null instead.
    if (peer && !peer->Handle()) {
        delete peer;
        return nullptr;
    }
    return peer;
}

Win32RegionPeer::Win32RegionPeer() : m_region(::CreateRectRgn(0, 0, 0, 0)) {}

Win32RegionPeer::~Win32RegionPeer() = default;

HRGN Win32RegionPeer::HandleOf(const Region& region)
{
    // The cast relies on the region's peer being the type CreateRegionPeer makes.
    auto* peer = static_cast<Win32RegionPeer*>(GetPlatformPeer(region));
    return peer ? peer->m_region.Get() : nullptr;
}

bool Win32RegionPeer::EdgesOf(const Rect& rect, RECT& edges)
{
    if (rect.width <= 0 || rect.height <= 0) {
        return false;
    }
    edges.left = Cut(rect.x);
    edges.top = Cut(rect.y);
    // Widened before adding: x 2147483647 plus width 1 would overflow an int, but here gives
    // 2147483648, which is then cut.
    edges.right = Cut(static_cast<long long>(rect.x) + rect.width);
    edges.bottom = Cut(static_cast<long long>(rect.y) + rect.height);
    // Cutting can collapse a rectangle: x 200000000 with width 10 has both edges cut to 134217727,
    // so it covers nothing.
    return edges.left < edges.right && edges.top < edges.bottom;
}

void Win32RegionPeer::Bounds(Rect& bounds) const
{
    RECT box{};
    // GetRgnBox answers 0 on error and 1 (NULLREGION) for an empty region, so the one test catches
    // both.
    if (!m_region || ::GetRgnBox(m_region.Get(), &box) <= NULLREGION) {
        bounds.Set(0, 0, 0, 0);
        return;
    }
    bounds.Set(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

bool Win32RegionPeer::IsEmpty() const
{
    RECT box{};
    return !m_region || ::GetRgnBox(m_region.Get(), &box) <= NULLREGION;
}

void Win32RegionPeer::MakeEmpty()
{
    if (m_region) {
        ::SetRectRgn(m_region.Get(), 0, 0, 0, 0);
    }
}

void Win32RegionPeer::CopyFrom(const Region& other)
{
    HRGN source = HandleOf(other);
    // Copying a region onto itself changes nothing and is skipped.
    if (!m_region || source == m_region.Get()) {
        return;
    }
    if (source) {
        ::CombineRgn(m_region.Get(), source, nullptr, RGN_COPY);
    } else {
        MakeEmpty();
    }
}

void Win32RegionPeer::SetRect(const Rect& rect)
{
    if (!m_region) {
        return;
    }
    RECT edges{};
    if (EdgesOf(rect, edges)) {
        ::SetRectRgn(m_region.Get(), edges.left, edges.top, edges.right, edges.bottom);
    } else {
        MakeEmpty();
    }
}

void Win32RegionPeer::Offset(int dx, int dy)
{
    if (!m_region || IsEmpty()) {
        return;
    }
    RECT box{};
    ::GetRgnBox(m_region.Get(), &box);
    // An offset that would carry an edge out of GDI's range is refused whole, so the
    // region never changes shape.
    const long long left = static_cast<long long>(box.left) + dx, right = static_cast<long long>(box.right) + dx;
    const long long top = static_cast<long long>(box.top) + dy, bottom = static_cast<long long>(box.bottom) + dy;
    // With the right edge at 134217700, a dx of 100 would reach 134217800, so the move is dropped,
    // dy included.
    if (left < -kEdgeLimit || right > kEdgeLimit || top < -kEdgeLimit || bottom > kEdgeLimit) {
        return;
    }
    ::OffsetRgn(m_region.Get(), dx, dy);
}

void Win32RegionPeer::Combine(const Region& a, const Region& b, int mode)
{
    HRGN first = HandleOf(a);
    HRGN second = HandleOf(b);
    // When an operand has no GDI region the result is not touched: it keeps its former content and
    // is not emptied.
    if (!m_region || !first || !second) {
        return;
    }
    ::CombineRgn(m_region.Get(), first, second, mode);
}

void Win32RegionPeer::And(const Region& a, const Region& b)
{
    Combine(a, b, RGN_AND);
}

void Win32RegionPeer::Or(const Region& a, const Region& b)
{
    Combine(a, b, RGN_OR);
}

void Win32RegionPeer::Diff(const Region& a, const Region& b)
{
    Combine(a, b, RGN_DIFF);
}

void Win32RegionPeer::Xor(const Region& a, const Region& b)
{
    Combine(a, b, RGN_XOR);
}

bool Win32RegionPeer::Equals(const Region& other) const
{
    HRGN theirs = HandleOf(other);
    if (!m_region || !theirs) {
        // With a handle missing on either side, the regions are equal only if both are empty;
        // EqualRgn needs two real handles.
        return IsEmpty() && (!theirs || other.IsEmpty());
    }
    // Two null regions cover the same (no) pixels whatever their records say.
    if (IsEmpty() && other.IsEmpty()) {
        return true;
    }
    return ::EqualRgn(m_region.Get(), theirs) != FALSE;
}

bool Win32RegionPeer::ContainsPoint(const Point& point) const
{
    return m_region && ::PtInRegion(m_region.Get(), point.x, point.y) != FALSE;
}

bool Win32RegionPeer::IntersectsRect(const Rect& rect) const
{
    RECT edges{};
    // A rectangle with no area after cutting intersects nothing, and GDI is not asked.
    return m_region && EdgesOf(rect, edges) && ::RectInRegion(m_region.Get(), &edges) != FALSE;
}
