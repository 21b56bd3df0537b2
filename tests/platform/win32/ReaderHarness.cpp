/*
 * Drives the reader program from outside, as a user would: it starts the process, finds its
 * windows, sends keys and mouse events, and judges the outcome from screen captures, registry
 * settings and the book's sidecar file. The program answers in its own time, so most steps poll
 * through WaitUntil up to a bound instead of assuming success. ReaderProcess owns the process
 * handles, and SharedReader keeps one process going from use to use until its state is no longer
 * fit. Injected input goes to whatever window is in front, so a window has to be brought forward
 * before keys are pressed.
 */
#include "tests/platform/win32/ReaderHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <shlobj.h>
#include <shlwapi.h>

#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "reader/annotations/AnnotationStore.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

// Relative to HKEY_CURRENT_USER. Reading, storing and wiping settings share this path, so a wipe
// removes just what the others work on.
const wchar_t kSettingsKey[] = L"Software\\Orra\\Orra Reader";
constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');

std::wstring SpecialFolder(int which)
{
    // MAX_PATH is the buffer size SHGetFolderPathW requires; it is given no length to check
    // against.
    wchar_t path[MAX_PATH];
    if (::SHGetFolderPathW(nullptr, which, nullptr, 0, path) != S_OK)
        return std::wstring();
    return path;
}

String WindowsPath(const std::wstring& path)
{
    // The cast relies on UniChar being a 16-bit unit, as wchar_t is on Windows.
    return String(reinterpret_cast<const UniChar*>(path.c_str()));
}

// The whole batch goes in one SendInput call, so that no other keyboard or mouse input can fall
// between its events.
void SendInputs(std::vector<INPUT>& inputs)
{
    if (!inputs.empty())
        ::SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

void AddKey(std::vector<INPUT>& inputs, WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
}

// Absolute mouse coordinates run from 0 to 65535 across the primary screen.
INPUT MouseAt(HWND window, int x, int y, DWORD flags)
{
    POINT at{x, y};
    ::ClientToScreen(window, &at);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // The last pixel has to map to 65535, hence the division by width - 1. On a screen 1920 wide,
    // x = 1919 gives 65535 and x = 960 gives 32784. The LL constant keeps the product in 64 bits.
    input.mi.dx = LONG((at.x * 65535LL) / (width - 1));
    input.mi.dy = LONG((at.y * 65535LL) / (height - 1));
    // Every event carries its own position, so a button press lands on the point even if the
    // cursor has been moved since.
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// A null class name or title matches anything. Hidden windows are refused, so a window the program
// has made but not yet shown does not count as found.
bool IsTopLevelOf(HWND window, DWORD process, const wchar_t* className, const wchar_t* title)
{
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != process || !::IsWindowVisible(window))
        return false;
    if (className && ClassOf(window) != className)
        return false;
    return !title || TitleOf(window) == title;
}

// A failed capture counts as not done yet and is tried again. After a timeout the capture still
// holds the last picture taken, which is useful for saying what was on the screen.
bool CaptureAreaUntil(HWND window, bool whole, Capture& capture, const std::function<bool(const Capture&)>& done,
                      DWORD bound)
{
    return WaitUntil(
        [&] { return (whole ? CaptureWindow(window, capture) : CaptureClient(window, capture)) && done(capture); },
        bound);
}

// Each channel is compared on its own and the tolerance is inclusive: with 8, a red of 200 matches
// 192 to 208.
bool SameColour(const u8* p, u8 red, u8 green, u8 blue, int tolerance)
{
    return std::abs(p[0] - red) <= tolerance && std::abs(p[1] - green) <= tolerance &&
           std::abs(p[2] - blue) <= tolerance;
}

int FacePixels(const Capture& capture)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    return CountColour(capture, GetRValue(face), GetGValue(face), GetBValue(face));
}

}  // namespace

// ---- Waiting ----

bool WaitUntil(const std::function<bool()>& done, DWORD bound, DWORD poll)
{
    const DWORD start = ::GetTickCount();
    // The unsigned subtraction gives the right elapsed time even when the tick count wraps round
    // to zero between the two readings.
    while (::GetTickCount() - start < bound) {
        if (done())
            return true;
        ::Sleep(poll);
    }
    // One more check after the bound, so a condition that came true during the last sleep still
    // counts, and a bound of zero still tests once.
    return done();
}

// A window that is only hidden counts as gone, just like one that was destroyed.
bool WaitGone(HWND window, DWORD bound)
{
    return WaitUntil([window] { return !::IsWindow(window) || !::IsWindowVisible(window); }, bound);
}

// Records each frame that differs from the one before it, and succeeds once a frame that arrived
// accepts has been held for quiet milliseconds. With quiet 200, a window that reaches its place at
// 350 ms succeeds at about 550 ms. It fails when the window is destroyed or the bound passes; the
// trail then keeps what was seen so far.
bool FollowFrame(HWND window, std::vector<RECT>& trail, const std::function<bool(const RECT&)>& arrived, DWORD quiet,
                 DWORD bound)
{
    trail.clear();
    const DWORD start = ::GetTickCount();
    DWORD since = start;
    bool there = false;
    for (;;) {
        RECT frame;
        if (!::GetWindowRect(window, &frame))
            return false;
        const DWORD now = ::GetTickCount();
        // The empty test comes first because back() needs an element; it also makes the first
        // frame count as a change. Any change restarts the quiet time and asks arrived afresh, so
        // passing through the target does not count as having arrived.
        if (trail.empty() || !::EqualRect(&trail.back(), &frame)) {
            trail.push_back(frame);
            since = now;
            there = arrived(frame);
        }
        if (there && now - since >= quiet)
            return true;
        if (now - start >= bound)
            return false;
        // Only a yield: a step the window holds for a few milliseconds is what
        // this is to see.
        ::Sleep(0);
    }
}

