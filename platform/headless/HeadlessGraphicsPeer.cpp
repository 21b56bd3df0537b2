/*
 * Draws into a memory surface of 0xRRGGBB pixels, so results can be read back exactly. Shapes,
 * text boxes and image blits are reduced to half-open rectangles that ForEachSpan cuts to the
 * surface and the clip before handing over rows; unscaled CopyFrom does its own cutting to copy
 * whole rows. Colour, background, clip and font are state kept between calls: Clear sets the
 * background that the erase methods use, and SelectFont must run after the owner's font changes
 * for measuring and drawing to follow it.
 */
#include "platform/headless/HeadlessGraphicsPeer.h"

#include <algorithm>
#include <cstring>
#include <climits>
#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "platform/headless/HeadlessImagePeer.h"
#include "platform/headless/HeadlessRegionPeer.h"

namespace {

using Box = HeadlessRegionPeer::Box;

u32 Pack(const Color& c) { return (u32(c.red) << 16) | (u32(c.green) << 8) | c.blue; }
u32 Red(u32 p) { return (p >> 16) & 0xFF; }
u32 Green(u32 p) { return (p >> 8) & 0xFF; }
u32 Blue(u32 p) { return p & 0xFF; }
u32 Rgb(u32 r, u32 g, u32 b) { return (r << 16) | (g << 8) | b; }

// Only the upper end needs a limit because advances are not negative. A very long run therefore
// sticks at INT_MAX instead of wrapping to a negative width.
int SaturatingAdd(int sum, int width)
{
    const long long total = static_cast<long long>(sum) + width;
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

// Units that take up width but draw no box: the space and the no-break space.
bool IsSpace(UniChar unit) { return unit == 0x20 || unit == 0xA0; }

// The default "Geneva" 9 metrics, for a Graphics whose font has no peer.
const HeadlessFontPeer& FallbackFont()
{
    static const HeadlessFontPeer font(9, 0, 6, false);
    return font;
}

// Bilinear sample of the source rectangle at destination pixel (i, j) of a dw x dh
// destination, in 1/256 pixel steps; coordinates are kept inside the image.
u32 SampleScaled(const u32* pixels, int iw, int ih, int sx, int sy, int sw, int sh, int dw, int dh, int i, int j)
{
    // Maps the centre of a destination pixel to the source, less half a pixel (128) so that whole
    // values fall on source pixel centres. Stretching 2 pixels to 4 gives -64, 64, 192 and 320,
    // which the limits turn into 0, 64, 192 and 256: the ends repeat the edge pixels and the
    // middle two blend at one quarter and three quarters.
    auto position = [](int origin, int size, int destination, int index, int limit) {
        long long p = static_cast<long long>(origin) * 256 +
                      (static_cast<long long>(2 * index + 1) * size * 256) / (2LL * destination) - 128;
        const long long low = std::max<long long>(0, static_cast<long long>(origin) * 256);
        const long long high =
            std::min<long long>(static_cast<long long>(limit - 1) * 256, (static_cast<long long>(origin) + size - 1) * 256);
        // The inner max keeps the bounds in order when the source rectangle lies outside the
        // image, since clamp requires low <= high.
        return std::clamp(p, low, std::max(low, high));
    };
    const long long u = position(sx, sw, dw, i, iw);
    const long long v = position(sy, sh, dh, j, ih);
    // The neighbour to the right or below is held at the last column or row, so sampling at the
    // edge blends a pixel with itself rather than reading past the image.
    const int x0 = std::min(static_cast<int>(u >> 8), iw - 1), y0 = std::min(static_cast<int>(v >> 8), ih - 1);
    const int x1 = std::min(x0 + 1, iw - 1), y1 = std::min(y0 + 1, ih - 1);
    const u32 fx = static_cast<u32>(u & 255), fy = static_cast<u32>(v & 255);
    const u32 p00 = pixels[static_cast<std::size_t>(y0) * iw + x0], p10 = pixels[static_cast<std::size_t>(y0) * iw + x1];
    const u32 p01 = pixels[static_cast<std::size_t>(y1) * iw + x0], p11 = pixels[static_cast<std::size_t>(y1) * iw + x1];
    auto mix = [&](u32 (*channel)(u32)) {
        const u32 top = channel(p00) * (256 - fx) + channel(p10) * fx;
        const u32 bottom = channel(p01) * (256 - fx) + channel(p11) * fx;
        // The two weightings each scale by 256, so the shift by 16 removes both and 32768 rounds
        // to nearest. The largest sum, 255 * 65536 + 32768, fits in 32 bits.
        return (top * (256 - fy) + bottom * fy + 32768) >> 16;
    };
    return Rgb(mix(Red), mix(Green), mix(Blue));
}

}  // namespace

// A surface passed in is borrowed and must outlive this peer; with none, the peer creates one
// filled with kWindow and deletes it in the destructor. The requested size may differ from a
// borrowed surface's size, so drawing is limited to the smaller of the two.
HeadlessGraphicsPeer::HeadlessGraphicsPeer(Graphics* owner, HeadlessSurface* surface, int width, int height)
    : m_owner(owner)
{
    m_width = std::clamp(width, 0, HeadlessSurface::kMaxSide);
    m_height = std::clamp(height, 0, HeadlessSurface::kMaxSide);
    if (surface) {
        m_surface = surface;
    } else {
        m_surface = new HeadlessSurface(m_width, m_height, kWindow);
        m_ownsSurface = true;
    }
    if (!m_surface) {
        m_width = 0;
        m_height = 0;
    }
}

HeadlessGraphicsPeer::~HeadlessGraphicsPeer()
{
    if (m_ownsSurface)
        delete m_surface;
}

const HeadlessFontPeer& HeadlessGraphicsPeer::Font() const { return m_font ? *m_font : FallbackFont(); }

// Calls op once per visible row piece with a pointer to column 0 of that row, the row number and
// the half-open column range. Bounds are long long so that callers can pass x + width without
// overflow. Empty or inverted rectangles call nothing. With clipping on, the rectangle is cut
// against each clip box in turn, so one row may arrive in several pieces.
template <typename Op>
void HeadlessGraphicsPeer::ForEachSpan(long long left, long long top, long long right, long long bottom, bool clipped,
                                       Op op)
{
    if (!m_surface)
        return;
    left = std::max<long long>(left, 0);
    top = std::max<long long>(top, 0);
    right = std::min<long long>(right, std::min(m_width, m_surface->Width()));
    bottom = std::min<long long>(bottom, std::min(m_height, m_surface->Height()));
    if (left >= right || top >= bottom)
        return;
    auto run = [&](long long l, long long t, long long r, long long b) {
        for (long long y = t; y < b; ++y)
            op(&m_surface->At(0, static_cast<int>(y)), static_cast<int>(y), static_cast<int>(l), static_cast<int>(r));
    };
    // Having no clip is different from having an empty one: the first draws everywhere, the second
    // has no boxes and draws nothing.
    if (!clipped || !m_hasClip) {
        run(left, top, right, bottom);
        return;
    }
    for (const Box& box : HeadlessRegionPeer::BoxesOf(m_clip)) {
        const long long l = std::max<long long>(left, box.left), t = std::max<long long>(top, box.top);
        const long long r = std::min<long long>(right, box.right), b = std::min<long long>(bottom, box.bottom);
        if (l < r && t < b)
            run(l, t, r, b);
    }
}

template <typename Op>
void HeadlessGraphicsPeer::ForEachPixel(long long left, long long top, long long right, long long bottom, bool clipped,
                                        Op op)
{
    ForEachSpan(left, top, right, bottom, clipped, [&](u32* row, int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            op(row[x], x, y);
    });
}

void HeadlessGraphicsPeer::Fill(long long left, long long top, long long right, long long bottom, u32 colour)
{
    ForEachSpan(left, top, right, bottom, true,
                [colour](u32* row, int, int x0, int x1) { std::fill(row + x0, row + x1, colour); });
}

// A one-pixel fill, so single pixels and lines obey the clip and surface bounds like larger
// shapes.
void HeadlessGraphicsPeer::Plot(int x, int y, u32 colour)
{
    Fill(x, y, static_cast<long long>(x) + 1, static_cast<long long>(y) + 1, colour);
}

// Without a clip of its own the peer answers its whole area, so the caller gets a usable region
// either way.
void HeadlessGraphicsPeer::GetClip(Region& clip)
{
    if (m_hasClip && clip.Peer())
        clip.Peer()->CopyFrom(m_clip);
    else
        clip.SetRect(Rect(0, 0, m_width, m_height));
}

void HeadlessGraphicsPeer::SetClip(const Region& clip)
{
    if (!m_clip.Peer())
        return;
    // The region is copied, so later changes to the caller's region do not move the clip.
    m_clip.Peer()->CopyFrom(clip);
    m_hasClip = true;
}

void HeadlessGraphicsPeer::GetColor(Color& color) { color.Set(Red(m_colour), Green(m_colour), Blue(m_colour)); }

void HeadlessGraphicsPeer::SetColor(const Color& color) { m_colour = Pack(color); }

// The colour is remembered even where the clip keeps it from being painted, and later erases use
// it. A null colour selects kButtonFace.
void HeadlessGraphicsPeer::Clear(BackgroundSource*, const Color* color)
{
    m_background = color ? Pack(*color) : kButtonFace;
    Fill(0, 0, m_width, m_height, m_background);
}

// Caches the peer of the owner's current font. With no owner, no font or no peer the cache is null
// and Font() answers the fallback.
void HeadlessGraphicsPeer::SelectFont()
{
    const ::Font* font = m_owner ? m_owner->CurrentFont() : nullptr;
    m_font = font ? static_cast<const HeadlessFontPeer*>(GetPlatformPeer(*font)) : nullptr;
}

// Keeps the low byte only, unlike RunWidth. At 8 pixels in a plain face, U+0141 measures as 0x41
// and gives 4 here, but 5 in a run.
int HeadlessGraphicsPeer::CharWidth(UniChar character) { return Font().Advance(character & 0xFF); }

int HeadlessGraphicsPeer::RunWidth(const UniChar* units, u32 count)
{
    int sum = 0;
    for (u32 i = 0; i < count; ++i)
        sum = SaturatingAdd(sum, Font().Advance(units[i]));
    return sum;
}

int HeadlessGraphicsPeer::StringWidth(const String& text) { return RunWidth(text.Data(), text.Length()); }

// Answers how many leading units fit in width; a run exactly as wide as the limit fits. If the
// first unit is already too wide, or width is negative, the answer is 0.
int HeadlessGraphicsPeer::FitRun(const UniChar* units, u32 count, int width)
{
    int sum = 0;
    u32 fit = 0;
    for (; fit < count; ++fit) {
        const int next = SaturatingAdd(sum, Font().Advance(units[fit]));
        if (next > width)
            break;
        sum = next;
    }
    return static_cast<int>(fit);
}

// Fits like FitRun, and also saves the caller a second measurement when the whole run fits.
// Otherwise wholeWidth is left untouched, so compare the result with count before reading it. An
// empty run fits and stores 0.
int HeadlessGraphicsPeer::FitRunWidth(const UniChar* units, u32 count, int width, int* wholeWidth)
{
    int sum = 0;
    u32 fit = 0;
    for (; fit < count; ++fit) {
        const int next = SaturatingAdd(sum, Font().Advance(units[fit]));
        if (next > width)
            break;
        sum = next;
    }
    if (fit == count)
        *wholeWidth = sum;
    return static_cast<int>(fit);
}

int HeadlessGraphicsPeer::FitString(const String& text, int width) { return FitRun(text.Data(), text.Length(), width); }

void HeadlessGraphicsPeer::GetPixel(int x, int y, Color& color)
{
    // Reads outside the drawable area answer black. The clip plays no part, so clipped-out pixels
    // can still be read.
    if (!m_surface || x < 0 || y < 0 || x >= std::min(m_width, m_surface->Width()) ||
        y >= std::min(m_height, m_surface->Height())) {
        color.Set(0, 0, 0);
        return;
    }
    const u32 p = m_surface->At(x, y);
    color.Set(Red(p), Green(p), Blue(p));
}

void HeadlessGraphicsPeer::SetPixel(int x, int y, const Color& color) { Plot(x, y, Pack(color)); }

// Draws an integer error-stepping line that includes both end points; equal ends give one pixel.
// From (0,0) to (3,1) it plots (0,0), (1,0), (2,1) and (3,1). Callers with exclusive right and
// bottom edges must subtract one.
void HeadlessGraphicsPeer::LineIn(int x1, int y1, int x2, int y2, u32 colour)
{
    // Lines wholly off the surface are not walked.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= m_width && x2 >= m_width) ||
        (y1 >= m_height && y2 >= m_height))
        return;
    long long x = x1, y = y1;
    const long long dx = std::llabs(static_cast<long long>(x2) - x1), dy = -std::llabs(static_cast<long long>(y2) - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    // The error weighs the remaining drift of both axes, with dy held negative. Both tests below
    // use the value doubled before either step, so one pass can move in x and y together for a
    // diagonal.
    long long error = dx + dy;
    for (;;) {
        Plot(static_cast<int>(x), static_cast<int>(y), colour);
        if (x == x2 && y == y2)
            break;
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void HeadlessGraphicsPeer::Line(int x1, int y1, int x2, int y2) { LineIn(x1, y1, x2, y2, m_colour); }

// Four one-pixel bars lie inside the rectangle, with the last column at x + w - 1. Corners are
// filled twice, and a width or height of 1 repeats a whole bar, which is harmless because the
// colour is opaque.
void HeadlessGraphicsPeer::FrameIn(int x, int y, int w, int h, u32 colour)
{
    if (w <= 0 || h <= 0)
        return;
    const long long right = static_cast<long long>(x) + w, bottom = static_cast<long long>(y) + h;
    Fill(x, y, right, static_cast<long long>(y) + 1, colour);
    Fill(x, bottom - 1, right, bottom, colour);
    Fill(x, y, static_cast<long long>(x) + 1, bottom, colour);
    Fill(right - 1, y, right, bottom, colour);
}

void HeadlessGraphicsPeer::FrameRect(int x, int y, int w, int h) { FrameIn(x, y, w, h, m_colour); }

void HeadlessGraphicsPeer::FillRect(int x, int y, int w, int h)
{
    if (w > 0 && h > 0)
        Fill(x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, m_colour);
}

void HeadlessGraphicsPeer::EraseRect(int x, int y, int w, int h)
{
    if (w > 0 && h > 0)
        Fill(x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, m_background);
}

void HeadlessGraphicsPeer::RaisedBox(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // The face goes down first and the edges are drawn over it. Boxes under 2 pixels in either
    // direction stay flat.
    Fill(x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, kButtonFace);
    if (w < 2 || h < 2)
        return;
    const int right = x + w - 1, bottom = y + h - 1;
    // The light edges stop one short so the dark ones own the lower-left and upper-right corners.
    // In a 4 x 4 box at the origin, the light top covers columns 0 to 2 and the dark right edge is
    // column 3, rows 0 to 3.
    LineIn(x, y, right - 1, y, kWindow);
    LineIn(x, y, x, bottom - 1, kWindow);
    LineIn(x, bottom, right, bottom, kDarkShadow);
    LineIn(right, y, right, bottom, kDarkShadow);
    // The inner shadow sits one pixel inside the dark edge, which needs at least 3 pixels each way
    // to leave room.
    if (w > 2 && h > 2) {
        LineIn(x + 1, bottom - 1, right - 1, bottom - 1, kShadow);
        LineIn(right - 1, y + 1, right - 1, bottom - 1, kShadow);
    }
}

void HeadlessGraphicsPeer::FrameRectBlack(int x, int y, int w, int h) { FrameIn(x, y, w, h, 0x000000); }

// Mixes about a third of the current colour into what is there, so repeating the call deepens the
// effect. Black over white gives 255 * 165 >> 8 = 164. The weights add up to 255 but the shift
// divides by 256, so white over white comes out as 254.
void HeadlessGraphicsPeer::HighlightRect(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const u32 c = m_colour;
    ForEachPixel(x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, true, [c](u32& pixel, int, int) {
        pixel = Rgb((Red(c) * 90 + Red(pixel) * 165) >> 8, (Green(c) * 90 + Green(pixel) * 165) >> 8,
                    (Blue(c) * 90 + Blue(pixel) * 165) >> 8);
    });
}

void HeadlessGraphicsPeer::FrameRegion(const Region& region)
{
    // The border is the region's own pixels that touch a pixel outside it.
    const u32 colour = m_colour;
    for (const Box& box : HeadlessRegionPeer::BoxesOf(region)) {
        ForEachPixel(box.left, box.top, box.right, box.bottom, true, [&](u32& pixel, int x, int y) {
            // Neighbours are tested against the whole region, not the current box or the clip, so
            // no line appears where two boxes meet or where the clip cuts the region. A lone 3 x 3
            // box paints 8 pixels and leaves its centre.
            if (!region.Contains(Point(x - 1, y)) || !region.Contains(Point(x + 1, y)) ||
                !region.Contains(Point(x, y - 1)) || !region.Contains(Point(x, y + 1)))
                pixel = colour;
        });
    }
}

void HeadlessGraphicsPeer::FillRegionWith(const Region& region, u32 colour)
{
    for (const Box& box : HeadlessRegionPeer::BoxesOf(region))
        Fill(box.left, box.top, box.right, box.bottom, colour);
}

void HeadlessGraphicsPeer::FillRegion(const Region& region) { FillRegionWith(region, m_colour); }

void HeadlessGraphicsPeer::InvertRegion(const Region& region)
{
    // The region replaces the clip while it is inverted, as it does on the native
    // surface, so the current clip does not limit it.
    for (const Box& box : HeadlessRegionPeer::BoxesOf(region))
        ForEachPixel(box.left, box.top, box.right, box.bottom, false,
                     [](u32& pixel, int, int) { pixel = ~pixel & 0xFFFFFF; });
}

void HeadlessGraphicsPeer::EraseRegion(const Region& region) { FillRegionWith(region, m_background); }

// Takes one of three routes: a row copy when neither scaled nor tinted, a bilinear sample when the
// sizes differ, or a single-pixel lookup for an unscaled tint. Unscaled parts that fall outside
// the image leave the destination alone, whereas scaled ones repeat the nearest edge pixel.
void HeadlessGraphicsPeer::DrawImage(Image& image, Tint tint, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                                     int dh)
{
    if (dw > kMaxImageBlit || dh > kMaxImageBlit || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    auto* peer = static_cast<HeadlessImagePeer*>(image.Peer());
    const u32* pixels = peer ? peer->Rgb() : nullptr;
    if (!pixels)
        return;
    const int iw = peer->PixelWidth(), ih = peer->PixelHeight();
    if (iw <= 0 || ih <= 0)
        return;
    const bool scaled = sw != dw || sh != dh;
    // An image that has colour is drawn as it is, even when a tint is requested.
    const bool tinted = tint == Tint::On && !image.HasColor();
    const u32 c = m_colour;
    if (!scaled && !tinted) {
        // A plain copy, row by row: the part of each row that falls on the image.
        ForEachSpan(dx, dy, static_cast<long long>(dx) + dw, static_cast<long long>(dy) + dh, true,
                    [&](u32* row, int y, int x0, int x1) {
                        const long long py = static_cast<long long>(sy) + (y - dy);
                        if (py < 0 || py >= ih)
                            return;
                        const long long shift = static_cast<long long>(sx) - dx;
                        // Adding shift turns a surface column into an image column, so these
                        // bounds keep the result within 0 to iw. With sx 0, dx 5 and a
                        // 10-pixel-wide image, shift is -5 and columns 5 to 14 may be written.
                        const long long from = std::max<long long>(x0, -shift);
                        const long long to = std::min<long long>(x1, iw - shift);
                        if (from >= to)
                            return;
                        std::memcpy(row + from, pixels + static_cast<std::size_t>(py) * iw + (from + shift),
                                    static_cast<std::size_t>(to - from) * sizeof(u32));
                    });
        return;
    }
    ForEachPixel(dx, dy, static_cast<long long>(dx) + dw, static_cast<long long>(dy) + dh, true,
                 [&](u32& pixel, int x, int y) {
                     const int i = x - dx, j = y - dy;
                     u32 source;
                     if (scaled) {
                         source = SampleScaled(pixels, iw, ih, sx, sy, sw, sh, dw, dh, i, j);
                     } else {
                         const long long px = static_cast<long long>(sx) + i, py = static_cast<long long>(sy) + j;
                         if (px < 0 || py < 0 || px >= iw || py >= ih)
                             return;
                         source = pixels[static_cast<std::size_t>(py) * iw + px];
                     }
                     if (!tinted) {
                         pixel = source;
                         return;
                     }
                     // For a tint, the green channel acts as an inverse mask: 255 leaves the
                     // destination, 0 paints the current colour, and values between mix the two.
                     const u32 g = Green(source);
                     if (g == 255)
                         return;
                     // The shift divides by 256 although the weights total 255, so results round
                     // slightly down: a solid channel of 255 becomes 254, and at g = 128 a white
                     // destination under black ink becomes 127.
                     auto blend = [g](u32 d, u32 k) { return g == 0 ? (k * 255) >> 8 : (d * g + k * (255 - g)) >> 8; };
                     pixel = Rgb(blend(Red(pixel), Red(c)), blend(Green(pixel), Green(c)), blend(Blue(pixel), Blue(c)));
                 });
}

// Copies pixels from another headless peer, by whole rows when the sizes match and by nearest
// pixel when they differ. The destination's clip applies but the source's does not, and
// destination pixels whose source falls outside are left as they were.
void HeadlessGraphicsPeer::CopyFrom(Graphics& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                                    int)
{
    auto* from = static_cast<HeadlessGraphicsPeer*>(GetPlatformPeer(source));
    if (!from || !from->m_surface || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    const int fw = std::min(from->m_width, from->m_surface->Width());
    const int fh = std::min(from->m_height, from->m_surface->Height());
    if (fw <= 0 || fh <= 0)
        return;
    // A copy within one surface reads a snapshot, so overlapping areas come out whole.
    HeadlessSurface* snapshot = nullptr;
    if (from == this) {
        snapshot = new HeadlessSurface(fw, fh, 0);
        // A snapshot of another size would be indexed out of range by the loop below, so the copy
        // is abandoned.
        if (snapshot->Width() != fw || snapshot->Height() != fh) {
            delete snapshot;
            return;
        }
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                snapshot->At(x, y) = m_surface->At(x, y);
    }
    const HeadlessSurface& pixels = snapshot ? *snapshot : *from->m_surface;
    if (sw == dw && sh == dh) {
        // Unscaled, as the page views copy their buffers many times a second: whole
        // rows at once, each cut to the source, the surface and the clip.
        const long long shiftX = static_cast<long long>(sx) - dx;
        const long long shiftY = static_cast<long long>(sy) - dy;
        const long long left = std::max<long long>(dx, -shiftX);
        const long long top = std::max<long long>(dy, -shiftY);
        const long long right = std::min<long long>(static_cast<long long>(dx) + dw, fw - shiftX);
        const long long bottom = std::min<long long>(static_cast<long long>(dy) + dh, fh - shiftY);
        // Narrows a clip box to the copyable area and copies what remains. Callers must already
        // have cut the box to the surface, because the bounds here cover only the source and the
        // requested destination.
        auto rows = [&](long long l, long long t, long long r, long long b) {
            l = std::max(l, left);
            t = std::max(t, top);
            r = std::min(r, right);
            b = std::min(b, bottom);
            for (long long y = t; y < b; ++y) {
                if (l >= r)
                    break;
                const u32* from = pixels.Pixels() + static_cast<std::size_t>(y + shiftY) * pixels.Width() +
                                  static_cast<std::size_t>(l + shiftX);
                std::memcpy(&m_surface->At(static_cast<int>(l), static_cast<int>(y)), from,
                            static_cast<std::size_t>(r - l) * sizeof(u32));
            }
        };
        const long long surfaceRight = std::min(m_width, m_surface->Width());
        const long long surfaceBottom = std::min(m_height, m_surface->Height());
        if (!m_hasClip) {
            rows(0, 0, surfaceRight, surfaceBottom);
        } else {
            for (const Box& box : HeadlessRegionPeer::BoxesOf(m_clip))
                rows(std::max<long long>(box.left, 0), std::max<long long>(box.top, 0),
                     std::min<long long>(box.right, surfaceRight), std::min<long long>(box.bottom, surfaceBottom));
        }
        delete snapshot;
        return;
    }
    ForEachPixel(dx, dy, static_cast<long long>(dx) + dw, static_cast<long long>(dy) + dh, true,
                 [&](u32& pixel, int x, int y) {
                     // Truncating division picks the source pixel without blending: stretching 2
                     // columns to 4 reads 0, 0, 1, 1. The product is formed in long long before
                     // dividing, which keeps both precision and range.
                     const long long px = sx + static_cast<long long>(x - dx) * sw / dw;
                     const long long py = sy + static_cast<long long>(y - dy) * sh / dh;
                     if (px >= 0 && py >= 0 && px < fw && py < fh)
                         pixel = pixels.At(static_cast<int>(px), static_cast<int>(py));
                 });
    delete snapshot;
}

// The mask graphics, and the second rectangle with it, are ignored: the source rectangle is copied
// whole, scaled if the destination size differs.
void HeadlessGraphicsPeer::CopyFromMasked(Graphics& source, Graphics&, const Rect& sourceRect, const Rect&,
                                          const Rect& destination, int flag)
{
    CopyFrom(source, sourceRect.x, sourceRect.y, sourceRect.width, sourceRect.height, destination.x, destination.y,
             destination.width, destination.height, flag);
}

// Unlike InvertRegion, this obeys the current clip. A second call under the same clip restores the
// pixels.
void HeadlessGraphicsPeer::InvertRect(const Rect& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    ForEachPixel(rect.x, rect.y, static_cast<long long>(rect.x) + rect.width,
                 static_cast<long long>(rect.y) + rect.height, true,
                 [](u32& pixel, int, int) { pixel = ~pixel & 0xFFFFFF; });
}

// A glyph is a solid block from the ascent down to the row above the baseline, one column narrower
// than its advance so that neighbours stay apart. In the fallback font (ascent 7), an advance of 4
// at x 10 and baseline 20 fills columns 10 to 12 and rows 13 to 19. An advance below 2 would leave
// no columns.
void HeadlessGraphicsPeer::GlyphBox(int x, int baseline, int advance, UniChar unit)
{
    if (IsSpace(unit) || advance < 2)
        return;
    Fill(x, static_cast<long long>(baseline) - Font().Ascent(), static_cast<long long>(x) + advance - 1, baseline,
         m_colour);
}

// Draws the lines across the full advance width, including spaces and the gaps between boxes. With
// ascent 7, the strikeout is 3 rows above the baseline; the underline is always 1 row below it.
void HeadlessGraphicsPeer::Decorate(int x1, int x2, int baseline)
{
    const int style = Font().Style();
    if (style & kFontUnderline)
        Fill(x1, static_cast<long long>(baseline) + 1, x2, static_cast<long long>(baseline) + 2, m_colour);
    if (style & kFontStrikeout) {
        const long long row = static_cast<long long>(baseline) - Font().Ascent() / 2;
        Fill(x1, row, x2, row + 1, m_colour);
    }
}

// Reduces the character to its low byte for both box and advance, so drawing matches CharWidth. To
// match StringWidth, draw through DrawRun.
void HeadlessGraphicsPeer::DrawChar(UniChar character, int x, int y)
{
    const UniChar glyph = character & 0xFF;
    const int advance = Font().Advance(glyph);
    GlyphBox(x, y, advance, glyph);
    Decorate(x, SaturatingAdd(x, advance), y);
}

void HeadlessGraphicsPeer::DrawRun(const UniChar* units, u32 count, int x, int y)
{
    int cursor = x;
    for (u32 i = 0; i < count; ++i) {
        const int advance = Font().Advance(units[i]);
        GlyphBox(cursor, y, advance, units[i]);
        cursor = SaturatingAdd(cursor, advance);
    }
    // One call after the loop gives an unbroken line under the whole run. An empty run leaves
    // cursor at x, so nothing is drawn.
    Decorate(x, cursor, y);
}

void HeadlessGraphicsPeer::DrawString(const String& text, int x, int y) { DrawRun(text.Data(), text.Length(), x, y); }

// The list frame is 2 pixels thick, matching the two rings DrawThemedPart draws; other kinds take
// no space.
void HeadlessGraphicsPeer::ThemedPartSize(int kind, Size& size)
{
    if (kind == kThemedPartListFrame)
        size = Size(2, 2);
    else
        size = Size(0, 0);
}

void HeadlessGraphicsPeer::DrawThemedPart(int kind, int, int, const Rect& rect)
{
    if (kind != kThemedPartListFrame || rect.width <= 0 || rect.height <= 0)
        return;
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    // The fill also supplies the outermost right column and bottom row, which no line below
    // covers. At 10 x 8 from the origin, the lines end at column 8 and row 6, leaving column 9 and
    // row 7 in kWindow.
    Fill(x, y, static_cast<long long>(x) + w, static_cast<long long>(y) + h, kWindow);
    LineIn(x, y, x, y + h - 2, kShadow);
    LineIn(x, y, x + w - 2, y, kShadow);
    LineIn(x + 1, y + h - 2, x + w - 2, y + h - 2, kButtonFace);
    LineIn(x + w - 2, y + 1, x + w - 2, y + h - 2, kButtonFace);
    LineIn(x + 1, y + 1, x + 1, y + h - 3, kDarkShadow);
    LineIn(x + 1, y + 1, x + w - 3, y + 1, kDarkShadow);
}

// The untyped surface must really be a HeadlessSurface, since the cast is not checked. Null asks
// the peer to create its own.
GraphicsPeer* CreateGraphicsPeer(Graphics* graphics, void* surface, int width, int height)
{
    return new HeadlessGraphicsPeer(graphics, static_cast<HeadlessSurface*>(surface), width, height);
}
