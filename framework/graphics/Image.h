#pragma once
// The framework's picture: window art, buttons, theme textures and previews,
// pictures inside books. An image is made from encoded bytes (PNG, or any format
// the platform decodes), from a file, a built-in resource or a native bitmap; it
// keeps its pixels in a platform ImagePeer, which draws them and hands them back
// for re-encoding. Shared by reference: one at construction, the last Release
// deletes it. The constructors answer null for data they cannot read and report
// nothing.

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/graphics/ImageInfo.h"
#include "framework/graphics/ImagePeer.h"

// True when the name (may be null) ends with ".png" in any letter case, or when
// the bytes (may be null) begin with the PNG signature.
bool IsPngImage(const String* name, const ByteArray* bytes);

class Image {
public:
    // A new image (one reference for the caller) or null. The bytes stay the caller's.
    static Image* FromBytes(const String* name, const ByteArray* bytes);
    // The built-in resource of that id; null when it is missing or undecodable.
    static Image* LoadResource(int id);
    // Reads the whole file the user chose; PNG by name or signature, otherwise any
    // format the platform decodes itself.
    static Image* LoadFile(File* file);
    // The peer takes the native bitmap; null when it refuses it.
    static Image* FromPlatformImage(void* nativeBitmap);

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void Retain() { ++m_references; }
    void Release();
    int References() const { return m_references; }

    const ImageInfo& Info() const { return m_info; }
    int Width() const { return m_info.width; }
    int Height() const { return m_info.height; }
    ImagePeer* Peer() const { return m_peer; }

    // Whether the image has colour, which decides whether it can be drawn tinted:
    // only images decoded from PNG can, when their pixels use more than 8 bits or
    // when a palette entry is not grey (its three values not all equal).
    bool HasColor() const;

    // PNG bytes of the image as a new ByteArray (the caller releases it), or null
    // when the peer cannot export its pixels or encoding fails.
    ByteArray* EncodePng() const;

protected:
    Image();
    virtual ~Image();

private:
    static Image* FromBytesOfKind(const ByteArray* bytes, int kind);

    int m_references = 1;
    ImageInfo m_info;
    ImagePeer* m_peer = nullptr;
    bool m_decodedAsPng = false;
};
