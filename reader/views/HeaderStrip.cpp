/*
 * Measures, shortens and draws up to three texts over a rule, and turns a left click on one of
 * them into a command posted to the view. Painting also records where each text landed, and the
 * mouse handling tests against those rectangles, so a text can be hit only where the last paint
 * put it. A press captures the mouse and remembers its part; moves switch the highlight as the
 * pointer leaves and returns; the release ends the capture and posts the command if the pointer is
 * still on that part.
 */
#include "reader/views/HeaderStrip.h"

#include <algorithm>

#include "framework/SystemServices.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Region.h"
#include "reader/views/PageControl.h"

namespace {

// Fewer characters than this are not worth showing shortened.
constexpr int kShortestShortened = 8;
// Three characters long, which is the 3 that Shorten takes off the fitting count; the two must
// change together.
const UniChar kEllipsis[] = u"...";

// The part of the rectangle inside the bounds; no wider or higher than 0.
Rect Within(const Rect& r, const Rect& bounds)
{
    // With bounds from 0 to 300, a rectangle at 290 that is 40 wide comes back 10 wide. One
    // starting at 310 would give -10, which the clamp turns into 0.
    const int left = std::max(r.x, bounds.x);
    const int top = std::max(r.y, bounds.y);
    const int right = std::min(r.x + r.width, bounds.x + bounds.width);
    const int bottom = std::min(r.y + r.height, bounds.y + bounds.height);
    return Rect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

}  // namespace

HeaderStrip::HeaderStrip(int id, Component& view)
    : m_id(id)
    , m_view(view)
{
}

HeaderStrip::~HeaderStrip()
{
    // A strip destroyed in the middle of a press still holds the view's mouse capture and has to
    // give it back, which is why the view must still exist here.
    if (m_pressed != kNone)
        m_view.ReleaseMouse();
    if (m_font)
        m_font->Release();
}

void HeaderStrip::SetVisible(bool visible)
{
    m_visible = visible;
}

void HeaderStrip::SetFont(Font* font)
{
    // The new font is retained before the old one is released, so setting the font already held
    // cannot drop its last reference in between.
    if (font)
        font->Retain();
    if (m_font)
        m_font->Release();
    m_font = font;
}

void HeaderStrip::SetColors(const Color& text, const Color& background, const Color& selection)
{
    m_textColor.Assign(text);
    m_backgroundColor.Assign(background);
    m_selectionColor.Assign(selection);
}

// Stores only: nothing is measured or redrawn here, so the part's hit area stays that of the old
// text until the next Paint.
void HeaderStrip::SetPart(Part part, const String* text, int command)
{
    if (text)
        m_texts[part].Assign(*text);
    else
        m_texts[part].AssignUnits(nullptr, 0);
    m_commands[part] = command;
}

void HeaderStrip::SetLeft(const String* text, int command)
{
    SetPart(kLeft, text, command);
}

void HeaderStrip::SetCentre(const String* text, int command)
{
    SetPart(kCentre, text, command);
}

void HeaderStrip::SetRight(const String* text, int command)
{
    SetPart(kRight, text, command);
}

void HeaderStrip::SetBounds(int x, int y, int width, int height)
{
    m_bounds = Rect(x, y, width, height);
}

void HeaderStrip::Shorten(Graphics& g, String& text, int width)
{
    // When 20 characters fit, the first 17 stay and the dots take the place of the other three; at
    // the limit of 8, five stay. The dots need not be as wide as the characters they replace, so
    // Paint measures the text again after each call.
    const int fit = g.FitChars(text, width);
    if (fit < kShortestShortened) {
        text.AssignUnits(nullptr, 0);
        return;
    }
    text.KeepRange(0, u32(fit - 3));
    text.AppendWide(kEllipsis);
}

void HeaderStrip::Paint(Graphics& g)
{
    if (!m_visible)
        return;
    const int bx = m_bounds.x;
    const int by = m_bounds.y;
    const int bw = m_bounds.width;
    const int bh = m_bounds.height;
    g.SetColor(m_textColor);
    if (m_font)
        g.SetFont(m_font);
    // The font has to be set before this line, because this height and all the text widths below
    // are measured with it.
    const int a = g.Ascent() + g.Descent();
    // A font taller than the strip starts at its top and is cut at its bottom.
    const int t = std::max((bh - a) / 3, 0);
    const int pad = g.CharWidth(u'x') / 2;
    // Width between the side paddings: a strip 300 wide with a padding of 4 has room for 292.
    const int room = bw - 2 * pad;

    String left(m_texts[kLeft]);
    String right(m_texts[kRight]);
    String centre(m_texts[kCentre]);
    // The centre text is fitted to the strip alone, not to the gap between the other two, so it
    // may overlap them.
    int centreWidth = g.TextWidth(centre);
    if (centreWidth > room) {
        Shorten(g, centre, std::max(room, 1));
        centreWidth = g.TextWidth(centre);
    }
    m_rects[kCentre] = Rect(bx + (bw - centreWidth) / 2, by + t, centreWidth, a);

    int leftWidth = g.TextWidth(left);
    int rightWidth = g.TextWidth(right);
    // In a strip 300 wide with padding 4, a left text of 250 and a right one of 100 need 358, so
    // the left one is shortened to 292 - 100 = 192. The lower limit of 1 keeps the width positive
    // when the other text fills the room by itself.
    if (bw < rightWidth + 2 * pad + leftWidth) {
        if (m_shortenLeftFirst) {
            Shorten(g, left, std::max(room - rightWidth, 1));
            leftWidth = g.TextWidth(left);
        } else {
            Shorten(g, right, std::max(room - leftWidth, 1));
            rightWidth = g.TextWidth(right);
        }
    }
    // At large font sizes the other text may not fit even alone: it is shortened
    // too rather than run over the strip's edge.
    if (bw < rightWidth + 2 * pad + leftWidth) {
        if (m_shortenLeftFirst) {
            Shorten(g, right, std::max(room - leftWidth, 1));
            rightWidth = g.TextWidth(right);
        } else {
            Shorten(g, left, std::max(room - rightWidth, 1));
            leftWidth = g.TextWidth(left);
        }
    }
    m_rects[kLeft] = Rect(bx + pad, by + t, leftWidth, a);
    m_rects[kRight] = Rect(bx + bw - rightWidth - pad, by + t, rightWidth, a);
    // Cut to the strip so that clicks and highlights do not reach beyond it either.
    for (Rect& rect : m_rects)
        rect = Within(rect, m_bounds);

    // Two pixels below the text, but no lower than the strip's last row. In a strip 80 high, a
    // text 20 high starts at 20 and has its rule at 42; a text 90 high starts at 0 and has it at
    // 79.
    const int ruleY = by + std::min(t + a + 2, bh - 1);
    g.DrawLine(bx, ruleY, bx + bw - 1, ruleY);

    // The rectangles are cut already but the glyphs are not, so drawing is clipped as well; the
    // caller's clip is put back at the end.
    Region clip;
    g.GetClip(clip);
    g.ClipToRect(m_bounds);
    const int ascent = g.Ascent();
    const String* texts[3] = {&left, &right, &centre};
    for (int part = kLeft; part <= kCentre; ++part) {
        const Rect& rect = m_rects[part];
        // The highlight goes under the text, and only while the pointer is on the pressed part.
        if (part == m_pressed && m_pressedInside) {
            g.SetColor(m_selectionColor);
            g.HighlightRect(rect);
            g.SetColor(m_textColor);
        }
        if (!texts[part]->IsEmpty())
            g.DrawText(*texts[part], Point(rect.x, by + t + ascent));
    }
    g.SetClip(clip);
}

HeaderStrip::Part HeaderStrip::HitPart(const Point& point) const
{
    // A hidden strip is not painted and keeps its old rectangles, so it has to be ruled out here.
    if (!m_visible)
        return kNone;
    // Where rectangles overlap, left wins over right and right over centre.
    for (int part = kLeft; part <= kCentre; ++part) {
        if (m_rects[part].Contains(point))
            return Part(part);
    }
    return kNone;
}

bool HeaderStrip::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type != EventMouse || !payload || payload->GetKind() != Event::kKindMouse)
        return false;
    const MouseEvent& mouse = *static_cast<MouseEvent*>(payload);
    const Point point = PointInView(m_view, mouse);
    switch (mouse.phase) {
    case MouseEvent::kPress: {
        // A second button pressed during a click is swallowed and leaves the click going.
        if (m_pressed != kNone)
            return true;
        // As with the page buttons, only the left button clicks a text.
        if (mouse.button != MouseEvent::kLeftButton)
            return false;
        const Part hit = HitPart(point);
        if (hit == kNone || m_commands[hit] == 0)
            return false;
        m_pressed = hit;
        m_pressedInside = true;
        m_view.CaptureMouse();
        RedrawView(m_view, m_rects[hit], RedrawNow::Yes);
        return true;
    }
    case MouseEvent::kDrag:
    case MouseEvent::kMove: {
        if (m_pressed == kNone)
            return false;
        // Compared with the last known state, so that only crossing the edge causes a redraw, not
        // each move.
        const bool inside = m_rects[m_pressed].Contains(point);
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            RedrawView(m_view, m_rects[m_pressed], RedrawNow::Yes);
        }
        return true;
    }
    case MouseEvent::kRelease: {
        if (m_pressed == kNone)
            return false;
        if (mouse.button != MouseEvent::kLeftButton)
            return true;
        // The part is copied because the press state is cleared before the capture is released and
        // the command posted.
        const Part pressed = m_pressed;
        const bool inside = m_rects[pressed].Contains(point);
        m_pressed = kNone;
        m_pressedInside = false;
        m_view.ReleaseMouse();
        if (inside) {
            m_view.SetCursor(kCursorInherit);
            RedrawView(m_view, m_rects[pressed], RedrawNow::No);
            // The command is looked up now, not at the press: if SetPart changed it meanwhile, the
            // new one is posted.
            m_view.PostEvent(EventCommand, new CommandEvent(m_commands[pressed]), kPostNormal);
        }
        return true;
    }
    default:
        return false;
    }
}
