// Draws the built-in art of the framework's controls and of the reading views'
// page controls and writes it as grey PNG files. All of it is drawn tinted, so its
// grey levels are coverage: 0 paints the current colour, 255 leaves the
// background. The framework's: the shadow frame behind a colour button's swatch
// and the up and down arrows of the icon buttons. The reader's: the size grip of a
// full-screen view, the page slider's arrows, the bookmark, note-count and back
// buttons in their six states, the divider between two pages, the battery
// gauge's three pictures and the reference window's history button in its three.
//
// The icon buttons' arrows are also written as Windows icons (arrow-up.ico and
// arrow-down.ico), which the Windows button shows.
//
// The book pages' two pictures are in colour, drawn as they are: the sidebar mark
// that an icon-only sidebar link shows, and the badge in the lower right corner of
// a linked image.
//
// The dialogs' pictures are in colour too: the Preferences dialog's two page-click
// modes and the View Image dialog's zoom buttons, six states each, and the about
// box's art with its night-time alternate.
//
// It also draws the program's icon, an open book on a rounded teal tile, as the
// two icon files of the Windows program (16, 32 and 48 pixels for the window
// class, 32 and 48 for the big icon; 32-bit with alpha and a mask) and as a
// colour PNG on white for the pages of the introduction book.
//
// Usage: artgen <output folder>
// The files are committed under resources/art; run this again after changing the
// art here.

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"

namespace {

struct Grey {
    int width;
    int height;
    std::vector<u8> levels;  // 255 white
};

Grey Blank(int width, int height)
{
    return Grey{width, height, std::vector<u8>(size_t(width) * size_t(height), 255)};
}

// The colour button is 64 x 24 at its preferred size with a 60 x 20 swatch at the
// top-left, which moves to (2, 2) while pressed: the shadow lies 3 pixels down and
// right of it, with a lighter rim so it reads soft.
Grey ColorButtonFrame()
{
    Grey art = Blank(64, 24);
    for (int y = 3; y < 24; ++y) {
        for (int x = 3; x < 64; ++x) {
            const bool rim = x == 3 || y == 3 || x == 63 || y == 23;
            art.levels[size_t(y) * 64 + size_t(x)] = rim ? 176 : 104;
        }
    }
    return art;
}

// A filled triangle with its apex up (or down), sampled 4 x 4 per pixel so its
// slanted edges are grey.
Grey Arrow(bool up)
{
    const int side = 24;
    Grey art = Blank(side, side);
    const double apexY = 6.0;
    const double baseY = 17.0;
    const double halfBase = 7.0;
    const double centre = 12.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4.0;
                    double py = y + (sy + 0.5) / 4.0;
                    if (!up)
                        py = side - py;
                    if (py < apexY || py > baseY)
                        continue;
                    const double half = halfBase * (py - apexY) / (baseY - apexY);
                    if (px >= centre - half && px <= centre + half)
                        ++covered;
                }
            }
            art.levels[size_t(y) * size_t(side) + size_t(x)] = u8(255 - covered * 255 / 16);
        }
    }
    return art;
}

// The reader's art is drawn from shapes: each layer paints a grey level where a
// shape covers the pixel, sampled 4 x 4 per pixel so slanted and curved edges come
// out grey, over what the layers before it painted.
using Shape = std::function<bool(double x, double y)>;

void Layer(Grey& art, int level, const Shape& inside, int dx = 0, int dy = 0)
{
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx)
                    covered += inside(x - dx + (sx + 0.5) / 4.0, y - dy + (sy + 0.5) / 4.0);
            }
            u8& pixel = art.levels[size_t(y) * size_t(art.width) + size_t(x)];
            pixel = u8((pixel * (16 - covered) + level * covered) / 16);
        }
    }
}

Shape Box(double left, double top, double right, double bottom)
{
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}

// The outline of a box, `width` thick, inside its edges.
Shape Frame(double left, double top, double right, double bottom, double width)
{
    return [=](double x, double y) {
        return x >= left && x < right && y >= top && y < bottom &&
               (x < left + width || x >= right - width || y < top + width || y >= bottom - width);
    };
}

// A triangle by its corners, either winding.
Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy)
{
    return [=](double x, double y) {
        auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
        };
        const double d1 = side(ax, ay, bx, by, x, y);
        const double d2 = side(bx, by, cx, cy, x, y);
        const double d3 = side(cx, cy, ax, ay, x, y);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
}

Shape Either(Shape a, Shape b)
{
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}

