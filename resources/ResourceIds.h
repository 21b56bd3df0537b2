#pragma once
// The ids of the program's built-in resources, one list for every platform: the
// headless build embeds the files as byte arrays (resources/CMakeLists.txt), the
// Windows build names the same ids in its resource script.

enum ResourceId : int {
    kResourceStringsEnglish = 11000,
    kResourceStringsFrench = 11001,
    kResourceStringsChineseSimplified = 11005,  // the program has no such table
};
