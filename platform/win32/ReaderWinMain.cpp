// The reader program's entry on Windows: the two checks only Windows can make
// (another program's "LumoraWin" window, and a Windows version older than 98),
// then the portable program with the module instance and the wide command line.

#include <windows.h>

#include "foundation/String.h"
#include "reader/ReaderProgram.h"

namespace {

// What follows the program's own name in the process's command line: the book
// paths, as the user or the shell gave them.
const wchar_t* ArgumentsOf(const wchar_t* line)
{
    if (!line)
        return L"";
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

// Windows 95 is the 9x family at version 4.0; 98 is 4.10.
bool IsBeforeWindows98()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!::GetVersionExA(&version) || version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return false;
    return version.dwMajorVersion < 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion == 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (HWND other = ::FindWindowA("LumoraWin", nullptr)) {
        ::BringWindowToTop(other);
        ::SetForegroundWindow(other);
        return 0;
    }
    if (IsBeforeWindows98())
        ::MessageBoxA(nullptr, "Orra Reader requires Windows 98 or later.", "Error", MB_OK);

    // wchar_t is UTF-16 on Windows, the units of a String.
    const String line(reinterpret_cast<const UniChar*>(ArgumentsOf(::GetCommandLineW())));
    // The platform arguments begin with the module instance.
    HINSTANCE arguments[1] = {instance};
    // The command-line opener belongs to the event that carries it; the program
    // deletes nothing of it here.
    return RunReaderProgram(arguments, &line);
}
