/*
 * Lets the callers keep all text in String while each call goes to the wide or the 8-bit form of a
 * Win32 function, as IsUnicodePlatform decides from one cached answer. On the wide side a String's
 * units are passed without conversion, and file paths first go through WidePath, which gives long
 * ones the "\\?\" form. On the 8-bit side text is converted with kCodePageDefault, and text that
 * comes back passes through a temporary buffer before it replaces the caller's String. A window
 * class, its windows and their messages must all use the same side, so they share the one switch.
 */
#include "platform/win32/TextBridge.h"

#include <string>
#include <vector>

#include "foundation/Memory.h"

namespace {

int s_unicode = -1;  // -1 until the system has been asked

// No copy is made: the pointer is good only while the String lives unchanged. Calls that take no
// length rely on a zero unit after the text.
LPCWSTR Wide(const String& text)
{
    return reinterpret_cast<LPCWSTR>(text.Data());
}

// The conversion belongs to the String, so callers here do not free the pointer, unlike what
// NarrowCopy returns.
LPCSTR Narrow(const String& text)
{
    return text.NarrowText(kCodePageDefault);
}

// CreateDirectory's own limit is the shortest: room for an 8.3 name below the folder.
constexpr u32 kShortPathLimit = MAX_PATH - 12;
// The longest full path the long form holds: 32767 units less the terminator and
// what "\\?\UNC\" adds over the "\\" it replaces.
constexpr u32 kLongFormLimit = 32767 - 1 - 6;

// Compares unit by unit, so letter case counts; a text shorter than the prefix does not match.
bool StartsWith(const String& text, const char16_t* prefix)
{
    u32 i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.Length() || text.At(i) != UniChar(prefix[i]))
            return false;
    }
    return true;
}

// The wide calls' form of a path (see UniLongPathForm); the String lives as long as
// the call it is made for.
String WidePath(const String& path)
{
    // With MAX_PATH at 260 the limit is 248: a path of 247 units goes out as given, one of 248 is
    // rewritten. Do not keep the pointer from Wide(WidePath(path)) in a variable, as the temporary
    // String dies at the end of that statement.
    return path.Length() < kShortPathLimit ? path : UniLongPathForm(path);
}

// Windows terminates the names it writes, but a record is read only within its size.
template <typename Unit>
u32 BoundedLength(const Unit* text, u32 capacity)
{
    // Answers capacity when no zero is found, so a caller that writes a terminator at this index
    // needs one unit more than capacity.
    u32 length = 0;
    while (length < capacity && text[length] != 0) {
        ++length;
    }
    return length;
}

}  // namespace

bool IsUnicodePlatform()
{
    // The system is asked once. A failed GetVersionExA counts as "not NT" and selects the 8-bit
    // calls.
    if (s_unicode < 0) {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        s_unicode = ::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
    }
    return s_unicode == 1;
}

// Overwrites the cached answer, so the system is not asked afterwards. Switch before windows or
// classes are made, since those stay in the form they were created with.
void SetUnicodePlatformForTesting(bool unicode)
{
    s_unicode = unicode ? 1 : 0;
}

