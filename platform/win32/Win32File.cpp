/*
 * Names one path and does the file work on it: testing, creating, moving, deleting, listing, and
 * reading or writing through a single handle. The constructors settle once whether the path fits
 * the limit; if it does not, m_named stays false and the calls that would touch the disk fail.
 * Open fills the handle that Read, Write, Seek, Tell, Size and Truncate need, so it has to come
 * before them. Failure is told as false by the bool calls and as 1 by the int calls, though Tell
 * uses -1. The factories and the lookup of the user's special folders stand apart from the class
 * at the end.
 */
#include "platform/win32/Win32File.h"

#include "foundation/ObjectList.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextBridge.h"

#include <climits>

#include <shlobj.h>

namespace {

// One pointer serves the whole program, so replacing it changes RenameOver for all peers at once.
Win32File::FlushFunction s_flush = ::FlushFileBuffers;

bool FitsPathLimit(const String& path)
{
    // The comparison is strict to leave room for the terminator: with MAX_PATH at 260, a path of
    // 259 units fits and one of 260 does not.
    return path.Length() < Win32File::PathLimit();
}

bool EndsWithBackslash(const String& path)
{
    // The empty test comes first, since the length less one would wrap around at 0.
    return !path.IsEmpty() && path.At(path.Length() - 1) == u'\\';
}

bool IsDotName(const String& name)
{
    // Matches just the entries for the folder itself and its parent; a name such as ".git" is an
    // ordinary one here.
    return (name.Length() == 1 && name.At(0) == u'.') || (name.Length() == 2 && name.At(0) == u'.' && name.At(1) == u'.');
}

// Deletes the files of a folder, then the folder. Names beginning with "." are left
// alone, and DeleteFile refuses a sub-folder, so either keeps the folder.
bool DeleteFolderTree(const String& path)
{
    String search(path);
    // A root such as "C:\" already ends in the separator, so its search is "C:\*" without a
    // doubled backslash.
    search.AppendWide(EndsWithBackslash(path) ? u"*" : u"\\*");
    if (!FitsPathLimit(search)) {
        return false;
    }
    UniFindData found;
    FindHandle handle(UniFindFirstFile(search, found));
    if (!handle) {
        return false;
    }
    bool deleted = true;
    do {
        String name;
        UniFindDataName(found, name);
        if (name.IsEmpty() || name.At(0) == u'.') {
            // In a do-while loop this goes on to the condition, so the search still moves to the
            // next entry.
            continue;
        }
        String entry(path);
        if (!EndsWithBackslash(path)) {
            entry.AppendWide(u"\\");
        }
        entry.Append(name);
        if (!FitsPathLimit(entry) || !UniDeleteFile(entry)) {
            // The first entry that cannot be deleted ends the work. Files deleted before it stay
            // deleted, and the folder is kept.
            deleted = false;
            break;
        }
    } while (UniFindNextFile(handle.Get(), found));
    return deleted && UniRemoveDirectory(path);
}

// Lists one folder for one pattern; false when nothing matched.
bool ListFolder(const String& folderPath, FileVisitor& visitor, const String& pattern, bool recurse)
{
    String search(folderPath);
    search.AppendWide(u"\\*");
    // The pattern serves as an ending: ".txt" in "C:\docs" searches for "C:\docs\*.txt".
    search.Append(pattern);
    if (!FitsPathLimit(search)) {
        return false;
    }
    UniFindData found;
    FindHandle handle(UniFindFirstFile(search, found));
    if (!handle) {
        return false;
    }
    do {
        String name;
        UniFindDataName(found, name);
        String entryPath(folderPath);
        entryPath.AppendWide(u"\\");
        entryPath.Append(name);
        if (!FitsPathLimit(entryPath)) {
            continue;
        }
        // The path limit also ends a descent through folders that link back up.
        if (recurse && (UniFindDataAttributes(found) & FILE_ATTRIBUTE_DIRECTORY) && !IsDotName(name)) {
            // The inner result is dropped, so a subfolder without a match does not fail the outer
            // listing. Subfolders come from the same search, so one is entered only if its own
            // name matches the pattern.
            ListFolder(entryPath, visitor, pattern, recurse);
        } else {
            // Folders arrive here too when recurse is off, and so do "." and ".." when the pattern
            // matches them.
            File entry(entryPath);
            visitor.Visit(entry);
        }
    } while (UniFindNextFile(handle.Get(), found));
    return true;
}

}  // namespace

