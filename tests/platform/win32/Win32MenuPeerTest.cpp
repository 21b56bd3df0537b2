// The menu peers on a real Wine desktop: the bar as Windows holds it (texts,
// mnemonics, states read back with GetMenuItemInfoW), its shortcuts through
// SendInput, the recent files, and popup menus chosen while they are open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "Win32UiDriver.h"
#include "foundation/File.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/EventHandler.h"
#include "framework/MruList.h"
#include "framework/ui/Application.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/Panel.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/Window.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32MenuBarPeer.h"

namespace {

// English labels of the UI string table, ones that mark no access key (a menu
// shows its label as it stands).
constexpr u32 kTextOpen = 2;
constexpr u32 kTextSaveAs = 4;
constexpr u32 kTextChapter = 31;
constexpr u32 kTextTitle = 21;
constexpr u32 kTextWord = 52;

constexpr int kCmdMenuFile = 3;
constexpr int kCmdOpenItem = 120;
constexpr UINT kMenuTimer = 4711;

// One item as read back from Windows. The defaults stand when the item could not be read.
struct ShownItem {
    std::wstring text;
    UINT id = 0;
    UINT state = 0;
    bool separator = false;
    HMENU submenu = nullptr;
};

// What Windows holds for the items of a menu.
std::vector<ShownItem> ItemsOf(HMENU menu)
{
    // The result is a snapshot: a test has to call this again after the menu was updated.
    std::vector<ShownItem> items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        // One less than the buffer, which leaves room for the terminating null.
        info.cch = 511;
        ShownItem item;
        if (::GetMenuItemInfoW(menu, UINT(i), TRUE, &info)) {
            item.text = text;
            item.id = info.wID;
            item.state = info.fState;
            item.separator = (info.fType & MFT_SEPARATOR) != 0;
            item.submenu = info.hSubMenu;
        }
        // Added even when the read failed, so that an index in the result stays the item's
        // position in the menu.
        items.push_back(item);
    }
    return items;
}

std::string Narrow(const std::wstring& text)
{
    // Makes a text fit for a trace message: a tab becomes the two characters "\t" and anything
    // outside ASCII a "?".
    std::string narrow;
    for (wchar_t c : text)
        narrow += c == L'\t' ? std::string("\\t") : c < 128 ? std::string(1, char(c)) : std::string("?");
    return narrow;
}

// Lets a test handle events with a lambda, whose result is returned as the handler's own answer.
class FunctionHandler : public EventHandler {
public:
    explicit FunctionHandler(std::function<bool(EventType, Event*)> function) : m_function(std::move(function)) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override { return m_function(type, payload); }

private:
    std::function<bool(EventType, Event*)> m_function;
};

// Answers the state of its commands and counts their runs; notes every key event.
class Commands : public EventHandler {
public:
    // One command's answer to an update. A null label leaves the item's text alone.
    struct State {
        int id;
        bool enabled;
        bool checked;
        const char16_t* label;
    };
    explicit Commands(std::vector<State> states) : m_states(std::move(states)) {}
    bool Handle(EventType type, Event* payload, CommandTarget&) override
    {
        // Counted before the command check, since a key event then leaves with false: it is noted
        // here but not reported as handled.
        if (type == EventKey)
            ++keys;
        CommandEvent* command = AsCommandEvent(payload);
        if (!command)
            return false;
        for (const State& state : m_states) {
            if (state.id != command->id)
                continue;
            if (type == EventUpdateCommand) {
                command->enabled = state.enabled;
                command->checked = state.checked;
                if (state.label)
                    command->SetLabelText(String(state.label));
                return true;
            }
            if (type == EventCommand) {
                // Recorded whatever the state's enabled flag says, so a disabled command that was
                // run by mistake would show up in the list.
                runs.push_back(command->id);
                return true;
            }
        }
        // An id that is not in the list is reported as unhandled, which is how the tests get items
        // that nobody answers.
        return false;
    }

    std::vector<int> runs;
    int keys = 0;

private:
    std::vector<State> m_states;
};