void UniFindDataName(const UniFindData& data, String& name)
{
    // The record's own flag decides, not IsUnicodePlatform: it tells which of the two forms the
    // search filled in.
    if (data.isWide) {
        u32 length = BoundedLength(data.wide.cFileName, MAX_PATH);
        name.AssignUnits(reinterpret_cast<const UniChar*>(data.wide.cFileName), length);
    } else {
        // One byte more than the record's field, so the terminator fits even after a name that
        // fills all MAX_PATH bytes.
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

String UniLongPathForm(const String& path)
{
    // A path that already has a "\\?\" or "\\.\" prefix must not get a second one, and the 8-bit
    // calls do not know the long form.
    if (!IsUnicodePlatform() || path.Length() < kShortPathLimit || StartsWith(path, u"\\\\?\\") ||
        StartsWith(path, u"\\\\.\\"))
        return path;
    const LPCWSTR given = Wide(path);
    // The "\\?\" prefix turns off the system's own path clean-up, so relative parts, ".." and "/"
    // must be resolved beforehand. Asked with size 0, the call answers the units needed,
    // terminator included.
    const DWORD needed = ::GetFullPathNameW(given, 0, nullptr, nullptr);
    // The limit works out at 32760 units of path; the 1 added is the terminator that needed
    // counts.
    if (needed == 0 || needed > kLongFormLimit + 1)
        return path;
    String full;
    std::u16string buffer(needed, u'\0');
    const DWORD length = ::GetFullPathNameW(given, needed, reinterpret_cast<LPWSTR>(&buffer[0]), nullptr);
    // On success the length excludes the terminator and so is below needed. An equal or larger one
    // means the full path grew between the two calls, for instance through a change of current
    // folder, and the buffer was not filled.
    if (length == 0 || length >= needed)
        return path;
    full.AssignUnits(reinterpret_cast<const UniChar*>(buffer.data()), length);
    String form;
    // The two leading backslashes are replaced, not kept: "\\server\share\a" becomes
    // "\\?\UNC\server\share\a", 6 units longer.
    if (StartsWith(full, u"\\\\")) {
        form.AssignWide(u"\\\\?\\UNC\\");
        form.AppendUnits(full.Data() + 2, full.Length() - 2);
    } else if (full.Length() >= 3 && full.At(1) == u':' && full.At(2) == u'\\') {
        // "C:\Books" becomes "\\?\C:\Books".
        form.AssignWide(u"\\\\?\\");
        form.Append(full);
    } else {
        // A full path of another shape has no long form here and goes out as the caller gave it.
        return path;
    }
    return form;
}

// A failure answers INVALID_FILE_ATTRIBUTES in both forms, which has the folder bit set: compare
// with it before testing single bits.
DWORD UniGetFileAttributes(const String& path)
{
    return IsUnicodePlatform() ? ::GetFileAttributesW(Wide(WidePath(path))) : ::GetFileAttributesA(Narrow(path));
}

BOOL UniCreateDirectory(const String& path)
{
    return IsUnicodePlatform() ? ::CreateDirectoryW(Wide(WidePath(path)), nullptr)
                               : ::CreateDirectoryA(Narrow(path), nullptr);
}

// The system removes empty folders only, so the contents have to go first.
BOOL UniRemoveDirectory(const String& path)
{
    return IsUnicodePlatform() ? ::RemoveDirectoryW(Wide(WidePath(path))) : ::RemoveDirectoryA(Narrow(path));
}

BOOL UniDeleteFile(const String& path)
{
    return IsUnicodePlatform() ? ::DeleteFileW(Wide(WidePath(path))) : ::DeleteFileA(Narrow(path));
}

BOOL UniCopyFile(const String& from, const String& to, BOOL failIfExists)
{
    return IsUnicodePlatform() ? ::CopyFileW(Wide(WidePath(from)), Wide(WidePath(to)), failIfExists)
                               : ::CopyFileA(Narrow(from), Narrow(to), failIfExists);
}

// Fails when a file or folder named by the target exists; UniMoveFileReplacing is the one that
// overwrites.
BOOL UniMoveFile(const String& from, const String& to)
{
    return IsUnicodePlatform() ? ::MoveFileW(Wide(WidePath(from)), Wide(WidePath(to)))
                               : ::MoveFileA(Narrow(from), Narrow(to));
}

BOOL UniMoveFileReplacing(const String& from, const String& to)
{
    if (IsUnicodePlatform()) {
        // Without MOVEFILE_COPY_ALLOWED a file is not moved to another volume; the call fails
        // instead.
        return ::MoveFileExW(Wide(WidePath(from)), Wide(WidePath(to)), MOVEFILE_REPLACE_EXISTING);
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
    // MoveFileA does not overwrite, so a target that could not be deleted makes this fail and the
    // source stays where it was.
    return ::MoveFileA(Narrow(from), Narrow(to));
}

HANDLE UniFindFirstFile(const String& pattern, UniFindData& data)
{
    // Set before the search so that UniFindNextFile and the two readers of the record follow the
    // form it was begun in. Use one record for the whole search.
    data.isWide = IsUnicodePlatform();
    return data.isWide ? ::FindFirstFileW(Wide(WidePath(pattern)), &data.wide)
                       : ::FindFirstFileA(Narrow(pattern), &data.narrow);
}

BOOL UniFindNextFile(HANDLE search, UniFindData& data)
{
    return data.isWide ? ::FindNextFileW(search, &data.wide) : ::FindNextFileA(search, &data.narrow);
}

// Failure is INVALID_HANDLE_VALUE, not null, which is what FileHandle takes as "none". With null
// security attributes, child processes do not inherit the handle.
HANDLE UniCreateFile(const String& path, DWORD access, DWORD share, DWORD disposition, DWORD attributes)
{
    return IsUnicodePlatform()
        ? ::CreateFileW(Wide(WidePath(path)), access, share, nullptr, disposition, attributes, nullptr)
        : ::CreateFileA(Narrow(path), access, share, nullptr, disposition, attributes, nullptr);
}

// Answers the length in units, or 0 on failure with path left untouched. A null module names the
// running program's own file.
DWORD UniGetModuleFileName(HMODULE module, String& path)
{
    // Windows XP leaves a cut name unterminated, so the length decides, not a zero.
    if (IsUnicodePlatform()) {
        // A name that fills the buffer may have been cut: the buffer grows and the
        // call is made again, up to the longest path the system has.
        std::vector<WCHAR> buffer(MAX_PATH);
        for (;;) {
            const DWORD size = DWORD(buffer.size());
            const DWORD length = ::GetModuleFileNameW(module, buffer.data(), size);
            if (length == 0) {
                return 0;
            }
            // A cut name answers the buffer's full size, so only a smaller length proves the name
            // whole.
            if (length < size) {
                path.AssignUnits(reinterpret_cast<const UniChar*>(buffer.data()), length);
                return length;
            }
            // The largest buffer has been tried too, so the loop ends here rather than asking
            // again with the same size.
            if (size >= kLongestPathUnits) {
                return 0;
            }
            // Grows fourfold from 260 to 1040, then 4160 and so on, but never past
            // kLongestPathUnits.
            buffer.resize(size * 4 < kLongestPathUnits ? size * 4 : kLongestPathUnits);
        }
    }
    char buffer[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(module, buffer, MAX_PATH);
    // This side does not retry: a name that fills the buffer counts as cut and is refused.
    if (length == 0 || length >= MAX_PATH) {
        return 0;
    }
    buffer[length] = 0;
    path.AssignNarrow(buffer, kCodePageDefault);
    // Counted after the conversion, so both sides answer the String's length and not a number of
    // bytes.
    return path.Length();
}

HMODULE UniLoadLibrary(const String& name)
{
    return IsUnicodePlatform() ? ::LoadLibraryW(Wide(name)) : ::LoadLibraryA(Narrow(name));
}

namespace {

// Keeps "no title" (null) apart from an empty title.
LPCWSTR WideOrNull(const String* text)
{
    return text ? Wide(*text) : nullptr;
}

}  // namespace

HWND UniCreateWindowEx(DWORD exStyle, const String& className, const String* title, DWORD style, int x, int y,
                       int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    if (IsUnicodePlatform()) {
        return ::CreateWindowExW(exStyle, Wide(className), WideOrNull(title), style, x, y, width, height, parent,
                                 menu, instance, parameter);
    }
    // NarrowText keeps one conversion per String, so the two names need two copies.
    char* narrowClass = className.NarrowCopy(kCodePageDefault);
    char* narrowTitle = title ? title->NarrowCopy(kCodePageDefault) : nullptr;
    HWND window = nullptr;
    // A null narrowTitle means a failed conversion only when a title was given. If either copy
    // failed, no window is made and the answer is null, as for a failed creation.
    if (narrowClass && (narrowTitle || !title)) {
        window = ::CreateWindowExA(exStyle, narrowClass, narrowTitle, style, x, y, width, height, parent, menu,
                                   instance, parameter);
    }
    // Freed only after the call: creation sends messages to the window procedure before it
    // returns, and these can refer to both names.
    MemFree(narrowClass);
    MemFree(narrowTitle);
    return window;
}

HWND UniCreateWindow(const String& className, const String* title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    return UniCreateWindowEx(0, className, title, style, x, y, width, height, parent, menu, instance, parameter);
}

// The record serves as a template: its class name and icon are replaced here on both sides.
// Registering through the W or the A function also fixes whether the class's windows receive their
// message text as wide or 8-bit.
ATOM UniRegisterClass(const WNDCLASSW& record, const String& className, int iconId)
{
    if (IsUnicodePlatform()) {
        WNDCLASSW wide = record;
        wide.lpszClassName = Wide(className);
        // LoadIcon gives a shared icon, which nobody has to destroy; an OwnedIcon must not take
        // it.
        wide.hIcon = ::LoadIconW(record.hInstance, MAKEINTRESOURCEW(iconId));
        return ::RegisterClassW(&wide);
    }
    WNDCLASSA narrow{};
    narrow.style = record.style;
    narrow.lpfnWndProc = record.lpfnWndProc;
    narrow.cbClsExtra = record.cbClsExtra;
    narrow.cbWndExtra = record.cbWndExtra;
    narrow.hInstance = record.hInstance;
    narrow.hCursor = record.hCursor;
    narrow.hbrBackground = record.hbrBackground;
    narrow.lpszClassName = Narrow(className);
    narrow.hIcon = ::LoadIconA(record.hInstance, MAKEINTRESOURCEA(iconId));
    return ::RegisterClassA(&narrow);
}

// Must be on the same side as the class registration, or text carried by messages such as
// WM_SETTEXT would be read in the wrong form.
LRESULT UniDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsUnicodePlatform() ? ::DefWindowProcW(window, message, wParam, lParam)
                               : ::DefWindowProcA(window, message, wParam, lParam);
}

// Nothing is converted: a text pointer in lParam must already be in the platform's form.
// UniSendMessageString does the conversion.
LRESULT UniSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsUnicodePlatform() ? ::SendMessageW(window, message, wParam, lParam)
                               : ::SendMessageA(window, message, wParam, lParam);
}

// The text goes both ways: it is sent with the message and holds what the message wrote there
// afterwards. Its length on entry is the room the receiver has, so size it before a message that
// fills a buffer.
LRESULT UniSendMessageString(HWND window, UINT message, WPARAM wParam, String& text)
{
    if (IsUnicodePlatform()) {
        // The receiver works directly on the String's own units.
        return ::SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(text.Data()));
    }
    // A text of 63 units gets 64 bytes, the last one for the terminator.
    const u32 size = text.Length() + 1;
    char* buffer = static_cast<char*>(MemAlloc(size));
    // The message is not sent at all in this case, and the 0 looks like an answer of 0.
    if (!buffer) {
        return 0;
    }
    text.NarrowInto(buffer, size, kCodePageDefault);
    LRESULT answer = ::SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(buffer));
    // The message may have written anything there; only the buffer's own bytes count.
    buffer[size - 1] = 0;
    text.AssignNarrow(buffer, kCodePageDefault);
    MemFree(buffer);
    return answer;
}

