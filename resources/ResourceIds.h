#pragma once
// The ids of the program's built-in resources, one list for every platform: the
// headless build embeds the files as byte arrays (resources/CMakeLists.txt), the
// Windows build names the same ids in its resource script. Each layer names the
// ids of what it loads itself, in its own headers, so that no layer includes this
// one from below; this header gathers them and holds the reader's own.

#include "book/layout/MarkupParser.h"
#include "framework/Resources.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/IconButton.h"
#include "themes/ThemeManager.h"

// The reader application's own resources.
enum ResourceId : int {
};
