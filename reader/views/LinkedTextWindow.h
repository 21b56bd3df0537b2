#pragma once
// The modal window of a followed footnote or sidebar: the link's title over a
// PagedView of its text (with the book's pictures) and one OK button. An image
// link inside the text opens the picture through the shell's image viewer.

#include "framework/EventHandler.h"
#include "framework/ui/FrameworkDialog.h"
#include "reader/ReaderEvents.h"

class Book;
class Label;
class PagedView;
class ReaderShell;
class String;

class LinkedTextWindow : public FrameworkDialog, private EventHandler {
public:
    // The dialog posts its result to its result target as the event of its id.
    static constexpr int kCommandId = EventLinkedTextWindowResult;
    static constexpr int kViewId = 202;
    static constexpr int kButtonRowId = 202;
    static constexpr int kTitleId = 203;

    // The book is borrowed and must outlive the window (its pictures); the owner
    // and the shell are borrowed.
    LinkedTextWindow(int id, const String& title, const String& markup, Book* book, Window* owner,
                     ReaderShell& shell);
    ~LinkedTextWindow() override;

    PagedView& View() const { return *m_view; }

private:
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

    ReaderShell& m_shell;
    PagedView* m_view = nullptr;  // owned as a child
};