// The system may answer more than the text really has, so use it to size a buffer and take the
// real length from UniGetWindowText.
int UniGetWindowTextLength(HWND window)
{
    return IsUnicodePlatform() ? ::GetWindowTextLengthW(window) : ::GetWindowTextLengthA(window);
}

// Asks the length, then fetches the text into a buffer of that size plus a terminator. When the
// buffer cannot be had, text keeps its old content; otherwise it is replaced, by an empty text if
// nothing was copied.
int UniGetWindowText(HWND window, String& text)
{
    int length = UniGetWindowTextLength(window);
    if (length < 0) {
        length = 0;
    }
    const u32 capacity = u32(length) + 1;
    if (IsUnicodePlatform()) {
        WCHAR* buffer = static_cast<WCHAR*>(MemAlloc(capacity * sizeof(WCHAR)));
        if (!buffer) {
            return 0;
        }
        int copied = ::GetWindowTextW(window, buffer, int(capacity));
        // A count that leaves no room for the terminator cannot be right and is taken as no text.
        if (copied < 0 || u32(copied) >= capacity) {
            copied = 0;
        }
        text.AssignUnits(reinterpret_cast<const UniChar*>(buffer), u32(copied));
        MemFree(buffer);
        return copied;
    }
    char* buffer = static_cast<char*>(MemAlloc(capacity));
    if (!buffer) {
        return 0;
    }
    int copied = ::GetWindowTextA(window, buffer, int(capacity));
    if (copied < 0 || u32(copied) >= capacity) {
        copied = 0;
    }
    // With copied at 0 this makes an empty text, even if the call wrote nothing into the fresh
    // buffer.
    buffer[copied] = 0;
    text.AssignNarrow(buffer, kCodePageDefault);
    MemFree(buffer);
    return copied;
}

