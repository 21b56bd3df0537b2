/*
 * Holds the zoom as a fraction and shows the picture in a content rectangle of its base size times
 * that fraction. SetZoom only stores the fraction, so Rezoom must follow it to resize the
 * rectangle. Scrolling shifts the same rectangle, and drawing fills it with the image or the
 * crossed box.
 */
#include "reader/dialogs/ZoomImagePanel.h"

#include "foundation/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

Rect RezoomedContent(const Rect& view, const Rect& content, int width, int height)
{
    int viewWidth = view.width;
    int viewHeight = view.height;
    // For a content narrower than the view, the fixed point lies half the content's width from the
    // view's left edge.
    if (content.width < viewWidth)
        viewWidth = content.width;
    if (content.height < viewHeight)
        viewHeight = content.height;
    // With a 400 x 300 view at 0, 0 and an 800 x 600 content at -100, -50, the kept point is 300,
    // 200. Doubled to 1600 x 1200 it becomes 600, 400, so the content moves to -400, -250.
    const long long cx = viewWidth / 2 + view.x - content.x;
    const long long cy = viewHeight / 2 + view.y - content.y;
    // An empty content has no point to keep: the new one starts where it was.
    const long long sx = content.width > 0 ? cx * width / content.width : cx;
    const long long sy = content.height > 0 ? cy * height / content.height : cy;
    return Rect(int(viewWidth / 2 + view.x - sx), int(viewHeight / 2 + view.y - sy), width, height);
}

ZoomImagePanel::ZoomImagePanel(int id, Image* image, Component* parent) : ScrollPane(id, parent), m_image(image)
{
    if (m_image)
        m_image->Retain();
    const Size base = BaseSize();
    SetContentRect(Rect(kContentOrigin, kContentOrigin, base.width, base.height), false);
}

ZoomImagePanel::~ZoomImagePanel()
{
    if (m_image)
        m_image->Release();
}

Size ZoomImagePanel::BaseSize() const
{
    // A picture that decoded to no pixels is shown like a missing one.
    if (m_image && m_image->Width() > 0 && m_image->Height() > 0)
        return Size(m_image->Width(), m_image->Height());
    return Size(kNoImageSide, kNoImageSide);
}

void ZoomImagePanel::SetZoom(int numerator, int denominator)
{
    m_numerator = numerator;
    m_denominator = denominator;
}

void ZoomImagePanel::Rezoom()
{
    Rect view, content;
    GetViewRect(view);
    GetContentRect(content);
    const Size base = BaseSize();
    // The division drops the remainder: a width of 333 at 1/4 gives 83.
    const int width = int(static_cast<long long>(m_numerator) * base.width / m_denominator);
    const int height = int(static_cast<long long>(m_numerator) * base.height / m_denominator);
    SetContentRect(RezoomedContent(view, content, width, height), true);
}

void ZoomImagePanel::ScrollBy(int dx, int dy)
{
    Rect content;
    GetContentRect(content);
    // The view moves right when the content moves left, hence the subtraction.
    content.x -= dx;
    content.y -= dy;
    SetContentRect(content, true);
}

void ZoomImagePanel::GetPreferredSize(Size& size)
{
    // Uses the unzoomed size, so zooming does not change the preferred size.
    SizeForView(BaseSize(), size);
}

void ZoomImagePanel::DrawContent(Graphics& graphics, const Rect& view, const Rect& content)
{
    graphics.FillBackground(view);
    if (m_image && m_image->Width() > 0 && m_image->Height() > 0) {
        graphics.DrawImage(m_image, content, Tint::Off);
        return;
    }
    graphics.SetColor(Color(0, 0, 0));
    const int right = content.x + content.width - 1;
    const int bottom = content.y + content.height - 1;
    graphics.FrameRect(content);
    graphics.DrawLine(content.x, content.y, right, bottom);
    graphics.DrawLine(content.x, bottom, right, content.y);
}
