// Draws the sixteen built-in background textures and writes them as PNG files.
// Each texture is a field of values in [0, 1] drawn procedurally to suit its name,
// mapped through a colour ramp into a 256-entry palette, so the files stay small.
// Every field except the stretched "Torn Parchment" is periodic over the image, so
// the tiles meet without a seam.
//
// Usage: texturegen <output folder>
// The files are committed under resources/textures; run this again after changing
// a texture here.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// One colour of a ramp and its position in [0, 1]; colours between two stops are interpolated by
// FillPalette.
struct Stop {
    double at;
    u8 r, g, b;
};

double Fract(double x)
{
    return x - std::floor(x);
}

int Wrap(int i, int period)
{
    // The remainder takes the sign of i, so a negative one is moved up by a period: -1 with period
    // 3 gives 2. The period must be positive.
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// A repeatable pseudo-random value in [0, 1) for a lattice point. The same x, y and seed give the
// same value on each run, so the textures come out identical; another seed gives an unrelated
// pattern.
double Hash(int x, int y, u32 seed)
{
    // Unsigned arithmetic makes negative coordinates and overflowing products wrap in a defined
    // way.
    u32 h = u32(x) * 0x8DA6B343u ^ u32(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Keeps 24 bits and divides by 2 to the 24th, so 1.0 is never reached.
    return double(h & 0xFFFFFF) / double(0x1000000);
}

double Smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// Value noise on a lattice that repeats every px cells across and py cells down.
double Noise(double x, double y, int px, int py, u32 seed)
{
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const double fx = Smooth(x - ix);
    const double fy = Smooth(y - iy);
    // Wrapping both corners makes the last cell blend into the first: with px = 3 and x = 2.5 the
    // corners are 2 and 0.
    const int x0 = Wrap(ix, px), x1 = Wrap(ix + 1, px);
    const int y0 = Wrap(iy, py), y1 = Wrap(iy + 1, py);
    const double a = Hash(x0, y0, seed), b = Hash(x1, y0, seed);
    const double c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
    // Blends along x on the upper and lower edge of the cell, then between the two along y. As a
    // weighted mean of four hashes the result stays in [0, 1].
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal noise over the unit square (u, v in [0, 1)), periodic in both directions.
double Fbm(double u, double v, int px, int py, int octaves, u32 seed, double gain = 0.5)
{
    double sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cell counts. They stay whole numbers, so the finer layers repeat
        // over the unit square as well.
        const int qx = px << o, qy = py << o;
        // The seed moves on per octave so that the layers do not repeat one another's pattern.
        sum += amplitude * Noise(u * qx, v * qy, qx, qy, seed + u32(o) * 101u);
        total += amplitude;
        amplitude *= gain;
    }
    // Dividing by the summed weights brings the result back to [0, 1] whatever the gain: three
    // octaves at 0.5 weigh 1, 0.5 and 0.25, and are divided by 1.75.
    return sum / total;
}

// Distances to the nearest and second-nearest feature point of a periodic cell grid
// of n x n cells over the unit square, in cell units.
void Worley(double u, double v, int n, u32 seed, double& f1, double& f2)
{
    const double x = u * n, y = v * n;
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    // Larger than any distance found below, so the nine candidates replace both values.
    f1 = f2 = 1e9;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            const int wx = Wrap(gx, n), wy = Wrap(gy, n);
            // The hash uses the wrapped cell while the position uses the unwrapped one. A point
            // across the seam is thus the same point as on the far side, yet its distance is
            // measured directly.
            const double fx = gx + Hash(wx, wy, seed);
            const double fy = gy + Hash(wx, wy, seed + 7u);
            const double d = std::sqrt((fx - x) * (fx - x) + (fy - y) * (fy - y));
            if (d < f1) {
                // The former nearest becomes the second nearest and must be saved before f1 is
                // overwritten.
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
}

double Clamp01(double x)
{
    return x < 0 ? 0 : x > 1 ? 1 : x;
}

// ---- the fields, one per texture; u and v run over [0, 1)

double Parchment(double u, double v)
{
    const double blotches = Fbm(u, v, 3, 3, 5, 11);
    // Neighbouring pixels of a 256-pixel tile are 16 steps apart here, so each gets its own hash;
    // the weight below limits the speckle to 0.015 either way.
    const double grain = Hash(int(u * 4096), int(v * 4096), 12);
    return Clamp01(0.15 + 0.95 * (blotches - 0.2) + 0.03 * (grain - 0.5));
}

double Canvas(double u, double v)
{
    // Threads across and down, each with its own thickness wobble, woven over and under.
    const int threads = 48;
    // 48 threads over 192 pixels make four pixels a thread. The count is whole, so the cosines
    // meet at the tile edge, and even, so the alternation of over and under does too.
    const double wx = 0.5 + 0.5 * std::cos(2 * kPi * u * threads);
    const double wy = 0.5 + 0.5 * std::cos(2 * kPi * v * threads);
    const bool over = (int(std::floor(u * threads)) + int(std::floor(v * threads))) % 2 == 0;
    const double weave = over ? wy * 0.7 + 0.3 * wx : wx * 0.7 + 0.3 * wy;
    // Noise with few cells one way and many the other is drawn out along the direction with few,
    // giving streaks along both sets of threads.
    const double slub = Fbm(u, v, 4, 32, 2, 21) * 0.5 + Fbm(u, v, 32, 4, 2, 22) * 0.5;
    return Clamp01(0.2 + 0.5 * weave + 0.4 * (slub - 0.5));
}

double MarbleVeins(double u, double v, u32 seed, int turns)
{
    const double turbulence = Fbm(u, v, 2, 2, 5, seed);
    // turns must be a whole number, or the sine would not meet itself at the left and right edges.
    // The turbulence is periodic already and bends the bands.
    const double s = std::sin(2 * kPi * (turns * u + v) + 7.0 * turbulence);
    // The small exponent keeps most of the band near 1 and leaves narrow dark lines where the sine
    // crosses zero: 0.0625 still gives 0.5.
    return std::pow(std::fabs(s), 0.25);
}

double Marble(double u, double v)
{
    const double veins = MarbleVeins(u, v, 31, 2);
    const double cloud = Fbm(u, v, 4, 4, 4, 32);
    return Clamp01(0.25 + 0.65 * veins + 0.25 * (cloud - 0.5));
}

// Paper with horizontal rules every `spacing` pixels of a `height`-pixel tile.
double RuledPaper(double u, double v, int height, int spacing, u32 seed)
{
    const double fibres = Fbm(u, v, 8, 8, 3, seed);
    const double y = v * height;
    // Rules sit mid-way between tile edges, so the edge rows are plain paper.
    const double fromRule = std::fabs(Fract(y / spacing) - 0.5) * spacing;  // pixels
    const double rule = fromRule < 0.6 ? 1.0 : fromRule < 1.2 ? 0.45 : 0.0;
    return Clamp01(0.12 * fibres + 0.85 * rule);
}

double NotePaper(double u, double v)
{
    return RuledPaper(u, v, 256, 32, 41);
}

double LegalPad(double u, double v)
{
    return RuledPaper(u, v, 256, 32, 51);
}

// Stretched over the whole page: a parchment sheet whose ragged border darkens
// into a burnt edge. The only texture that need not tile.
double TornParchment(double u, double v)
{
    // Scaled to at most 0.55, so the plain sheet uses the lower part of the ramp and the values
    // above are left to the burn.
    const double body = Parchment(u, v) * 0.55;
    const double edge = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
    // The border is between 0.035 and 0.065 of the side wide, wandering with the noise. Everything
    // nearer the edge takes the darkest colour.
    const double rag = 0.035 + 0.03 * Fbm(u, v, 6, 6, 4, 61);
    if (edge < rag)
        return 1.0;
    // Falls from 1 at the ragged line to 0 a further 0.06 inwards; squaring it makes the darkening
    // fade quickly.
    const double burn = Clamp01(1 - (edge - rag) / 0.06);
    return Clamp01(body + 0.45 * burn * burn);
}

double Sandstone(double u, double v)
{
    // Three bands down the tile, a whole number so that top and bottom meet, bent by periodic
    // noise.
    const double strata = 0.5 + 0.5 * std::sin(2 * kPi * (3 * v + 0.6 * Fbm(u, v, 2, 2, 3, 71)));
    const double grain = Hash(int(u * 256), int(v * 256), 72);
    const double spots = Fbm(u, v, 16, 16, 2, 73);
    return Clamp01(0.2 + 0.3 * strata + 0.14 * (grain - 0.5) + 0.45 * (spots - 0.5));
}

double Papyrus(double u, double v)
{
    // Two cells across and 48 down give long horizontal fibres; the next line swaps the counts for
    // the vertical ones.
    const double across = Fbm(u, v, 2, 48, 3, 81);
    const double down = Fbm(u, v, 48, 2, 3, 82);
    const double blotch = Fbm(u, v, 3, 3, 3, 83);
    return Clamp01(0.5 + 0.55 * (across - 0.5) + 0.35 * (down - 0.5) + 0.4 * (blotch - 0.5));
}

double BrushedAluminum(double u, double v)
{
    const double streaks = Fbm(u, v, 2, 96, 3, 91, 0.6);
    const double sheen = 0.5 + 0.5 * std::cos(2 * kPi * (v + 0.1 * Fbm(u, v, 2, 2, 2, 92)));
    return Clamp01(0.5 + 0.8 * (streaks - 0.5) + 0.15 * (sheen - 0.5));
}

double SmokeAndMirrors(double u, double v)
{
    const double wu = Fbm(u, v, 2, 2, 4, 101);
    const double wv = Fbm(u, v, 2, 2, 4, 102);
    // Looks the noise up at a point displaced by other noise, which pulls it into wisps. The
    // displacements are periodic and Fract wraps the result, so the seam stays closed.
    const double smoke = Fbm(Fract(u + 0.5 * wu), Fract(v + 0.5 * wv), 3, 3, 5, 103);
    return Clamp01(0.5 + 1.6 * (smoke - 0.5));
}

double BlueDenim(double u, double v)
{
    // A twill: diagonal ribs every four pixels, with uneven dyed threads.
    const double x = u * 256, y = v * 256;
    // On whole pixels x + y runs through 0.5, 1, 0.5, 0. The period of four divides 256, so the
    // ribs continue across tiles.
    const double twill = 0.5 + 0.5 * std::sin(2 * kPi * (x + y) / 4.0);
    const double threads = Fbm(u, v, 2, 64, 2, 111) * 0.6 + Fbm(u, v, 64, 2, 2, 112) * 0.4;
    const double fade = Fbm(u, v, 3, 3, 3, 113);
    return Clamp01(0.15 + 0.35 * twill + 0.5 * (threads - 0.3) + 0.3 * (fade - 0.5));
}

double GothicPurple(double u, double v)
{
    // A damask: a mirrored motif on a diamond grid over a mottled ground.
    const double a = std::cos(2 * kPi * 4 * u) * std::cos(2 * kPi * 4 * v);
    const double b = std::cos(2 * kPi * 4 * (u + v)) * std::cos(2 * kPi * 4 * (u - v));
    // Stays between 0.25 and 1, since a lies in [-1, 1] and b squared in [0, 1]; squaring the
    // motif below deepens its contrast.
    const double motif = 0.5 + 0.25 * a + 0.25 * b * b;
    const double ground = Fbm(u, v, 4, 4, 4, 121);
    return Clamp01(0.15 + 0.55 * motif * motif + 0.35 * (ground - 0.5));
}

double DeepBlueSea(double u, double v)
{
    const double wu = Fbm(u, v, 2, 2, 3, 131);
    const double wv = Fbm(u, v, 2, 2, 3, 132);
    double f1 = 0, f2 = 0;
    Worley(Fract(u + 0.25 * wu), Fract(v + 0.25 * wv), 6, 133, f1, f2);
    // f2 - f1 is zero midway between two feature points, so the cell borders light up. The power
    // thins them: a difference of 0.1 leaves about 0.18, and 0.4 or more leaves nothing.
    const double caustic = std::pow(Clamp01(1 - (f2 - f1) * 2.5), 6);
    const double depth = Fbm(u, v, 2, 2, 4, 134);
    return Clamp01(0.15 + 0.5 * (depth - 0.3) + 0.55 * caustic);
}

double GreenMarble(double u, double v)
{
    const double veins = MarbleVeins(u, v, 141, 1);
    const double cloud = Fbm(u, v, 4, 4, 5, 142);
    // Inverts the veins, so the lines where the sine crosses zero become the light ones.
    const double vein = std::pow(1 - veins, 2);
    return Clamp01(0.1 + 0.45 * cloud + 0.75 * vein);
}

double Sky(double u, double v)
{
    const double clouds = Fbm(u, v, 4, 4, 5, 157, 0.6);
    // Stretches the middle of the noise: up to 0.42 is clear sky, and from about 0.8 the cloud is
    // fully white.
    return Clamp01((clouds - 0.42) * 2.6);
}

double MoltenLava(double u, double v)
{
    const double wu = Fbm(u, v, 2, 2, 3, 161);
    double f1 = 0, f2 = 0;
    Worley(Fract(u + 0.15 * wu), v, 5, 162, f1, f2);
    // The same border measure as in DeepBlueSea, here as glowing cracks that end at a difference
    // of one third.
    const double crack = std::pow(Clamp01(1 - (f2 - f1) * 3.0), 5);
    const double crust = Fbm(u, v, 8, 8, 3, 163);
    return Clamp01(0.25 * crust + 0.85 * crack);
}

// What Generate needs for one file. The ramp needs at least two stops, in ascending order from 0
// to 1, because FillPalette reads them in pairs.
struct Texture {
    const char* file;
    int width;
    int height;
    double (*field)(double u, double v);
    std::vector<Stop> ramp;
};

const std::vector<Texture>& Textures()
{
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<Texture> textures = {
        {"parchment.png", 256, 256, Parchment,
         {{0, 214, 190, 140}, {0.35, 238, 222, 178}, {0.7, 249, 239, 204}, {1, 254, 249, 228}}},
        {"canvas.png", 192, 192, Canvas, {{0, 214, 200, 186}, {0.5, 240, 230, 224}, {1, 255, 251, 248}}},
        {"marble.png", 256, 256, Marble,
         {{0, 120, 122, 138}, {0.45, 196, 197, 204}, {0.75, 228, 228, 230}, {1, 248, 248, 248}}},
        {"note-paper.png", 256, 256, NotePaper, {{0, 255, 255, 255}, {0.15, 246, 247, 250}, {1, 150, 185, 230}}},
        {"legal-pad.png", 256, 256, LegalPad, {{0, 255, 245, 192}, {0.15, 248, 236, 178}, {1, 120, 160, 205}}},
        {"torn-parchment.png", 240, 320, TornParchment,
         {{0, 214, 190, 140}, {0.2, 238, 222, 178}, {0.4, 250, 241, 210}, {0.56, 246, 234, 196},
          {0.8, 170, 120, 62}, {0.98, 92, 56, 26}, {1, 60, 40, 24}}},
        {"sandstone.png", 256, 256, Sandstone,
         {{0, 170, 160, 126}, {0.4, 198, 196, 160}, {0.7, 212, 210, 176}, {1, 230, 222, 192}}},
        {"papyrus.png", 256, 256, Papyrus,
         {{0, 176, 144, 96}, {0.4, 208, 178, 132}, {0.7, 222, 196, 152}, {1, 238, 216, 176}}},
        {"brushed-aluminum.png", 256, 128, BrushedAluminum,
         {{0, 160, 163, 168}, {0.5, 192, 193, 195}, {1, 222, 224, 228}}},
        {"smoke-and-mirrors.png", 256, 256, SmokeAndMirrors,
         {{0, 44, 46, 52}, {0.5, 86, 87, 92}, {0.85, 120, 121, 126}, {1, 150, 150, 156}}},
        {"blue-denim.png", 256, 256, BlueDenim,
         {{0, 18, 24, 64}, {0.5, 38, 48, 108}, {0.8, 62, 78, 142}, {1, 96, 112, 170}}},
        {"gothic-purple.png", 256, 256, GothicPurple,
         {{0, 44, 0, 30}, {0.5, 86, 4, 58}, {0.8, 112, 16, 82}, {1, 140, 34, 104}}},
        {"deep-blue-sea.png", 256, 256, DeepBlueSea,
         {{0, 14, 22, 60}, {0.4, 36, 52, 104}, {0.75, 64, 92, 146}, {1, 120, 160, 200}}},
        {"green-marble.png", 256, 256, GreenMarble,
         {{0, 16, 52, 40}, {0.4, 36, 80, 64}, {0.7, 70, 118, 100}, {1, 176, 210, 190}}},
        {"sky.png", 256, 256, Sky, {{0, 184, 214, 247}, {0.5, 218, 233, 251}, {1, 252, 253, 255}}},
        {"molten-lava.png", 256, 256, MoltenLava,
         {{0, 22, 8, 6}, {0.25, 54, 18, 10}, {0.5, 150, 40, 8}, {0.75, 240, 120, 20}, {1, 255, 226, 120}}},
    };
    return textures;
}

void FillPalette(const std::vector<Stop>& ramp, PixelBuffer& buffer)
{
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        std::size_t k = 1;
        // Finds the pair of stops around t and halts at the last pair. On the note paper's ramp,
        // entry 51 is t = 0.2, which lies between 0.15 and 1, so f is about 0.059 and red becomes
        // 240.
        while (k + 1 < ramp.size() && ramp[k].at < t)
            ++k;
        const Stop& a = ramp[k - 1];
        const Stop& b = ramp[k];
        // Two stops at the same position would otherwise divide by zero.
        const double f = b.at > a.at ? Clamp01((t - a.at) / (b.at - a.at)) : 0;
        buffer.red[i] = u8(std::lround(a.r + (b.r - a.r) * f));
        buffer.green[i] = u8(std::lround(a.g + (b.g - a.g) * f));
        buffer.blue[i] = u8(std::lround(a.b + (b.b - a.b) * f));
    }
    buffer.paletteSize = 256;
}

bool WriteFile(const std::string& path, const ByteArray& bytes)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.Data(), 1, bytes.ByteLength(), out) == bytes.ByteLength();
    // Closing comes first so that the file is closed even after a short write; a failed flush
    // counts as a failure.
    return std::fclose(out) == 0 && written;
}

