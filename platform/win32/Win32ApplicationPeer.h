#pragma once
// The Windows application peer: OLE and the common controls for the life of the
// application, a hidden window of its own class that takes the application's
// posted events and the end of the session, the message loop with the per-window
// accelerator tables, and the end of the loop on an allowed quit.

#include <memory>
#include <vector>

#include "foundation/Types.h"
#include "framework/EventTypes.h"
#include "framework/ui/ApplicationPeer.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Win32WindowRecord.h"

#include <windows.h>

class Application;
class Event;

class Win32ApplicationPeer final : public ApplicationPeer {
public:
    static constexpr int kAcceleratorCombinations = 2048;
    static constexpr int kCtrlKey = 0x100;
    static constexpr int kShiftKey = 0x200;
    static constexpr int kAltKey = 0x400;

    Win32ApplicationPeer(void* platformArguments, Application* application);
    Win32ApplicationPeer(const Win32ApplicationPeer&) = delete;
    Win32ApplicationPeer& operator=(const Win32ApplicationPeer&) = delete;
    ~Win32ApplicationPeer() override;

    int Run() override;
    void RequestQuit(int exitCode) override;
    void PostEvent(EventType type, Event* payload, int mode) override;

    // The living peer, or null; the other Win32 peers reach the module, the hidden
    // window and the modal state through it.
    static Win32ApplicationPeer* Current();
    // The module of the program (of the peer, or the process's without one).
    static HINSTANCE ModuleInstance();

    // The command a key combination (virtual key | kCtrlKey | kShiftKey | kAltKey)
    // runs in a top-level window and its children; a child's accelerators join its
    // top-level window's table. Tables exist only while a living peer does.
    static void AddAccelerator(HWND window, int keyCombination, int commandId);
    static void RemoveAcceleratorTable(HWND window);
    // Posts WM_COMMAND to the table's window for a key down that has an entry. The
    // release of Alt after an Alt shortcut is consumed as well: passed on, it would
    // open the menu bar as a tap of Alt alone does.
    bool TranslateAccelerator(const MSG& message);
    // The command the table of the window (or of its top-level window) holds for the
    // combination, 0 for none.
    static int AcceleratorCommand(HWND window, int keyCombination);

    // What the program does once the loop has ended for the end of the session:
    // finish the application (its destructor saves what the last steps of an Exit
    // save) and end the process, since Windows may end it as soon as the session's
    // end has been answered. Without one the loop ends, and the program goes on to
    // its own end as after an Exit, which Windows may cut short.
    using SessionEndHandler = void (*)(void* context);
    static void SetSessionEndHandler(SessionEndHandler handler, void* context);
    // Windows ends the session (WM_ENDSESSION with TRUE, to any window of ours): the
    // application quits as on Exit (the list of open books saved, each window closed
    // as its close box does), within kSessionEndBound; then the handler runs. Once
    // per run; later calls do nothing.
    static constexpr DWORD kSessionEndBound = 4000;
    void EndSession();

    // The quits a handler allowed, and the exit code of the last, since the count
    // was last cleared (for tests, which run many applications in one process).
    static int AllowedQuits();
    static int LastExitCode();
    static void ClearQuits();

    HWND HiddenWindow() const { return m_hiddenWindow; }
    HWND ModalWindow() const { return m_modalWindow; }
    void SetModalWindow(HWND window) { m_modalWindow = window; }
    bool IsOleReady() const { return m_ole.IsReady(); }

    // Dialogs without owner that show now; the main windows stay disabled while any
    // does.
    void AddBlockingDialog(HWND dialog);
    void RemoveBlockingDialog(HWND dialog);
    int BlockingDialogs() const { return static_cast<int>(m_blockingDialogs.size()); }

private:
    struct AcceleratorTable {
        HWND window = nullptr;
        u16 commands[kAcceleratorCombinations] = {};
    };

    AcceleratorTable* FindTable(HWND window);
    static void EnableMainWindows(bool enabled);

    // First, so OLE ends after everything else of the peer has gone.
    OleScope m_ole;
    Application* m_application = nullptr;
    HINSTANCE m_instance = nullptr;
    HWND m_hiddenWindow = nullptr;
    Win32WindowRecord m_hiddenRecord;
    HWND m_modalWindow = nullptr;
    std::vector<HWND> m_blockingDialogs;
    std::vector<std::unique_ptr<AcceleratorTable>> m_tables;
    bool m_altShortcutRan = false;
    bool m_sessionEnding = false;
};