u32 Win32File::PathLimit()
{
    return IsUnicodePlatform() ? kLongPathLimit : kPathLimit;
}

Win32File::Win32File(const String& path)
{
    if (!FitsPathLimit(path)) {
        return;
    }
    m_named = true;
    m_path.Assign(path);
    int last = -1;
    for (u32 i = 0; i < path.Length(); ++i) {
        if (path.At(i) == u'\\') {
            last = int(i);
        }
    }
    if (last < 0) {
        m_folder.Assign(path);
        m_name.Assign(path);
    } else {
        // In "C:\docs\a.txt" (13 units) the last backslash is at 7: the folder takes the 7 units
        // before it, "C:\docs", and the name the 13 - 7 - 1 = 5 after it, "a.txt".
        m_folder.AssignUnits(path.Data(), u32(last));
        m_name.AssignUnits(path.Data() + last + 1, path.Length() - u32(last) - 1);
    }
}

Win32File::Win32File(const String& folder, const String& name)
{
    String path(folder);
    path.AppendWide(u"\\");
    path.Append(name);
    if (!FitsPathLimit(path)) {
        return;
    }
    m_named = true;
    m_path.Assign(path);
    // The parts are kept as given, so a name that itself holds a backslash is not split again.
    m_folder.Assign(folder);
    m_name.Assign(name);
}

String& Win32File::GetFolder(String& folder) const
{
    folder.Assign(m_folder);
    return folder;
}

String& Win32File::GetName(String& name)
{
    name.Assign(m_name);
    return name;
}

String& Win32File::GetPath(String& path)
{
    path.Assign(m_path);
    return path;
}

bool Win32File::IsSamePath(FilePeer* other)
{
    // Peers that name nothing have empty paths; without the m_named test two of them would pass as
    // the same file.
    if (!other || !m_named) {
        return false;
    }
    // Windows names one file by paths that differ in letter case only.
    String otherPath;
    other->GetPath(otherPath);
    return m_path.Compare(otherPath, false) == 0;
}

bool Win32File::Exists()
{
    // Having attributes is enough, so a folder exists as much as a file does.
    return m_named && UniGetFileAttributes(m_path) != INVALID_FILE_ATTRIBUTES;
}

