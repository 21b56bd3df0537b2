#pragma once
// Turns a drawing surface into a PNG file so that what the headless peers drew can
// be looked at: any Graphics (read pixel by pixel through its peer) or a headless
// surface such as a window's back buffer.

#include "foundation/ByteArray.h"
#include "framework/graphics/Graphics.h"
#include "platform/headless/HeadlessSurface.h"

// New PNG bytes (RGB, the caller releases them), or null for an empty surface.
ByteArray* SurfaceToPng(Graphics& graphics);
ByteArray* SurfaceToPng(const HeadlessSurface& surface);

// Writes the bytes to a file of the host system; false when it cannot.
bool WritePngFile(const ByteArray& png, const char* path);
