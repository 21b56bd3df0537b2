// The reader program itself under Wine, as a user meets it: started as its own
// process on a machine whose reader state (its settings key and its data folder)
// has been wiped, driven with real keys through SendInput, and read back from the
// screen's pixels. Screenshots of what the user saw stay in the build folder
// (reader-e2e/), to be looked at.
//
// The reader runs in a process of its own, so the tests wait for it in short
// polls with a bound, never for a fixed time.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/Memory.h"
#include "foundation/String.h"
#include "framework/Settings.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "tests/platform/win32/ScreenCapture.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

constexpr DWORD kPoll = 50;
constexpr DWORD kStartBound = 30000;

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t unit : text)
        narrow += unit < 0x80 ? char(unit) : '?';
    return narrow;
}

std::wstring AppData()
{
    wchar_t path[MAX_PATH];
    if (::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path) != S_OK)
        return std::wstring();
    return path;
}

std::wstring UserData()
{
    return AppData() + L"\\LMR\\Orra Reader User Data";
}

void DeleteTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

// The reader as it is on a machine that never ran it: no settings, no data folder.
void WipeReaderState()
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orra\\Orra Reader");
    DeleteTree(UserData());
}

std::wstring Scratch()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"orra-reader-e2e";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Where screenshots are kept: reader-e2e/ in the build's test folder.
std::string ShotPath(const char* name)
{
    std::wstring folder = ORRA_E2E_SHOTS;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return Narrow(folder) + "\\" + name;
}

void WriteBook(const std::wstring& path, const EBookSource& source, Bytes bytes = {})
{
    if (bytes.empty())
        bytes = WriteEBook(source);
    String windowsPath(reinterpret_cast<const UniChar*>(path.c_str()));
    ASSERT_EQ(SaveBookBytes(File(windowsPath), bytes), 0);
}

EBookSource LongBook()
{
    EBookSource source;
    source.title = "The Lighthouse Keeper";
    const char* paragraphs[] = {
        "The keeper climbed the hundred and twelve steps every evening at dusk, trimming the wick and polishing "
        "the great lens until it shone like a second moon over the water.",
        "Nobody had asked him to stay after the last ship went by; he stayed because the light, he said, deserved "
        "a witness, and because the gulls would miss him.",
        "On clear nights he could count the lamps of the far shore: seven, then nine, then none at all when the "
        "fog rolled in from the east and the horn began its long complaint.",
    };
    for (int i = 0; i < 60; ++i)
        source.text += std::string(paragraphs[i % 3]) + "\n";
    return source;
}

// What a reader sees in the page: the page is the light area in the middle of
// the window; text on it is rows of darker pixels in separate bands (lines).
struct PageLook {
    double lightShare = 0;  // of the middle half of the window
    int lines = 0;          // bands of rows holding text pixels, in the middle half
};

PageLook Look(const Capture& capture)
{
    PageLook look;
    const int x0 = capture.width / 4;
    const int x1 = capture.width * 3 / 4;
    long long light = 0;
    long long all = 0;
    bool inLine = false;
    for (int y = 0; y < capture.height; ++y) {
        int dark = 0;
        for (int x = x0; x < x1; ++x) {
            const u8* p = &capture.rgb[(size_t(y) * size_t(capture.width) + size_t(x)) * 3];
            const int level = (p[0] + p[1] + p[2]) / 3;
            light += level > 170;
            dark += level < 110;
            ++all;
        }
        const bool text = dark >= 3;
        if (text && !inLine)
            ++look.lines;
        inLine = text;
    }
    look.lightShare = all ? double(light) / double(all) : 0;
    return look;
}

bool LooksLikeAPageOfText(const Capture& capture)
{
    PageLook look = Look(capture);
    return look.lightShare > 0.5 && look.lines >= 8;
}