std::string DescribeFrame(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// ---- Text ----

std::string Narrow(const std::wstring& text)
{
    // The result is pure ASCII: any other unit becomes a question mark, and a character made of
    // two surrogates becomes two.
    std::string narrow;
    for (wchar_t unit : text)
        narrow += unit < 0x80 ? char(unit) : '?';
    return narrow;
}

std::wstring TitleOf(HWND window)
{
    wchar_t title[512];
    // Titles are cut at 511 units, the buffer less its terminator. A length of zero stands for an
    // empty title and for a failed call alike.
    const int length = ::GetWindowTextW(window, title, 512);
    return std::wstring(title, size_t(length > 0 ? length : 0));
}

// WM_GETTEXT is sent because GetWindowTextW does not fetch the text of a control in another
// process. The timeout keeps a hung program from blocking the caller; the result is then empty,
// the same as for a control without text.
std::wstring TextOf(HWND control)
{
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                               &length))
        return std::wstring();
    // The reported length is held to 1023, so the string cannot reach past the buffer or take in
    // its terminator.
    return std::wstring(text, size_t(length < 1024 ? length : 1023));
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256];
    const int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, size_t(length > 0 ? length : 0));
}

// ---- The program's state, files and scratch space ----

std::wstring UserDataFolder()
{
    return SpecialFolder(CSIDL_APPDATA) + L"\\LMR\\Orra Reader User Data";
}

std::wstring DocumentsDataFolder()
{
    return SpecialFolder(CSIDL_PERSONAL) + L"\\LMR\\Orra Reader User Data";
}

