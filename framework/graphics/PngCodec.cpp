/*
 * Turns PNG bytes into an ImageInfo and pixels, and a PixelBuffer back into PNG bytes, using
 * libpng on memory alone. Header reading and decoding share ReadPng: it parses the header and,
 * when given a DecodeTarget, goes on to check and fill the caller's rows, so PngDecode needs the
 * info that PngReadHeader gave for the same bytes. Encoding checks its buffer first, then grows a
 * ByteArray through the write callback. Errors raised in libpng or in the callbacks jump to the
 * setjmp branch of ReadPng or PngEncode, which frees what was made and answers kImageError or
 * null.
 */
#include "framework/graphics/PngCodec.h"

#include <png.h>

#include <climits>
#include <cstring>

#include "foundation/Memory.h"

// libpng reports errors by longjmp. The functions that call setjmp below keep only
// plain data in their frames (no object with a destructor is created between the
// setjmp and the libpng calls), and every local changed after the setjmp that the
// error branch reads is volatile.

namespace {

// Ancillary chunks (text, colour profiles, suggested palettes) can ask for large
// blocks of their own. libpng only warns about a chunk above this limit and goes on
// to allocate it, so the allocator refuses every block above kPngLibraryBlockMax:
// libpng's own needs (rows, zlib state, row pointers) stay far below it, and the
// pixels live in the caller's memory.
constexpr png_alloc_size_t kPngChunkMax = 8u * 1024 * 1024;
constexpr png_alloc_size_t kPngLibraryBlockMax = 16u * 1024 * 1024;

// The callbacks handed to libpng.
namespace PngIo {

struct ReadState {
    const u8* data;
    std::size_t size;
    std::size_t position;
};

// Both stay silent. The error callback must not return: libpng would print the
// message through its default handler before jumping.
void PNGCBAPI Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PNGCBAPI Warning(png_structp, png_const_charp) {}

png_voidp PNGCBAPI Allocate(png_structp, png_alloc_size_t size)
{
    return size > kPngLibraryBlockMax ? nullptr : MemAlloc(size);
}
void PNGCBAPI Free(png_structp, png_voidp block) { MemFree(block); }

void PNGCBAPI Read(png_structp png, png_bytep out, std::size_t count)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // Compares with the bytes left instead of adding to position, so a huge count cannot wrap:
    // with 100 bytes and position 90, a request for 20 exceeds the 10 left and is an error, never
    // a short read.
    if (!state || count > state->size - state->position)
        png_error(png, "read past the end");
    std::memcpy(out, state->data + state->position, count);
    state->position += count;
}

void PNGCBAPI Write(png_structp png, png_bytep data, std::size_t count)
{
    auto* out = static_cast<ByteArray*>(png_get_io_ptr(png));
    const u32 before = out->ByteLength();
    // The length is counted in 32 bits, so the room left is worked out first: at length 4294967290
    // five more bytes fit and six do not.
    if (count > UINT32_MAX - before)
        png_error(png, "output too large");
    out->AppendBytes(data, static_cast<u32>(count));
    // A failed append shows only in a length that did not grow by count; without this test the PNG
    // would go on with a gap.
    if (out->ByteLength() != before + count)
        png_error(png, "out of memory");
}

// Write leaves nothing buffered, yet this must be passed: given a null flush, libpng installs its
// own, which treats the io pointer as a stdio file.
void PNGCBAPI Flush(png_structp) {}

}  // namespace PngIo

// The header as plain numbers, filled inside the setjmp frames.
struct Header {
    int width;
    int height;
    int pixelFormat;
    int bits;
    int channels;
};

// Must run under the caller's setjmp, since a bad size leaves through png_error. Describes the
// image as it will be after decoding, not as stored: transparency in a palette makes it RGBA, and
// the alpha of a grey image is not counted. paletteOut may be null, as it is when decoding.
void ReadHeaderFields(png_structp png, png_infop pngInfo, Header& header, ImageInfo* paletteOut)
{
    const png_uint_32 width = png_get_image_width(png, pngInfo);
    const png_uint_32 height = png_get_image_height(png, pngInfo);
    // Both sides can pass and the area still fail: 8192 x 2048 is exactly the 16777216 pixels
    // allowed, 8192 x 2049 is too many.
    if (width == 0 || height == 0 || width > kPngMaxSide || height > kPngMaxSide ||
        static_cast<unsigned long long>(width) * height > kPngMaxPixels)
        png_error(png, "image too large");
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    const int depth = png_get_bit_depth(png, pngInfo);
    header.bits = depth > 8 ? 8 : depth;
    header.channels = png_get_channels(png, pngInfo);

    switch (png_get_color_type(png, pngInfo)) {
    case PNG_COLOR_TYPE_GRAY:
        header.pixelFormat = kPixelFormatGrey;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        header.pixelFormat = kPixelFormatGrey;
        header.channels -= 1;
        break;
    case PNG_COLOR_TYPE_RGB:
        header.pixelFormat = kPixelFormatRgb;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        header.pixelFormat = kPixelFormatRgba;
        break;
    case PNG_COLOR_TYPE_PALETTE: {
        header.pixelFormat = kPixelFormatPalette;
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        png_color_16p alphaColor = nullptr;
        // The transparent case stores no palette: its pixels are expanded to colours, so no index
        // is left to look up.
        if (png_get_tRNS(png, pngInfo, &alpha, &alphaCount, &alphaColor) != 0 && alphaCount > 0) {
            header.pixelFormat = kPixelFormatRgba;
            header.channels = 4;
            header.bits = 8;
        } else if (paletteOut) {
            png_colorp palette = nullptr;
            int count = 0;
            if (png_get_PLTE(png, pngInfo, &palette, &count) == 0)
                count = 0;
            if (count > 256)
                count = 256;
            for (int i = 0; i < count; ++i)
                paletteOut->palette[i].Set(palette[i].red, palette[i].green, palette[i].blue);
        }
        break;
    }
    default:
        header.pixelFormat = kPixelFormatNone;
        break;
    }
}

