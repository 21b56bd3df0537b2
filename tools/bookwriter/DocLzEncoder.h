#pragma once
// An encoder for the Doc LZ77 byte code, so that test books, fuzz seeds and
// benchmarks carry realistically compressed text: greedy longest matches of 3 to
// 10 bytes over the 2047-byte window, the one-byte "space + letter" code, plain
// bytes for the values that stand for themselves, and literal runs for the rest.

#include "foundation/Types.h"

#include <vector>

std::vector<u8> DocLzEncode(const u8* text, std::size_t length);
