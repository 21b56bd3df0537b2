/*
 * Turns key, wheel, mouse and timer events into commands on the host view or calls on a page
 * renderer. A Handle that returns true has used the event up; false leaves it to the handlers
 * behind. Links, selections and page turns each begin with a press that captures the mouse, and
 * keep their state until the release. The selection tracker holds its press back and replays it
 * through the continuation when the gesture turns out to be a plain click.
 */
#include "reader/views/ReadingInputHandlers.h"

#include <cstdlib>

#include "framework/CommandTarget.h"
#include "framework/SystemServices.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/PenState.h"
#include "reader/views/PageRenderer.h"
#include "reader/views/ReadingEvents.h"

namespace {

MouseEvent* AsMouse(EventType type, Event* payload)
{
    if (type != EventMouse || !payload || payload->GetKind() != Event::kKindMouse)
        return nullptr;
    return static_cast<MouseEvent*>(payload);
}

Point ViewPoint(ReadingInputHost& view, const MouseEvent& event)
{
    Point point = event.position;
    view.ScreenToView(point);
    return point;
}

// The page rectangle is in view coordinates, so a view point of (130, 70) on a page at (30, 20)
// gives (100, 50). The result may be negative or past the page, as it is when a captured drag
// leaves it.
Point PagePoint(ReadingInputHost& view, const PageRenderer& renderer, const MouseEvent& event)
{
    Point point = ViewPoint(view, event);
    point.x -= renderer.GetPageRect().x;
    point.y -= renderer.GetPageRect().y;
    return point;
}

bool InsidePage(const PageRenderer& renderer, const Point& pagePoint)
{
    const Rect& page = renderer.GetPageRect();
    return pagePoint.x >= 0 && pagePoint.y >= 0 && pagePoint.x < page.width && pagePoint.y < page.height;
}

}  // namespace

bool PageKeyHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type != EventKey || !payload || payload->GetKind() != Event::kKindKey)
        return false;
    const KeyEvent& key = *static_cast<KeyEvent*>(payload);
    if (key.action != 0 && key.action != 1)
        return false;
    // While auto scroll runs the arrows change its speed instead of turning pages. The duration is
    // the time one page takes, so Up and Left slow it down: 1000 becomes 1100, and a following
    // Down makes that 990, not 1000 again.
    if (m_view.IsAutoScrolling()) {
        const int d = m_view.GetPageDuration();
        switch (key.keyCode) {
        case KeyUp:
        case KeyLeft:
            m_view.SetPageDuration(d + d * 10 / 100);
            break;
        case KeyDown:
        case KeyRight:
            m_view.SetPageDuration(d - d * 10 / 100);
            break;
        default:
            // The key is used up by the stop, so Page Down ends the scrolling here without also
            // turning a page.
            m_view.RunCommand(CmdStopAutoScroll);
            return true;
        }
        m_view.HideCursor();
        return true;
    }
    int command = 0;
    switch (key.keyCode) {
    case KeyPageUp:
    case KeyUp:
    case KeyLeft:
        command = CmdPreviousPage;
        break;
    case KeyPageDown:
    case KeyDown:
    case KeyRight:
    case KeySpace:
        command = CmdNextPage;
        break;
    case KeyHome:
        command = CmdFirstPage;
        break;
    case KeyEnd:
        command = CmdLastPage;
        break;
    default:
        return false;
    }
    // With no taker for the command the key goes on to the handlers behind, but the cursor is
    // hidden either way.
    const bool ran = m_view.RunCommand(command);
    m_view.HideCursor();
    return ran;
}

