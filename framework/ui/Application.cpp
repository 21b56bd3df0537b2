/*
 * Starts and ends the framework's services, keeps the application-wide objects and runs the
 * closing of windows. Application passes events to its handler chain, where ApplicationHandler
 * answers quitting, closing and the recent-file commands. Closing goes one window at a time: a
 * quit or close-all event sets the run state and posts a close to one window, and each
 * EventWindowClosed that follows posts the next while that state lasts. When no window is left the
 * peer is asked to quit; EventCloseCancelled ends the sequence by setting the state back to
 * running.
 */
#include "framework/ui/Application.h"

#include <new>

#include "foundation/File.h"
#include "foundation/Memory.h"
#include "framework/Alert.h"
#include "framework/Clipboard.h"
#include "framework/CurrentApplication.h"
#include "framework/DataFolders.h"
#include "framework/Event.h"
#include "framework/HandlerChain.h"
#include "framework/LocalString.h"
#include "framework/MruList.h"
#include "framework/Settings.h"
#include "framework/SystemServices.h"
#include "framework/graphics/FontCache.h"
#include "framework/ui/ApplicationPeer.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/DialogRegistry.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"

namespace {

Application* s_current = nullptr;

// The texts of the alert for a recent file that is gone: the open queue's own for
// a missing file.
constexpr int kStringOpenTitle = 109;
constexpr int kStringFileNotFound = 339;
constexpr int kStringFileNotFoundDetail = 340;

// Names the file, so the user knows which entry went from the list and where it
// was looked for.
void ShowRecentFileGone(const File& file)
{
    String title = LocalStringOr(kStringOpenTitle, u"Open...");
    String text = LocalStringOr(kStringFileNotFound, u"File not found");
    // In quotes, so that a path with blanks that the box wraps still reads as one.
    String path;
    file.GetPath(path);
    String detail(u"\"");
    detail.Append(path);
    detail.AppendWide(u"\"\n");
    detail.Append(LocalStringOr(kStringFileNotFoundDetail, u"The file has been moved or deleted."));
    Alert* alert = new (std::nothrow)
        Alert(EventRecentFileGoneAnswer, &title, &text, &detail, Alert::kIconError, Alert::kButtonsOk, nullptr);
    if (alert)
        alert->Show();
}

}  // namespace

bool ApplicationHandler::Handle(EventType type, Event* payload, CommandTarget&)
{
    switch (type) {
    case EventCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command ? DoCommand(*command) : false;
    }
    case EventUpdateCommand: {
        CommandEvent* command = AsCommandEvent(payload);
        return command ? UpdateCommand(*command) : false;
    }
    case EventRefreshCommands:
        RefreshMenuBar();
        return false;
    // With a window open, the answer in the payload is left as it came and quitting goes on as the
    // windows close; allowed becomes 1 only when there is nothing to close.
    case EventQuitRequest: {
        m_application.SetRunState(kRunQuitting);
        RefreshMenuBar();
        if (Window* window = ChosenWindow()) {
            PostClose(window);
        } else if (payload && payload->GetKind() == Event::kKindQuitRequest) {
            static_cast<QuitRequestEvent*>(payload)->allowed = 1;
        }
        return true;
    }
    case EventQuitIfNoMainWindow: {
        WindowList* windows = m_application.Windows();
        if (!windows || !windows->First())
            m_application.RequestQuit(0);
        return false;
    }
    case EventCloseAllWindows:
        m_application.SetRunState(kRunClosingAll);
        if (Window* window = ChosenWindow())
            PostClose(window);
        return true;
    case EventWindowClosed:
        // The closed window must have left the list by now, or it could be chosen again. With
        // three windows and a quit under way, the first two arrivals each post a close to the next
        // window and the third finds none and requests the quit.
        if (Window* window = ChosenWindow()) {
            int state = m_application.GetRunState();
            if (state == kRunClosingAll || state == kRunQuitting)
                PostClose(window);
        } else {
            m_application.SetRunState(kRunQuitting);
            m_application.RequestQuit(0);
        }
        return true;
    case EventCloseCancelled:
        m_application.SetRunState(kRunRunning);
        RefreshMenuBar();
        return true;
    default:
        return false;
    }
}

