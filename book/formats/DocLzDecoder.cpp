#include "book/formats/DocLzDecoder.h"

#include "foundation/ByteArray.h"

#include <cstring>

namespace {

constexpr u32 kWindowMask = 0x7FF;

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
            if (distance >= count) {
                std::memmove(to, from, count);
            } else {
                // Overlapping copy: the bytes just written repeat.
                for (u32 i = 0; i < count; ++i)
                    to[i] = from[i];
            }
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

ByteArray* DocLzDecoder::Decode(const ByteArray& input)
{
    u32 decoded = 0;
    if (!Measure(input.Data(), input.ByteLength(), &decoded) || decoded > kMaxOutput)
        return nullptr;
    // Callers append to what they get, so keep at least a record's worth of room.
    u32 capacity = decoded < 8192 ? 8192 : decoded;
    ByteArray* output = new ByteArray(capacity);
    if (output->Capacity() < decoded) {
        output->Release();
        return nullptr;
    }
    u32 length = output->Capacity();
    if (!DecodeRaw(input.Data(), input.ByteLength(), output->Data(), &length)) {
        output->Release();
        return nullptr;
    }
    output->SetByteLength(length, false);
    return output;
}
