#pragma once
// Fixed-width integer names and the UTF-16 unit type shared by every layer.
// UTF-16 is char16_t everywhere, so the same code works where wchar_t is 32 bits.

#include <cstddef>
#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using UniChar = char16_t;

// A four-character code such as 'TEXt', as the big-endian value of its bytes.
constexpr u32 FourCC(char a, char b, char c, char d)
{
    return (u32(u8(a)) << 24) | (u32(u8(b)) << 16) | (u32(u8(c)) << 8) | u32(u8(d));
}
