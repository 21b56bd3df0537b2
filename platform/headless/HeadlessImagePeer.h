#pragma once
// The headless ImagePeer. PNG bytes are copied and only their header is read at
// load; the pixels are decoded on first use, once, into the PNG glue's layout
// (grey levels, palette indexes, BGR or BGRA) and into 0x00RRGGBB for drawing. A
// PNG that fails while decoding leaves the rest of its pixels black. Other formats
// are not decoded here (kImageError); a native bitmap is a HeadlessSurface.

#include "framework/graphics/ImagePeer.h"
#include "platform/headless/HeadlessSurface.h"

class HeadlessImagePeer : public ImagePeer {
public:
    explicit HeadlessImagePeer(Image* owner) : m_owner(owner) {}
    HeadlessImagePeer(const HeadlessImagePeer&) = delete;
    HeadlessImagePeer& operator=(const HeadlessImagePeer&) = delete;
    ~HeadlessImagePeer() override;

    int AdoptBitmap(void* nativeBitmap, ImageInfo& info) override;
    int Load(int kind, const ByteArray* bytes, ImageInfo& info) override;
    // Depth 24 for images with more than 8 bits per pixel and adopted bitmaps; depth
    // 8 otherwise, with the 256 palette entries, or with none for grey images.
    PixelBuffer* ExportPixels() override;

    // Width x height pixels as 0x00RRGGBB, decoded on first use; null when the image
    // has no pixels.
    const u32* Rgb();
    int PixelWidth() const { return m_width; }
    int PixelHeight() const { return m_height; }

private:
    void Decode();

    Image* m_owner;
    ByteArray* m_png = nullptr;
    HeadlessSurface* m_bitmap = nullptr;
    bool m_decoded = false;
    int m_width = 0;
    int m_height = 0;
    int m_rawBytesPerPixel = 0;
    u8* m_raw = nullptr;
    u32* m_rgb = nullptr;
};
