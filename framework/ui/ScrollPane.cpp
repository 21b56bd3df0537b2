/*
 * Moves a content rectangle behind a fixed view and keeps two scroll bars in step with it. Layout,
 * painting and input share m_view and m_content, both in pane coordinates; scrolling changes only
 * the content's origin. Layout sets the view, then clamps the content, then updates the bars.
 * Input comes back through ScrollPaneHandler: a bar's value becomes the content's origin directly,
 * while a drag goes through MoveContent, which clamps first and updates the bars last.
 */
#include "framework/ui/ScrollPane.h"

#include <algorithm>

#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Region.h"
#include "framework/ui/ScrollBar.h"

namespace {

// One axis of the clamp: a content larger than the view may not leave a gap at
// either end; a content that fits starts where the view starts.
void ClampAxis(int viewStart, int viewLength, int& contentStart, int contentLength)
{
    // With a view at 3 of length 200 and a content of 800, the start may lie from -597 to 3: a
    // start of -700 ends at 100, short of 203, and becomes 203 - 800 = -597. The sums are long
    // long because start plus length may pass the range of int.
    if (viewLength < contentLength) {
        const long long contentEnd = static_cast<long long>(contentStart) + contentLength;
        const long long viewEnd = static_cast<long long>(viewStart) + viewLength;
        if (contentEnd < viewEnd)
            contentStart = int(viewEnd - contentLength);
        else if (viewStart < contentStart)
            contentStart = viewStart;
    } else {
        contentStart = viewStart;
    }
}

}  // namespace

ScrollPane::ScrollPane(int id, Component* parent) : Panel(id, parent)
{
    const int platform = SystemServices::PlatformKind();
    m_edge = platform == 1 || platform == 3 ? 1 : 0;
    m_vertical = new ScrollBar(kPaneVerticalBarId, true, this);
    Add(m_vertical, nullptr);
    m_horizontal = new ScrollBar(kPaneHorizontalBarId, false, this);
    Add(m_horizontal, nullptr);
    AddHandler(new ScrollPaneHandler(*this), true);
}

int ScrollPane::BarThickness()
{
    if (!m_vertical)
        return 0;
    Size bar;
    m_vertical->GetPreferredSize(bar);
    return bar.width;
}

void ScrollPane::DoLayout()
{
    Size size;
    GetSize(size);
    const int m = SystemServices::Metric(0);
    const int e = m_edge;
    const int t = BarThickness();
    const int w = size.width;
    const int h = size.height;
    // The bars stop short of each other: with w = h = 322, m = 2, e = 1 and t = 17, the vertical
    // bar covers y from 1 to 304 and the horizontal one starts at 304. That leaves a corner of 17
    // by 17 for Paint to fill.
    if (m_vertical)
        m_vertical->SetBounds(Rect(w + e - m - t, m - e, t, h + 2 * (e - m) - t));
    if (m_horizontal)
        m_horizontal->SetBounds(Rect(m - e, h + e - m - t, w + 2 * (e - m) - t, t));
    // One pixel stays free on each side: in the same example the view runs from 3 to 303 and the
    // bar begins at 304.
    m_view = Rect(m + 1, m + 1, w + e - 2 * m - t - 2, h + e - 2 * m - t - 2);
    ClampContent();
    SyncScrollBars();
    m_laidOut = true;
}

void ScrollPane::SizeForView(const Size& view, Size& pane)
{
    const int m = SystemServices::Metric(0);
    // Must change together with DoLayout's view: in the example there, 2 * 2 + 17 + 2 - 1 = 22, so
    // a view of 300 needs a pane of 322.
    const int chrome = 2 * m + BarThickness() + 2 - m_edge;
    pane = Size(view.width + chrome, view.height + chrome);
}

void ScrollPane::ClampContent()
{
    ClampAxis(m_view.x, m_view.width, m_content.x, m_content.width);
    ClampAxis(m_view.y, m_view.height, m_content.y, m_content.height);
}

