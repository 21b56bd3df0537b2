// The application, window and component peers on a real Wine desktop: posted
// events through the message loop, timers, painting from the back buffer, real
// keys through SendInput, dialogs, placement and the native controls, read back
// through Win32.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Win32UiDriver.h"
#include "foundation/Color.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/ui/Application.h"
#include "framework/Alert.h"
#include "framework/SystemServices.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/ControlProperty.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FontList.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/FrameworkDialog.h"
#include "framework/ui/IconButton.h"
#include "framework/ui/Label.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/Panel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/ScrollBar.h"
#include "framework/ui/Separator.h"
#include "framework/ui/Slider.h"
#include "framework/ui/TextField.h"
#include "framework/ui/TextView.h"
#include "framework/ui/TransparentPanel.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowList.h"
#include "platform/win32/Win32AlertPeer.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32ComponentPeer.h"
#include "platform/win32/Win32OpenRequest.h"
#include "platform/win32/Win32WindowPeer.h"

namespace {

// A main window alone can be maximized and resized, with its contents following live; dialogs and
// palettes get all three flags off. The grey of 224 is what the painting test reads back as the
// window's own background. A name too long for the field is cut by snprintf and still ends in a
// zero.
WindowDescription Description(const char* name, u32 kind)
{
    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "%s", name);
    description.kind = kind;
    description.maximizable = description.resizable = description.liveResize = kind == kWindowMain;
    description.hasColor = 1;
    description.red = description.green = description.blue = 224;
    return description;
}

// Counts its own destruction, so a test sees that a payload was deleted.
class CountedEvent : public Event {
public:
    // The counter belongs to the test and is held by reference, so the event has to be deleted
    // before the test body returns.
    explicit CountedEvent(int& deleted) : m_deleted(deleted) {}
    ~CountedEvent() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Wraps a lambda as a handler. True from the function takes the event, false lets it go on to
// whatever would handle it otherwise. The tests pass true as the second argument of AddHandler for
// handlers made with new, which gives them to the target, and false for one on the stack.
class FunctionHandler : public EventHandler {
public:
    explicit FunctionHandler(std::function<bool(EventType, Event*)> function) : m_function(std::move(function)) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override { return m_function(type, payload); }

private:
    std::function<bool(EventType, Event*)> m_function;
};

struct Seen {
    EventType type;
    int id;        // command id, key code
    int extra;     // list double-click flag, key character
};

// Writes down what reaches a target, and lets it pass.
class Recorder : public EventHandler {
public:
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        // Commands run only when enabled: this target takes every one.
        if (type == EventUpdateCommand) {
            if (CommandEvent* command = AsCommandEvent(payload))
                command->enabled = 1;
            return true;
        }
        // -1 stays where an event carries no such value: a timer tick is kept as its type with -1
        // in both fields.
        Seen seen{type, -1, -1};
        if (CommandEvent* command = AsCommandEvent(payload)) {
            seen.id = command->id;
            // List controls report through a command that also says whether it was a double click;
            // a plain command leaves extra at -1.
            if (auto* list = dynamic_cast<ListCommandEvent*>(command))
                seen.extra = list->doubleClick;
        } else if (auto* key = dynamic_cast<KeyEvent*>(payload)) {
            seen.id = key->keyCode;
            seen.extra = key->character;
        }
        // Mouse events are left out because simulated clicks bring moves with them, in numbers no
        // test could foretell; the tests that count all recorded events rely on this.
        if (type != EventMouse && type != EventUpdateCommand)
            events.push_back(seen);
        return false;
    }
    // An id of -2 stands for any id. -1 could not serve for that, since it is what events without
    // an id are stored with.
    int Count(EventType type, int id = -2) const
    {
        int count = 0;
        for (const Seen& seen : events)
            count += seen.type == type && (id == -2 || seen.id == id);
        return count;
    }
    std::vector<Seen> events;
};

// A framework-drawn panel filled with one colour.
class ColourPanel : public Panel {
public:
    ColourPanel(int id, Component* parent, u8 r, u8 g, u8 b) : Panel(id, parent), m_colour(r, g, b) {}
    void Paint(Graphics& graphics) override
    {
        Size size;
        GetSize(size);
        graphics.SetColor(m_colour);
        graphics.FillRect(Rect(0, 0, size.width, size.height));
    }

private:
    Color m_colour;
};

class Win32UiTest : public ::testing::Test {
protected:
    // The message queue belongs to the thread and outlives a test, so it is emptied before the
    // application exists. A WM_QUIT left from the test before would end the first loop of this one
    // at once.
    void SetUp() override
    {
        Win32ResetQueue();
        app.reset(new Application(nullptr, String(u"Orra Reader UI Test"), String(u"1.0"),
                                  FourCC('L', 'M', 'R', 'T'), CloseOrder::LastWindow));
    }
    void TearDown() override
    {
        // What is still queued is handled while the application is there to receive it. The reset
        // after its end then takes off whatever its destruction posted, a quit among them.
        Win32PumpUntilIdle();
        app.reset();
        Win32ResetQueue();
    }

    // The pump at the end lets the messages of showing, activating and painting run, so that they
    // do not mix with what the test does next. The test deletes the window itself, except where
    // closing it is the point: a window closed by message deletes itself and must not be touched
    // again.
    Window* ShownMain(int width = 400, int height = 300)
    {
        Window* window = new Window(Description("Orra UI Test", kWindowMain));
        window->SetBounds(Rect(40, 40, width, height));
        window->SetVisible(true);
        Win32PumpUntilIdle();
        return window;
    }

    std::unique_ptr<Application> app;
};

// Reads from the window's own device context in client coordinates, so (5, 5) of a panel is
// counted from the panel's corner. The answer compares directly with RGB(); a point outside the
// visible part comes back as CLR_INVALID.
u32 PixelAt(HWND window, int x, int y)
{
    HDC dc = ::GetDC(window);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return pixel;
}

// For failure messages: units from 0x80 up become a question mark, so the text prints under any
// code page.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t unit : text)
        narrow += unit < 0x80 ? char(unit) : '?';
    return narrow;
}

// The first TrueType family Windows lists that has no vertical form yet.
std::wstring SomeTrueTypeFamily()
{
    // All names are collected before any is judged, because the "@" form of a family may be listed
    // after the family itself. The same name can occur more than once, as the enumeration goes
    // through the character sets.
    std::vector<std::wstring> families;
    HDC dc = ::GetDC(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(
        dc, &query,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list) -> int {
            // The callback has no captures, so the list travels as the LPARAM. Answering 1 keeps
            // the enumeration going; 0 would stop it at the first font.
            if (type & TRUETYPE_FONTTYPE)
                reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(font->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&families), 0);
    ::ReleaseDC(nullptr, dc);
    for (const std::wstring& family : families) {
        if (family.empty() || family[0] == L'@')
            continue;
        // A family that already has its "@" twin is passed over: the test has to bring the
        // vertical form about by itself. With no candidate left, the answer is an empty string.
        if (std::find(families.begin(), families.end(), L"@" + family) == families.end())
            return family;
    }
    return std::wstring();
}

// The whole font file behind a face, as GDI hands it out; empty for a collection.
std::vector<char> FontFileOf(const std::wstring& family)
{
    std::vector<char> bytes;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HFONT font = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, family.c_str());
    HGDIOBJ previous = ::SelectObject(dc, font);
    // Table 0 at offset 0 means the whole file, and a null buffer asks for its size first.
    // GDI_ERROR is 0xFFFFFFFF and would otherwise be taken for an enormous size; 12 bytes is the
    // length of the header alone.
    const DWORD size = ::GetFontData(dc, 0, 0, nullptr, 0);
    if (size != GDI_ERROR && size > 12) {
        bytes.resize(size);
        if (::GetFontData(dc, 0, 0, bytes.data(), size) != size)
            bytes.clear();
    }
    ::SelectObject(dc, previous);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    return bytes;
}

