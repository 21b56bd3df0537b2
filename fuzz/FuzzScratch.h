#pragma once
// The fuzz targets read their input through File, as the program reads books and
// sidecars. The input is written to a scratch folder that the headless file peer
// is rooted in (ORRA_FILE_ROOT, a fresh folder under the system's temporary folder,
// removed when the process ends).

#include "foundation/File.h"

#include <cstddef>

// Writes the bytes as the file `name` of the scratch folder and answers that File;
// a fuzz target stops the run when the write fails, as nothing could be tested.
File WriteFuzzInput(const char* name, const u8* data, std::size_t size);

// Stops the run with a crash the fuzzer reports, for a broken invariant.
[[noreturn]] void FuzzFailure(const char* what);