void ScrollPane::SyncScrollBars()
{
    if (m_vertical) {
        m_vertical->SetPageSize(m_view.height);
        m_vertical->SetPageStep(m_view.height);
        // The maximum goes before the value: a clamped content gives a value from 0 to this
        // maximum, which may be more than the previous maximum. A view at 3 over a content at -97
        // gives 100.
        m_vertical->SetMaximum(std::max(0, m_content.height - m_view.height));
        m_vertical->SetValue(m_view.y - m_content.y);
    }
    if (m_horizontal) {
        m_horizontal->SetPageSize(m_view.width);
        m_horizontal->SetPageStep(m_view.width);
        m_horizontal->SetMaximum(std::max(0, m_content.width - m_view.width));
        m_horizontal->SetValue(m_view.x - m_content.x);
    }
}

void ScrollPane::SetContentRect(const Rect& content, bool redraw)
{
    m_content = content;
    // Before the first layout there is no view to clamp against, so the rectangle is only stored;
    // DoLayout clamps it later.
    if (!m_laidOut)
        return;
    ClampContent();
    SyncScrollBars();
    if (redraw) {
        DrawTree();
        InvalidateRect(m_view);
        UpdateNow();
    }
}

void ScrollPane::MoveContent(int x, int y)
{
    m_content.x = x;
    m_content.y = y;
    ClampContent();
    DrawTree();
    InvalidateRect(m_view);
    UpdateNow();
    // The bars take the clamped origin, which may differ from the one asked for.
    SyncScrollBars();
}

void ScrollPane::Paint(Graphics& graphics)
{
    Size size;
    GetSize(size);
    Size frame;
    graphics.ThemedPartSize(kThemedPartListFrame, frame);
    graphics.DrawThemedPart(kThemedPartListFrame, IsEnabled() ? 1 : 0, 0, Rect(0, 0, size.width, size.height));
    const int t = BarThickness();
    graphics.FillBackground(size.width - frame.width - t, size.height - frame.height - t, t, t);
    // The previous clip is put back afterwards, so only DrawContent is confined to the view.
    Region clip;
    graphics.GetClip(clip);
    graphics.ClipToRect(m_view);
    DrawContent(graphics, m_view, m_content);
    graphics.SetClip(clip);
}

bool ScrollPaneHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command)
            return false;
        // Inverts SyncScrollBars: the value 100 with a view at 3 puts the content at -97. The bars
        // are not set again, since the value came from one of them.
        if (command->id == kPaneHorizontalBarId && m_pane.m_horizontal)
            m_pane.m_content.x = m_pane.m_view.x - m_pane.m_horizontal->GetValue();
        else if (command->id == kPaneVerticalBarId && m_pane.m_vertical)
            m_pane.m_content.y = m_pane.m_view.y - m_pane.m_vertical->GetValue();
        else
            return false;
        m_pane.DrawTree();
        m_pane.InvalidateRect(m_pane.m_view);
        m_pane.UpdateNow();
        return true;
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || (command->id != kPaneHorizontalBarId && command->id != kPaneVerticalBarId))
            return false;
        // Both bar commands are enabled even when the content fits the view.
        command->enabled = 1;
        return true;
    }
    case EventMouse: {
        if (!payload || payload->GetKind() != Event::kKindMouse)
            return false;
        MouseEvent* mouse = static_cast<MouseEvent*>(payload);
        Point p = mouse->position;
        m_pane.ScreenToLocal(p);
        if (mouse->phase == MouseEvent::kPress) {
            if (!m_pane.m_view.Contains(p))
                return false;
            m_dragging = true;
            m_pane.CaptureMouse();
            // The offset from pointer to content stays fixed for the whole drag: a content at 3
            // grabbed at 50 gives -47, so a pointer at 30 puts it at -17. Overshooting a limit
            // does not add up, as MoveContent clamps the content and leaves the offset alone.
            m_grabX = m_pane.m_content.x - p.x;
            m_grabY = m_pane.m_content.y - p.y;
            return true;
        }
        // A drag that did not begin with a press inside the view is not handled here.
        if (!m_dragging)
            return false;
        if (mouse->phase == MouseEvent::kDrag) {
            m_pane.MoveContent(m_grabX + p.x, m_grabY + p.y);
            return true;
        }
        if (mouse->phase == MouseEvent::kRelease) {
            m_dragging = false;
            m_pane.MoveContent(m_grabX + p.x, m_grabY + p.y);
            m_pane.ReleaseMouse();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
