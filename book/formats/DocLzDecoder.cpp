#include "book/formats/DocLzDecoder.h"

#include "foundation/ByteArray.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr u32 kWindowMask = 0x7FF;

enum class Room { Checked, Assured };

// The fast loop over codes far enough from the input's end that no code can run
// past it; false at broken code, with `in` and `out` at that code. With the room
// assured (no code writes more than five bytes per byte of code it reads, so room
// for five times the code left, and 16 more, never runs out) the output needs no
// check at all; otherwise each code checks for 16 bytes of room.
template <Room kRoom>
bool DecodeFast(const u8* source, u32 sourceLength, u8* destination, u32 capacity, u32& in, u32& out)
{
    // Fast loop: with 24 bytes of input and 16 of room left, no single code can
    // run past either buffer, so only a copy's distance needs checking, and codes
    // write whole words (the bytes past a code's end are overwritten by the codes
    // that follow, or lie beyond the decoded length). Every kind moves the same
    // two words, so the kinds differ only in where the words come from and how far
    // the code advances.
    while (sourceLength - in >= 24 && (kRoom == Room::Assured || capacity - out >= 16)) {
        const u32 b = source[in];
        const u32 v = (b << 8) | source[in + 1];
        const u32 distance = (v >> 3) & kWindowMask;
        const bool copy = (b & 0xC0) == 0x80;
        const bool literal = b - 1 < 8;
        u8* to = destination + out;
        if (copy && (distance - 1 >= out || distance < 8)) {
            if (distance == 0 || distance > out)
                return false;
            // Overlapping copy: the bytes just written repeat.
            const u32 count = (v & 7) + 3;
            const u8* repeat = to - distance;
            for (u32 i = 0; i < count; ++i)
                to[i] = repeat[i];
            in += 2;
            out += count;
            continue;
        }
        // A literal run's bytes or a copy's source, read before anything is written;
        // with a distance of 8 or more every byte of the copy's first word is
        // written already, and its second word is read only after the first is.
        if (copy) {
            const u8* from = to - distance;
            std::uint64_t word;
            std::memcpy(&word, from, 8);
            std::memcpy(to, &word, 8);
            std::uint64_t rest;
            std::memcpy(&rest, from + 8, 8);
            std::memcpy(to + 8, &rest, 8);
            in += 2;
            out += (v & 7) + 3;
            continue;
        }
        if (literal) {
            std::uint64_t word;
            std::memcpy(&word, source + in + 1, 8);
            std::memcpy(to, &word, 8);
            in += 1 + b;
            out += b;
            continue;
        }
        // A plain byte writes itself, a space pair a space and its letter. Both
        // advance the input by one, so the next code's byte is read without
        // waiting for this one's.
        const std::uint64_t pairMask = 0u - std::uint64_t(b >> 7);
        const std::uint64_t single = (b & ~pairMask) | ((0x20u | ((b ^ 0x80u) << 8)) & pairMask);
        std::memcpy(to, &single, 8);
        in += 1;
        out += 1 + (b >> 7);
    }
    return true;
}

}  // namespace

bool DocLzDecoder::Measure(const u8* source, u32 sourceLength, u32* decodedLength)
{
    // 64-bit so that a long record can never wrap the count.
    std::uint64_t out = 0;
    u32 in = 0;
    while (in < sourceLength) {
        u32 b = source[in];
        if (b >= 1 && b <= 8) {
            if (sourceLength - in - 1 < b)
                return false;
            in += 1 + b;
            out += b;
        } else if (b < 0x80) {
            in += 1;
            out += 1;
        } else if (b < 0xC0) {
            if (sourceLength - in < 2)
                return false;
            u32 v = (b << 8) | source[in + 1];
            u32 distance = (v >> 3) & kWindowMask;
            if (distance == 0 || distance > out)
                return false;
            in += 2;
            out += (v & 7) + 3;
        } else {
            in += 1;
            out += 2;
        }
    }
    if (out > 0xFFFFFFFFu)
        return false;
    *decodedLength = u32(out);
    return true;
}

bool DocLzDecoder::DecodeRaw(const u8* source, u32 sourceLength, u8* destination, u32* length)
{
    const u32 capacity = *length;
    u32 in = 0;
    u32 out = 0;
    // Room for five times the code, and the 16 bytes the whole-word writes reach
    // past a code's end, is what Decode and DecodeInto give.
    const bool assured = std::uint64_t(capacity) >= 16 + 5 * std::uint64_t(sourceLength);
    if (!(assured ? DecodeFast<Room::Assured>(source, sourceLength, destination, capacity, in, out)
                  : DecodeFast<Room::Checked>(source, sourceLength, destination, capacity, in, out))) {
        *length = out;
        return false;
    }
    // Careful loop for the end of either buffer.
    bool ok = true;
    while (in < sourceLength) {
        u32 b = source[in];
        if (b >= 1 && b <= 8) {
            if (sourceLength - in - 1 < b || capacity - out < b) {
                ok = false;
                break;
            }
            std::memcpy(destination + out, source + in + 1, b);
            in += 1 + b;
            out += b;
        } else if (b < 0x80) {
            if (out == capacity) {
                ok = false;
                break;
            }
            destination[out++] = u8(b);
            in += 1;
        } else if (b < 0xC0) {
            if (sourceLength - in < 2) {
                ok = false;
                break;
            }
            u32 v = (b << 8) | source[in + 1];
            u32 distance = (v >> 3) & kWindowMask;
            u32 count = (v & 7) + 3;
            if (distance == 0 || distance > out || capacity - out < count) {
                ok = false;
                break;
            }
            u8* to = destination + out;
            const u8* from = to - distance;
            for (u32 i = 0; i < count; ++i)
                to[i] = from[i];
            in += 2;
            out += count;
        } else {
            if (capacity - out < 2) {
                ok = false;
                break;
            }
            destination[out] = 0x20;
            destination[out + 1] = u8(b ^ 0x80);
            out += 2;
            in += 1;
        }
    }
    *length = out;
    return ok;
}

bool DocLzDecoder::OutputRoom(const u8* source, u32 sourceLength, u32* bound, u32* capacity)
{
    // The code expands at most five-fold. For a record of ordinary size that
    // bound is reserved at once and the input decoded in one pass; only a long
    // record is measured first, so a lying one cannot ask for a huge block.
    if (sourceLength <= kOnePassInput) {
        *bound = sourceLength * 5;
    } else if (!Measure(source, sourceLength, bound) || *bound > kMaxOutput) {
        return false;
    }
    // Room for the fast loop's whole-word copies, and at least a record's worth,
    // as callers append to what they get.
    *capacity = *bound + kSlack < 8192 ? 8192 : *bound + kSlack;
    return true;
}

ByteArray* DocLzDecoder::Decode(const ByteArray& input)
{
    u32 bound = 0;
    u32 capacity = 0;
    if (!OutputRoom(input.Data(), input.ByteLength(), &bound, &capacity))
        return nullptr;
    ByteArray* output = new ByteArray(capacity);
    if (!DecodeInto(input.Data(), input.ByteLength(), *output)) {
        output->Release();
        return nullptr;
    }
    return output;
}

bool DocLzDecoder::DecodeInto(const u8* source, u32 sourceLength, ByteArray& output)
{
    u32 bound = 0;
    u32 capacity = 0;
    bool ok = OutputRoom(source, sourceLength, &bound, &capacity) && output.Reserve(capacity);
    u32 length = capacity;
    ok = ok && DecodeRaw(source, sourceLength, output.Data(), &length) && length <= bound;
    output.SetByteLength(ok ? length : 0, false);
    return ok;
}
