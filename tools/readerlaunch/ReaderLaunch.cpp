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
//
//     readerlaunch --startup [rounds] [other reader.exe ...]
//
// Times the start-up of each reader in turn, round after round, on three starts:
// the introduction book on a machine that never ran the program (no settings, no
// data folders), a 2 MB Doc book without its sidecar, and the same book reopened
// with it. Every reader is timed by capture, from its process start to its first
// page of text on screen, and is started with ORRA_TRACE: the trace of a build
// that writes one gives WinMain to the first page and each milestone between.
// Prints the median and the spread (least and most) of every figure.
//
//     readerlaunch --turns [rounds] [other reader.exe ...]
//
// Times page turns: each reader in turn opens the 2 MB Doc book, waits until its
// window is steady, and is sent Page Down forty times; a turn is from the key
// sent to the page painted by the reader's trace (builds without it are left
// out).

#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <psapi.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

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

// Its own path may be longer than the old limit of 260 units.
std::wstring GetSelf()
{
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, &self[0], DWORD(self.size())));
    return self;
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

// ---- Start-up, traced ----

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The marks of one traced start, in the order written, in seconds of the clock
// both processes read.
struct Trace {
    std::vector<std::pair<std::string, double>> marks;

    // The first mark of the name, or -1.
    double At(const std::string& name) const
    {
        for (const auto& mark : marks) {
            if (mark.first == name)
                return mark.second;
        }
        return -1;
    }
};

Trace ReadTrace(const std::wstring& path)
{
    Trace trace;
    FILE* file = _wfopen(path.c_str(), L"r");
    if (!file)
        return trace;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        char* end = nullptr;
        const long long nanoseconds = std::strtoll(line, &end, 10);
        if (end == line || *end != ' ')
            continue;
        std::string name(end + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        trace.marks.emplace_back(name, double(nanoseconds) / 1e9);
    }
    std::fclose(file);
    return trace;
}

struct TracedStart {
    double captured = -1;  // process start to the first page by capture
    Trace trace;           // empty for a reader started without the trace
    double launched = -1;  // this process's clock at the process start
};

