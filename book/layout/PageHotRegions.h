#pragma once
// Where the links and linked images of a drawn page lie: rectangles in the page
// surface's coordinates, each tied to the text position of the link command or
// image it belongs to. The page views hit-test the mouse against it.

#include "foundation/ByteArray.h"

struct HotRegion {
    i32 x = 0;
    i32 y = 0;
    i32 width = 0;
    i32 height = 0;
    u32 target = 0;
};

class PageHotRegions {
public:
    PageHotRegions();
    PageHotRegions(const PageHotRegions&) = delete;
    PageHotRegions& operator=(const PageHotRegions&) = delete;

    void Clear();
    // A region on the same row (same y) with the same target as the last one widens
    // it, so the words of one link on one line make one region.
    void Add(const HotRegion& region);
    // The first region, in list order, that holds the point, edges included on all
    // four sides; false with the index untouched when none does.
    bool HitTest(int x, int y, int* index) const;
    // Copies region n; past the end only the target is set, to 0xFFFFFFFF.
    void Get(u32 n, HotRegion& region) const;
    u32 Count() const { return m_regions.Count(); }

private:
    ByteArray m_regions;  // HotRegion elements
};
