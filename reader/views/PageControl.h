#pragma once
// What the page controls (slider, header strips, image buttons, battery gauge)
// share. They are not components: each is an event handler with its own bounds in
// its view's handler chain, painted by the view inside its own paint. These helpers
// are how a control reaches the view: mouse points turned into view coordinates,
// and redrawing a rectangle of the view.

#include "foundation/Color.h"
#include "framework/Event.h"
#include "framework/graphics/Geometry.h"
#include "framework/ui/Component.h"

enum class RedrawNow { No, Yes };

// The event's point in the view's coordinates.
inline Point PointInView(Component& view, const MouseEvent& mouse)
{
    Point point = mouse.position;
    view.ScreenToLocal(point);
    return point;
}

// Draws the view's tree and invalidates the rectangle (the whole view for an empty
// one); with RedrawNow::Yes it reaches the screen before this returns.
inline void RedrawView(Component& view, const Rect& rect, RedrawNow now)
{
    view.DrawTree();
    if (rect.IsEmpty())
        view.Invalidate();
    else
        view.InvalidateRect(rect);
    if (now == RedrawNow::Yes)
        view.UpdateNow();
}

// Per byte a + (b - a) * numerator / denominator, truncated towards zero: the
// colours between a theme's text and background.
inline void BlendColor(Color& out, const Color& a, const Color& b, int numerator, int denominator)
{
    out.Set(u8(a.red + (b.red - a.red) * numerator / denominator),
            u8(a.green + (b.green - a.green) * numerator / denominator),
            u8(a.blue + (b.blue - a.blue) * numerator / denominator));
}
