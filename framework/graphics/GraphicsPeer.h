#pragma once
// The platform side of a Graphics: a drawing surface of fixed width and height
// with one current colour (text, lines, outlines and fills), a background colour
// (erasing), a clip area and the owning Graphics's current font. All coordinates
// are the surface's own; text is placed by its baseline.

#include <cstddef>

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/Geometry.h"

class BackgroundSource;
class Graphics;
class Image;
class Region;

enum class Tint : bool { Off = false, On = true };

enum ThemedPartKind : int {
    kThemedPartSizeGrip = 0,
    kThemedPartListHeader = 1,
    kThemedPartListFrame = 2,
};

// Image blits with a destination dimension beyond this are refused.
constexpr int kMaxImageBlit = 4096;

class GraphicsPeer {
public:
    virtual ~GraphicsPeer() = default;
    virtual bool Begin() = 0;
    // Puts back what the surface had selected before.
    virtual void End() = 0;
    virtual int Width() = 0;
    virtual int Height() = 0;
    // The current clip; the whole surface when there is none.
    virtual void GetClip(Region& clip) = 0;
    virtual void SetClip(const Region& clip) = 0;
    virtual void GetColor(Color& color) = 0;
    // Setting the colour already set does nothing.
    virtual void SetColor(const Color& color) = 0;
    // The background colour becomes the colour (null: the platform's button face)
    // and the whole surface is filled with it.
    virtual void Clear(BackgroundSource* component, const Color* color) = 0;
    // Selects the owning Graphics's current font and refreshes the metrics.
    virtual void SelectFont() = 0;
    virtual int Ascent() = 0;
    virtual int Descent() = 0;
    virtual int Leading() = 0;
    virtual int AvgCharWidth() = 0;
    // The width of the glyph whose 8-bit code is the character's low byte.
    virtual int CharWidth(UniChar character) = 0;
    virtual int RunWidth(const UniChar* units, u32 count) = 0;
    virtual int StringWidth(const String& text) = 0;
    // How many leading units (characters) fit in the width: the most n whose
    // measured width is not above it.
    virtual int FitRun(const UniChar* units, u32 count, int width) = 0;
    // FitRun, and when every unit fits, the run's width (RunWidth) in *wholeWidth,
    // which is otherwise left as it was. This default measures such a run twice; a
    // peer that sums the widths as it fits measures it once.
    virtual int FitRunWidth(const UniChar* units, u32 count, int width, int* wholeWidth)
    {
        const int fit = FitRun(units, count, width);
        if (fit >= 0 && static_cast<u32>(fit) >= count)
            *wholeWidth = RunWidth(units, count);
        return fit;
    }
    virtual int FitString(const String& text, int width) = 0;
    virtual void GetPixel(int x, int y, Color& color) = 0;
    virtual void SetPixel(int x, int y, const Color& color) = 0;
    // One-pixel line including both end points.
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // One-pixel outline on the outermost pixels of the rectangle.
    virtual void FrameRect(int x, int y, int w, int h) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    // Fills with the background colour.
    virtual void EraseRect(int x, int y, int w, int h) = 0;
    // A button-face box with a raised 3-D edge.
    virtual void RaisedBox(int x, int y, int w, int h) = 0;
    // FrameRect in black, the current colour unchanged.
    virtual void FrameRectBlack(int x, int y, int w, int h) = 0;
    virtual void NoOp(int a, int b, int c, int d) = 0;
    // Each channel becomes (90 x colour + 165 x pixel) / 256, rounded down.
    virtual void HighlightRect(int x, int y, int w, int h) = 0;
    virtual void FrameRegion(const Region& region) = 0;
    virtual void FillRegion(const Region& region) = 0;
    // Inverts every pixel of the region; the clip is unchanged afterwards.
    virtual void InvertRegion(const Region& region) = 0;
    virtual void EraseRegion(const Region& region) = 0;
    // Copies the source rectangle of the image to the destination, scaled when the
    // sizes differ, opaque. A destination dimension above kMaxImageBlit or below 0
    // draws nothing. With Tint::On and an image without colour, the image is a
    // coverage mask for the current colour C: with g its grey level at the pixel and D
    // the destination channel, D stays for g 255, becomes C x 255 / 256 for g 0 and
    // (D x g + C x (255 - g)) / 256 otherwise, rounded down.
    virtual void DrawImage(Image& image, Tint tint, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                           int dh) = 0;
    // Copies pixels of another surface (or this one), scaled when the sizes differ;
    // the flag is not used.
    virtual void CopyFrom(Graphics& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                          int flag) = 0;
    // The mask is ignored; CopyFrom does the copy.
    virtual void CopyFromMasked(Graphics& source, Graphics& mask, const Rect& sourceRect, const Rect& maskRect,
                                const Rect& destination, int flag) = 0;
    virtual void InvertRect(const Rect& rect) = 0;
    // The glyph of the character's low byte, baseline at y, transparent background.
    virtual void DrawChar(UniChar character, int x, int y) = 0;
    virtual void DrawRun(const UniChar* units, u32 count, int x, int y) = 0;
    virtual void DrawString(const String& text, int x, int y) = 0;
    virtual void ThemedPartSize(int kind, Size& size) = 0;
    // Kind 2 draws the sunken frame of a list over the rectangle; state 1 enabled,
    // 0 disabled.
    virtual void DrawThemedPart(int kind, int state, int flags, const Rect& rect) = 0;
};

// Each platform layer implements the factory. The surface is an opaque platform
// handle supplied by the caller (see the platform's graphics peer for its form).
// A new peer owned by the caller, or null when it cannot be allocated.
GraphicsPeer* CreateGraphicsPeer(Graphics* graphics, void* surface, int width, int height);

// Copies what has been drawn on the surface of a peer made by CreateGraphicsPeer
// into pixels: 0x00RRGGBB, the top row first, Width() pixels to a row, whatever
// the surface's own form. Each platform layer implements it. False, with pixels
// untouched, when count is not Width() x Height() or the peer has no surface.
bool ReadSurfacePixels(GraphicsPeer& peer, u32* pixels, std::size_t count);
