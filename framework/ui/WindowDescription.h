#pragma once
// The constant record a top-level window is made from: its native class name and
// first title, its kind, the frame it gets and an optional background colour.

#include "foundation/Types.h"

enum WindowKind : u32 {
    kWindowMain = 1,
    kWindowDialog = 2,
    kWindowPalette = 3,
};

struct WindowDescription {
    char name[256];  // 8-bit text, zero-terminated
    u32 kind;
    u8 maximizable;  // with resizable: a maximize box
    u8 resizable;
    u8 liveResize;   // the back buffer follows every size step of a drag
    u8 hasColor;
    u8 red;
    u8 green;
    u8 blue;
};

// A description with only the name (cut to fit) and the kind set.
inline WindowDescription DescribeWindow(const char* name, u32 kind)
{
    WindowDescription description{};
    for (u32 i = 0; name[i] && i + 1 < sizeof description.name; ++i)
        description.name[i] = name[i];
    description.kind = kind;
    return description;
}
