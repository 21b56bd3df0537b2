// The settings windows in the reader program under Wine, as a user meets them:
// View Settings opened over a reader window with its shortcut, a setting changed
// through its controls and applied, and the page drawn again in it; a theme saved
// through the theme editor and the Save Theme dialog and found again after a
// restart; and the Pen Colors, View Settings and Notes windows in French, the
// last on a note just added. The
// screenshots stay in the build folder (settings-e2e/), to be looked at.
//
// The reader runs in a process of its own, so the tests wait for it in short
// polls with a bound, never for a fixed time. Its controls are found by their
// ids, which the Win32 layer gives each native control.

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
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

constexpr DWORD kPoll = 50;
constexpr DWORD kBound = 30000;
constexpr wchar_t kReaderClass[] = L"Orra Reader Window";
constexpr wchar_t kViewSettingsClass[] = L"Orra Reader Theme Manager Window";
constexpr wchar_t kPenColorsClass[] = L"Orra Reader Highlighter Colors Window";
constexpr wchar_t kDialogClass[] = L"LMR Framework Dialog";

// Control ids of the View Settings window.
constexpr int kSizeField = 364;
constexpr int kTextureList = 380;
constexpr int kSaveThemeButton = 383;
constexpr int kApplyButton = 360;
constexpr int kThemeList = 372;
constexpr int kThemeNameField = 388;
constexpr int kSaveButton = 1;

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

std::wstring Documents()
{
    wchar_t path[MAX_PATH];
    if (::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path) != S_OK)
        return std::wstring();
    return std::wstring(path) + L"\\LMR\\Orra Reader User Data";
}

void WipeReaderState()
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orra\\Orra Reader");
    DeleteTree(UserData());
    DeleteTree(Documents());
}

