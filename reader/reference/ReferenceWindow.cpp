/*
 * Builds the window around one panel and turns its showing, activation and closing into
 * application events. The constructor reads the title while it still holds the book, hands the
 * book to the panel, restores the saved state and registers the handler last. Handle then answers
 * the command query itself but returns false for activation and closing, which leaves them
 * unhandled for others. Without a book or memory the panel is null, so it is tested before use.
 */
#include "reader/reference/ReferenceWindow.h"

#include <memory>
#include <new>

#include "book/formats/Book.h"
#include "book/formats/BookInfo.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/ui/Application.h"
#include "framework/ui/BorderLayout.h"
#include "framework/ui/MenuBar.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderMenus.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/reference/ReferencePanel.h"

namespace {

WindowDescription MakeDescription()
{
    WindowDescription description = DescribeWindow("Orra Reader Reference Window", kWindowMain);
    description.maximizable = 1;
    description.resizable = 1;
    description.liveResize = 1;
    return description;
}

// Reported enabled, with the panel's id, as every reference window has done.
constexpr int kWindowCommand = 29;

}  // namespace

const WindowDescription ReferenceWindow::kDescription = MakeDescription();

ReferenceWindow::ReferenceWindow(Book* book, const File& file, ReaderShell& shell, ReferenceManager& manager)
    : Window(kDescription)
{
    SetMenuBar(BuildMenuBar(this, kMenuVariantReference));
    String title;
    if (book) {
        // The info object is owned here and freed when the if ends; without one the title stays
        // empty.
        if (std::unique_ptr<BookInfo> info{book->NewBookInfo()})
            info->GetTitle(title);
    }
    SetTitle(title);
    SetFile(file);
    SetLayout(new BorderLayout());
    if (book) {
        m_panel = new (std::nothrow) ReferencePanel(ReferencePanel::kPanelId, book, this, shell, manager);
        // With a null result no panel took the book over, so it is deleted here or it would leak.
        if (m_panel)
            Add(m_panel, BorderConstraint(kBorderCenter));
        else
            delete book;
    }
    if (m_panel)
        m_panel->RestoreState();
    AddHandler(static_cast<EventHandler*>(this), false);
}

ReferenceWindow::~ReferenceWindow() { RemoveHandler(static_cast<EventHandler*>(this)); }

void ReferenceWindow::SetVisible(bool visible)
{
    // The base class goes first, so listeners hear of a window already told to show; a repeated
    // SetVisible(true) sends the event again.
    Window::SetVisible(visible);
    if (visible && m_panel) {
        if (Application* application = Application::Current()) {
            // The manager hears this from the application's chain, where it was
            // put before it was handed to this window.
            ReferenceWindowEvent event(this, m_panel);
            application->HandleEvent(EventReferenceWindowActivated, &event);
        }
    }
}

void ReferenceWindow::GetMinimumSize(Size& size)
{
    Window::GetMinimumSize(size);
    // A base width of 200 becomes 320 while 400 stays; the height is left alone.
    if (size.width < kMinimumWidth)
        size.width = kMinimumWidth;
}

bool ReferenceWindow::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || (command->id != kWindowCommand && command->id != ReferencePanel::kPanelId))
            return false;
        command->enabled = 1;
        return true;
    }
    case EventWindowActivated:
        if (m_panel)
            m_panel->RequestFocus();
        if (Application* application = Application::Current()) {
            WindowEvent event(this);
            application->HandleEvent(EventMainWindowToFront, &event);
        }
        return false;
    case EventCloseWindow:
        if (m_panel) {
            // Saved before the event goes out, so whatever a listener does on hearing it comes
            // after the save.
            m_panel->SaveState();
            if (Application* application = Application::Current()) {
                ReferenceWindowEvent event(this, m_panel);
                application->HandleEvent(EventReferenceWindowClosing, &event);
            }
        }
        return false;
    default:
        return false;
    }
}
