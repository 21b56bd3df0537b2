#pragma once
// The stored form of one settings value, shared by the platform stores:
// a little-endian u16 SettingTag, then the data (an int's 4 little-endian bytes,
// a bool's byte, raw bytes as given, or a String's UTF-16 little-endian units and
// a zero unit).

#include "foundation/Types.h"

class ByteArray;

// Replaces the array's bytes with the stored form; for kSettingTagString the data
// is a const String and the size is ignored. False when the value cannot be had
// (a size that would not fit, or no memory).
bool EncodeSettingValue(u16 tag, const void* data, u32 size, ByteArray& value);

// Reads a stored value back into the caller's buffer (a String for
// kSettingTagString), checking it against what it claims: false, buffer untouched,
// when it is shorter than a tag, holds another tag, or an int or bool of the wrong
// size. Raw bytes copy at most size bytes; a String stops at its first zero unit
// or the last whole unit.
bool DecodeSettingValue(const u8* value, u32 length, u16 tag, void* buffer, u32 size);