bool HasSignature(const ByteArray* bytes)
{
    return bytes && bytes->Data() && bytes->ByteLength() >= 8 && png_sig_cmp(bytes->Data(), 0, 8) == 0;
}

struct DecodeTarget {
    u8* pixels;
    u32 rowBytes;
    u32 bufferBytes;
    const ImageInfo* info;
};

// Reads the header into info (when given) and, with a target, the rows into it.
int ReadPng(const ByteArray* bytes, ImageInfo* info, const DecodeTarget* target)
{
    if (!HasSignature(bytes))
        return kImageError;
    PngIo::ReadState state{bytes->Data(), bytes->ByteLength(), 0};
    Header header{};

    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngIo::Error, PngIo::Warning,
                                               nullptr, PngIo::Allocate, PngIo::Free);
    if (!png)
        return kImageError;
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return kImageError;
    }
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        if (rows)
            png_free(png, rows);
        png_destroy_read_struct(&png, &pngInfo, nullptr);
        return kImageError;
    }

    png_set_mem_fn(png, nullptr, PngIo::Allocate, PngIo::Free);
    png_set_read_fn(png, &state, PngIo::Read);
    png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
    png_set_chunk_malloc_max(png, kPngChunkMax);
    png_read_info(png, pngInfo);

    // The palette is cleared first because ReadHeaderFields sets just the entries that exist. The
    // other fields are written only once the size has been accepted, so a refused file leaves them
    // as they were.
    if (info)
        for (Color& entry : info->palette)
            entry.Set(0, 0, 0);
    ReadHeaderFields(png, pngInfo, header, info);
    if (info) {
        info->width = header.width;
        info->height = header.height;
        info->pixelFormat = header.pixelFormat;
        info->bits = header.bits;
        info->channels = header.channels;
    }

    if (target) {
        const ImageInfo* wanted = target->info;
        // The caller sized its block from info, so the header is read again and compared; a
        // mismatch stops here before a pixel is written.
        if (wanted->width != header.width || wanted->height != header.height ||
            wanted->pixelFormat != header.pixelFormat || header.pixelFormat == kPixelFormatNone)
            png_error(png, "info does not describe these bytes");
        const int format = header.pixelFormat;
        // For grey, expanding spreads low depths over 0 to 255, so a 4-bit level of 5 becomes 5 x
        // 17 = 85. It also turns a tRNS colour into an alpha channel, which png_set_strip_alpha
        // removes again. Palette images are not expanded: png_set_packing gives each index its own
        // byte with its value unchanged.
        if (format == kPixelFormatGrey)
            png_set_expand(png);
        png_set_packing(png);
        png_set_bgr(png);
        png_set_strip_16(png);
        if (format == kPixelFormatRgba)
            png_set_expand(png);
        else
            png_set_strip_alpha(png);
        png_set_interlace_handling(png);
        // Comes after all the transformations and before the row size is asked for: libpng works
        // out the depth, channels and row bytes of its output here.
        png_read_update_info(png, pngInfo);

        // The row size libpng will write, checked against the caller's rows and block.
        const int bytesPerPixel = PngDecodedBytesPerPixel(*wanted);
        const std::size_t rowLength = png_get_rowbytes(png, pngInfo);
        if (png_get_bit_depth(png, pngInfo) != 8 || png_get_channels(png, pngInfo) != bytesPerPixel ||
            rowLength != static_cast<std::size_t>(header.width) * bytesPerPixel || rowLength > target->rowBytes)
            png_error(png, "rows do not fit");
        // The last row needs no padding after it: 3 rows of 5 RGB pixels are 15 bytes each, and
        // with rowBytes 16 they need 16 x 2 + 15 = 47 bytes.
        const unsigned long long needed =
            static_cast<unsigned long long>(target->rowBytes) * (header.height - 1) + rowLength;
        if (needed > target->bufferBytes)
            png_error(png, "rows do not fit");

        rows = static_cast<png_bytepp>(png_malloc(png, sizeof(png_bytep) * header.height));
        for (int i = 0; i < header.height; ++i)
            rows[i] = target->pixels + static_cast<std::size_t>(i) * target->rowBytes;
        png_read_image(png, rows);
        png_free(png, rows);
        rows = nullptr;
    }

    png_destroy_read_struct(&png, &pngInfo, nullptr);
    return 0;
}