bool Generate(const Texture& texture, const std::string& folder)
{
    PixelBuffer buffer;
    buffer.width = texture.width;
    buffer.height = texture.height;
    buffer.depth = 8;
    buffer.rowBytes = texture.width;
    buffer.pixels = static_cast<u8*>(MemAlloc(std::size_t(texture.width) * texture.height));
    if (!buffer.pixels)
        return false;
    FillPalette(texture.ramp, buffer);
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            // u and v stop one pixel short of 1, because the next tile's first column and row
            // stand for that position.
            const double value = texture.field(double(x) / texture.width, double(y) / texture.height);
            // The inverse of the palette's i / 255, rounded to the nearest entry: 0 maps to 0, 0.5
            // to 128 and 1 to 255.
            buffer.pixels[std::size_t(y) * texture.width + x] = u8(std::lround(Clamp01(value) * 255));
        }
    }
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return false;
    const std::string path = folder + "/" + texture.file;
    const bool written = WriteFile(path, *png);
    std::printf("%-24s %4d x %-4d %6u bytes\n", texture.file, texture.width, texture.height, png->ByteLength());
    png->Release();
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: texturegen <output folder>\n");
        return 2;
    }
    // Stops at the first failure, leaving the files already written in place. The folder must
    // exist, since fopen does not create it.
    for (const Texture& texture : Textures()) {
        if (!Generate(texture, argv[1])) {
            std::fprintf(stderr, "texturegen: could not write %s\n", texture.file);
            return 1;
        }
    }
    return 0;
}
