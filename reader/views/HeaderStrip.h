#pragma once
// The strip across the top margin of a page: up to three short texts (left, centre
// and right: page number, chapter, book title or the waiting text) over a rule,
// each of which may fire a command when clicked. A page control (PageControl.h):
// the view adds it to its handler chain, lays it out and paints it. When left and
// right do not fit side by side the left one is shortened with "...", or left out
// when fewer than eight characters of it would fit; then, when they still do not
// fit, the right one, and a centre text too wide likewise. Nothing is drawn
// outside the strip, even in a font taller than it.

#include "foundation/Color.h"
#include "foundation/String.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Geometry.h"

class Component;
class Font;
class Graphics;

class HeaderStrip : public EventHandler {
public:
    enum Part : int { kLeft = 0, kRight = 1, kCentre = 2, kNone = 3 };

    // The view is borrowed and outlives the strip.
    HeaderStrip(int id, Component& view);
    HeaderStrip(const HeaderStrip&) = delete;
    HeaderStrip& operator=(const HeaderStrip&) = delete;
    ~HeaderStrip() override;

    int GetId() const { return m_id; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // Retained; null keeps the graphics' font.
    void SetFont(Font* font);
    void SetColors(const Color& text, const Color& background, const Color& selection);
    // Null for an empty text; a command of 0 makes the text not clickable.
    void SetLeft(const String* text, int command);
    void SetCentre(const String* text, int command);
    void SetRight(const String* text, int command);
    void SetBounds(int x, int y, int width, int height);
    const Rect& GetBounds() const { return m_bounds; }
    // Where the part was last drawn: its hit area.
    const Rect& PartRect(Part part) const { return m_rects[part]; }
    // The text and the command of a part as they were set (kLeft to kCentre).
    const String& PartText(Part part) const { return m_texts[part]; }
    int PartCommand(Part part) const { return m_commands[part]; }

    void Paint(Graphics& graphics);
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    void SetPart(Part part, const String* text, int command);
    Part HitPart(const Point& point) const;
    // The text shortened to the width: its first characters and "...", or empty
    // when fewer than eight characters fit.
    static void Shorten(Graphics& g, String& text, int width);

    int m_id = 0;
    Component& m_view;
    Font* m_font = nullptr;  // one reference
    Color m_textColor{0, 0, 0};
    Color m_backgroundColor{255, 255, 255};
    Color m_selectionColor{0, 0, 0};
    String m_texts[3];
    int m_commands[3] = {0, 0, 0};
    Rect m_rects[3];
    Rect m_bounds{0, 0, 300, 80};
    bool m_visible = true;
    bool m_shortenLeftFirst = true;
    Part m_pressed = kNone;
    bool m_pressedInside = false;
};
