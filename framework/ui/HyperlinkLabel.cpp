/*
 * Draws a line of underlined text and turns a click into a command, with the shell as fallback.
 * The height comes from the font through a temporary Graphics and is cached, with -1 meaning not
 * measured yet; GetPreferredSize triggers the measuring, and SetText resets it.
 */
#include "framework/ui/HyperlinkLabel.h"

#include "foundation/Color.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace {

constexpr int kLabelWidth = 150;
constexpr int kUnderline = 4;

}  // namespace

HyperlinkLabel::HyperlinkLabel(int id, Component* parent) : DrawnButton(id, parent)
{
    m_font = new Font(0, kUnderline);
}

HyperlinkLabel::~HyperlinkLabel()
{
    if (m_font)
        m_font->Release();
}

void HyperlinkLabel::SetText(const String* text)
{
    if (text)
        m_text.Assign(*text);
    else
        m_text.AssignUnits(nullptr, 0);
    m_measuredHeight = -1;
}

void HyperlinkLabel::Measure()
{
    // A failed attempt leaves the height at -1, so the next size request tries again; until one
    // succeeds the preferred height is 0.
    if (m_measuredHeight != -1)
        return;
    Graphics* graphics = CreateGraphics(-1, -1);
    if (!graphics)
        return;
    if (graphics->Begin()) {
        graphics->SetFont(m_font);
        m_ascent = graphics->Ascent();
        m_measuredHeight = m_ascent + graphics->Descent();
        m_measuredWidth = kLabelWidth;
        graphics->End();
    }
    graphics->Delete();
}

void HyperlinkLabel::GetPreferredSize(Size& size)
{
    Measure();
    size = Size(kLabelWidth, m_measuredHeight < 0 ? 0 : m_measuredHeight);
}

void HyperlinkLabel::Paint(Graphics& graphics)
{
    Size size;
    GetSize(size);
    graphics.FillBackground(0, 0, size.width, size.height);
    graphics.SetFont(m_font);
    graphics.SetColor(ShowsPressed() ? Color(192, 0, 0) : Color(0, 0, 192));
    // The text is placed by its baseline, so one ascent down puts its top at the label's upper
    // edge.
    graphics.DrawText(m_text, Point(0, graphics.Ascent()));
}

void HyperlinkLabel::Act()
{
    // A handler that takes the command keeps the shell from being asked at all.
    if (FireAction(GetId()))
        return;
    // Book and theme data reach this text: the shell is asked only for a web
    // address, never for a program or a file (OpenWithShell refuses the rest).
    SystemServices::OpenWithShell(m_text);
}
