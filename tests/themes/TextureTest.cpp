// The built-in textures as the program carries them: each decodes, stays small,
// tiles without a seam where it is tiled, and keeps its theme's text readable.

#include <cmath>
#include <vector>

#include "foundation/ByteArray.h"
#include "framework/Resources.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PngCodec.h"
#include "tests/themes/ThemeFixture.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"

namespace {

// Rows follow each other without padding, and each pixel is red, green, blue whatever the PNG's
// own format was.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<double> rgb;  // three per pixel, 0 to 255

    // In a 64 pixel wide image, At(2, 1) starts at index (64 + 2) * 3 = 198. Coordinates are not
    // range checked.
    const double* At(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// Decodes into a raw buffer first, then expands each pixel to three doubles. On failure it returns
// false and leaves out untouched.
bool Decode(const ByteArray& png, Pixels& out)
{
    ImageInfo info;
    if (PngReadHeader(&png, &info) != 0)
        return false;
    const int bpp = PngDecodedBytesPerPixel(info);
    // Rows are packed tightly, 192 bytes for 64 pixels of 3 bytes, which lets the loop below step
    // through raw by pixel number alone.
    const u32 rowBytes = u32(info.width * bpp);
    std::vector<u8> raw(std::size_t(rowBytes) * info.height);
    if (PngDecode(raw.data(), rowBytes, u32(raw.size()), &png, &info) != 0)
        return false;
    out.width = info.width;
    out.height = info.height;
    out.rgb.resize(std::size_t(info.width) * info.height * 3);
    for (std::size_t i = 0; i < std::size_t(info.width) * info.height; ++i) {
        const u8* p = &raw[i * bpp];
        double* q = &out.rgb[i * 3];
        // A palette pixel is one byte that indexes the colour table.
        if (info.pixelFormat == kPixelFormatPalette) {
            q[0] = info.palette[p[0]].red, q[1] = info.palette[p[0]].green, q[2] = info.palette[p[0]].blue;
        } else if (info.pixelFormat == kPixelFormatGrey) {
            q[0] = q[1] = q[2] = p[0];
        } else {
            // The remaining formats hold blue first, so the order is swapped; a fourth byte, if
            // there is one, is ignored.
            q[0] = p[2], q[1] = p[1], q[2] = p[0];
        }
    }
    return true;
}

// Turns an sRGB channel from 0 to 255 into linear light from 0 to 1. The curve is a straight line
// near black: 10 gives 0.039, then about 0.003, while 128 takes the power branch to about 0.216.
double Channel(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black 0.
double Luminance(double r, double g, double b)
{
    return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b);
}

// The order of the arguments does not matter. Results run from 1 for equal luminances to 1.05 /
// 0.05 = 21 for black on white.
double ContrastRatio(double l1, double l2)
{
    return (std::fmax(l1, l2) + 0.05) / (std::fmin(l1, l2) + 0.05);
}

// Mean absolute difference per channel: (10, 20, 30) against (13, 20, 24) gives (3 + 0 + 6) / 3 =
// 3.
double Difference(const double* a, const double* b)
{
    return (std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2])) / 3;
}

// WCAG's level for body text: the text colour against the mean of the page behind it.
constexpr double kMinimumContrast = 4.5;

class TextureTest : public ThemeTest {};

