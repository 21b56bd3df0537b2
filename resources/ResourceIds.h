#pragma once
// The ids of the program's built-in resources, one list for every platform: the
// headless build embeds the files as byte arrays (resources/CMakeLists.txt), the
// Windows build names the same ids in its resource script.

enum ResourceId : int {
    // The built-in theme textures, PNG, in the ThemeManager's texture order.
    kResourceTextureParchment = 3,
    kResourceTextureCanvas = 4,
    kResourceTextureMarble = 5,
    kResourceTextureNotePaper = 6,
    kResourceTextureLegalPad = 7,
    kResourceTextureTornParchment = 8,
    kResourceTextureSandstone = 9,
    kResourceTexturePapyrus = 10,
    kResourceTextureBrushedAluminum = 11,
    kResourceTextureSmokeAndMirrors = 12,
    kResourceTextureBlueDenim = 13,
    kResourceTextureGothicPurple = 14,
    kResourceTextureDeepBlueSea = 15,
    kResourceTextureGreenMarble = 16,
    kResourceTextureSky = 17,
    kResourceTextureMoltenLava = 18,
    // The icon buttons' arrows, grey PNG, 24 x 24.
    kResourceIconArrowUp = 106,
    kResourceIconArrowDown = 107,
    // The shadow frame behind a colour button's swatch, grey PNG drawn tinted.
    kResourceColorButtonFrame = 10000,
    kResourceStringsEnglish = 11000,
    kResourceStringsFrench = 11001,
    kResourceStringsChineseSimplified = 11005,  // the program has no such table
};
