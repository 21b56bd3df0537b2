#pragma once
// The framework's drawing context: components paint through one, the page layout
// lays out and draws book pages through one, and each top-level window keeps one
// over its back buffer. It owns a platform GraphicsPeer over a surface of fixed
// size and adds three things of its own: the current Font, text measurement for
// the in-house book fonts (through the font's width table, which line breaking,
// measuring and drawing all use), and the background of the component being
// drawn: a colour, or a texture tiled or stretched from the nearest ancestor that
// has one.
//
// Without a peer (out of memory) drawing does nothing and measurements answer 0.

#include <memory>

#include "framework/graphics/BackgroundSource.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/GraphicsPeer.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Region.h"

class Graphics {
public:
    // The font starts as "Geneva" 9 from the font cache (made directly when there is
    // no cache) and is selected at once; no texture, stretch mode, empty area.
    Graphics(void* surface, int width, int height);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics();
    // Destroys a Graphics made with new.
    void Delete() { delete this; }

    bool Begin();
    void End();
    int Width();
    int Height();
    // Answers the target; does nothing when it is null.
    Size* GetSize(Size* size);

    void GetClip(Region& clip);
    void SetClip(const Region& clip);
    // Intersects the current clip with the rectangle. Callers save the clip with
    // GetClip first and put it back with SetClip.
    void ClipToRect(const Rect& rect);

    void GetColor(Color& color);
    void SetColor(const Color& color);

    // Takes the background of the nearest component, from this one up, that has
    // one: a texture (kept with its placement and the area it covers, in this
    // component's coordinates) or a colour (the surface is cleared to it). With none
    // up to the top the surface is cleared to the platform's button face.
    void SetBackgroundFrom(BackgroundSource* component);

    // The current font with one more reference for the caller.
    Font* GetFont();
    // The current font, borrowed: valid until the next SetFont.
    Font* CurrentFont() const { return m_font; }
    // Null is ignored.
    void SetFont(Font* font);

    int Ascent();
    int Descent();
    int Leading();
    int LineHeight();
    int CharWidth(UniChar character);
    // In-house fonts measure each unit by the glyph of its handheld Latin byte; units
    // the set cannot hold measure 0.
    int TextWidth(const String& text);
    // How many leading characters fit in the width, measured as TextWidth measures.
    int FitChars(const String& text, int width);

    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawLine(const Point& from, const Point& to);
    void FrameRect(int x, int y, int w, int h);
    void FrameRect(const Rect& rect);
    void FillRect(const Rect& rect);
    // Fills the rectangle with the background: the colour, or the texture laid over
    // its whole area (tiled from the area's origin, or stretched) and limited to the
    // rectangle and the current clip.
    void FillBackground(int x, int y, int w, int h);
    void FillBackground(const Rect& rect);
    void HighlightRect(int x, int y, int w, int h);
    void HighlightRect(const Rect& rect);
    void FrameRegion(const Region& region);
    void InvertRect(const Rect& rect);
    // The whole image at its own size; null draws nothing.
    void DrawImage(Image* image, const Point& at, Tint tint);
    // The whole image scaled into the rectangle; nothing when it is empty.
    void DrawImage(Image* image, const Rect& into, Tint tint);
    void DrawChar(UniChar character, const Point& baseline);
    void DrawText(const String& text, const Point& baseline);
    void CopyFrom(Graphics& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh, int flag);
    void ThemedPartSize(int kind, Size& size);
    void DrawThemedPart(int kind, int state, int flags, const Rect& rect);

    // The background state that SetBackgroundFrom left.
    Image* Texture() const { return m_texture; }
    int TextureMode() const { return m_textureMode; }
    const Rect& TextureArea() const { return m_textureArea; }

    GraphicsPeer* Peer() const { return m_peer.get(); }

private:
    const InHouseWidthTable* WidthTable();
    void DropTexture();
    void DrawTexture(const Rect& limit);

    std::unique_ptr<GraphicsPeer> m_peer;
    Font* m_font = nullptr;
    Image* m_texture = nullptr;
    int m_textureMode = kTextureStretch;
    Rect m_textureArea;
};

inline GraphicsPeer* GetPlatformPeer(const Graphics& graphics) { return graphics.Peer(); }
