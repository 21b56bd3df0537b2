#include "platform/win32/Win32OpenRequest.h"

#include <new>
#include <string>

#include "foundation/File.h"
#include "framework/CommandTarget.h"
#include "framework/CurrentApplication.h"
#include "framework/Event.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextBridge.h"
#include "platform/win32/Win32File.h"

namespace {

// The running program may be busy for a moment (a book being paginated); one that
// does not answer in this time is taken as gone.
constexpr UINT kHandOverBound = 10000;
constexpr DWORD kQueryLimitedInformation = 0x1000;  // PROCESS_QUERY_LIMITED_INFORMATION

template <typename Function>
Function LookUp(const wchar_t* module, const char* name)
{
    HMODULE handle = ::GetModuleHandleW(module);
    if (!handle)
        handle = ::LoadLibraryW(module);
    FARPROC address = handle ? ::GetProcAddress(handle, name) : nullptr;
    // Through void (*)(void), the one function type a cast may pass without warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)(void)>(address));
}

// The long form of a program path, so that two spellings of one file compare equal.
std::wstring LongName(const std::wstring& path)
{
    const DWORD needed = ::GetLongPathNameW(path.c_str(), nullptr, 0);
    if (needed == 0)
        return path;
    std::wstring longName(needed, L'\0');
    const DWORD length = ::GetLongPathNameW(path.c_str(), &longName[0], needed);
    if (length == 0 || length >= needed)
        return path;
    longName.resize(length);
    return longName;
}

bool OwnProgramFile(std::wstring& path)
{
    std::wstring buffer(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, &buffer[0], DWORD(buffer.size()));
    if (length == 0 || length >= buffer.size())
        return false;
    buffer.resize(length);
    path = LongName(buffer);
    return true;
}

// The program file a process runs. Vista and later answer with limited rights;
// Windows XP has only the module query of psapi.
bool ProgramFileOf(DWORD processId, std::wstring& path)
{
    using QueryImageName = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
    using ModuleFileName = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
    static const auto s_queryImageName = LookUp<QueryImageName>(L"kernel32.dll", "QueryFullProcessImageNameW");
    std::wstring buffer(32768, L'\0');
    DWORD length = 0;
    if (s_queryImageName) {
        KernelHandle process(::OpenProcess(kQueryLimitedInformation, FALSE, processId));
        DWORD size = DWORD(buffer.size());
        if (!process || !s_queryImageName(process.Get(), 0, &buffer[0], &size))
            return false;
        length = size;
    } else {
        static const auto s_moduleFileName = LookUp<ModuleFileName>(L"psapi.dll", "GetModuleFileNameExW");
        if (!s_moduleFileName)
            return false;
        KernelHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
        if (!process)
            return false;
        length = s_moduleFileName(process.Get(), nullptr, &buffer[0], DWORD(buffer.size()));
    }
    if (length == 0 || length >= buffer.size())
        return false;
    buffer.resize(length);
    path = LongName(buffer);
    return true;
}

// The user a process runs as, as the bytes of its security identifier.
bool UserOf(HANDLE process, std::vector<BYTE>& user)
{
    KernelHandle token;
    if (!::OpenProcessToken(process, TOKEN_QUERY, token.Out()))
        return false;
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    if (size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size))
        return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    if (!::IsValidSid(sid))
        return false;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    user.assign(bytes, bytes + ::GetLengthSid(sid));
    return true;
}

bool UserOfProcess(DWORD processId, std::vector<BYTE>& user)
{
    KernelHandle process(::OpenProcess(kQueryLimitedInformation, FALSE, processId));
    if (!process)
        process.Reset(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    return process && UserOf(process.Get(), user);
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), int(a.size()), b.c_str(), int(b.size())) ==
           CSTR_EQUAL;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[257] = {};
    const int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? size_t(length) : 0);
}

// A full path: a drive and its root, or a network share. Anything else would be
// read against the running program's current folder.
bool IsFullPath(const String& path)
{
    if (path.Length() >= 3 && path.At(1) == u':' && path.At(2) == u'\\') {
        const UniChar drive = path.At(0);
        return (drive >= u'A' && drive <= u'Z') || (drive >= u'a' && drive <= u'z');
    }
    return path.Length() >= 3 && path.At(0) == u'\\' && path.At(1) == u'\\' && path.At(2) != u'\\';
}

