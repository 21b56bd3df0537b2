#pragma once
// Turns what a Graphics has drawn into PNG bytes, on every platform: the pixels are
// read back from the platform's surface, so the same tool shows the headless and
// the native rendering of one drawing.

#include "foundation/ByteArray.h"
#include "foundation/Types.h"
#include "framework/graphics/Graphics.h"

// New PNG bytes (RGB, the caller releases them) of width x height pixels given as
// 0x00RRGGBB rows, top row first; null for an empty size or when encoding fails.
ByteArray* PixelsToPng(int width, int height, const u32* pixels);

// The whole surface of the Graphics as above; null when it has no pixels to read.
ByteArray* SurfaceToPng(Graphics& graphics);

// Writes the bytes to a file of the host system; false when it cannot.
bool WritePngFile(const ByteArray& png, const char* path);
