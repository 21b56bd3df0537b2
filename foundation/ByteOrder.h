#pragma once
// Whole numbers at a place in a byte buffer, in a fixed byte order whatever the
// machine: big-endian for the book databases, keyed record files and themes,
// little-endian for the values of sidecars and settings. Each touches exactly the
// two or four bytes at p; the caller has checked that they lie inside its buffer.

#include "foundation/Types.h"

inline u16 GetU16BE(const u8* p)
{
    return u16((u16(p[0]) << 8) | u16(p[1]));
}

inline u32 GetU32BE(const u8* p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

inline u16 GetU16LE(const u8* p)
{
    return u16(u16(p[0]) | (u16(p[1]) << 8));
}

inline u32 GetU32LE(const u8* p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}

inline void PutU16BE(u8* p, u16 v)
{
    p[0] = u8(v >> 8);
    p[1] = u8(v);
}

inline void PutU32BE(u8* p, u32 v)
{
    p[0] = u8(v >> 24);
    p[1] = u8(v >> 16);
    p[2] = u8(v >> 8);
    p[3] = u8(v);
}

inline void PutU16LE(u8* p, u16 v)
{
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}

inline void PutU32LE(u8* p, u32 v)
{
    p[0] = u8(v);
    p[1] = u8(v >> 8);
    p[2] = u8(v >> 16);
    p[3] = u8(v >> 24);
}