bool ApplicationHandler::UpdateCommand(CommandEvent& command)
{
    int id = command.id;
    if (id == CmdCloseAll) {
        WindowList* windows = m_application.Windows();
        if (windows && windows->Count() > 0)
            command.enabled = 1;
        return true;
    }
    if (id == CmdMenuOpenRecent || id == CmdClearRecent) {
        command.enabled = MruList::Count() > 0 ? 1 : 0;
        return true;
    }
    // Enabled without looking at the file; DoCommand finds out whether it still exists when the
    // entry is chosen.
    if (id >= CmdOpenRecent1 && id <= CmdOpenRecent10) {
        command.enabled = 1;
        return true;
    }
    if (id == CmdExit) {
        command.enabled = OpenDialogCount() == 0 ? 1 : 0;
        return true;
    }
    return false;
}

bool ApplicationHandler::DoCommand(CommandEvent& command)
{
    int id = command.id;
    if (id == CmdCloseAll) {
        m_application.HandleEvent(EventCloseAllWindows, nullptr);
        return true;
    }
    if (id >= CmdOpenRecent1 && id <= CmdOpenRecent10) {
        // The list counts from 0, so CmdOpenRecent1 + 2 asks for entry 2, the third. A position
        // without an entry still counts as handled.
        const File* entry = MruList::FileAt(id - CmdOpenRecent1);
        if (!entry)
            return true;
        if (!entry->Exists()) {
            // The entry belongs to the list, which Remove frees: copy it first.
            File gone(*entry);
            ShowRecentFileGone(gone);
            MruList::Remove(gone);
            m_application.HandleEvent(EventRefreshCommands, nullptr);
            return true;
        }
        // The event gets its own copy, as the entry belongs to the list. It can live on the stack
        // because HandleEvent, unlike PostEvent, leaves the payload to its caller.
        OpenBookEvent open(new File(*entry), 0, 1);
        m_application.HandleEvent(EventOpenFile, &open);
        return true;
    }
    if (id == CmdClearRecent) {
        MruList::Clear();
        m_application.HandleEvent(EventRefreshCommands, nullptr);
        return true;
    }
    if (id == CmdExit) {
        QuitRequestEvent quit;
        m_application.HandleEvent(EventQuitRequest, &quit);
        return true;
    }
    return false;
}

// Asked afresh for each close, so the order holds as the list shrinks: with A, B, C in the list,
// CloseOrder::LastWindow closes C, B, A and any other order A, B, C.
Window* ApplicationHandler::ChosenWindow()
{
    WindowList* windows = m_application.Windows();
    if (!windows)
        return nullptr;
    return m_order == CloseOrder::LastWindow ? windows->Last() : windows->First();
}

void ApplicationHandler::PostClose(Window* window)
{
    window->PostEvent(EventCloseWindow, nullptr, kPostNormal);
}

void ApplicationHandler::RefreshMenuBar()
{
    if (MenuBar* bar = m_application.GetMenuBar())
        bar->UpdateStates();
}

Application::Application(void* platformArguments, const String& name, const String& version, u32 creator,
                         CloseOrder order)
    : m_name(name), m_creator(creator), m_version(version)
{
    InstallOutOfMemoryHandler();
    // Must be set before AddHandler below, which would otherwise delete the new
    // ApplicationHandler. A missing peer, by contrast, is tolerated: posts are dropped, Run
    // answers 0 and quit requests do nothing.
    m_handlers = new HandlerChain(nullptr);
    SystemServices::Create();
    Settings::Open(&m_name);
    CreateLocalStringManager();
    FontCache::Create();
    MruList::LoadWhenUsed();
    Clipboard::Create();
    m_peer = CreateApplicationPeer(platformArguments, this);
    AddHandler(new ApplicationHandler(*this, order), true);
    if (!s_current) {
        s_current = this;
        SetCurrentWindowHost(this);
        if (!CurrentApplication())
            SetCurrentApplication(this, &m_name);
    }
}