WindowDescription Description(const char* name)
{
    // Zeroed first, so each field not set below is 0. A name too long for its field is cut, still
    // with its terminator.
    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "%s", name);
    description.kind = kWindowMain;
    description.maximizable = description.resizable = description.liveResize = 1;
    description.hasColor = 1;
    description.red = description.green = description.blue = 224;
    return description;
}

std::string ShotPath(const char* name)
{
    // Wine shows the Unix root as drive Z:, so a folder of "/tmp/x" gives "Z:/tmp/x/name". Without
    // the variable the path is "./name", in the current folder.
    const char* folder = std::getenv("ORRA_TEST_TMP");
    return std::string(folder ? "Z:" : ".") + (folder ? folder : "") + "/" + name;
}

// Runs the function once from a timer, which Windows keeps ticking inside the
// modal loop of an open menu.
class MenuTimer {
public:
    // Only one timer may be alive at a time: a timer callback carries no user data, so the
    // function sits in a static member, and a second object would replace the first one's.
    explicit MenuTimer(std::function<void()> function)
    {
        s_function = std::move(function);
        // Without a window Windows picks the id itself, and the tick arrives when this thread
        // dispatches messages, here from within the menu's loop about 50 ms later.
        m_id = ::SetTimer(nullptr, 0, 50, &MenuTimer::Tick);
    }
    ~MenuTimer()
    {
        ::KillTimer(nullptr, m_id);
        // KillTimer leaves a tick that is already queued, so the function is cleared as well: a
        // late tick then finds nothing to call, and no lambda runs after the locals it refers to
        // are gone.
        s_function = nullptr;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        if (s_function) {
            // Moved out and cleared before the call, because the function may itself lead to
            // messages being dispatched; a second tick would then find it empty.
            std::function<void()> function = std::move(s_function);
            s_function = nullptr;
            function();
        }
    }

    static std::function<void()> s_function;
    UINT_PTR m_id = 0;
};

std::function<void()> MenuTimer::s_function;

// Sends each key as a press followed by its release, all in one SendInput call, so {Down, Down,
// Return} becomes six inputs in that order. Keys are not held together, so this cannot send a
// combination such as Ctrl+O.
void PressRaw(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        }
    }
    ::SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

class Win32MenuPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from an empty queue, so that input left by an earlier test does not count in this
        // one.
        Win32ResetQueue();
        app.reset(new Application(nullptr, String(u"Orra Reader"), String(u"1.0"), FourCC('L', 'M', 'R', 'T'),
                                  CloseOrder::LastWindow));
        // The recent files are shared by the whole program, so they are cleared both here and in
        // TearDown.
        MruList::Clear();
        window = new Window(Description("Orra Menu Test"));
        window->SetBounds(Rect(60, 60, 420, 300));
        window->SetVisible(true);
        // Lets the messages of the first showing pass before a test sends keys or counts events.
        Win32PumpUntilIdle();
        handle = Win32HandleOf(*window);
    }
    void TearDown() override
    {
        // The window goes before the application. A test that deleted it already has set the
        // pointer to null, which makes this a no-op.
        delete window;
        MruList::Clear();
        Win32PumpUntilIdle();
        app.reset();
        Win32ResetQueue();
    }

    // File: Open Ctrl+O, Save As Ctrl+Shift+P, Title F3, Title Shift+F3, Word,
    // Chapter, Open Recent; installed.
    MenuBar* InstallBar()
    {
        MenuBar* bar = new MenuBar(window);
        window->SetMenuBar(bar);
        MenuDescriptor title = {kTextOpen, 0, 0, 0};
        MenuHandle file = bar->AddSubmenu(kMenuBarRoot, title, kCmdMenuFile);
        const MenuDescriptor rows[] = {
            {kTextOpen, 0, 'O', kMenuCtrl},   {kTextSaveAs, 0, 'P', kMenuCtrl | kMenuShift},
            {kTextTitle, 0, VK_F3, 0},         {kTextTitle, 0, VK_F3, kMenuShift},
            {kTextWord, 0, 0, 0},         {kTextChapter, 0, VK_DELETE, 0},
        };
        // Ids follow the order of the rows: Open is 120, Save As 121, the two Title rows 122 and
        // 123, Word 124 and Chapter 125. The tests rely on this when they write kCmdOpenItem + n.
        int id = kCmdOpenItem;
        for (const MenuDescriptor& row : rows)
            bar->AddItem(file, row, id++);
        bar->AddSeparator(file);
        MenuDescriptor recent = {kTextOpen, 0, 0, 0};
        bar->AddItem(file, recent, CmdMenuOpenRecent);
        bar->Install();
        return bar;
    }

    // Works only once the bar is installed, and finds the File menu by position, as the first
    // entry of the bar. It is asked for anew on each call.
    HMENU FileMenu() { return ::GetSubMenu(::GetMenu(handle), 0); }

    std::unique_ptr<Application> app;
    Window* window = nullptr;
    HWND handle = nullptr;
};