// Only the last extension is replaced: C:\Books\one.two.prc becomes one.two.kz in the Book Data
// folder. A path without a separator works too, since npos + 1 is zero and the whole string is
// taken.
std::wstring SidecarPathFor(const std::wstring& bookPath)
{
    std::wstring name = bookPath.substr(bookPath.find_last_of(L"\\/") + 1);
    const size_t dot = name.find_last_of(L'.');
    // A dot in first place is part of the name and not the start of an extension, so .prc keeps
    // its name and becomes .prc.kz.
    if (dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return UserDataFolder() + L"\\Book Data\\" + name + L".kz";
}

// Works depth first, because RemoveDirectoryW takes only an empty folder. The path must be
// absolute and use backslashes, as Windows does not normalise the long form. A folder that does
// not exist is no error: the search fails and the removal does nothing.
void DeleteTree(const std::wstring& folder)
{
    // Through the long form, so that folders beyond MAX_PATH go as well.
    const std::wstring longForm = folder.compare(0, 4, L"\\\\?\\") == 0 ? folder : L"\\\\?\\" + folder;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((longForm + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // These two entries stand for the folder itself and its parent; following them would
            // recurse without end and delete outside the tree.
            if (name == L"." || name == L"..")
                continue;
            // Built on the long form, so the recursive call finds the prefix already there and
            // does not add it twice.
            const std::wstring path = longForm + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(longForm.c_str());
}

// Clears the stored settings and both data folders, the first of which also holds the sidecars
// that SidecarPathFor names.
void WipeReaderState()
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
    DeleteTree(UserDataFolder());
    DeleteTree(DocumentsDataFolder());
}

std::wstring ScratchFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name follows directly. A folder that is
    // already there is used again with its contents.
    const std::wstring folder = std::wstring(temp) + name;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// True for a folder as well as for a file.
bool FileExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteBookFile(const std::wstring& path, const std::vector<u8>& bytes)
{
    // SaveBookBytes reports success as zero.
    return SaveBookBytes(File(WindowsPath(path)), bytes) == 0;
}

std::vector<u8> DictionaryBook(const char* title, const std::vector<ReferenceEntry>& entries)
{
    ReferenceBookSource source;
    source.book.type = FourCC('Y', 'r', 'm', 'x');
    source.book.title = title;
    source.entries = entries;
    return WriteReferenceBook(source);
}

// Repeats three fixed paragraphs in turn, each ending in a newline, so the same count always
// yields the same text. A count of 4 ends with the first paragraph again, and zero gives an empty
// string.
std::string KeeperProse(int paragraphs)
{
    static const char* const kParagraphs[] = {
        "The keeper climbed the hundred and twelve steps every evening at dusk, trimming the wick and polishing "
        "the great lens until it shone like a second moon over the water.",
        "Nobody had asked him to stay after the last ship went by; he stayed because the light, he said, deserved "
        "a witness, and because the gulls would miss him.",
        "On clear nights he could count the lamps of the far shore: seven, then nine, then none at all when the "
        "fog rolled in from the east and the horn began its long complaint.",
    };
    std::string text;
    for (int i = 0; i < paragraphs; ++i)
        text += std::string(kParagraphs[i % 3]) + "\n";
    return text;
}

// Creates the folder first so that the file can be written there. The path is narrowed, so the
// folder's name has to be ASCII for the result to point to it.
std::string ShotPathIn(const std::wstring& folder, const char* name)
{
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return Narrow(folder) + "\\" + name;
}

// ---- Settings, as the program stores them ----

bool ReadStoredSetting(const wchar_t* key, StoredSetting& setting)
{
    HKEY settings = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &settings) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for type and size. A value needs at least two bytes, because the
    // tag fills the first two.
    bool read = ::RegQueryValueExW(settings, key, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                type == REG_BINARY && size >= 2;
    std::vector<u8> bytes(size);
    // The value may change between the two queries, so type of failure and size are judged again:
    // a value that has grown makes the call fail, and one that has shrunk is caught by the new
    // size.
    if (read)
        read = ::RegQueryValueExW(settings, key, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS && size >= 2;
    ::RegCloseKey(settings);
    if (!read)
        return false;
    // The tag is stored low byte first: the bytes 34 12 give 0x1234.
    setting.tag = u16(bytes[0] | (bytes[1] << 8));
    // Copies up to the size the second query reported, which may be less than the buffer allocated
    // from the first.
    setting.data.assign(bytes.begin() + 2, bytes.begin() + size);
    return true;
}

// Accepts only a value with the integer tag and exactly four data bytes, low byte first: 2C 01 00
// 00 gives 300. On failure the caller's value is left as it was.
bool ReadIntSetting(const wchar_t* key, int& value)
{
    StoredSetting setting;
    if (!ReadStoredSetting(key, setting) || setting.tag != kSettingTagIntValue || setting.data.size() != 4)
        return false;
    const std::vector<u8>& d = setting.data;
    value = int(u32(d[0]) | (u32(d[1]) << 8) | (u32(d[2]) << 16) | (u32(d[3]) << 24));
    return true;
}

// Needs the boolean tag and exactly one data byte; any byte other than zero is true.
bool ReadBoolSetting(const wchar_t* key, bool& value)
{
    StoredSetting setting;
    if (!ReadStoredSetting(key, setting) || setting.tag != kSettingTagBoolValue || setting.data.size() != 1)
        return false;
    value = setting.data[0] != 0;
    return true;
}

// Joins byte pairs, low byte first, up to the first zero unit: 41 00 42 00 00 00 gives AB, and
// anything after the zero is ignored. An odd number of bytes is refused. The caller's value is
// written only on success.
bool ReadStringSetting(const wchar_t* key, std::wstring& value)
{
    StoredSetting setting;
    if (!ReadStoredSetting(key, setting) || setting.tag != kSettingTagStringValue || setting.data.size() % 2 != 0)
        return false;
    std::wstring text;
    for (size_t i = 0; i + 1 < setting.data.size(); i += 2) {
        const wchar_t unit = wchar_t(setting.data[i] | (setting.data[i + 1] << 8));
        if (unit == 0) {
            value = text;
            return true;
        }
        text += unit;
    }
    return false;  // no zero unit: the program reads such a value as absent
}

// Writes the layout ReadStoredSetting expects: two tag bytes, low byte first, then the data. The
// key is created if it is missing, so this also works right after WipeReaderState.
bool StoreSetting(const wchar_t* key, u16 tag, const std::vector<u8>& data)
{
    HKEY settings = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &settings, nullptr) !=
        ERROR_SUCCESS)
        return false;
    std::vector<u8> value{u8(tag), u8(tag >> 8)};
    value.insert(value.end(), data.begin(), data.end());
    const bool stored =
        ::RegSetValueExW(settings, key, 0, REG_BINARY, value.data(), DWORD(value.size())) == ERROR_SUCCESS;
    ::RegCloseKey(settings);
    return stored;
}

// Stores each unit low byte first and then a zero unit, without which ReadStringSetting would
// refuse the value. For example, fr becomes 66 00 72 00 00 00.
bool StoreStringSetting(const wchar_t* key, const std::wstring& value)
{
    std::vector<u8> data;
    for (wchar_t unit : value) {
        data.push_back(u8(unit));
        data.push_back(u8(unit >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return StoreSetting(key, kSettingTagStringValue, data);
}

bool StoreLanguage(const wchar_t* code)
{
    return StoreStringSetting(L"LocalStringManager.PreferredLanguage", code);
}

// ---- A book's sidecar, read back ----

struct SidecarContents::Records {
    explicit Records(const std::wstring& path)
        : file(File(WindowsPath(path)), kSidecarType, kKeyedWrapped, 0)
        , annotations(&file)
    {
    }
    // Not writable: the store's save on destruction stays in memory.
    KeyedRecordFile file;
    // Has to come after file, whose address it takes. Members are built in this order and
    // destroyed in reverse, so the store's save on destruction still finds the file alive.
    AnnotationStore annotations;
};

// Existence is checked once, here. With no file there are no records, and the reading methods
// answer false, an empty list or zero instead of failing.
SidecarContents::SidecarContents(const std::wstring& path)
    : m_exists(FileExists(path))
{
    if (m_exists)
        m_records.reset(new Records(path));
}

// Defined here, where Records is a complete type and can be deleted through m_records.
SidecarContents::~SidecarContents() = default;

bool SidecarContents::ReadInt(const char* key, int& value) const
{
    if (!m_records)
        return false;
    const String name(key, kCodePageHandheld);
    u8 bytes[4];
    // The length is checked before the read, so a record of another size is refused instead of
    // being read in part.
    if (m_records->file.GetLength(name) != 4 || !m_records->file.GetBytes(name, bytes, 4))
        return false;
    value = int(u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24));
    return true;
}

std::vector<u32> SidecarContents::BookmarkOffsets() const
{
    std::vector<u32> offsets;
    if (!m_records)
        return offsets;
    for (int i = 0; i < m_records->annotations.BookmarkCount(); ++i)
        offsets.push_back(m_records->annotations.BookmarkOffset(i));
    return offsets;
}

int SidecarContents::NoteCount() const
{
    return m_records ? m_records->annotations.NoteCount() : 0;
}

// ---- The program's process ----

std::wstring ReaderExePath()
{
    return ORRA_READER_EXE;
}

// A program still running is killed before its handles are closed, so it does not outlive the
// object. An object that never started one has nothing to release.
ReaderProcess::~ReaderProcess()
{
    if (!m_info.hProcess)
        return;
    if (!HasEnded())
        Kill();
    ::CloseHandle(m_info.hProcess);
    ::CloseHandle(m_info.hThread);
}

// Each book is quoted so that spaces do not split its path, while the arguments are added as
// given. Books C:\a b.prc and C:\c.prc with -x give "C:\a b.prc" "C:\c.prc" -x.
bool ReaderProcess::Start(const std::vector<std::wstring>& books, const std::wstring& arguments)
{
    std::wstring line;
    for (const std::wstring& book : books)
        line += (line.empty() ? L"\"" : L" \"") + book + L"\"";
    if (!arguments.empty())
        line += (line.empty() ? L"" : L" ") + arguments;
    return StartProgram(ReaderExePath(), line);
}

bool ReaderProcess::StartProgram(const std::wstring& exe, const std::wstring& arguments)
{
    // One object starts one process at most: the handle stays set after the program has ended, so
    // a second start is refused.
    if (m_info.hProcess)
        return false;
    // The program's path is repeated as the first word, because a program takes its own name from
    // the command line and the arguments from what follows.
    std::wstring line = L"\"" + exe + L"\"";
    if (!arguments.empty())
        line += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // CreateProcessW may write into the command line it is given, so every attempt gets a
        // fresh, writable, zero-terminated copy.
        std::vector<wchar_t> text(line.begin(), line.end());
        text.push_back(0);
        if (::CreateProcessW(exe.c_str(), text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &m_info) != 0)
            return true;
        std::fprintf(stderr, "CreateProcessW failed (error %lu)\n", ::GetLastError());
        // A refused start has nothing to wait for: the same start goes through a
        // moment later.
        ::Sleep(500);
    }
    // Leaves the object as if never started, which the other methods recognise by the null handle.
    m_info = PROCESS_INFORMATION{};
    return false;
}

// A process that was never started counts as ended. The zero timeout makes this a look at the
// present state, not a wait.
bool ReaderProcess::HasEnded() const
{
    return !m_info.hProcess || ::WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0;
}

// TerminateProcess only begins the ending, so the wait is what makes the result reliable. A
// process that had already ended gives true and keeps its own exit code; one ended here reports
// 99.
bool ReaderProcess::Kill()
{
    if (!m_info.hProcess)
        return false;
    if (!HasEnded())
        ::TerminateProcess(m_info.hProcess, 99);
    return ::WaitForSingleObject(m_info.hProcess, kExitBound) == WAIT_OBJECT_0;
}

// Without its /f switch taskkill asks the program to close instead of ending it by force. The
// result says only that taskkill itself finished, so the reader's end has to be waited for
// separately with WaitForExit.
bool ReaderProcess::TaskKill()
{
    if (!m_info.hProcess)
        return false;
    std::wstring line = L"taskkill.exe /pid " + std::to_wstring(m_info.dwProcessId);
    std::vector<wchar_t> text(line.begin(), line.end());
    text.push_back(0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, text.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &info))
        return false;
    const bool done = ::WaitForSingleObject(info.hProcess, kExitBound) == WAIT_OBJECT_0;
    ::CloseHandle(info.hProcess);
    ::CloseHandle(info.hThread);
    return done;
}

// Gives -1 when no process was started or it is still running after the bound, and its exit code
// otherwise.
long ReaderProcess::WaitForExit(DWORD bound)
{
    if (!m_info.hProcess || ::WaitForSingleObject(m_info.hProcess, bound) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(m_info.hProcess, &code);
    return long(code);
}

std::vector<HWND> ReaderProcess::Windows(const wchar_t* className) const
{
    // The callback captures nothing, as EnumWindows takes a plain function pointer; what it looks
    // for and what it finds travel through this struct instead.
    struct Search {
        DWORD process;
        const wchar_t* className;
        std::vector<HWND> found;
    } search{m_info.dwProcessId, className, {}};
    // Without a process the id is zero and stands for no program of ours, so nothing is searched.
    if (!m_info.hProcess)
        return search.found;
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            if (IsTopLevelOf(window, s.process, s.className, nullptr))
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Unlike Windows, this also lists hidden windows, and takes every class.
std::vector<HWND> ReaderProcess::AllWindows() const
{
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{m_info.dwProcessId, {}};
    if (!m_info.hProcess)
        return search.found;
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.process)
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ReaderProcess::FindWindowOf(const wchar_t* className, const wchar_t* title) const
{
    for (HWND window : Windows(className)) {
        if (!title || TitleOf(window) == title)
            return window;
    }
    return nullptr;
}

// Also stops waiting when the program ends, since no window can appear after that. The result is
// then null, as it is after a timeout.
HWND ReaderProcess::WaitForWindow(const wchar_t* className, DWORD bound) const
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowOf(className)) != nullptr || HasEnded(); }, bound);
    return found;
}