Application::~Application()
{
    // Main windows still open hold drop targets and native windows that need the
    // platform peer, and their handler chains lead into ours: they go first.
    if (m_windows) {
        // Relies on a deleted window leaving the list, so that the count goes 3, 2, 1, 0. If a
        // delete does not lower the count, the loop stops instead of deleting the same window
        // twice.
        while (Window* window = m_windows->First()) {
            int count = m_windows->Count();
            delete window;
            if (m_windows->Count() >= count)
                break;
        }
    }
    // The member is cleared before the delete, so events sent while the handlers are destroyed
    // find no chain and answer false instead of entering one that is half gone.
    HandlerChain* handlers = m_handlers;
    m_handlers = nullptr;
    delete handlers;
    delete m_menuBar;
    m_menuBar = nullptr;
    delete m_peer;
    m_peer = nullptr;
    delete m_windows;
    m_windows = nullptr;
    MruList::Save();
    Clipboard::Destroy();
    DestroyLocalStringManager();
    Settings::Close();
    SystemServices::Destroy();
    FontCache::Destroy();
    if (s_current == this) {
        s_current = nullptr;
        ClearCurrentWindowHost(this);
        ClearCurrentApplication(this);
    }
}

// With owned set, ownership passes even when there is no chain to join: the handler is deleted
// then, and the caller must not use it.
void Application::AddHandler(EventHandler* handler, bool owned)
{
    if (m_handlers)
        m_handlers->AddHandler(handler, owned);
    else if (owned)
        delete handler;
}

void Application::RemoveHandler(EventHandler* handler)
{
    if (m_handlers)
        m_handlers->RemoveHandler(handler);
}

bool Application::HandleEvent(EventType type, Event* payload)
{
    HandlerChain* handlers = m_handlers;
    return handlers ? handlers->HandleEvent(type, payload) : false;
}

// Without a peer the payload is deleted here, so it must be null or come from new, never from the
// stack.
void Application::PostEvent(EventType type, Event* payload, int mode)
{
    if (m_peer)
        m_peer->PostEvent(type, payload, mode);
    else
        delete payload;
}

u32 Application::DocumentType()
{
    return FourCC('T', 'E', 'X', 'T');
}

int Application::Run()
{
    m_runState = kRunRunning;
    int result = m_peer ? m_peer->Run() : 0;
    m_runState = kRunFinished;
    return result;
}

void Application::RequestQuit(int exitCode)
{
    if (m_peer)
        m_peer->RequestQuit(exitCode);
}

// While quitting, the closing of the windows ends in its own RequestQuit; asking here too could
// end the loop before the remaining windows had closed.
void Application::QuitForOutsideClose()
{
    if (m_runState != kRunQuitting)
        RequestQuit(0);
}

WindowList* Application::Windows()
{
    if (!m_windows)
        m_windows = new WindowList(this);
    return m_windows;
}

// Takes ownership of the bar and deletes the one before. Setting the same bar again only refreshes
// it, and null removes it.
void Application::SetMenuBar(MenuBar* menuBar)
{
    if (menuBar != m_menuBar) {
        delete m_menuBar;
        m_menuBar = menuBar;
    }
    if (m_menuBar)
        m_menuBar->UpdateStates();
}

File* Application::UserDataFolder()
{
    return ApplicationUserDataFolder(m_name);
}

File* Application::DocumentsDataFolder()
{
    return ApplicationDocumentsDataFolder(m_name);
}

Application* Application::Current()
{
    return s_current;
}
