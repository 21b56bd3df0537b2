#include "framework/graphics/Image.h"

#include <cstring>

#include "framework/Resources.h"
#include "framework/graphics/PngCodec.h"

namespace {
const u8 kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
}

bool IsPngImage(const String* name, const ByteArray* bytes)
{
    if (name) {
        const String suffix(u".png");
        if (name->EndsWith(suffix, false))
            return true;
    }
    return bytes && bytes->Data() && bytes->ByteLength() >= sizeof(kPngSignature) &&
           std::memcmp(bytes->Data(), kPngSignature, sizeof(kPngSignature)) == 0;
}

Image::Image() : m_peer(CreateImagePeer(this)) {}

Image::~Image() { delete m_peer; }

void Image::Release()
{
    if (--m_references == 0)
        delete this;
}

Image* Image::FromBytes(const String* name, const ByteArray* bytes)
{
    return FromBytesOfKind(bytes, IsPngImage(name, bytes) ? kImageKindPng : kImageKindOther);
}

Image* Image::FromBytesOfKind(const ByteArray* bytes, int kind)
{
    Image* image = new Image();
    if (!image->m_peer || image->m_peer->Load(kind, bytes, image->m_info) != 0) {
        image->Release();
        return nullptr;
    }
    image->m_decodedAsPng = kind == kImageKindPng;
    return image;
}

Image* Image::LoadResource(int id)
{
    ByteArray* bytes = LoadResourceBytes(id);
    if (!bytes)
        return nullptr;
    Image* image = FromBytes(nullptr, bytes);
    bytes->Release();
    return image;
}

Image* Image::LoadFile(File* file)
{
    if (!file || !file->Exists())
        return nullptr;
    String name;
    file->GetName(name);
    if (file->Open(kFileRead) != 0)
        return nullptr;
    ByteArray bytes;
    const int read = file->ReadRest(bytes);
    file->Close();
    if (read != 0)
        return nullptr;
    // A file the user chose may be in any format the platform reads; data from books
    // and theme files never comes this way, so it stays PNG only.
    return FromBytesOfKind(&bytes, IsPngImage(&name, &bytes) ? kImageKindPng : kImageKindPicked);
}

Image* Image::FromPlatformImage(void* nativeBitmap)
{
    Image* image = new Image();
    if (!image->m_peer || image->m_peer->AdoptBitmap(nativeBitmap, image->m_info) != 0) {
        image->Release();
        return nullptr;
    }
    return image;
}

bool Image::HasColor() const
{
    if (!m_decodedAsPng)
        return false;
    if (m_info.channels * m_info.bits > 8)
        return true;
    if (m_info.pixelFormat != kPixelFormatPalette)
        return false;
    // Only an entry with three equal values is grey: pure green, blue, yellow or
    // cyan entries are colour, and tinting them would throw their colour away.
    for (const Color& entry : m_info.palette) {
        if (entry.red != entry.green || entry.green != entry.blue)
            return true;
    }
    return false;
}

ByteArray* Image::EncodePng() const
{
    if (!m_peer)
        return nullptr;
    PixelBuffer* buffer = m_peer->ExportPixels();
    if (!buffer)
        return nullptr;
    ByteArray* png = PngEncode(buffer);
    delete buffer;
    return png;
}
