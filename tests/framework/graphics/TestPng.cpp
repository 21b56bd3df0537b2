/*
 * Writes PNG files to memory with libpng, reads back the facts of their headers, and assembles
 * chunks by hand. Write checks the recipe and prepares row pointers, then WriteInto runs libpng,
 * whose output arrives through Append. Inspect works the other way, with ReadFrom feeding the
 * bytes to InspectInto. A libpng error jumps through Fail to the setjmp in either function and
 * ends as a false result. Signature, Ihdr and AppendChunk bypass libpng; a file made with them
 * starts from the signature and grows in call order.
 */
#include "TestPng.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

namespace testpng {

namespace {

// A libpng error handler must not return, so this one jumps to the setjmp point of the running
// function.
void PNGCBAPI Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PNGCBAPI Quiet(png_structp, png_const_charp) {}
void PNGCBAPI Append(png_structp png, png_bytep data, std::size_t n)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Append stores bytes at once, so nothing waits to be flushed. A null pointer instead would make
// libpng fall back on its own flush, which treats the io pointer as a FILE.
void PNGCBAPI NoFlush(png_structp) {}

struct Source {
    const u8* data;
    std::size_t size;
    std::size_t position;
};
void PNGCBAPI ReadFrom(png_structp png, png_bytep out, std::size_t n)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // `position` never passes `size`, so the subtraction cannot wrap. png_error does not return,
    // which keeps the copy below within the data.
    if (n > s->size - s->position)
        png_error(png, "short");
    std::memcpy(out, s->data + s->position, n);
    s->position += n;
}

// Only plain data in the frame that calls setjmp.
bool WriteInto(const Spec& recipe, Bytes* out, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png_create_info_struct(png);
    // Gives zero on the direct call and non-zero when Fail jumps back from any libpng call below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, NoFlush);
    png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colourType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    const int count = static_cast<int>(recipe.palette.size() / 3);
    for (int i = 0; i < count && i < 256; ++i) {
        entries[i].red = recipe.palette[3 * i];
        entries[i].green = recipe.palette[3 * i + 1];
        entries[i].blue = recipe.palette[3 * i + 2];
    }
    if (count > 0)
        png_set_PLTE(png, info, entries, count);
    if (!recipe.transparency.empty()) {
        if (recipe.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, recipe.transparency.data(), static_cast<int>(recipe.transparency.size()), nullptr);
        } else {
            png_color_16 key{};
            const u8* t = recipe.transparency.data();
            // Keys are big-endian pairs: bytes 0x01, 0x02 give 0x0102. At least two bytes are
            // needed here. With six, the colour fields are filled too, and libpng picks grey or
            // RGB by the colour type.
            key.gray = static_cast<png_uint_16>(t[0] << 8 | t[1]);
            if (recipe.transparency.size() >= 6) {
                key.red = static_cast<png_uint_16>(t[0] << 8 | t[1]);
                key.green = static_cast<png_uint_16>(t[2] << 8 | t[3]);
                key.blue = static_cast<png_uint_16>(t[4] << 8 | t[5]);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool InspectInto(const ByteArray* bytes, Layout* layout)
{
    Source source{bytes->Data(), bytes->ByteLength(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFrom);
    // Reads up to the image data, so PLTE and tRNS are known without decoding a pixel. The layout
    // is filled only afterwards, so a file refused here leaves its defaults.
    png_read_info(png, info);
    layout->colourType = png_get_color_type(png, info);
    layout->bitDepth = png_get_bit_depth(png, info);
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) != 0)
        layout->paletteEntries = count;
    layout->hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Bytes Write(const Spec& recipe)
{
    Bytes out;
    // The height test comes first because the remainder needs a non-zero divisor. Rows must be
    // equally long: 12 bytes in 4 rows give 3 each, while 10 bytes are refused.
    if (recipe.height <= 0 || recipe.rows.size() % recipe.height != 0)
        return out;
    const std::size_t rowBytes = recipe.rows.size() / recipe.height;
    std::vector<png_bytep> rows(recipe.height);
    for (int i = 0; i < recipe.height; ++i)
        rows[i] = const_cast<png_bytep>(recipe.rows.data() + i * rowBytes);
    // libpng may have appended part of a file before it failed, so the remains are dropped.
    if (!WriteInto(recipe, &out, rows.data()))
        out.clear();
    return out;
}

Layout Inspect(const ByteArray& png)
{
    Layout layout;
    InspectInto(&png, &layout);
    return layout;
}

Bytes Signature() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }

void AppendChunk(Bytes& file, const char type[4], const Bytes& data)
{
    const u32 length = static_cast<u32>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<u8>(length >> shift));
    // The CRC covers type and data but not the length, while the length counts the data alone.
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    const u32 crc = static_cast<u32>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<u8>(crc >> shift));
}

Bytes Ihdr(u32 width, u32 height, u8 bitDepth, u8 colourType)
{
    Bytes data;
    for (u32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(static_cast<u8>(v >> shift));
    // The zeros are compression, filter and interlace method, which complete the 13 bytes of an
    // IHDR. Nothing is checked, so invalid sizes or depths pass through.
    data.insert(data.end(), {bitDepth, colourType, 0, 0, 0});
    return data;
}

ByteArray* ToByteArray(const Bytes& bytes)
{
    auto* array = new ByteArray();
    if (!bytes.empty())
        array->AppendBytes(bytes.data(), static_cast<u32>(bytes.size()));
    return array;
}

}  // namespace testpng
