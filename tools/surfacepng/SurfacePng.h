#pragma once
// Turns a drawing surface into a PNG file so that what the headless peers drew can
// be looked at: any Graphics (GraphicsPng.h) or a headless surface such as a
// window's back buffer.

#include "GraphicsPng.h"
#include "foundation/ByteArray.h"
#include "platform/headless/HeadlessSurface.h"

// New PNG bytes (RGB, the caller releases them), or null for an empty surface.
ByteArray* SurfaceToPng(const HeadlessSurface& surface);