TEST_F(TextureTest, EveryBuiltInThemeKeepsItsTextReadable)
{
    CreateThemeManager();
    // Without a theme the loop would check nothing and the test would still pass.
    ASSERT_GT(ThemeManager::GetThemeCount(), 0);
    for (int i = 0; i < ThemeManager::GetThemeCount(); ++i) {
        Theme* theme = ThemeManager::GetThemeAt(i);
        SCOPED_TRACE(Narrow(theme->GetName()));
        // The plain background colour stands in for the mean when the theme has no texture, which
        // a negative index marks.
        double r = theme->GetBackgroundColor().red, g = theme->GetBackgroundColor().green,
               b = theme->GetBackgroundColor().blue;
        if (theme->GetTextureIndex() >= 0) {
            ByteArray* png = LoadResourceBytes(ThemeManager::GetTexture(theme->GetTextureIndex())->ResourceId);
            ASSERT_NE(png, nullptr);
            Pixels pixels;
            ASSERT_TRUE(Decode(*png, pixels));
            png->Release();
            // The mean is taken over the stored channel values, before Luminance makes them
            // linear. An even mix of black and white averages 127.5, a luminance of about 0.21
            // rather than 0.5.
            r = g = b = 0;
            const double count = double(pixels.width) * pixels.height;
            for (std::size_t k = 0; k < pixels.rgb.size(); k += 3)
                r += pixels.rgb[k], g += pixels.rgb[k + 1], b += pixels.rgb[k + 2];
            r /= count, g /= count, b /= count;
        }
        const Color& text = theme->GetTextColor();
        const double ratio = ContrastRatio(Luminance(text.red, text.green, text.blue), Luminance(r, g, b));
        EXPECT_GE(ratio, kMinimumContrast) << "mean " << r << "," << g << "," << b;
        theme->Release();
    }
}

TEST_F(TextureTest, TexturesAreSmallAndTiledOnesHaveNoSeam)
{
    CreateThemeManager();
    // Which textures are tiled comes from the themes that use them.
    std::vector<bool> stretched(kBuiltInTextureCount, false);
    for (int i = 0; i < ThemeManager::GetThemeCount(); ++i) {
        Theme* theme = ThemeManager::GetThemeAt(i);
        // One theme that stretches a texture is enough to exempt it from the seam check. A texture
        // no theme uses stays false and is checked as tiled.
        if (theme->GetTextureIndex() >= 0 && theme->GetTexturePlacement() == kTextureStretch)
            stretched[size_t(theme->GetTextureIndex())] = true;
        theme->Release();
    }
    // The vector above and the loop below are both sized by the constant, so a different count
    // must stop the test here.
    ASSERT_EQ(ThemeManager::GetTextureCount(), kBuiltInTextureCount);
    for (int t = 0; t < kBuiltInTextureCount; ++t) {
        const TextureEntry* entry = ThemeManager::GetTexture(t);
        SCOPED_TRACE(Narrow(entry->Name));
        ByteArray* png = LoadResourceBytes(entry->ResourceId);
        ASSERT_NE(png, nullptr);
        // The limit applies to the encoded PNG, not to its decoded pixels.
        EXPECT_LE(png->ByteLength(), 64u * 1024u);
        Pixels p;
        ASSERT_TRUE(Decode(*png, p));
        png->Release();
        EXPECT_GE(p.width, 64);
        EXPECT_GE(p.height, 64);
        // A stretched image does not repeat, so its opposite edges never meet.
        if (stretched[size_t(t)])
            continue;
        // Across the wrap the step from one pixel to the next is no larger than the
        // texture's own steps between neighbours inside it.
        double inside = 0, seam = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x + 1 < p.width; ++x)
                inside += Difference(p.At(x, y), p.At(x + 1, y));
            seam += Difference(p.At(p.width - 1, y), p.At(0, y));
        }
        // Each row has width - 1 inner steps but a single wrap step, so the two sums need
        // different divisors: 63 * 64 and 64 for a 64 by 64 texture.
        inside /= double(p.width - 1) * p.height;
        seam /= p.height;
        // The added 1 gives a flat texture, where inside is 0, some tolerance. With an inner mean
        // of 3 the seam may reach 7.
        EXPECT_LE(seam, 2 * inside + 1) << "left-right seam";
        // Both sums start again so that the left-right figures do not leak into the top-bottom
        // ones.
        inside = seam = 0;
        for (int x = 0; x < p.width; ++x) {
            for (int y = 0; y + 1 < p.height; ++y)
                inside += Difference(p.At(x, y), p.At(x, y + 1));
            seam += Difference(p.At(x, p.height - 1), p.At(x, 0));
        }
        inside /= double(p.height - 1) * p.width;
        seam /= p.width;
        EXPECT_LE(seam, 2 * inside + 1) << "top-bottom seam";

        // Decode above works on the raw bytes, so this separately checks that the manager can turn
        // the same texture into an Image.
        Image* image = ThemeManager::LoadTextureImage(t);
        ASSERT_NE(image, nullptr);
        image->Release();
    }
}

}  // namespace