TEST_F(Win32MenuPeerTest, BarShowsShortcutsAndMnemonicsAndTheHelpMenuOnce)
{
    InstallBar();
    HMENU bar = ::GetMenu(handle);
    ASSERT_NE(bar, nullptr) << "the bar is attached at Install";
    std::vector<ShownItem> titles = ItemsOf(bar);
    // InstallBar adds only the File menu, so the second title comes from the bar itself.
    ASSERT_EQ(titles.size(), 2u) << "the program's menu and one Help menu";
    EXPECT_EQ(titles[0].text, L"&Open");
    EXPECT_EQ(titles[1].text, L"&Help");
    EXPECT_EQ(titles[1].id, UINT(CmdMenuHelp));
    std::vector<ShownItem> help = ItemsOf(titles[1].submenu);
    ASSERT_EQ(help.size(), 1u) << "the About item alone, no separator";
    EXPECT_EQ(help[0].text, L"&About Orra Reader");
    EXPECT_EQ(help[0].id, UINT(CmdAbout));

    struct Row {
        const wchar_t* text;
        UINT id;
    };
    const Row rows[] = {
        {L"&Open\tCtrl+O", kCmdOpenItem},
        {L"&Save As\tCtrl+Shift+P", kCmdOpenItem + 1},
        {L"&Title\tF3", kCmdOpenItem + 2},
        {L"T&itle\tShift+F3", kCmdOpenItem + 3},  // t is taken: the next letter
        {L"&Word", kCmdOpenItem + 4},
        {L"&Chapter\tDel", kCmdOpenItem + 5},
        {nullptr, 0},
        {L"O&pen", UINT(CmdMenuOpenRecent)},  // o is taken in this menu, p is free
    };
    std::vector<ShownItem> items = ItemsOf(titles[0].submenu);
    ASSERT_EQ(items.size(), std::size(rows));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(Narrow(items[i].text));
        // A null text in the table stands for the separator, whose text and id are not compared.
        if (!rows[i].text) {
            EXPECT_TRUE(items[i].separator);
            continue;
        }
        EXPECT_EQ(items[i].text, rows[i].text);
        EXPECT_EQ(items[i].id, rows[i].id);
    }
    EXPECT_NE(items.back().submenu, nullptr) << "Open Recent is a submenu";

    // Kept for looking at: the bar, and its first menu opened by its mnemonic.
    ASSERT_TRUE(Win32BringForward(handle));
    EXPECT_TRUE(Win32WriteScreenshot(handle, ShotPath("win32-menu-bar.png").c_str()));
    // Answers the first item as enabled and the F3 item as enabled and checked, so the open menu
    // in the picture shows both states beside grayed items.
    window->AddHandler(new Commands({{kCmdOpenItem, true, false, nullptr}, {kCmdOpenItem + 2, true, true, nullptr}}),
                       true);
    bool opened = false;
    // Set up before the key press: an open menu runs its own message loop, and only something
    // called from inside that loop can look at it and close it. "#32768" is the window class of
    // menus.
    MenuTimer timer([&] {
        opened = ::FindWindowW(L"#32768", nullptr) != nullptr;
        Win32WriteScreenshot(handle, ShotPath("win32-menu-bar-open.png").c_str());
        // The first Escape closes the opened menu, the second leaves the menu bar.
        PressRaw({VK_ESCAPE, VK_ESCAPE});
    });
    Win32PressKey('O', kMenuAlt);
    Win32PumpUntil([&] { return opened; }, 2000);
    EXPECT_TRUE(opened) << "Alt+O opened the menu";
}

