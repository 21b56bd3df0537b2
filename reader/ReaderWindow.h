#pragma once
// The top-level window of one open book. It gives the book its menu bar and
// title, holds the book's view as its only child (filling the window, or centred
// at the view's own size in full screen), keeps itself on screen when the display
// changes, passes activation changes to the view, and on closing has the view
// save its reading state and tells the application, which is how the list of
// open books is saved when the last window closes.

#include <memory>

#include "framework/EventHandler.h"
#include "reader/views/BookWindow.h"

class OpenBook;
class ReaderShell;

// The component id of a reader window's view.
constexpr int kReaderViewId = 121;

class ReaderWindow : public BookWindow, private EventHandler {
public:
    // The window description's name: also the native window class.
    static const WindowDescription kDescription;

    // Takes the open book over, for its view to own (may be null: the window then
    // shows nothing); the book's file is how the open queue and the window state
    // keeper know the window. The shell, borrowed, is the view's.
    ReaderWindow(std::unique_ptr<OpenBook> book, ReaderShell& shell);
    ~ReaderWindow() override;

    // When shown, tells the application (EventReaderWindowActivated).
    void SetVisible(bool visible) override;
    void GetMinimumSize(Size& size) override;
    void GetPreferredSize(Size& size) override;

    // Borrowed; null when the view could not be made.
    Component* View() const;
    // Borrowed from the view; null when there is no view.
    OpenBook* GetOpenBook() const { return m_book; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    void DisplayChanged();

    OpenBook* m_book = nullptr;  // owned by the view
    // Inside the close, which may wait on an alert: a second close arriving then
    // (an Exit from another window) must not delete the window under the first.
    bool m_closing = false;
};
