#pragma once
// The wide/narrow text bridge of the Win32 layer. One rule, decided once per
// process, picks the UTF-16 form of every text-taking Windows call on the NT family
// and the 8-bit form on Windows 9x; the Uni* wrappers below apply it, so no caller
// chooses. In the 8-bit form text crosses through the handheld Latin set (code
// page 0), not the system's ANSI code page: a euro sign travels as byte 0x80 and a
// character the set lacks becomes "-". Each wrapper answers what Windows answered.

#include "foundation/String.h"

#include <windows.h>

// True on the NT family; asked of the system once and then kept.
bool IsUnicodePlatform();
// Lets a test on an NT system run the 8-bit forms as Windows 9x would.
void SetUnicodePlatformForTesting(bool unicode);

// One search record of either width: the wrapper that filled it says which.
struct UniFindData {
    bool isWide = true;
    WIN32_FIND_DATAW wide{};
    WIN32_FIND_DATAA narrow{};
};
// The entry's name, read in the width the search used; an 8-bit name is turned
// into UTF-16 through code page 0.
void UniFindDataName(const UniFindData& data, String& name);
DWORD UniFindDataAttributes(const UniFindData& data);

DWORD UniGetFileAttributes(const String& path);
BOOL UniCreateDirectory(const String& path);
BOOL UniRemoveDirectory(const String& path);
BOOL UniDeleteFile(const String& path);
BOOL UniCopyFile(const String& from, const String& to, BOOL failIfExists);
BOOL UniMoveFile(const String& from, const String& to);
// Renames over an existing file: MoveFileEx with MOVEFILE_REPLACE_EXISTING, or, where
// it is missing (Windows 9x), DeleteFile of the target and then MoveFile, which can
// lose the old target but never the file being renamed.
BOOL UniMoveFileReplacing(const String& from, const String& to);
// INVALID_HANDLE_VALUE when nothing matched; the caller closes a search with FindClose.
HANDLE UniFindFirstFile(const String& pattern, UniFindData& data);
BOOL UniFindNextFile(HANDLE search, UniFindData& data);
HANDLE UniCreateFile(const String& path, DWORD access, DWORD share, DWORD disposition, DWORD attributes);
// Sets the path of the module (null: the program) and answers its length in units,
// 0 on failure.
DWORD UniGetModuleFileName(HMODULE module, String& path);
HMODULE UniLoadLibrary(const String& name);