TEST_F(Win32MenuPeerTest, StatesLabelsAndRecentFilesComeFromTheHandlersAtEveryOpening)
{
    InstallBar();
    // Answers rows 0, 2 and 4 and leaves 1, 3 and 5 unanswered, so one opening shows checked,
    // relabelled, disabled and unanswered items together.
    Commands* commands = new Commands({{kCmdOpenItem, true, true, nullptr},
                                       {kCmdOpenItem + 2, true, false, u"Title & Subtitle"},
                                       {kCmdOpenItem + 4, false, false, nullptr}});
    window->AddHandler(commands, true);
    const File one(String(u"C:\\Books\\one.zdb"));
    const File two(String(u"C:\\Books\\two.zdb"));
    const String pride(u"Pride & Prejudice");
    const String other(u"Other");
    // "Other" is added last and so is expected first in the submenu below.
    MruList::Add(&pride, one);
    MruList::Add(&other, two);

    // Windows sends WM_INITMENU as the user opens the bar.
    ::SendMessageW(handle, WM_INITMENU, WPARAM(::GetMenu(handle)), 0);
    std::vector<ShownItem> items = ItemsOf(FileMenu());
    // Six commands, the separator and Open Recent, which is therefore at index 7.
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0].state & (MFS_CHECKED | MFS_GRAYED), UINT(MFS_CHECKED)) << "answered, enabled and checked";
    EXPECT_EQ(items[1].state & MFS_GRAYED, UINT(MFS_GRAYED)) << "nobody answers Save";
    // The handler gave "Title & Subtitle" only. Its "&" is doubled, the T mnemonic of the old text
    // is carried over and the F3 part is put back after the tab.
    EXPECT_EQ(items[2].text, L"&Title && Subtitle\tF3") << "a handler's label keeps its '&', the mnemonic and the shortcut";
    EXPECT_EQ(items[2].state & MFS_GRAYED, 0u);
    EXPECT_EQ(items[4].state & MFS_GRAYED, UINT(MFS_GRAYED)) << "answered disabled";
    EXPECT_EQ(items[7].state & MFS_GRAYED, 0u) << "Open Recent with entries";

    std::vector<ShownItem> recent = ItemsOf(items[7].submenu);
    // Two files, a separator and the item that clears the list.
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[0].text, L"Other");
    EXPECT_EQ(recent[0].id, UINT(CmdOpenRecent1));
    EXPECT_EQ(recent[1].text, L"Pride && Prejudice") << "shown with its ampersand, no underlined space";
    EXPECT_EQ(recent[1].id, UINT(CmdOpenRecent1 + 1));
    EXPECT_TRUE(recent[2].separator);
    EXPECT_EQ(recent[3].text, L"Clear Menu");
    EXPECT_EQ(recent[3].id, UINT(CmdClearRecent));

    MruList::Clear();
    // The states are brought up to date by this event too, with no WM_INITMENU. The list is read
    // again afterwards because the earlier one is only a copy.
    window->HandleEvent(EventRefreshCommands, nullptr);
    items = ItemsOf(FileMenu());
    EXPECT_EQ(items[7].state & MFS_GRAYED, UINT(MFS_GRAYED)) << "Open Recent without entries";
    EXPECT_TRUE(ItemsOf(items[7].submenu).empty());
}

