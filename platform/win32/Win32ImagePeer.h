#pragma once
// The Windows ImagePeer: an image's pixels as a GDI bitmap. PNG bytes are copied
// and decoded through the PNG glue into a DIB section the first time the image is
// drawn or exported. Pictures of a file the user chose (kImageKindPicked) in a
// format the system's picture loader reads as a bitmap (BMP, GIF, JPEG) are
// decoded at once through OLE; any other bytes, and everything from books and theme
// files, decode as PNG or not at all, so untrusted data never reaches OLE. A native
// bitmap can be adopted as it is.
//
// An image has colour, and so is never drawn tinted, when its pixels take more
// than 8 bits or a palette entry is not a grey (red, green and blue not all equal).
// Pictures from OLE and adopted bitmaps count as without colour.

#include "framework/graphics/ImagePeer.h"

#include "platform/win32/GdiObjects.h"

#include <windows.h>

class Win32ImagePeer final : public ImagePeer {
public:
    explicit Win32ImagePeer(Image* owner) : m_owner(owner) {}
    Win32ImagePeer(const Win32ImagePeer&) = delete;
    Win32ImagePeer& operator=(const Win32ImagePeer&) = delete;
    ~Win32ImagePeer() override;

    int AdoptBitmap(void* nativeBitmap, ImageInfo& info) override;
    int Load(int kind, const ByteArray* bytes, ImageInfo& info) override;
    PixelBuffer* ExportPixels() override;

    // The bitmap, made (and a PNG decoded into it) on first use; null when there are
    // no pixels. Owned by the peer.
    HBITMAP BitmapFor(HDC dc);
    // Known once the bitmap is made.
    bool HasColour() const { return m_hasColour; }
    bool IsGrey() const { return m_grey; }

    // True when any of the entries is not a grey.
    static bool PaletteHasColour(const Color* palette, int count);
    // Whether the bytes begin as a BMP, GIF or JPEG file does.
    static bool IsPictureFormat(const ByteArray* bytes);

private:
    HBITMAP MakePngBitmap(HDC dc);
    static HBITMAP LoadWithOle(const ByteArray* bytes, ImageInfo& info);

    Image* m_owner;
    bool m_hasColour = false;
    bool m_grey = false;
    ByteArray* m_png = nullptr;
    GdiBitmap m_bitmap;
};
