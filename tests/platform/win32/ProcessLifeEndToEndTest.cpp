// The reader program's life as a process under Wine: a second start while it
// runs, an end asked for from outside (taskkill), the end of the session, and a
// book whose path is longer than Windows' old limit. Each starts the program as
// its own process on a wiped reader state and reads back its windows, its
// settings and, after a new start, the pages it reopens at.
//
// The reader runs in a process of its own, so the tests wait for it in short
// polls with a bound, never for a fixed time. The process helpers are a minimal
// copy of those of ReaderEndToEndTest.cpp.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "foundation/File.h"
#include "foundation/String.h"
#include "tests/platform/win32/ScreenCapture.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

constexpr DWORD kPoll = 50;
constexpr DWORD kStartBound = 30000;
const wchar_t kReaderClass[] = L"Orra Reader Window";
const char kFirstTitle[] = "The Lighthouse Keeper";
const char kSecondTitle[] = "The Harbour Master";
const char kIntroductionTitle[] = "Using Orra Reader";

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t unit : text)
        narrow += unit < 0x80 ? char(unit) : '?';
    return narrow;
}

std::wstring UserData()
{
    wchar_t path[MAX_PATH];
    if (::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path) != S_OK)
        return std::wstring();
    return std::wstring(path) + L"\\LMR\\Orra Reader User Data";
}

// Through the long form, so that folders beyond MAX_PATH go as well.
void DeleteTree(const std::wstring& folder)
{
    const std::wstring longForm = folder.compare(0, 4, L"\\\\?\\") == 0 ? folder : L"\\\\?\\" + folder;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((longForm + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = longForm + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(longForm.c_str());
}

void WipeReaderState()
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orra\\Orra Reader");
    DeleteTree(UserData());
}

std::wstring Scratch()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"orra-process-life-e2e";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string ShotPath(const char* name)
{
    std::wstring folder = ORRA_E2E_SHOTS;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return Narrow(folder) + "\\" + name;
}

// The title opens the text, so that two books' pages differ.
EBookSource BookTitled(const char* title)
{
    EBookSource source;
    source.title = title;
    source.text = std::string(title) + "\n";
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

void WriteBook(const std::wstring& path, const char* title)
{
    String windowsPath(reinterpret_cast<const UniChar*>(path.c_str()));
    ASSERT_EQ(SaveBookBytes(File(windowsPath), WriteEBook(BookTitled(title))), 0);
}

// A page of text: light over most of the middle half, with at least eight lines.
bool LooksLikeAPageOfText(const Capture& capture)
{
    const int x0 = capture.width / 4;
    const int x1 = capture.width * 3 / 4;
    long long light = 0;
    long long all = 0;
    int lines = 0;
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
        lines += text && !inLine;
        inLine = text;
    }
    return all && double(light) / double(all) > 0.5 && lines >= 8;
}

std::wstring TitleOf(HWND window)
{
    wchar_t title[512];
    int length = ::GetWindowTextW(window, title, 512);
    return std::wstring(title, size_t(length > 0 ? length : 0));
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256];
    int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, size_t(length > 0 ? length : 0));
}

