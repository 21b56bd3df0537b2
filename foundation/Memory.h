#pragma once
// The allocator of every C-style module; also handed to the PNG library, so a
// block allocated on one side can be freed on the other.

#include <cstddef>

void* MemAlloc(std::size_t size);
void* MemAllocZeroed(std::size_t size);
void* MemRealloc(void* block, std::size_t size);
// Frees the block (null is allowed) and answers null, so callers can write p = MemFree(p).
void* MemFree(void* block);