Shape Without(Shape a, Shape b)
{
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

// The grip in a full-screen view's lower right corner, 16 x 16: three ridges
// across the corner, each a dark line with a lighter one under it.
Grey SizeGrip()
{
    Grey art = Blank(16, 16);
    for (int ridge = 0; ridge < 3; ++ridge) {
        const double d = 17.0 + 4.0 * ridge;
        Layer(art, 60, [=](double x, double y) { return x + y >= d && x + y < d + 1.5; });
        Layer(art, 190, [=](double x, double y) { return x + y >= d + 1.5 && x + y < d + 2.5; });
    }
    return art;
}

// The slider's arrows, 11 x 11: a plain triangle, or while pressed the triangle
// cut out of a dark rounded square, so a held arrow reads as pushed in.
Grey SliderArrow(bool left, bool pressed)
{
    Grey art = Blank(11, 11);
    const double tip = left ? 2.5 : 8.5;
    const double base = left ? 7.5 : 3.5;
    const Shape arrow = Triangle(tip, 5.5, base, 1.5, base, 9.5);
    if (pressed) {
        const Shape rounded = [](double x, double y) {
            const double cx = std::max(1.5, std::min(9.5, x)), cy = std::max(1.5, std::min(9.5, y));
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 2.25;
        };
        Layer(art, 30, Without(rounded, Triangle(tip, 5.5, base, 2.0, base, 9.0)));
    } else {
        Layer(art, 0, arrow);
    }
    return art;
}

// The six states of an image button from one picture drawn in two ways: off (the
// outline) and on (filled). Pressed states sit one pixel down and to the right and
// darker; disabled ones are faint.
struct ButtonArt {
    int width;
    int height;
    std::function<void(Grey&, bool on, int ink, int dx, int dy)> draw;
};

std::vector<Grey> ButtonStates(const ButtonArt& button)
{
    struct State {
        bool on;
        int ink;
        int shift;
    };
    const State states[6] = {{false, 40, 0}, {true, 0, 0}, {false, 0, 1}, {true, 0, 1}, {false, 170, 0}, {true, 170, 0}};
    std::vector<Grey> out;
    for (const State& s : states) {
        Grey art = Blank(button.width, button.height);
        button.draw(art, s.on, s.ink, s.shift, s.shift);
        out.push_back(art);
    }
    return out;
}

// A bookmark ribbon hanging from the top of the page, 18 x 34, a notch cut into
// its tail. Off: its outline and a faint fill; on: solid.
ButtonArt Bookmark()
{
    ButtonArt art{18, 34, nullptr};
    art.draw = [](Grey& g, bool on, int ink, int dx, int dy) {
        const Shape ribbon = Without(Box(3, 0, 15, 32), Triangle(3, 32.01, 15, 32.01, 9, 25));
        const Shape inner = Without(Box(5, 0, 13, 30), Triangle(4, 30.5, 14, 30.5, 9, 23));
        if (on) {
            Layer(g, ink, ribbon, dx, dy);
            Layer(g, std::min(255, ink + 120), Box(6, 0, 7, 22), dx, dy);
        } else {
            Layer(g, std::min(255, ink + 200), inner, dx, dy);
            Layer(g, ink, Without(ribbon, inner), dx, dy);
        }
    };
    return art;
}

// A note sheet with a folded corner and lines of writing, 24 x 24, its lower
// right kept clear for the count the view draws there. Off: a light outline; on:
// a dark outline, a shaded sheet and dark lines.
ButtonArt NoteSheet()
{
    ButtonArt art{24, 24, nullptr};
    art.draw = [](Grey& g, bool on, int ink, int dx, int dy) {
        const Shape sheet = Without(Box(2, 2, 18, 20), Triangle(13, 2, 18.01, 2, 18.01, 7));
        const Shape inside = Without(Box(3.5, 3.5, 16.5, 18.5), Triangle(12.5, 2, 18.01, 2, 18.01, 8.5));
        const int outline = on ? ink : std::min(255, ink + 30);
        if (on)
            Layer(g, std::min(255, ink + 170), inside, dx, dy);
        Layer(g, outline, Without(sheet, inside), dx, dy);
        Layer(g, outline, Triangle(13, 2, 13, 7, 18, 7), dx, dy);
        for (int row = 0; row < 3; ++row) {
            const double y = 8.5 + 3.0 * row;
            Layer(g, on ? ink : std::min(255, ink + 90), Box(5, y, row == 2 ? 11 : 15, y + 1), dx, dy);
        }
    };
    return art;
}

// A curved arrow turning back to the left, 24 x 24. The back button does not
// toggle, so on draws as off.
ButtonArt BackArrow()
{
    ButtonArt art{24, 24, nullptr};
    art.draw = [](Grey& g, bool, int ink, int dx, int dy) {
        const Shape arc = [](double x, double y) {
            const double cx = 13, cy = 13.5;
            const double r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            return r >= 5 && r <= 8 && (y <= cy || x >= cx);
        };
        const Shape tail = Box(8, 18.5, 13, 21.5);
        Layer(g, ink, Either(Either(arc, tail), Triangle(2, 7, 9, 1, 9, 13)), dx, dy);
    };
    return art;
}

// The shadow of the book's fold between two pages, 12 x 32, drawn stretched to the
// view's height: darkest at the middle column, fading out to either side.
Grey PageDivider()
{
    Grey art = Blank(12, 32);
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            const double distance = std::fabs(x + 0.5 - 6.0) / 6.0;
            art.levels[size_t(y) * 12 + size_t(x)] = u8(std::lround(255 - 200 * std::pow(1 - distance, 2.2)));
        }
    }
    return art;
}

// The battery gauge, 18 x 43: an upright battery, its terminal at the top and its
// inside (columns 2 to 15, rows 4 to 40) left clear, where the view shades the
// level. Charging adds a lightning bolt inside, mains power a plug.
Grey Battery(int picture)
{
    Grey art = Blank(18, 43);
    Layer(art, 0, Box(6, 0, 12, 2));
    Layer(art, 0, Frame(0, 2, 18, 43, 1));
    if (picture == 1) {
        Layer(art, 0, Either(Triangle(11, 8, 4, 24, 10, 24), Triangle(8, 21, 14, 21, 7, 37)));
    } else if (picture == 2) {
        Layer(art, 0, Box(6, 11, 8, 17));
        Layer(art, 0, Box(10, 11, 12, 17));
        const Shape body = [](double x, double y) {
            if (y < 17 || y >= 27 || x < 4 || x >= 14)
                return false;
            if (y < 23)
                return true;
            const double half = 5 - (y - 23) * 0.75;
            return std::fabs(x - 9) <= half;
        };
        Layer(art, 0, body);
        Layer(art, 0, Box(8, 26, 10, 35));
    }
    return art;
}

