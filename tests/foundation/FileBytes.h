#pragma once
// Whole-file helpers for tests that build files byte by byte and check what was
// written. They go through File only, so they run against every file peer.

#include "foundation/File.h"

#include <vector>

using Bytes = std::vector<u8>;

// Replaces the file's contents; false when it cannot be written.
inline bool WriteBytes(File& file, const Bytes& bytes)
{
    if (file.Exists() && !file.Delete())
        return false;
    if (file.Create(0, 0) != 0 || file.Open(kFileWrite) != 0)
        return false;
    const bool written = bytes.empty() || file.Write(bytes.data(), u32(bytes.size())) == 0;
    file.Close();
    return written;
}

// The file's contents, empty when it cannot be read.
inline Bytes ReadBytes(File& file)
{
    Bytes bytes;
    if (file.Open(kFileRead) != 0)
        return bytes;
    bytes.resize(file.Size());
    if (!bytes.empty() && file.Read(bytes.data(), u32(bytes.size())) != 0)
        bytes.clear();
    file.Close();
    return bytes;
}

inline void PutU16BE(Bytes& b, std::size_t at, u16 v)
{
    b[at] = u8(v >> 8);
    b[at + 1] = u8(v);
}

inline void PutU32BE(Bytes& b, std::size_t at, u32 v)
{
    b[at] = u8(v >> 24);
    b[at + 1] = u8(v >> 16);
    b[at + 2] = u8(v >> 8);
    b[at + 3] = u8(v);
}

inline u16 GetU16BE(const Bytes& b, std::size_t at)
{
    return u16((b[at] << 8) | b[at + 1]);
}

inline u32 GetU32BE(const Bytes& b, std::size_t at)
{
    return (u32(b[at]) << 24) | (u32(b[at + 1]) << 16) | (u32(b[at + 2]) << 8) | u32(b[at + 3]);
}