// The top-level windows of a process, front to back; only the visible ones when
// asked so.
std::vector<HWND> WindowsOf(DWORD process, bool visibleOnly)
{
    struct Search {
        DWORD process;
        bool visibleOnly;
        std::vector<HWND> found;
    } search{process, visibleOnly, {}};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.process && (!s.visibleOnly || ::IsWindowVisible(window)))
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One run of the reader program.
class ReaderProcess {
public:
    ReaderProcess() = default;
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;
    ~ReaderProcess()
    {
        Kill();
        if (m_info.hProcess) {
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

    DWORD Id() const { return m_info.dwProcessId; }
    bool HasEnded() { return ::WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0; }

    // The exit code once it ended within the bound, else -1.
    long WaitForExit(DWORD bound = 20000)
    {
        if (::WaitForSingleObject(m_info.hProcess, bound) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(m_info.hProcess, &code);
        return long(code);
    }

    void Kill()
    {
        if (m_info.hProcess && !HasEnded()) {
            ::TerminateProcess(m_info.hProcess, 99);
            ::WaitForSingleObject(m_info.hProcess, 5000);
        }
    }

    // The visible reader windows titled so, front to back.
    std::vector<HWND> Titled(const char* title)
    {
        std::vector<HWND> titled;
        for (HWND window : WindowsOf(Id(), true)) {
            if (ClassOf(window) == kReaderClass && Narrow(TitleOf(window)) == title)
                titled.push_back(window);
        }
        return titled;
    }

    // The reader window titled so, within the bound.
    HWND WaitForTitled(const char* title, DWORD bound = kStartBound)
    {
        for (DWORD waited = 0; waited < bound; waited += kPoll) {
            std::vector<HWND> titled = Titled(title);
            if (!titled.empty())
                return titled.front();
            if (HasEnded())
                return nullptr;
            ::Sleep(kPoll);
        }
        return nullptr;
    }

    HWND WaitForClass(const wchar_t* className, DWORD bound)
    {
        for (DWORD waited = 0; waited < bound; waited += kPoll) {
            for (HWND window : WindowsOf(Id(), true)) {
                if (ClassOf(window) == className)
                    return window;
            }
            ::Sleep(kPoll);
        }
        return nullptr;
    }

    // For failure messages.
    std::string Windows()
    {
        std::string found;
        for (HWND window : WindowsOf(Id(), true))
            found += Narrow(ClassOf(window)) + " \"" + Narrow(TitleOf(window)) + "\"; ";
        return found;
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

bool WaitFor(const std::function<bool()>& done, DWORD bound = 10000)
{
    for (DWORD waited = 0; waited < bound; waited += kPoll) {
        if (done())
            return true;
        ::Sleep(kPoll);
    }
    return done();
}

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

bool MenuListShown()
{
    const HWND list = ::FindWindowW(L"#32768", nullptr);
    return list && ::IsWindowVisible(list);
}

// File > Exit with the keyboard.
void ExitThroughTheMenu(HWND window)
{
    BringForward(window);
    Press(VK_MENU);
    ::Sleep(kPoll);
    Press(VK_DOWN);
    for (DWORD waited = 0; waited < 5000 && !MenuListShown(); waited += kPoll)
        ::Sleep(kPoll);
    Press(VK_UP);
    ::Sleep(kPoll);
    Press(VK_RETURN);
}

// A first start opens the introduction book beside the books asked for: the user
// closes it, and the program has only the books of the test open.
void CloseTheIntroduction(ReaderProcess& reader)
{
    HWND introduction = reader.WaitForTitled(kIntroductionTitle, 10000);
    ASSERT_NE(introduction, nullptr) << reader.Windows();
    ::PostMessageW(introduction, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([introduction] { return !::IsWindow(introduction); }));
}

// Turns the pages of the window with Page Down and answers the page then shown.
Capture TurnPages(HWND window, int pages, const char* shot)
{
    Capture page;
    EXPECT_TRUE(BringForward(window));
    EXPECT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText));
    for (int i = 0; i < pages; ++i) {
        const Capture before = page;
        Press(VK_NEXT);
        EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return !(c == before) && LooksLikeAPageOfText(c); }))
            << "Page Down turned no page";
    }
    SavePng(page, ShotPath(shot));
    return page;
}

// The settings value as the program stores it: a tag, then the data.
bool ReadSetting(const wchar_t* name, std::vector<BYTE>& value)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orra\\Orra Reader", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    bool read = ::RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    value.assign(size, 0);
    read = read && ::RegQueryValueExW(key, name, nullptr, nullptr, value.data(), &size) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return read;
}

// An int setting (tag 1), -1 when it is missing or of another kind.
int IntSetting(const wchar_t* name)
{
    std::vector<BYTE> value;
    if (!ReadSetting(name, value) || value.size() != 6 || value[0] != 1 || value[1] != 0)
        return -1;
    return int(value[2] | (value[3] << 8) | (value[4] << 16) | (value[5] << 24));
}

// A String setting (tag 5).
std::wstring StringSetting(const wchar_t* name)
{
    std::vector<BYTE> value;
    if (!ReadSetting(name, value) || value.size() < 4 || value[0] != 5 || value[1] != 0)
        return std::wstring();
    std::wstring text;
    for (size_t i = 2; i + 1 < value.size(); i += 2) {
        const wchar_t unit = wchar_t(value[i] | (value[i + 1] << 8));
        if (!unit)
            break;
        text += unit;
    }
    return text;
}

bool RecentFilesHold(const std::wstring& path)
{
    for (int i = 0; i < 10; ++i) {
        if (_wcsicmp(StringSetting((L"MRU.fullpath" + std::to_wstring(i)).c_str()).c_str(), path.c_str()) == 0)
            return true;
    }
    return false;
}