// Font files store numbers with the high byte first: 00 00 01 2C is 300. The cast through u8 keeps
// a byte of 0x80 or more from spreading its sign over the upper bits. Nothing is checked here, so
// the caller makes sure that four bytes follow the position.
u32 BigEndian32(const std::vector<char>& bytes, size_t at)
{
    auto b = [&](size_t i) { return u32(u8(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Marks the font as one for Japanese text (bit 17 of ulCodePageRange1 in its OS/2
// table, code page 932): Windows then lists a vertical form of its family, named
// with a leading "@", as it does for every CJK font.
bool MarkForJapanese(std::vector<char>& font)
{
    if (font.size() < 12)
        return false;
    // The table count sits at offset 4, and the directory starts at 12 with 16 bytes a table: tag,
    // checksum, offset, length. The third record, i = 2, starts at 44, with its offset field at 52
    // and its length at 56. The loop condition keeps the whole record inside the file before it is
    // read.
    const u32 tables = u32(u8(font[4])) << 8 | u8(font[5]);
    for (u32 i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        const size_t record = 12 + 16 * i;
        if (std::memcmp(font.data() + record, "OS/2", 4) != 0)
            continue;
        const size_t table = BigEndian32(font, record + 8);
        const size_t length = BigEndian32(font, record + 12);
        // The code page field takes bytes 78 to 81 of the table, so 82 bytes have to be there. The
        // oldest form of the table ends before it, and such a font is refused.
        if (length < 82 || table + 82 > font.size())
            return false;
        // With the high byte first, byte 78 holds bits 31 to 24 and byte 79 bits 23 to 16, so bit
        // 17 is 0x02 in byte 79. The other code pages the font claims stay set.
        font[table + 79] = char(u8(font[table + 79]) | 0x02);
        return true;
    }
    return false;
}

TEST_F(Win32UiTest, PostedEventsComeThroughTheLoopInOrderAndTheirPayloadsAreDeleted)
{
    int deleted = 0;
    std::vector<EventType> delivered;
    app->AddHandler(new FunctionHandler([&](EventType type, Event* payload) {
                        // The application hears events of its own as well; letting them pass keeps
                        // them out of the recorded order.
                        if (type < 500 || type > 510)
                            return false;
                        delivered.push_back(type);
                        EXPECT_NE(payload, nullptr);
                        // Quitting from the last event's handler means that Run can return only
                        // after all three have come through, and its answer is the 0 given here.
                        if (type == 503)
                            ::PostQuitMessage(0);
                        return true;
                    }),
                    true);
    app->PostEvent(501, new CountedEvent(deleted), 2);
    app->PostEvent(502, new CountedEvent(deleted), 2);
    app->PostEvent(503, new CountedEvent(deleted), 2);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(delivered, std::vector<EventType>({501, 502, 503}));
    // The handler took each event by answering true, and the payloads are deleted all the same:
    // ownership passed to the queue with PostEvent.
    EXPECT_EQ(deleted, 3);
}

TEST_F(Win32UiTest, NothingPostedIsLostOrLeakedWhenItsWindowOrTheApplicationGoesFirst)
{
    int deleted = 0;
    Window* window = ShownMain();
    Panel* panel = new Panel(20, window);
    window->Add(panel, nullptr);
    int delivered = 0;
    // The increment runs only for type 505 and makes the expression true, so the handler counts
    // that event and takes it.
    panel->AddHandler(new FunctionHandler([&](EventType type, Event*) { return type == 505 && ++delivered; }), true);
    // Three events wait, one for the window and two for its child, and nothing is pumped before
    // the window is deleted. Its destruction therefore has to clear the queue of both.
    window->PostEvent(504, new CountedEvent(deleted), 2);
    panel->PostEvent(505, new CountedEvent(deleted), 2);
    panel->PostEvent(505, new CountedEvent(deleted), 2);
    delete window;
    EXPECT_EQ(deleted, 3) << "the payloads of a window that went are deleted with it";
    // A message still queued for a destroyed window would show itself here, as a delivery into a
    // deleted handler.
    Win32PumpUntilIdle();
    EXPECT_EQ(delivered, 0);

    app->PostEvent(506, new CountedEvent(deleted), 2);
    // Ending the application early leaves the fixture's pointer empty, and TearDown's own reset
    // then does nothing. The count goes from 3 to 4.
    app.reset();
    EXPECT_EQ(deleted, 4) << "what the application never got is deleted at its end";
}

TEST_F(Win32UiTest, ADialogResultQueuedForAWindowThatGoesDoesNotLeaveTheDialogCounted)
{
    Window* owner = ShownMain();
    FrameworkDialog* dialog = new FrameworkDialog(901, owner);
    dialog->SetVisible(true);
    ASSERT_EQ(OpenDialogCount(), 1);
    // End queues the result for the owner instead of delivering it. The owner goes before any
    // pump, so the result finds nobody, and the dialog, which the test does not delete, has to go
    // with it.
    dialog->End(CmdOk);
    delete owner;
    EXPECT_EQ(OpenDialogCount(), 0) << "the undelivered result deleted its dialog";
}

// At file level because a timer procedure is given no pointer of its caller's.
bool s_watchdogFired = false;

void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    s_watchdogFired = true;
    ::PostQuitMessage(99);
}

// Runs the application's loop; false when it had not ended by itself within the
// bound (a watchdog ended it then).
bool LoopEndsWithin(Application& application, UINT bound = 5000)
{
    s_watchdogFired = false;
    // With no window the system picks the timer's id, so the returned value is the one to kill.
    // The tick is dispatched by the loop under test itself, so it can end a loop that idles but
    // not a handler that does not return.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, bound, Watchdog);
    application.Run();
    ::KillTimer(nullptr, timer);
    return !s_watchdogFired;
}

// What the system's task ending does: WM_CLOSE posted to every top-level window
// of the program, hidden ones included.
void PostCloseToEveryTopLevelWindow()
{
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            return TRUE;
        },
        0);
}

TEST_F(Win32UiTest, AQuitWaitingInTheQueueOutlivesEveryDrain)
{
    Window* window = ShownMain();
    Panel* panel = new Panel(25, window);
    window->Add(panel, nullptr);
    int deleted = 0;
    // PeekMessage hands out WM_QUIT whatever message range it is asked for, so a drain looking for
    // posted events can pick up the quit as well. Were it lost there, the application's loop would
    // not end.
    panel->PostEvent(507, new CountedEvent(deleted), 2);
    ::PostQuitMessage(7);
    // The panel's event goes in the first of the three drains; the others find nothing of it and
    // still have to leave the quit alone. The null window drains for the whole thread.
    Win32DrainPostedEvents(Win32HandleOf(*panel));
    Win32DrainPostedEvents(Win32HandleOf(*window));
    Win32DrainPostedEvents(nullptr);
    EXPECT_EQ(deleted, 1);
    int code = 0;
    EXPECT_TRUE(Win32QuitQueued(&code)) << "draining posted events leaves the quit where it was";
    EXPECT_EQ(code, 7);
    // A window destroyed after the quit drains its own events on the way.
    delete window;
    // Set back to 0 so that the second look cannot pass on the value read by the first.
    code = 0;
    EXPECT_TRUE(Win32QuitQueued(&code));
    EXPECT_EQ(code, 7);
}

TEST_F(Win32UiTest, TheHiddenWindowOutlivesACloseFromOutside)
{
    Win32ApplicationPeer* peer = Win32ApplicationPeer::Current();
    ASSERT_NE(peer, nullptr);
    // Posted events for the application come through this window. If a close from outside
    // destroyed it, the program would go on running and hear nothing more.
    HWND hidden = peer->HiddenWindow();
    ::SendMessageW(hidden, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(hidden));
    int delivered = 0;
    app->AddHandler(new FunctionHandler([&](EventType type, Event*) { return type == 508 && ++delivered; }), true);
    // No payload is needed; the handler looks at the type alone.
    app->PostEvent(508, nullptr, 2);
    Win32PumpUntilIdle();
    EXPECT_EQ(delivered, 1) << "events posted to the application still arrive";
}

TEST_F(Win32UiTest, TheLoopEndsWhenTheLastWindowIsClosedFromOutside)
{
    struct Case {
        const char* name;
        bool dialog;  // a dialog shows over the first window
    };
    // Both cases run under the same application, which must be able to run its loop a second time
    // after it has ended once.
    for (const Case& c : {Case{"two windows", false}, Case{"a dialog over one of them", true}}) {
        SCOPED_TRACE(c.name);
        // The windows are not deleted here: the closes posted below are what ends them, and the
        // count of zero afterwards confirms it.
        Window* first = ShownMain();
        ShownMain();
        if (c.dialog) {
            // The dialog disables its owner while it shows. The close reaches the owner all the
            // same, since a disabled window is kept from user input and not from posted messages.
            FrameworkDialog* dialog = new FrameworkDialog(904, first);
            dialog->SetBounds(Rect(0, 0, 200, 100));
            dialog->SetVisible(true);
            Win32PumpUntilIdle();
        }
        PostCloseToEveryTopLevelWindow();
        EXPECT_TRUE(LoopEndsWithin(*app));
        EXPECT_EQ(app->Windows()->Count(), 0);
        EXPECT_EQ(OpenDialogCount(), 0);
        Win32PumpUntilIdle();
        // A quit still queued would end the next case's loop before its closes had been handled.
        Win32ResetQueue();
    }
}

// A user closes one window through the close box, Alt+F4 or the window menu, all
// SC_CLOSE; a bare WM_CLOSE (posted, or sent from another thread or process) is
// the system or a tool asking the program to end, and the program quits as on
// Exit, whichever window was asked.
TEST_F(Win32UiTest, ACloseByHandClosesItsWindowAndACloseFromOutsideQuits)
{
    enum class Ask { SystemCommandSent, SystemCommandPosted, ClosePosted, CloseSentFromAnotherThread };
    struct Case {
        const char* name;
        Ask ask;
        bool quits;
    };
    const Case cases[] = {
        {"SC_CLOSE, as the close box sends it", Ask::SystemCommandSent, false},
        {"SC_CLOSE posted, as the taskbar's Close does", Ask::SystemCommandPosted, false},
        {"WM_CLOSE posted, as taskkill does", Ask::ClosePosted, true},
        {"WM_CLOSE sent from another thread", Ask::CloseSentFromAnotherThread, true},
    };
    // The windows open at each quit request.
    std::vector<int> quitRequests;
    app->AddHandler(new FunctionHandler([&](EventType type, Event*) {
                        // The number of windows is taken at the moment of the request, which tells
                        // a request made up front from one made after the last window had gone.
                        // Answering false leaves the request to its ordinary handling.
                        if (type == EventQuitRequest)
                            quitRequests.push_back(app->Windows()->Count());
                        return false;
                    }),
                    true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quitRequests.clear();
        Window* asked = ShownMain();
        Window* other = ShownMain();
        HWND askedWindow = Win32HandleOf(*asked);
        HWND otherWindow = Win32HandleOf(*other);
        HANDLE sender = nullptr;
        switch (c.ask) {
        case Ask::SystemCommandSent:
            ::SendMessageW(askedWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Ask::SystemCommandPosted:
            ::PostMessageW(askedWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case Ask::ClosePosted:
            ::PostMessageW(askedWindow, WM_CLOSE, 0, 0);
            break;
        // A message sent across threads is taken only while the receiving thread looks at its
        // queue, and the sender is blocked until it is answered.
        case Ask::CloseSentFromAnotherThread:
            // The send is taken while the loop below waits for messages.
            sender = ::CreateThread(
                nullptr, 0,
                [](void* window) -> DWORD {
                    ::SendMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0);
                    return 0;
                },
                askedWindow, 0, nullptr);
            ASSERT_NE(sender, nullptr);
            break;
        }
        if (c.quits) {
            EXPECT_TRUE(LoopEndsWithin(*app));
            if (sender) {
                // Waited for after the loop, not before: this thread has to pump for the send to
                // be answered, so waiting first would block both threads.
                EXPECT_EQ(::WaitForSingleObject(sender, 5000), WAIT_OBJECT_0);
                ::CloseHandle(sender);
                sender = nullptr;
            }
            // The first request comes while both windows are open, hence 2. As they close, the end
            // of the last one asks again with none left, hence 0.
            EXPECT_EQ(quitRequests, (std::vector<int>{2, 0}))
                << "asked once with both windows open, as Exit asks, then once more as the last went";
            EXPECT_EQ(app->Windows()->Count(), 0) << "every window closed";
        } else {
            Win32PumpUntilIdle();
            EXPECT_TRUE(quitRequests.empty());
            EXPECT_FALSE(::IsWindow(askedWindow)) << "the window closed";
            EXPECT_TRUE(::IsWindow(otherWindow)) << "the other window stayed";
            // The asked window has already deleted itself, so the other one is all that is left to
            // free.
            delete other;
        }
        Win32PumpUntilIdle();
        Win32ResetQueue();
    }
}

// The starting values of -1 cannot be real counts, so a field nobody filled in shows up as such.
struct SessionEndSeen {
    int calls = 0;
    int windowsLeft = -1;
    int quits = -1;
    DWORD at = 0;
};
// The handler gets a single pointer, which is used for the application, so its findings are kept
// at file level.
SessionEndSeen s_sessionEnd;

// Called by the application peer when it finishes the program. The counts are taken at that
// moment, because afterwards it could no longer be told whether the windows had closed before the
// program was finished or after.
void RecordSessionEnd(void* application)
{
    ++s_sessionEnd.calls;
    s_sessionEnd.windowsLeft = static_cast<Application*>(application)->Windows()->Count();
    s_sessionEnd.quits = Win32ApplicationPeer::AllowedQuits();
    s_sessionEnd.at = ::GetTickCount();
}

// Windows may end the process as soon as the end of the session is answered: by
// then the program has quit as on Exit, each window closed through its own close
// handling (where a reader window saves its book's state), and been finished.
TEST_F(Win32UiTest, TheEndOfTheSessionQuitsAsExitDoesBeforeItIsAnswered)
{
    Window* first = ShownMain();
    // Never shown: under Wine without a window manager each hide of a shown
    // window waits two seconds for it, which would eat the time allowed.
    Window* second = new Window(Description("Orra UI Test", kWindowMain));
    int closings = 0;
    // The sum of 2 asked for later can come only from both windows going through their own close
    // event, as each handler counts and lets the event pass.
    for (Window* window : {first, second})
        window->AddHandler(new FunctionHandler([&](EventType type, Event*) {
                               closings += type == EventCloseWindow;
                               return false;
                           }),
                           true);
    int quitRequests = 0;
    app->AddHandler(new FunctionHandler([&](EventType type, Event*) {
                        quitRequests += type == EventQuitRequest;
                        return false;
                    }),
                    true);
    // The count of allowed quits is kept for the process, so what earlier tests left would add to
    // the 1 expected below.
    Win32ApplicationPeer::ClearQuits();
    s_sessionEnd = SessionEndSeen{};
    Win32ApplicationPeer::SetSessionEndHandler(RecordSessionEnd, app.get());
    HWND hidden = Win32ApplicationPeer::Current()->HiddenWindow();
    HWND top = Win32HandleOf(*first);
    // Windows asks its top-level windows first and then tells them the outcome. TRUE agrees to the
    // end; WM_ENDSESSION with FALSE, sent next, means that the session goes on after all, for
    // instance because another program refused.
    EXPECT_EQ(::SendMessageW(hidden, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(::SendMessageW(top, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    ::SendMessageW(top, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_EQ(app->Windows()->Count(), 2) << "an end called off changes nothing";
    EXPECT_EQ(s_sessionEnd.calls, 0);

    const DWORD start = ::GetTickCount();
    ::SendMessageW(top, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    // Nothing was pumped since the message was sent, so the closing, the quit and the handler all
    // ran inside the SendMessage call.
    EXPECT_EQ(s_sessionEnd.calls, 1);
    // Finishing before the bound shows that the wait stopped when the quit came. Running out of
    // time would finish the program too, but later.
    EXPECT_LT(s_sessionEnd.at - start, Win32ApplicationPeer::kSessionEndBound) << "the quit ended the wait";
    EXPECT_EQ(s_sessionEnd.windowsLeft, 0) << "every window had closed when the program was finished";
    EXPECT_EQ(s_sessionEnd.quits, 1);
    EXPECT_EQ(closings, 2);
    EXPECT_GE(quitRequests, 1) << "the quit of an Exit";
    ::SendMessageW(hidden, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(s_sessionEnd.calls, 1) << "the other windows hear of it too, and it runs once";
    EXPECT_TRUE(Win32QuitQueued()) << "the loop ends as well";
    // The handler holds a pointer to the application, which TearDown is about to destroy.
    Win32ApplicationPeer::SetSessionEndHandler(nullptr, nullptr);
}

TEST_F(Win32UiTest, AWindowThatWillNotCloseDoesNotHoldTheEndOfTheSessionBeyondItsTime)
{
    Window* stubborn = ShownMain();
    // Answering true takes the close event, so the window stays open through the whole wait.
    stubborn->AddHandler(new FunctionHandler([](EventType type, Event*) { return type == EventCloseWindow; }), true);
    s_sessionEnd = SessionEndSeen{};
    Win32ApplicationPeer::SetSessionEndHandler(RecordSessionEnd, app.get());
    const DWORD start = ::GetTickCount();
    ::SendMessageW(Win32HandleOf(*stubborn), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    Win32ApplicationPeer::SetSessionEndHandler(nullptr, nullptr);
    EXPECT_EQ(s_sessionEnd.calls, 1) << "the program is finished all the same";
    EXPECT_EQ(s_sessionEnd.windowsLeft, 1);
    // The tick count moves in steps of several milliseconds, so the lower limit allows 100 ms of
    // slack.
    EXPECT_GE(s_sessionEnd.at - start, Win32ApplicationPeer::kSessionEndBound - 100);
    EXPECT_LT(s_sessionEnd.at - start, 5000u) << "within the time Windows waits";
    // It refused to close and so did not delete itself.
    delete stubborn;
}

// A request as a second start of the program sends it: the data, its tag, and the
// window it comes from.
LRESULT SendOpenRequest(HWND receiver, WPARAM sender, ULONG_PTR tag, const std::u16string& units, DWORD bytes)
{
    // The size is given apart from the text, so that a test can state one that does not fit it.
    // WM_COPYDATA has to be sent, not posted, because the receiver may read the data only during
    // the call.
    COPYDATASTRUCT request{};
    request.dwData = tag;
    request.cbData = bytes;
    // Empty text goes as a null pointer. Together with a size of 8 that makes the row whose data
    // is said to be there and is not.
    request.lpData = units.empty() ? nullptr : const_cast<char16_t*>(units.data());
    return ::SendMessageW(receiver, WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&request));
}

LRESULT SendOpenRequest(HWND receiver, WPARAM sender, const std::u16string& units)
{
    // The well-formed request: the right tag, and two bytes for each UTF-16 unit.
    return SendOpenRequest(receiver, sender, kOpenRequestTag, units, DWORD(units.size() * 2));
}

TEST_F(Win32UiTest, BooksHandedOverByASecondStartOpenAsOneBatch)
{
    Window* window = ShownMain();
    HWND receiver = Win32HandleOf(*window);
    // Index and count place a book in its batch: two books handed over together arrive as 0 of 2
    // and 1 of 2.
    struct Opened {
        std::u16string path;
        int index;
        int count;
        bool operator==(const Opened& other) const
        {
            return path == other.path && index == other.index && count == other.count;
        }
    };
    std::vector<Opened> opened;
    app->AddHandler(new FunctionHandler([&](EventType type, Event* payload) {
                        if (type != EventOpenFile)
                            return false;
                        auto* open = static_cast<OpenBookEvent*>(payload);
                        String path;
                        // An event without a file leaves the path empty and is still recorded, so
                        // it fails the comparison instead of crashing the handler.
                        if (open->GetFile())
                            open->GetFile()->GetPath(path);
                        opened.push_back({std::u16string(reinterpret_cast<const char16_t*>(path.Data()), path.Length()),
                                          open->index, open->count});
                        return true;
                    }),
                    true);
    // A message-only window is enough to give the request a real sender. The rows further down
    // with 0 and 12345 show that the receiver looks at it.
    HWND senderWindow = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(senderWindow, nullptr);
    const WPARAM sender = reinterpret_cast<WPARAM>(senderWindow);

    // The length is given because the text has zeros inside it, and a plain literal would stop at
    // the first. The first path is 16 units and its zero, the second 22 and its zero: 17 + 23 = 40
    // units, sent as 80 bytes.
    const std::u16string two(u"C:\\Books\\One.zdb\0\\\\server\\share\\Two.zdb\0", 40);
    EXPECT_EQ(SendOpenRequest(receiver, sender, two), TRUE);
    Win32PumpUntilIdle();
    EXPECT_EQ(opened, (std::vector<Opened>{{u"C:\\Books\\One.zdb", 0, 2}, {u"\\\\server\\share\\Two.zdb", 1, 2}}));

    std::u16string tooMany;
    // The loop runs up to and including the limit, which makes one path too many. Nine units are
    // the eight of the path and its closing zero.
    for (u32 i = 0; i <= kOpenRequestMaxPaths; ++i)
        tooMany += std::u16string(u"C:\\a.zdb\0", 9);
    const std::u16string huge(kOpenRequestMaxBytes / 2 + 1, u'a');
    struct Bad {
        const char* name;
        WPARAM sender;
        ULONG_PTR tag;
        std::u16string units;
        DWORD bytes;
    };
    // The good request is 80 bytes long: 79 is an odd count, and 78 cuts off the last zero. In the
    // empty-path row a second zero follows the first path at once, which makes an entry of no
    // length.
    const Bad bad[] = {
        {"another tag", sender, kOpenRequestTag + 1, two, DWORD(two.size() * 2)},
        {"an odd count of bytes", sender, kOpenRequestTag, two, DWORD(two.size() * 2 - 1)},
        {"no zero at the end", sender, kOpenRequestTag, two, DWORD(two.size() * 2 - 2)},
        {"an empty path", sender, kOpenRequestTag, std::u16string(u"C:\\a.zdb\0\0", 10), 20},
        {"a relative path", sender, kOpenRequestTag, std::u16string(u"Books\\a.zdb\0", 12), 24},
        {"a path on no drive's root", sender, kOpenRequestTag, std::u16string(u"C:a.zdb\0", 8), 16},
        {"too many paths", sender, kOpenRequestTag, tooMany, DWORD(tooMany.size() * 2)},
        {"too many bytes", sender, kOpenRequestTag, huge, DWORD(huge.size() * 2)},
        {"data that says it is there but is not", sender, kOpenRequestTag, std::u16string(), 8},
        {"no sender", 0, kOpenRequestTag, two, DWORD(two.size() * 2)},
        {"a sender that is no window", 12345, kOpenRequestTag, two, DWORD(two.size() * 2)},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.name);
        opened.clear();
        EXPECT_EQ(SendOpenRequest(receiver, c.sender, c.tag, c.units, c.bytes), FALSE);
        // A refusal must also leave nothing behind in the queue, so the pump comes before the look
        // at what was opened.
        Win32PumpUntilIdle();
        EXPECT_TRUE(opened.empty());
    }

    // Without books the running program only comes forward.
    opened.clear();
    ::ShowWindow(receiver, SW_MINIMIZE);
    Win32PumpUntilIdle();
    // No text and a size of 0 is a valid request, unlike no text with a size of 8 above.
    EXPECT_EQ(SendOpenRequest(receiver, sender, std::u16string()), TRUE);
    Win32PumpUntilIdle();
    EXPECT_FALSE(::IsIconic(receiver));
    EXPECT_EQ(::GetForegroundWindow(), receiver);
    EXPECT_TRUE(opened.empty());

    FrameworkDialog* dialog = new FrameworkDialog(906, nullptr);
    EXPECT_EQ(SendOpenRequest(Win32HandleOf(*dialog), sender, two), FALSE) << "only main windows take books";
    EXPECT_EQ(SendOpenRequest(Win32ApplicationPeer::Current()->HiddenWindow(), sender, two), FALSE);
    delete dialog;
    ::DestroyWindow(senderWindow);
    delete window;
}

HWND s_boxOwner = nullptr;

// Stands in for the system's message box and answers OK at once. A real box would run its own loop
// and hold the test until somebody pressed a button.
int OwnerOfBox(HWND owner, const String&, const String&, UINT)
{
    s_boxOwner = owner;
    return IDOK;
}

TEST_F(Win32UiTest, AlertsAreOwnedByTheWindowOfTheirComponent)
{
    Window* window = ShownMain();
    Panel* panel = new Panel(20, window);
    window->Add(panel, nullptr);
    // The replacement holds for the whole process, so null puts the real box back at the end.
    Win32AlertPeer::SetMessageBoxForTesting(OwnerOfBox);
    const String text(u"Text");
    (new Alert(902, nullptr, &text, nullptr, 0, Alert::kButtonsOk, panel))->Show();
    EXPECT_EQ(s_boxOwner, Win32HandleOf(*window));
    (new Alert(903, nullptr, &text, nullptr, 0, Alert::kButtonsOk, nullptr))->Show();
    // The first alert left a window in the variable, so null here was written by the second one.
    EXPECT_EQ(s_boxOwner, nullptr) << "an alert for the application has no owner";
    Win32AlertPeer::SetMessageBoxForTesting(nullptr);
    delete window;
}

TEST_F(Win32UiTest, TimerIdsBecomeEventsForPanelsControlsAndWindows)
{
    Window* window = ShownMain();
    Panel* panel = new Panel(20, window);
    window->Add(panel, nullptr);
    PushButton* button = new PushButton(21, String(u"Tick"), window);
    window->Add(button, nullptr);
    Recorder* panelSeen = new Recorder;
    Recorder* buttonSeen = new Recorder;
    Recorder* windowSeen = new Recorder;
    panel->AddHandler(panelSeen, true);
    button->AddHandler(buttonSeen, true);
    window->AddHandler(windowSeen, true);
    // The third argument is the event type a tick arrives as, and the same number stops the timer
    // again. The types differ between the three components, so a tick that reached the wrong one
    // would not be counted.
    panel->StartTimer(1, 10, 77);
    button->StartTimer(1, 10, 78);
    window->StartTimer(1, 10, 79);
    // Two ticks from each are asked for, since a timer that fired once and stopped would pass with
    // one.
    EXPECT_TRUE(Win32PumpUntil([&] {
        return panelSeen->Count(77) >= 2 && buttonSeen->Count(78) >= 2 && windowSeen->Count(79) >= 2;
    }));
    panel->StopTimer(77);
    button->StopTimer(78);
    window->StopTimer(79);
    delete window;
}

TEST_F(Win32UiTest, HiddenPanelsDoNotTickAndATimerHandlerMayDeleteItsComponent)
{
    Window* window = ShownMain();
    Panel* hidden = new Panel(22, window);
    window->Add(hidden, nullptr);
    hidden->SetVisible(false);
    Panel* doomed = new Panel(23, window);
    window->Add(doomed, nullptr);
    Panel* other = new Panel(24, window);
    window->Add(other, nullptr);
    int hiddenTicks = 0;
    int otherTicks = 0;
    hidden->AddHandler(new FunctionHandler([&](EventType type, Event*) { return type == 80 && ++hiddenTicks; }), true);
    doomed->AddHandler(new FunctionHandler([&doomed, window](EventType type, Event*) {
                           if (type != 82)
                               return false;
                           // The panel owns this handler, so deleting the panel destroys the
                           // captures too. The pointer is copied to a local and the test's
                           // variable cleared first; after the delete nothing captured is used.
                           Panel* gone = doomed;
                           doomed = nullptr;
                           // The window lets go of the panel before it is deleted, so that it does
                           // not keep a pointer to it.
                           window->Remove(gone);
                           delete gone;
                           return true;
                       }),
                       true);
    other->AddHandler(new FunctionHandler([&](EventType type, Event*) { return type == 81 && ++otherTicks; }), true);
    hidden->StartTimer(1, 10, 80);
    doomed->StartTimer(1, 10, 82);
    other->StartTimer(1, 10, 81);
    EXPECT_TRUE(Win32PumpUntil([&] { return doomed == nullptr; }));
    // Counting starts after the deletion, which shows that the timers still run once a component
    // has gone in the middle of a tick.
    const int before = otherTicks;
    EXPECT_TRUE(Win32PumpUntil([&] { return otherTicks >= before + 3; })) << "the other panel ticks on";
    EXPECT_EQ(doomed, nullptr);
    // All three timers were started alike, so by now the hidden panel would have ticked several
    // times if it could.
    EXPECT_EQ(hiddenTicks, 0) << "a hidden panel's timer does not tick";
    delete window;
}

// A window on its way to the screen: laid out once at the size it shows at,
// drawn into the back buffer once, and on screen from it before the call returns,
// ahead of anything the layout or the draw posted (a book's look-ahead).
TEST_F(Win32UiTest, AShownWindowIsLaidOutDrawnAndCopiedToTheScreenOnce)
{
    constexpr EventType kAfterPaint = 520;
    class CountingWindow : public Window {
    public:
        explicit CountingWindow(const WindowDescription& description) : Window(description) {}
        void DoLayout() override
        {
            ++layouts;
            Window::DoLayout();
        }
        void Paint(Graphics& graphics) override
        {
            ++paints;
            Window::Paint(graphics);
            // Posted from inside the draw, as a view would ask for later work. The test uses it to
            // see whether showing the window runs the message loop on the way.
            PostEvent(kAfterPaint, nullptr, kPostNormal);
        }
        int layouts = 0;
        int paints = 0;
    };
    // Description makes the main window resize live and the palette not. The two may go through
    // different layout paths, and both have to end in a single layout.
    for (const u32 kind : {kWindowMain, kWindowPalette}) {
        SCOPED_TRACE(kind == kWindowMain ? "live resize" : "resized at the end of a drag");
        CountingWindow* window = new CountingWindow(Description("Orra Show Test", kind));
        Recorder recorder;
        // The recorder lives on the stack, so the window is told not to own it, and it is removed
        // before the window is deleted.
        window->AddHandler(&recorder, false);
        window->SetBounds(Rect(60, 60, 320, 240));
        window->SetVisible(true);
        HWND native = Win32HandleOf(*window);
        // Checked before any pump: the layout and the draw must both have happened inside
        // SetVisible.
        EXPECT_EQ(window->layouts, 1);
        EXPECT_EQ(window->paints, 1);
        EXPECT_FALSE(::GetUpdateRect(native, nullptr, FALSE)) << "copied to the screen already";
        // The event was posted by the draw and still waits, so the picture reached the screen
        // ahead of it.
        EXPECT_EQ(recorder.Count(kAfterPaint), 0);
        Win32PumpUntilIdle();
        EXPECT_GE(recorder.Count(kAfterPaint), 1);
        EXPECT_EQ(window->layouts, 1) << "nothing changed after the show";
        window->RemoveHandler(&recorder);
        delete window;
    }
}

TEST_F(Win32UiTest, PanelsAreCopiedToTheScreenFromTheBackBuffer)
{
    Window* window = ShownMain();
    ColourPanel* red = new ColourPanel(20, window, 200, 0, 0);
    window->Add(red, nullptr);
    red->SetBounds(Rect(10, 20, 60, 40));
    ColourPanel* blue = new ColourPanel(21, red, 0, 0, 200);
    red->Add(blue, nullptr);
    // Bounds are relative to the parent: (30, 10) inside a panel at (10, 20) is (40, 30) in the
    // window. The point (5, 5) read from the red panel is therefore clear of the blue one, and (5,
    // 5) of the window is clear of both.
    blue->SetBounds(Rect(30, 10, 20, 20));
    // Three steps in this order: the tree is drawn into the back buffer, the window is marked as
    // out of date, and the update copies the buffer to the screen. An update before the draw would
    // copy the old picture.
    window->DrawTree();
    window->Invalidate();
    window->UpdateNow();
    Win32PumpUntilIdle();

    EXPECT_EQ(PixelAt(Win32HandleOf(*red), 5, 5), RGB(200, 0, 0));
    EXPECT_EQ(PixelAt(Win32HandleOf(*blue), 5, 5), RGB(0, 0, 200));
    EXPECT_EQ(PixelAt(Win32HandleOf(*window), 5, 5), RGB(224, 224, 224)) << "the window's own background";

    // A snapshot comes with a reference that the caller releases. It is asked of the window and of
    // a panel, since either can be the root of what is drawn.
    Image* shot = window->Snapshot();
    ASSERT_NE(shot, nullptr);
    shot->Release();
    Image* panelShot = red->Snapshot();
    ASSERT_NE(panelShot, nullptr);
    panelShot->Release();
    delete window;
}

TEST_F(Win32UiTest, AFrameworkDrawnPanelIsRepaintedOnScreenWhenItsEnabledStateChanges)
{
    // Green while enabled, grey while not, as the drawn controls show their state.
    class StatePanel : public Panel {
    public:
        StatePanel(int id, Component* parent) : Panel(id, parent) {}
        void Paint(Graphics& graphics) override
        {
            Size size;
            GetSize(size);
            graphics.SetColor(IsEnabled() ? Color(0, 160, 0) : Color(128, 128, 128));
            graphics.FillRect(Rect(0, 0, size.width, size.height));
        }
    };
    Window* window = ShownMain();
    StatePanel* panel = new StatePanel(22, window);
    window->Add(panel, nullptr);
    panel->SetBounds(Rect(10, 20, 60, 40));
    window->DrawTree();
    window->Invalidate();
    window->UpdateNow();
    Win32PumpUntilIdle();
    HWND native = Win32HandleOf(*panel);
    ASSERT_EQ(PixelAt(native, 5, 5), RGB(0, 160, 0));
    // Neither DrawTree nor Invalidate follows, so the colour can change only if SetEnabled has the
    // panel drawn again and copied out by itself.
    panel->SetEnabled(false);
    Win32PumpUntilIdle();
    EXPECT_EQ(PixelAt(native, 5, 5), RGB(128, 128, 128));
    panel->SetEnabled(true);
    Win32PumpUntilIdle();
    EXPECT_EQ(PixelAt(native, 5, 5), RGB(0, 160, 0));
    delete window;
}

TEST_F(Win32UiTest, AcceleratorTablesBelongToTopLevelWindowsAndTheirChildren)
{
    Window* window = ShownMain();
    Panel* panel = new Panel(20, window);
    window->Add(panel, nullptr);
    HWND top = Win32HandleOf(*window);
    HWND child = Win32HandleOf(*panel);
    // A key is its virtual key code with the modifier bits added, which lets one number stand for
    // the combination in the table.
    const int ctrlO = 'O' | Win32ApplicationPeer::kCtrlKey;
    Win32ApplicationPeer::AddAccelerator(child, ctrlO, 126);
    Win32ApplicationPeer::AddAccelerator(top, VK_F3, 140);
    Win32ApplicationPeer::AddAccelerator(top, VK_F3 | Win32ApplicationPeer::kShiftKey, 141);
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(top, ctrlO), 126) << "a child's key joins its window's table";
    // The literals pin the encoding: VK_F3 is 0x72, and Shift adds 0x200 to make 0x272. Both keys
    // were registered with the top-level window and are found through its child.
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(child, 0x072), 140);
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(child, 0x272), 141);
    // 0 means that no command is bound to the key, so 0 cannot serve as a command id in these
    // tables.
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(top, 'P' | Win32ApplicationPeer::kCtrlKey), 0);

    // Ctrl+O typed into the panel reaches the window as the command, not as a key.
    Recorder* seen = new Recorder;
    window->AddHandler(seen, true);
    Recorder* panelSeen = new Recorder;
    panel->AddHandler(panelSeen, true);
    ASSERT_TRUE(Win32BringForward(top));
    // A panel that is not focusable hands the focus back, so this has to come before SetFocus.
    panel->SetFocusable(true);
    ::SetFocus(child);
    Win32PressKey('O', 2);
    EXPECT_EQ(seen->Count(EventCommand, 126), 1);
    // The accelerator used the key up before it was translated or dispatched. A count of 1 here
    // would mean that the panel saw it as well.
    EXPECT_EQ(panelSeen->Count(EventKey), 0);

    Win32ApplicationPeer::RemoveAcceleratorTable(top);
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(top, ctrlO), 0);
    delete window;
}

TEST_F(Win32UiTest, KeysInAPanelArriveOnceEach)
{
    Window* window = ShownMain();
    Panel* panel = new Panel(20, window);
    window->Add(panel, nullptr);
    panel->SetBounds(Rect(0, 0, 200, 200));
    Recorder* seen = new Recorder;
    panel->AddHandler(seen, true);
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    panel->SetFocusable(true);
    ::SetFocus(Win32HandleOf(*panel));
    ASSERT_EQ(::GetFocus(), Win32HandleOf(*panel));

    Win32PressKey(VK_LEFT);

    ASSERT_EQ(seen->Count(EventKey), 1) << "an unhandled arrow key is one event, not two";
    // The event carries the framework's own key code, 14, and not VK_LEFT, which is 37.
    EXPECT_EQ(seen->events.back().id, 14);

    seen->events.clear();
    // The letters are picked for their codes: a is 0x61 like numeric pad 1, ! is 0x21 like Page
    // Up, the full stop is 0x2E like Delete, p is 0x70 like F1 and ( is 0x28 like the down arrow.
    // A panel that took characters for virtual keys would lose or change them.
    Win32TypeText(L"a!.p(");
    ASSERT_EQ(seen->Count(EventKey), 5) << "characters whose codes equal virtual keys reach the owner too";
    std::u16string typed;
    for (const Seen& event : seen->events) {
        // For a typed character the key code is 0 and the character field holds the text; for the
        // arrow above it was the code that counted.
        EXPECT_EQ(event.id, 0);
        typed.push_back(static_cast<char16_t>(event.extra));
    }
    EXPECT_EQ(typed, u"a!.p(");
    delete window;
}

TEST_F(Win32UiTest, DialogKeysTraverseAndAnswerWithOkAndCancel)
{
    Window* dialog = new Window(Description("Orra UI Dialog", kWindowDialog));
    dialog->SetBounds(Rect(100, 100, 300, 200));
    // The order in which the controls are added is the order Tab follows: field, OK, Cancel, and
    // round again.
    TextField* field = new TextField(30, dialog);
    dialog->Add(field, nullptr);
    field->SetBounds(Rect(10, 10, 150, 24));
    field->SetText(String(u"0123456789"));
    PushButton* ok = new PushButton(CmdOk, String(u"OK"), dialog);
    dialog->Add(ok, nullptr);
    ok->SetBounds(Rect(10, 50, 80, 24));
    ok->SetDefault();
    PushButton* cancel = new PushButton(CmdCancel, String(u"Cancel"), dialog);
    dialog->Add(cancel, nullptr);
    cancel->SetBounds(Rect(100, 50, 80, 24));
    Recorder* seen = new Recorder;
    dialog->AddHandler(seen, true);
    dialog->SetVisible(true);
    Win32PumpUntilIdle();
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*dialog)));
    HWND fieldWindow = Win32HandleOf(*field);
    HWND okWindow = Win32HandleOf(*ok);
    HWND cancelWindow = Win32HandleOf(*cancel);
    ::SetFocus(fieldWindow);

    // The low four bits of a button's style hold its type. They are compared as a number, since
    // the types are values and not separate flags.
    auto isDefault = [](HWND button) { return (::GetWindowLongW(button, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON; };
    Win32PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), okWindow);
    Win32PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), cancelWindow);
    EXPECT_TRUE(isDefault(cancelWindow)) << "a push button reached by Tab shows as the default";
    EXPECT_FALSE(isDefault(okWindow));
    Win32PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), fieldWindow) << "Tab in the last stop wraps to the first";
    EXPECT_TRUE(isDefault(okWindow)) << "OK is the default again away from the buttons";
    int selection[2] = {-1, -1};
    field->GetSelection(&selection[0], &selection[1]);
    EXPECT_EQ(selection[0], 0);
    // The field holds ten characters, so a selection from 0 to 10 covers them all.
    EXPECT_EQ(selection[1], 10) << "a text field reached by Tab has its text selected";
    Win32PressKey(VK_TAB, 1);
    EXPECT_EQ(::GetFocus(), cancelWindow) << "Shift+Tab in the first stop wraps to the last";

    ::SetFocus(fieldWindow);
    seen->events.clear();
    Win32PressKey(VK_RETURN);
    // The focus is in the text field, so Enter runs the command of a button that does not have the
    // focus.
    EXPECT_EQ(seen->Count(EventCommand, CmdOk), 1);
    Win32PressKey(VK_ESCAPE);
    EXPECT_EQ(seen->Count(EventCommand, CmdCancel), 1);
    String text;
    field->GetText(text);
    // Tab, Enter and Escape have character codes too. Any of them let through to the field would
    // have replaced the selected text.
    EXPECT_EQ(std::u16string(text.Data(), text.Length()), u"0123456789") << "no key became a character";
    delete dialog;
}

