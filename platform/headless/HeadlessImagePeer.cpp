/*
 * Supplies an image's pixels from an adopted surface, used as it stands, or from a PNG copy that
 * Decode expands into a raw and an RGB buffer. Rgb is the way in to both: it prefers the surface
 * and otherwise runs Decode once. ExportPixels calls it first, so that the size and raw layout are
 * set before it reads them. Decode takes size, format and palette from the owner's Info, which
 * must describe the loaded PNG by then.
 */
#include "platform/headless/HeadlessImagePeer.h"

#include <cstring>

#include "foundation/Memory.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PngCodec.h"

HeadlessImagePeer::~HeadlessImagePeer()
{
    // The PNG copy is reference counted, so it is released rather than deleted; the surface
    // belongs to this peer from adoption on.
    if (m_png)
        m_png->Release();
    delete m_bitmap;
    MemFree(m_raw);
    MemFree(m_rgb);
}

int HeadlessImagePeer::AdoptBitmap(void* nativeBitmap, ImageInfo& info)
{
    if (!nativeBitmap)
        return kImageError;
    // Ownership passes to the peer: an earlier surface dies here, the new one at the next adoption
    // or in the destructor. A null bitmap returns before this, leaving the held surface and info
    // untouched.
    delete m_bitmap;
    m_bitmap = static_cast<HeadlessSurface*>(nativeBitmap);
    info.width = m_bitmap->Width();
    info.height = m_bitmap->Height();
    info.pixelFormat = kPixelFormatRgb;
    info.bits = 8;
    info.channels = 3;
    m_width = info.width;
    m_height = info.height;
    m_decoded = true;
    return 0;
}

int HeadlessImagePeer::Load(int kind, const ByteArray* bytes, ImageInfo& info)
{
    if (kind != kImageKindPng)
        return kImageError;
    if (m_png) {
        m_png->Release();
        m_png = nullptr;
    }
    if (bytes)
        m_png = new ByteArray(*bytes);
    return PngReadHeader(m_png, &info);
}

void HeadlessImagePeer::Decode()
{
    // Set before the checks, so a decode that gives up is not tried again by every Rgb call.
    m_decoded = true;
    if (!m_owner || !m_png)
        return;
    const ImageInfo& info = m_owner->Info();
    const int bytesPerPixel = PngDecodedBytesPerPixel(info);
    if (bytesPerPixel == 0 || info.width <= 0 || info.height <= 0)
        return;
    // The header read kept the sides within the PNG limits, so these fit 32 bits.
    const std::size_t count = static_cast<std::size_t>(info.width) * info.height;
    // Rows are packed without padding, which the pixel loop below relies on: 5 pixels of 3 bytes
    // make a 15 byte row.
    const u32 rowBytes = static_cast<u32>(info.width) * bytesPerPixel;
    m_raw = static_cast<u8*>(MemAllocZeroed(count * bytesPerPixel));
    m_rgb = static_cast<u32*>(MemAllocZeroed(count * sizeof(u32)));
    if (!m_raw || !m_rgb) {
        // One allocation may have succeeded, so both are given back. The size members are set only
        // after this, so they keep their old values here.
        m_raw = static_cast<u8*>(MemFree(m_raw));
        m_rgb = static_cast<u32*>(MemFree(m_rgb));
        return;
    }
    m_width = info.width;
    m_height = info.height;
    m_rawBytesPerPixel = bytesPerPixel;
    PngDecode(m_raw, rowBytes, static_cast<u32>(count * bytesPerPixel), m_png, &info);

    for (std::size_t i = 0; i < count; ++i) {
        const u8* p = m_raw + i * bytesPerPixel;
        u32 r = 0, g = 0, b = 0;
        switch (info.pixelFormat) {
        case kPixelFormatGrey:
            r = g = b = p[0];
            break;
        case kPixelFormatPalette:
            r = info.palette[p[0]].red;
            g = info.palette[p[0]].green;
            b = info.palette[p[0]].blue;
            break;
        default:  // blue, green, red (and alpha, which drawing does not use)
            b = p[0];
            g = p[1];
            r = p[2];
            break;
        }
        // Raw bytes 10 20 30 (hex) in blue, green, red order give 0x00302010.
        m_rgb[i] = (r << 16) | (g << 8) | b;
    }
}

const u32* HeadlessImagePeer::Rgb()
{
    if (m_bitmap)
        return m_bitmap->Pixels();
    if (!m_decoded)
        Decode();
    return m_rgb;
}

PixelBuffer* HeadlessImagePeer::ExportPixels()
{
    const u32* rgb = Rgb();
    if (!rgb || m_width <= 0 || m_height <= 0)
        return nullptr;
    auto* buffer = new PixelBuffer();
    const std::size_t count = static_cast<std::size_t>(m_width) * m_height;
    buffer->width = m_width;
    buffer->height = m_height;

    // One raw byte per pixel means grey levels or palette indexes, which are exported as they are;
    // an adopted surface has no raw buffer and takes the RGB path.
    const bool indexed = !m_bitmap && m_rawBytesPerPixel == 1;
    if (!indexed) {
        buffer->depth = 24;
        buffer->rowBytes = 3 * m_width;
        buffer->pixels = static_cast<u8*>(MemAlloc(count * 3));
        if (!buffer->pixels) {
            delete buffer;
            return nullptr;
        }
        for (std::size_t i = 0; i < count; ++i) {
            // The export order is red first: 0x00302010 is written as 30 20 10 (hex).
            buffer->pixels[3 * i] = static_cast<u8>(rgb[i] >> 16);
            buffer->pixels[3 * i + 1] = static_cast<u8>(rgb[i] >> 8);
            buffer->pixels[3 * i + 2] = static_cast<u8>(rgb[i]);
        }
        return buffer;
    }

    const ImageInfo& info = m_owner->Info();
    buffer->depth = 8;
    buffer->rowBytes = m_width;
    buffer->pixels = static_cast<u8*>(MemAlloc(count));
    if (!buffer->pixels) {
        delete buffer;
        return nullptr;
    }
    std::memcpy(buffer->pixels, m_raw, count);
    if (info.pixelFormat == kPixelFormatPalette) {
        buffer->paletteSize = 256;
        for (int i = 0; i < 256; ++i) {
            buffer->red[i] = info.palette[i].red;
            buffer->green[i] = info.palette[i].green;
            buffer->blue[i] = info.palette[i].blue;
        }
    }
    return buffer;
}

ImagePeer* CreateImagePeer(Image* image) { return new HeadlessImagePeer(image); }
