#pragma once
// The allocator of every C-style module; also handed to the PNG library, so a
// block allocated on one side can be freed on the other.
//
// Running out of memory, the one rule of the whole tree:
// - Objects of a size fixed by the code (nodes, handlers, peers, events, strings
//   of the program's own, the program's objects) are made with plain `new` or
//   std::make_unique. When memory runs out for one of them the program ends
//   through the handler InstallOutOfMemoryHandler sets, with a message: there is
//   no sound way on from there. Their callers therefore never test for null, and
//   new code neither writes `new (std::nothrow)` nor checks what `new` gave.
// - Blocks whose size comes from outside data (a record, an image's pixels, a
//   table a file claims, anything a book, sidecar, theme or setting sizes) are
//   asked for through MemAlloc/MemRealloc or ByteArray, which answer null or a
//   short array, after the size has been checked against its limit; the caller
//   turns a failure into its error code or status. A broken or hostile file must
//   never end the program.
// Ownership follows the type: std::unique_ptr owns, a raw pointer borrows;
// reference-counted objects (ValueObject) keep their Retain/Release.

#include <cstddef>

void* MemAlloc(std::size_t size);
void* MemAllocZeroed(std::size_t size);
void* MemRealloc(void* block, std::size_t size);
// Frees the block (null is allowed) and answers null, so callers can write p = MemFree(p).
void* MemFree(void* block);

// Makes the end of memory for `new` the program's end: a line on the error output,
// then abort. The application object installs it at start; tools and tests that
// make no application may call it themselves. Calling it again does nothing more.
void InstallOutOfMemoryHandler();
