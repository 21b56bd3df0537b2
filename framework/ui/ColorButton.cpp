/*
 * Draws a colour swatch scaled to the button's size and turns a press of Space into the button's
 * command. The colour is kept as three bytes that Paint reads on each draw, so changing it means
 * storing the bytes and asking for a redraw. The key handler is owned by the button's handler
 * chain and calls Act, which sends the command through that same chain.
 */
#include "framework/ui/ColorButton.h"

#include "framework/Event.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/ControlProperty.h"

// Space pressed on the focused swatch.
class ColorButtonKeys : public EventHandler {
public:
    explicit ColorButtonKeys(ColorButton& button) : m_button(button) {}

    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        // The kind is checked before the cast below, which would otherwise read a different
        // payload as a KeyEvent.
        if (type != EventKey || !payload || payload->GetKind() != Event::kKindKey)
            return false;
        const KeyEvent* key = static_cast<const KeyEvent*>(payload);
        if (key->action != 0 || key->keyCode != KeySpace || key->modifiers || !m_button.IsEnabled())
            return false;
        // Acting may delete the button (a window closed by its command).
        m_button.Act();
        return true;
    }

private:
    ColorButton& m_button;
};

namespace {

// Every other pixel of the rectangle's edge, as a system focus rectangle is drawn.
void DottedFrame(Graphics& graphics, int x, int y, int w, int h)
{
    if (w < 2 || h < 2)
        return;
    for (int i = 0; i < w; i += 2) {
        graphics.FillRect(Rect(x + i, y, 1, 1));
        graphics.FillRect(Rect(x + i, y + h - 1, 1, 1));
    }
    // The sides start at 2 and stop before h - 1, because the loop above owns the top and bottom
    // rows. For w = 7 that loop draws at offsets 0, 2, 4 and 6.
    for (int i = 2; i < h - 1; i += 2) {
        graphics.FillRect(Rect(x, y + i, 1, 1));
        graphics.FillRect(Rect(x + w - 1, y + i, 1, 1));
    }
}

}  // namespace

ColorButton::ColorButton(int id, const Color& color, Component* parent)
    : DrawnButton(id, parent), m_red(color.red), m_green(color.green), m_blue(color.blue)
{
    SetFocusable(true);
    ControlValueProperty(*this, kPropertySetTabStop, 1);
    AddHandler(new ColorButtonKeys(*this), true);
    DrawTree();
    Invalidate();
}

ColorButton::~ColorButton()
{
    if (m_frame)
        m_frame->Release();
}

void ColorButton::GetColor(Color& color) const
{
    color.red = m_red;
    color.green = m_green;
    color.blue = m_blue;
}

void ColorButton::SetColor(const Color& color)
{
    m_red = color.red;
    m_green = color.green;
    m_blue = color.blue;
    DrawTree();
    Invalidate();
}

void ColorButton::GetPreferredSize(Size& size)
{
    size = Size(64, 24);
}

void ColorButton::Paint(Graphics& graphics)
{
    Size size;
    GetSize(size);
    const int w = size.width;
    const int h = size.height;
    graphics.FillBackground(0, 0, w, h);
    if (!m_frameLoaded) {
        // Set before the load, so a failed load is not repeated at every paint; the swatch is then
        // drawn without its frame.
        m_frameLoaded = true;
        m_frame = Image::LoadResource(kResourceColorButtonFrame);
    }
    if (m_frame) {
        graphics.SetColor(Color(0, 0, 0));
        graphics.DrawImage(m_frame, Rect(0, 0, w, h), Tint::On);
    }
    // At 64 x 24 the swatch is 60 x 20 and sits at the top left; pressed, it moves by (64 - 60) /
    // 2 = 2 each way and so becomes centred. Multiplying first matters, as 60 / 64 alone is 0 in
    // integers.
    const int sw = w * 60 / 64;
    const int sh = h * 20 / 24;
    int sx = 0;
    int sy = 0;
    if (ShowsPressed()) {
        sx = (w - sw) / 2;
        sy = (h - sh) / 2;
    }
    graphics.SetColor(Color(m_red, m_green, m_blue));
    graphics.FillRect(Rect(sx, sy, sw, sh));
    // A channel of 200 gives dark 50, mid 100 and light 200 + 55 / 2 = 227. Light goes half the
    // way to 255, so it cannot overflow the byte.
    auto dark = [](u8 c) { return u8(c / 4); };
    auto light = [](u8 c) { return u8(c + (255 - c) / 2); };
    auto mid = [](u8 c) { return u8(c / 2); };
    graphics.SetColor(Color(dark(m_red), dark(m_green), dark(m_blue)));
    graphics.FrameRect(sx, sy, sw, sh);
    graphics.SetColor(Color(light(m_red), light(m_green), light(m_blue)));
    graphics.DrawLine(sx + 1, sy + sh - 3, sx + 1, sy + 1);
    graphics.DrawLine(sx + 1, sy + 1, sx + sw - 2, sy + 1);
    graphics.SetColor(Color(mid(m_red), mid(m_green), mid(m_blue)));
    graphics.DrawLine(sx + sw - 2, sy + 2, sx + sw - 2, sy + sh - 2);
    graphics.DrawLine(sx + sw - 3, sy + sh - 2, sx + 1, sy + sh - 2);
    if (HasFocus()) {
        // Black on a light swatch, white on a dark one, so the mark shows on any colour.
        const int luminance = (299 * m_red + 587 * m_green + 114 * m_blue) / 1000;
        // The weights add up to 1000, so the luminance stays within 0 to 255. Pure green gives 149
        // and a black mark, pure red 76 and a white one.
        graphics.SetColor(luminance >= 128 ? Color(0, 0, 0) : Color(255, 255, 255));
        DottedFrame(graphics, sx + 3, sy + 3, sw - 6, sh - 6);
    }
}

void ColorButton::Act()
{
    CommandEvent command(GetId());
    // Delivered before the call returns, so the event can live on the stack. No member is used
    // afterwards, since a handler may have deleted the button.
    HandleEvent(EventCommand, &command);
}
