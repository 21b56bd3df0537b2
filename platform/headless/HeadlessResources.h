#pragma once
// The headless resource loader: the built-in resources embedded by
// resources/CMakeLists.txt, which tests may replace or hide one id at a time.

#include <vector>

#include "foundation/Types.h"

// From now on the id answers these bytes instead of the built-in ones.
void HeadlessOverrideResource(int id, const std::vector<u8>& bytes);
// From now on the id answers null, as a missing resource does.
void HeadlessHideResource(int id);
// Back to the built-in resources only, and the counts below back to 0.
void HeadlessResetResources();
// How many times the id was loaded since the last reset, found or not: what the
// program makes from a resource, and when, shows here.
int HeadlessResourceLoads(int id);