TEST_F(Win32UiTest, AltWithAnAccessKeyReachesTheLabelledFieldAndClicksTheMarkedButtons)
{
    Window* dialog = new Window(Description("Orra UI Dialog", kWindowDialog));
    dialog->SetBounds(Rect(100, 100, 360, 200));
    // Two rows of a label and its field, each row a panel, as the dialogs have them.
    TextField* fields[2] = {};
    const char16_t* labels[2] = {u"&Name:", u"Created &By:"};
    for (int i = 0; i < 2; ++i) {
        // Label and field share a panel, so the search for the field that follows a label has to
        // work inside the row and not across the dialog.
        TransparentPanel* row = new TransparentPanel(40, dialog);
        dialog->Add(row, nullptr);
        row->SetBounds(Rect(10, 10 + 30 * i, 320, 26));
        Label* label = new Label(41, String(labels[i]), row);
        row->Add(label, nullptr);
        label->SetBounds(Rect(0, 4, 90, 18));
        fields[i] = new TextField(42 + i, row);
        row->Add(fields[i], nullptr);
        fields[i]->SetBounds(Rect(100, 0, 200, 24));
        fields[i]->SetText(String(u"words"));
    }
    CheckBox* box = new CheckBox(50, String(u"Match &whole word"), dialog);
    dialog->Add(box, nullptr);
    box->SetBounds(Rect(10, 80, 200, 22));
    PushButton* apply = new PushButton(51, String(u"&Apply"), dialog);
    dialog->Add(apply, nullptr);
    apply->SetBounds(Rect(10, 120, 80, 24));
    Recorder* seen = new Recorder;
    dialog->AddHandler(seen, true);
    dialog->SetVisible(true);
    Win32PumpUntilIdle();
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*dialog)));
    ::SetFocus(Win32HandleOf(*apply));

    // The focus starts on the button below both rows. Reaching the second field first and the
    // first one afterwards shows that the letter decides, not the place the focus was in.
    Win32PressKey('B', 0x10);
    EXPECT_EQ(::GetFocus(), Win32HandleOf(*fields[1])) << "a label hands its key to the field after it";
    int selection[2] = {-1, -1};
    fields[1]->GetSelection(&selection[0], &selection[1]);
    // The difference of 5 is the length of "words".
    EXPECT_EQ(selection[1] - selection[0], 5) << "the field shows its text selected, as Tab leaves it";
    Win32PressKey('N', 0x10);
    EXPECT_EQ(::GetFocus(), Win32HandleOf(*fields[0]));
    String text;
    fields[0]->GetText(text);
    EXPECT_EQ(std::u16string(text.Data(), text.Length()), u"words") << "Alt+letter typed nothing";

    seen->events.clear();
    Win32PressKey('W', 0x10);
    // The native state is read as well as the command, because a command alone would not show that
    // the box had been ticked.
    EXPECT_EQ(::SendMessageW(Win32HandleOf(*box), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(seen->Count(EventCommand, 50), 1) << "the check box's click is a command";
    Win32PressKey('A', 0x10);
    EXPECT_EQ(seen->Count(EventCommand, 51), 1);
    // A letter no control marks does nothing, and the underlined letters are drawn
    // without their mark.
    Win32PressKey('Q', 0x10);
    // Without an id every command counts: one from the check box and one from Apply since the list
    // was cleared, and none from Q.
    EXPECT_EQ(seen->Count(EventCommand), 2);
    Size size;
    box->GetPreferredSize(size);
    Size plain;
    // The same caption without its "&" gives the width to compare with; measuring the mark as a
    // character would make the first box wider.
    CheckBox* unmarked = new CheckBox(52, String(u"Match whole word"), dialog);
    dialog->Add(unmarked, nullptr);
    unmarked->GetPreferredSize(plain);
    EXPECT_EQ(size.width, plain.width) << "the mark takes no room";
    delete dialog;
}

// Escape closes a window as its Cancel where it has one and, in a dialog or a tool
// window without one, as its OK, from whichever control has the focus or from the
// frame itself; a main window's Escape stays a key for its views.
TEST_F(Win32UiTest, EscapeIsCancelOrTheOnlyOkOfEveryDialogAndToolWindow)
{
    enum Focus { OnOk, OnField, OnOther, OnFrame };
    struct Case {
        const char* name;
        u32 kind;
        bool cancel;      // a Cancel button beside OK
        bool okEnabled;
        Focus focus;
        int command;      // what Escape runs; 0: it stays a key
    };
    const Case cases[] = {
        {"dialog with Cancel, from its field", kWindowDialog, true, true, OnField, CmdCancel},
        {"dialog with OK alone, from OK", kWindowDialog, false, true, OnOk, CmdOk},
        {"dialog with OK alone, from its field", kWindowDialog, false, true, OnField, CmdOk},
        {"dialog with OK alone, from its frame", kWindowDialog, false, true, OnFrame, CmdOk},
        {"tool window with Done and another button", kWindowPalette, false, true, OnOther, CmdOk},
        {"tool window with Cancel, from its frame", kWindowPalette, true, true, OnFrame, CmdCancel},
        {"dialog whose OK is disabled", kWindowDialog, false, false, OnField, 0},
        {"main window with an OK button", kWindowMain, false, true, OnField, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = new Window(Description("Orra UI Escape", c.kind));
        window->SetBounds(Rect(100, 100, 320, 120));
        TextField* field = new TextField(30, window);
        window->Add(field, nullptr);
        field->SetBounds(Rect(10, 10, 150, 24));
        PushButton* ok = new PushButton(CmdOk, String(u"OK"), window);
        window->Add(ok, nullptr);
        ok->SetBounds(Rect(10, 50, 80, 24));
        ok->SetEnabled(c.okEnabled);
        // The second button is Cancel, or an ordinary button that Escape has to pass over in
        // favour of OK.
        PushButton* other = new PushButton(c.cancel ? CmdCancel : 15, String(c.cancel ? u"Cancel" : u"Reset"), window);
        window->Add(other, nullptr);
        other->SetBounds(Rect(100, 50, 80, 24));
        Recorder* seen = new Recorder;
        window->AddHandler(seen, true);
        window->SetVisible(true);
        Win32PumpUntilIdle();
        HWND handle = Win32HandleOf(*window);
        ASSERT_TRUE(Win32BringForward(handle));
        HWND focus = c.focus == OnOk ? Win32HandleOf(*ok) : c.focus == OnField ? Win32HandleOf(*field)
                   : c.focus == OnOther ? Win32HandleOf(*other) : handle;
        ::SetFocus(focus);
        // The case depends on where the key arrives, so it stops here if the focus did not go
        // where the row says.
        ASSERT_EQ(::GetFocus(), focus);
        // Drops what showing and focusing recorded, so that the counts below belong to the one
        // key.
        seen->events.clear();
        Win32PressKey(VK_ESCAPE);
        EXPECT_EQ(seen->Count(EventCommand, CmdOk), c.command == CmdOk ? 1 : 0);
        EXPECT_EQ(seen->Count(EventCommand, CmdCancel), c.command == CmdCancel ? 1 : 0);
        // A control's Escape that runs a command is used up; the frame offers its
        // keys to the window first, and runs the command when no handler took it.
        EXPECT_EQ(seen->Count(EventKey, KeyEscape), c.command && c.focus != OnFrame ? 0 : 1);
        if (c.focus == OnFrame) {
            // The recorder lets the commands pass and nothing here acts on them, so the window is
            // still open for a second key.
            seen->events.clear();
            Win32PressKey(VK_RETURN);
            EXPECT_EQ(seen->Count(EventCommand, CmdOk), 1) << "Enter on the frame is OK, as in its controls";
        }
        delete window;
    }
}

// A colour swatch is reached by Tab like a native button, shows its focus mark,
// and Space or Enter on it presses it, not the dialog's OK.
TEST_F(Win32UiTest, AColourSwatchIsATabStopPressedBySpaceOrEnter)
{
    Window* dialog = new Window(Description("Orra UI Swatch", kWindowDialog));
    dialog->SetBounds(Rect(100, 100, 300, 120));
    PushButton* ok = new PushButton(CmdOk, String(u"OK"), dialog);
    dialog->Add(ok, nullptr);
    ok->SetBounds(Rect(10, 10, 80, 24));
    ok->SetDefault();
    constexpr int kSwatchId = 376;
    ColorButton* swatch = new ColorButton(kSwatchId, Color(255, 255, 0), dialog);
    dialog->Add(swatch, nullptr);
    swatch->SetBounds(Rect(10, 50, 64, 24));
    Recorder* seen = new Recorder;
    dialog->AddHandler(seen, true);
    dialog->SetVisible(true);
    Win32PumpUntilIdle();
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*dialog)));
    HWND swatchWindow = Win32HandleOf(*swatch);
    ::SetFocus(Win32HandleOf(*ok));
    // The point (3, 3) lies on the focus mark: yellow like the swatch without the focus, black
    // with it.
    EXPECT_EQ(PixelAt(swatchWindow, 3, 3), RGB(255, 255, 0)) << "no focus mark without the focus";
    Win32PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), swatchWindow) << "Tab reaches the swatch";
    // The mark is drawn by a later paint, so the pixel is waited for instead of read once.
    EXPECT_TRUE(Win32PumpUntil([&] { return PixelAt(swatchWindow, 3, 3) == RGB(0, 0, 0); }))
        << "the focus mark shows";
    const char* folder = std::getenv("ORRA_TEST_TMP");
    // Wine shows the Unix file system as drive Z:, so a folder /tmp/x becomes Z:/tmp/x. Without
    // the variable the picture goes to the current folder.
    const std::string shot = std::string(folder ? "Z:" : ".") + (folder ? folder : "") + "/win32-swatch-focused.png";
    EXPECT_TRUE(Win32WriteScreenshot(Win32HandleOf(*dialog), shot.c_str()));
    const struct {
        const char* name;
        WORD key;
    } presses[] = {{"Space", VK_SPACE}, {"Enter", VK_RETURN}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        seen->events.clear();
        Win32PressKey(press.key);
        EXPECT_EQ(seen->Count(EventCommand, kSwatchId), 1);
        // OK is the dialog's default button, and Enter would run it from a text field. On the
        // swatch the key belongs to the swatch.
        EXPECT_EQ(seen->Count(EventCommand, CmdOk), 0);
    }
    // The dialog has two stops, so Tab from the second comes round to the first.
    Win32PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), Win32HandleOf(*ok)) << "and Tab goes on from it";
    EXPECT_TRUE(Win32PumpUntil([&] { return PixelAt(swatchWindow, 3, 3) == RGB(255, 255, 0); }))
        << "the mark goes with the focus";
    delete dialog;
}

