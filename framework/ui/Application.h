#pragma once
// The framework's application object: the root command target, owner of the run
// loop's platform peer, of the list of open main windows and of an optional
// application menu bar, and the one place where the process-wide services start
// and stop. Its ApplicationHandler runs the quit and close-all sequences window by
// window, the recent-files commands and Exit. The first application made becomes
// the current one, reachable from everywhere until it is destroyed.

#include "foundation/String.h"
#include "framework/CommandTarget.h"
#include "framework/EventHandler.h"
#include "framework/ui/WindowHost.h"

class ApplicationPeer;
class CommandEvent;
class File;
class HandlerChain;
class MenuBar;
class Window;
class WindowList;

enum RunState : int {
    kRunConstructed = 0,
    kRunRunning = 1,
    kRunClosingAll = 2,
    kRunQuitting = 3,
    kRunFinished = 4,
};

// Which main window the close sequences address each time.
enum class CloseOrder : bool {
    FirstWindow = false,
    LastWindow = true,
};

class Application;

class ApplicationHandler : public EventHandler {
public:
    ApplicationHandler(Application& application, CloseOrder order) : m_application(application), m_order(order) {}

    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;
    bool UpdateCommand(CommandEvent& command);
    bool DoCommand(CommandEvent& command);

private:
    Window* ChosenWindow();
    void PostClose(Window* window);
    void RefreshMenuBar();

    Application& m_application;
    CloseOrder m_order;
};

class Application : public CommandTarget, public WindowHost {
public:
    // Starts the services, makes the platform peer from the arguments (passed
    // through untouched) and adds the ApplicationHandler.
    Application(void* platformArguments, const String& name, const String& version, u32 creator, CloseOrder order);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // Deletes the windows still open (while the platform they need still stands),
    // then the handlers, the menu bar and the peer, and stops the services, saving
    // the recent files and the preferred language on the way.
    ~Application() override;

    void AddHandler(EventHandler* handler, bool owned) override;
    void RemoveHandler(EventHandler* handler) override;
    bool HandleEvent(EventType type, Event* payload) override;
    void PostEvent(EventType type, Event* payload, int mode) override;

    const String& GetName() override { return m_name; }
    virtual const String& GetVersion() { return m_version; }
    virtual u32 DocumentType();

    // The run loop; answers its result (0).
    int Run();
    // Asks the platform to quit: the handlers hear EventQuitRequest first.
    void RequestQuit(int exitCode);
    // Made on the first call; null only when out of memory.
    WindowList* Windows() override;
    void QuitForOutsideClose() override;
    // Owns the new bar (may be null), deletes the previous one, refreshes its states.
    void SetMenuBar(MenuBar* menuBar);
    MenuBar* GetMenuBar() const { return m_menuBar; }
    int GetRunState() const { return m_runState; }
    u32 CreatorCode() const { return m_creator; }
    ApplicationPeer* Peer() const { return m_peer; }
    // New Files owned by the caller: "<name> User Data" in the LMR folder of the
    // application-data and of the documents folder, created when missing.
    File* UserDataFolder();
    File* DocumentsDataFolder();

    // Null before the first application and after it ends.
    static Application* Current();

private:
    friend class ApplicationHandler;

    void SetRunState(int state) { m_runState = state; }

    int m_runState = kRunConstructed;
    MenuBar* m_menuBar = nullptr;
    String m_name;
    u32 m_creator = 0;
    ApplicationPeer* m_peer = nullptr;
    WindowList* m_windows = nullptr;
    HandlerChain* m_handlers = nullptr;
    String m_version;
};
