#include "platform/win32/TextBridge.h"

namespace {

int s_unicode = -1;  // -1 until the system has been asked

LPCWSTR Wide(const String& text)
{
    return reinterpret_cast<LPCWSTR>(text.Data());
}

LPCSTR Narrow(const String& text)
{
    return text.NarrowText(kCodePageDefault);
}

// Windows terminates the names it writes, but a record is read only within its size.
template <typename Unit>
u32 BoundedLength(const Unit* text, u32 capacity)
{
    u32 length = 0;
    while (length < capacity && text[length] != 0) {
        ++length;
    }
    return length;
}

}  // namespace

bool IsUnicodePlatform()
{
    if (s_unicode < 0) {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        s_unicode = ::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
    }
    return s_unicode == 1;
}

void SetUnicodePlatformForTesting(bool unicode)
{
    s_unicode = unicode ? 1 : 0;
}

void UniFindDataName(const UniFindData& data, String& name)
{
    if (data.isWide) {
        u32 length = BoundedLength(data.wide.cFileName, MAX_PATH);
        name.AssignUnits(reinterpret_cast<const UniChar*>(data.wide.cFileName), length);
    } else {
        char copy[MAX_PATH + 1];
        u32 length = BoundedLength(data.narrow.cFileName, MAX_PATH);
        ::CopyMemory(copy, data.narrow.cFileName, length);
        copy[length] = 0;
        name.AssignNarrow(copy, kCodePageDefault);
    }
}

DWORD UniFindDataAttributes(const UniFindData& data)
{
    return data.isWide ? data.wide.dwFileAttributes : data.narrow.dwFileAttributes;
}

DWORD UniGetFileAttributes(const String& path)
{
    return IsUnicodePlatform() ? ::GetFileAttributesW(Wide(path)) : ::GetFileAttributesA(Narrow(path));
}

BOOL UniCreateDirectory(const String& path)
{
    return IsUnicodePlatform() ? ::CreateDirectoryW(Wide(path), nullptr) : ::CreateDirectoryA(Narrow(path), nullptr);
}

BOOL UniRemoveDirectory(const String& path)
{
    return IsUnicodePlatform() ? ::RemoveDirectoryW(Wide(path)) : ::RemoveDirectoryA(Narrow(path));
}

BOOL UniDeleteFile(const String& path)
{
    return IsUnicodePlatform() ? ::DeleteFileW(Wide(path)) : ::DeleteFileA(Narrow(path));
}

BOOL UniCopyFile(const String& from, const String& to, BOOL failIfExists)
{
    return IsUnicodePlatform() ? ::CopyFileW(Wide(from), Wide(to), failIfExists)
                               : ::CopyFileA(Narrow(from), Narrow(to), failIfExists);
}

BOOL UniMoveFile(const String& from, const String& to)
{
    return IsUnicodePlatform() ? ::MoveFileW(Wide(from), Wide(to)) : ::MoveFileA(Narrow(from), Narrow(to));
}

BOOL UniMoveFileReplacing(const String& from, const String& to)
{
    if (IsUnicodePlatform()) {
        return ::MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING);
    }
    // Windows 9x has MoveFileExA only as a stub that fails. The target goes first,
    // but only when there is a file to take its place, and never when both name the
    // same file; a missing target is no error, the move decides.
    if (::GetFileAttributesA(Narrow(from)) == INVALID_FILE_ATTRIBUTES) {
        return FALSE;
    }
    if (from.Compare(to, false) == 0) {
        return TRUE;
    }
    ::DeleteFileA(Narrow(to));
    return ::MoveFileA(Narrow(from), Narrow(to));
}

HANDLE UniFindFirstFile(const String& pattern, UniFindData& data)
{
    data.isWide = IsUnicodePlatform();
    return data.isWide ? ::FindFirstFileW(Wide(pattern), &data.wide) : ::FindFirstFileA(Narrow(pattern), &data.narrow);
}

BOOL UniFindNextFile(HANDLE search, UniFindData& data)
{
    return data.isWide ? ::FindNextFileW(search, &data.wide) : ::FindNextFileA(search, &data.narrow);
}

HANDLE UniCreateFile(const String& path, DWORD access, DWORD share, DWORD disposition, DWORD attributes)
{
    return IsUnicodePlatform()
        ? ::CreateFileW(Wide(path), access, share, nullptr, disposition, attributes, nullptr)
        : ::CreateFileA(Narrow(path), access, share, nullptr, disposition, attributes, nullptr);
}

DWORD UniGetModuleFileName(HMODULE module, String& path)
{
    // Windows XP leaves a cut name unterminated, so the length decides, not a zero.
    if (IsUnicodePlatform()) {
        WCHAR buffer[MAX_PATH];
        DWORD length = ::GetModuleFileNameW(module, buffer, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            return 0;
        }
        path.AssignUnits(reinterpret_cast<const UniChar*>(buffer), length);
        return length;
    }
    char buffer[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(module, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return 0;
    }
    buffer[length] = 0;
    path.AssignNarrow(buffer, kCodePageDefault);
    return path.Length();
}

HMODULE UniLoadLibrary(const String& name)
{
    return IsUnicodePlatform() ? ::LoadLibraryW(Wide(name)) : ::LoadLibraryA(Narrow(name));
}