// The paths of a request, or false when the data is not one.
bool ReadRequest(const COPYDATASTRUCT& request, std::vector<String>& paths)
{
    if (request.dwData != kOpenRequestTag || request.cbData > kOpenRequestMaxBytes || request.cbData % 2 != 0)
        return false;
    if (request.cbData == 0)
        return true;
    if (!request.lpData)
        return false;
    const auto* units = static_cast<const UniChar*>(request.lpData);
    const u32 count = request.cbData / 2;
    if (units[count - 1] != 0)
        return false;
    for (u32 start = 0; start < count;) {
        u32 end = start;
        while (units[end] != 0)
            ++end;
        const u32 length = end - start;
        if (length == 0 || length >= Win32File::kLongPathLimit || paths.size() >= kOpenRequestMaxPaths)
            return false;
        String path;
        path.AssignUnits(units + start, length);
        if (!IsFullPath(path))
            return false;
        paths.push_back(path);
        start = end + 1;
    }
    return true;
}

struct Search {
    const std::vector<std::wstring>* classes;
    HWND found;
};

}  // namespace

bool Win32IsThisUsersProgram(HWND window)
{
    DWORD processId = 0;
    if (!window || !::IsWindow(window) || !::GetWindowThreadProcessId(window, &processId) || processId == 0)
        return false;
    if (processId == ::GetCurrentProcessId())
        return true;
    if (!IsUnicodePlatform())
        return false;
    std::wstring ours;
    std::wstring theirs;
    if (!OwnProgramFile(ours) || !ProgramFileOf(processId, theirs) || !SameText(ours, theirs))
        return false;
    std::vector<BYTE> ourUser;
    std::vector<BYTE> theirUser;
    return UserOf(::GetCurrentProcess(), ourUser) && UserOfProcess(processId, theirUser) && ourUser == theirUser;
}

HWND Win32FindRunningProgram(const std::vector<String>& classNames)
{
    if (!IsUnicodePlatform() || classNames.empty())
        return nullptr;
    std::vector<std::wstring> classes;
    for (const String& name : classNames)
        classes.emplace_back(reinterpret_cast<const wchar_t*>(name.Data()), name.Length());
    Search search{&classes, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD processId = 0;
            ::GetWindowThreadProcessId(window, &processId);
            if (processId == ::GetCurrentProcessId())
                return TRUE;
            const std::wstring name = ClassOf(window);
            bool ours = false;
            for (const std::wstring& wanted : *s.classes)
                ours = ours || name == wanted;
            if (!ours || !Win32IsThisUsersProgram(window))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Win32HandOverToRunningProgram(HWND running, const std::vector<String>& paths)
{
    if (!running || paths.size() > kOpenRequestMaxPaths)
        return false;
    std::u16string data;
    for (const String& path : paths) {
        if (path.IsEmpty())
            continue;
        data.append(reinterpret_cast<const char16_t*>(path.Data()), path.Length());
        data.push_back(u'\0');
    }
    if (data.size() * 2 > kOpenRequestMaxBytes)
        return false;
    // The receiver checks who sends: a window of this process says so.
    OwnedWindow sender(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr));
    if (!sender)
        return false;
    // This start is the one the user just made; the running program may take the
    // foreground from it to show the books.
    DWORD processId = 0;
    ::GetWindowThreadProcessId(running, &processId);
    ::AllowSetForegroundWindow(processId);
    COPYDATASTRUCT request{};
    request.dwData = kOpenRequestTag;
    request.cbData = DWORD(data.size() * 2);
    request.lpData = data.empty() ? nullptr : &data[0];
    DWORD_PTR answer = FALSE;
    const LRESULT sent = ::SendMessageTimeoutW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(sender.Get()),
                                               reinterpret_cast<LPARAM>(&request), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                               kHandOverBound, &answer);
    return sent != 0 && answer == TRUE;
}

LRESULT Win32TakeOpenRequest(HWND receiver, WPARAM sender, LPARAM data)
{
    const auto* request = reinterpret_cast<const COPYDATASTRUCT*>(data);
    CommandTarget* application = CurrentApplication();
    if (!request || !application || !Win32IsThisUsersProgram(reinterpret_cast<HWND>(sender)))
        return FALSE;
    std::vector<String> paths;
    if (!ReadRequest(*request, paths))
        return FALSE;
    // The sender allowed this program the foreground: taken now, the window of a
    // book that opens or is already open can come to the front.
    if (::IsIconic(receiver) && paths.empty())
        ::ShowWindow(receiver, SW_RESTORE);
    ::SetForegroundWindow(receiver);
    // One batch, as a drop of the same files makes.
    const int count = int(paths.size());
    for (int i = 0; i < count; ++i) {
        File* file = new (std::nothrow) File(paths[size_t(i)]);
        application->PostEvent(EventOpenFile, new (std::nothrow) OpenBookEvent(file, i, count), kPostNormal);
    }
    return TRUE;
}
