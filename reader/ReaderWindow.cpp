/*
 * Builds the window around one open book and turns window events into actions on its view. The
 * constructor hands the book to the view and only then starts listening to its own events through
 * Handle. Size questions go to the view, or to the base window when there is none. Maximize and
 * restore requests become full-screen commands for the view, and a close first saves through the
 * view, then tells the application while the window still exists.
 */
#include "reader/ReaderWindow.h"

#include <memory>
#include <new>

#include "foundation/String.h"
#include "foundation/Trace.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/ui/Application.h"
#include "framework/ui/MenuBar.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderMenus.h"
#include "reader/model/OpenBook.h"
#include "reader/views/BookView.h"

namespace {

WindowDescription MakeDescription()
{
    WindowDescription description = DescribeWindow("Orra Reader Window", kWindowMain);
    description.maximizable = 1;
    description.resizable = 1;
    description.liveResize = 1;
    description.hasColor = 1;
    description.red = 64;
    description.green = 64;
    description.blue = 64;
    return description;
}

}  // namespace

const WindowDescription ReaderWindow::kDescription = MakeDescription();

ReaderWindow::ReaderWindow(std::unique_ptr<OpenBook> book, ReaderShell& shell)
    : BookWindow(kDescription)
{
    TraceMark("native window");
    SetPlatformFlag(0);
    SetMenuBar(BuildMenuBar(this, kMenuVariantReader));
    TraceMark("menu bar");
    // Read before the book is moved into the view below, after which this pointer is empty.
    SetTitle(book ? book->Title() : String());

    // Kept so the book can still be named once ownership has moved. m_book is set only if the view
    // was made, because the view is then what keeps the book alive.
    OpenBook* open = book.get();
    BookView* view = nullptr;
    if (book)
        view = new (std::nothrow) BookView(kReaderViewId, std::move(book), this, shell);
    TraceMark("book view");
    if (view) {
        m_book = open;
        SetBookView(view);
        RestoreReadingState();
    }
    TraceMark("reading state");
    // Registered last, so Handle finds the view already in place; the destructor takes the same
    // registration out again.
    AddHandler(this, false);
}

ReaderWindow::~ReaderWindow()
{
    RemoveHandler(this);
}

Component* ReaderWindow::View() const
{
    return GetBookView();
}

void ReaderWindow::SetVisible(bool visible)
{
    // The base shows the window first, so the application hears of a window that is already shown.
    // The event lives on the stack and is valid only during the call.
    Window::SetVisible(visible);
    if (visible) {
        if (Application* application = Application::Current()) {
            WindowEvent event(this);
            application->HandleEvent(EventReaderWindowActivated, &event);
        }
    }
}

void ReaderWindow::GetMinimumSize(Size& size)
{
    if (BookView* view = GetBookView())
        view->GetMinimumSize(size);
    else
        Window::GetMinimumSize(size);
}

void ReaderWindow::GetPreferredSize(Size& size)
{
    if (BookView* view = GetBookView())
        view->GetPreferredSize(size);
    else
        Window::GetPreferredSize(size);
}

void ReaderWindow::DisplayChanged()
{
    bool fullScreen = IsFullScreen();
    // Full screen is left first so that the size measured and corrected is the ordinary window's,
    // and entered again at the end.
    if (fullScreen)
        SetFullScreen(false);
    Size size;
    GetSize(size);
    Rect area;
    SystemServices::WorkArea(area);
    // One side too large is enough: a 900 by 760 window on a 1024 by 700 work area takes the first
    // branch for its height alone.
    if (area.width < size.width || area.height < size.height) {
        // Shrunk and moved back on screen in one move.
        Size preferred;
        GetPreferredSize(preferred);
        Point at;
        GetLocation(at);
        SetFrameOnScreen(at, preferred);
        Invalidate();
    } else {
        KeepOnScreen();
    }
    if (fullScreen)
        SetFullScreen(true);
}

bool ReaderWindow::Handle(EventType type, Event* payload, CommandTarget&)
{
    BookView* view = GetBookView();
    switch (type) {
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id != kReaderViewId)
            return false;
        command->enabled = 1;
        return true;
    }
    case EventDisplayChanged:
        DisplayChanged();
        return true;
    case EventWindowActivated:
        if (view)
            view->RequestFocus();
        if (Application* application = Application::Current()) {
            WindowEvent event(this);
            application->HandleEvent(EventMainWindowToFront, &event);
        }
        return false;
    case EventWindowDeactivated:
        if (view)
            view->FireAction(CmdStopAutoScroll);
        return false;
    case EventMaximizeRequest: {
        if (!view)
            return false;
        CommandEvent fullScreen(CmdFullScreen);
        return view->HandleEvent(EventCommand, &fullScreen);
    }
    case EventRestoreRequest: {
        // Full screen ends the way the view ends it, so the view's controls follow.
        if (!view || !IsFullScreen())
            return false;
        CommandEvent fullScreen(CmdFullScreen);
        return view->HandleEvent(EventCommand, &fullScreen);
    }
    case EventCloseWindow: {
        // Answering true stops a repeated close here; the first one returns false below so that
        // closing goes on. The flag is never cleared, so saving and the notice to the application
        // happen once.
        if (m_closing)
            return true;
        m_closing = true;
        Application* application = Application::Current();
        if (view) {
            view->SaveReadingState();
            // What cannot be written now goes with the window: the reader is told
            // once more, over the window, before it closes. Not at Exit or at the
            // end of the session, where an alert would hold up the end.
            const int state = application ? application->GetRunState() : kRunFinished;
            if (state == kRunConstructed || state == kRunRunning)
                view->SaveSidecar(BookView::TellFailure::Again);
        }
        // Still in the window list: with one window left, the list of open books
        // is saved with this book in it.
        if (application) {
            WindowEvent event(this);
            application->HandleEvent(EventReaderWindowClosing, &event);
        }
        return false;
    }
    default:
        return false;
    }
}