// The history button beside a reference window's word field, 18 x 16: a small
// framed button with a clock hand over a down-pointing triangle, so it reads as a
// list of earlier words that drops down. Pressed: a darker face, the picture one
// pixel down and right; disabled: faint.
Grey HistoryButton(int state)
{
    Grey art = Blank(18, 16);
    const int ink = state == 2 ? 175 : 0;
    const int shift = state == 1 ? 1 : 0;
    const Shape face = Box(0.5, 0.5, 17.5, 15.5);
    const Shape inside = Box(1.5, 1.5, 16.5, 14.5);
    if (state == 1)
        Layer(art, 190, inside);
    Layer(art, state == 2 ? 200 : 110, Without(face, inside));
    const Shape dial = [](double x, double y) {
        const double r = std::sqrt((x - 6.5) * (x - 6.5) + (y - 7.5) * (y - 7.5));
        return r >= 3.1 && r <= 4.4;
    };
    Layer(art, ink, dial, shift, shift);
    Layer(art, ink, Box(6, 5, 7, 8), shift, shift);
    Layer(art, ink, Box(6, 7, 9, 8), shift, shift);
    Layer(art, ink, Triangle(11.5, 6.5, 15.5, 6.5, 13.5, 9.5), shift, shift);
    return art;
}

bool Write(const Grey& art, const std::string& path)
{
    PixelBuffer buffer;
    buffer.width = art.width;
    buffer.height = art.height;
    buffer.depth = 8;
    buffer.rowBytes = art.width;
    buffer.pixels = static_cast<u8*>(MemAlloc(u32(art.levels.size())));
    if (!buffer.pixels)
        return false;
    std::memcpy(buffer.pixels, art.levels.data(), art.levels.size());
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png->Data(), 1, png->ByteLength(), file) == png->ByteLength();
    if (file)
        written = std::fclose(file) == 0 && written;
    png->Release();
    return written;
}

// Red, green, blue and alpha per pixel, rows from the top.
struct Rgba {
    int width;
    int height;
    std::vector<u8> bytes;
};

// The icon's colour at a point of the unit square, and whether anything is there.
bool IconColourAt(double x, double y, double size, u8 colour[3])
{
    // The tile: a square with rounded corners.
    const double radius = 0.2;
    const double cx = std::min(std::max(x, radius), 1.0 - radius);
    const double cy = std::min(std::max(y, radius), 1.0 - radius);
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius)
        return false;
    const u8 tile[3] = {31, 95, 107};
    std::copy(tile, tile + 3, colour);
    // Two pages bowing down towards the spine, with the page block's edge below.
    const double half = 0.36;
    const double d = std::fabs(x - 0.5);
    if (d > half)
        return true;
    const double bow = 1.0 - d / half;
    const double top = 0.25 + 0.07 * bow;
    const double bottom = 0.74 + 0.05 * bow;
    if (y < top || y > bottom + 0.045)
        return true;
    if (y > bottom) {
        const u8 edge[3] = {201, 185, 143};
        std::copy(edge, edge + 3, colour);
        return true;
    }
    u8 page[3] = {248, 243, 226};
    // The spine's shade.
    const double shade = d < 0.03 ? 0.82 + 6.0 * d : 1.0;
    // Lines of type on pages big enough to show them.
    if (size >= 32 && d > 0.06 && d < half - 0.06) {
        const double line = (y - top - 0.08) / 0.075;
        if (line >= 0 && line < 6 && line - std::floor(line) < 0.32)
            page[0] = 150, page[1] = 146, page[2] = 140;
    }
    for (int i = 0; i < 3; ++i)
        colour[i] = u8(page[i] * shade);
    return true;
}

// Sampled 4 x 4 per pixel: colours averaged over the covered samples, alpha the
// share covered.
Rgba ProgramIcon(int size)
{
    Rgba art{size, size, std::vector<u8>(size_t(size) * size_t(size) * 4, 0)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            int sum[3] = {0, 0, 0};
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    u8 colour[3];
                    if (!IconColourAt((x + (sx + 0.5) / 4.0) / size, (y + (sy + 0.5) / 4.0) / size, size, colour))
                        continue;
                    ++covered;
                    for (int i = 0; i < 3; ++i)
                        sum[i] += colour[i];
                }
            }
            u8* pixel = &art.bytes[(size_t(y) * size_t(size) + size_t(x)) * 4];
            for (int i = 0; covered && i < 3; ++i)
                pixel[i] = u8(sum[i] / covered);
            pixel[3] = u8(covered * 255 / 16);
        }
    }
    return art;
}

void PutU16(std::vector<u8>& out, u32 value)
{
    out.push_back(u8(value));
    out.push_back(u8(value >> 8));
}

