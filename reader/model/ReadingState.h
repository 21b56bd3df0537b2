#pragma once
// The reading state a book keeps in its sidecar: the page and text offset on view,
// where the window stood and how large one page's text area was. The book view
// reads it when its window is made and writes it when the window closes.
//
// Sidecar values are outside input: a value of the wrong length counts as absent,
// a page index is brought into the page table, and a page size is kept between
// the view's minimum and what the work area can show, so a damaged or foreign
// sidecar can neither lose the window off screen nor make a huge surface.

#include "foundation/Types.h"
#include "framework/graphics/Geometry.h"

class KeyedRecordFile;

struct ReadingState {
    int currentPage = 0;
    u32 currentOffset = 0;
    bool hasOffset = false;  // "CurrentOffset" was stored
    bool hasPosition = false;  // both "ReaderPosX" and "ReaderPosY" were stored
    Point position;
    Size pageSize;
};

// Older sidecars kept the window's content size; a page was that less its two
// 80-pixel margins.
constexpr int kLegacyWindowInset = 160;

// Reads the state. The page index is clamped to 0 to pageCount - 1 (0 when no page
// is known); the page size starts as defaultPageSize and is then taken from the
// sidecar as it is, for ClampPageSize to bound.
void ReadReadingState(const KeyedRecordFile& sidecar, int pageCount, Size defaultPageSize, ReadingState& state);

// Whether a reading state value of the sidecar is not the 4 bytes it is written
// as: it reads as absent, and the next save writes over it.
bool IsReadingStateDamaged(const KeyedRecordFile& sidecar);

// Writes all six keys, each a little-endian 4-byte integer; a page of -1 (the
// blank left page) is written as 0.
void WriteReadingState(KeyedRecordFile& sidecar, const ReadingState& state);

// The page size bounded below by minimum and above by maximum, each side alone; a
// maximum smaller than the minimum gives the minimum.
Size ClampPageSize(Size page, Size minimum, Size maximum);
