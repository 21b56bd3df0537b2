#pragma once
// The top-level window of one open book. It gives the book its menu bar and
// title, holds the book's view as its only child (filling the window, or centred
// at the view's own size in full screen), keeps itself on screen when the display
// changes, passes activation changes to the view, and on closing has the view
// save its reading state and tells the application, which is how the list of
// open books is saved when the last window closes.
//
// The view is the book's BookView; tests may install a maker of another view.

#include <functional>

#include "framework/EventHandler.h"
#include "framework/ui/Window.h"

class Book;
class BookView;
class Component;
class File;
class ReaderShell;

// The component id of a reader window's view.
constexpr int kReaderViewId = 121;

struct ReaderViewMaker {
    // Makes the view of the book, with id kReaderViewId and the window as its
    // parent, taking the book over (a maker that answers null has deleted it).
    std::function<Component*(Window& window, Book* book)> make;
    // The reading state: page, offset, window position and size, from the
    // sidecar and back.
    std::function<void(Component& view)> restoreReadingState;
    std::function<void(Component& view)> saveReadingState;
};

const ReaderViewMaker& GetReaderViewMaker();
// Replaces the maker; an empty one brings the BookView back.
void SetReaderViewMaker(const ReaderViewMaker& maker);

class ReaderWindow : public Window, private EventHandler {
public:
    // The window description's name: also the native window class.
    static const WindowDescription kDescription;

    // Takes the book over (may be null); the file is the book's, by which the open
    // queue and the window state keeper know the window. The shell, borrowed, is
    // the view's.
    ReaderWindow(Book* book, const File& file, ReaderShell& shell);
    ~ReaderWindow() override;

    // When shown, tells the application (EventReaderWindowActivated).
    void SetVisible(bool visible) override;
    void GetMinimumSize(Size& size) override;
    void GetPreferredSize(Size& size) override;
    void DoLayout() override;

    // Borrowed; null when the view could not be made.
    Component* View() const { return m_view; }
    // Borrowed; null when the view is not a BookView.
    BookView* GetBookView() const { return m_bookView; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    void DisplayChanged();

    Component* m_view = nullptr;        // owned as the window's child
    BookView* m_bookView = nullptr;     // the same view, when it is the BookView
};