void PutU32(std::vector<u8>& out, u32 value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// An icon file of 32-bit images: the directory, then per image a bitmap header,
// the BGRA rows from the bottom and the 1-bit mask (set where nothing is drawn).
std::vector<u8> IconFile(const std::vector<Rgba>& images)
{
    std::vector<u8> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, u32(images.size()));
    std::vector<std::vector<u8>> bodies;
    for (const Rgba& image : images) {
        std::vector<u8> body;
        const u32 maskRow = u32((image.width + 31) / 32 * 4);
        PutU32(body, 40);
        PutU32(body, u32(image.width));
        PutU32(body, u32(image.height * 2));
        PutU16(body, 1);
        PutU16(body, 32);
        PutU32(body, 0);
        PutU32(body, u32(image.width * image.height * 4) + maskRow * u32(image.height));
        for (int i = 0; i < 4; ++i)
            PutU32(body, 0);
        for (int y = image.height - 1; y >= 0; --y) {
            for (int x = 0; x < image.width; ++x) {
                const u8* p = &image.bytes[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                body.push_back(p[2]);
                body.push_back(p[1]);
                body.push_back(p[0]);
                body.push_back(p[3]);
            }
        }
        for (int y = image.height - 1; y >= 0; --y) {
            std::vector<u8> row(maskRow, 0);
            for (int x = 0; x < image.width; ++x) {
                if (image.bytes[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] == 0)
                    row[size_t(x / 8)] |= u8(0x80 >> (x % 8));
            }
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(body);
    }
    u32 offset = 6 + 16 * u32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(u8(images[i].width >= 256 ? 0 : images[i].width));
        out.push_back(u8(images[i].height >= 256 ? 0 : images[i].height));
        out.push_back(0);
        out.push_back(0);
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, u32(bodies[i].size()));
        PutU32(out, offset);
        offset += u32(bodies[i].size());
    }
    for (const std::vector<u8>& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool WriteBytes(const u8* bytes, size_t length, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes, 1, length, file) == length;
    if (file)
        written = std::fclose(file) == 0 && written;
    return written;
}

// The icon on white, as a picture in a book.
bool WriteIconPicture(int size, const std::string& path)
{
    Rgba icon = ProgramIcon(size);
    PixelBuffer buffer;
    buffer.width = size;
    buffer.height = size;
    buffer.depth = 24;
    buffer.rowBytes = size * 3;
    buffer.pixels = static_cast<u8*>(MemAlloc(u32(size * size * 3)));
    if (!buffer.pixels)
        return false;
    for (int i = 0; i < size * size; ++i) {
        const u8* p = &icon.bytes[size_t(i) * 4];
        for (int c = 0; c < 3; ++c)
            buffer.pixels[i * 3 + c] = u8((p[c] * p[3] + 255 * (255 - p[3])) / 255);
    }
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return false;
    bool written = WriteBytes(png->Data(), png->ByteLength(), path);
    png->Release();
    return written;
}

// The book pages' pictures: opaque colour, red, green and blue per pixel.
struct Colour {
    int width;
    int height;
    std::vector<u8> rgb;
};

Colour Filled(int width, int height, const u8 rgb[3])
{
    Colour art{width, height, std::vector<u8>(size_t(width) * size_t(height) * 3)};
    for (size_t i = 0; i < art.rgb.size(); ++i)
        art.rgb[i] = rgb[i % 3];
    return art;
}

// Paints a colour where the shape covers the pixel, sampled 4 x 4 like Layer.
void Paint(Colour& art, const u8 rgb[3], const Shape& inside)
{
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx)
                    covered += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0);
            }
            u8* pixel = &art.rgb[(size_t(y) * size_t(art.width) + size_t(x)) * 3];
            for (int c = 0; c < 3; ++c)
                pixel[c] = u8((pixel[c] * (16 - covered) + rgb[c] * covered) / 16);
        }
    }
}

Shape Disc(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius; };
}

