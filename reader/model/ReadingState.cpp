/*
 * Moves a ReadingState into and out of the sidecar as separately keyed 4-byte values. Reading
 * falls back value by value, so one missing or malformed key costs only what depends on it. Page
 * sizes come back unbounded, so a caller runs them through ClampPageSize before making a surface
 * of that size.
 */
#include "reader/model/ReadingState.h"

#include <algorithm>

#include "foundation/ByteOrder.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"

namespace {

const char kKeyCurrentPage[] = "CurrentPage";
const char kKeyCurrentOffset[] = "CurrentOffset";
const char kKeyPosX[] = "ReaderPosX";
const char kKeyPosY[] = "ReaderPosY";
const char kKeyPageWidth[] = "ReaderPageWidth";
const char kKeyPageHeight[] = "ReaderPageHeight";
const char kKeyWidth[] = "ReaderWidth";
const char kKeyHeight[] = "ReaderHeight";

bool ReadU32(const KeyedRecordFile& sidecar, const char* name, u32& value)
{
    const String key(name, kCodePageHandheld);
    u8 b[4];
    // A value of another length fails here, and the caller's variable keeps what it held, which is
    // how the defaults survive.
    if (sidecar.GetLength(key) != 4 || !sidecar.GetBytes(key, b, 4))
        return false;
    value = GetU32LE(b);
    return true;
}

bool ReadInt(const KeyedRecordFile& sidecar, const char* name, int& value)
{
    u32 raw = 0;
    if (!ReadU32(sidecar, name, raw))
        return false;
    // Through i32 the sign comes back: 0xFFFFFFFF reads as -1, as a window left of the main screen
    // needs.
    value = static_cast<int>(static_cast<i32>(raw));
    return true;
}

void WriteU32(KeyedRecordFile& sidecar, const char* name, u32 value)
{
    u8 b[4];
    PutU32LE(b, value);
    sidecar.SetBytes(String(name, kCodePageHandheld), b, 4);
}

// One side of the page: the stored page size, else the older window size less
// its margins, else the default.
int ReadPageSide(const KeyedRecordFile& sidecar, const char* pageKey, const char* windowKey, int fallback)
{
    int value = 0;
    if (ReadInt(sidecar, pageKey, value))
        return value;
    // A stored window width of 800 gives a page of 640. The subtraction is done in long long
    // because a value near the lowest int would overflow; a negative result is left for
    // ClampPageSize.
    if (ReadInt(sidecar, windowKey, value))
        return static_cast<int>(std::max<long long>(static_cast<long long>(value) - kLegacyWindowInset, -0x7FFFFFFFLL));
    return fallback;
}

}  // namespace

void ReadReadingState(const KeyedRecordFile& sidecar, int pageCount, Size defaultPageSize, ReadingState& state)
{
    state = ReadingState();
    state.pageSize = defaultPageSize;
    int page = 0;
    if (ReadInt(sidecar, kKeyCurrentPage, page)) {
        // The upper bound goes first: with no pages a stored 5 becomes -1, and the max below lifts
        // it to 0.
        if (page >= pageCount)
            page = pageCount - 1;
        state.currentPage = std::max(page, 0);
    }
    state.hasOffset = ReadU32(sidecar, kKeyCurrentOffset, state.currentOffset);
    int x = 0;
    int y = 0;
    // Read into locals, so half a pair never reaches the state.
    if (ReadInt(sidecar, kKeyPosX, x) && ReadInt(sidecar, kKeyPosY, y)) {
        state.hasPosition = true;
        state.position = Point{x, y};
    }
    state.pageSize.width = ReadPageSide(sidecar, kKeyPageWidth, kKeyWidth, defaultPageSize.width);
    state.pageSize.height = ReadPageSide(sidecar, kKeyPageHeight, kKeyHeight, defaultPageSize.height);
}

bool IsReadingStateDamaged(const KeyedRecordFile& sidecar)
{
    for (const char* name :
         {kKeyCurrentPage, kKeyCurrentOffset, kKeyPosX, kKeyPosY, kKeyPageWidth, kKeyPageHeight, kKeyWidth, kKeyHeight}) {
        const int length = sidecar.GetLength(String(name, kCodePageHandheld));
        // A negative length means the key is absent, which is no damage; an empty value is.
        if (length >= 0 && length != 4)
            return true;
    }
    return false;
}

void WriteReadingState(KeyedRecordFile& sidecar, const ReadingState& state)
{
    WriteU32(sidecar, kKeyCurrentPage, u32(std::max(state.currentPage, 0)));
    WriteU32(sidecar, kKeyCurrentOffset, state.currentOffset);
    // The has flags are not consulted: whatever position the state holds is stored, and reads back
    // as present.
    WriteU32(sidecar, kKeyPosX, u32(state.position.x));
    WriteU32(sidecar, kKeyPosY, u32(state.position.y));
    WriteU32(sidecar, kKeyPageWidth, u32(state.pageSize.width));
    WriteU32(sidecar, kKeyPageHeight, u32(state.pageSize.height));
}

Size ClampPageSize(Size page, Size minimum, Size maximum)
{
    Size result;
    // The minimum is applied last so that it wins: width 500, maximum 300, minimum 400 gives 300,
    // then 400.
    result.width = std::max(std::min(page.width, maximum.width), minimum.width);
    result.height = std::max(std::min(page.height, maximum.height), minimum.height);
    return result;
}
