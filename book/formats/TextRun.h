#pragma once
// Run lists and their style bits belong to the markup parser; this name stays
// for the decoders that include it from here.

#include "book/layout/TextRun.h"

constexpr StyleFlags kStyleStart = kStyleInitial;