TEST_F(Win32UiTest, ATextFieldFilledAndSelectedBeforeItsLayoutShowsItsTextFromTheStart)
{
    // As a dialog fills its fields when it is made, before it is laid out: the
    // native field is still 50 pixels wide then, and a selection scrolls it.
    Window* dialog = new Window(Description("Orra UI Dialog", kWindowDialog));
    dialog->SetBounds(Rect(100, 100, 360, 120));
    // An end of -1 selects to the end of the text. The other rows have a bare caret at the start
    // and a selection that begins inside the text.
    struct Case {
        const char16_t* text;
        int start;
        int end;
    };
    const Case cases[] = {
        {u"Custom Copy", 0, -1},
        {u"Copie de Custom", 0, -1},
        {u"a quote of some thirty characters", 0, 0},
        {u"half selected", 5, 13},
    };
    std::vector<TextField*> fields;
    for (const Case& c : cases) {
        TextField* field = new TextField(60 + int(fields.size()), dialog);
        dialog->Add(field, nullptr);
        field->SetText(String(c.text));
        // Focus and selection are set while the fields are unplaced and the dialog is hidden. The
        // bounds given in the next loop have to undo the scrolling this causes.
        field->RequestFocus();
        field->SetSelection(c.start, c.end);
        fields.push_back(field);
    }
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetBounds(Rect(10, 10 + 26 * int(i), 300, 24));
    dialog->SetVisible(true);
    Win32PumpUntilIdle();
    for (size_t i = 0; i < fields.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        HWND native = Win32HandleOf(*fields[i]);
        // For a single-line edit control this message answers the index of the first visible
        // character, not a line number, so 0 means that the text shows from its start.
        EXPECT_EQ(::SendMessageW(native, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the first character shows";
        int selection[2] = {-1, -1};
        fields[i]->GetSelection(&selection[0], &selection[1]);
        const int length = int(std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(selection[0], c.start);
        // For "Custom Copy" the -1 becomes 11, its length; for "half selected" the selection stays
        // at 5 to 13.
        EXPECT_EQ(selection[1], c.end < 0 ? length : c.end) << "the selection stays";
    }
    delete dialog;
}

TEST_F(Win32UiTest, CtrlASelectsAllOfATextViewWithoutTypingIntoIt)
{
    Window* window = ShownMain();
    TextView* view = new TextView(33, window);
    window->Add(view, nullptr);
    view->SetBounds(Rect(10, 10, 200, 80));
    view->SetText(String(u"Some text"));
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    ::SetFocus(Win32HandleOf(*view));
    // Ctrl+A becomes the character U+0001 when it is translated, so the key has to be taken before
    // that happens.
    Win32PressKey('A', 2);
    int selection[2] = {-1, -1};
    view->GetSelection(&selection[0], &selection[1]);
    EXPECT_EQ(selection[0], 0);
    EXPECT_EQ(selection[1], 9);
    String text;
    view->GetText(text);
    EXPECT_EQ(std::u16string(text.Data(), text.Length()), u"Some text") << "no U+0001 lands in the text";
    delete window;
}

TEST_F(Win32UiTest, ADropDownTakesItsListWindowWithIt)
{
    Window* window = ShownMain();
    DropDownList* choices = new DropDownList(34, window);
    window->Add(choices, nullptr);
    // The list of a combo box is a window of its own outside the combo box's children, so
    // destroying the control does not take it along by itself. The combo box procedure destroys it
    // on seeing its own destruction, and a subclass that kept the message to itself would leave
    // the list behind.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(Win32HandleOf(*choices), &info));
    HWND list = info.hwndList;
    ASSERT_TRUE(::IsWindow(list));
    // The window gives the control up before the test deletes it, so that it is not deleted a
    // second time with the window.
    window->Remove(choices);
    delete choices;
    EXPECT_FALSE(::IsWindow(list)) << "the combo box's own procedure saw its destruction";
    delete window;
}

TEST_F(Win32UiTest, ARealClickFocusesTheButtonAndItsCommandGoesToIt)
{
    Window* window = ShownMain();
    TextField* field = new TextField(35, window);
    window->Add(field, nullptr);
    field->SetBounds(Rect(10, 10, 120, 24));
    PushButton* button = new PushButton(36, String(u"Go"), window);
    window->Add(button, nullptr);
    button->SetBounds(Rect(10, 50, 80, 26));
    button->SetEnabled(true);
    Recorder* onField = new Recorder;
    field->AddHandler(onField, true);
    Recorder* onButton = new Recorder;
    button->AddHandler(onButton, true);
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    // The field holds the focus first, so a command sent to the focused control instead of the
    // clicked one would be counted on the wrong recorder.
    field->RequestFocus();
    ASSERT_TRUE(field->HasFocus());
    Win32ClickWindow(Win32HandleOf(*button));
    EXPECT_TRUE(button->HasFocus());
    EXPECT_EQ(onButton->Count(EventCommand, 36), 1);
    EXPECT_EQ(onField->Count(EventCommand, 36), 0);

    // A click on a panel: press and release with the screen position, and a panel
    // that may not keep the focus hands it back.
    ColourPanel* panel = new ColourPanel(37, window, 0, 120, 0);
    window->Add(panel, nullptr);
    panel->SetBounds(Rect(150, 10, 100, 100));
    Recorder* onPanel = new Recorder;
    panel->AddHandler(onPanel, true);
    struct Press {
        int phase;
        int button;
        Point position;
    };
    std::vector<Press> presses;
    // A handler of its own, because the recorder leaves mouse events out. Moves are dropped, since
    // a simulated click begins by moving the pointer.
    panel->AddHandler(new FunctionHandler([&](EventType type, Event* payload) {
                          auto* mouse = dynamic_cast<MouseEvent*>(payload);
                          if (type == EventMouse && mouse && mouse->phase != MouseEvent::kMove)
                              presses.push_back({mouse->phase, mouse->button, mouse->position});
                          return false;
                      }),
                      true);
    Win32ClickWindow(Win32HandleOf(*panel));
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0].phase, MouseEvent::kPress);
    EXPECT_EQ(presses[1].phase, MouseEvent::kRelease);
    EXPECT_EQ(presses[0].button, MouseEvent::kLeftButton);
    RECT rect;
    ::GetWindowRect(Win32HandleOf(*panel), &rect);
    // Events carry the position on the screen. The click went to the middle of the panel's client
    // area, which is the middle of its window rectangle as well, as the panel has no border.
    EXPECT_EQ(presses[0].position.x, (rect.left + rect.right) / 2);
    EXPECT_EQ(presses[0].position.y, (rect.top + rect.bottom) / 2);
    EXPECT_TRUE(button->HasFocus()) << "the panel is not focusable";
    delete window;
}

TEST_F(Win32UiTest, AClickOnATransparentPanelOrASeparatorLeavesTheFocusInTheField)
{
    Window* window = ShownMain();
    TextField* field = new TextField(38, window);
    window->Add(field, nullptr);
    field->SetBounds(Rect(10, 10, 120, 24));
    TransparentPanel* strip = new TransparentPanel(39, window);
    window->Add(strip, nullptr);
    strip->SetBounds(Rect(10, 50, 200, 40));
    Separator* line = new Separator(40, window);
    window->Add(line, nullptr);
    line->SetBounds(Rect(10, 100, 200, 11));
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    field->RequestFocus();
    ASSERT_TRUE(field->HasFocus());
    // The peer's own record of where commands go is checked beside the native focus: the two could
    // part when a click gives the focus away and takes it back.
    Win32WindowPeer* peer = Win32WindowPeer::Of(*window);
    ASSERT_NE(peer, nullptr);
    // The casts give both pointers the common base type that the list needs.
    for (Component* clicked : {static_cast<Component*>(strip), static_cast<Component*>(line)}) {
        SCOPED_TRACE(clicked->GetId());
        Win32ClickWindow(Win32HandleOf(*clicked));
        EXPECT_TRUE(field->HasFocus());
        EXPECT_EQ(peer->FocusedTarget(), field) << "menu commands, the Edit menu among them, still reach the field";
    }
    // Real keys confirm what the focus checks say: the text arrives in the field after both
    // clicks.
    Win32TypeText(L"ab");
    String text;
    field->GetText(text);
    EXPECT_EQ(std::u16string(text.Data(), text.Length()), u"ab");
    delete window;
}

TEST_F(Win32UiTest, DisablingTheFocusedControlMovesTheFocusOn)
{
    Window* window = ShownMain();
    PushButton* first = new PushButton(31, String(u"First"), window);
    window->Add(first, nullptr);
    first->SetBounds(Rect(10, 10, 80, 24));
    PushButton* second = new PushButton(32, String(u"Second"), window);
    window->Add(second, nullptr);
    second->SetBounds(Rect(100, 10, 80, 24));
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    first->RequestFocus();
    EXPECT_TRUE(first->HasFocus());
    // Windows leaves the focus on a window that is disabled, and the keys would then go nowhere.
    // The framework has to pass it on, here to the next control that can take it.
    first->SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(Win32HandleOf(*first)));
    EXPECT_EQ(::GetFocus(), Win32HandleOf(*second));
    EXPECT_TRUE(second->HasFocus());
    delete window;
}

