#pragma once
// The top-level window of one open reference book: the reader's menus, the
// book's title, and a ReferencePanel filling it. It tells the application when
// it is shown (EventReferenceWindowActivated) and when it closes
// (EventReferenceWindowClosing), which is how the ReferenceManager knows the
// open panels and the default reference book.

#include "framework/EventHandler.h"
#include "framework/ui/Window.h"

class Book;
class File;
class ReaderShell;
class ReferenceManager;
class ReferencePanel;

class ReferenceWindow : public Window, private EventHandler {
public:
    static const WindowDescription kDescription;
    static constexpr int kMinimumWidth = 320;

    // Takes the book over; the file is the book's; the shell and the manager are
    // borrowed and outlive the window. Made hidden, its bounds and last word
    // restored from the book's sidecar.
    ReferenceWindow(Book* book, const File& file, ReaderShell& shell, ReferenceManager& manager);
    ~ReferenceWindow() override;

    void SetVisible(bool visible) override;
    void GetMinimumSize(Size& size) override;

    // Borrowed; owned as the window's child.
    ReferencePanel* Panel() const { return m_panel; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    ReferencePanel* m_panel = nullptr;
};
