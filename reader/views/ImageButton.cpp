/*
 * Draws one of six images according to the enabled, on and pressed states, and runs the mouse
 * tracking that turns a left press and release within the bounds into an action on the view. A
 * press captures the mouse, moves update whether the pointer is inside, and the release ends the
 * tracking before it toggles and fires. The setters only store their values, so a redraw after
 * them is up to the caller.
 */
#include "reader/views/ImageButton.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "reader/views/PageControl.h"

ImageButton::ImageButton(int commandId, int firstImageId, Component& view, ButtonToggles toggles)
    : m_commandId(commandId)
    , m_view(view)
    , m_toggles(toggles == ButtonToggles::Yes)
{
    // The resources must be numbered in the order of ImageIndex, since CurrentImage's value is
    // used directly as the index.
    for (int i = 0; i < kImageCount; ++i)
        m_images[i] = Image::LoadResource(firstImageId + i);
}

ImageButton::~ImageButton()
{
    if (m_tracking)
        m_view.ReleaseMouse();
    for (Image* image : m_images) {
        if (image)
            image->Release();
    }
}

void ImageButton::SetBounds(int x, int y, int width, int height)
{
    m_bounds = Rect(x, y, width, height);
}

void ImageButton::SetTintColor(const Color& color)
{
    m_tint.Assign(color);
}

void ImageButton::SetOn(bool on)
{
    m_on = on;
}

void ImageButton::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

Size ImageButton::PreferredSize() const
{
    // Width and height are taken separately: images of 32 by 20 and 24 by 28 give 32 by 28. With
    // no image loaded the size is 0 by 0.
    Size size(0, 0);
    for (Image* image : m_images) {
        if (!image)
            continue;
        size.width = std::max(size.width, image->Width());
        size.height = std::max(size.height, image->Height());
    }
    return size;
}

ImageButton::ImageIndex ImageButton::CurrentImage() const
{
    // Disabled comes first, so a button disabled during a press shows no pressed image.
    if (!m_enabled)
        return m_on ? kDisabledOn : kDisabled;
    if (m_tracking && m_inside)
        return m_on ? kOnPressed : kOffPressed;
    return m_on ? kOn : kOff;
}

void ImageButton::Paint(Graphics& g)
{
    Image* image = m_images[CurrentImage()];
    if (!image)
        return;
    g.SetColor(m_tint);
    // Only the corner of the bounds places the image; their width and height serve for hit testing
    // and redrawing.
    g.DrawImage(image, Point(m_bounds.x, m_bounds.y), Tint::On);
}

bool ImageButton::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type != EventMouse || !payload || payload->GetKind() != Event::kKindMouse)
        return false;
    const MouseEvent& mouse = *static_cast<MouseEvent*>(payload);
    const Point point = PointInView(m_view, mouse);
    switch (mouse.phase) {
    case MouseEvent::kPress:
        if (m_tracking)
            return true;
        // The right button is the context menu's, never a click: a right click on a
        // bookmark button must not add or remove the bookmark.
        if (mouse.button != MouseEvent::kLeftButton || !m_enabled || !m_bounds.Contains(point))
            return false;
        // Tracking starts before the redraw, which would otherwise still pick the unpressed image.
        m_tracking = true;
        m_inside = true;
        m_view.CaptureMouse();
        RedrawView(m_view, m_bounds, RedrawNow::Yes);
        return true;
    case MouseEvent::kDrag:
    case MouseEvent::kMove: {
        if (!m_tracking)
            return false;
        const bool inside = m_bounds.Contains(point);
        if (inside != m_inside) {
            m_inside = inside;
            RedrawView(m_view, m_bounds, RedrawNow::Yes);
        }
        return true;
    }
    case MouseEvent::kRelease: {
        if (!m_tracking)
            return false;
        // Letting go of another button does not end the click; tracking goes on until the left one
        // is released.
        if (mouse.button != MouseEvent::kLeftButton)
            return true;
        const bool inside = m_bounds.Contains(point);
        m_tracking = false;
        m_inside = false;
        m_view.ReleaseMouse();
        // Flipped before the action is fired, so that a handler asking IsOn gets the new state. A
        // release outside changes nothing and fires nothing.
        if (inside && m_toggles)
            m_on = !m_on;
        RedrawView(m_view, m_bounds, RedrawNow::No);
        if (inside)
            m_view.FireAction(m_commandId);
        return true;
    }
    default:
        return false;
    }
}
