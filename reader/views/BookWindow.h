#pragma once
// The top-level window of one open book, as far as its book view needs it: the
// view is its only child and fills it, or keeps its own size centred in full
// screen; the window takes the size and the place the book's reading state asks
// for, and the size a change between one and two pages asks for. It is known by
// the file of the book it shows, which the book holds, not the window, and it
// hands its place up to the book each time the book stores its reading state. The
// reader window is one; so is every stand-in that shows a book view.

#include "framework/ui/Window.h"
#include "reader/views/BookView.h"

class BookWindow : public Window, private BookViewFrame, private ReadingPlaceSource {
public:
    explicit BookWindow(const WindowDescription& description) : Window(description) {}
    ~BookWindow() override;

    // The view becomes the window's only child, owned as such; null for none.
    void SetBookView(BookView* view);
    // Borrowed; null when there is no view.
    BookView* GetBookView() const { return m_view; }

    // Has the view restore the book's reading state, then takes the size and
    // place it asks for, kept on screen. A book with no place of its own is
    // cascaded from the window opened last, so that it does not hide it.
    void RestoreReadingState();

    void DoLayout() override;
    // The open book's file; null without a view or for a book read from no file.
    File* GetFile() const override;

private:
    static constexpr int kMinCascadeStep = 20;

    // Where the window stands (in full screen, where it goes back to) and the
    // size of the view's page.
    ReadingPlace CurrentPlace() override;
    // Answers false when there is no other window to cascade from.
    bool CascadeFromLastWindow();
    void FitToPages(const Size& content, const Size& restored, bool twoPages) override;
    void ResizeInFullScreen(const Rect& from, const Rect& to) override;
    void ShowFullScreen(bool on) override;
    // The view gets the bounds, and the page format that goes with them when
    // they changed.
    void PlaceView(const Rect& bounds);
    // Where the window's corner goes for a client area of that size, from where it
    // is now. A spread is kept on screen, and when that moves the window it
    // remembers where its one page was; one page again goes back there, unless the
    // window was moved meanwhile, and otherwise stays where the spread stood.
    Point PlaceForPages(const Point& from, const Size& client, bool twoPages);

    BookView* m_view = nullptr;  // owned as the window's child
    // The place of the one page before the spread moved it, and where it moved to.
    bool m_movedForSpread = false;
    Point m_onePagePlace;
    Point m_spreadPlace;
};
