/*
 * Passes block requests straight to the C heap, where failure comes back as null, while a failed
 * plain new ends the program through the handler set here.
 */
#include "foundation/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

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

namespace {

// Called by `new` when an allocation fails. Nothing here allocates.
void OutOfMemory()
{
    static const char kMessage[] = "Orra Reader: out of memory\n";
    // The message is written without its terminating zero.
    std::fwrite(kMessage, 1, sizeof kMessage - 1, stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void InstallOutOfMemoryHandler()
{
    std::set_new_handler(OutOfMemory);
}
