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
// coordinates, and the per-renderer ones into page coordinates.

#include <memory>

#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Geometry.h"

class PageRenderer;
class TextPageView;

class PageKeyHandler : public EventHandler {
public:
    explicit PageKeyHandler(TextPageView& view) : m_view(view) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    TextPageView& m_view;
};

class PageTurnClickHandler : public EventHandler {
public:
    explicit PageTurnClickHandler(TextPageView& view) : m_view(view) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    TextPageView& m_view;
    Rect m_armedHalf;
    bool m_armed = false;
    int m_armedCommand = 0;
};

class LinkClickHandler : public EventHandler {
public:
    LinkClickHandler(TextPageView& view, PageRenderer& renderer) : m_view(view), m_renderer(renderer) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    TextPageView& m_view;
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

    SelectionTracker(TextPageView& view, PageRenderer& renderer) : m_view(view), m_renderer(renderer) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    bool IsTracking() const { return m_tracking; }

private:
    void Redraw(bool now);

    TextPageView& m_view;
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
    NoteClickHandler(TextPageView& view, PageRenderer& renderer) : m_view(view), m_renderer(renderer) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    TextPageView& m_view;
    PageRenderer& m_renderer;
    bool m_pressSeen = false;
};

// Added owned by TextPageView::StartAutoScroll and deleted when StopAutoScroll
// removes it. A press asks for the stop by posting it: stopping deletes this
// handler, which must not happen while its own Handle and the chain's walk run.
class AutoScrollTicker : public EventHandler {
public:
    explicit AutoScrollTicker(TextPageView& view) : m_view(view) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    TextPageView& m_view;
};