bool PageTurnClickHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type == EventWheelUp) {
        m_view.RunCommand(CmdPreviousPage);
        return true;
    }
    if (type == EventWheelDown) {
        m_view.RunCommand(CmdNextPage);
        return true;
    }
    MouseEvent* mouse = AsMouse(type, payload);
    if (!mouse || mouse->button != MouseEvent::kLeftButton)
        return false;
    const Point point = ViewPoint(m_view, *mouse);
    if (mouse->phase == MouseEvent::kPress) {
        const Size size = m_view.ViewSize();
        const int w = size.width;
        const int h = size.height;
        // The press only arms a command and remembers its half; the page turns on the release. In
        // a view 800 wide a press at x = 500 arms the next page for the right half, and a release
        // at x = 300 then turns nothing.
        switch (m_view.GetPageTurnMode()) {
        case kPageTurnLeftRight:
            if (point.x >= w / 2) {
                m_armedHalf = Rect(w / 2, 0, w / 2, h);
                m_armedCommand = CmdNextPage;
            } else {
                m_armedHalf = Rect(0, 0, w / 2, h);
                m_armedCommand = CmdPreviousPage;
            }
            break;
        case kPageTurnTopBottom:
            if (point.y < h / 2) {
                m_armedHalf = Rect(0, 0, w, h / 2);
                m_armedCommand = CmdPreviousPage;
            } else {
                m_armedHalf = Rect(0, h / 2, w, h / 2);
                m_armedCommand = CmdNextPage;
            }
            break;
        default:
            return false;
        }
        m_armed = true;
        m_view.CaptureViewMouse();
        return true;
    }
    if (!m_armed)
        return false;
    if (mouse->phase == MouseEvent::kRelease) {
        m_view.ReleaseViewMouse();
        m_armed = false;
        if (m_armedHalf.Contains(point))
            m_view.RunCommand(m_armedCommand);
    }
    return true;
}

bool LinkClickHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    MouseEvent* mouse = AsMouse(type, payload);
    if (!mouse || mouse->button != MouseEvent::kLeftButton)
        return false;
    const Point point = PagePoint(m_view, m_renderer, *mouse);
    const PageHotRegions* regions = m_renderer.CurrentHotRegions();
    // Without a pressed link, only points on a page with hot regions matter. Once one is pressed,
    // events off the page are let through too, so that the release can still take the pressed look
    // away.
    if (!m_pressed && (!InsidePage(m_renderer, point) || !regions))
        return false;
    int r = -1;
    if (regions && !regions->HitTest(point.x, point.y, &r))
        r = -1;
    const Rect& page = m_renderer.GetPageRect();
    switch (mouse->phase) {
    case MouseEvent::kPress:
        if (r == -1)
            return false;
        m_pressed = m_inside = true;
        m_pressedRegion = r;
        m_renderer.SetPressedLink(r);
        m_view.CaptureViewMouse();
        m_view.Redraw(&page, ReadingInputHost::Now::Yes);
        return true;
    case MouseEvent::kDrag:
    case MouseEvent::kMove: {
        if (!m_pressed)
            return false;
        // Sliding onto another link counts as leaving the pressed one. The pressed look goes and
        // comes back with the pointer, and only such a change is redrawn.
        const bool inside = r == m_pressedRegion;
        if (inside != m_inside) {
            m_inside = inside;
            m_renderer.SetPressedLink(inside ? m_pressedRegion : -1);
            m_view.Redraw(&page, ReadingInputHost::Now::No);
        }
        return true;
    }
    case MouseEvent::kRelease: {
        if (!m_pressed)
            return false;
        // State and capture are given up first, so whatever FollowLink sets off finds no gesture
        // in progress.
        m_pressed = m_inside = false;
        m_view.ReleaseViewMouse();
        m_renderer.SetPressedLink(-1);
        m_view.Redraw(&page, ReadingInputHost::Now::No);
        if (r == m_pressedRegion && regions) {
            HotRegion region;
            regions->Get(static_cast<u32>(r), region);
            m_renderer.FollowLink(region.target);
        }
        return true;
    }
    default:
        return false;
    }
}

void SelectionTracker::Redraw(bool now)
{
    const Rect page = m_renderer.GetPageRect();
    m_view.Redraw(&page, now ? ReadingInputHost::Now::Yes : ReadingInputHost::Now::No);
}

