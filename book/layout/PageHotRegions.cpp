/*
 * Keeps the rectangles in the order they were added, as raw elements of one byte array, and merges
 * only with the last one, so pieces of a link must arrive one after another.
 */
#include "book/layout/PageHotRegions.h"

#include <cstring>

PageHotRegions::PageHotRegions()
{
    m_regions.SetElementSize(sizeof(HotRegion));
    m_regions.Reserve(32 * sizeof(HotRegion));
}

void PageHotRegions::Clear() { m_regions.SetByteLength(0, false); }

void PageHotRegions::Add(const HotRegion& region)
{
    const u32 count = m_regions.Count();
    if (count > 0) {
        HotRegion last;
        std::memcpy(&last, m_regions.At(count - 1), sizeof last);
        if (last.target == region.target && last.y == region.y) {
            const long long right = static_cast<long long>(region.x) + region.width;
            const long long width = right - last.x;
            // The new piece's right edge replaces the old one, so pieces must come left to right:
            // x 10, width 30, then x 45, width 20 gives 65 - 10 = 55, gap included.
            last.width = width > 0x7FFFFFFF ? 0x7FFFFFFF : width < 0 ? 0 : static_cast<i32>(width);
            std::memcpy(m_regions.At(count - 1), &last, sizeof last);
            return;
        }
    }
    m_regions.Append(&region);
}

bool PageHotRegions::HitTest(int x, int y, int* index) const
{
    const u32 count = m_regions.Count();
    for (u32 i = 0; i < count; ++i) {
        HotRegion r;
        std::memcpy(&r, m_regions.At(i), sizeof r);
        // Summed in 64 bits, since a width clamped to 0x7FFFFFFF plus a positive x would overflow
        // an int.
        const long long right = static_cast<long long>(r.x) + r.width;
        const long long bottom = static_cast<long long>(r.y) + r.height;
        if (x >= r.x && x <= right && y >= r.y && y <= bottom) {
            if (index)
                *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void PageHotRegions::Get(u32 n, HotRegion& region) const
{
    // An empty list has count 0, so even n = 0 ends here.
    if (n >= m_regions.Count()) {
        region.target = 0xFFFFFFFFu;
        return;
    }
    std::memcpy(&region, m_regions.At(n), sizeof region);
}
