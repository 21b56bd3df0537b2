/*
 * Chooses a preferred size and a target rectangle for an image and paints it there. The view holds
 * one reference to the image and releases it when destroyed.
 */
#include "framework/ui/ImageView.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

ImageView::ImageView(int id, Image* image, Component* parent) : Panel(id, parent), m_image(image) {}

ImageView::~ImageView()
{
    if (m_image)
        m_image->Release();
}

void ImageView::GetPreferredSize(Size& size)
{
    if (m_preferred.width != -1 && m_preferred.height != -1)
        size = m_preferred;
    else if (m_image)
        size = Size(m_image->Width(), m_image->Height());
    else
        size = Size(64, 64);
}

Rect ImageView::Destination(const Size& view) const
{
    const int w = view.width;
    const int h = view.height;
    // Sides of 0 must leave here, since both are divisors below.
    if (!m_keepAspect || !m_image || m_image->Width() == 0 || m_image->Height() == 0)
        return Rect(0, 0, w, h);
    // Image sides are bounded by the decoders, so these products stay in range.
    const long long iw = m_image->Width();
    const long long ih = m_image->Height();
    // Each value is the side that would match the view's other side in full. A 200 x 100 image in
    // a 100 x 200 view gives fitH 50 and fitW 400; 400 is too wide, so the result is 100 x 50 at y
    // 75.
    const int fitH = int(ih * w / iw);
    const int fitW = int(iw * h / ih);
    if (w < fitW)
        return Rect(0, (h - fitH) / 2, w, fitH);
    return Rect((w - fitW) / 2, 0, fitW, h);
}

void ImageView::Paint(Graphics& graphics)
{
    Size size;
    GetSize(size);
    graphics.FillBackground(0, 0, size.width, size.height);
    if (!m_image) {
        graphics.SetColor(Color(0, 0, 0));
        graphics.FrameRect(0, 0, size.width, size.height);
        return;
    }
    graphics.DrawImage(m_image, Destination(size), Tint::Off);
}
