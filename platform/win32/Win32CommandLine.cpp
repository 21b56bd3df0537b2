// The two file-system look-ups behind the command line's splitting: the full path
// of a part (GetFullPathName, relative parts from the current folder) and the
// name of an existing file as stored on disk (its long name in its stored letter
// case, from a directory search). Both go through the wide calls on the NT family
// and through the handheld Latin set on Windows 9x, as every call of this layer.

#include <vector>

#include "foundation/Memory.h"
#include "foundation/String.h"
#include "framework/CommandLine.h"
#include "platform/win32/TextBridge.h"

namespace {

// The index after the last separator of the path: where its name begins.
u32 NameStartOf(const String& path)
{
    u32 start = 0;
    for (u32 i = 0; i < path.Length(); ++i) {
        if (path.At(i) == u'\\' || path.At(i) == u'/')
            start = i + 1;
    }
    return start;
}

bool FullPathWide(const String& part, String& fullPath)
{
    UniChar* wanted = part.WideCopy();
    if (!wanted)
        return false;
    const wchar_t* in = reinterpret_cast<const wchar_t*>(wanted);
    DWORD needed = ::GetFullPathNameW(in, 0, nullptr, nullptr);
    bool done = false;
    if (needed > 0) {
        std::vector<wchar_t> buffer(needed + 1);
        DWORD length = ::GetFullPathNameW(in, DWORD(buffer.size()), buffer.data(), nullptr);
        if (length > 0 && length < buffer.size()) {
            fullPath.AssignUnits(reinterpret_cast<const UniChar*>(buffer.data()), length);
            done = true;
        }
    }
    MemFree(wanted);
    return done;
}

bool FullPathNarrow(const String& part, String& fullPath)
{
    const char* in = part.NarrowText(kCodePageDefault);
    char buffer[MAX_PATH + 1];
    DWORD length = ::GetFullPathNameA(in, DWORD(sizeof buffer), buffer, nullptr);
    if (length == 0 || length >= sizeof buffer)
        return false;
    buffer[length] = 0;
    fullPath.AssignNarrow(buffer, kCodePageDefault);
    return true;
}

}  // namespace

bool PlatformFullPath(const String& part, String& fullPath, u32& nameStart)
{
    if (part.IsEmpty())
        return false;
    bool done = IsUnicodePlatform() ? FullPathWide(part, fullPath) : FullPathNarrow(part, fullPath);
    if (!done)
        return false;
    nameStart = NameStartOf(fullPath);
    return true;
}

bool PlatformStoredName(const String& path, String& storedName)
{
    UniFindData found;
    HANDLE search = UniFindFirstFile(path, found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    UniFindDataName(found, storedName);
    return !storedName.IsEmpty();
}
