// The reader program's entry on Windows: the checks only Windows can make
// (another program's "LumoraWin" window, this program already running for this
// user, a Windows version older than 98), then the portable program with the
// module instance and the wide command line.

#include <windows.h>

#include <vector>

#include "foundation/String.h"
#include "foundation/Trace.h"
#include "framework/CommandLine.h"
#include "platform/win32/Win32ApplicationPeer.h"
#include "platform/win32/Win32OpenRequest.h"
#include "reader/ReaderApp.h"
#include "reader/ReaderProgram.h"
#include "reader/ReaderWindow.h"
#include "reader/reference/ReferenceWindow.h"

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

// The command line's books, split as the program itself splits them, only kept.
class BookPaths final : public CommandLine {
public:
    explicit BookPaths(const String* line) : CommandLine(line) {}
    void Run() override {}
};

// When this program already runs for this user, it is given this start's books
// (full paths, as the splitting makes them: its current folder is not this one's)
// and this start ends there.
bool HandedToRunningProgram(const String& line)
{
    const std::vector<String> mainWindowClasses = {String(ReaderWindow::kDescription.name, kCodePageDefault),
                                                   String(ReferenceWindow::kDescription.name, kCodePageDefault)};
    HWND running = Win32FindRunningProgram(mainWindowClasses);
    if (!running)
        return false;
    const BookPaths books(&line);
    std::vector<String> paths;
    for (u32 i = 0; i < books.Count(); ++i) {
        const String* path = books.Argument(i);
        if (path && !path->IsEmpty())
            paths.push_back(*path);
    }
    return Win32HandOverToRunningProgram(running, paths);
}

// The end of the session comes inside the loop, and Windows may end the process
// as soon as it is answered: the program finishes there (its destructors save the
// rest of what an Exit saves) and the process ends.
void FinishAtSessionEnd(void* program)
{
    static_cast<ReaderProgram*>(program)->Finish();
    ::ExitProcess(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    TraceStart("WinMain");
    if (HWND other = ::FindWindowA("LumoraWin", nullptr)) {
        ::BringWindowToTop(other);
        ::SetForegroundWindow(other);
        return 0;
    }
    // wchar_t is UTF-16 on Windows, the units of a String.
    const String line(reinterpret_cast<const UniChar*>(ArgumentsOf(::GetCommandLineW())));
    if (HandedToRunningProgram(line))
        return 0;
    if (IsBeforeWindows98())
        ::MessageBoxA(nullptr, "Orra Reader requires Windows 98 or later.", "Error", MB_OK);

    // The platform arguments begin with the module instance.
    HINSTANCE arguments[1] = {instance};
    // The command-line opener belongs to the event that carries it; the program
    // deletes nothing of it here.
    ReaderProgram program;
    if (program.Start(arguments, &line)) {
        Win32ApplicationPeer::SetSessionEndHandler(FinishAtSessionEnd, &program);
        program.Run();
        Win32ApplicationPeer::SetSessionEndHandler(nullptr, nullptr);
        program.Finish();
    }
    return 0;
}
