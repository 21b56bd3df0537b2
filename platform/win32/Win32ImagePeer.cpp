/*
 * Holds the bitmap behind an Image on Windows and turns it into plain pixel blocks. AdoptBitmap
 * takes over a finished GDI bitmap, and Load either has OLE read a picture at once or, for PNG,
 * keeps a copy of the bytes and reads just the header. BitmapFor therefore decodes PNG pixels on
 * first demand and caches the result in m_bitmap, which ExportPixels and later calls share. The
 * size and format must already be in the owner's ImageInfo by then, because MakePngBitmap lays the
 * bitmap out from it.
 */
#include "platform/win32/Win32ImagePeer.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstring>

#include "foundation/Memory.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PngCodec.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Win32TransferFormats.h"

namespace {

// Exported pixel blocks are refused past this many bytes.
constexpr unsigned long long kMaxExportBytes = 1ull << 28;

// Matches the layout of BITMAPINFO but with room for a full colour table. BITMAPINFO itself
// declares a single entry, while GDI reads and writes up to 256 directly after the header at 8
// bits.
struct PaletteInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// The clipboard and drag data, a layer below, make their images through this.
const bool s_bitmapImagesHandedIn = (Win32SetBitmapImageMaker([](HBITMAP adopted) {
                                         // The comma expression registers the function during
                                         // static initialisation and then yields true, so the
                                         // constant exists just to have something to initialise.
                                         return Image::FromPlatformImage(adopted);
                                     }),
                                     true);

}  // namespace

ImagePeer* CreateImagePeer(Image* image)
{
    return new Win32ImagePeer(image);
}

Win32ImagePeer::~Win32ImagePeer()
{
    // The byte array is a counted reference held through a plain pointer, so it has to be given up
    // by hand.
    if (m_png) {
        m_png->Release();
    }
}

// An entry is grey when its three parts are equal: 80,80,80 passes, while 80,80,81 ends the search
// with true. Entries count whether or not a pixel uses them, and a count of zero gives false.
bool Win32ImagePeer::PaletteHasColour(const Color* palette, int count)
{
    for (int i = 0; i < count; ++i) {
        if (palette[i].red != palette[i].green || palette[i].red != palette[i].blue) {
            return true;
        }
    }
    return false;
}

bool Win32ImagePeer::IsPictureFormat(const ByteArray* bytes)
{
    // Four bytes are required up front because the longest signature tested below reads b[3].
    if (!bytes || !bytes->Data() || bytes->ByteLength() < 4) {
        return false;
    }
    const u8* b = bytes->Data();
    const bool bmp = b[0] == 'B' && b[1] == 'M';
    const bool gif = b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8';
    const bool jpeg = b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
    // Only the leading bytes are judged here; a damaged body is found later, when OLE fails to
    // load it.
    return bmp || gif || jpeg;
}

int Win32ImagePeer::AdoptBitmap(void* nativeBitmap, ImageInfo& info)
{
    HBITMAP bitmap = static_cast<HBITMAP>(nativeBitmap);
    BITMAP description{};
    // GetObjectW returns the size it filled in, so a handle that is not a bitmap fails here.
    // Ownership passes only after this test: on an error the handle still belongs to the caller.
    if (!bitmap || ::GetObjectW(bitmap, sizeof description, &description) != sizeof description) {
        return kImageError;
    }
    m_bitmap.Reset(bitmap);
    info.width = description.bmWidth;
    info.height = description.bmHeight;
    info.pixelFormat = description.bmPlanes == 1 ? kPixelFormatPalette : kPixelFormatRgb;
    info.bits = description.bmBitsPixel;
    info.channels = description.bmPlanes;
    return 0;
}

int Win32ImagePeer::Load(int kind, const ByteArray* bytes, ImageInfo& info)
{
    if (kind == kImageKindPng) {
        if (m_png) {
            m_png->Release();
            m_png = nullptr;
        }
        if (bytes) {
            // The peer needs bytes of its own, since decoding happens long after this call
            // returns. A copy whose length differs from the source is treated as failed and
            // dropped.
            m_png = new ByteArray(*bytes);
            if (m_png && m_png->ByteLength() != bytes->ByteLength()) {
                m_png->Release();
                m_png = nullptr;
            }
        }
        return PngReadHeader(m_png, &info) == 0 ? 0 : kImageError;
    }
    if (kind != kImageKindPicked || !IsPictureFormat(bytes)) {
        return kImageError;
    }
    // The result goes into a local first, so a failed load leaves the bitmap already held
    // untouched.
    HBITMAP bitmap = LoadWithOle(bytes, info);
    if (!bitmap) {
        return kImageError;
    }
    m_bitmap.Reset(bitmap);
    return 0;
}