struct WindowSearch {
    DWORD process;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM parameter)
{
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t name[256];
    if (process == search.process && ::IsWindowVisible(window) && ::GetClassNameW(window, name, 256) &&
        std::wcscmp(name, search.className) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectStatics(HWND window, LPARAM parameter)
{
    std::wstring& texts = *reinterpret_cast<std::wstring*>(parameter);
    wchar_t name[64];
    if (::GetClassNameW(window, name, 64) && _wcsicmp(name, L"Static") == 0) {
        wchar_t text[1024];
        if (::GetWindowTextW(window, text, 1024) > 0)
            texts += std::wstring(text) + L"\n";
    }
    return TRUE;
}

std::wstring TitleOf(HWND window)
{
    wchar_t title[512];
    int length = ::GetWindowTextW(window, title, 512);
    return std::wstring(title, size_t(length > 0 ? length : 0));
}

// One run of the reader program.
class ReaderProcess {
public:
    ReaderProcess() = default;
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;
    ~ReaderProcess()
    {
        if (m_info.hProcess) {
            if (::WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
                ::TerminateProcess(m_info.hProcess, 99);
            ::CloseHandle(m_info.hProcess);
            ::CloseHandle(m_info.hThread);
        }
    }

    bool Start(const std::vector<std::wstring>& books)
    {
        std::wstring exe = ORRA_READER_EXE;
        std::wstring line = L"\"" + exe + L"\"";
        for (const std::wstring& book : books)
            line += L" \"" + book + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Wine on a loaded machine now and then refuses a start outright; a
        // moment later the same start goes through.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::vector<wchar_t> text(line.begin(), line.end());
            text.push_back(0);
            if (::CreateProcessW(exe.c_str(), text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &m_info) != 0)
                return true;
            std::fprintf(stderr, "CreateProcessW failed (error %lu)\n", ::GetLastError());
            ::Sleep(500);
        }
        return false;
    }

    // The first visible top-level window of the class, within the bound.
    HWND WaitForWindow(const wchar_t* className, DWORD bound = kStartBound)
    {
        for (DWORD waited = 0; waited < bound; waited += kPoll) {
            WindowSearch search{m_info.dwProcessId, className, nullptr};
            ::EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
            if (search.found)
                return search.found;
            if (HasEnded())
                return nullptr;
            ::Sleep(kPoll);
        }
        return nullptr;
    }

    bool HasEnded() { return ::WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0; }

    // The classes and titles of the program's visible top-level windows, for
    // failure messages.
    std::string WindowClasses()
    {
        struct Search {
            DWORD process;
            std::string found;
        } search{m_info.dwProcessId, ""};
        ::EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(parameter);
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                wchar_t name[256];
                if (process == s.process && ::IsWindowVisible(window) && ::GetClassNameW(window, name, 256))
                    s.found += Narrow(name) + " \"" + Narrow(TitleOf(window)) + "\"; ";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The exit code once it ended within the bound, else -1.
    long WaitForExit(DWORD bound = 20000)
    {
        if (::WaitForSingleObject(m_info.hProcess, bound) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(m_info.hProcess, &code);
        return long(code);
    }

private:
    PROCESS_INFORMATION m_info{};
};

void Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof input);
}

void Press(WORD key)
{
    Key(key, false);
    Key(key, true);
}

bool BringForward(HWND window)
{
    for (DWORD waited = 0; waited < 3000; waited += kPoll) {
        ::SetForegroundWindow(window);
        if (::GetForegroundWindow() == window)
            return true;
        ::Sleep(kPoll);
    }
    return false;
}

// Captures until the picture satisfies the condition (the window repaints on its
// own time), within the bound; the last capture is kept either way.
bool CaptureUntil(HWND window, Capture& capture, const std::function<bool(const Capture&)>& done,
                  DWORD bound = 15000)
{
    for (DWORD waited = 0; waited < bound; waited += kPoll) {
        if (CaptureClient(window, capture) && done(capture))
            return true;
        ::Sleep(kPoll);
    }
    return false;
}

// File > Exit with the keyboard: Alt selects the menu bar, Down opens File, Up
// wraps to its last item, Exit, and Enter chooses it.
// Whether a menu's drop-down list is on the screen.
bool MenuListShown()
{
    const HWND list = ::FindWindowW(L"#32768", nullptr);
    return list && ::IsWindowVisible(list);
}

void ExitThroughTheMenu(HWND window)
{
    BringForward(window);
    Press(VK_MENU);
    ::Sleep(kPoll);
    Press(VK_DOWN);
    // On a loaded machine the list may open well after the key; a key sent
    // before it has opened would go to the menu bar instead.
    for (DWORD waited = 0; waited < 5000 && !MenuListShown(); waited += kPoll)
        ::Sleep(kPoll);
    Press(VK_UP);
    ::Sleep(kPoll);
    Press(VK_RETURN);
}

// The reader window titled so, within the bound.
HWND WaitForTitled(ReaderProcess& reader, const char* title, DWORD bound = kStartBound)
{
    for (DWORD waited = 0; waited < bound; waited += kPoll) {
        HWND next = reader.WaitForWindow(L"Orra Reader Window", kPoll);
        while (next) {
            if (Narrow(TitleOf(next)) == title)
                return next;
            next = ::FindWindowExW(nullptr, next, L"Orra Reader Window", nullptr);
        }
        ::Sleep(kPoll);
    }
    return nullptr;
}

class ReaderEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WipeReaderState();
    }
    void TearDown() override { WipeReaderState(); }
};