BOOL UniSetWindowText(HWND window, const String& text)
{
    return IsUnicodePlatform() ? ::SetWindowTextW(window, Wide(text)) : ::SetWindowTextA(window, Narrow(text));
}

// LONG_PTR is as wide as a pointer, so object pointers survive on 64-bit Windows. An answer of 0
// may be the former value as well as a failure. For a window procedure, the W or A form also
// decides how the window gets its text.
LONG_PTR UniSetWindowLong(HWND window, int index, LONG_PTR value)
{
    return IsUnicodePlatform() ? ::SetWindowLongPtrW(window, index, value) : ::SetWindowLongPtrA(window, index, value);
}

LONG_PTR UniGetWindowLong(HWND window, int index)
{
    return IsUnicodePlatform() ? ::GetWindowLongPtrW(window, index) : ::GetWindowLongPtrA(window, index);
}

BOOL UniGetTextExtent(HDC dc, const String& text, u32 count, SIZE* size)
{
    // Keeps GDI from reading past the text: 80 asked of a 5-unit text measures 5.
    if (count > text.Length()) {
        count = text.Length();
    }
    if (IsUnicodePlatform()) {
        return ::GetTextExtentPoint32W(dc, Wide(text), int(count), size);
    }
    // The 8-bit form has one byte per unit, so the count carries over.
    return ::GetTextExtentPoint32A(dc, Narrow(text), int(count), size);
}

