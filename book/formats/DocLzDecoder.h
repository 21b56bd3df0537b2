#pragma once
// The Doc format's LZ77 byte code: literal runs, back-references into a 2047-byte
// window, and a code for "space + letter". Used by Doc books and most e-books.
//
// Broken code (a back-reference to before the output's start or of distance 0, a
// code cut off by the end of the record) fails rather than inventing text, so the
// book's status says the record is bad instead of showing garbage.

#include "book/formats/RecordDecoder.h"

class DocLzDecoder final : public RecordDecoder {
public:
    // The output is sized for the worst case of the code, so no valid record is
    // ever cut. Null for broken code or an output beyond kMaxOutput.
    ByteArray* Decode(const ByteArray& input) override;
    bool DecodeRaw(const u8* source, u32 sourceLength, u8* destination, u32* length) override;
    // Decode into the caller's array, grown as Decode sizes its output, so that a
    // reader keeping one array per record allocates and copies nothing per record.
    // False, with the array emptied, wherever Decode answers null.
    bool DecodeInto(const u8* source, u32 sourceLength, ByteArray& output);

    // The decoded length of valid code, from the input alone; false for broken code.
    static bool Measure(const u8* source, u32 sourceLength, u32* decodedLength);

    // No real record comes near this; it keeps a lying record from asking for
    // gigabytes (the code expands at most five-fold).
    static constexpr u32 kMaxOutput = 16u * 1024u * 1024u;

private:
    // The most that valid code of this length can decode to, and the room its
    // output gets; false for a long input that is broken or decodes too long.
    static bool OutputRoom(const u8* source, u32 sourceLength, u32* bound, u32* capacity);

    static constexpr u32 kOnePassInput = 64u * 1024u;
    static constexpr u32 kSlack = 16;
};