// A thick segment from (ax, ay) to (bx, by) with round ends.
Shape Stroke(double ax, double ay, double bx, double by, double width)
{
    return [=](double x, double y) {
        const double dx = bx - ax, dy = by - ay;
        const double t = std::min(1.0, std::max(0.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
        const double px = ax + t * dx - x, py = ay + t * dy - y;
        return px * px + py * py < width * width / 4;
    };
}

const u8 kPageWhite[3] = {255, 255, 255};
const u8 kLinkBlue[3] = {0, 0, 255};  // the default themes' link colour
const u8 kInk[3] = {64, 64, 160};

// The sidebar mark, 16 x 16, standing in the text where a sidebar link has no words
// of its own: a small sheet of text with a folded corner, framed in the link blue,
// so it reads as "more to read here".
Colour SidebarMark()
{
    Colour art = Filled(16, 16, kPageWhite);
    const Shape sheet = Without(Box(2, 1, 14, 15), Triangle(10, 1, 14, 1, 14, 5));
    Paint(art, kLinkBlue, sheet);
    Paint(art, kPageWhite, Without(Box(3, 2, 13, 14), Triangle(9.5, 2, 13, 2, 13, 5.5)));
    Paint(art, kLinkBlue, Triangle(10, 1, 10, 5, 14, 5));
    for (int line = 0; line < 4; ++line)
        Paint(art, kInk, Box(5, 6 + line * 2, line == 3 ? 9 : 11, 7 + line * 2));
    return art;
}

// The badge of a linked image, 13 x 13, in its lower right corner inside the link
// frame: a magnifier in white on the link blue, since a click shows the picture
// on its own.
Colour LinkedImageBadge()
{
    Colour art = Filled(13, 13, kLinkBlue);
    Paint(art, kPageWhite, Without(Disc(5.5, 5.5, 3.6), Disc(5.5, 5.5, 2.2)));
    Paint(art, kPageWhite, Stroke(8.0, 8.0, 11.0, 11.0, 2.0));
    return art;
}

bool WriteColour(const Colour& art, const std::string& path)
{
    PixelBuffer buffer;
    buffer.width = art.width;
    buffer.height = art.height;
    buffer.depth = 24;
    buffer.rowBytes = art.width * 3;
    buffer.pixels = static_cast<u8*>(MemAlloc(u32(art.rgb.size())));
    if (!buffer.pixels)
        return false;
    std::memcpy(buffer.pixels, art.rgb.data(), art.rgb.size());
    ByteArray* png = PngEncode(&buffer);
    if (!png)
        return false;
    bool written = WriteBytes(png->Data(), png->ByteLength(), path);
    png->Release();
    return written;
}

bool WriteProgramIcons(const std::string& folder)
{
    std::vector<u8> small = IconFile({ProgramIcon(16), ProgramIcon(32), ProgramIcon(48)});
    std::vector<u8> big = IconFile({ProgramIcon(32), ProgramIcon(48)});
    return WriteBytes(small.data(), small.size(), folder + "/orra-reader.ico") &&
           WriteBytes(big.data(), big.size(), folder + "/orra-reader-big.ico") &&
           WriteIconPicture(96, folder + "/orra-reader.png");
}

// The icon buttons' arrows as Windows icons: black ink whose coverage is the
// picture's darkness, transparent where the picture is white.
bool WriteArrowIcon(bool up, const std::string& path)
{
    const Grey art = Arrow(up);
    Rgba icon{art.width, art.height, std::vector<u8>(art.levels.size() * 4, 0)};
    for (size_t i = 0; i < art.levels.size(); ++i)
        icon.bytes[i * 4 + 3] = u8(255 - art.levels[i]);
    const std::vector<u8> file = IconFile({icon});
    return WriteBytes(file.data(), file.size(), path);
}

// ---- The dialogs' picture buttons and the about box ----

// A vertical blend from one colour to another between two rows.
void Gradient(Colour& art, int top, int bottom, const u8 from[3], const u8 to[3])
{
    for (int y = std::max(0, top); y < std::min(art.height, bottom); ++y) {
        const double t = bottom > top + 1 ? double(y - top) / (bottom - top - 1) : 0.0;
        for (int x = 0; x < art.width; ++x) {
            u8* pixel = &art.rgb[(size_t(y) * size_t(art.width) + size_t(x)) * 3];
            for (int c = 0; c < 3; ++c)
                pixel[c] = u8(from[c] + (to[c] - from[c]) * t + 0.5);
        }
    }
}

// A box with rounded corners.
Shape RoundBox(double left, double top, double right, double bottom, double radius)
{
    return [=](double x, double y) {
        if (x < left || x >= right || y < top || y >= bottom)
            return false;
        const double cx = std::min(std::max(x, left + radius), right - radius);
        const double cy = std::min(std::max(y, top + radius), bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape Ring(double cx, double cy, double outer, double inner)
{
    return [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d < outer * outer && d >= inner * inner;
    };
}

// The six states of a picture button as colour tiles: normal, toggled, pressed,
// pressed and toggled, disabled, disabled and toggled. A toggled button has a blue
// face and frame, a pressed one a darker face with the picture one pixel down and
// right, a disabled one a faint picture.
struct PictureState {
    bool toggled;
    bool pressed;
    bool disabled;
};
const PictureState kPictureStates[6] = {{false, false, false}, {true, false, false}, {false, true, false},
                                        {true, true, false},   {false, false, true}, {true, false, true}};

using PictureDraw = std::function<void(Colour&, const u8 ink[3], const u8 accent[3], double dx, double dy)>;

Colour PictureTile(int width, int height, const PictureState& state, const PictureDraw& draw)
{
    const u8 dialog[3] = {240, 240, 240};
    Colour art = Filled(width, height, dialog);
    const u8 face[3] = {252, 252, 252};
    const u8 pressedFace[3] = {222, 226, 232};
    const u8 toggledFace[3] = {220, 236, 252};
    const u8 rim[3] = {173, 173, 173};
    const u8 toggledRim[3] = {0, 120, 215};
    const u8 faintRim[3] = {204, 204, 204};
    const double w = width, h = height;
    const u8* edge = state.disabled ? faintRim : (state.toggled ? toggledRim : rim);
    Paint(art, edge, RoundBox(0.5, 0.5, w - 0.5, h - 0.5, 4));
    const u8* inside = state.pressed ? pressedFace : (state.toggled ? toggledFace : face);
    const double thick = state.toggled && !state.disabled ? 2.0 : 1.0;
    Paint(art, inside, RoundBox(0.5 + thick, 0.5 + thick, w - 0.5 - thick, h - 0.5 - thick, 3));
    const u8 ink[3] = {48, 56, 72};
    const u8 faintInk[3] = {178, 182, 188};
    const u8 accent[3] = {0, 110, 200};
    const u8 faintAccent[3] = {170, 196, 222};
    const double shift = state.pressed ? 1.0 : 0.0;
    draw(art, state.disabled ? faintInk : ink, state.disabled ? faintAccent : accent, shift, shift);
    return art;
}

// A page of text on the tile with two arrows showing where a click turns: up in
// the upper half and down in the lower (the top-and-bottom mode), or left in the
// left half and right in the right (the left-and-right mode). A dashed rule parts
// the two halves.
PictureDraw ClickModePicture(bool topBottom)
{
    return [topBottom](Colour& art, const u8 ink[3], const u8 accent[3], double dx, double dy) {
        const u8 paper[3] = {255, 255, 255};
        const u8 lines[3] = {200, 204, 210};
        const double l = 12 + dx, t = 6 + dy, r = 36 + dx, b = 42 + dy;
        Paint(art, ink, Box(l, t, r, b));
        Paint(art, paper, Box(l + 1, t + 1, r - 1, b - 1));
        for (int row = 0; row < 8; ++row) {
            const double y = t + 5 + row * 4;
            Paint(art, lines, Box(l + 4, y, (row % 3 == 2) ? r - 10 : r - 4, y + 1.2));
        }
        const double cx = (l + r) / 2, cy = (t + b) / 2;
        if (topBottom) {
            for (double x = l + 2; x < r - 2; x += 4)
                Paint(art, accent, Box(x, cy - 0.5, x + 2, cy + 0.5));
            Paint(art, accent, Triangle(cx - 6, cy - 5, cx + 6, cy - 5, cx, cy - 13));
            Paint(art, accent, Box(cx - 2, cy - 6, cx + 2, cy - 3));
            Paint(art, accent, Triangle(cx - 6, cy + 5, cx + 6, cy + 5, cx, cy + 13));
            Paint(art, accent, Box(cx - 2, cy + 3, cx + 2, cy + 6));
        } else {
            for (double y = t + 2; y < b - 2; y += 4)
                Paint(art, accent, Box(cx - 0.5, y, cx + 0.5, y + 2));
            Paint(art, accent, Triangle(cx - 3, cy - 6, cx - 3, cy + 6, cx - 10, cy));
            Paint(art, accent, Triangle(cx + 3, cy - 6, cx + 3, cy + 6, cx + 10, cy));
        }
    };
}

// A magnifying glass with a plus (zoom in) or a minus (zoom out) in its lens.
PictureDraw ZoomPicture(bool in)
{
    return [in](Colour& art, const u8 ink[3], const u8 accent[3], double dx, double dy) {
        const u8 glass[3] = {236, 244, 252};
        const double cx = 11 + dx, cy = 11 + dy;
        Paint(art, glass, Disc(cx, cy, 6.5));
        Paint(art, ink, Ring(cx, cy, 8.0, 6.3));
        Paint(art, ink, Stroke(cx + 6, cy + 6, cx + 11, cy + 11, 3.4));
        Paint(art, accent, Box(cx - 4, cy - 1, cx + 4, cy + 1));
        if (in)
            Paint(art, accent, Box(cx - 1, cy - 4, cx + 1, cy + 4));
    };
}

// The about box's lettering: the few capitals of the program's name drawn from
// strokes and rings, each in a cell `size` high at (x, y); answers the next x.
double Letter(Colour& art, const u8 rgb[3], char letter, double x, double y, double size, double weight)
{
    const double w = size * 0.62;
    const double half = weight / 2;
    switch (letter) {
    case 'O': {
        const double rx = size * 0.42, ry = size / 2;
        const double cx = x + rx, cy = y + ry;
        Paint(art, rgb, [=](double px, double py) {
            const double ox = (px - cx) / rx, oy = (py - cy) / ry;
            const double ix = (px - cx) / (rx - weight * 1.1), iy = (py - cy) / (ry - weight);
            return ox * ox + oy * oy <= 1 && ix * ix + iy * iy >= 1;
        });
        return x + 2 * rx + size * 0.12;
    }
    case 'R':
    case 'D':
    case 'E':
        Paint(art, rgb, Box(x, y, x + weight, y + size));
        break;
    default:
        break;
    }
    if (letter == 'R') {
        const double bowl = size * 0.52;
        Paint(art, rgb, Box(x, y, x + w * 0.55, y + weight));
        Paint(art, rgb, Box(x, y + bowl - weight, x + w * 0.55, y + bowl));
        Paint(art, rgb, [=](double px, double py) {
            const double cx = x + w * 0.55, cy = y + bowl / 2, ro = bowl / 2, ri = bowl / 2 - weight;
            const double d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            return px >= cx && d <= ro * ro && d >= ri * ri;
        });
        Paint(art, rgb, Stroke(x + w * 0.45, y + bowl - half, x + w - half * 0.2, y + size - half, weight * 1.05));
        return x + w + size * 0.14;
    }
    if (letter == 'D') {
        Paint(art, rgb, Box(x, y, x + w * 0.35, y + weight));
        Paint(art, rgb, Box(x, y + size - weight, x + w * 0.35, y + size));
        Paint(art, rgb, [=](double px, double py) {
            const double cx = x + w * 0.35, cy = y + size / 2;
            const double ex = (px - cx) / (w * 0.65), ey = (py - cy) / (size / 2);
            const double d = std::sqrt(ex * ex + ey * ey);
            const double ix = (px - cx) / (w * 0.65 - weight), iy = (py - cy) / (size / 2 - weight);
            return px >= cx && d <= 1 && ix * ix + iy * iy >= 1;
        });
        return x + w + size * 0.14;
    }
    if (letter == 'E') {
        Paint(art, rgb, Box(x, y, x + w * 0.9, y + weight));
        Paint(art, rgb, Box(x, y + size / 2 - half, x + w * 0.78, y + size / 2 + half));
        Paint(art, rgb, Box(x, y + size - weight, x + w * 0.9, y + size));
        return x + w * 0.9 + size * 0.14;
    }
    if (letter == 'A') {
        const double aw = size * 0.74;
        Paint(art, rgb, Stroke(x + half, y + size - half, x + aw / 2, y + half, weight * 1.05));
        Paint(art, rgb, Stroke(x + aw / 2, y + half, x + aw - half, y + size - half, weight * 1.05));
        Paint(art, rgb, Box(x + aw * 0.26, y + size * 0.62, x + aw * 0.74, y + size * 0.62 + weight * 0.9));
        return x + aw + size * 0.1;
    }
    return x + size * 0.35;
}

double TextWidth(const char* text, double size, double weight)
{
    Colour scratch{1, 1, std::vector<u8>(3, 0)};
    double x = 0;
    for (const char* c = text; *c; ++c)
        x = *c == ' ' ? x + size * 0.35 : Letter(scratch, kPageWhite, *c, x, -1000, size, weight);
    return x - size * 0.12;
}

void Lettering(Colour& art, const u8 rgb[3], const char* text, double x, double y, double size, double weight)
{
    for (const char* c = text; *c; ++c)
        x = *c == ' ' ? x + size * 0.35 : Letter(art, rgb, *c, x, y, size, weight);
}

// An open book seen from above, its pages bowing down to the spine, centred at
// (cx, top), `width` across.
void OpenBook(Colour& art, double cx, double top, double width, const u8 cover[3], const u8 page[3],
              const u8 edge[3], const u8 type[3], const u8 shadow[3])
{
    const double half = width / 2;
    const double height = width * 0.52;
    auto pageShape = [=](double inset, double drop) {
        return Shape([=](double x, double y) {
            const double d = std::fabs(x - cx);
            if (d > half - inset)
                return false;
            const double bow = 1.0 - d / half;
            const double t = top + drop + height * 0.12 * bow;
            const double b = top + drop + height + height * 0.08 * bow;
            return y >= t && y <= b;
        });
    };
    Paint(art, shadow, [=](double x, double y) {
        const double ex = (x - cx) / (half * 1.08), ey = (y - top - height * 1.18) / (height * 0.16);
        return ex * ex + ey * ey <= 1;
    });
    Paint(art, cover, pageShape(-6, 8));
    Paint(art, edge, pageShape(0, 4));
    Paint(art, page, pageShape(2, 0));
    // The spine's shade and the lines of type.
    const u8 spine[3] = {226, 218, 196};
    Paint(art, spine, [=](double x, double y) {
        const double d = std::fabs(x - cx);
        return d < width * 0.018 && y > top + height * 0.1 && y < top + height * 1.06;
    });
    for (int side = -1; side <= 1; side += 2) {
        for (int row = 0; row < 9; ++row) {
            const double fraction = (row + 1.5) / 11.0;
            Paint(art, type, [=](double x, double y) {
                const double d = (x - cx) * side;
                if (d < width * 0.06 || d > half - width * 0.07)
                    return false;
                if (row % 4 == 3 && d > half * 0.62)
                    return false;
                const double bow = 1.0 - d / half;
                const double t = top + height * 0.12 * bow + height * fraction;
                return y >= t && y < t + width * 0.011;
            });
        }
    }
    // A ribbon marking the place.
    const u8 ribbon[3] = {196, 48, 56};
    Paint(art, ribbon, Without(Box(cx + width * 0.2, top + height * 0.06, cx + width * 0.235, top + height * 1.32),
                               Triangle(cx + width * 0.2, top + height * 1.33, cx + width * 0.235, top + height * 1.33,
                                        cx + width * 0.2175, top + height * 1.26)));
}

// The about box's art, 410 x 552: a teal band with the program's name and an open
// book under a soft light, white fields where the box writes the version (from
// y 89) and the two link rows (from y 399), and a footer band. The alternate is
// the same box at night: a deep blue sky with a moon and stars over the book.
Colour AboutArt(bool night)
{
    const int w = 410, h = 552;
    Colour art = Filled(w, h, kPageWhite);
    const u8 bandTop[3] = {20, 78, 92};
    const u8 bandBottom[3] = {36, 118, 130};
    const u8 nightTop[3] = {12, 18, 52};
    const u8 nightBottom[3] = {34, 46, 104};
    Gradient(art, 0, 78, night ? nightTop : bandTop, night ? nightBottom : bandBottom);
    const u8 white[3] = {255, 255, 255};
    const u8 gold[3] = {244, 204, 120};
    const double titleSize = 34;
    const double weight = 5.2;
    const double titleWidth = TextWidth("ORRA READER", titleSize, weight);
    // The icon tile to the left of the name.
    const double tile = 44;
    const double x0 = (w - tile - 14 - titleWidth) / 2;
    Paint(art, night ? gold : white, RoundBox(x0, 17, x0 + tile, 17 + tile, 9));
    const u8 tileInk[3] = {31, 95, 107};
    const u8 tileNight[3] = {26, 36, 86};
    Paint(art, night ? tileNight : tileInk, RoundBox(x0 + 2.5, 19.5, x0 + tile - 2.5, 14.5 + tile, 7));
    const u8 paper[3] = {248, 243, 226};
    const u8 paperEdge[3] = {201, 185, 143};
    Paint(art, paperEdge, [=](double x, double y) {
        const double d = std::fabs(x - (x0 + tile / 2));
        return d < 15 && y > 29 + 3 * (1 - d / 15) && y < 51 + 2 * (1 - d / 15);
    });
    Paint(art, paper, [=](double x, double y) {
        const double d = std::fabs(x - (x0 + tile / 2));
        return d < 15 && y > 28 + 3 * (1 - d / 15) && y < 49 + 2 * (1 - d / 15);
    });
    Lettering(art, night ? gold : white, "ORRA READER", x0 + tile + 14, 22, titleSize, weight);

    // A thin accent rule under the band.
    const u8 rule[3] = {232, 176, 72};
    Paint(art, rule, Box(0, 78, w, 81));

    // The picture between the version lines and the links.
    const double top = 226;
    const double bookWidth = 224;
    if (night) {
        // The night sky is a framed picture, so the version lines above it and the
        // links below stay on white.
        Colour sky = Filled(w, h, kPageWhite);
        Gradient(sky, 138, 384, nightTop, nightBottom);
        const Shape panel = RoundBox(24, 138, w - 24, 384, 14);
        for (int y = 138; y < 384; ++y) {
            for (int x = 24; x < w - 24; ++x) {
                int covered = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx)
                        covered += panel(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0);
                }
                const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3;
                for (int c = 0; c < 3; ++c)
                    art.rgb[at + c] = u8((art.rgb[at + c] * (16 - covered) + sky.rgb[at + c] * covered) / 16);
            }
        }
        const u8 moon[3] = {250, 236, 190};
        Paint(art, moon, Without(Disc(312, 176, 22), Disc(324, 168, 20)));
        const double stars[][3] = {{60, 170, 1.6}, {96, 204, 1.1}, {140, 160, 1.4}, {206, 176, 1.0}, {252, 152, 1.5},
                                   {372, 226, 1.2}, {40, 250, 1.0}, {284, 224, 0.9}, {178, 214, 1.2}, {350, 150, 1.0}};
        for (const auto& star : stars)
            Paint(art, white, Disc(star[0], star[1], star[2]));
        const u8 glow[3] = {70, 78, 128};
        Paint(art, glow, [=](double x, double y) {
            const double ex = (x - 205) / 140, ey = (y - 300) / 62;
            return ex * ex + ey * ey <= 1;
        });
        const u8 nightCover[3] = {120, 40, 48};
        const u8 nightPage[3] = {250, 240, 214};
        const u8 nightType[3] = {190, 176, 150};
        const u8 nightShadow[3] = {22, 28, 66};
        OpenBook(art, 205, top, bookWidth, nightCover, nightPage, paperEdge, nightType, nightShadow);
    } else {
        const u8 sky[3] = {230, 243, 246};
        const u8 skyLow[3] = {255, 255, 255};
        Gradient(art, 81, 250, skyLow, sky);
        Gradient(art, 250, 386, sky, skyLow);
        const u8 sun[3] = {252, 226, 150};
        const u8 sunLight[3] = {254, 242, 206};
        Paint(art, sunLight, Disc(205, 222, 84));
        Paint(art, sun, Disc(205, 222, 54));
        for (int ray = 0; ray < 12; ++ray) {
            const double a = ray * 3.14159265 / 6;
            Paint(art, sun, Stroke(205 + std::cos(a) * 64, 222 + std::sin(a) * 64, 205 + std::cos(a) * 78,
                                   222 + std::sin(a) * 78, 4));
        }
        const u8 cover[3] = {31, 95, 107};
        const u8 type[3] = {168, 160, 148};
        const u8 shadow[3] = {214, 222, 226};
        OpenBook(art, 205, top, bookWidth, cover, paper, paperEdge, type, shadow);
    }
    // The link rows' field: a hairline above and below.
    const u8 hairline[3] = {214, 224, 228};
    Paint(art, hairline, Box(40, 388, w - 40, 389));
    Paint(art, hairline, Box(40, 446, w - 40, 447));
    // The footer band.
    Gradient(art, 470, h, night ? nightBottom : bandBottom, night ? nightTop : bandTop);
    Paint(art, rule, Box(0, 467, w, 470));
    const u8 footerInk[3] = {190, 222, 226};
    const u8 footerNight[3] = {150, 160, 210};
    for (int i = 0; i < 5; ++i)
        Paint(art, night ? footerNight : footerInk, Disc(w / 2.0 - 40 + i * 20, 511, i == 2 ? 4 : 2.5));
    return art;
}

bool WriteDialogArt(const std::string& folder)
{
    const char* const states[6] = {"", "-on", "-pressed", "-on-pressed", "-disabled", "-disabled-on"};
    const struct {
        const char* name;
        int width, height;
        PictureDraw draw;
    } buttons[] = {
        {"click-top-bottom", 48, 48, ClickModePicture(true)},
        {"click-left-right", 48, 48, ClickModePicture(false)},
        {"zoom-in", 28, 28, ZoomPicture(true)},
        {"zoom-out", 28, 28, ZoomPicture(false)},
    };
    for (const auto& button : buttons) {
        for (int i = 0; i < 6; ++i) {
            const Colour art = PictureTile(button.width, button.height, kPictureStates[i], button.draw);
            if (!WriteColour(art, folder + "/" + button.name + states[i] + ".png"))
                return false;
        }
    }
    return WriteColour(AboutArt(false), folder + "/about.png") &&
           WriteColour(AboutArt(true), folder + "/about-night.png");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Item {
        std::string file;
        Grey art;
    };
    std::vector<Item> items = {
        {"color-button-frame.png", ColorButtonFrame()},
        {"arrow-up.png", Arrow(true)},
        {"arrow-down.png", Arrow(false)},
        {"size-grip.png", SizeGrip()},
        {"slider-left.png", SliderArrow(true, false)},
        {"slider-left-pressed.png", SliderArrow(true, true)},
        {"slider-right.png", SliderArrow(false, false)},
        {"slider-right-pressed.png", SliderArrow(false, true)},
        {"page-divider.png", PageDivider()},
        {"battery.png", Battery(0)},
        {"battery-charging.png", Battery(1)},
        {"battery-mains.png", Battery(2)},
        {"history.png", HistoryButton(0)},
        {"history-pressed.png", HistoryButton(1)},
        {"history-disabled.png", HistoryButton(2)},
    };
    // The six states of each image button, in resource order.
    const char* const states[6] = {"off", "on", "off-pressed", "on-pressed", "disabled", "disabled-on"};
    const struct {
        const char* name;
        ButtonArt art;
    } buttons[] = {{"bookmark", Bookmark()}, {"note-count", NoteSheet()}, {"back", BackArrow()}};
    for (const auto& button : buttons) {
        const std::vector<Grey> drawn = ButtonStates(button.art);
        for (int i = 0; i < 6; ++i)
            items.push_back({std::string(button.name) + "-" + states[i] + ".png", drawn[size_t(i)]});
    }
    for (const Item& item : items) {
        if (!Write(item.art, folder + "/" + item.file)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", item.file.c_str());
            return 1;
        }
    }
    if (!WriteArrowIcon(true, folder + "/arrow-up.ico") || !WriteArrowIcon(false, folder + "/arrow-down.ico")) {
        std::fprintf(stderr, "artgen: cannot write the arrow icons\n");
        return 1;
    }
    if (!WriteColour(SidebarMark(), folder + "/sidebar-mark.png") ||
        !WriteColour(LinkedImageBadge(), folder + "/linked-image-badge.png")) {
        std::fprintf(stderr, "artgen: cannot write the book pages' pictures\n");
        return 1;
    }
    if (!WriteDialogArt(folder)) {
        std::fprintf(stderr, "artgen: cannot write the dialogs' pictures\n");
        return 1;
    }
    if (!WriteProgramIcons(folder)) {
        std::fprintf(stderr, "artgen: cannot write the program icons\n");
        return 1;
    }
    return 0;
}