std::wstring Scratch()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"orra-settings-e2e";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string ShotPath(const char* name)
{
    std::wstring folder = ORRA_E2E_SHOTS;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return Narrow(folder) + "\\" + name;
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
        for (const wchar_t* name : {L"Orra Reader Window"}) {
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

void WriteNovel(const std::wstring& path)
{
    EBookSource source;
    source.title = "A Long Evening";
    source.text = ProseText(20000, 5);
    String windowsPath(reinterpret_cast<const UniChar*>(path.c_str()));
    ASSERT_EQ(SaveBookBytes(File(windowsPath), WriteEBook(source)), 0);
}

void Chord(WORD key, bool control, bool shift)
{
    std::vector<INPUT> input;
    auto push = [&](WORD vk, bool up) {
        INPUT one{};
        one.type = INPUT_KEYBOARD;
        one.ki.wVk = vk;
        one.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        input.push_back(one);
    };
    if (control)
        push(VK_CONTROL, false);
    if (shift)
        push(VK_SHIFT, false);
    push(key, false);
    push(key, true);
    if (shift)
        push(VK_SHIFT, true);
    if (control)
        push(VK_CONTROL, true);
    ::SendInput(UINT(input.size()), input.data(), sizeof(INPUT));
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControl(HWND window, LPARAM parameter)
{
    ControlSearch& search = *reinterpret_cast<ControlSearch*>(parameter);
    if (::GetDlgCtrlID(window) == search.id && ::IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The visible native control of that id anywhere inside the window.
HWND ControlOf(HWND window, int id)
{
    ControlSearch search{id, nullptr};
    ::EnumChildWindows(window, FindControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A user's pick in a drop-down list: the selection, then the notification the
// list sends its parent.
void ChooseInList(HWND list, int index)
{
    ::SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
    ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

void StoreFrench()
{
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Orra\\Orra Reader", 0, nullptr, 0, KEY_WRITE,
                                nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const BYTE value[] = {5, 0, 'f', 0, 'r', 0, 0, 0};
    ::RegSetValueExW(key, L"LocalStringManager.PreferredLanguage", 0, REG_BINARY, value, sizeof value);
    ::RegCloseKey(key);
}

// A settings window once painted: much of it in the face colour of dialogs, and
// no block of the black that stands for a control not drawn yet.
bool Painted(const Capture& capture)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    size_t count = 0;
    size_t black = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3) {
        count += capture.rgb[i] == GetRValue(face) && capture.rgb[i + 1] == GetGValue(face) &&
                 capture.rgb[i + 2] == GetBValue(face);
        black += capture.rgb[i] == 0 && capture.rgb[i + 1] == 0 && capture.rgb[i + 2] == 0;
    }
    const size_t pixels = capture.rgb.size() / 3;
    return count * 5 > pixels && black * 20 < pixels;
}

// A reader window once its page is drawn: mostly light, the page's background.
bool PageDrawn(const Capture& capture)
{
    size_t light = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        light += capture.rgb[i] + capture.rgb[i + 1] + capture.rgb[i + 2] > 450;
    return light * 2 > capture.rgb.size() / 3;
}

// Pixels in the face colour of dialogs, out of every thousand.
int FacePerMille(const Capture& capture)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    size_t count = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        count += capture.rgb[i] == GetRValue(face) && capture.rgb[i + 1] == GetGValue(face) &&
                 capture.rgb[i + 2] == GetBValue(face);
    const size_t pixels = capture.rgb.size() / 3;
    return pixels ? int(count * 1000 / pixels) : 0;
}

bool Differs(const Capture& a, const Capture& b)
{
    return a.width != b.width || a.height != b.height || a.rgb != b.rgb;
}

class SettingsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { WipeReaderState(); }
    void TearDown() override { WipeReaderState(); }
};

TEST_F(SettingsEndToEndTest, ViewSettingsOverAReaderWindowAppliesASizeAndThePageIsDrawnAgain)
{
    const std::wstring book = Scratch() + L"\\Novel.zdb";
    WriteNovel(book);
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start(book));
    HWND window = reader.WaitForWindow(kReaderClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringForward(window));
    Capture before;
    ASSERT_TRUE(WaitFor([&] { return CaptureClient(window, before) && PageDrawn(before); }));
    SavePng(before, ShotPath("page-before.png"));

    Chord('S', true, false);
    HWND settings = reader.WaitForWindow(kViewSettingsClass, 10000);
    ASSERT_NE(settings, nullptr) << "Ctrl+S opens View Settings";
    HWND size = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (size = ControlOf(settings, kSizeField)) != nullptr; }));
    Capture shown;
    ASSERT_TRUE(WaitFor([&] { return CaptureClient(settings, shown) && Painted(shown); }));
    SavePng(shown, ShotPath("view-settings.png"));

    ::SendMessageW(size, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"28"));
    HWND apply = ControlOf(settings, kApplyButton);
    ASSERT_NE(apply, nullptr);
    ::SendMessageW(apply, BM_CLICK, 0, 0);
    Capture after;
    EXPECT_TRUE(WaitFor([&] { return CaptureClient(window, after) && Differs(after, before); }, 15000))
        << "the page is drawn again in the new size";
    EXPECT_TRUE(::IsWindowVisible(settings)) << "Apply keeps the window open";
    SavePng(after, ShotPath("page-after-apply.png"));
    // OK closes it; the page alone in the new size.
    HWND ok = ControlOf(settings, 1);
    ASSERT_NE(ok, nullptr);
    ::SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(settings); }));
    Capture page;
    // The page is whole again once nothing of the hidden window shows on it.
    EXPECT_TRUE(WaitFor([&] { return CaptureClient(window, page) && PageDrawn(page) && FacePerMille(page) < 5; }));
    SavePng(page, ShotPath("page-in-new-size.png"));
    EXPECT_EQ(reader.CloseAll(), 0);
}

