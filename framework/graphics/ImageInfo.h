#pragma once
// What an image says about itself: size, pixel format and palette. Images that the
// platform decodes itself or adopts from a native bitmap fill only width and height
// meaningfully.

#include "foundation/Color.h"

enum PixelFormat : int {
    kPixelFormatNone = 0,
    kPixelFormatGrey = 1,
    kPixelFormatPalette = 2,
    kPixelFormatRgb = 3,
    kPixelFormatRgba = 4,
};

struct ImageInfo {
    int width = 0;
    int height = 0;
    int pixelFormat = kPixelFormatNone;
    int bits = 0;      // per channel, 1 to 8; 16-bit PNG samples report 8
    int channels = 0;  // samples per pixel
    // Entries in PNG order; those past the image's palette are black.
    Color palette[256];
};
