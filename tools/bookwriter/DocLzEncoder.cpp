/*
 * Walks the text once from front to back and emits at each position the first code that fits: a
 * back reference, a space joined to the next character, a plain byte or a counted literal run.
 * Hash chains of earlier three-byte starts supply the match candidates. Positions enter the chains
 * only once they are encoded, since one inserted before its own search would match itself at
 * distance 0.
 */
#include "tools/bookwriter/DocLzEncoder.h"

#include <vector>

namespace {

constexpr std::size_t kWindow = 2047;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 10;
constexpr int kChainDepth = 64;
constexpr u32 kHashBits = 14;

u32 Hash3(const u8* p)
{
    u32 v = (u32(p[0]) << 16) | (u32(p[1]) << 8) | u32(p[2]);
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Bytes that a decoder copies as themselves.
bool StandsForItself(u8 b)
{
    return b == 0 || (b >= 0x09 && b <= 0x7F);
}

}  // namespace

std::vector<u8> DocLzEncode(const u8* text, std::size_t length)
{
    std::vector<u8> out;
    out.reserve(length);
    std::vector<i32> head(std::size_t(1) << kHashBits, -1);
    std::vector<i32> previous(length, -1);

    auto insert = [&](std::size_t at) {
        // The last two positions are left out, as the hash reads three bytes.
        if (at + kMinMatch <= length) {
            u32 h = Hash3(text + at);
            previous[at] = head[h];
            head[h] = i32(at);
        }
    };

    std::size_t i = 0;
    while (i < length) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        if (i + kMinMatch <= length) {
            std::size_t limit = length - i < kMaxMatch ? length - i : kMaxMatch;
            int depth = kChainDepth;
            for (i32 candidate = head[Hash3(text + i)]; candidate >= 0 && depth-- > 0; candidate = previous[candidate]) {
                std::size_t distance = i - std::size_t(candidate);
                // A chain runs from newest to oldest, so the candidates after this one are farther
                // still.
                if (distance > kWindow)
                    break;
                std::size_t n = 0;
                // The compared bytes may run past i: in aaaaaaa the match at 1 has distance 1 and
                // length 6, which a byte-by-byte copy rebuilds.
                while (n < limit && text[candidate + n] == text[i + n])
                    ++n;
                if (n > bestLength) {
                    bestLength = n;
                    bestDistance = distance;
                    if (n == limit)
                        break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            // Eleven bits of distance and three of length: distance 5 and length 4 give 0x8029.
            u32 v = 0x8000u | (u32(bestDistance) << 3) | u32(bestLength - kMinMatch);
            out.push_back(u8(v >> 8));
            out.push_back(u8(v));
            for (std::size_t k = 0; k < bestLength; ++k)
                insert(i + k);
            i += bestLength;
            continue;
        }
        u8 b = text[i];
        if (b == 0x20 && i + 1 < length && text[i + 1] >= 0x40 && text[i + 1] <= 0x7F) {
            out.push_back(u8(text[i + 1] ^ 0x80));
            insert(i);
            insert(i + 1);
            i += 2;
            continue;
        }
        if (StandsForItself(b)) {
            out.push_back(b);
            insert(i);
            ++i;
            continue;
        }
        // A literal run of up to eight bytes that cannot stand for themselves.
        std::size_t run = 0;
        // The run is at least 1, because text[i] has just failed the same test, so the outer loop
        // moves on.
        while (run < 8 && i + run < length && !StandsForItself(text[i + run]))
            ++run;
        out.push_back(u8(run));
        for (std::size_t k = 0; k < run; ++k) {
            out.push_back(text[i + k]);
            insert(i + k);
        }
        i += run;
    }
    return out;
}
