#pragma once
// The built-in resources as byte arrays compiled into the program, for platforms
// without a resource section of their own. The table is generated at build time
// from the files listed in resources/CMakeLists.txt.

#include "foundation/Types.h"

struct BuiltInResource {
    int id;
    const u8* bytes;
    u32 size;
};

// Null when the program has no resource of this id.
const BuiltInResource* FindBuiltInResource(int id);
