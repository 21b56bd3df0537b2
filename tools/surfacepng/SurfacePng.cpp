/*
 * Feeds a headless surface's own size and pixels into PixelsToPng.
 */
#include "SurfacePng.h"

ByteArray* SurfaceToPng(const HeadlessSurface& surface)
{
    return PixelsToPng(surface.Width(), surface.Height(), surface.Pixels());
}
