// A reference book in the reader program under Wine, as a user meets it: the
// book named on the command line opens in its reference window; typing the first
// letters of a word with SendInput completes the word field to the index word
// with the added part selected, shows the entry selected in the word list and its
// definition; Down and Up step through the index; closing the window keeps the last word in the book's sidecar, and
// the next start shows it again. The screenshots stay in the build folder
// (reference-e2e/), to be looked at.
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
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "tests/platform/win32/ScreenCapture.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

namespace {

constexpr DWORD kPoll = 50;
constexpr DWORD kBound = 30000;
constexpr wchar_t kReferenceClass[] = L"Orra Reader Reference Window";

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

void WipeReaderState()
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orra\\Orra Reader");
    DeleteTree(UserData());
}

std::wstring Scratch()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"orra-reference-e2e";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string ShotPath(const char* name)
{
    std::wstring folder = ORRA_E2E_SHOTS;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return Narrow(folder) + "\\" + name;
}

void WriteDictionary(const std::wstring& path)
{
    ReferenceBookSource source;
    source.book.type = FourCC('Y', 'r', 'm', 'x');
    source.book.title = "Pocket Dictionary";
    const struct {
        const char* word;
        const char* definition;
    } entries[] = {
        {"abacus", "\\i(noun)\\i a frame of beads on wires, used for counting."},
        {"abbey", "\\i(noun)\\i a building where monks or nuns live and pray."},
        {"abide", "\\i(verb)\\i to accept or to bear; to stay."},
        {"able", "\\i(adjective)\\i having the power or skill to do something."},
        {"beacon", "\\i(noun)\\i a fire or light set up high as a signal."},
        {"candle", "\\i(noun)\\i a stick of wax with a wick that gives light as it burns."},
        {"harbour", "\\i(noun)\\i a sheltered place where ships may lie."},
        {"lantern", "\\i(noun)\\i a lamp in a case that shields its flame."},
    };
    for (const auto& entry : entries)
        source.entries.push_back({entry.word, entry.definition});
    String windowsPath(reinterpret_cast<const UniChar*>(path.c_str()));
    ASSERT_EQ(SaveBookBytes(File(windowsPath), WriteReferenceBook(source)), 0);
}

// Pixels of the system's highlight colour: the selected row of the word list.
int HighlightPixels(const Capture& capture)
{
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    int count = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3) {
        count += capture.rgb[i] == GetRValue(highlight) && capture.rgb[i + 1] == GetGValue(highlight) &&
                 capture.rgb[i + 2] == GetBValue(highlight);
    }
    return count;
}

// Whether most of the capture is painted: a window shown but not yet drawn
// captures black.
bool MostlyPainted(const Capture& capture)
{
    size_t black = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        black += capture.rgb[i] == 0 && capture.rgb[i + 1] == 0 && capture.rgb[i + 2] == 0;
    return !capture.rgb.empty() && black * 3 * 2 < capture.rgb.size();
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

BOOL CALLBACK FindEdit(HWND window, LPARAM parameter)
{
    wchar_t name[64];
    if (::GetClassNameW(window, name, 64) && _wcsicmp(name, L"Edit") == 0) {
        *reinterpret_cast<HWND*>(parameter) = window;
        return FALSE;
    }
    return TRUE;
}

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

    bool Start(const std::wstring& book)
    {
        std::wstring exe = ORRA_READER_EXE;
        std::wstring line = L"\"" + exe + L"\" \"" + book + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::vector<wchar_t> text(line.begin(), line.end());
        text.push_back(0);
        return ::CreateProcessW(exe.c_str(), text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                &m_info) != 0;
    }

    HWND WaitForWindow(const wchar_t* className, DWORD bound = kBound)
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

    // Closes every visible window of the process (a user closing them one by
    // one) and answers its exit code once it ended within the bound, else -1.
    long CloseAll(DWORD bound = 20000)
    {
        for (const wchar_t* name : {kReferenceClass, L"Orra Reader Window"}) {
            while (HWND window = WaitForWindow(name, kPoll)) {
                ::PostMessageW(window, WM_CLOSE, 0, 0);
                for (DWORD waited = 0; waited < 10000 && ::IsWindow(window) && ::IsWindowVisible(window);
                     waited += kPoll)
                    ::Sleep(kPoll);
            }
        }
        if (::WaitForSingleObject(m_info.hProcess, bound) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(m_info.hProcess, &code);
        return long(code);
    }

private:
    PROCESS_INFORMATION m_info{};
};

// WM_GETTEXT itself: GetWindowText does not read another process's controls.
std::wstring TextOf(HWND window)
{
    wchar_t text[512];
    const LRESULT length = ::SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return std::wstring(text, size_t(length > 0 ? length : 0));
}

void Type(WORD key)
{
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof input[0]);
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

class ReferenceEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { WipeReaderState(); }
    void TearDown() override { WipeReaderState(); }
};

