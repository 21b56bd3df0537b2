#include "foundation/Memory.h"

#include <cstdlib>

void* MemAlloc(std::size_t size)
{
    return std::malloc(size);
}

void* MemAllocZeroed(std::size_t size)
{
    return std::calloc(1, size);
}

void* MemRealloc(void* block, std::size_t size)
{
    return std::realloc(block, size);
}

void* MemFree(void* block)
{
    std::free(block);
    return nullptr;
}
