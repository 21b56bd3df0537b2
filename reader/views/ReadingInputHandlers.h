#pragma once
// The small handlers through which a TextPageView reads the keys and the mouse:
// page keys (and the speed keys of auto scroll), clicks on the halves of the view
// and the wheel, and per page renderer a link handler, a selection tracker and a
// note handler; while auto scroll runs the AutoScrollTicker sits in front of them
// all and keeps the mouse from them. The chain asks the newest handler first, so
// the view installs them in the order that makes links win over selections, and
// selections over notes and page turns.
//
// Mouse points arrive in screen coordinates; the handlers turn them into view
// coordinates, and the per-renderer ones into page coordinates. They reach the
// view only through the ReadingInputHost below.

#include <memory>

#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Geometry.h"

class PageRenderer;
class SelectionEvent;

// Values of "PageClickingMode".
enum PageTurnMode : int {
    kPageTurnOff = 0,
    kPageTurnLeftRight = 1,
    kPageTurnTopBottom = 2,
};

// What the reading input handlers need of their view. The view implements it, so
// the handlers stay below the view and can be driven without one.
class ReadingInputHost {
public:
    enum class Now { No, Yes };

    virtual ~ReadingInputHost() = default;
    virtual void ScreenToView(Point& point) = 0;
    virtual Size ViewSize() = 0;
    virtual int GetPageTurnMode() const = 0;
    // Runs the command at once; false when nobody answered it.
    virtual bool RunCommand(int command) = 0;
    // Sent to the view at once; the event is the caller's.
    virtual void SelectionMade(SelectionEvent& selection) = 0;
    // Draws the view and invalidates the rectangle (the whole view for null); with
    // Now::Yes it reaches the screen before this returns.
    virtual void Redraw(const Rect* rect, Now now) = 0;
    virtual void CaptureViewMouse() = 0;
    virtual void ReleaseViewMouse() = 0;
    virtual void HideCursor() = 0;
    // The hold timer of a selection: EventSelectionDragTimer on the view.
    virtual void StartHoldTimer(int milliseconds) = 0;
    virtual void StopHoldTimer() = 0;

    virtual bool IsAutoScrolling() const = 0;
    virtual int GetPageDuration() = 0;
    virtual void SetPageDuration(int duration) = 0;
    // Pixels of one tick.
    virtual int AutoScrollStep() = 0;
    // Posted: stopping removes the handler that asks for it.
    virtual void PostStopAutoScroll() = 0;
};

class PageKeyHandler : public EventHandler {
public:
    explicit PageKeyHandler(ReadingInputHost& view) : m_view(view) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    ReadingInputHost& m_view;
};

class PageTurnClickHandler : public EventHandler {
public:
    explicit PageTurnClickHandler(ReadingInputHost& view) : m_view(view) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    ReadingInputHost& m_view;
    Rect m_armedHalf;
    bool m_armed = false;
    int m_armedCommand = 0;
};

class LinkClickHandler : public EventHandler {
public:
    LinkClickHandler(ReadingInputHost& view, PageRenderer& renderer) : m_view(view), m_renderer(renderer) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    ReadingInputHost& m_view;
    PageRenderer& m_renderer;
    bool m_pressed = false;
    bool m_inside = false;
    int m_pressedRegion = -1;
};

class SelectionTracker : public EventHandler {
public:
    // A drag selects once it has gone further than this from the press, in x or y.
    static constexpr int kDragSlop = 3;
    // Holding the button this long without moving selects the word under it.
    static constexpr int kHoldMilliseconds = 500;

    SelectionTracker(ReadingInputHost& view, PageRenderer& renderer) : m_view(view), m_renderer(renderer) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    bool IsTracking() const { return m_tracking; }

private:
    void Redraw(bool now);

    ReadingInputHost& m_view;
    PageRenderer& m_renderer;
    bool m_tracking = false;
    bool m_selecting = false;
    Point m_pressPoint;
    Point m_currentPoint;
    int m_selectionAction = 0;
    int m_pen = -1;
    std::unique_ptr<MouseEvent> m_savedPress;
};

// Acts on the release of a right-button click on its page. The press it belongs to
// must have reached it too (the selection tracker hands both on): a release whose
// press went elsewhere, such as the press that stopped auto scroll, opens no note.
class NoteClickHandler : public EventHandler {
public:
    NoteClickHandler(ReadingInputHost& view, PageRenderer& renderer) : m_view(view), m_renderer(renderer) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    ReadingInputHost& m_view;
    PageRenderer& m_renderer;
    bool m_pressSeen = false;
};

// Added owned by TextPageView::StartAutoScroll and deleted when StopAutoScroll
// removes it. A press asks for the stop by posting it: stopping deletes this
// handler, which must not happen while its own Handle and the chain's walk run.
// Each tick scrolls the renderer of the left or only page.
class AutoScrollTicker : public EventHandler {
public:
    AutoScrollTicker(ReadingInputHost& view, PageRenderer& renderer) : m_view(view), m_renderer(renderer) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    ReadingInputHost& m_view;
    PageRenderer& m_renderer;
};
