#pragma once
// The form each transfer type takes on the platform's side, shared by the
// platform peers of the clipboard and of drags:
// - text (1): a zero byte at the end, CR LF line ends (framework text has CR alone);
// - UTF-16 text (2): the same in 16-bit units;
// - bytes (5): a zero byte at the end;
// - file lists, bitmaps and the private type: unchanged;
// - named types: the byte length first, as a 4-byte little-endian integer.
// Data coming back is another program's: it is cut at its terminator, and a named
// type's length is checked against the bytes that are really there.

#include "foundation/Types.h"

class ByteArray;

// True for a type other than the built-in ones (1 to 5 and the private type).
bool IsNamedTransferType(u32 type);

// Replaces the platform array with the form to put; false when it cannot be had.
bool TransferBytesForPut(u32 type, const ByteArray& bytes, ByteArray& platform);
// Replaces the bytes with the framework form of the platform data; false when the
// data is malformed (a named type shorter than its length word, or claiming more
// bytes than follow it).
bool TransferBytesAfterGet(u32 type, const u8* data, u32 length, ByteArray& bytes);