// Rounds packed rows up to whole bytes: 10 pixels of depth 1 give (10 + 7) / 8 = 2, 5 pixels of
// depth 4 give 27 / 8 = 3.
int MinimumRowBytes(int width, int depth)
{
    if (depth == 24)
        return 3 * width;
    return static_cast<int>((static_cast<long long>(width) * depth + 7) / 8);
}

// The palette may not exceed what an index can address, 16 entries at depth 4; depth 24 leaves
// earlier because its paletteSize is ignored. The buffer does not state the size of its block, so
// its maker must provide all the rows.
bool IsEncodable(const PixelBuffer& buffer)
{
    const int depth = buffer.depth;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 24)
        return false;
    if (!buffer.pixels || buffer.width <= 0 || buffer.height <= 0)
        return false;
    if (buffer.rowBytes < MinimumRowBytes(buffer.width, depth))
        return false;
    if (depth == 24)
        return true;
    return buffer.paletteSize >= 0 && buffer.paletteSize <= (1 << depth) && buffer.paletteSize <= 256;
}

}  // namespace

int PngDecodedBytesPerPixel(const ImageInfo& info)
{
    switch (info.pixelFormat) {
    case kPixelFormatGrey:
    case kPixelFormatPalette:
        return 1;
    case kPixelFormatRgb:
        return 3;
    case kPixelFormatRgba:
        return 4;
    default:
        return 0;
    }
}

int PngReadHeader(const ByteArray* bytes, ImageInfo* info)
{
    if (!info)
        return kImageError;
    return ReadPng(bytes, info, nullptr);
}

int PngDecode(u8* pixels, u32 rowBytes, u32 bufferBytes, const ByteArray* bytes, const ImageInfo* info)
{
    if (!pixels || !info)
        return kImageError;
    const DecodeTarget target{pixels, rowBytes, bufferBytes, info};
    return ReadPng(bytes, nullptr, &target);
}

ByteArray* PngEncode(const PixelBuffer* buffer)
{
    if (!buffer || !IsEncodable(*buffer))
        return nullptr;

    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngIo::Error, PngIo::Warning,
                                                nullptr, PngIo::Allocate, PngIo::Free);
    if (!png)
        return nullptr;
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_write_struct(&png, nullptr);
        return nullptr;
    }
    // A plain pointer, not an owning object, since longjmp would not run a destructor. The error
    // branch releases the partly written array, which libpng does not free.
    ByteArray* volatile out = nullptr;
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        if (rows)
            png_free(png, rows);
        png_destroy_write_struct(&png, &pngInfo);
        if (out)
            out->Release();
        return nullptr;
    }

    png_set_mem_fn(png, nullptr, PngIo::Allocate, PngIo::Free);
    out = new ByteArray();
    png_set_write_fn(png, out, PngIo::Write, PngIo::Flush);

    // Rows are passed as they lie: libpng takes packed low depths and red, green, blue order
    // directly, so no transformation is set, unlike in decoding.
    const bool truecolour = buffer->depth == 24;
    const bool palette = !truecolour && buffer->paletteSize != 0;
    const int colourType = truecolour ? PNG_COLOR_TYPE_RGB : (palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY);
    png_set_IHDR(png, pngInfo, static_cast<png_uint_32>(buffer->width), static_cast<png_uint_32>(buffer->height),
                 truecolour ? 8 : buffer->depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_color entries[256];
        for (int i = 0; i < buffer->paletteSize; ++i) {
            entries[i].red = buffer->red[i];
            entries[i].green = buffer->green[i];
            entries[i].blue = buffer->blue[i];
        }
        png_set_PLTE(png, pngInfo, entries, buffer->paletteSize);
    }

    rows = static_cast<png_bytepp>(png_malloc(png, sizeof(png_bytep) * buffer->height));
    for (int i = 0; i < buffer->height; ++i)
        rows[i] = buffer->pixels + static_cast<std::size_t>(i) * buffer->rowBytes;
    png_write_info(png, pngInfo);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_free(png, rows);
    rows = nullptr;
    png_destroy_write_struct(&png, &pngInfo);
    return out;
}
