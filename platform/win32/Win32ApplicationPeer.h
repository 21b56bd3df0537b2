#pragma once
// The Windows application peer: OLE and the common controls for the life of the
// application, the class of framework-drawn panels, a hidden window that takes the
// application's posted events, the message loop with the per-window accelerator
// tables, and the end of the loop on an allowed quit.
//
// Every window the Win32 layer makes carries a Win32WindowRecord in its user data;
// the window procedures find their peer and target through it, and a window
// without one is no longer ours. A posted event travels as a PostedEventRecord in
// the private message kPostedEventMessage: whoever takes the message off the queue
// (delivery, or the draining of a window that goes first) deletes the payload.

#include <memory>
#include <vector>

#include "foundation/Types.h"
#include "framework/EventTypes.h"
#include "framework/ui/ApplicationPeer.h"
#include "platform/win32/GdiObjects.h"

#include <windows.h>

class Application;
class CommandTarget;
class Event;
class PlatformPeer;

constexpr UINT kPostedEventMessage = 9990;

// What a window record holds in its kind besides a PeerKind.
enum : int {
    kRecordTopLevel = -1,
    kRecordApplication = -2,
};

struct Win32WindowRecord {
    PlatformPeer* peer = nullptr;      // null for the hidden window
    CommandTarget* target = nullptr;   // the component, the window or the application
    int kind = kRecordApplication;     // a PeerKind, or one of the two above
    HWND modalDialog = nullptr;        // top-level windows: the owned dialog showing over it
};

struct PostedEventRecord {
    Event* payload;
    i32 type;  // the 16-bit type, sign-extended
};

// The record of a window of ours, or null.
Win32WindowRecord* Win32RecordOf(HWND window);
void Win32SetRecord(HWND window, Win32WindowRecord* record);

// Posts the event to the window; the payload is deleted at once when the record
// cannot be made or posted.
void Win32PostEvent(HWND window, EventType type, Event* payload);
// Delivers a posted record to the target (may be null: then only deleted), then
// deletes the payload and frees the record.
void Win32DeliverPostedEvent(CommandTarget* target, LPARAM record);
// Posted events not yet delivered nor drained, for tests that nothing is lost.
int Win32PendingPostedEvents();
// Takes every posted event still queued for the window (null: for any window of
// the thread) off the queue and deletes it undelivered.
void Win32DrainPostedEvents(HWND window);

// Modifiers of key and mouse events as GetKeyState gives them now: 1 Shift,
// 2 Ctrl, 0x10 Alt.
u8 Win32KeyModifiers();
// The framework's KeyCode of a virtual key, 0 for none.
int VirtualKeyToKeyCode(WPARAM virtualKey);
// The message position of the message being handled, screen coordinates.
POINT Win32MessagePosition();
// Calls the window procedure in the width the window was made in.
LRESULT Win32CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The procedure of the panel class, shared by the hidden window and every panel.
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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
    // Registers the panel class once per process; components made before the
    // application (in tests) need it too.
    static void RegisterPanelClass();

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
