#pragma once
// The wide/narrow text bridge of the Win32 layer. One rule, decided once per
// process, picks the UTF-16 form of every text-taking Windows call on the NT family
// and the 8-bit form on Windows 9x; the Uni* wrappers below apply it, so no caller
// chooses. In the 8-bit form text crosses through the handheld Latin set (code
// page 0), not the system's ANSI code page: a euro sign travels as byte 0x80 and a
// character the set lacks becomes "-". Each wrapper answers what Windows answered.

#include "foundation/String.h"

#include <windows.h>
#include <shellapi.h>

// Units of the longest path the wide calls take, its terminator included.
constexpr u32 kLongestPathUnits = 32768;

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

// Paths of the file calls below. On the NT family a path too long for Windows' own
// limit is handed over in its long form: made full ("." and ".." resolved, "/" as
// "\"), then "\\?\" before a drive path, or "\\?\UNC\" in place of the "\\" of a
// network path. A shorter path, one already in that form and one that cannot be
// made full come back as they are. Windows 9x has no long form: its calls get the
// path as given and refuse one that is too long.
String UniLongPathForm(const String& path);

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
// The module's file, whatever the length of its path; 0 when it cannot be named.
DWORD UniGetModuleFileName(HMODULE module, String& path);
HMODULE UniLoadLibrary(const String& name);

// Windows and window text. Class names and titles are Strings; a null title is no
// title.
HWND UniCreateWindowEx(DWORD exStyle, const String& className, const String* title, DWORD style, int x, int y,
                       int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
HWND UniCreateWindow(const String& className, const String* title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
// Registers a class from a filled record whose name and icon fields are ignored:
// the name is the String, the icon the resource id loaded from the record's module.
ATOM UniRegisterClass(const WNDCLASSW& record, const String& className, int iconId);
LRESULT UniDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UniSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// lParam is the String's text; a message that writes text into lParam delivers it
// back into the String (within the String's length, in the 8-bit form).
LRESULT UniSendMessageString(HWND window, UINT message, WPARAM wParam, String& text);
int UniGetWindowTextLength(HWND window);
// Sets the String to the window's text; answers the copied length.
int UniGetWindowText(HWND window, String& text);
BOOL UniSetWindowText(HWND window, const String& text);
// Pointer-sized on every build, so a pointer kept in a window never loses its top half.
LONG_PTR UniSetWindowLong(HWND window, int index, LONG_PTR value);
LONG_PTR UniGetWindowLong(HWND window, int index);

// Text in a device context. The count is in units of the String, at most its length.
BOOL UniGetTextExtent(HDC dc, const String& text, u32 count, SIZE* size);
BOOL UniExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const String& text, u32 count);

// The registry. Value data is bytes in both forms; only names cross the bridge.
LONG UniRegOpenKeyEx(HKEY key, const String& subKey, REGSAM access, HKEY* opened);
LONG UniRegCreateKeyEx(HKEY key, const String& subKey, const String& keyClass, REGSAM access, HKEY* opened);
LONG UniRegQueryValueEx(HKEY key, const String& valueName, DWORD* type, BYTE* data, DWORD* size);
LONG UniRegSetValueEx(HKEY key, const String& valueName, DWORD type, const BYTE* data, DWORD size);
LONG UniRegDeleteValue(HKEY key, const String& valueName);

// The String's current length is the buffer size; the answer replaces its text on
// both forms. Answers what GetLocaleInfo answered (0 on failure, text unchanged).
int UniGetLocaleInfo(LCID locale, LCTYPE type, String& text);
HINSTANCE UniShellExecute(HWND owner, const String& verb, const String& file, const String& parameters,
                          const String& folder, int show);
int UniMessageBox(HWND owner, const String& text, const String& caption, UINT type);
