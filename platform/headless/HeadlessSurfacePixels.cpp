#include "framework/graphics/GraphicsPeer.h"

#include <cstring>

#include "platform/headless/HeadlessGraphicsPeer.h"

// Every peer of this platform is a HeadlessGraphicsPeer, whose surface already
// holds 0x00RRGGBB rows; a caller's surface may be wider than the peer's area.
bool ReadSurfacePixels(GraphicsPeer& peer, u32* pixels, std::size_t count)
{
    const HeadlessSurface* surface = static_cast<HeadlessGraphicsPeer&>(peer).Surface();
    const int width = peer.Width();
    const int height = peer.Height();
    if (!pixels || !surface || !surface->Pixels() || width <= 0 || height <= 0 || width > surface->Width() ||
        height > surface->Height() || count != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels + static_cast<std::size_t>(y) * width,
                    surface->Pixels() + static_cast<std::size_t>(y) * surface->Width(), sizeof(u32) * width);
    }
    return true;
}