namespace {

// The picture OLE reads from a stream over a copy of the bytes; empty when it cannot.
ComPointer<IPicture> LoadPicture(const ByteArray* bytes)
{
    ComPointer<IPicture> picture;
    const u32 size = bytes->ByteLength();
    // CreateStreamOnHGlobal needs movable memory, which is why the block must be locked to get an
    // address for the copy. Load has already run IsPictureFormat, so the size is at least four.
    GlobalMemory memory(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) {
        return picture;
    }
    void* target = ::GlobalLock(memory.Get());
    if (!target) {
        return picture;
    }
    std::memcpy(target, bytes->Data(), size);
    ::GlobalUnlock(memory.Get());
    ComPointer<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(memory.Get(), TRUE, stream.Out())) || !stream) {
        return picture;
    }
    // The stream frees the memory when it is released.
    memory.Release();
    // The length is passed explicitly because GlobalAlloc may round the block up, leaving it
    // larger than the picture.
    HRESULT loaded =
        ::OleLoadPicture(stream.Get(), LONG(size), FALSE, IID_IPicture, reinterpret_cast<void**>(picture.Out()));
    if (FAILED(loaded)) {
        picture.Reset(nullptr);
    }
    return picture;
}

}  // namespace

HBITMAP Win32ImagePeer::LoadWithOle(const ByteArray* bytes, ImageInfo& info)
{
    ComPointer<IPicture> picture = LoadPicture(bytes);
    if (!picture) {
        return nullptr;
    }
    // The handle from get_Handle belongs to the picture and dies with it when this method returns,
    // so the pixels are copied into a bitmap the caller can own.
    GdiBitmap copy;
    SHORT type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE handle = 0;
    if (SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP && SUCCEEDED(picture->get_Handle(&handle))) {
        HBITMAP source = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
        ScreenDc screen;
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        // With no pixel buffer and a zero bit count, GetDIBits only fills in the header. The depth
        // reported in info is thus the source's, not that of the screen-compatible copy.
        if (screen.Get() && ::GetDIBits(screen.Get(), source, 0, 0, nullptr, &header, DIB_RGB_COLORS) &&
            header.bmiHeader.biWidth > 0 && header.bmiHeader.biHeight != 0) {
            const int width = header.bmiHeader.biWidth;
            const int height = header.bmiHeader.biHeight < 0 ? -header.bmiHeader.biHeight : header.bmiHeader.biHeight;
            // This must be made from the screen's context: a fresh memory context holds a
            // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
            copy.Reset(::CreateCompatibleBitmap(screen.Get(), width, height));
            MemoryDc from(screen.Get());
            MemoryDc to(screen.Get());
            if (copy && from && to) {
                SelectionGuard fromGuard(from.Get(), source);
                SelectionGuard toGuard(to.Get(), copy.Get());
                ::BitBlt(to.Get(), 0, 0, width, height, from.Get(), 0, 0, SRCCOPY);
            }
            info.width = width;
            info.height = height;
            info.pixelFormat = header.bmiHeader.biPlanes == 1 ? kPixelFormatPalette : kPixelFormatRgb;
            info.bits = header.bmiHeader.biBitCount;
            info.channels = header.bmiHeader.biPlanes;
        }
    }
    return copy.Release();
}