BOOL UniExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const String& text, u32 count)
{
    // The same clamp as in UniGetTextExtent, so a measured stretch and a drawn one cover the same
    // units.
    if (count > text.Length()) {
        count = text.Length();
    }
    if (IsUnicodePlatform()) {
        return ::ExtTextOutW(dc, x, y, options, rect, Wide(text), count, nullptr);
    }
    return ::ExtTextOutA(dc, x, y, options, rect, Narrow(text), count, nullptr);
}

// The registry functions return their error code directly, so compare the answer with
// ERROR_SUCCESS and do not ask GetLastError. The caller closes the opened key.
LONG UniRegOpenKeyEx(HKEY key, const String& subKey, REGSAM access, HKEY* opened)
{
    return IsUnicodePlatform() ? ::RegOpenKeyExW(key, Wide(subKey), 0, access, opened)
                               : ::RegOpenKeyExA(key, Narrow(subKey), 0, access, opened);
}

// Opens the key when it exists and makes it otherwise, without telling which; keyClass matters
// only for a key that is made.
LONG UniRegCreateKeyEx(HKEY key, const String& subKey, const String& keyClass, REGSAM access, HKEY* opened)
{
    if (IsUnicodePlatform()) {
        // The parameter is declared non-const, hence the cast.
        return ::RegCreateKeyExW(key, Wide(subKey), 0, const_cast<LPWSTR>(Wide(keyClass)), 0, access, nullptr, opened,
                                 nullptr);
    }
    char* narrowKey = subKey.NarrowCopy(kCodePageDefault);
    char* narrowClass = keyClass.NarrowCopy(kCodePageDefault);
    // Stands as the answer when a conversion fails and the registry is never called.
    LONG answer = ERROR_NOT_ENOUGH_MEMORY;
    if (narrowKey && narrowClass) {
        answer = ::RegCreateKeyExA(key, narrowKey, 0, narrowClass, 0, access, nullptr, opened, nullptr);
    }
    MemFree(narrowKey);
    MemFree(narrowClass);
    return answer;
}

// Only the value's name is converted. The data passes as raw bytes and size counts bytes, so
// binary values are the same on both sides while registry strings come in the platform's form.
// Null data with a size asks for the length alone.
LONG UniRegQueryValueEx(HKEY key, const String& valueName, DWORD* type, BYTE* data, DWORD* size)
{
    return IsUnicodePlatform() ? ::RegQueryValueExW(key, Wide(valueName), nullptr, type, data, size)
                               : ::RegQueryValueExA(key, Narrow(valueName), nullptr, type, data, size);
}

