// Drawing-stack figures: the PNG glue against libpng's simplified read API on a
// 512 x 512 texture, and text measurement on the headless font.

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <vector>

#include "foundation/Memory.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PngCodec.h"

namespace {

// The fastest repetition, the figure least disturbed by other work on the machine.
double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

// A 512 x 512 RGB texture with some grain, so the image data is not trivially small.
ByteArray* MakeTexture()
{
    PixelBuffer buffer;
    buffer.width = 512;
    buffer.height = 512;
    buffer.depth = 24;
    buffer.rowBytes = 3 * 512;
    buffer.pixels = static_cast<u8*>(MemAlloc(3 * 512 * 512));
    // A fixed seed gives the same texture in every run, so both decoders work on identical data.
    u32 seed = 12345;
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Takes bits 16 to 19, since the lowest bits of such a generator repeat after very few
            // steps. The grain is 0 to 15, so the brightest sample is 215 and none of the casts
            // below wraps.
            const u8 grain = static_cast<u8>((seed >> 16) & 15);
            u8* p = buffer.pixels + y * buffer.rowBytes + 3 * x;
            p[0] = static_cast<u8>(200 + grain);
            // A checkerboard of 32-pixel squares: at x = 0, y = 0 the base is 180, at x = 32, y =
            // 0 it is 200.
            p[1] = static_cast<u8>(180 + ((x / 32 + y / 32) % 2) * 20 + grain);
            p[2] = static_cast<u8>(150 + grain);
        }
    }
    // The caller owns the returned array and has to Release it.
    return PngEncode(&buffer);
}

void BM_PngDecodeGlue(benchmark::State& state)
{
    ByteArray* png = MakeTexture();
    ImageInfo info;
    PngReadHeader(png, &info);
    const u32 rowBytes = static_cast<u32>(info.width) * 3;
    std::vector<u8> pixels(static_cast<std::size_t>(rowBytes) * info.height);
    for (auto _ : state) {
        // The header is read again inside the loop because the simplified API also parses it in
        // every iteration. The read before the loop only sizes the buffer: 1536 bytes x 512 rows =
        // 786432.
        ImageInfo header;
        int status = PngReadHeader(png, &header);
        status |= PngDecode(pixels.data(), rowBytes, static_cast<u32>(pixels.size()), png, &header);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Counts decoded bytes, not PNG bytes, as the other decoder's benchmark does, so the two rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels.size()));
    png->Release();
}
// The "min" figure is computed over repetitions, so it appears only when the benchmark is run with
// more than one.
BENCHMARK(BM_PngDecodeGlue)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_PngDecodeSimplifiedApi(benchmark::State& state)
{
    ByteArray* png = MakeTexture();
    // Must match the size and three channels of MakeTexture's image, as nothing here is taken from
    // the header.
    std::vector<u8> pixels(512 * 512 * 3);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png->Data(), png->ByteLength());
        // Has to follow the begin call, which fills in the format found in the file and would
        // overwrite an earlier choice.
        image.format = PNG_FORMAT_BGR;
        // A row stride of 0 means tightly packed rows, here 1536 bytes each.
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        png_image_free(&image);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pixels.size()));
    png->Release();
}
BENCHMARK(BM_PngDecodeSimplifiedApi)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

const UniChar* kLine = u"It was the best of times, it was the worst of times, \u00E9t\u00E9 \u20AC 42";

void SetFace(Graphics& graphics, const UniChar* face)
{
    Font* font = new Font(String(face), 12, 0, 1);
    graphics.SetFont(font);
    // Gives up the creator's reference; the measuring that follows relies on the surface keeping
    // the font alive.
    font->Release();
}

void BM_TextWidth(benchmark::State& state, const UniChar* face)
{
    Graphics graphics(nullptr, 16, 16);
    SetFace(graphics, face);
    const String line(kLine);
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics.TextWidth(line));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_TextWidth, plain, u"Geneva");
BENCHMARK_CAPTURE(BM_TextWidth, in_house, u"OrraText12");

void BM_FitChars(benchmark::State& state, const UniChar* face)
{
    Graphics graphics(nullptr, 16, 16);
    SetFace(graphics, face);
    const String line(kLine);
    // Half the line's width in the same face, so the limit falls inside the text and FitChars has
    // to find a break, whichever font is measured.
    const int width = graphics.TextWidth(line) / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics.FitChars(line, width));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FitChars, plain, u"Geneva");
BENCHMARK_CAPTURE(BM_FitChars, in_house, u"OrraText12");

}  // namespace