TEST_F(Win32MenuPeerTest, ShortcutReachesItsCommandWithoutAKeyEventUntilTheBarGoes)
{
    MenuBar* bar = InstallBar();
    Commands* commands = new Commands({{kCmdOpenItem, true, false, nullptr}, {kCmdOpenItem + 3, true, false, nullptr}});
    window->AddHandler(commands, true);
    // An accelerator is looked up by one number, the virtual key combined with its modifier bits,
    // so F3 and Shift+F3 are different entries.
    const int ctrlO = 'O' | Win32ApplicationPeer::kCtrlKey;
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(handle, ctrlO), kCmdOpenItem);
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(handle, VK_F3 | Win32ApplicationPeer::kShiftKey),
              kCmdOpenItem + 3);
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(handle, VK_F3), kCmdOpenItem + 2) << "F3 is another entry";
    // The bar's peer must give the same answer as the lookup by window.
    EXPECT_EQ(static_cast<Win32MenuBarPeer*>(bar->Peer())->CommandOf(ctrlO), kCmdOpenItem);

    // SendInput goes to whichever window has the keyboard, so the test window must be in front and
    // hold the focus before a key is sent.
    ASSERT_TRUE(Win32BringForward(handle));
    ::SetFocus(handle);
    Win32PressKey('O', kMenuCtrl);
    EXPECT_TRUE(Win32PumpUntil([&] { return !commands->runs.empty(); }, 2000));
    EXPECT_EQ(commands->runs, std::vector<int>{kCmdOpenItem});
    EXPECT_EQ(commands->keys, 0) << "the key press became the command only";

    window->SetMenuBar(nullptr);
    EXPECT_EQ(::GetMenu(handle), nullptr) << "detached before it was destroyed";
    // 0 means that no command belongs to the key.
    EXPECT_EQ(Win32ApplicationPeer::AcceleratorCommand(handle, ctrlO), 0);
    Win32PressKey('O', kMenuCtrl);
    // There is no event to wait for when nothing should happen, so the queue is emptied first;
    // checking the count earlier would pass without the key having arrived.
    Win32PumpUntilIdle();
    EXPECT_EQ(commands->runs.size(), 1u) << "no shortcut without the bar";
}

// A shortcut whose command is disabled does nothing as a shortcut, so its key goes
// on as a key press: a book scrolling by itself, for one, stops at any key.
TEST_F(Win32MenuPeerTest, AShortcutWhoseCommandIsDisabledLeavesItsKeyToTheWindow)
{
    InstallBar();
    // One command disabled and one enabled, so the test sees both ways a shortcut's key can go
    // with the same handler.
    Commands* commands = new Commands({{kCmdOpenItem, false, false, nullptr}, {kCmdOpenItem + 2, true, false, nullptr}});
    window->AddHandler(commands, true);
    ASSERT_TRUE(Win32BringForward(handle));
    ::SetFocus(handle);

    Win32PressKey('O', kMenuCtrl);
    EXPECT_TRUE(Win32PumpUntil([&] { return commands->keys > 0; }, 2000)) << "Ctrl+O reached the window as a key";
    EXPECT_TRUE(commands->runs.empty());

    // Compared as a difference, since the Ctrl+O press above has already raised the count,
    // possibly by more than one.
    const int keysBefore = commands->keys;
    Win32PressKey(VK_F3, 0);
    EXPECT_TRUE(Win32PumpUntil([&] { return !commands->runs.empty(); }, 2000));
    Win32PumpUntilIdle();
    EXPECT_EQ(commands->runs, std::vector<int>{kCmdOpenItem + 2});
    EXPECT_EQ(commands->keys, keysBefore) << "an enabled shortcut takes its key";
}

MSG KeyMessage(HWND window, UINT message, WPARAM key, bool repeat)
{
    MSG shown{};
    shown.hwnd = window;
    shown.message = message;
    shown.wParam = key;
    // Builds the flags Windows puts in a key message: a repeat count of 1 in the low word, bit 30
    // for a key that was already down and bit 31 for a release. A repeat gives 0x40000001 and a
    // release 0xC0000001, as both upper bits are set there. Without bit 30 a repeating Alt would
    // look like a fresh press.
    shown.lParam = 1 | (repeat ? LPARAM(1) << 30 : 0) | (message == WM_SYSKEYUP ? LPARAM(3) << 30 : 0);
    return shown;
}