// As with reading, data is stored byte for byte, and size is in bytes, not units.
LONG UniRegSetValueEx(HKEY key, const String& valueName, DWORD type, const BYTE* data, DWORD size)
{
    return IsUnicodePlatform() ? ::RegSetValueExW(key, Wide(valueName), 0, type, data, size)
                               : ::RegSetValueExA(key, Narrow(valueName), 0, type, data, size);
}

LONG UniRegDeleteValue(HKEY key, const String& valueName)
{
    return IsUnicodePlatform() ? ::RegDeleteValueW(key, Wide(valueName)) : ::RegDeleteValueA(key, Narrow(valueName));
}

// The length of text on entry is the room for the answer, so the caller sizes it first; on failure
// it is left as it was. The number returned includes the terminator, the new text does not: a
// one-unit answer returns 2 and leaves a text of length 1.
int UniGetLocaleInfo(LCID locale, LCTYPE type, String& text)
{
    const u32 capacity = text.Length();
    // A size of 0 would make the system answer the room needed instead of the text.
    if (capacity == 0) {
        return 0;
    }
    if (IsUnicodePlatform()) {
        WCHAR* buffer = static_cast<WCHAR*>(MemAlloc(capacity * sizeof(WCHAR)));
        if (!buffer) {
            return 0;
        }
        int answer = ::GetLocaleInfoW(locale, type, buffer, int(capacity));
        if (answer > 0) {
            text.AssignUnits(reinterpret_cast<const UniChar*>(buffer), BoundedLength(buffer, capacity));
        }
        MemFree(buffer);
        return answer;
    }
    // One byte more than the system is told of, so the zero written below stays inside even when
    // BoundedLength answers the full capacity.
    char* buffer = static_cast<char*>(MemAlloc(capacity + 1));
    if (!buffer) {
        return 0;
    }
    int answer = ::GetLocaleInfoA(locale, type, buffer, int(capacity));
    if (answer > 0) {
        buffer[BoundedLength(buffer, capacity)] = 0;
        text.AssignNarrow(buffer, kCodePageDefault);
    }
    MemFree(buffer);
    return answer;
}

// The answer is a status, not a real instance: values above 32 mean success.
HINSTANCE UniShellExecute(HWND owner, const String& verb, const String& file, const String& parameters,
                          const String& folder, int show)
{
    if (IsUnicodePlatform()) {
        return ::ShellExecuteW(owner, Wide(verb), Wide(file), Wide(parameters), Wide(folder), show);
    }
    char* texts[4] = {verb.NarrowCopy(kCodePageDefault), file.NarrowCopy(kCodePageDefault),
                      parameters.NarrowCopy(kCodePageDefault), folder.NarrowCopy(kCodePageDefault)};
    // Null lies in the failure range, so a failed conversion reads like a failed launch.
    HINSTANCE answer = nullptr;
    // All four or nothing: a missing text would otherwise go out as null, which ShellExecute takes
    // as "not given".
    if (texts[0] && texts[1] && texts[2] && texts[3]) {
        answer = ::ShellExecuteA(owner, texts[0], texts[1], texts[2], texts[3], show);
    }
    for (char* text : texts) {
        MemFree(text);
    }
    return answer;
}

int UniMessageBox(HWND owner, const String& text, const String& caption, UINT type)
{
    if (IsUnicodePlatform()) {
        return ::MessageBoxW(owner, Wide(text), Wide(caption), type);
    }
    char* narrowText = text.NarrowCopy(kCodePageDefault);
    char* narrowCaption = caption.NarrowCopy(kCodePageDefault);
    // MessageBox itself answers 0 when it cannot show the box, so callers need no extra case for a
    // failed conversion.
    int answer = 0;
    if (narrowText && narrowCaption) {
        answer = ::MessageBoxA(owner, narrowText, narrowCaption, type);
    }
    MemFree(narrowText);
    MemFree(narrowCaption);
    return answer;
}