HWND ReaderProcess::WaitForTitled(const wchar_t* className, const std::wstring& title, DWORD bound) const
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowOf(className, title.c_str())) != nullptr || HasEnded(); }, bound);
    return found;
}

std::string ReaderProcess::WindowList() const
{
    std::string list;
    for (HWND window : Windows())
        list += Narrow(ClassOf(window)) + " \"" + Narrow(TitleOf(window)) + "\"; ";
    return list;
}

// Sends the command that the title bar's close button gives. It is posted, not sent, so the caller
// goes on at once even if the program answers with a question.
void CloseByHand(HWND window)
{
    ::PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Closes the reference windows first and then the reader windows, searching again after each
// because closing one may change what is left.
long ReaderProcess::CloseAll(DWORD bound)
{
    for (const wchar_t* name : {kReferenceWindowClass, kReaderWindowClass}) {
        while (HWND window = FindWindowOf(name)) {
            CloseByHand(window);
            // A window that stays, perhaps behind a question, would be found again for ever, so
            // its class is given up. The program then does not exit and the wait below reports -1.
            if (!WaitGone(window))
                break;
        }
    }
    return WaitForExit(bound);
}

// The title is looked for in English and in French. No introduction within the bound counts as
// success, which means that its absence costs the whole bound; false means it was there and did
// not close.
bool CloseIntroduction(ReaderProcess& reader, DWORD bound)
{
    HWND introduction = nullptr;
    WaitUntil(
        [&] {
            introduction = reader.FindWindowOf(kReaderWindowClass, L"Using Orra Reader");
            if (!introduction)
                introduction = reader.FindWindowOf(kReaderWindowClass, L"Utiliser Orra Reader");
            return introduction != nullptr;
        },
        bound);
    if (!introduction)
        return true;
    CloseByHand(introduction);
    return WaitGone(introduction);
}

// The introduction goes first, as it may cover the book. Then each step builds on the one before:
// the window is in front, the picture holds enough text, and it has not changed for 500 ms, so
// page does not hold a half-drawn page.
bool ShowsItsFirstPage(ReaderProcess& reader, HWND window, Capture& page)
{
    CloseIntroduction(reader);
    return Activate(window) && CaptureUntil(window, page, LooksLikeAPageOfText) &&
           CaptureUntilSteady(window, page, 500);
}

// Gives null as soon as a step fails, leaving the process to the caller's object to end. The page
// picture is optional and is written only on success.
HWND StartOn(ReaderProcess& reader, const std::vector<std::wstring>& books, const std::wstring& title,
             Capture* page)
{
    if (!reader.Start(books))
        return nullptr;
    HWND window = reader.WaitForTitled(kReaderWindowClass, title);
    Capture shown;
    if (!window || !ShowsItsFirstPage(reader, window, shown))
        return nullptr;
    if (page)
        *page = shown;
    return window;
}

// Drops any earlier process, but does not start a new one: that is left to the first Ensure.
void SharedReader::Begin(Starter start)
{
    m_start = std::move(start);
    m_process.reset();
    m_window = nullptr;
}

// Needs a process, so callers test m_process first. The menu test looks at the whole screen and
// not just at this program.
bool SharedReader::ShowsADialog() const
{
    for (const wchar_t* name : {kDialogClass, kMessageBoxClass, kAboutBoxClass}) {
        if (m_process->FindWindowOf(name))
            return true;
    }
    return MenuListShown();
}

// Keeps the running program only if its window is alive, visible and free of dialogs and open
// menus. Anything left over from earlier use leads to a fresh process, so that one failure does
// not spoil what follows.
bool SharedReader::Ensure()
{
    if (m_process && !m_process->HasEnded() && m_window && ::IsWindow(m_window) && ::IsWindowVisible(m_window) &&
        !ShowsADialog())
        return true;
    if (!m_start)
        return false;
    // Replacing the pointer destroys the old object, which kills its program and waits for it,
    // before m_start launches the new one.
    m_process.reset(new ReaderProcess);
    m_window = m_start(*m_process);
    return m_window != nullptr;
}

// Gives the exit code of an orderly exit, and -1 if the program had already ended or could not be
// asked to leave.
long SharedReader::End()
{
    if (!m_process || m_process->HasEnded()) {
        m_process.reset();
        return -1;
    }
    long code = -1;
    // A dialog or open menu would take the keys meant for the menu bar, so in that case the
    // program is not asked; destroying the object below kills it.
    if (m_window && ::IsWindow(m_window) && !ShowsADialog()) {
        ExitThroughTheMenu(m_window);
        code = m_process->WaitForExit();
    }
    m_process.reset();
    m_window = nullptr;
    return code;
}

// ---- Input ----

void Press(WORD virtualKey, int modifiers)
{
    // Modifiers go down before the key and come up after it in reverse order, so none is left
    // held. Press('S', kCtrl) sends Ctrl down, S down, S up, Ctrl up.
    std::vector<INPUT> inputs;
    if (modifiers & kShift)
        AddKey(inputs, VK_SHIFT, false);
    if (modifiers & kCtrl)
        AddKey(inputs, VK_CONTROL, false);
    if (modifiers & kAlt)
        AddKey(inputs, VK_MENU, false);
    AddKey(inputs, virtualKey, false);
    AddKey(inputs, virtualKey, true);
    if (modifiers & kAlt)
        AddKey(inputs, VK_MENU, true);
    if (modifiers & kCtrl)
        AddKey(inputs, VK_CONTROL, true);
    if (modifiers & kShift)
        AddKey(inputs, VK_SHIFT, true);
    SendInputs(inputs);
}

void TypeText(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (wchar_t unit : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = unit;
        // Sends the character itself instead of a key, so the text does not depend on the keyboard
        // layout. The virtual key has to stay zero for this.
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInputs(inputs);
}

void MoveTo(HWND window, int x, int y)
{
    std::vector<INPUT> inputs{MouseAt(window, x, y, 0)};
    SendInputs(inputs);
}

// The coordinates are relative to the client area. The pointer is moved there before the press, so
// the window sees it arrive as it would from a real mouse.
void ClickAt(HWND window, int x, int y, MouseButton button)
{
    const bool left = button == MouseButton::Left;
    std::vector<INPUT> inputs{MouseAt(window, x, y, 0),
                              MouseAt(window, x, y, left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN),
                              MouseAt(window, x, y, left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)};
    SendInputs(inputs);
}

void ClickCentre(HWND window)
{
    RECT client;
    ::GetClientRect(window, &client);
    ClickAt(window, client.right / 2, client.bottom / 2);
}

void DragFromTo(HWND window, POINT from, POINT to, int steps)
{
    std::vector<INPUT> inputs{MouseAt(window, from.x, from.y, 0), MouseAt(window, from.x, from.y, MOUSEEVENTF_LEFTDOWN)};
    // Multiplying before dividing makes the last step land exactly on the target: from 10 to 110
    // in 4 steps goes through 35, 60, 85 and 110. With zero steps there are no moves between, only
    // the release at the target.
    for (int i = 1; i <= steps; ++i)
        inputs.push_back(MouseAt(window, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, 0));
    inputs.push_back(MouseAt(window, to.x, to.y, MOUSEEVENTF_LEFTUP));
    SendInputs(inputs);
}

void Wheel(HWND window, int x, int y, int notches)
{
    // The wheel event carries no position of its own, so the pointer is moved first.
    std::vector<INPUT> inputs{MouseAt(window, x, y, 0)};
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // Negative notches wrap in the unsigned field and are read back as signed: -1 becomes -120,
    // one notch towards the user.
    wheel.mi.mouseData = DWORD(notches * WHEEL_DELTA);
    inputs.push_back(wheel);
    SendInputs(inputs);
}

bool Activate(HWND window)
{
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return BringForward(window);
}

// GetFocus would see only the calling thread's windows, so the thread that owns the window is
// asked instead. The result is null when that thread has no focus.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool BringForward(HWND window)
{
    // The foreground window takes the keys, but under Wine it is not always raised
    // above the program's other windows: the screen shows the window only once
    // its centre is its own.
    auto onTop = [window] {
        RECT client;
        ::GetClientRect(window, &client);
        POINT centre{client.right / 2, client.bottom / 2};
        ::ClientToScreen(window, &centre);
        const HWND under = ::WindowFromPoint(centre);
        return under && ::GetAncestor(under, GA_ROOT) == window;
    };
    // Windows may refuse a request for the foreground, so raising and activating are repeated at
    // each poll. A window already in front and on top is left untouched.
    return WaitUntil(
        [&] {
            if (::GetForegroundWindow() == window && onTop())
                return true;
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            ::SetForegroundWindow(window);
            return ::GetForegroundWindow() == window && onTop();
        },
        3000);
}

// ---- Menus ----

bool MenuListShown()
{
    // This is the system's class for menu lists. The search is not limited to one process, and
    // only the first list found is looked at.
    const HWND list = ::FindWindowW(L"#32768", nullptr);
    return list && ::IsWindowVisible(list);
}

bool InMenuMode(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.flags & GUI_INMENUMODE) != 0;
}

// Compares positions as well as pixels, so a list that moved counts as a change. The listsSelected
// flag takes no part.
bool MenusPicture::operator==(const MenusPicture& other) const
{
    if (places.size() != other.places.size() || !(pictures == other.pictures))
        return false;
    for (size_t i = 0; i < places.size(); ++i) {
        if (!::EqualRect(&places[i], &other.places[i]))
            return false;
    }
    return true;
}

MenusPicture MenusOf(HWND window)
{
    MenusPicture menus;
    // The menu bar: the rows above the client area, across it.
    RECT client{};
    ::GetClientRect(window, &client);
    POINT corner{0, 0};
    ::ClientToScreen(window, &corner);
    // With the client area's corner at 100,200, a width of 800 and a menu height of 19, this is
    // 100,180 to 900,200. The bar is the first entry of both vectors, whose indexes run together.
    const RECT bar{corner.x, corner.y - ::GetSystemMetrics(SM_CYMENU) - 1, corner.x + client.right, corner.y};
    menus.places.push_back(bar);
    menus.pictures.emplace_back();
    CaptureScreen(bar, menus.pictures.back());
    std::vector<HWND> lists;
    ::EnumWindows(
        [](HWND list, LPARAM parameter) -> BOOL {
            if (ClassOf(list) == L"#32768" && ::IsWindowVisible(list))
                reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(list);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&lists));
    for (HWND list : lists) {
        RECT place{};
        ::GetWindowRect(list, &place);
        Capture picture;
        CaptureScreen(place, picture);
        // A list without a single pixel in the highlight colour has no item selected yet. One such
        // list is enough to clear the flag for the whole picture.
        if (HighlightPixels(picture) == 0)
            menus.listsSelected = false;
        menus.places.push_back(place);
        menus.pictures.push_back(std::move(picture));
    }
    return menus;
}

// The picture is taken before the key so that its effect can be recognised. The key counts as
// taken once the menus look different and every open list shows a selection; one that changes
// nothing visible ends in false after the bound.
bool PressInMenu(HWND window, WORD virtualKey, int modifiers, DWORD bound)
{
    const MenusPicture before = MenusOf(window);
    Press(virtualKey, modifiers);
    return WaitUntil(
        [&] {
            const MenusPicture now = MenusOf(window);
            return now.listsSelected && !(now == before);
        },
        bound);
}

// Menus count from zero, and items from one at the bottom. Down opens the list on its first item,
// and the first Up wraps round to the last, so menu 2 with item 1 is Alt, Right, Right, Down, Up.
// On failure a menu may be left open, which the caller has to end.
bool OpenMenuAt(HWND window, int menu, int itemsFromTheBottom)
{
    BringForward(window);
    // A key sent before the window has taken Alt would reach the window itself;
    // Alt taken shows the first menu of the bar selected.
    const MenusPicture before = MenusOf(window);
    Press(VK_MENU);
    // Both tests are needed: the thread may be in menu mode before the bar has been drawn with its
    // selection.
    if (!WaitUntil([&] { return InMenuMode(window) && !(MenusOf(window) == before); }, 5000))
        return false;
    for (int i = 0; i < menu; ++i) {
        if (!PressInMenu(window, VK_RIGHT))
            return false;
    }
    // On a loaded machine the list may open well after the key; a key sent
    // before it has opened would go to the menu bar instead.
    if (!PressInMenu(window, VK_DOWN) || !MenuListShown())
        return false;
    for (int i = 0; i < itemsFromTheBottom; ++i) {
        if (!PressInMenu(window, VK_UP))
            return false;
    }
    return true;
}

// Alt+Space opens the list on its first item, so zero stays there and each further step goes one
// item down.
bool OpenSystemMenuAt(HWND window, int itemsFromTheTop)
{
    BringForward(window);
    if (!PressInMenu(window, VK_SPACE, kAlt) || !MenuListShown())
        return false;
    for (int i = 0; i < itemsFromTheTop; ++i) {
        if (!PressInMenu(window, VK_DOWN))
            return false;
    }
    return true;
}

bool ChooseFromMenu(HWND window, int menu, int itemsFromTheBottom)
{
    const bool opened = OpenMenuAt(window, menu, itemsFromTheBottom);
    // Chosen or not, the key ends the menu's loop as the user's would.
    Press(opened ? VK_RETURN : VK_ESCAPE);
    // The first Escape closes a list that is open, and this one leaves the menu bar.
    if (!opened)
        Press(VK_ESCAPE);
    return opened;
}

// Only asks for the exit and does not wait for it; SharedReader::End waits for the process
// afterwards.
void ExitThroughTheMenu(HWND window)
{
    // A menu that did not open on a loaded machine chose nothing, and the program
    // would be waited for in vain: the Exit is asked for again, a few times.
    for (int attempt = 0; attempt < 3 && ::IsWindow(window); ++attempt) {
        if (ChooseFromMenu(window, 0, 1))
            return;
    }
}

HWND OpenViewSettings(ReaderProcess& reader, HWND window)
{
    Activate(window);
    Press('S', kCtrl);
    HWND settings = reader.WaitForWindow(kViewSettingsClass, kBound);
    // The dialog may be visible before its controls are, so both are waited for before the caller
    // gets the window.
    if (settings && (!WaitForControl(settings, kSizeField) || !WaitForControl(settings, kThemeList)))
        return nullptr;
    return settings;
}

// ---- Native controls ----

std::vector<NativeControl> ControlsOf(HWND window)
{
    // A snapshot of all descendants, nested and hidden ones included; it does not follow later
    // changes.
    std::vector<NativeControl> controls;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) -> BOOL {
            auto& list = *reinterpret_cast<std::vector<NativeControl>*>(parameter);
            NativeControl control;
            control.window = child;
            control.className = ClassOf(child);
            control.id = ::GetDlgCtrlID(child);
            control.text = TextOf(child);
            control.enabled = ::IsWindowEnabled(child) != 0;
            control.visible = ::IsWindowVisible(child) != 0;
            // Only buttons understand BM_GETCHECK. The comparison ignores case because window
            // class names do.
            if (_wcsicmp(control.className.c_str(), L"Button") == 0)
                control.checked = int(::SendMessageW(child, BM_GETCHECK, 0, 0));
            list.push_back(control);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// The pointer leads into the caller's vector, so the vector has to outlive it and must not be a
// temporary.
const NativeControl* ControlWithId(const std::vector<NativeControl>& controls, int id)
{
    for (const NativeControl& c : controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

HWND ControlOf(HWND window, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            // Hidden controls are passed over, so a visible one with the same id is still found.
            // Returning FALSE ends the search at the first match.
            if (::GetDlgCtrlID(child) == s.id && ::IsWindowVisible(child)) {
                s.found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForControl(HWND window, int id, DWORD bound)
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = ControlOf(window, id)) != nullptr; }, bound);
    return found;
}

std::string Dump(const std::vector<NativeControl>& controls)
{
    std::string dump;
    for (const NativeControl& c : controls)
        dump += Narrow(c.className) + " " + std::to_string(c.id) + " \"" + Narrow(c.text) + "\"" +
                (c.enabled ? "" : " disabled") + (c.visible ? "" : " hidden") + (c.checked ? " checked" : "") + "\n";
    return dump;
}

// CB_SETCURSEL changes the choice without telling the parent, so the notification that a user's
// choice would cause is sent by hand. Both messages are sent, not posted, so they have been
// handled on return.
void ChooseInList(HWND list, int index)
{
    ::SendMessageW(list, CB_SETCURSEL, WPARAM(index), 0);
    ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

std::wstring StaticTexts(HWND window)
{
    std::wstring texts;
    for (const NativeControl& c : ControlsOf(window)) {
        if (_wcsicmp(c.className.c_str(), L"Static") == 0 && !c.text.empty())
            texts += c.text + L"\n";
    }
    return texts;
}

// Takes the first edit control in enumeration order, at any depth and even if it is hidden.
HWND EditOf(HWND window)
{
    for (const NativeControl& c : ControlsOf(window)) {
        if (_wcsicmp(c.className.c_str(), L"Edit") == 0)
            return c.window;
    }
    return nullptr;
}

// ---- The screen ----

bool CaptureUntil(HWND window, Capture& capture, const std::function<bool(const Capture&)>& done, DWORD bound)
{
    return CaptureAreaUntil(window, false, capture, done, bound);
}

bool CaptureWindowUntil(HWND window, Capture& capture, const std::function<bool(const Capture&)>& done,
                        DWORD bound)
{
    return CaptureAreaUntil(window, true, capture, done, bound);
}

// Turns to the next page and back, so that the page has to be drawn afresh. Each turn is
// recognised by a change in the text area, and the picture is then left to settle before the next
// key. It fails where there is no next page. The way back is judged by the text differing from the
// next page, not by comparison with the first picture.
bool PageDrawnAgain(HWND window, Capture& page)
{
    BringForward(window);
    CaptureUntilSteady(window, page, 400, kBound);
    const Capture shown = TextAreaOf(page);
    Press(VK_NEXT);
    if (!CaptureUntil(window, page, [&](const Capture& c) { return !(TextAreaOf(c) == shown); }))
        return false;
    CaptureUntilSteady(window, page, 400, kBound);
    const Capture next = TextAreaOf(page);
    Press(VK_PRIOR);
    const bool back = CaptureUntil(window, page, [&](const Capture& c) { return !(TextAreaOf(c) == next); });
    CaptureUntilSteady(window, page, 400, kBound);
    return back;
}

// Succeeds once the client area has looked the same for quiet milliseconds: with 400, a last
// change at 250 ms gives true from about 650 ms. The bound therefore has to be longer than quiet.
bool CaptureUntilSteady(HWND window, Capture& capture, DWORD quiet, DWORD bound)
{
    Capture last;
    DWORD since = ::GetTickCount();
    return WaitUntil(
        [&] {
            if (!CaptureClient(window, capture))
                return false;
            // The first capture differs from the empty one, so the quiet time starts with the
            // first picture taken.
            if (!(capture == last)) {
                last = capture;
                since = ::GetTickCount();
                return false;
            }
            return ::GetTickCount() - since >= quiet;
        },
        bound);
}

// The area is clipped to the capture: from one of 100 by 80, the area -5,10 to 20,200 gives a part
// of 20 by 70. If nothing is left, the result is an empty capture.
Capture Crop(const Capture& capture, const RECT& area)
{
    Capture part;
    const int left = std::max<int>(0, area.left);
    const int top = std::max<int>(0, area.top);
    const int right = std::min<int>(capture.width, area.right);
    const int bottom = std::min<int>(capture.height, area.bottom);
    if (right <= left || bottom <= top)
        return part;
    part.width = right - left;
    part.height = bottom - top;
    part.rgb.reserve(size_t(part.width) * size_t(part.height) * 3);
    for (int y = top; y < bottom; ++y) {
        // Rows follow one another without padding, three bytes to a pixel. In a capture 10 wide,
        // the pixel at x = 4, y = 2 starts at byte 72.
        const u8* row = &capture.rgb[(size_t(y) * size_t(capture.width) + size_t(left)) * 3];
        part.rgb.insert(part.rgb.end(), row, row + size_t(part.width) * 3);
    }
    return part;
}

// The coordinates are not checked and have to lie inside the capture. The pointer holds only as
// long as the capture's pixels stay in place.
const u8* PixelAt(const Capture& capture, int x, int y)
{
    return &capture.rgb[(size_t(y) * size_t(capture.width) + size_t(x)) * 3];
}

bool IsTextPixel(const u8* pixel)
{
    // The mean of the channels is rounded down, so 100, 110, 119 gives 109 and counts as text,
    // while 110 in all three does not.
    return (pixel[0] + pixel[1] + pixel[2]) / 3 < 110;
}

int DarkPixels(const Capture& capture)
{
    int dark = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        dark += IsTextPixel(&capture.rgb[i]);
    return dark;
}

int CountColour(const Capture& capture, u8 red, u8 green, u8 blue, int tolerance)
{
    int count = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        count += SameColour(&capture.rgb[i], red, green, blue, tolerance);
    return count;
}

int HighlightPixels(const Capture& capture)
{
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    return CountColour(capture, GetRValue(highlight), GetGValue(highlight), GetBValue(highlight));
}

int FacePerMille(const Capture& capture)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const long long pixels = (long long)capture.width * capture.height;
    // 150 face pixels out of 400 give 375. The 64-bit product does not overflow on large captures,
    // and an empty one gives zero instead of a division by zero.
    return pixels ? int(CountColour(capture, GetRValue(face), GetGValue(face), GetBValue(face)) * 1000LL / pixels) : 0;
}

u8 HighlightBlend(u8 colour, u8 pixel)
{
    // The weights add up to 255 but the shift divides by 256, so results come out slightly low:
    // white on white gives 254, and 255 over 0 gives 89. A comparison has to use this same
    // rounding or allow a tolerance.
    return u8((colour * 90 + pixel * 165) >> 8);
}

RECT ColourBounds(const Capture& capture, u8 red, u8 green, u8 blue, int tolerance)
{
    // Starts inside out, so the first matching pixel sets all four sides. Right and bottom are
    // exclusive: a single match at 3,5 gives 3,5 to 4,6.
    RECT bounds{capture.width, capture.height, 0, 0};
    for (int y = 0; y < capture.height; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            if (!SameColour(&capture.rgb[(size_t(y) * size_t(capture.width) + size_t(x)) * 3], red, green, blue,
                            tolerance))
                continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    // With no match the bounds are still inside out, and an empty rectangle is returned in their
    // place.
    if (bounds.right <= bounds.left)
        return RECT{0, 0, 0, 0};
    return bounds;
}

double BlackShare(const Capture& capture)
{
    const int pixels = capture.width * capture.height;
    // An empty capture counts as wholly black, so MostlyPainted does not take a missing picture
    // for a painted one.
    return pixels > 0 ? double(CountColour(capture, 0, 0, 0)) / double(pixels) : 1.0;
}

bool MostlyPainted(const Capture& capture)
{
    return BlackShare(capture) < 0.5;
}

bool DialogPainted(const Capture& capture)
{
    const int pixels = capture.width * capture.height;
    // More than a fifth must be in the face colour and less than a twentieth black. Of 1000
    // pixels, 201 face pixels are enough and 200 are not; 49 black ones pass and 50 do not.
    return pixels > 0 && FacePixels(capture) * 5 > pixels && CountColour(capture, 0, 0, 0) * 20 < pixels;
}

namespace {

// Looks at the columns from x0 up to but not including x1. Levels from 110 to 170 count as neither
// light nor dark, so smoothed letter edges weigh on neither side except in the total.
PageLook LookBetween(const Capture& capture, int x0, int x1)
{
    PageLook look;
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
        // Three dark pixels are needed, so a stray speck does not make a line. A line is counted
        // where text begins after a row without it, however many rows it covers.
        const bool text = dark >= 3;
        if (text && !inLine)
            ++look.lines;
        inLine = text;
    }
    look.lightShare = all ? double(light) / double(all) : 0;
    return look;
}

}  // namespace

// Only the middle half of the width is judged, columns 100 to 299 of 400, which keeps what lies at
// the sides out of the result.
PageLook Look(const Capture& capture)
{
    return LookBetween(capture, capture.width / 4, capture.width * 3 / 4);
}

int LinesOfText(const Capture& capture)
{
    return LookBetween(capture, 0, capture.width).lines;
}

// A blank page fails for lack of lines, and one with a dark background for lack of light.
bool LooksLikeAPageOfText(const Capture& capture)
{
    const PageLook look = Look(capture);
    return look.lightShare > 0.5 && look.lines >= 8;
}

// Finds the bands of rows that hold text. One dark pixel is enough here, where LookBetween wants
// three, so thin parts of letters belong to their band. Rows 10 to 14 give top 10 and bottom 15,
// and left is the leftmost dark pixel of all its rows. A single blank row ends a band.
std::vector<TextBand> TextLines(const Capture& text)
{
    std::vector<TextBand> bands;
    bool inLine = false;
    for (int y = 0; y < text.height; ++y) {
        int first = -1;
        for (int x = 0; x < text.width && first < 0; ++x) {
            if (IsTextPixel(PixelAt(text, x, y)))
                first = x;
        }
        if (first < 0) {
            inLine = false;
            continue;
        }
        if (!inLine)
            bands.push_back(TextBand{y, y + 1, first});
        bands.back().bottom = y + 1;
        bands.back().left = std::min(bands.back().left, first);
        inLine = true;
    }
    return bands;
}

std::string Describe(const PageLook& look)
{
    char text[80];
    std::snprintf(text, sizeof text, "light share %.2f, %d lines", look.lightShare, look.lines);
    return text;
}

// Page 1 is the right half when two pages are shown; with one page the number has no effect. A
// client area of 1000 by 700 with two pages, page 1 and a margin of 40 gives 540,40 to 960,660.
RECT PageTextArea(int clientWidth, int clientHeight, bool twoPages, int page, int margin)
{
    const int pageWidth = twoPages ? clientWidth / 2 : clientWidth;
    const int left = twoPages && page == 1 ? pageWidth : 0;
    return RECT{left + margin, margin, left + pageWidth - margin, clientHeight - margin};
}

Capture TextAreaOf(const Capture& client, bool twoPages, int page)
{
    return Crop(client, PageTextArea(client.width, client.height, twoPages, page));
}

Capture CornerOf(const Capture& client, int margin)
{
    return Crop(client, RECT{0, 0, margin, margin});
}
