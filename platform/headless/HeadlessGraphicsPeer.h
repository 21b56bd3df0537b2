#pragma once
// The headless GraphicsPeer: rasterises into a HeadlessSurface (0x00RRGGBB), pixel
// exact, so tests can read back what was drawn. The surface handed to
// CreateGraphicsPeer is a HeadlessSurface that the caller keeps alive for the
// peer's life (a window's back buffer), or null for a surface of the peer's own,
// white at the start.
//
// Text is drawn as glyph boxes: each unit except the spaces (those below U+0020
// too, as the missing glyph a Windows font draws for them) fills the box from x to
// x + advance - 2 and from the baseline - ascent to the row above the baseline;
// underline adds a line on the row below the baseline, strikeout one at half the
// ascent. Measuring (RunWidth, FitRun, FitString, CharWidth) uses the same advances
// as drawing. The platform colours are fixed: button face C0C0C0, shadow 808080,
// dark shadow 404040, window and highlight FFFFFF.

#include "framework/graphics/GraphicsPeer.h"
#include "framework/graphics/Region.h"
#include "platform/headless/HeadlessFontPeer.h"
#include "platform/headless/HeadlessSurface.h"

class HeadlessGraphicsPeer : public GraphicsPeer {
public:
    static constexpr u32 kButtonFace = 0xC0C0C0;
    static constexpr u32 kShadow = 0x808080;
    static constexpr u32 kDarkShadow = 0x404040;
    static constexpr u32 kWindow = 0xFFFFFF;

    HeadlessGraphicsPeer(Graphics* owner, HeadlessSurface* surface, int width, int height);
    HeadlessGraphicsPeer(const HeadlessGraphicsPeer&) = delete;
    HeadlessGraphicsPeer& operator=(const HeadlessGraphicsPeer&) = delete;
    ~HeadlessGraphicsPeer() override;

    bool Begin() override { return true; }
    void End() override {}
    int Width() override { return m_width; }
    int Height() override { return m_height; }
    void GetClip(Region& clip) override;
    void SetClip(const Region& clip) override;
    void GetColor(Color& color) override;
    void SetColor(const Color& color) override;
    void Clear(BackgroundSource* component, const Color* color) override;
    void SelectFont() override;
    int Ascent() override { return Font().Ascent(); }
    int Descent() override { return Font().Descent(); }
    int Leading() override { return Font().Leading(); }
    int AvgCharWidth() override { return Font().AverageAdvance(); }
    int CharWidth(UniChar character) override;
    int RunWidth(const UniChar* units, u32 count) override;
    int StringWidth(const String& text) override;
    int FitRun(const UniChar* units, u32 count, int width) override;
    int FitRunWidth(const UniChar* units, u32 count, int width, int* wholeWidth) override;
    int FitString(const String& text, int width) override;
    void GetPixel(int x, int y, Color& color) override;
    void SetPixel(int x, int y, const Color& color) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FrameRect(int x, int y, int w, int h) override;
    void FillRect(int x, int y, int w, int h) override;
    void EraseRect(int x, int y, int w, int h) override;
    void RaisedBox(int x, int y, int w, int h) override;
    void FrameRectBlack(int x, int y, int w, int h) override;
    void NoOp(int, int, int, int) override {}
    void HighlightRect(int x, int y, int w, int h) override;
    void FrameRegion(const Region& region) override;
    void FillRegion(const Region& region) override;
    void InvertRegion(const Region& region) override;
    void EraseRegion(const Region& region) override;
    void DrawImage(Image& image, Tint tint, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) override;
    void CopyFrom(Graphics& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh, int flag) override;
    void CopyFromMasked(Graphics& source, Graphics& mask, const Rect& sourceRect, const Rect& maskRect,
                        const Rect& destination, int flag) override;
    void InvertRect(const Rect& rect) override;
    void DrawChar(UniChar character, int x, int y) override;
    void DrawRun(const UniChar* units, u32 count, int x, int y) override;
    void DrawString(const String& text, int x, int y) override;
    void ThemedPartSize(int kind, Size& size) override;
    void DrawThemedPart(int kind, int state, int flags, const Rect& rect) override;

    HeadlessSurface* Surface() const { return m_surface; }

private:
    const HeadlessFontPeer& Font() const;
    // Calls op(pixel, x, y) for every pixel of the box that lies on the surface and,
    // unless unclipped, inside the clip.
    template <typename Op>
    void ForEachPixel(long long left, long long top, long long right, long long bottom, bool clipped, Op op);
    // The same a row at a time: op(row, y, x0, x1) for the pixels x0 to x1 - 1 of
    // row y, row pointing at the row's first pixel.
    template <typename Op>
    void ForEachSpan(long long left, long long top, long long right, long long bottom, bool clipped, Op op);
    void Fill(long long left, long long top, long long right, long long bottom, u32 colour);
    void Plot(int x, int y, u32 colour);
    void LineIn(int x1, int y1, int x2, int y2, u32 colour);
    void FrameIn(int x, int y, int w, int h, u32 colour);
    void FillRegionWith(const Region& region, u32 colour);
    void GlyphBox(int x, int baseline, int advance, UniChar unit);
    void Decorate(int x1, int x2, int baseline);

    Graphics* m_owner;
    HeadlessSurface* m_surface = nullptr;
    bool m_ownsSurface = false;
    int m_width = 0;
    int m_height = 0;
    u32 m_colour = 0x000000;
    u32 m_background = 0xFFFFFF;
    Region m_clip;
    bool m_hasClip = false;
    const HeadlessFontPeer* m_font = nullptr;
};
