// readerlaunch [runs] [book megabytes] [memory book megabytes] [other reader.exe ...]
//
// Times, under Wine, how long the reader takes from its process start to its
// first page of text on screen, for a book of the given size, once without a
// sidecar (the book paginated from nothing) and once reopened with it; between
// reader runs the same program runs as a trivial Win32 program that opens a
// window and draws a screen of text, which is Wine's own floor. Each time is
// taken the same way: the window is captured from the screen until it shows
// lines of text. Prints the median of each; then opens the larger book full
// screen and prints the reader's memory.
//
//     readerlaunch --trivial      (the trivial program itself)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <psapi.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

// Fine polls: the time to the first page is what is measured.
constexpr DWORD kTimingPoll = 5;
const wchar_t kTimedTitle[] = L"A Long Book";

double Seconds()
{
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart)
        ::QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// ---- The trivial program ----

LRESULT CALLBACK TrivialProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(window, &paint);
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        HFONT font = ::CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                                   L"Times New Roman");
        HGDIOBJ old = ::SelectObject(dc, font);
        const wchar_t line[] = L"The keeper climbed the hundred and twelve steps every evening at dusk.";
        for (int y = 40; y < client.bottom - 40; y += 37)
            ::TextOutW(dc, 40, y, line, int(wcslen(line)));
        ::SelectObject(dc, old);
        ::DeleteObject(font);
        ::EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

int RunTrivial()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = TrivialProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"Orra Trivial Window";
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowW(L"Orra Trivial Window", L"Trivial", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 275, 48, 730,
                                  960, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return 1;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

// ---- Watching a program ----

struct Run {
    double seconds = -1;
    SIZE_T peakWorkingSet = 0;
    SIZE_T privateBytes = 0;
};

// Starts the command, waits for its window of the class to show a page of text,
// and answers the time that took; then, when asked, full screen and memory; then
// closes it. The timed book's window is closed last, so it is the one the next
// start reopens.
Run TimeLaunch(const std::wstring& exe, const std::wstring& arguments, const wchar_t* className, bool fullScreen)
{
    Run run;
    ReaderProcess program;
    const double start = Seconds();
    if (!program.StartProgram(exe, arguments))
        return run;
    HWND window = nullptr;
    Capture page;
    if (WaitUntil(
            [&] {
                if (!window)
                    window = program.FindWindowOf(className);
                return window && CaptureClient(window, page) && LooksLikeAPageOfText(page);
            },
            60000, kTimingPoll))
        run.seconds = Seconds() - start;
    if (window && fullScreen) {
        BringForward(window);
        Press(VK_F11);
        // Full screen, repainted, and the book paginated at that size: the
        // pagination redraws the page slider after every slice, so the window
        // stays the same once it is done.
        WaitUntil([&] { return CaptureClient(window, page) && page.width >= ::GetSystemMetrics(SM_CXSCREEN); }, 10000);
        CaptureUntilSteady(window, page, 1500, 60000);
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        if (::GetProcessMemoryInfo(program.Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                   sizeof memory)) {
            run.peakWorkingSet = memory.PeakWorkingSetSize;
            // Wine leaves PrivateUsage at 0; the committed bytes are the page-file usage.
            run.privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
        }
    }
    for (HWND other : program.Windows()) {
        if (TitleOf(other) != kTimedTitle) {
            // Closed by hand, as the user would: a bare WM_CLOSE ends the program.
            ::PostMessageW(other, WM_SYSCOMMAND, SC_CLOSE, 0);
            WaitGone(other);
        }
    }
    for (HWND last : program.Windows())
        ::PostMessageW(last, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (program.WaitForExit() == -1)
        program.Kill();
    return run;
}

double Median(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::wstring WriteSizedBook(const wchar_t* name, const char* title, int megabytes)
{
    EBookSource source;
    source.title = title;
    const std::string paragraph =
        "The keeper climbed the hundred and twelve steps every evening at dusk, trimming the wick and polishing "
        "the great lens until it shone like a second moon over the water.\n";
    while (source.text.size() < size_t(megabytes) * 1024 * 1024)
        source.text += paragraph;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + name;
    WriteBookFile(path, WriteEBook(source));
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--trivial") == 0)
        return RunTrivial();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    const int memoryMegabytes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;

    // Its own path may be longer than the old limit of 260 units.
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, &self[0], DWORD(self.size())));
    // Further readers (Windows paths) are timed in turn with this build's, so two
    // builds compare on the same display under the same load.
    std::vector<std::wstring> readers{ReaderExePath()};
    for (int i = 4; i < argc; ++i) {
        const std::string path(argv[i]);
        readers.push_back(std::wstring(path.begin(), path.end()));
    }
    const std::wstring book = WriteSizedBook(L"orra-launch-book.zdb", "A Long Book", megabytes);
    const std::wstring quoted = L"\"" + book + L"\"";
    const std::wstring sidecar = SidecarPathFor(book);

    // A first run makes the settings, so later runs open the book alone.
    TimeLaunch(readers[0], quoted, kReaderWindowClass, false);
    std::vector<double> floor;
    std::vector<std::vector<double>> fresh(readers.size());
    std::vector<std::vector<double>> reopened(readers.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t r = 0; r < readers.size(); ++r) {
            floor.push_back(TimeLaunch(self, L"--trivial", L"Orra Trivial Window", false).seconds);
            ::DeleteFileW(sidecar.c_str());
            fresh[r].push_back(TimeLaunch(readers[r], quoted, kReaderWindowClass, false).seconds);
            floor.push_back(TimeLaunch(self, L"--trivial", L"Orra Trivial Window", false).seconds);
            reopened[r].push_back(TimeLaunch(readers[r], quoted, kReaderWindowClass, false).seconds);
        }
    }
    std::printf("book: %d MB, %d runs each\n", megabytes, runs);
    std::printf("runs (floor, no sidecar, floor, sidecar):");
    for (int i = 0; i < runs; ++i) {
        for (size_t r = 0; r < readers.size(); ++r) {
            const size_t f = 2 * (size_t(i) * readers.size() + r);
            std::printf(" %.3f %.3f %.3f %.3f", floor[f], fresh[r][size_t(i)], floor[f + 1], reopened[r][size_t(i)]);
        }
    }
    std::printf("\n");
    std::printf("trivial program, first text on screen: median %.3f s\n", Median(floor));
    for (size_t r = 0; r < readers.size(); ++r) {
        if (readers.size() > 1)
            std::printf("%ls\n", readers[r].c_str());
        std::printf("reader, first page, no sidecar:       median %.3f s (%.3f s above the floor)\n",
                    Median(fresh[r]), Median(fresh[r]) - Median(floor));
        std::printf("reader, first page, with its sidecar: median %.3f s (%.3f s above the floor)\n",
                    Median(reopened[r]), Median(reopened[r]) - Median(floor));
    }

    const std::wstring large = WriteSizedBook(L"orra-memory-book.zdb", "A Longer Book", memoryMegabytes);
    Run full = TimeLaunch(readers[0], L"\"" + large + L"\"", kReaderWindowClass, true);
    std::printf("reader, %d MB book, full screen: peak working set %.1f MB, committed %.1f MB\n", memoryMegabytes,
                double(full.peakWorkingSet) / 1048576.0, double(full.privateBytes) / 1048576.0);
    return 0;
}