bool SelectionTracker::Handle(EventType type, Event* payload, CommandTarget& continuation)
{
    if (type == EventSelectionDragTimer) {
        if (!m_tracking)
            return false;
        // From here the gesture is a selection, so the saved press is dropped: the release must
        // not be replayed as a click.
        m_selecting = true;
        m_savedPress.reset();
        m_view.StopHoldTimer();
        m_renderer.SetSelection(m_pressPoint, m_currentPoint, m_pen);
        Redraw(true);
        return true;
    }
    MouseEvent* mouse = AsMouse(type, payload);
    if (!mouse)
        return false;
    const Point point = PagePoint(m_view, m_renderer, *mouse);
    if (!m_tracking && !InsidePage(m_renderer, point))
        return false;
    switch (mouse->phase) {
    case MouseEvent::kPress:
        m_pressPoint = m_currentPoint = point;
        m_tracking = true;
        m_selecting = false;
        m_selectionAction = m_renderer.SelectionAction(mouse->button == MouseEvent::kRightButton ? 2 : 1);
        m_pen = m_selectionAction == kSelectionHighlight || m_selectionAction == kSelectionHighlightAndNote
                    ? GetCurrentPen()
                    : PageRenderer::kSelectionColour;
        // A copy, because the sender's event need not live until the release. While it is held,
        // the gesture is still undecided between click and selection.
        m_savedPress.reset(new MouseEvent(mouse->phase, mouse->button, mouse->position, mouse->modifiers));
        m_view.StartHoldTimer(kHoldMilliseconds);
        m_view.CaptureViewMouse();
        return true;
    case MouseEvent::kDrag:
    case MouseEvent::kMove:
        if (!m_tracking)
            return false;
        m_currentPoint = point;
        if (!m_selecting) {
            // After a press at (100, 100) a move to (103, 97) is still a click and a move to (104,
            // 100) starts the selection. Once selecting, by drag or by hold, the test is skipped
            // and the smallest move counts.
            if (std::abs(point.x - m_pressPoint.x) <= kDragSlop && std::abs(point.y - m_pressPoint.y) <= kDragSlop)
                return true;
            m_selecting = true;
        }
        m_savedPress.reset();
        m_view.StopHoldTimer();
        m_renderer.SetSelection(m_pressPoint, m_currentPoint, m_pen);
        Redraw(true);
        return true;
    case MouseEvent::kRelease: {
        if (!m_tracking)
            return false;
        // Tracking and capture end before the click is replayed, because the page turn handler
        // behind takes and releases the capture itself.
        m_tracking = false;
        m_currentPoint = point;
        m_view.StopHoldTimer();
        m_view.ReleaseViewMouse();
        if (m_selecting) {
            m_savedPress.reset();
            if (m_renderer.SetSelection(m_pressPoint, m_currentPoint, m_pen)) {
                const u32 end = m_renderer.SelectionEnd();
                // The renderer's end is the last selected character, the event's is exclusive: 10
                // to 14 is sent as 10 and 15. 0xFFFFFFFF is kept, since adding one would wrap it
                // to 0.
                SelectionEvent selection(m_renderer.SelectionStart(), end == 0xFFFFFFFFu ? end : end + 1,
                                         mouse->position, m_selectionAction);
                m_view.SelectionMade(selection);
            }
        } else if (m_savedPress) {
            // A plain click: the handlers behind this one (notes, page turns) still
            // get to see it, press first.
            std::unique_ptr<MouseEvent> press = std::move(m_savedPress);
            MouseEvent release(mouse->phase, mouse->button, mouse->position, mouse->modifiers);
            continuation.HandleEvent(EventMouse, press.get());
            continuation.HandleEvent(EventMouse, &release);
        }
        // Comes after SelectionMade has returned, so the text stays marked while the receiver acts
        // on it.
        m_renderer.SetSelectionPen(PageRenderer::kNoSelection);
        Redraw(false);
        return true;
    }
    default:
        return false;
    }
}

bool NoteClickHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    MouseEvent* mouse = AsMouse(type, payload);
    if (!mouse || mouse->button != MouseEvent::kRightButton)
        return false;
    const bool inside = InsidePage(m_renderer, PagePoint(m_view, m_renderer, *mouse));
    if (mouse->phase == MouseEvent::kPress) {
        // A press off the page clears the flag as well, so its release opens no note.
        m_pressSeen = inside;
        return false;
    }
    if (mouse->phase != MouseEvent::kRelease)
        return false;
    const bool pressed = m_pressSeen;
    m_pressSeen = false;
    if (!inside || !pressed)
        return false;
    m_renderer.NoteAtPoint(mouse->position);
    return true;
}

bool AutoScrollTicker::Handle(EventType type, Event* payload, CommandTarget&)
{
    if (type == EventAutoScrollTick) {
        SystemServices::NoteUserActivity();
        m_renderer.ScrollBy(m_view.AutoScrollStep());
        m_view.Redraw(nullptr, ReadingInputHost::Now::Yes);
        return true;
    }
    MouseEvent* mouse = AsMouse(type, payload);
    if (!mouse)
        return false;
    if (mouse->phase == MouseEvent::kPress)
        m_view.PostStopAutoScroll();
    // Moves and releases are used up too, so no part of a click reaches the page while it scrolls.
    return true;
}