// A new start with no books reopens those of the last run, each at its page.
void ExpectReopenedAt(const std::vector<std::pair<const char*, Capture>>& books, const char* shot)
{
    ReaderProcess again;
    ASSERT_TRUE(again.Start({}));
    HWND last = nullptr;
    for (const auto& book : books) {
        SCOPED_TRACE(book.first);
        HWND window = again.WaitForTitled(book.first);
        ASSERT_NE(window, nullptr) << again.Windows();
        ASSERT_TRUE(BringForward(window));
        Capture reopened;
        EXPECT_TRUE(CaptureUntil(window, reopened, [&](const Capture& c) { return c == book.second; }))
            << "reopened elsewhere than the page left";
        SavePng(reopened, ShotPath((std::to_string(&book - &books.front() + 1) + "-" + shot).c_str()));
        last = window;
    }
    EXPECT_TRUE(again.Titled(kIntroductionTitle).empty()) << "the introduction was closed before";
    ExitThroughTheMenu(last);
    EXPECT_EQ(again.WaitForExit(), 0);
}

class ProcessLifeEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WipeReaderState();
        m_first = Scratch() + L"\\Lighthouse.zdb";
        m_second = Scratch() + L"\\Harbour.zdb";
        WriteBook(m_first, kFirstTitle);
        WriteBook(m_second, kSecondTitle);
    }
    void TearDown() override { WipeReaderState(); }

    std::wstring m_first;
    std::wstring m_second;
};

TEST_F(ProcessLifeEndToEndTest, ASecondStartHandsItsBookToTheRunningProgramAndEnds)
{
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({m_first}));
    HWND first = reader.WaitForTitled(kFirstTitle);
    ASSERT_NE(first, nullptr) << reader.Windows();
    CloseTheIntroduction(reader);

    ReaderProcess second;
    ASSERT_TRUE(second.Start({m_second}));
    EXPECT_EQ(second.WaitForExit(15000), 0) << "the second start ends by itself";
    HWND handed = reader.WaitForTitled(kSecondTitle);
    EXPECT_NE(handed, nullptr) << "the book opens in the running program; its windows: " << reader.Windows();
    EXPECT_TRUE(reader.Titled(kIntroductionTitle).empty()) << "no second introduction";

    // A book that is already open comes to the front, and no second window opens.
    ReaderProcess third;
    ASSERT_TRUE(third.Start({m_first}));
    EXPECT_EQ(third.WaitForExit(15000), 0);
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == first; })) << "the open book came forward";
    EXPECT_EQ(reader.Titled(kFirstTitle).size(), 1u);

    // A start without books brings the running program forward.
    ASSERT_TRUE(BringForward(handed));
    ReaderProcess fourth;
    ASSERT_TRUE(fourth.Start({}));
    EXPECT_EQ(fourth.WaitForExit(15000), 0);
    EXPECT_TRUE(WaitFor([&] {
        const HWND front = ::GetForegroundWindow();
        return front == first || front == handed;
    }));
    ::Sleep(500);
    EXPECT_EQ(reader.Titled(kFirstTitle).size(), 1u);
    EXPECT_EQ(reader.Titled(kSecondTitle).size(), 1u);
    EXPECT_TRUE(reader.Titled(kIntroductionTitle).empty());

    ExitThroughTheMenu(first);
    EXPECT_EQ(reader.WaitForExit(), 0);
}

// What the system's task ending does: WM_CLOSE to every top-level window of the
// process, as "taskkill /pid" without /f sends it.
void Taskkill(DWORD process)
{
    std::wstring line = L"taskkill.exe /pid " + std::to_wstring(process);
    std::vector<wchar_t> text(line.begin(), line.end());
    text.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(::CreateProcessW(nullptr, text.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &info));
    ::WaitForSingleObject(info.hProcess, 10000);
    ::CloseHandle(info.hProcess);
    ::CloseHandle(info.hThread);
}