bool Win32File::IsFolder()
{
    if (!m_named) {
        return false;
    }
    DWORD attributes = UniGetFileAttributes(m_path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32File::Delete()
{
    if (!Exists()) {
        return false;
    }
    if (IsFolder()) {
        return DeleteFolderTree(m_path);
    }
    return UniDeleteFile(m_path) != 0;
}

int Win32File::CreateFolder()
{
    if (!m_named) {
        return 1;
    }
    if (!Exists()) {
        UniCreateDirectory(m_path);
    }
    return 0;
}

int Win32File::Create(u32, u32, bool hidden)
{
    if (!m_named || Exists()) {
        return 1;
    }
    DWORD attributes = hidden ? FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_NORMAL;
    // CREATE_NEW: a file that appears after the check above is still left as it was.
    FileHandle handle(UniCreateFile(m_path, GENERIC_READ, FILE_SHARE_READ, CREATE_NEW, attributes));
    return handle ? 0 : 1;
}

int Win32File::MoveTo(const File& folder)
{
    if (!m_named || !folder.HasPeer()) {
        return 1;
    }
    String target;
    // The target is the folder's path with this peer's name: "C:\docs\a.txt" moved to "D:\new"
    // goes to "D:\new\a.txt". The peer itself keeps naming the old path.
    folder.GetPath(target);
    target.AppendWide(u"\\");
    target.Append(m_name);
    if (!FitsPathLimit(target)) {
        return 1;
    }
    return UniMoveFile(m_path, target) ? 0 : 1;
}

int Win32File::RenameOver(const File& target)
{
    if (!m_named || !target.HasPeer()) {
        return 1;
    }
    String targetPath;
    target.GetPath(targetPath);
    // A File that names nothing answers an empty path, which is turned away here before the source
    // is opened.
    if (targetPath.IsEmpty() || !FitsPathLimit(targetPath)) {
        return 1;
    }
    // A rename is written to the disk before the data it names may be: without the
    // flush a power loss can leave the name on an empty file.
    FileHandle written(UniCreateFile(m_path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL));
    // FlushFileBuffers needs a handle with write access, which is why the file was opened for
    // writing though nothing is written.
    const bool flushed = written && s_flush(written.Get());
    // The handle does not share deletion, so it must be let go before the move or Windows would
    // refuse the rename.
    written.Reset(INVALID_HANDLE_VALUE);
    if (!flushed) {
        return 1;
    }
    return UniMoveFileReplacing(m_path, targetPath) ? 0 : 1;
}

void Win32File::SetFlushForTesting(FlushFunction function)
{
    s_flush = function ? function : ::FlushFileBuffers;
}

bool Win32File::List(FileVisitor& visitor, ObjectList& patterns, bool recurse)
{
    if (!m_named) {
        return false;
    }
    // The patterns are searched in turn, so a file that fits two of them is visited twice. Objects
    // that are not strings are passed over, and the first pattern without a match ends the listing
    // with false.
    for (u32 i = 0; i < patterns.Count(); ++i) {
        ValueObject* pattern = patterns.Get(i);
        if (!pattern || pattern->TypeCode() != kTypeString) {
            continue;
        }
        if (!ListFolder(m_path, visitor, *static_cast<String*>(pattern), recurse)) {
            return false;
        }
    }
    return true;
}

int Win32File::Open(FileOpenMode mode)
{
    // An earlier handle is given up first, even if this open then fails.
    Close();
    if (!m_named) {
        return 1;
    }
    DWORD access = 0;
    switch (mode) {
    case kFileRead:
        access = GENERIC_READ;
        break;
    case kFileWrite:
        access = GENERIC_WRITE;
        break;
    case kFileReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    // OPEN_EXISTING makes no file, so a new one needs Create beforehand. Others may read the file
    // while it is open here, but not write to it.
    m_handle.Reset(UniCreateFile(m_path, access, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return m_handle ? 0 : 1;
}

void Win32File::Close()
{
    m_handle.Reset(INVALID_HANDLE_VALUE);
}

bool Win32File::IsOpen()
{
    return bool(m_handle);
}

int Win32File::Read(void* buffer, u32 count, u32* countRead)
{
    if (countRead) {
        *countRead = 0;
    }
    if (!IsOpen()) {
        return 1;
    }
    DWORD got = 0;
    BOOL read = ::ReadFile(m_handle.Get(), buffer, count, &got, nullptr);
    if (countRead) {
        *countRead = got;
    }
    // A read at the end of the file succeeds with a count of 0, so callers find the end through
    // countRead and not through the result.
    return read ? 0 : 1;
}

int Win32File::Write(const void* buffer, u32 count)
{
    if (!IsOpen()) {
        return 1;
    }
    DWORD put = 0;
    // A write that stores fewer bytes than asked counts as a failure.
    return ::WriteFile(m_handle.Get(), buffer, count, &put, nullptr) && put == count ? 0 : 1;
}

u32 Win32File::Size()
{
    return IsOpen() ? ::GetFileSize(m_handle.Get(), nullptr) : 0;
}

int Win32File::Truncate(u32 length)
{
    // Seek takes an int, and a larger length would turn negative in the cast below.
    if (length > u32(INT_MAX)) {
        return 1;
    }
    // SetEndOfFile cuts at the current position, so the position is moved first and stays there
    // afterwards. Seek also catches a closed file. A length beyond the end makes the file longer.
    if (int failed = Seek(int(length), kSeekStart)) {
        return failed;
    }
    return ::SetEndOfFile(m_handle.Get()) ? 0 : 1;
}

int Win32File::Tell()
{
    if (!IsOpen()) {
        return -1;
    }
    DWORD position = ::SetFilePointer(m_handle.Get(), 0, nullptr, FILE_CURRENT);
    // Positions that do not fit an int are answered as -1 too: after two seeks of 2000000000 from
    // the current position, starting at 0, Seek has succeeded but Tell gives -1.
    return position == INVALID_SET_FILE_POINTER || position > DWORD(INT_MAX) ? -1 : int(position);
}

int Win32File::Seek(int offset, SeekOrigin origin)
{
    if (!IsOpen()) {
        return 1;
    }
    DWORD method;
    switch (origin) {
    case kSeekStart:
        method = FILE_BEGIN;
        break;
    case kSeekEnd:
        method = FILE_END;
        break;
    case kSeekCurrent:
        method = FILE_CURRENT;
        break;
    default:
        return 1;
    }
    // Without a high part the distance is a signed 32-bit value, so a negative offset moves back
    // from the end or the current position. Moving before the start fails.
    return ::SetFilePointer(m_handle.Get(), offset, nullptr, method) == INVALID_SET_FILE_POINTER ? 1 : 0;
}

FilePeer* CreateFilePeer(const String& path)
{
    // A path that is too long still gives a peer, one that names nothing.
    return new Win32File(path);
}

FilePeer* CreateFilePeerCopy(const File& file)
{
    if (!file.HasPeer()) {
        return nullptr;
    }
    String path;
    file.GetPath(path);
    // Only the path is taken over; the new peer starts closed even if the file is open.
    return new Win32File(path);
}

FilePeer* CreateFilePeerInFolder(const File& folder, const String& name)
{
    if (!folder.HasPeer()) {
        return nullptr;
    }
    String folderPath;
    folder.GetPath(folderPath);
    return new Win32File(folderPath, name);
}

namespace {

using SpecialFolderPathW = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);
using SpecialFolderPathA = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);

// Shell32 is loaded on first use and each form looked up once, as the shell of
// Windows 95 without the desktop update has neither.
FARPROC LookUpShellFunction(const char* name, bool& lookedUp, FARPROC& function)
{
    static HMODULE s_shell32 = nullptr;
    static bool s_loaded = false;
    if (!s_loaded) {
        // Set before the load, so a failed load is not tried again. The module is never freed,
        // which keeps the looked-up addresses valid.
        s_loaded = true;
        s_shell32 = UniLoadLibrary(String("Shell32", kCodePageDefault));
    }
    // The flag and the address belong to the caller, one pair for each name. Two names sharing a
    // pair would both get the function looked up first.
    if (!lookedUp) {
        lookedUp = true;
        function = s_shell32 ? ::GetProcAddress(s_shell32, name) : nullptr;
    }
    return function;
}

template <typename Function>
Function AsFunction(FARPROC address)
{
    // Through void (*)(void), the one function type a cast may pass without warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)(void)>(address));
}

}  // namespace

bool GetSpecialFolderPath(SpecialFolder folder, String& path)
{
    int csidl;
    switch (folder) {
    case kSpecialFolderAppData:
        csidl = CSIDL_APPDATA;
        break;
    case kSpecialFolderDocuments:
        csidl = CSIDL_PERSONAL;
        break;
    default:
        return false;
    }
    if (IsUnicodePlatform()) {
        static bool s_lookedUp = false;
        static FARPROC s_function = nullptr;
        auto function = AsFunction<SpecialFolderPathW>(LookUpShellFunction("SHGetSpecialFolderPathW", s_lookedUp, s_function));
        if (!function) {
            return false;
        }
        WCHAR buffer[MAX_PATH] = {};
        // The result is judged by the buffer: it starts as zeros, so an empty text afterwards
        // means no folder was found. TRUE asks the shell to create the folder if it is missing.
        function(nullptr, buffer, csidl, TRUE);
        buffer[MAX_PATH - 1] = 0;
        u32 length = 0;
        while (buffer[length]) {
            ++length;
        }
        if (length == 0) {
            return false;
        }
        path.AssignUnits(reinterpret_cast<const UniChar*>(buffer), length);
        return true;
    }
    static bool s_lookedUp = false;
    static FARPROC s_function = nullptr;
    auto function = AsFunction<SpecialFolderPathA>(LookUpShellFunction("SHGetSpecialFolderPathA", s_lookedUp, s_function));
    if (!function) {
        return false;
    }
    char narrow[MAX_PATH] = {};
    function(nullptr, narrow, csidl, TRUE);
    narrow[MAX_PATH - 1] = 0;
    // The shell answers in the system's ANSI code page, unlike the rest of the bridge.
    // Precomposed: decomposed letters would not name the folder on the way back.
    WCHAR buffer[MAX_PATH] = {};
    int units = narrow[0] ? ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, narrow, -1, buffer, MAX_PATH) : 0;
    // With -1 as the input length, the count includes the terminator: "C:\Docs" gives 8, of which
    // 7 units are kept. A count of 1 is an empty text and 0 a failed conversion.
    if (units <= 1) {
        return false;
    }
    path.AssignUnits(reinterpret_cast<const UniChar*>(buffer), u32(units - 1));
    return true;
}
