/*
 * Converts clipboard and drag data between the framework's bytes and the platform's form, by type
 * code. Both converters empty the output first and then switch on the type; the text helpers serve
 * 8-bit and 16-bit text through a unit size of 1 or 2. Whether an append worked is read from the
 * length it leaves. After a false answer the output may be empty or partly filled and must not be
 * used.
 */
#include "framework/TransferFormat.h"

#include "foundation/ByteArray.h"
#include "foundation/ByteOrder.h"
#include "framework/TransferPeer.h"

namespace {

constexpr u8 kCR = 0x0D;
constexpr u8 kLF = 0x0A;
constexpr u32 kMaxLength = 0xFFFFFFFFu;

void Clear(ByteArray& array)
{
    array.SetByteLength(0, false);
}

bool Append(ByteArray& array, const void* data, u32 count)
{
    if (count == 0)
        return true;
    u32 before = array.ByteLength();
    array.AppendBytes(data, count);
    return array.ByteLength() == before + count;
}

// Text in units of unitSize bytes (1 or 2, little-endian): CR gets an LF after it,
// and a zero unit ends it unless the last unit is zero already.
bool TextForPut(const ByteArray& bytes, u32 unitSize, ByteArray& platform)
{
    const u8* data = bytes.Data();
    u32 units = bytes.ByteLength() / unitSize;
    auto unitAt = [&](u32 i) { return unitSize == 1 ? u32(data[i]) : u32(data[2 * i] | (data[2 * i + 1] << 8)); };
    // Counted in 64 bits, because a text made up of CRs doubles and could pass the 32-bit limit
    // that is tested below.
    std::uint64_t total = 0;
    for (u32 i = 0; i < units; ++i)
        total += unitAt(i) == kCR ? 2 : 1;
    // Only the last unit counts as a terminator; a zero further in is copied like any other unit.
    bool terminated = units > 0 && unitAt(units - 1) == 0;
    if (!terminated)
        ++total;
    // For the 8-bit text a, CR, b the total is 1 + 2 + 1 and a zero, 5 bytes: 61 0D 0A 62 00.
    if (total * unitSize > kMaxLength || !platform.Reserve(u32(total * unitSize)))
        return false;
    const u8 lf[2] = {kLF, 0};
    const u8 zero[2] = {0, 0};
    for (u32 i = 0; i < units; ++i) {
        Append(platform, data + i * unitSize, unitSize);
        if (unitAt(i) == kCR)
            Append(platform, lf, unitSize);
    }
    if (!terminated)
        Append(platform, zero, unitSize);
    // The results of the single appends are not looked at above, so this comparison catches one
    // that failed.
    return platform.ByteLength() == u32(total * unitSize);
}

bool TextAfterGet(const u8* data, u32 length, u32 unitSize, bool dropLineFeeds, ByteArray& bytes)
{
    u32 units = length / unitSize;
    // An upper bound: the terminator, what follows it and dropped line feeds only make the result
    // shorter.
    if (!bytes.Reserve(units * unitSize))
        return false;
    for (u32 i = 0; i < units; ++i) {
        const u8* unit = data + i * unitSize;
        u32 value = unitSize == 1 ? unit[0] : GetU16LE(unit);
        if (value == 0)
            break;
        if (dropLineFeeds && value == kLF)
            continue;
        Append(bytes, unit, unitSize);
    }
    return true;
}

}  // namespace

bool IsNamedTransferType(u32 type)
{
    return (type < kTransferText || type > kTransferBytes) && type != kTransferPrivate;
}

bool TransferBytesForPut(u32 type, const ByteArray& bytes, ByteArray& platform)
{
    Clear(platform);
    switch (type) {
    case kTransferText:
        return TextForPut(bytes, 1, platform);
    case kTransferUnicodeText:
        return TextForPut(bytes, 2, platform);
    case kTransferBytes: {
        u32 length = bytes.ByteLength();
        bool terminated = length > 0 && bytes.Data()[length - 1] == 0;
        // The added zero would take the length past 32 bits. Bytes that end in zero already get no
        // second one, and empty input becomes a single zero.
        if (!terminated && length == kMaxLength)
            return false;
        const u8 zero = 0;
        return Append(platform, bytes.Data(), length) && (terminated || Append(platform, &zero, 1));
    }
    case kTransferFileList:
    case kTransferBitmap:
    case kTransferPrivate:
        return Append(platform, bytes.Data(), bytes.ByteLength());
    default: {
        u32 length = bytes.ByteLength();
        // Leaves room for the length word: 3 bytes go out as 7, beginning 03 00 00 00.
        if (length > kMaxLength - 4)
            return false;
        u8 prefix[4];
        PutU32LE(prefix, length);
        return platform.Reserve(length + 4) && Append(platform, prefix, 4) && Append(platform, bytes.Data(), length);
    }
    }
}

bool TransferBytesAfterGet(u32 type, const u8* data, u32 length, ByteArray& bytes)
{
    Clear(bytes);
    // Null counts as no data: a file list then gives an empty result and true, a named type fails
    // for want of its length word.
    if (!data)
        length = 0;
    switch (type) {
    case kTransferText:
        return TextAfterGet(data, length, 1, true, bytes);
    case kTransferUnicodeText:
        return TextAfterGet(data, length, 2, true, bytes);
    case kTransferBytes:
        return TextAfterGet(data, length, 1, false, bytes);
    case kTransferFileList:
    case kTransferBitmap:
    case kTransferPrivate:
        return Append(bytes, data, length);
    default: {
        if (length < 4)
            return false;
        u32 claimed = GetU32LE(data);
        // The subtraction cannot wrap after the test above. With 10 bytes, 6 follow the length
        // word: a claim of 4 takes 4 and ignores the other 2, a claim of 7 is refused.
        if (claimed > length - 4)
            return false;
        return Append(bytes, data + 4, claimed);
    }
    }
}
