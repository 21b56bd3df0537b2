/*
 * Draws a page track between two arrows and turns mouse input on them into page changes on the
 * view. A press captures the mouse until the release, and m_arrowCommand tells the two kinds of
 * press apart: 0 for a drag along the track, a command id for a held arrow. A drag sends the
 * picked page as an event, while an arrow fires its command on a repeating timer. The view hands
 * back page, count and progress through setters that store without redrawing, so a repaint has to
 * follow them.
 */
#include "reader/views/PageSlider.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/PageControl.h"
#include "resources/ResourceIds.h"

namespace {

enum ArrowImage : int { kLeft = 0, kLeftPressed = 1, kRight = 2, kRightPressed = 3 };

// Bounds the value while it is still 64 bits wide, so narrowing it to int loses nothing.
int Clamp(long long value, int low, int high)
{
    return value < low ? low : (value > high ? high : int(value));
}

}  // namespace

PageSlider::PageSlider(int id, Component& view)
    : m_id(id)
    , m_view(view)
{
    // In the order of ArrowImage, whose values index m_arrows in Paint.
    const int ids[4] = {kResourceSliderLeftArrow, kResourceSliderLeftArrowPressed, kResourceSliderRightArrow,
                        kResourceSliderRightArrowPressed};
    for (int i = 0; i < 4; ++i)
        m_arrows[i] = Image::LoadResource(ids[i]);
}

PageSlider::~PageSlider()
{
    if (m_tracking) {
        m_view.StopTimer(EventSliderHoverTimer);
        m_view.ReleaseMouse();
    }
    for (Image* arrow : m_arrows) {
        if (arrow)
            arrow->Release();
    }
}

void PageSlider::SetPageCount(int count)
{
    m_pageCount = count;
}

void PageSlider::SetCurrentPage(int page)
{
    m_currentPage = page;
}

void PageSlider::SetProgressPosition(int offset)
{
    m_progressPosition = offset;
}

void PageSlider::SetProgressTotal(int length)
{
    m_progressTotal = length;
}

void PageSlider::SetColors(const Color& text, const Color& background, const Color& selection)
{
    m_textColor.Assign(text);
    m_backgroundColor.Assign(background);
    m_selectionColor.Assign(selection);
    BlendColor(m_fadedColor, text, background, 3, 4);
    BlendColor(m_dimColor, text, background, 1, 4);
}

void PageSlider::SetBounds(int x, int y, int width, int height)
{
    m_bounds = Rect(x, y, width, height);
}

Rect PageSlider::TrackRect() const
{
    // Each end gives up 11 + 6 = 17, so a width of 200 leaves a track of 166. Bounds of 34 or less
    // leave zero or a negative width, which PaginatedWidth and Paint test for.
    const int inset = kArrowSide + kArrowGap;
    return Rect(m_bounds.x + inset, m_bounds.y, m_bounds.width - 2 * inset, kHeight);
}

Rect PageSlider::LeftArrowRect() const
{
    return Rect(m_bounds.x, m_bounds.y, kArrowSide, kArrowSide);
}

Rect PageSlider::RightArrowRect() const
{
    return Rect(m_bounds.x + m_bounds.width - kArrowSide, m_bounds.y, kArrowSide, kArrowSide);
}

// A position beyond the total (a book that grew, or a stale count) is held to the
// track, and so is a thumb past the last page.
int PageSlider::PaginatedWidth() const
{
    const int trackWidth = TrackRect().width;
    if (trackWidth <= 0)
        return 0;
    if (m_progressTotal <= 0)
        return trackWidth;
    return Clamp((long long)trackWidth * m_progressPosition / m_progressTotal, 0, trackWidth);
}

int PageSlider::PositionOf(int page, int paginatedWidth) const
{
    // Dividing by the count less one puts the first page at 0 and the last at the full width: page
    // 2 of 5, counted from 0, lies at 83 of 166.
    if (m_pageCount >= 2)
        return Clamp((long long)paginatedWidth * page / (m_pageCount - 1), 0, paginatedWidth);
    return m_pageCount == 1 ? paginatedWidth : 0;
}

