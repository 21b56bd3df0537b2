// Writes a 2x2 grey PNG into memory through libpng (and so through zlib's
// deflate) and checks the versions the headers promise against the libraries
// that were linked. Exit code 0 when all of it holds.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

bool WriteTinyPng(std::vector<unsigned char>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its errors by longjmp; nothing here owns a resource that
    // the jump would skip past, apart from the two structures freed below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, 2, 2, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_byte rows[2][2] = {{0x00, 0x40}, {0x80, 0xFF}};
    png_write_row(png, rows[0]);
    png_write_row(png, rows[1]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

int main()
{
    int failures = 0;
    if (png_access_version_number() != PNG_LIBPNG_VER) {
        std::printf("libpng: header %d, library %u\n", PNG_LIBPNG_VER,
                    static_cast<unsigned>(png_access_version_number()));
        ++failures;
    }
    // zlib promises compatibility within a major version.
    if (zlibVersion()[0] != ZLIB_VERSION[0]) {
        std::printf("zlib: header %s, library %s\n", ZLIB_VERSION, zlibVersion());
        ++failures;
    }
    std::vector<unsigned char> png;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!WriteTinyPng(png) || png.size() < sizeof kSignature ||
        std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) {
        std::printf("libpng: writing a PNG into memory failed\n");
        ++failures;
    }
    std::printf("libpng %s, zlib %s, %u-byte PNG written: %s\n", png_get_libpng_ver(nullptr),
                zlibVersion(), static_cast<unsigned>(png.size()), failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