TEST_F(ReferenceEndToEndTest, TypingAWordCompletesItAndShowsItsDefinitionAndTheWordComesBack)
{
    const std::wstring book = Scratch() + L"\\Pocket Dictionary.zdb";
    WriteDictionary(book);
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start(book));
        HWND window = reader.WaitForWindow(kReferenceClass);
        ASSERT_NE(window, nullptr) << "no reference window";
        EXPECT_EQ(Narrow(TextOf(window)), "Pocket Dictionary");
        RECT frame;
        ::GetWindowRect(window, &frame);
        EXPECT_GE(frame.right - frame.left, 320);
        HWND field = nullptr;
        ::EnumChildWindows(window, FindEdit, reinterpret_cast<LPARAM>(&field));
        ASSERT_NE(field, nullptr) << "no word field";
        ASSERT_TRUE(BringForward(window));
        Capture before;
        ASSERT_TRUE(WaitFor([&] { return CaptureClient(window, before) && MostlyPainted(before); }))
            << "the reference window was never drawn";
        SavePng(before, ShotPath("reference-opened.png"));

        // The window gives the word field the focus; the user types "ab".
        ::SetFocus(field);
        Type('A');
        Type('B');
        // "a" alone completes to "abacus" too: the wait is for the selection
        // that follows "ab".
        DWORD start = 0, end = 0;
        auto selection = [&] {
            ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            return std::make_pair(start, end);
        };
        EXPECT_TRUE(WaitFor([&] { return TextOf(field) == L"abacus" && selection() == std::make_pair(2ul, 6ul); }))
            << Narrow(TextOf(field)) << " selected " << start << "-" << end;
        Capture typed;
        EXPECT_TRUE(WaitFor([&] { return CaptureClient(window, typed) && HighlightPixels(typed) > 50; }))
            << "no row of the word list is selected";
        SavePng(typed, ShotPath("reference-typed.png"));

        // The next letter replaces the selected part and searches again.
        Type('I');
        EXPECT_TRUE(WaitFor([&] { return TextOf(field) == L"abide"; })) << Narrow(TextOf(field));
        Capture third;
        WaitFor([&] { return CaptureClient(window, third) && third.rgb != typed.rgb; });
        SavePng(third, ShotPath("reference-abide.png"));
        // Down and Up in the word field step through the index: the definitions
        // are one page each.
        Type(VK_DOWN);
        EXPECT_TRUE(WaitFor([&] { return TextOf(field) == L"able"; })) << Narrow(TextOf(field));
        Type(VK_UP);
        EXPECT_TRUE(WaitFor([&] { return TextOf(field) == L"abide"; })) << Narrow(TextOf(field));
        EXPECT_EQ(reader.CloseAll(), 0) << "ended cleanly";
    }
    // The last word is kept in the book's sidecar and shown again.
    ReaderProcess again;
    ASSERT_TRUE(again.Start(book));
    HWND window = again.WaitForWindow(kReferenceClass);
    ASSERT_NE(window, nullptr);
    HWND field = nullptr;
    ::EnumChildWindows(window, FindEdit, reinterpret_cast<LPARAM>(&field));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(WaitFor([&] { return TextOf(field) == L"abide"; })) << Narrow(TextOf(field));
    EXPECT_EQ(again.CloseAll(), 0);
}

}  // namespace
