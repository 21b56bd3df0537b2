#pragma once
// The slider in a reading view's bottom margin: where the current page lies in the
// book, how far background pagination has got, a track to drag to a page and two
// arrows that step a page and repeat while held. A page control (PageControl.h):
// the view adds it to its handler chain, lays it out and paints it.
//
// It fires CmdPreviousPage and CmdNextPage on the view and sends EventGoToPage (a
// PageIndexEvent) to it while the track is dragged. Positions along the track are
// worked out in 64 bits: a book's length times a track width does not fit 32.

#include "foundation/Color.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Geometry.h"

class Component;
class Graphics;
class Image;

class PageSlider : public EventHandler {
public:
    static constexpr int kHeight = 11;
    static constexpr int kArrowSide = 11;
    // Between an arrow and the track.
    static constexpr int kArrowGap = 6;
    static constexpr int kPreferredWidth = 200;
    static constexpr int kFirstRepeatDelay = 500;
    static constexpr int kRepeatPeriod = 100;
    // A drag this far above or below the track goes back to where it began.
    static constexpr int kUndoAbove = 22;
    static constexpr int kUndoBelow = 33;

    // The view is borrowed and outlives the slider.
    PageSlider(int id, Component& view);
    PageSlider(const PageSlider&) = delete;
    PageSlider& operator=(const PageSlider&) = delete;
    ~PageSlider() override;

    int GetId() const { return m_id; }
    void SetPageCount(int count);
    void SetCurrentPage(int page);
    int GetCurrentPage() const { return m_currentPage; }
    // The text offset pagination has reached, and the book's length; a total of 0
    // means pagination is complete.
    void SetProgressPosition(int offset);
    void SetProgressTotal(int length);
    void SetColors(const Color& text, const Color& background, const Color& selection);
    Size PreferredSize() const { return Size(kPreferredWidth, kHeight); }
    void SetBounds(int x, int y, int width, int height);
    const Rect& GetBounds() const { return m_bounds; }
    Rect TrackRect() const;
    Rect LeftArrowRect() const;
    Rect RightArrowRect() const;
    bool IsTracking() const { return m_tracking; }
    // The width of the track that pagination has covered, and how much of it lies
    // before the current page (the shaded part).
    int PaginatedWidth() const;
    int ThumbPosition() const { return PositionOf(m_currentPage, PaginatedWidth()); }

    void Paint(Graphics& graphics);
    // Mouse events and the repeat timer (EventSliderHoverTimer).
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    // Where a page lies along the paginated width.
    int PositionOf(int page, int paginatedWidth) const;
    void DragTo(const Point& point);
    void RedrawArrow();

    int m_id = 0;
    Component& m_view;
    Rect m_bounds{0, 0, kPreferredWidth, kHeight};
    bool m_tracking = false;
    bool m_arrowInside = false;
    Rect m_arrowRect;
    int m_dragStartPage = -1;
    int m_arrowCommand = 0;
    int m_pageCount = 1;
    int m_currentPage = 0;
    int m_progressPosition = 0;
    int m_progressTotal = 0;
    Image* m_arrows[4] = {nullptr, nullptr, nullptr, nullptr};  // one reference each
    Color m_textColor;
    Color m_backgroundColor;
    Color m_fadedColor;
    Color m_selectionColor;
    Color m_dimColor;
};
