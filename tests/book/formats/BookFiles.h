#pragma once
// Book files for tests: writer output saved under a folder of the current
// directory, one file name per running test so that tests may run side by side.

#include "foundation/File.h"
#include "tools/bookwriter/BookWriter.h"

#include <memory>

// A File named after the running test and the tag; the bytes are written to it.
std::unique_ptr<File> SaveTestBook(const Bytes& bytes, const char* tag = "book");
// The folder the test books are kept in, created when missing.
std::unique_ptr<File> TestBookFolder();

// Big-endian field edits for building broken books from good ones.
void PokeU16(Bytes& bytes, std::size_t at, u16 value);
