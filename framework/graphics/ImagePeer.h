#pragma once
// The platform side of an Image: it holds the pixels in the platform's form, draws
// them for the platform's graphics peer and hands them back for re-encoding.

#include "foundation/ByteArray.h"
#include "framework/graphics/ImageInfo.h"
#include "framework/graphics/PixelBuffer.h"

class Image;

enum ImageKind : int {
    kImageKindOther = 0,  // any format the platform decodes itself
    kImageKindPng = 1,
    // Bytes of a file the user chose: any format the platform decodes. Data from
    // books and theme files is never of this kind, so it decodes as PNG only.
    kImageKindPicked = 2,
};

// The error code of every image operation that cannot read its data.
constexpr int kImageError = 980;

class ImagePeer {
public:
    virtual ~ImagePeer() = default;
    // Takes ownership of a native bitmap and describes it; kImageError for null.
    virtual int AdoptBitmap(void* nativeBitmap, ImageInfo& info) = 0;
    // Reads the encoded bytes (which stay the caller's); 0, or kImageError when
    // they cannot be read.
    virtual int Load(int kind, const ByteArray* bytes, ImageInfo& info) = 0;
    // A new buffer that the caller deletes (with its pixels), or null.
    virtual PixelBuffer* ExportPixels() = 0;
};

// Each platform layer implements the factory: a new peer owned by the caller, or
// null when it cannot be allocated.
ImagePeer* CreateImagePeer(Image* image);
