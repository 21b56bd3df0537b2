#pragma once
// English-like prose made by a small generator, the same on every run: sentences
// of common words with capitals, commas, full stops and a line feed now and then,
// so that test and benchmark books compress the way real books do.

#include "foundation/Types.h"

#include <string>

std::string ProseText(std::size_t length, u32 seed = 1);