// A floating window (View Settings, Pen Colors) or a dialog (Find) that the user
// leaves for another window and comes back to has the keys go to the control
// they went to before, not nowhere. A dialog keeps the reader's own windows from
// being activated, so the window gone to is one of another program's.
TEST_F(Win32UiTest, AWindowActivatedAgainGivesTheKeysBackToItsLastControl)
{
    const struct {
        const char* name;
        int kind;
    } kinds[] = {{"floating window", kWindowPalette}, {"dialog", kWindowDialog}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Window* book = ShownMain();
        Window* floating = new Window(Description("Orra UI Floating", kind.kind));
        floating->SetBounds(Rect(460, 60, 260, 140));
        TextField* first = new TextField(30, floating);
        floating->Add(first, nullptr);
        first->SetBounds(Rect(10, 10, 150, 24));
        TextField* second = new TextField(31, floating);
        floating->Add(second, nullptr);
        second->SetBounds(Rect(10, 50, 150, 24));
        floating->SetVisible(true);
        Win32PumpUntilIdle();
        ASSERT_TRUE(Win32BringForward(Win32HandleOf(*floating)));
        // The second field is used because the first is where a window would put the focus if it
        // remembered nothing.
        second->RequestFocus();
        ASSERT_TRUE(second->HasFocus());

        // Made directly through Win32, so the application does not know it and a dialog does not
        // disable it. It stands in for another program's window.
        HWND other = ::CreateWindowExW(0, L"STATIC", L"Another program", WS_POPUP | WS_VISIBLE, 40, 500, 200, 100,
                                       nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(other, nullptr);
        for (int away = 0; away < 2; ++away) {
            SCOPED_TRACE(away);
            // The floating window is left once for the book and once for the foreign window. The
            // dialog is left for the foreign one both times, since it keeps the book disabled
            // while it shows.
            ASSERT_TRUE(Win32BringForward(away == 0 && kind.kind == kWindowPalette ? Win32HandleOf(*book) : other));
            EXPECT_FALSE(second->HasFocus());
            ASSERT_TRUE(Win32BringForward(Win32HandleOf(*floating)));
            EXPECT_EQ(::GetFocus(), Win32HandleOf(*second));
        }
        Win32TypeText(L"ab");
        String text;
        second->GetText(text);
        EXPECT_EQ(std::u16string(text.Data(), text.Length()), u"ab");
        // The first field must have stayed empty, or the keys went there on the way back.
        first->GetText(text);
        EXPECT_TRUE(text.IsEmpty());
        ::DestroyWindow(other);
        delete floating;
        delete book;
    }
}

TEST_F(Win32UiTest, NativeControlsKeepTheFramesTheyWereGiven)
{
    Window* window = ShownMain();
    DropDownList* choices = new DropDownList(40, window);
    window->Add(choices, nullptr);
    // To Windows the height of a drop-down includes its opened list, so the height asked for and
    // the native one are different things. GetBounds has to answer the 20 that was set.
    choices->SetBounds(Rect(10, 10, 120, 20));
    RECT native;
    ::GetWindowRect(Win32HandleOf(*choices), &native);
    Rect frame;
    choices->GetBounds(frame);
    EXPECT_EQ(frame.height, 20) << "a closed drop-down reports the height it was given";
    EXPECT_EQ(frame.y, 10);
    choices->SetBounds(Rect(10, 10, 120, 20));
    choices->GetBounds(frame);
    EXPECT_EQ(frame.height, 20) << "and keeps it over repeated moves";

    TextField* field = new TextField(41, window);
    window->Add(field, nullptr);
    // Three moves, to y = 40, 41 and 42. If the size were read back from inside the border and set
    // again, the field would lose the border's width at each of them.
    for (int i = 0; i < 3; ++i)
        field->SetBounds(Rect(10, 40 + i, 100, 24));
    field->GetBounds(frame);
    EXPECT_EQ(frame.width, 100) << "a bordered field does not shrink at every move";
    EXPECT_EQ(frame.height, 24);
    EXPECT_EQ(frame.y, 42);
    delete window;
}

TEST_F(Win32UiTest, PreferredSizesFollowTheMeasuredFont)
{
    Window* window = ShownMain();
    PushButton* ok = new PushButton(50, String(u"OK"), window);
    window->Add(ok, nullptr);
    Size size;
    ok->GetPreferredSize(size);
    EXPECT_EQ(size.width, 75) << "a push button with a short label is 75 wide";

    Label* label = new Label(51, String(u"Label"), window);
    window->Add(label, nullptr);
    label->SetColumns(10);
    label->SetSingleLine(false);
    label->GetPreferredSize(size);
    const int unit = label->UnitSize();
    // A unit of zero would make the products below zero and let an empty size pass.
    ASSERT_GT(unit, 0);
    // With 10 columns the expected width comes to 36 units.
    EXPECT_EQ(size.width, 3 * unit * 12);
    Size line;
    label->SetSingleLine(true);
    label->GetPreferredSize(line);
    EXPECT_EQ(size.height, 3 * line.height) << "a label with columns, not single-line, is three lines high";

    DropDownList* choices = new DropDownList(52, window);
    window->Add(choices, nullptr);
    choices->AddItem(String(u"An item of forty-five characters, long enough"));
    choices->GetPreferredSize(size);
    // The text is longer than 30 characters, so its real length does not enter: the width is 80
    // units, as it would be for any longer item.
    EXPECT_EQ(size.width, 2 * choices->UnitSize() * 40) << "the longest item counts up to 30 characters";
    EXPECT_EQ(size.height, ::GetSystemMetrics(SM_CYMENU) + 1);
    delete window;
}

TEST_F(Win32UiTest, ListsAndDropDownsReportSelections)
{
    Window* window = ShownMain();
    ListBox* list = new ListBox(60, window);
    window->Add(list, nullptr);
    list->SetBounds(Rect(10, 10, 150, 100));
    list->AddItem(String(u"One"));
    list->AddItem(String(u"Two"));
    list->EndAdding();
    Recorder* seen = new Recorder;
    list->AddHandler(seen, true);
    // Windows sends no notification for a selection set by the program. The list box's command is
    // therefore the framework's own, and the drop-down below has none.
    list->SetSelectedIndex(1);
    ASSERT_EQ(seen->Count(EventCommand, 60), 1) << "a list box reports a selection set by the program at once";
    EXPECT_EQ(list->GetSelectedIndex(), 1);

    DropDownList* choices = new DropDownList(61, window);
    window->Add(choices, nullptr);
    choices->AddItem(String(u"Alpha"));
    choices->AddItem(String(u"A much longer item than sixty-one characters, to see it come back whole"));
    Recorder* choicesSeen = new Recorder;
    choices->AddHandler(choicesSeen, true);
    choices->SetSelectedIndex(1);
    EXPECT_EQ(choicesSeen->Count(EventCommand), 0) << "a drop-down does not";
    String text;
    ControlProperty(*choices, kPropertyGetSelectedText, &text);
    EXPECT_EQ(std::u16string(text.Data(), text.Length()),
              u"A much longer item than sixty-one characters, to see it come back whole");

    FontList* fonts = new FontList(62, String(u"Tahoma"), window);
    window->Add(fonts, nullptr);
    EXPECT_GT(::SendMessageW(Win32HandleOf(*fonts), CB_GETCOUNT, 0, 0), 0) << "a font list is filled when made";

    // A real double click on the first row: the first click's selection, then the
    // double click, then a single report again.
    seen->events.clear();
    HWND listWindow = Win32HandleOf(*list);
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    RECT row;
    ::SendMessageW(listWindow, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    Win32ClickAt(listWindow, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
    Win32ClickAt(listWindow, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
    // The first click reports a selection with 0. The second brings the double click, 1, and after
    // it a selection with 0 again, so the list holds 0, 1, 0.
    ASSERT_EQ(seen->events.size(), 3u);
    EXPECT_EQ(seen->events[0].extra, 0);
    EXPECT_EQ(seen->events[1].extra, 1);
    EXPECT_EQ(seen->events[2].extra, 0);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    delete window;
}

TEST_F(Win32UiTest, AFontListLeavesOutTheVerticalFormsOfFamilies)
{
    const std::wstring family = SomeTrueTypeFamily();
    ASSERT_FALSE(family.empty());
    std::vector<char> font = FontFileOf(family);
    // Fails for a font collection, whose bytes come back empty, and for a font without the table,
    // so the rest runs on a changed font.
    ASSERT_TRUE(MarkForJapanese(font)) << "a single TrueType file with an OS/2 table";
    wchar_t folder[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring path = std::wstring(folder) + L"orra-vertical-forms.ttf";
    {
        std::FILE* out = ::_wfopen(path.c_str(), L"wb");
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::fwrite(font.data(), 1, font.size(), out), font.size());
        std::fclose(out);
    }
    // FR_PRIVATE keeps the font to this process and off the system's list. The installed family of
    // the same name stays beside it.
    ASSERT_GT(::AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 0);
    const std::wstring vertical = L"@" + family;
    // The callback gets one parameter, so the name to look for and the answer travel together.
    struct Seen {
        const std::wstring* name;
        bool found;
    } seen{&vertical, false};
    HDC dc = ::GetDC(nullptr);
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(
        dc, &query,
        [](const LOGFONTW* logFont, const TEXTMETRICW*, DWORD, LPARAM parameter) -> int {
            auto& s = *reinterpret_cast<Seen*>(parameter);
            s.found = s.found || *s.name == logFont->lfFaceName;
            return 1;
        },
        reinterpret_cast<LPARAM>(&seen), 0);
    ::ReleaseDC(nullptr, dc);
    // The proof that the test can fail: if Windows listed no "@" form, a font list without one
    // would show nothing.
    EXPECT_TRUE(seen.found) << "the platform lists the vertical form";

    Window* window = ShownMain();
    FontList* fonts = new FontList(63, String(u"Tahoma"), window);
    window->Add(fonts, nullptr);
    HWND combo = Win32HandleOf(*fonts);
    const int count = int(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    std::vector<std::wstring> listed;
    for (int i = 0; i < count; ++i) {
        // The buffer is zeroed and has room for a full face name and its end. A longer item is not
        // fetched, and it is then kept as an empty string.
        wchar_t item[LF_FACESIZE + 2] = {};
        if (::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) <= LF_FACESIZE)
            ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        listed.push_back(item);
    }
    EXPECT_NE(std::find(listed.begin(), listed.end(), family), listed.end());
    for (const std::wstring& item : listed)
        EXPECT_NE(item[0], L'@') << Narrow(item) << ": a face for vertical text is no family to read a book in";
    // The window goes first, so no control is using the font when it is withdrawn and its file
    // deleted.
    delete window;
    ::RemoveFontResourceExW(path.c_str(), FR_PRIVATE, nullptr);
    ::DeleteFileW(path.c_str());
}

TEST_F(Win32UiTest, ButtonsClickOnlyWhenEnabled)
{
    Window* window = ShownMain();
    PushButton* button = new PushButton(70, String(u"Press"), window);
    window->Add(button, nullptr);
    Recorder* seen = new Recorder;
    window->AddHandler(seen, true);
    button->SetEnabled(true);
    button->Click();
    EXPECT_EQ(seen->Count(EventCommand, 70), 1);
    button->SetEnabled(false);
    button->Click();
    // The count is still that of the first click; the second one added nothing.
    EXPECT_EQ(seen->Count(EventCommand, 70), 1) << "a disabled button cannot be clicked";

    // Inside a panel the click reaches the panel's chain.
    Panel* panel = new Panel(74, window);
    window->Add(panel, nullptr);
    PushButton* inner = new PushButton(75, String(u"Inner"), panel);
    panel->Add(inner, nullptr);
    inner->SetEnabled(true);
    // The recorder sits on the panel and not on the window: a command climbs from the button
    // through its parents, and the panel is the first of them.
    Recorder* panelSeen = new Recorder;
    panel->AddHandler(panelSeen, true);
    inner->Click();
    EXPECT_EQ(panelSeen->Count(EventCommand, 75), 1) << "a button in a panel reports to the panel";

    CheckBox* box = new CheckBox(71, String(u"Check"), window);
    window->Add(box, nullptr);
    box->SetChecked(true);
    EXPECT_TRUE(box->IsChecked());
    // The framework's answer and the native state are both read, since a flag kept in the
    // component alone would leave the box on the screen unticked.
    EXPECT_EQ(::SendMessageW(Win32HandleOf(*box), BM_GETCHECK, 0, 0), BST_CHECKED);
    delete window;
}

TEST_F(Win32UiTest, IconButtonsShowTheirArrowIcons)
{
    Window* window = ShownMain();
    for (int selector : {kIconArrowUp, kIconArrowDown}) {
        IconButton* button = new IconButton(72 + selector, selector, window);
        window->Add(button, nullptr);
        HWND native = Win32HandleOf(*button);
        EXPECT_NE(::GetWindowLongW(native, GWL_STYLE) & BS_ICON, 0);
        auto icon = reinterpret_cast<HICON>(::SendMessageW(native, BM_GETIMAGE, IMAGE_ICON, 0));
        ASSERT_NE(icon, nullptr) << "icon resource " << (selector ? kResourceIconArrowDown : kResourceIconArrowUp);
        // GetIconInfo makes new copies of the colour and mask bitmaps, which the caller has to
        // delete. The icon itself stays with the button.
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP colour{};
        ::GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, 24);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
    delete window;
}

TEST_F(Win32UiTest, SlidersAndScrollBarsSendTheirCommands)
{
    Window* window = ShownMain();
    Slider* slider = new Slider(80, window);
    window->Add(slider, nullptr);
    ScrollBar* bar = new ScrollBar(81, true, window);
    window->Add(bar, nullptr);
    bar->SetBounds(Rect(300, 0, 16, 200));
    EXPECT_NE(::GetWindowLongW(Win32HandleOf(*bar), GWL_STYLE) & SBS_VERT, 0) << "a vertical bar is made vertical";
    int value = 0;
    // The property takes a pointer to its value; the assignment sets the variable to 100 and its
    // result is the variable itself, whose address is passed.
    ControlProperty(*bar, kPropertySetMaximum, &(value = 100));
    bar->SetPageSize(10);
    bar->SetLineStep(5);
    bar->SetPageStep(20);
    Recorder* seen = new Recorder;
    window->AddHandler(seen, true);
    // Sliders and scroll bars report to their parent, with the control's handle in the message.
    // The messages are sent to the window just as the native controls would send them.
    HWND top = Win32HandleOf(*window);
    ::SendMessageW(top, WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(Win32HandleOf(*slider)));
    EXPECT_EQ(seen->Count(EventCommand, 80), 1) << "a slider sends its own command";
    ::SendMessageW(top, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(Win32HandleOf(*bar)));
    ::SendMessageW(top, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(Win32HandleOf(*bar)));
    EXPECT_EQ(seen->Count(EventCommand, 81), 2);
    ControlProperty(*bar, kPropertyGetValue, &value);
    // From 0, one page of 20 and one line of 5 make 25.
    EXPECT_EQ(value, 25);
    ::SendMessageW(top, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(Win32HandleOf(*bar)));
    // The end of a scroll changes no value, so it brings no third command.
    EXPECT_EQ(seen->Count(EventCommand, 81), 2);
    delete window;
}

// A dialog makes its controls before it is shown; a vertical bar, remade as such
// when it is realized, must show with the window as every other control does.
TEST_F(Win32UiTest, ScrollBarsMadeBeforeTheirWindowShowsAppearWithIt)
{
    Window* window = new Window(Description("Orra UI Test", kWindowDialog));
    window->SetBounds(Rect(100, 100, 300, 240));
    ScrollBar* vertical = new ScrollBar(84, true, window);
    // The bar is created while the dialog is still hidden, so being invisible is right for now.
    // The framework has to make it visible later together with the window.
    window->Add(vertical, nullptr);
    vertical->SetBounds(Rect(270, 0, 16, 180));
    ScrollBar* horizontal = new ScrollBar(85, false, window);
    window->Add(horizontal, nullptr);
    horizontal->SetBounds(Rect(0, 180, 270, 16));
    window->SetVisible(true);
    Win32PumpUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(Win32HandleOf(*horizontal)));
    EXPECT_TRUE(::IsWindowVisible(Win32HandleOf(*vertical))) << "the vertical bar stayed hidden";
    EXPECT_NE(::GetWindowLongW(Win32HandleOf(*vertical), GWL_STYLE) & SBS_VERT, 0);
    delete window;
}

// The track bar repeats its paging on a timer of its own while the button is held
// on its channel; that timer is the control's, not one of the program's.
TEST_F(Win32UiTest, HoldingTheMouseOnASliderChannelPagesOnUntilReleased)
{
    Window* window = ShownMain(400, 200);
    Slider* slider = new Slider(83, window);
    window->Add(slider, nullptr);
    slider->SetBounds(Rect(20, 40, 340, 40));
    slider->SetMinimum(0);
    slider->SetMaximum(100);
    // With the value at 0 the thumb stands at the left end, and a press at 330 in a slider 340
    // wide falls on the channel to its right. The value pages upwards, and with pages of ten it
    // passes 20 on the third, which needs the repeat timer.
    slider->SetValue(0);
    // Mouse, key and command events carry a payload; a tick of a timer does not.
    std::vector<EventType> bare;
    slider->AddHandler(new FunctionHandler([&](EventType type, Event* payload) {
                           if (!payload)
                               bare.push_back(type);
                           return false;
                       }),
                       true);
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    // Held until the paging has repeated, within a bound: on a loaded machine the
    // control's timer comes late, and a fixed hold would measure the machine.
    EXPECT_TRUE(Win32HoldMouseUntil(Win32HandleOf(*slider), 330, 20, [&] { return slider->GetValue() > 20; }))
        << "more than one page of ten came while the button was held";
    EXPECT_EQ(bare, std::vector<EventType>()) << "the control's own ticks reached the program";
    delete window;
}

TEST_F(Win32UiTest, ReleasingTheMouseLetsGoOnlyOfItsOwnCapture)
{
    Window* window = ShownMain();
    Panel* holder = new Panel(90, window);
    window->Add(holder, nullptr);
    Panel* other = new Panel(91, window);
    window->Add(other, nullptr);
    holder->CaptureMouse();
    ASSERT_EQ(::GetCapture(), Win32HandleOf(*holder));
    // The system's ReleaseCapture lets go of the mouse whoever holds it, so a component has to see
    // first whether the capture is its own.
    other->ReleaseMouse();
    EXPECT_EQ(::GetCapture(), Win32HandleOf(*holder)) << "another window's capture stays";
    holder->ReleaseMouse();
    EXPECT_EQ(::GetCapture(), nullptr);
    delete window;
}

TEST_F(Win32UiTest, WheelStepsAddUpToNotches)
{
    Window* window = ShownMain();
    Recorder* seen = new Recorder;
    window->AddHandler(seen, true);
    HWND top = Win32HandleOf(*window);
    // A notch is 120. The first two values are one whole notch each way; four times -30 adds up to
    // a second one down, and 60 + 60 to a second one up. Parts of a notch have to be kept from one
    // message to the next.
    const short deltas[] = {-120, 120, -30, -30, -30, -30, 60, 60};
    for (short delta : deltas)
        ::SendMessageW(top, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    EXPECT_EQ(seen->Count(EventWheelDown), 2) << "four touchpad steps down make one notch down";
    EXPECT_EQ(seen->Count(EventWheelUp), 2);
    delete window;
}

TEST_F(Win32UiTest, PlacementFullScreenAndKeepingOnScreen)
{
    Window* window = ShownMain(400, 300);
    HWND top = Win32HandleOf(*window);
    Rect before;
    window->GetBounds(before);
    window->SetFullScreen(true);
    Win32PumpUntilIdle();
    RECT full;
    ::GetWindowRect(top, &full);
    EXPECT_EQ(full.right - full.left, ::GetSystemMetrics(SM_CXSCREEN));
    // Full screen takes the caption away, so the style shows it as well as the size.
    EXPECT_EQ(::GetWindowLongW(top, GWL_STYLE) & WS_CAPTION, 0);
    window->SetFullScreen(false);
    Win32PumpUntilIdle();
    Rect after;
    window->GetBounds(after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width) << "the client size comes back";
    EXPECT_EQ(after.height, before.height);

    Rect work;
    SystemServices::WorkArea(work);
    RECT rect;
    ::GetWindowRect(top, &rect);
    // The window is placed with its right edge 50 pixels beyond the work area, and KeepOnScreen is
    // expected to move it by that much with its size unchanged.
    const int width = rect.right - rect.left;
    ::MoveWindow(top, work.x + work.width - width + 50, rect.top, width, rect.bottom - rect.top, TRUE);
    window->KeepOnScreen();
    ::GetWindowRect(top, &rect);
    EXPECT_EQ(rect.right, work.x + work.width) << "a window beyond the right edge is moved back in";
    delete window;
}

// The system's own ways out of full screen. While the window fills the screen it
// counts as maximized, which is what makes the system menu offer Restore (and not
// Maximize, Move or Size); Restore gives the window its frame back where it was.
// A size given by another program is kept, with the frame. Minimized and
// restored, the window fills the screen again.
TEST_F(Win32UiTest, FullScreenEndsByRestoreAndByASizeFromOutside)
{
    Window* window = ShownMain(400, 300);
    HWND top = Win32HandleOf(*window);
    RECT framed;
    ::GetWindowRect(top, &framed);
    // WS_CAPTION is made of two bits, one of them shared with a plain border, so the test asks for
    // both and not for any.
    auto hasFrame = [top] { return (::GetWindowLongW(top, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; };
    RECT now;

    window->SetFullScreen(true);
    Win32PumpUntilIdle();
    EXPECT_TRUE(::IsZoomed(top)) << "Restore is offered in full screen";
    ::SendMessageW(top, WM_SYSCOMMAND, SC_RESTORE, 0);
    Win32PumpUntilIdle();
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(::IsZoomed(top));
    EXPECT_TRUE(hasFrame());
    ::GetWindowRect(top, &now);
    EXPECT_TRUE(::EqualRect(&now, &framed)) << now.left << "," << now.top << " to " << now.right << "," << now.bottom;

    // The second round goes through the task bar. Restore means two things here: leave full screen
    // when the window shows, but come back to it when the window is minimized.
    window->SetFullScreen(true);
    Win32PumpUntilIdle();
    ::ShowWindow(top, SW_MINIMIZE);
    Win32PumpUntilIdle();
    ::SendMessageW(top, WM_SYSCOMMAND, SC_RESTORE, 0);
    Win32PumpUntilIdle();
    EXPECT_TRUE(window->IsFullScreen()) << "back from the task bar, still in full screen";
    ::GetWindowRect(top, &now);
    EXPECT_EQ(now.left, 0);
    EXPECT_EQ(now.top, 0);
    EXPECT_EQ(now.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(now.bottom, ::GetSystemMetrics(SM_CYSCREEN));

    ::SetWindowPos(top, nullptr, 120, 80, 560, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    Win32PumpUntilIdle();
    // A size from outside ends full screen, and the size asked for is the outer one of the window
    // with its frame back on.
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_TRUE(hasFrame());
    ::GetWindowRect(top, &now);
    EXPECT_EQ(now.left, 120);
    EXPECT_EQ(now.top, 80);
    EXPECT_EQ(now.right - now.left, 560);
    EXPECT_EQ(now.bottom - now.top, 700);
    Rect bounds;
    window->GetBounds(bounds);
    Size extra;
    window->GetFrameExtra(extra);
    // GetBounds gives the client width while SetWindowPos set the outer one, so the frame's share
    // is taken off: with a frame of 16 in all, 560 would leave 544.
    EXPECT_EQ(bounds.width, 560 - extra.width) << "the client area is what the frame leaves";
    delete window;
}

TEST_F(Win32UiTest, DialogsPlaceThemselvesOverTheirOwnersAndBlockThemWhileShown)
{
    Window* owner = ShownMain(600, 400);
    owner->SetBounds(Rect(100, 50, 600, 400));
    FrameworkDialog* dialog = new FrameworkDialog(900, owner);
    // The position of (0, 0) is not where the dialog is expected: showing it places it over its
    // owner.
    dialog->SetBounds(Rect(0, 0, 200, 100));
    HWND ownerWindow = Win32HandleOf(*owner);
    HWND dialogWindow = Win32HandleOf(*dialog);
    dialog->SetVisible(true);
    Win32PumpUntilIdle();
    // Over the owner's whole frame, as the screen shows the two.
    RECT rect;
    ::GetWindowRect(dialogWindow, &rect);
    RECT ownerFrame;
    ::GetWindowRect(ownerWindow, &ownerFrame);
    const LONG ownerWidth = ownerFrame.right - ownerFrame.left;
    const LONG ownerHeight = ownerFrame.bottom - ownerFrame.top;
    // Centred across and a third of the way down. An owner 600 wide at 100 and a dialog 200 wide
    // give 100 + 400 / 2 = 300; a height of 400 at 50 and one of 100 give 50 + 300 / 3 = 150.
    EXPECT_EQ(rect.left, ownerFrame.left + (ownerWidth - (rect.right - rect.left)) / 2);
    EXPECT_EQ(rect.top, ownerFrame.top + (ownerHeight - (rect.bottom - rect.top)) / 3);
    EXPECT_FALSE(::IsWindowEnabled(ownerWindow));
    EXPECT_EQ(::GetWindow(dialogWindow, GW_OWNER), ownerWindow) << "owned while it shows";
    dialog->SetVisible(false);
    // The owner has to accept input again by the time the dialog is gone, or Windows would
    // activate some other program's window instead.
    EXPECT_TRUE(::IsWindowEnabled(ownerWindow));
    EXPECT_EQ(::GetWindow(dialogWindow, GW_OWNER), nullptr) << "and let go when hidden";
    delete dialog;

    // Two dialogs without owner: the main windows stay disabled until both are hidden.
    Window* first = new Window(Description("Orra UI Dialog", kWindowDialog));
    Window* second = new Window(Description("Orra UI Dialog", kWindowDialog));
    first->SetVisible(true);
    second->SetVisible(true);
    EXPECT_FALSE(::IsWindowEnabled(ownerWindow));
    first->SetVisible(false);
    EXPECT_FALSE(::IsWindowEnabled(ownerWindow)) << "one dialog still blocks";
    second->SetVisible(false);
    EXPECT_TRUE(::IsWindowEnabled(ownerWindow));
    delete first;
    delete second;
    delete owner;
}

// Reads what the screen shows at a point, whichever window is on top there. PixelAt asks one
// window and could not tell what covers it.
COLORREF ScreenPixel(int x, int y)
{
    HDC screen = ::GetDC(nullptr);
    const COLORREF pixel = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return pixel;
}

// Nothing is pumped after the hide: what the dialog covered is on the screen at once,
// not when the loop next finds time to paint.
TEST_F(Win32UiTest, AHiddenDialogLeavesNothingOfItselfOnTheScreen)
{
    Window* owner = ShownMain(600, 400);
    owner->SetBounds(Rect(100, 50, 600, 400));
    ColourPanel* page = new ColourPanel(26, owner, 40, 90, 160);
    owner->Add(page, nullptr);
    // The page fills the owner and the face fills the dialog, so at the chosen point one of two
    // known colours has to show.
    page->SetBounds(Rect(0, 0, 600, 400));
    FrameworkDialog* dialog = new FrameworkDialog(905, owner);
    ColourPanel* face = new ColourPanel(27, dialog, 200, 40, 40);
    dialog->Add(face, nullptr);
    dialog->SetBounds(Rect(0, 0, 240, 120));
    face->SetBounds(Rect(0, 0, 240, 120));
    owner->DrawTree();
    owner->Invalidate();
    owner->UpdateNow();
    dialog->SetVisible(true);
    dialog->DrawTree();
    dialog->Invalidate();
    dialog->UpdateNow();
    // The condition does not hold, so this lasts the full 300 ms and gives the dialog time to
    // appear on the screen.
    Win32PumpUntil([] { return false; }, 300);
    RECT covered;
    ::GetWindowRect(Win32HandleOf(*face), &covered);
    const int x = (covered.left + covered.right) / 2;
    const int y = (covered.top + covered.bottom) / 2;
    ASSERT_EQ(ScreenPixel(x, y), RGB(200, 40, 40)) << "the dialog shows";
    dialog->SetVisible(false);
    // Read with no pump in between: SetVisible(false) itself must have the uncovered part painted
    // before it returns.
    EXPECT_EQ(ScreenPixel(x, y), RGB(40, 90, 160)) << "the page is back where the dialog was";
    delete dialog;
    delete owner;
}

// What a window being made hears, as its procedure answered it: whether the window
// carried its record then, and whether that record's peer already knew the window.
struct CreationSeen {
    std::wstring className;
    struct Message {
        UINT message;
        PlatformPeer* peer;  // the record's, or null without one
        bool peerKnowsWindow;
    };
    std::vector<Message> messages;
};
// A hook procedure has no parameter of its caller's. While this is null the hook passes messages
// on and records nothing.
CreationSeen* s_creationSeen = nullptr;

// This kind of hook runs after the window procedure has answered, so it sees the record as that
// message left it. The class name picks out the window under test, since the hook hears all of the
// thread's windows.
LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    wchar_t name[64] = {};
    if (code == HC_ACTION && s_creationSeen && ::GetClassNameW(sent->hwnd, name, 64) &&
        s_creationSeen->className == name) {
        Win32WindowRecord* record = Win32RecordOf(sent->hwnd);
        // The peer is cast to a window peer below, which is right for top-level records alone; any
        // other kind counts as having none.
        PlatformPeer* peer = record && record->kind == kRecordTopLevel ? record->peer : nullptr;
        const bool knows = peer && static_cast<Win32WindowPeer*>(peer)->Handle() == sent->hwnd;
        s_creationSeen->messages.push_back({sent->message, peer, knows});
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// From WM_NCCREATE on, every message of a window being made reaches its peer, which
// knows the window by then: none goes to the default procedure for want of a record.
TEST_F(Win32UiTest, AWindowIsItsPeersFromTheFirstMessageOfItsMaking)
{
    const struct {
        const char* name;
        u32 kind;
    } cases[] = {{"Orra Made Main", kWindowMain}, {"Orra Made Dialog", kWindowDialog},
                 {"Orra Made Palette", kWindowPalette}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreationSeen seen;
        for (const char* at = c.name; *at; ++at)
            seen.className += wchar_t(*at);
        s_creationSeen = &seen;
        HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, WatchCreation, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        // The constructor makes the native window, so the messages of its making arrive during
        // this line. The hook comes off right after it, and later ones are not recorded.
        Window* window = new Window(Description(c.name, c.kind));
        ::UnhookWindowsHookEx(hook);
        s_creationSeen = nullptr;
        PlatformPeer* peer = window->GetWindowPeer();
        // Windows sends a framed window WM_GETMINMAXINFO before WM_NCCREATE. No record can be
        // attached by then, so the check starts with the first message that can bring one.
        auto first = std::find_if(seen.messages.begin(), seen.messages.end(),
                                  [](const CreationSeen::Message& m) { return m.message == WM_NCCREATE; });
        ASSERT_NE(first, seen.messages.end()) << "the window was made";
        std::vector<UINT> heard;
        for (auto m = first; m != seen.messages.end(); ++m) {
            heard.push_back(m->message);
            EXPECT_EQ(m->peer, peer) << "message " << std::hex << m->message << " found the window's record";
            EXPECT_TRUE(m->peerKnowsWindow) << "message " << std::hex << m->message;
        }
        // Makes sure that the loop above had the important messages to judge, since a hook that
        // heard too little would let it pass.
        for (UINT message : {UINT(WM_NCCALCSIZE), UINT(WM_CREATE)})
            EXPECT_NE(std::find(heard.begin(), heard.end(), message), heard.end()) << std::hex << message;
        delete window;
    }
}

TEST_F(Win32UiTest, AWindowClosedFromItsSystemMenuIsNotTouchedAfterwards)
{
    Window* window = ShownMain();
    HWND top = Win32HandleOf(*window);
    ::SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    Win32PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(top)) << "the window closed itself and went";
}

// Every control kind on one window, kept as a PNG in the build to be looked at.
TEST_F(Win32UiTest, ScreenshotOfEveryControlKind)
{
    Window* window = ShownMain(520, 360);
    window->SetTitle(String(u"Every control"));
    // Added before it is placed, since the bounds are relative to the window. The window owns its
    // components and deletes them with itself.
    auto place = [window](Component* component, int x, int y, int w, int h) {
        window->Add(component, nullptr);
        component->SetBounds(Rect(x, y, w, h));
    };
    place(new PushButton(101, String(u"Push"), window), 10, 10, 90, 26);
    place(new CheckBox(102, String(u"Check box"), window), 110, 10, 110, 22);
    place(new RadioButton(103, String(u"Radio"), window), 230, 10, 90, 22);
    place(new Label(104, String(u"A label"), window), 330, 14, 100, 18);
    TextField* field = new TextField(105, window);
    place(field, 10, 50, 200, 24);
    field->SetText(String(u"Text field \u20AC"));
    ListBox* list = new ListBox(106, window);
    place(list, 10, 90, 200, 100);
    list->AddItem(String(u"First line"));
    list->AddItem(String(u"Second line"));
    list->EndAdding();
    list->SetSelectedIndex(0);
    place(new ScrollBar(107, true, window), 220, 90, 16, 100);
    DropDownList* choices = new DropDownList(108, window);
    place(choices, 250, 50, 160, 24);
    choices->AddItem(String(u"Drop-down"));
    choices->SetSelectedIndex(0);
    place(new Slider(109, window), 250, 90, 200, 32);
    place(new FontList(110, String(u"Tahoma"), window), 250, 130, 200, 24);
    TextView* view = new TextView(111, window);
    place(view, 10, 200, 240, 80);
    view->SetText(String(u"A text view\r\nwith two lines"));
    place(new IconButton(112, kIconArrowUp, window), 260, 200, 30, 30);
    place(new IconButton(113, kIconArrowDown, window), 300, 200, 30, 30);
    place(new Separator(114, window), 10, 290, 480, 11);
    place(new ColourPanel(115, window, 40, 90, 160), 350, 200, 140, 80);
    // The panel and the other framework-drawn parts are painted now, so that the picture does not
    // depend on when the loop would get to them.
    window->DrawTree();
    window->Invalidate();
    window->UpdateNow();
    Win32PumpUntilIdle();
    // The picture is taken from the screen, so a window lying in front would be in it.
    ASSERT_TRUE(Win32BringForward(Win32HandleOf(*window)));
    const char* folder = std::getenv("ORRA_TEST_TMP");
    std::string path = std::string(folder ? "Z:" : ".") + (folder ? folder : "") + "/win32-every-control.png";
    EXPECT_TRUE(Win32WriteScreenshot(Win32HandleOf(*window), path.c_str()));
    delete window;
}

}  // namespace
