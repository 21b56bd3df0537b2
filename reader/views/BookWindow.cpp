#include "reader/views/BookWindow.h"

#include <algorithm>
#include <memory>
#include <new>

#include "foundation/File.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/ui/WindowList.h"

BookWindow::~BookWindow()
{
    if (m_view) {
        m_view->GetOpenBook().SetPlaceSource(nullptr);
        m_view->SetFrame(nullptr);
    }
}

void BookWindow::SetBookView(BookView* view)
{
    m_view = view;
    if (!m_view)
        return;
    Add(m_view, nullptr);
    m_view->SetFrame(this);
    m_view->GetOpenBook().SetPlaceSource(this);
}

ReadingPlace BookWindow::CurrentPlace()
{
    ReadingPlace place;
    if (IsFullScreen()) {
        Rect bounds;
        GetRestoreBounds(bounds);
        place.position = Point(bounds.x, bounds.y);
    } else {
        GetLocation(place.position);
    }
    place.hasPosition = true;
    if (m_view) {
        Rect text;
        m_view->GetTextRect(text);
        place.pageSize = Size(text.width, text.height);
    }
    return place;
}

File* BookWindow::GetFile() const
{
    const File* file = m_view ? m_view->GetOpenBook().GetFile() : nullptr;
    return file ? new (std::nothrow) File(*file) : nullptr;
}

void BookWindow::RestoreReadingState()
{
    if (!m_view)
        return;
    ReadingPlacement placement;
    // The format and place restored here are laid out once, at the size the
    // window shows at.
    m_view->HoldPages();
    m_view->RestoreReadingState(placement);
    m_view->ReleasePages();
    if (placement.hasPosition) {
        // A one-page place that a spread does not fit at is remembered, so that
        // one page again comes back to it.
        const Point at = m_view->IsTwoPageMode() ? PlaceForPages(placement.position, placement.content, true)
                                                 : WhereOnScreen(placement.position, placement.content);
        SetBounds(Rect(at.x, at.y, placement.content.width, placement.content.height));
        return;
    }
    SetSize(placement.content);
    if (!CascadeFromLastWindow())
        PlaceOnScreen(kPlaceUpperThird);
    KeepOnScreen();
}

bool BookWindow::CascadeFromLastWindow()
{
    WindowList* windows = GetWindowList();
    if (!windows)
        return false;
    Window* last = nullptr;
    std::unique_ptr<WindowListIterator> it(windows->Begin());
    while (Window* window = it ? windows->Next(*it) : nullptr) {
        if (window != this && !window->IsMinimized())
            last = window;
    }
    if (!last)
        return false;
    Point from;
    if (last->IsFullScreen()) {
        Rect restore;
        last->GetRestoreBounds(restore);
        from = Point(restore.x, restore.y);
    } else {
        last->GetLocation(from);
    }
    // About a title bar down and across, so the title of the window behind shows;
    // the frame grows with the screen's resolution, and so does the step.
    Size extra;
    GetFrameExtra(extra);
    const int step = std::max(kMinCascadeStep, extra.height / 2);
    Size size;
    GetSize(size);
    Rect work;
    SystemServices::WorkArea(work);
    Point to(from.x + step, from.y + step);
    // A cascade that would leave the work area at the bottom goes on from its top,
    // and one that would leave it at the right from its left edge: a window nearly
    // as high as the screen still does not come back onto the place of one of the
    // last few.
    if (static_cast<long long>(to.y) + size.height + extra.height > static_cast<long long>(work.y) + work.height)
        to.y = work.y;
    if (static_cast<long long>(to.x) + size.width + extra.width > static_cast<long long>(work.x) + work.width)
        to.x = work.x;
    SetLocation(to);
    return true;
}

// The new size, the page format and the place it leads to are laid out once, when
// the whole change is known; the window draws its tree after its layout.
void BookWindow::DoLayout()
{
    if (!m_view)
        return;
    Size window;
    GetSize(window);
    m_view->HoldPages();
    if (IsFullScreen()) {
        Size view;
        m_view->GetSize(view);
        PlaceView(Rect((window.width - view.width) / 2, (window.height - view.height) / 2, view.width, view.height));
    } else {
        PlaceView(Rect(0, 0, window.width, window.height));
    }
    m_view->ReleasePages();
}

void BookWindow::PlaceView(const Rect& bounds)
{
    Rect before;
    m_view->GetBounds(before);
    m_view->SetBounds(bounds);
    Rect after;
    m_view->GetBounds(after);
    // A layout that leaves the view where it was (a restore from the task bar, a
    // window event repeated) is no new page format.
    if (after.x != before.x || after.y != before.y || after.width != before.width || after.height != before.height)
        m_view->PageFormatChanged();
}

Point BookWindow::PlaceForPages(const Point& from, const Size& client, bool twoPages)
{
    if (!twoPages) {
        // One page is narrower than the spread it was: where the spread stands it
        // fits, and only a place the spread moved it from needs keeping on screen.
        const bool back = m_movedForSpread && from.x == m_spreadPlace.x && from.y == m_spreadPlace.y;
        m_movedForSpread = false;
        return back ? WhereOnScreen(m_onePagePlace, client) : from;
    }
    m_movedForSpread = false;
    const Point at = WhereOnScreen(from, client);
    if (at.x != from.x || at.y != from.y) {
        m_movedForSpread = true;
        m_onePagePlace = from;
        m_spreadPlace = at;
    }
    return at;
}

void BookWindow::FitToPages(const Size& content, const Size& restored, bool twoPages)
{
    if (!m_view)
        return;
    if (IsFullScreen()) {
        // The screen stays filled: the view takes the new size in the middle, and
        // the window gets its size back when full screen ends, at a place that
        // already fits it.
        Rect bounds;
        GetRestoreBounds(bounds);
        const Point at = PlaceForPages(Point(bounds.x, bounds.y), restored, twoPages);
        SetRestoreBounds(Rect(at.x, at.y, restored.width, restored.height));
        m_view->SetVisible(false);
        Rect view;
        m_view->GetBounds(view);
        PlaceView(Rect(view.x, view.y, content.width, content.height));
        HandleEvent(EventLayout, nullptr);
        m_view->SetVisible(true);
        m_view->RequestFocus();
        return;
    }
    // Size and place first, in one move, then the spread is drawn where it stays.
    Point from;
    GetLocation(from);
    const Point at = PlaceForPages(from, content, twoPages);
    SetBounds(Rect(at.x, at.y, content.width, content.height));
    if (twoPages) {
        DrawTree();
        Invalidate();
        UpdateNow();
    }
}

void BookWindow::ResizeInFullScreen(const Rect& from, const Rect& to)
{
    if (!m_view)
        return;
    PlaceView(to);
    Rect restore;
    GetRestoreBounds(restore);
    restore.width = to.width;
    restore.height = to.height;
    SetRestoreBounds(restore);
    DrawTree();
    InvalidateRect(from);
    InvalidateRect(to);
    UpdateNow();
}

void BookWindow::ShowFullScreen(bool on)
{
    // Hidden meanwhile, so that the reader sees no frame of the way between.
    SetVisible(false);
    SetFullScreen(on);
    SetVisible(true);
}
