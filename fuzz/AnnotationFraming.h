#pragma once
// How fuzz_annotations and its seed tool lay the annotation values of a sidecar
// out in one input, so the fuzzer spends its effort on the values themselves and
// not on the keyed record file around them (which has its own fuzzer):
//
//   u8  keys present: 1 "Boomarks.Version", 2 "Boomarks.TotalNumber",
//       4 "Boomarks.Data", 8 "Notes.Data", 16 "Notes2.Data"
//   u8  x 4  the changes to make (see the fuzzer)
//   u32 the "Boomarks.TotalNumber" value, as stored (little-endian)
//   u16 length, then that many bytes of "Boomarks.Data" (little-endian length)
//   u16 length, then that many bytes of "Notes.Data"
//   the rest: "Notes2.Data"
//
// A length that runs past the input takes what is left.

#include <cstddef>
#include <vector>

#include "foundation/Types.h"

enum AnnotationKeyBits : u8 {
    kFuzzBookmarksVersion = 1,
    kFuzzBookmarksCount = 2,
    kFuzzBookmarksData = 4,
    kFuzzLegacyNotes = 8,
    kFuzzNotes = 16,
};

struct AnnotationInput {
    u8 keys = 0;
    u8 changes[4] = {0, 0, 0, 0};
    std::vector<u8> count;
    std::vector<u8> bookmarks;
    std::vector<u8> legacyNotes;
    std::vector<u8> notes;
};

inline std::vector<u8> FrameAnnotationInput(const AnnotationInput& in)
{
    std::vector<u8> out;
    out.push_back(in.keys);
    out.insert(out.end(), in.changes, in.changes + 4);
    std::vector<u8> count = in.count;
    count.resize(4, 0);
    out.insert(out.end(), count.begin(), count.end());
    for (const std::vector<u8>* part : {&in.bookmarks, &in.legacyNotes}) {
        out.push_back(u8(part->size()));
        out.push_back(u8(part->size() >> 8));
        out.insert(out.end(), part->begin(), part->end());
    }
    out.insert(out.end(), in.notes.begin(), in.notes.end());
    return out;
}

// False when the input is too short for the fixed fields.
inline bool UnframeAnnotationInput(const u8* data, std::size_t size, AnnotationInput& in)
{
    if (size < 9)
        return false;
    in.keys = data[0];
    for (int i = 0; i < 4; ++i)
        in.changes[i] = data[1 + i];
    in.count.assign(data + 5, data + 9);
    std::size_t at = 9;
    for (std::vector<u8>* part : {&in.bookmarks, &in.legacyNotes}) {
        std::size_t length = 0;
        if (size - at >= 2) {
            length = std::size_t(data[at]) | (std::size_t(data[at + 1]) << 8);
            at += 2;
        } else {
            at = size;
        }
        if (length > size - at)
            length = size - at;
        part->assign(data + at, data + at + length);
        at += length;
    }
    in.notes.assign(data + at, data + size);
    return true;
}