HBITMAP Win32ImagePeer::MakePngBitmap(HDC dc)
{
    if (!m_png || !m_owner) {
        return nullptr;
    }
    const ImageInfo& info = m_owner->Info();
    const int bytesPerPixel = PngDecodedBytesPerPixel(info);
    if (bytesPerPixel <= 0 || info.width <= 0 || info.height <= 0) {
        return nullptr;
    }
    const int bitsPerPixel = bytesPerPixel * 8;
    PaletteInfo header{};
    header.header.biSize = sizeof header.header;
    header.header.biWidth = info.width;
    // A negative height makes the rows run from the top down, so the first decoded row is the
    // first in memory.
    header.header.biHeight = -info.height;
    header.header.biPlanes = 1;
    header.header.biBitCount = WORD(bitsPerPixel);
    header.header.biCompression = BI_RGB;
    m_hasColour = bitsPerPixel > 8;
    if (bitsPerPixel == 8) {
        header.header.biClrUsed = 256;
        if (info.pixelFormat == kPixelFormatGrey) {
            // ExportPixels reads this flag and then reports a palette size of zero.
            m_grey = true;
            for (int i = 0; i < 256; ++i) {
                header.colours[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
            }
        } else {
            for (int i = 0; i < 256; ++i) {
                const Color& entry = info.palette[i];
                // RGBQUAD stores blue first, hence the reversed order.
                header.colours[i] = RGBQUAD{entry.blue, entry.green, entry.red, 0};
            }
            m_hasColour = PaletteHasColour(info.palette, 256);
        }
    }
    // This memory is part of the DIB section and goes away with the bitmap, so it is never freed
    // separately.
    void* pixels = nullptr;
    GdiBitmap bitmap(
        ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap || !pixels) {
        return nullptr;
    }
    BITMAP made{};
    ::GetObjectW(bitmap.Get(), sizeof made, &made);
    // DIB rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes but occupy 16. The
    // decoder is therefore given the real row length, and the product is formed in 64 bits to be
    // checked before it is narrowed.
    const unsigned long long block = static_cast<unsigned long long>(made.bmWidthBytes) * u32(info.height);
    if (made.bmWidthBytes > 0 && block <= 0xFFFFFFFFull) {
        // A stream that breaks off here leaves the rest of the bitmap as it was made
        // (black); the picture is drawn as far as it decoded.
        PngDecode(static_cast<u8*>(pixels), u32(made.bmWidthBytes), u32(block), m_png, &info);
    }
    ::GdiFlush();
    return bitmap.Release();
}

HBITMAP Win32ImagePeer::BitmapFor(HDC dc)
{
    // A bitmap that is already there is returned whatever dc is. After a failed decode m_bitmap
    // stays empty, so the next call tries again.
    if (!m_bitmap) {
        m_bitmap.Reset(MakePngBitmap(dc));
    }
    return m_bitmap.Get();
}

PixelBuffer* Win32ImagePeer::ExportPixels()
{
    ScreenDc screen;
    MemoryDc dc(screen.Get());
    if (!dc) {
        return nullptr;
    }
    // This has to come before m_grey is read below, since decoding a PNG is what sets it.
    HBITMAP bitmap = BitmapFor(dc.Get());
    BITMAP description{};
    if (!bitmap || ::GetObjectW(bitmap, sizeof description, &description) != sizeof description) {
        return nullptr;
    }
    const int width = description.bmWidth;
    const int height = description.bmHeight < 0 ? -description.bmHeight : description.bmHeight;
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    PixelBuffer* buffer = new PixelBuffer();
    if (!buffer) {
        return nullptr;
    }
    buffer->width = width;
    buffer->height = height;
    if (description.bmBitsPixel > 8) {
        const unsigned long long words = static_cast<unsigned long long>(width) * u32(height);
        // The limit applies to the 32-bit working block, not the smaller result: 8192 by 8192
        // pixels is exactly 2^28 bytes and still passes.
        if (words * 4 > kMaxExportBytes) {
            delete buffer;
            return nullptr;
        }
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = width;
        header.bmiHeader.biHeight = -height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        u8* block = static_cast<u8*>(MemAlloc(size_t(words * 4)));
        buffer->pixels = static_cast<u8*>(MemAlloc(size_t(words * 3)));
        // GetDIBits returns the number of rows copied, so anything but the full height counts as
        // failure. It also requires that the bitmap not be selected into a device context at the
        // time.
        if (!block || !buffer->pixels ||
            ::GetDIBits(dc.Get(), bitmap, 0, UINT(height), block, &header, DIB_RGB_COLORS) != height) {
            MemFree(block);
            delete buffer;
            return nullptr;
        }
        // Drops the fourth byte and swaps blue with red: 10 20 30 00 becomes 30 20 10. At 32 bits
        // the source rows have no padding, so one index runs through the whole block.
        for (unsigned long long i = 0; i < words; ++i) {
            buffer->pixels[i * 3] = block[i * 4 + 2];
            buffer->pixels[i * 3 + 1] = block[i * 4 + 1];
            buffer->pixels[i * 3 + 2] = block[i * 4];
        }
        MemFree(block);
        buffer->depth = 24;
        buffer->rowBytes = width * 3;
        return buffer;
    }
    const int depth = description.bmBitsPixel;
    // The exported rows end at the next whole byte, GDI's at the next four. For 10 pixels at 4
    // bits, 40 bits make 5 bytes here and 8 in sourceRow.
    const unsigned long long rowBytes = (static_cast<unsigned long long>(width) * depth + 7) / 8;
    const unsigned long long sourceRow = (static_cast<unsigned long long>(width) * depth + 31) / 32 * 4;
    if (sourceRow * u32(height) > kMaxExportBytes) {
        delete buffer;
        return nullptr;
    }
    PaletteInfo header{};
    header.header.biSize = sizeof header.header;
    header.header.biWidth = width;
    header.header.biHeight = -height;
    header.header.biPlanes = 1;
    header.header.biBitCount = WORD(depth);
    header.header.biCompression = BI_RGB;
    u8* block = static_cast<u8*>(MemAlloc(size_t(sourceRow * u32(height))));
    buffer->pixels = static_cast<u8*>(MemAlloc(size_t(rowBytes * u32(height))));
    if (!block || !buffer->pixels ||
        ::GetDIBits(dc.Get(), bitmap, 0, UINT(height), block, reinterpret_cast<BITMAPINFO*>(&header),
                    DIB_RGB_COLORS) != height) {
        MemFree(block);
        delete buffer;
        return nullptr;
    }
    // Copying row by row leaves out the padding at the end of each source row.
    for (int row = 0; row < height; ++row) {
        std::memcpy(buffer->pixels + rowBytes * u32(row), block + sourceRow * u32(row), size_t(rowBytes));
    }
    MemFree(block);
    buffer->depth = depth;
    buffer->rowBytes = int(rowBytes);
    buffer->paletteSize = m_grey ? 0 : (1 << depth);
    // GetDIBits has filled the colour table along with the pixels. The entries are copied for a
    // grey picture too, although its paletteSize is zero; a depth of 4 gives 16 of them.
    for (int i = 0; i < 256 && i < (1 << depth); ++i) {
        buffer->red[i] = header.colours[i].rgbRed;
        buffer->green[i] = header.colours[i].rgbGreen;
        buffer->blue[i] = header.colours[i].rgbBlue;
    }
    return buffer;
}