TEST_F(Win32MenuPeerTest, ReleaseOfAltAfterAnAltShortcutIsNotPassedOnToOpenTheBar)
{
    MenuBar* bar = new MenuBar(window);
    window->SetMenuBar(bar);
    MenuDescriptor title = {kTextOpen, 0, 0, 0};
    MenuHandle file = bar->AddSubmenu(kMenuBarRoot, title, kCmdMenuFile);
    // The item's shortcut is Alt+Left, so Alt has to be down for it and its later release arrives
    // on its own.
    MenuDescriptor back = {kTextWord, 0, VK_LEFT, kMenuAlt};
    bar->AddItem(file, back, kCmdOpenItem);
    bar->Install();
    Commands* commands = new Commands({{kCmdOpenItem, true, false, nullptr}});
    window->AddHandler(commands, true);
    ASSERT_TRUE(Win32BringForward(handle));
    ::SetFocus(handle);
    Win32ApplicationPeer* peer = Win32ApplicationPeer::Current();
    ASSERT_NE(peer, nullptr);

    // Alt held for real, so that the key state reads it as held; the messages
    // themselves are handed to the translation one by one.
    INPUT alt{};
    alt.type = INPUT_KEYBOARD;
    alt.ki.wVk = VK_MENU;
    ::SendInput(1, &alt, sizeof alt);
    // GetKeyState changes only as this thread takes key messages from its queue, so the press must
    // be pumped through before the state shows it. The bit 0x8000 means the key is down.
    Win32PumpUntil([] { return (::GetKeyState(VK_MENU) & 0x8000) != 0; }, 2000);
    ASSERT_NE(::GetKeyState(VK_MENU) & 0x8000, 0);

    struct Step {
        UINT message;
        WPARAM key;
        bool repeat;
        bool consumed;
        const char* what;
    };
    // The steps are one sequence, not separate cases: whether a release of Alt is consumed depends
    // on the presses before it. The repeats of Alt after Alt+Left must not make the translation
    // forget the shortcut, while the fresh press near the end must.
    const Step steps[] = {
        {WM_SYSKEYDOWN, VK_MENU, false, false, "Alt pressed"},
        {WM_SYSKEYUP, VK_MENU, false, false, "a tap of Alt alone goes on and opens the bar"},
        {WM_SYSKEYDOWN, VK_MENU, false, false, "Alt pressed again"},
        {WM_SYSKEYDOWN, VK_MENU, true, false, "Alt repeating"},
        {WM_SYSKEYDOWN, VK_LEFT, false, true, "Alt+Left is the shortcut"},
        {WM_SYSKEYDOWN, VK_MENU, true, false, "Alt still repeating"},
        {WM_SYSKEYUP, VK_MENU, false, true, "the release after the shortcut would open the bar"},
        {WM_SYSKEYDOWN, VK_MENU, false, false, "a fresh press"},
        {WM_SYSKEYUP, VK_MENU, false, false, "its release alone goes on again"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(peer->TranslateAccelerator(KeyMessage(handle, step.message, step.key, step.repeat)), step.consumed)
            << step.what;

    // The real release may open the bar: a timer closes it again from inside its loop.
    const UINT_PTR closer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
    // Alt was pressed for the whole desktop, so it has to be released here, or the tests that
    // follow would run with Alt held.
    alt.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &alt, sizeof alt);
    Win32PumpUntil([] { return (::GetKeyState(VK_MENU) & 0x8000) == 0; }, 2000);
    // The condition is never true, so this pumps for the full 100 ms, enough for the 20 ms timer
    // to close a bar that opened.
    Win32PumpUntil([] { return false; }, 100);
    ::KillTimer(nullptr, closer);
    Win32PumpUntilIdle();
    // Exactly one run: the command ran for the Alt+Left step and for no other.
    EXPECT_EQ(commands->runs, std::vector<int>{kCmdOpenItem});
}

// Finds the menu that is open now by asking its window for the handle. Gives null when no menu
// window is there, which the caller has to check.
HMENU OpenPopupMenu()
{
    HWND popup = ::FindWindowW(L"#32768", nullptr);
    return popup ? reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
}

TEST_F(Win32MenuPeerTest, PopupMenuChosenWhileOpenRunsTheChoiceOnItsComponent)
{
    Panel* view = new Panel(30, window);
    window->Add(view, nullptr);
    view->SetBounds(Rect(0, 0, 400, 260));
    // The handler sits on the panel, not on the window, so both the states and the choice must be
    // asked of the component that shows the menu. It answers 150 and 152 and leaves 151
    // unanswered.
    Commands* commands = new Commands({{150, true, false, nullptr}, {152, true, true, nullptr}});
    view->AddHandler(commands, true);
    PopupMenu menu;
    MenuDescriptor withKey = {kTextTitle, 0, 'C', kMenuCtrl};
    menu.AddItem(nullptr, String(u"Look up AT&T"), 152);
    menu.AddItemFromTable(nullptr, withKey, 150);
    menu.AddSeparator(nullptr);
    MenuDescriptor unanswered = {kTextChapter, 0, 0, 0};
    menu.AddItemFromTable(nullptr, unanswered, 151);

    // Filled from inside the menu's loop, as the items have to be read while the menu is open.
    std::vector<ShownItem> shown;
    ASSERT_TRUE(Win32BringForward(handle));
    MenuTimer timer([&] {
        HMENU open = OpenPopupMenu();
        if (open)
            shown = ItemsOf(open);
        Win32WriteScreenshot(handle, ShotPath("win32-popup-menu.png").c_str());
        // The first Down selects "Look up AT&T" (152), the second "Title" (150), and Return
        // chooses it, hence the single run of 150 expected at the end.
        PressRaw({VK_DOWN, VK_DOWN, VK_RETURN});
    });
    // Does not return until the menu has closed, and the chosen command has run by then, so the
    // checks below need no pumping.
    view->ShowPopupMenu(menu, 30, 30);

    ASSERT_EQ(shown.size(), 4u) << "the menu was open when the timer ran";
    EXPECT_EQ(shown[0].text, L"Look up AT&&T");
    EXPECT_EQ(shown[0].state & MFS_CHECKED, UINT(MFS_CHECKED));
    EXPECT_EQ(shown[1].text, L"Title") << "no shortcut in a popup menu";
    EXPECT_TRUE(shown[2].separator);
    EXPECT_EQ(shown[3].state & MFS_GRAYED, UINT(MFS_GRAYED)) << "nobody answers it";
    EXPECT_EQ(commands->runs, std::vector<int>{150});
}

TEST_F(Win32MenuPeerTest, WindowDeletedWhileItsPopupMenuIsOpenGetsNoCommand)
{
    Panel* view = new Panel(30, window);
    window->Add(view, nullptr);
    view->SetBounds(Rect(0, 0, 400, 260));
    int commandsAfter = 0;
    // Listens on the application, which outlives the window; a handler on the window could not
    // notice a command sent after its deletion. Returning false leaves each event unhandled.
    app->AddHandler(new FunctionHandler([&](EventType type, Event*) {
                        commandsAfter += type == EventCommand;
                        return false;
                    }),
                    true);
    PopupMenu menu;
    menu.AddItem(nullptr, String(u"Anything"), 150);
    ASSERT_TRUE(Win32BringForward(handle));
    bool deleted = false;
    MenuTimer timer([&] {
        delete window;
        // TearDown deletes whatever this points to, so it must be null once the window is gone.
        window = nullptr;
        deleted = true;
        ::EndMenu();
    });
    // Has to come back normally although its window was destroyed while the menu was open.
    view->ShowPopupMenu(menu, 30, 30);
    // Proves that the timer ran; without it a count of zero commands would say nothing.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(commandsAfter, 0);
}

}  // namespace
