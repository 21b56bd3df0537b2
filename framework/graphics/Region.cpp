/*
 * Owns one peer per Region and guards each call to it, turning a missing peer into a skipped
 * change or an empty answer.
 */
#include "framework/graphics/Region.h"

Region::Region() : m_peer(CreateRegionPeer(this)) {}

Region::~Region() { delete m_peer; }

void Region::SetRect(const Rect& rect)
{
    if (m_peer)
        m_peer->SetRect(rect);
}

void Region::AddRect(const Rect& rect)
{
    if (!m_peer)
        return;
    // The peer's Or takes only regions, so the rectangle is wrapped in a temporary one; if that
    // gets no peer, this region stays as it was.
    Region added;
    if (!added.m_peer)
        return;
    added.SetRect(rect);
    m_peer->Or(*this, added);
}

void Region::Offset(int dx, int dy)
{
    if (m_peer)
        m_peer->Offset(dx, dy);
}

void Region::Intersect(const Region& a, const Region& b)
{
    if (m_peer)
        m_peer->And(a, b);
}

bool Region::IsEmpty() const { return !m_peer || m_peer->IsEmpty(); }

void Region::Bounds(Rect& bounds) const
{
    if (m_peer)
        m_peer->Bounds(bounds);
    else
        bounds.Set(0, 0, 0, 0);
}

bool Region::Contains(const Point& point) const { return m_peer && m_peer->ContainsPoint(point); }