TEST_F(ProcessLifeEndToEndTest, AnEndAskedForFromOutsideEndsTheProcessWithItsStateSaved)
{
    struct Case {
        const char* name;
        int dialogCommand;  // 0: none
    };
    const Case cases[] = {{"no dialog", 0}, {"the Find dialog open", 148}, {"the Info dialog open", 136}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WipeReaderState();
        Capture left;
        {
            ReaderProcess reader;
            ASSERT_TRUE(reader.Start({m_first}));
            HWND window = reader.WaitForTitled(kFirstTitle);
            ASSERT_NE(window, nullptr) << reader.Windows();
            CloseTheIntroduction(reader);
            left = TurnPages(window, 1, "taskkill-page-left.png");
            // The third highlighter pen, Ctrl+Shift+3: kept only by the program's end.
            Key(VK_CONTROL, false);
            Key(VK_SHIFT, false);
            Press('3');
            Key(VK_SHIFT, true);
            Key(VK_CONTROL, true);
            ::Sleep(300);
            if (c.dialogCommand) {
                ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(c.dialogCommand, 0), 0);
                ASSERT_NE(reader.WaitForClass(L"LMR Framework Dialog", 10000), nullptr) << reader.Windows();
            }
            const DWORD start = ::GetTickCount();
            Taskkill(reader.Id());
            const long code = reader.WaitForExit(5000);
            EXPECT_NE(code, -1) << "still running " << ::GetTickCount() - start << " ms after; windows: "
                                << reader.Windows();
        }
        EXPECT_EQ(IntSetting(L"HighlightWindow.CurrentPen"), 2) << "the pen was saved";
        EXPECT_TRUE(RecentFilesHold(m_first)) << "the recent files were saved";
        EXPECT_EQ(IntSetting(L"ReaderState.OpenWindowCount"), 1) << "the open book was listed";
        ExpectReopenedAt({{kFirstTitle, left}}, "taskkill-reopened.png");
    }
}

TEST_F(ProcessLifeEndToEndTest, TheEndOfTheSessionSavesWhatExitSaves)
{
    Capture firstLeft;
    Capture secondLeft;
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({m_first}));
        HWND first = reader.WaitForTitled(kFirstTitle);
        ASSERT_NE(first, nullptr) << reader.Windows();
        CloseTheIntroduction(reader);
        firstLeft = TurnPages(first, 1, "session-end-first-left.png");
        // The second book comes as a second start does; its window is the newest,
        // and the keys go to it.
        ReaderProcess handing;
        ASSERT_TRUE(handing.Start({m_second}));
        EXPECT_EQ(handing.WaitForExit(15000), 0);
        HWND second = reader.WaitForTitled(kSecondTitle);
        ASSERT_NE(second, nullptr) << reader.Windows();
        secondLeft = TurnPages(second, 1, "session-end-second-left.png");

        // What Windows does at log-off: ask every top-level window, then tell each.
        const std::vector<HWND> windows = WindowsOf(reader.Id(), false);
        for (HWND window : windows) {
            DWORD_PTR answer = 0;
            EXPECT_NE(::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                                            &answer),
                      0);
            EXPECT_EQ(answer, DWORD_PTR(TRUE)) << Narrow(ClassOf(window)) << " refused the end of the session";
        }
        for (HWND window : windows) {
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer);
        }
        // Windows ends the process once every window has answered.
        reader.Kill();
    }
    EXPECT_EQ(IntSetting(L"ReaderState.OpenWindowCount"), 2) << "both open books were listed";
    EXPECT_TRUE(RecentFilesHold(m_first));
    EXPECT_TRUE(RecentFilesHold(m_second));
    ExpectReopenedAt({{kFirstTitle, firstLeft}, {kSecondTitle, secondLeft}}, "session-end-reopened.png");
}

TEST_F(ProcessLifeEndToEndTest, ABookBeyondWindowsOwnPathLimitOpens)
{
    std::wstring folder = Scratch() + L"\\long";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    while (folder.size() < 290) {
        folder += L"\\a folder of a library that goes on and on";
        ::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    }
    const std::wstring book = folder + L"\\Lighthouse.zdb";
    ASSERT_GE(book.size(), 300u);
    WriteBook(book, kFirstTitle);
    ASSERT_NE(::GetFileAttributesW((L"\\\\?\\" + book).c_str()), INVALID_FILE_ATTRIBUTES);

    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({book}));
    HWND window = reader.WaitForTitled(kFirstTitle);
    EXPECT_NE(window, nullptr) << "windows: " << reader.Windows();
    EXPECT_EQ(reader.WaitForClass(L"#32770", 500), nullptr) << "an alert came: " << reader.Windows();
    if (window) {
        Capture page;
        EXPECT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText));
        SavePng(page, ShotPath("long-path-page.png"));
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
    DeleteTree(Scratch() + L"\\long");
}

}  // namespace