void PageSlider::Paint(Graphics& g)
{
    const Rect track = TrackRect();
    const int tx = track.x;
    const int y = m_bounds.y;
    const int e = PaginatedWidth();
    const int p = PositionOf(m_currentPage, e);

    g.SetColor(m_selectionColor);
    if (p > 0)
        g.HighlightRect(tx, y, p, kHeight);
    if (m_tracking && m_arrowCommand == 0 && m_dragStartPage >= 0) {
        const int start = tx + PositionOf(m_dragStartPage, e);
        g.SetColor(m_fadedColor);
        g.DrawLine(start, y, start, y + kHeight - 1);
    }
    if (track.width > 0) {
        const int bottom = y + kHeight - 1;
        // While pagination is under way the frame is drawn in two parts that meet at the paginated
        // width, the text colour before it and the faded colour after.
        if (m_progressTotal > 0) {
            g.SetColor(m_textColor);
            g.DrawLine(tx, y, tx + e, y);
            g.DrawLine(tx, y, tx, bottom);
            g.DrawLine(tx, bottom, tx + e, bottom);
            const int right = tx + track.width - 1;
            g.SetColor(m_fadedColor);
            g.DrawLine(tx + e, y, right, y);
            g.DrawLine(right, y, right, bottom);
            g.DrawLine(tx + e, bottom, right, bottom);
        } else {
            g.SetColor(m_textColor);
            g.FrameRect(track);
        }
    }

    g.SetColor(m_dimColor);
    const bool leftPressed = m_tracking && m_arrowInside && m_arrowCommand == CmdPreviousPage;
    const bool rightPressed = m_tracking && m_arrowInside && m_arrowCommand == CmdNextPage;
    g.DrawImage(m_arrows[leftPressed ? kLeftPressed : kLeft], Point(m_bounds.x, y), Tint::On);
    g.DrawImage(m_arrows[rightPressed ? kRightPressed : kRight], Point(m_bounds.x + m_bounds.width - kArrowSide, y),
                Tint::On);
}

void PageSlider::RedrawArrow()
{
    RedrawView(m_view, m_arrowRect, RedrawNow::Yes);
}

void PageSlider::DragTo(const Point& point)
{
    const Rect track = TrackRect();
    int page = m_currentPage;
    // Both distances count from the track's top: with the top at 100, a y of at most 78 or at
    // least 133 picks the page where the drag began.
    if (point.y <= track.y - kUndoAbove || point.y >= track.y + kUndoBelow) {
        page = m_dragStartPage;
    } else {
        const int pw = PaginatedWidth();
        const int n = m_pageCount;
        if (pw > 0) {
            // Half a page's step is added so the nearest page is picked. With 5 pages on 166 the
            // half is 20, so a point 30 into the track gives (30 + 20) * 4 / 166 = 1, where 30
            // alone would give 0.
            const long long half = n >= 2 ? (long long)pw / (n - 1) / 2 : 0;
            const long long picked = n >= 2 ? ((long long)point.x + half - track.x) * (n - 1) / pw : 0;
            page = Clamp(picked, 0, n > 0 ? n - 1 : 0);
        }
    }
    if (page == m_currentPage)
        return;
    // Stored before the event goes out, because the view may set the page again while handling it,
    // and that later value has to stand.
    m_currentPage = page;
    PageIndexEvent goTo(page);
    m_view.HandleEvent(EventGoToPage, &goTo);
}

bool PageSlider::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type == EventSliderHoverTimer) {
        // The timer keeps running while the pointer is off the arrow; its ticks are swallowed
        // without a step until the pointer returns.
        if (m_tracking && m_arrowInside && m_arrowCommand != 0)
            m_view.FireAction(m_arrowCommand);
        return true;
    }
    if (type != EventMouse || !payload || payload->GetKind() != Event::kKindMouse)
        return false;
    const MouseEvent& mouse = *static_cast<MouseEvent*>(payload);
    const Point point = PointInView(m_view, mouse);

    switch (mouse.phase) {
    case MouseEvent::kPress: {
        if (m_tracking)
            return true;
        const Rect left = LeftArrowRect();
        const Rect right = RightArrowRect();
        if (TrackRect().Contains(point)) {
            m_tracking = true;
            m_arrowCommand = 0;
            // Taken before DragTo, which may move m_currentPage to the pressed point at once.
            m_dragStartPage = m_currentPage;
            m_view.CaptureMouse();
            DragTo(point);
            return true;
        }
        if (left.Contains(point) || right.Contains(point)) {
            const bool isLeft = left.Contains(point);
            m_tracking = true;
            m_arrowRect = isLeft ? left : right;
            m_arrowCommand = isLeft ? CmdPreviousPage : CmdNextPage;
            m_arrowInside = true;
            m_view.CaptureMouse();
            RedrawArrow();
            // Sent by hand for an immediate first step, with the timer adding the repeats. The
            // tracking fields must be set by now, or the step would be ignored.
            m_view.HandleEvent(EventSliderHoverTimer, nullptr);
            m_view.StartTimer(kFirstRepeatDelay, kRepeatPeriod, EventSliderHoverTimer);
            return true;
        }
        return false;
    }
    case MouseEvent::kDrag:
    case MouseEvent::kMove:
        if (!m_tracking)
            return false;
        if (m_arrowCommand != 0) {
            const bool inside = m_arrowRect.Contains(point);
            if (inside != m_arrowInside) {
                m_arrowInside = inside;
                RedrawArrow();
            }
        } else {
            DragTo(point);
        }
        return true;
    case MouseEvent::kRelease:
        if (!m_tracking)
            return false;
        // The release picks no page, since the last drag or tick has already done so. Clearing the
        // state takes the pressed arrow or the drag mark out of the next paint.
        m_tracking = false;
        m_arrowCommand = 0;
        m_arrowInside = false;
        m_view.StopTimer(EventSliderHoverTimer);
        m_dragStartPage = -1;
        m_view.ReleaseMouse();
        RedrawView(m_view, Rect(), RedrawNow::No);
        return true;
    default:
        return false;
    }
}