// Starts the reader with the arguments, waits for a reader window (of the title,
// when one is given) to show a page of text, and then, for a traced start, for
// the start-up's last mark; then closes every window by hand, the titled one
// last, so the next start reopens it.
TracedStart TimeTracedStart(const std::wstring& exe, const std::wstring& arguments, const wchar_t* title,
                            const std::wstring& tracePath)
{
    TracedStart run;
    const bool traced = !tracePath.empty();
    ::DeleteFileW(tracePath.c_str());
    ::SetEnvironmentVariableW(L"ORRA_TRACE", traced ? tracePath.c_str() : nullptr);
    ReaderProcess program;
    const double start = Seconds();
    run.launched = SteadySeconds();
    const bool started = program.StartProgram(exe, arguments);
    ::SetEnvironmentVariableW(L"ORRA_TRACE", nullptr);
    if (!started)
        return run;
    HWND window = nullptr;
    Capture page;
    if (WaitUntil(
            [&] {
                if (!window)
                    window = program.FindWindowOf(kReaderWindowClass, title);
                return window && CaptureClient(window, page) && LooksLikeAPageOfText(page);
            },
            60000, kTimingPoll))
        run.captured = Seconds() - start;
    // A build without the trace writes nothing; one with it is waited for until
    // its start-up's last mark.
    if (traced && !ReadTrace(tracePath).marks.empty()) {
        WaitUntil([&] { return ReadTrace(tracePath).At("startup work done") >= 0; }, 10000);
        run.trace = ReadTrace(tracePath);
    }
    for (HWND other : program.Windows()) {
        if (other != window) {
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

// Milliseconds from one mark to another, or -1 when either is missing.
double Between(const Trace& trace, const char* from, const char* to)
{
    const double a = trace.At(from);
    const double b = trace.At(to);
    return a >= 0 && b >= 0 ? (b - a) * 1000.0 : -1;
}

struct Figures {
    std::map<std::string, std::vector<double>> values;
    std::vector<std::string> order;

    void Add(const std::string& name, double value)
    {
        if (!values.count(name))
            order.push_back(name);
        values[name].push_back(value);
    }
};

void PrintFigure(const std::string& name, const std::vector<double>& all)
{
    std::vector<double> values;
    for (double v : all) {
        if (v >= 0)
            values.push_back(v);
    }
    if (values.empty()) {
        std::printf("  %-46s none\n", name.c_str());
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("  %-46s median %8.1f  (%.1f to %.1f, %zu runs)\n", name.c_str(), values[values.size() / 2],
                values.front(), values.back(), values.size());
}

// The stretches a traced start is read as, from mark to mark, in milliseconds.
const struct {
    const char* name;
    const char* from;
    const char* to;
} kStretches[] = {
    {"WinMain to the first page on screen", "WinMain", "shown"},
    {"WinMain to the first page shown (posted)", "WinMain", "first page shown"},
    {"  WinMain to the services", "WinMain", "services"},
    {"  the theme manager", "services", "theme manager"},
    {"  the rest of the application", "theme manager", "application"},
    {"  the application to its first book", "application", "book"},
    {"  the book read", "book", "book window"},
    {"  the native window", "book window", "native window"},
    {"  the menu bar", "native window", "menu bar"},
    {"  the book view", "menu bar", "book view"},
    {"  the reading state", "book view", "reading state"},
    {"  the window's show", "show", "shown"},
    {"  the show to the first page drawn", "show", "first page drawn"},
    {"  the start-up work after the first page", "first page shown", "startup work done"},
};

int TimeTurns(int rounds, const std::vector<std::wstring>& readers)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring tracePath = std::wstring(temp) + L"orra-turns-trace.txt";
    DocBookSource source;
    source.databaseName = "A Doc Book";
    source.text = ProseText(2u * 1024 * 1024, 41);
    const std::wstring doc = std::wstring(temp) + L"orra-turns-doc.zdb";
    WriteBookFile(doc, WriteDocBook(source));
    const std::wstring quoted = L"\"" + doc + L"\"";
    constexpr int kTurns = 40;
    auto painted = [](const Trace& trace) {
        std::vector<double> times;
        for (const auto& mark : trace.marks) {
            if (mark.first == "page painted")
                times.push_back(mark.second);
        }
        return times;
    };
    std::vector<std::vector<double>> turns(readers.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t r = 0; r < readers.size(); ++r) {
            WipeReaderState();
            ::DeleteFileW(tracePath.c_str());
            ::SetEnvironmentVariableW(L"ORRA_TRACE", tracePath.c_str());
            ReaderProcess program;
            const bool started = program.StartProgram(readers[r], quoted);
            ::SetEnvironmentVariableW(L"ORRA_TRACE", nullptr);
            if (!started)
                continue;
            HWND window = program.WaitForTitled(kReaderWindowClass, L"A Doc Book", 20000);
            Capture page;
            if (window && BringForward(window) && CaptureUntilSteady(window, page, 1000, 30000)) {
                for (int turn = 0; turn < kTurns; ++turn) {
                    const size_t before = painted(ReadTrace(tracePath)).size();
                    const double sent = SteadySeconds();
                    Press(VK_NEXT);
                    std::vector<double> times;
                    if (!WaitUntil(
                            [&] {
                                times = painted(ReadTrace(tracePath));
                                return times.size() > before;
                            },
                            5000, 1))
                        break;
                    turns[r].push_back(1000.0 * (times[before] - sent));
                }
            }
            program.CloseAll();
            if (program.WaitForExit() == -1)
                program.Kill();
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    std::printf("page turns, milliseconds from Page Down sent to the page painted: median (least to most)\n");
    for (size_t r = 0; r < readers.size(); ++r) {
        std::printf("%ls\n", readers[r].c_str());
        PrintFigure("page turn", turns[r]);
    }
    WipeReaderState();
    return 0;
}

int TimeStartup(int rounds, const std::vector<std::wstring>& readers)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring tracePath = std::wstring(temp) + L"orra-launch-trace.txt";
    DocBookSource source;
    source.databaseName = "A Doc Book";
    source.text = ProseText(2u * 1024 * 1024, 41);
    const std::wstring doc = std::wstring(temp) + L"orra-launch-doc.zdb";
    WriteBookFile(doc, WriteDocBook(source));
    const std::wstring quoted = L"\"" + doc + L"\"";
    const std::wstring sidecar = SidecarPathFor(doc);
    const wchar_t kDocTitle[] = L"A Doc Book";

    std::vector<Figures> figures(readers.size());
    Figures floor;
    for (int round = 0; round < rounds; ++round) {
        for (size_t r = 0; r < readers.size(); ++r) {
            const Run trivial = TimeLaunch(GetSelf(), L"--trivial", L"Orra Trivial Window", false);
            floor.Add("trivial program, process start to text", 1000.0 * trivial.seconds);
            const struct {
                const char* name;
                bool wipe;
                bool dropSidecar;
                const std::wstring* arguments;
                const wchar_t* title;
            } starts[] = {
                {"introduction, fresh machine", true, false, nullptr, nullptr},
                {"2 MB Doc book, no sidecar", false, true, &quoted, kDocTitle},
                {"2 MB Doc book, with its sidecar", false, false, &quoted, kDocTitle},
            };
            for (const auto& s : starts) {
                if (s.wipe)
                    WipeReaderState();
                if (s.dropSidecar) {
                    // The settings of a start before, so the book opens alone.
                    WipeReaderState();
                    TimeTracedStart(readers[r], quoted, kDocTitle, std::wstring());
                    ::DeleteFileW(sidecar.c_str());
                }
                const TracedStart run =
                    TimeTracedStart(readers[r], s.arguments ? *s.arguments : std::wstring(), s.title, tracePath);
                const std::string prefix = std::string(s.name) + ": ";
                figures[r].Add(prefix + "process start to first page (capture)", 1000.0 * run.captured);
                if (run.trace.marks.empty())
                    continue;
                const double winMain = run.trace.At("WinMain");
                figures[r].Add(prefix + "process start to WinMain",
                               winMain >= 0 ? 1000.0 * (winMain - run.launched) : -1);
                for (const auto& stretch : kStretches)
                    figures[r].Add(prefix + stretch.name, Between(run.trace, stretch.from, stretch.to));
            }
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    std::printf("%d rounds, milliseconds: median (least to most)\n", rounds);
    for (const std::string& name : floor.order)
        PrintFigure(name, floor.values[name]);
    for (size_t r = 0; r < readers.size(); ++r) {
        std::printf("%ls\n", readers[r].c_str());
        for (const std::string& name : figures[r].order)
            PrintFigure(name, figures[r].values[name]);
    }
    WipeReaderState();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--trivial") == 0)
        return RunTrivial();
    if (argc > 1 && std::strcmp(argv[1], "--startup") == 0) {
        std::vector<std::wstring> readers{ReaderExePath()};
        for (int i = 3; i < argc; ++i) {
            const std::string path(argv[i]);
            readers.push_back(std::wstring(path.begin(), path.end()));
        }
        return TimeStartup(argc > 2 ? std::max(1, std::atoi(argv[2])) : 7, readers);
    }
    if (argc > 1 && std::strcmp(argv[1], "--turns") == 0) {
        std::vector<std::wstring> readers{ReaderExePath()};
        for (int i = 3; i < argc; ++i) {
            const std::string path(argv[i]);
            readers.push_back(std::wstring(path.begin(), path.end()));
        }
        return TimeTurns(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3, readers);
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    const int memoryMegabytes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;

    const std::wstring self = GetSelf();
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