TEST_F(SettingsEndToEndTest, AThemeSavedInTheEditorIsFoundAgainAfterARestart)
{
    const std::wstring book = Scratch() + L"\\Novel.zdb";
    WriteNovel(book);
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start(book));
        HWND window = reader.WaitForWindow(kReaderClass);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(BringForward(window));
        Chord('S', true, false);
        HWND settings = reader.WaitForWindow(kViewSettingsClass, 10000);
        ASSERT_NE(settings, nullptr);
        HWND textures = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (textures = ControlOf(settings, kTextureList)) != nullptr; }));
        // Texture 3 (a built-in one): the edited theme becomes "Custom".
        ChooseInList(textures, 3);
        EXPECT_TRUE(WaitFor([&] { return ::PathFileExistsW((Documents() + L"\\Themes\\Custom.zth").c_str()) != 0; }));
        ::SendMessageW(ControlOf(settings, kSaveThemeButton), BM_CLICK, 0, 0);
        HWND save = reader.WaitForWindow(kDialogClass, 10000);
        ASSERT_NE(save, nullptr) << "Save Theme";
        HWND name = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (name = ControlOf(save, kThemeNameField)) != nullptr; }));
        ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Evening"));
        Capture dialog;
        WaitFor([&] { return CaptureClient(save, dialog) && Painted(dialog); });
        SavePng(dialog, ShotPath("save-theme.png"));
        HWND button = ControlOf(save, kSaveButton);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(button) != 0; }));
        ::SendMessageW(button, BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return ::PathFileExistsW((Documents() + L"\\Themes\\Evening.zth").c_str()) != 0; }));
        // Saved without an address: the link of the theme shown before is gone.
        auto linkPixels = [](const Capture& capture) {
            int count = 0;
            for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
                count += capture.rgb[i] == 0 && capture.rgb[i + 1] == 0 && capture.rgb[i + 2] == 192;
            return count;
        };
        Capture editor;
        EXPECT_TRUE(WaitFor([&] { return CaptureClient(settings, editor) && Painted(editor) && linkPixels(editor) == 0; }))
            << linkPixels(editor) << " link pixels";
        SavePng(editor, ShotPath("theme-saved.png"));
        EXPECT_EQ(reader.CloseAll(), 0);
    }
    ReaderProcess again;
    ASSERT_TRUE(again.Start(book));
    HWND window = again.WaitForWindow(kReaderClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringForward(window));
    Chord('S', true, false);
    HWND settings = again.WaitForWindow(kViewSettingsClass, 10000);
    ASSERT_NE(settings, nullptr);
    HWND themes = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (themes = ControlOf(settings, kThemeList)) != nullptr; }));
    EXPECT_TRUE(WaitFor([&] {
        return ::SendMessageW(themes, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(L"Evening")) != CB_ERR;
    })) << "the saved theme is listed again";
    EXPECT_EQ(again.CloseAll(), 0);
}

TEST_F(SettingsEndToEndTest, TheSettingsWindowsInFrench)
{
    StoreFrench();
    const std::wstring book = Scratch() + L"\\Novel.zdb";
    WriteNovel(book);
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start(book));
    HWND window = reader.WaitForWindow(kReaderClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringForward(window));

    Chord('P', true, true);
    HWND pens = reader.WaitForWindow(kPenColorsClass, 10000);
    ASSERT_NE(pens, nullptr) << "Ctrl+Shift+P opens Pen Colors";
    Capture shot;
    WaitFor([&] { return CaptureClient(pens, shot) && Painted(shot); });
    SavePng(shot, ShotPath("pen-colors-fr.png"));
    ::PostMessageW(pens, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(pens); })) << "closing only hides";
    EXPECT_TRUE(::IsWindow(pens));

    ASSERT_TRUE(BringForward(window));
    Chord('S', true, false);
    HWND settings = reader.WaitForWindow(kViewSettingsClass, 10000);
    ASSERT_NE(settings, nullptr);
    WaitFor([&] { return ControlOf(settings, kSizeField) != nullptr && CaptureClient(settings, shot) && Painted(shot); });
    SavePng(shot, ShotPath("view-settings-fr.png"));
    ::PostMessageW(settings, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(settings); }));

    ASSERT_TRUE(BringForward(window));
    // Add Note makes a note at the page and opens the Notes dialog on it.
    Chord('N', true, false);
    HWND notes = reader.WaitForWindow(kDialogClass, 10000);
    ASSERT_NE(notes, nullptr) << "Ctrl+N opens the Notes dialog";
    WaitFor([&] { return CaptureClient(notes, shot) && Painted(shot); });
    SavePng(shot, ShotPath("notes-fr.png"));
    ::PostMessageW(notes, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(notes); }));
    EXPECT_EQ(reader.CloseAll(), 0);
}

}  // namespace