TEST_F(ReaderEndToEndTest, AFirstStartOnAFreshMachineOpensTheIntroductionBook)
{
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({}));
    HWND window = reader.WaitForWindow(L"Orra Reader Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Narrow(TitleOf(window)), "Using Orra Reader");
    EXPECT_TRUE(BringForward(window));
    Capture page;
    EXPECT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText)) << "light share " << Look(page).lightShare
                                                                  << ", lines " << Look(page).lines;
    SavePng(page, ShotPath("introduction.png"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(reader.WaitForExit(), 0);
    EXPECT_NE(::GetFileAttributesW((UserData() + L"\\Orra Reader Introduction.zdb").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ReaderEndToEndTest, ABookOpensTurnsItsPagesQuitsAndReopensAtThePageLeft)
{
    const std::wstring book = Scratch() + L"\\Lighthouse.zdb";
    WriteBook(book, LongBook());
    Capture first;
    Capture second;
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        // A first start opens the introduction book too: the user closes it.
        HWND window = WaitForTitled(reader, "The Lighthouse Keeper");
        ASSERT_NE(window, nullptr);
        HWND introduction = WaitForTitled(reader, "Using Orra Reader");
        ASSERT_NE(introduction, nullptr);
        ::PostMessageW(introduction, WM_CLOSE, 0, 0);
        for (DWORD waited = 0; waited < 10000 && ::IsWindow(introduction); waited += kPoll)
            ::Sleep(kPoll);
        ASSERT_TRUE(BringForward(window));
        ASSERT_TRUE(CaptureUntil(window, first, LooksLikeAPageOfText))
            << "light share " << Look(first).lightShare << ", lines " << Look(first).lines;
        SavePng(first, ShotPath("book-page-1.png"));

        Press(VK_NEXT);
        EXPECT_TRUE(CaptureUntil(window, second, [&](const Capture& c) { return !(c == first) && LooksLikeAPageOfText(c); }))
            << "Page Down turned no page";
        SavePng(second, ShotPath("book-page-2.png"));
        Press(VK_PRIOR);
        Capture back;
        EXPECT_TRUE(CaptureUntil(window, back, [&](const Capture& c) { return c == first; })) << "Page Up came not back";
        Press(VK_NEXT);
        Capture again;
        EXPECT_TRUE(CaptureUntil(window, again, [&](const Capture& c) { return c == second; }));

        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0) << "File > Exit ends the program";
    }
    EXPECT_NE(::GetFileAttributesW((UserData() + L"\\Book Data\\Lighthouse.kz").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the book's sidecar holds its reading state";

    // The next start reopens the books of the last exit, this one at its page.
    ReaderProcess again;
    ASSERT_TRUE(again.Start({}));
    HWND window = WaitForTitled(again, "The Lighthouse Keeper");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WaitForTitled(again, "Using Orra Reader", 500), nullptr) << "only the book open at exit reopens";
    ASSERT_TRUE(BringForward(window));
    Capture reopened;
    EXPECT_TRUE(CaptureUntil(window, reopened, [&](const Capture& c) { return c == second; }))
        << "reopened elsewhere than the page left";
    SavePng(reopened, ShotPath("book-reopened.png"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(again.WaitForExit(), 0);
}

TEST_F(ReaderEndToEndTest, ABookThatCannotOpenGetsItsAlertAndNothingCrashes)
{
    struct Case {
        const char* name;
        const char* shot;
        int kind;  // 0 cut short, 1 newer version, 2 not a book
        const char* text;
    } cases[] = {
        {"incomplete", "incomplete", 0, "This file is incomplete. You should try re-downloading it."},
        {"newer version", "newer-version", 1, "This book requires Orra Reader version 1.0.4 or later."},
        {"not a book", "not-a-book", 2, "This file is not in a format recognized by Orra Reader."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WipeReaderState();
        EBookSource source = LongBook();
        Bytes bytes = WriteEBook(source);
        if (c.kind == 0) {
            bytes.resize(bytes.size() / 2);
        } else if (c.kind == 1) {
            std::vector<ZdbRecord> records = EBookRecords(source);
            records[0].bytes[1] = 7;
            bytes = BuildZdb("Book", source.type, FourCC('V', 'e', 'k', 'k'), records);
        } else {
            bytes = BuildZdb("Book", FourCC('D', 'A', 'T', 'A'), FourCC('n', 'o', 'n', 'e'), EBookRecords(source));
        }
        const std::wstring book = Scratch() + L"\\Broken.zdb";
        WriteBook(book, source, bytes);
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND box = reader.WaitForWindow(L"#32770");
        ASSERT_NE(box, nullptr);
        std::wstring texts;
        ::EnumChildWindows(box, CollectStatics, reinterpret_cast<LPARAM>(&texts));
        EXPECT_EQ(Narrow(TitleOf(box)), "Open...");
        EXPECT_NE(Narrow(texts).find(c.text), std::string::npos) << Narrow(texts);
        // Kept once the box has painted its text.
        Capture shot;
        BringForward(box);
        CaptureUntil(box, shot, [](const Capture& c) { return Look(c).lines >= 2; }, 5000);
        SavePng(shot, ShotPath((std::string("alert-") + c.shot + ".png").c_str()));
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
        // The introduction book of the first start stays open; closing it ends the run.
        HWND window = reader.WaitForWindow(L"Orra Reader Window", 10000);
        if (window)
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(reader.WaitForExit(), 0) << "ended cleanly, no crash";
    }
}

// ---- The dialogs, each opened over a reader window ----

struct NativeControl {
    std::wstring className;
    int id = 0;
    std::wstring text;
    bool enabled = false;
    int checked = 0;
};

BOOL CALLBACK CollectControls(HWND window, LPARAM parameter)
{
    auto& controls = *reinterpret_cast<std::vector<NativeControl>*>(parameter);
    NativeControl control;
    wchar_t name[64];
    if (::GetClassNameW(window, name, 64))
        control.className = name;
    control.id = ::GetDlgCtrlID(window);
    // GetWindowText does not read the text of another process's controls.
    wchar_t text[512] = {};
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length);
    control.text = text;
    control.enabled = ::IsWindowEnabled(window) != 0;
    if (_wcsicmp(name, L"Button") == 0)
        control.checked = int(::SendMessageW(window, BM_GETCHECK, 0, 0));
    controls.push_back(control);
    return TRUE;
}

std::vector<NativeControl> ControlsOf(HWND window)
{
    std::vector<NativeControl> controls;
    ::EnumChildWindows(window, CollectControls, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

std::string Dump(const std::vector<NativeControl>& controls)
{
    std::string dump;
    for (const NativeControl& c : controls)
        dump += Narrow(c.className) + " " + std::to_string(c.id) + " \"" + Narrow(c.text) + "\"" +
                (c.enabled ? "" : " disabled") + (c.checked ? " checked" : "") + "\n";
    return dump;
}

const NativeControl* ControlWithId(const std::vector<NativeControl>& controls, int id)
{
    for (const NativeControl& c : controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

bool WaitGone(HWND window, DWORD bound = 10000)
{
    for (DWORD waited = 0; waited < bound; waited += kPoll) {
        if (!::IsWindow(window) || !::IsWindowVisible(window))
            return true;
        ::Sleep(kPoll);
    }
    return false;
}

// The language the reader starts in, stored as the program stores it.
void StoreLanguage(const char16_t* code)
{
    const String application(u"Orra Reader");
    if (!Settings::Open(&application))
        return;
    const String value(code);
    Settings::SetString(String(u"LocalStringManager.PreferredLanguage"), &value);
    Settings::Close();
}

EBookSource ChapteredBook()
{
    EBookSource source = LongBook();
    source.chapters = {{0, "The Steps"}, {4000, "The Far Shore"}, {9000, "Fog"}};
    return source;
}

enum class Closing { Enter, Escape, CloseBox };

TEST_F(ReaderEndToEndTest, EachDialogOpensOverAReaderWindowAndClosesAsAWindowsDialogDoes)
{
    const std::wstring book = Scratch() + L"\\Keeper.zdb";
    WriteBook(book, ChapteredBook());
    const struct {
        const char* name;
        int command;
        const wchar_t* className;
        const wchar_t* title;
        const wchar_t* frenchTitle;
        int controlId;  // a control read back
        const wchar_t* controlText;
        const wchar_t* frenchControlText;
        bool controlEnabled;
        Closing closing;
    } cases[] = {
        {"find", 148, L"LMR Framework Dialog", L"Find", L"Rechercher", 317, L"Start at current page",
         L"Commencer \u00e0 la page actuelle", true, Closing::Escape},
        {"go-to-page", 117, L"LMR Framework Dialog", L"Go To Page", L"Aller \u00e0 la page", 339, L"1", L"1", true,
         Closing::Enter},
        {"bookmarks", 152, L"LMR Framework Dialog", L"Choose Bookmark", L"Choisir un signet", 201, L"Remove",
         L"Retirer", false, Closing::CloseBox},
        {"contents", 161, L"LMR Framework Dialog", L"Contents", L"Table des mati\u00e8res", 1, L"OK", L"OK", true,
         Closing::Escape},
        {"info", 136, L"LMR Framework Dialog", L"Info", L"Informations", 1, L"OK", L"OK", true, Closing::Enter},
        {"preferences", 61, L"LMR Framework Dialog", L"Orra Reader Preferences", L"Pr\u00e9f\u00e9rences de Orra Reader",
         342, L"Clicking on page turns pages", L"Cliquer sur la page tourne les pages", true, Closing::Escape},
        {"auto-scroll", 167, L"LMR Framework Dialog", L"Auto Scroll Settings", L"Auto Scroll Settings", 2, L"Cancel",
         L"Cancel", true, Closing::CloseBox},
        {"about", 8, L"Orra Reader About Box", L"About Orra Reader", L"\u00c0 propos de Orra Reader", 1, L"OK", L"OK",
         true, Closing::Enter},
    };
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french ? "French" : "English");
        WipeReaderState();
        if (french)
            StoreLanguage(u"fr");
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND window = WaitForTitled(reader, "The Lighthouse Keeper");
        ASSERT_NE(window, nullptr);
        HWND introduction = WaitForTitled(reader, "Using Orra Reader", 5000);
        if (!introduction)
            introduction = WaitForTitled(reader, "Utiliser Orra Reader", 2000);
        if (introduction) {
            ::PostMessageW(introduction, WM_CLOSE, 0, 0);
            WaitGone(introduction);
        }
        ASSERT_TRUE(BringForward(window));
        // A bookmark on the first page, for the chooser.
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(153, 0), 0);
        ::Sleep(200);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(BringForward(window));
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
            HWND dialog = reader.WaitForWindow(c.className, 10000);
            ASSERT_NE(dialog, nullptr) << "no dialog opened; windows: " << reader.WindowClasses();
            EXPECT_EQ(TitleOf(dialog), french ? c.frenchTitle : c.title);
            const std::vector<NativeControl> controls = ControlsOf(dialog);
            const NativeControl* control = ControlWithId(controls, c.controlId);
            ASSERT_NE(control, nullptr) << Dump(controls);
            EXPECT_EQ(control->text, french ? c.frenchControlText : c.controlText) << Dump(controls);
            EXPECT_EQ(control->enabled, c.controlEnabled) << Dump(controls);
            BringForward(dialog);
            ::Sleep(300);
            Capture shot;
            if (CaptureWindow(dialog, shot))
                SavePng(shot, ShotPath((std::string("dialog-") + c.name + (french ? "-fr" : "") + ".png").c_str()));
            switch (c.closing) {
            case Closing::Enter:
                Press(VK_RETURN);
                break;
            case Closing::Escape:
                Press(VK_ESCAPE);
                break;
            case Closing::CloseBox:
                ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            }
            EXPECT_TRUE(WaitGone(dialog)) << "still shown after closing";
        }
        // File > Exit works again once every dialog is gone.
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
}

}  // namespace
