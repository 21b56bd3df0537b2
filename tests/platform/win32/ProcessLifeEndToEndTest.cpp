// The reader program's life as a process under Wine: a second start while it
// runs, an end asked for from outside (taskkill), the end of the session, and a
// book whose path is longer than Windows' old limit. Each starts the program as
// its own process on a wiped reader state and reads back its windows, its
// settings and, after a new start, the pages it reopens at.
//
// The reader runs in a process of its own, so the tests wait for it in short
// polls with a bound, never for a fixed time.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

const wchar_t kFirstTitle[] = L"The Lighthouse Keeper";
const wchar_t kSecondTitle[] = L"The Harbour Master";
const wchar_t kIntroductionTitle[] = L"Using Orra Reader";

std::wstring Scratch()
{
    return ScratchFolder(L"orra-process-life-e2e");
}

// The title opens the text, so that two books' pages differ.
EBookSource BookTitled(const char* title)
{
    EBookSource source;
    source.title = title;
    source.text = std::string(title) + "\n";
    source.text += KeeperProse(60);
    return source;
}

void WriteBook(const std::wstring& path, const wchar_t* title)
{
    ASSERT_TRUE(WriteBookFile(path, WriteEBook(BookTitled(Narrow(title).c_str()))));
}

// The visible reader windows titled so.
std::vector<HWND> Titled(const ReaderProcess& reader, const wchar_t* title)
{
    std::vector<HWND> titled;
    for (HWND window : reader.Windows(kReaderWindowClass)) {
        if (TitleOf(window) == title)
            titled.push_back(window);
    }
    return titled;
}

// A first start opens the introduction book beside the books asked for: the user
// closes it, and the program has only the books of the test open.
void CloseTheIntroduction(ReaderProcess& reader)
{
    HWND introduction = reader.WaitForTitled(kReaderWindowClass, kIntroductionTitle, kBound);
    ASSERT_NE(introduction, nullptr) << reader.WindowList();
    CloseByHand(introduction);
    ASSERT_TRUE(WaitUntil([introduction] { return !::IsWindow(introduction); }));
}

// Turns the pages of the window with Page Down and answers the page then shown.
Capture TurnPages(HWND window, int pages, const char* shot)
{
    Capture page;
    // On top, as well as taking the keys: a window opened beside it may cover part
    // of it, and the capture is of what the screen shows.
    EXPECT_TRUE(Activate(window));
    EXPECT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText));
    for (int i = 0; i < pages; ++i) {
        const Capture before = page;
        Press(VK_NEXT);
        EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return !(c == before) && LooksLikeAPageOfText(c); }))
            << "Page Down turned no page";
    }
    // The page shows at once, while the page slider may still show pagination's
    // progress: the page is kept once it is drawn for good.
    EXPECT_TRUE(CaptureUntilSteady(window, page, 500));
    SavePng(page, ShotPath(shot));
    return page;
}

// An int setting, -1 when it is missing or of another kind.
int IntSetting(const wchar_t* name)
{
    int value = -1;
    return ReadIntSetting(name, value) ? value : -1;
}

bool RecentFilesHold(const std::wstring& path)
{
    for (int i = 0; i < 10; ++i) {
        std::wstring stored;
        if (ReadStringSetting((L"MRU.fullpath" + std::to_wstring(i)).c_str(), stored) &&
            _wcsicmp(stored.c_str(), path.c_str()) == 0)
            return true;
    }
    return false;
}

// A new start with no books reopens those of the last run, each at its page.
void ExpectReopenedAt(const std::vector<std::pair<const wchar_t*, Capture>>& books, const char* shot)
{
    ReaderProcess again;
    ASSERT_TRUE(again.Start({}));
    HWND last = nullptr;
    for (const auto& book : books) {
        SCOPED_TRACE(Narrow(book.first));
        HWND window = again.WaitForTitled(kReaderWindowClass, book.first);
        ASSERT_NE(window, nullptr) << again.WindowList();
        ASSERT_TRUE(Activate(window));
        Capture reopened;
        EXPECT_TRUE(CaptureUntil(window, reopened, [&](const Capture& c) { return c == book.second; }))
            << "reopened elsewhere than the page left";
        SavePng(reopened, ShotPath((std::to_string(&book - &books.front() + 1) + "-" + shot).c_str()));
        last = window;
    }
    EXPECT_TRUE(Titled(again, kIntroductionTitle).empty()) << "the introduction was closed before";
    ExitThroughTheMenu(last);
    EXPECT_EQ(again.WaitForExit(), 0);
}

class ProcessLifeEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WipeReaderState();
        m_first = Scratch() + L"\\Lighthouse.zdb";
        m_second = Scratch() + L"\\Harbour.zdb";
        WriteBook(m_first, kFirstTitle);
        WriteBook(m_second, kSecondTitle);
    }
    void TearDown() override { WipeReaderState(); }

    std::wstring m_first;
    std::wstring m_second;
};

TEST_F(ProcessLifeEndToEndTest, ASecondStartHandsItsBookToTheRunningProgramAndEnds)
{
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({m_first}));
    HWND first = reader.WaitForTitled(kReaderWindowClass, kFirstTitle);
    ASSERT_NE(first, nullptr) << reader.WindowList();
    CloseTheIntroduction(reader);

    ReaderProcess second;
    ASSERT_TRUE(second.Start({m_second}));
    EXPECT_EQ(second.WaitForExit(15000), 0) << "the second start ends by itself";
    HWND handed = reader.WaitForTitled(kReaderWindowClass, kSecondTitle);
    EXPECT_NE(handed, nullptr) << "the book opens in the running program; its windows: " << reader.WindowList();
    EXPECT_TRUE(Titled(reader, kIntroductionTitle).empty()) << "no second introduction";

    // A book that is already open comes to the front, and no second window opens.
    ReaderProcess third;
    ASSERT_TRUE(third.Start({m_first}));
    EXPECT_EQ(third.WaitForExit(15000), 0);
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == first; })) << "the open book came forward";
    EXPECT_EQ(Titled(reader, kFirstTitle).size(), 1u);

    // A start without books brings the running program forward.
    ASSERT_TRUE(BringForward(handed));
    ReaderProcess fourth;
    ASSERT_TRUE(fourth.Start({}));
    EXPECT_EQ(fourth.WaitForExit(15000), 0);
    EXPECT_TRUE(WaitUntil([&] {
        const HWND front = ::GetForegroundWindow();
        return front == first || front == handed;
    }));
    // Nor does any window open within half a second.
    EXPECT_FALSE(WaitUntil([&] { return reader.Windows(kReaderWindowClass).size() != 2; }, 500)) << reader.WindowList();
    EXPECT_EQ(Titled(reader, kFirstTitle).size(), 1u);
    EXPECT_EQ(Titled(reader, kSecondTitle).size(), 1u);
    EXPECT_TRUE(Titled(reader, kIntroductionTitle).empty());

    ExitThroughTheMenu(first);
    EXPECT_EQ(reader.WaitForExit(), 0);
}

TEST_F(ProcessLifeEndToEndTest, AnEndAskedForFromOutsideEndsTheProcessWithItsStateSaved)
{
    struct Case {
        const char* name;
        int dialogCommand;  // 0: none
    };
    const Case cases[] = {{"no dialog", 0}, {"the Find dialog open", 148}, {"the Info dialog open", 136}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WipeReaderState();
        Capture left;
        {
            ReaderProcess reader;
            ASSERT_TRUE(reader.Start({m_first}));
            HWND window = reader.WaitForTitled(kReaderWindowClass, kFirstTitle);
            ASSERT_NE(window, nullptr) << reader.WindowList();
            CloseTheIntroduction(reader);
            // The third highlighter pen, Ctrl+Shift+3: kept only by the program's end.
            // Nothing shows it, but the keys are taken in order: once the page
            // turned after it is shown, the pen has been chosen.
            ASSERT_TRUE(BringForward(window));
            Press('3', kCtrl | kShift);
            left = TurnPages(window, 1, "taskkill-page-left.png");
            if (c.dialogCommand) {
                ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(c.dialogCommand, 0), 0);
                ASSERT_NE(reader.WaitForWindow(kDialogClass, kBound), nullptr) << reader.WindowList();
            }
            const DWORD start = ::GetTickCount();
            ASSERT_TRUE(reader.TaskKill());
            const long code = reader.WaitForExit(5000);
            EXPECT_NE(code, -1) << "still running " << ::GetTickCount() - start << " ms after; windows: "
                                << reader.WindowList();
        }
        EXPECT_EQ(IntSetting(L"HighlightWindow.CurrentPen"), 2) << "the pen was saved";
        EXPECT_TRUE(RecentFilesHold(m_first)) << "the recent files were saved";
        EXPECT_EQ(IntSetting(L"ReaderState.OpenWindowCount"), 1) << "the open book was listed";
        ExpectReopenedAt({{kFirstTitle, left}}, "taskkill-reopened.png");
    }
}

TEST_F(ProcessLifeEndToEndTest, TheEndOfTheSessionSavesWhatExitSaves)
{
    Capture firstLeft;
    Capture secondLeft;
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({m_first}));
        HWND first = reader.WaitForTitled(kReaderWindowClass, kFirstTitle);
        ASSERT_NE(first, nullptr) << reader.WindowList();
        CloseTheIntroduction(reader);
        firstLeft = TurnPages(first, 1, "session-end-first-left.png");
        // The second book comes as a second start does; its window is the newest,
        // and the keys go to it.
        ReaderProcess handing;
        ASSERT_TRUE(handing.Start({m_second}));
        EXPECT_EQ(handing.WaitForExit(15000), 0);
        HWND second = reader.WaitForTitled(kReaderWindowClass, kSecondTitle);
        ASSERT_NE(second, nullptr) << reader.WindowList();
        secondLeft = TurnPages(second, 1, "session-end-second-left.png");

        // What Windows does at log-off: ask every top-level window, then tell each.
        const std::vector<HWND> windows = reader.AllWindows();
        for (HWND window : windows) {
            DWORD_PTR answer = 0;
            EXPECT_NE(::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                                            &answer),
                      0);
            EXPECT_EQ(answer, DWORD_PTR(TRUE)) << Narrow(ClassOf(window)) << " refused the end of the session";
        }
        for (HWND window : windows) {
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer);
        }
        // Windows ends the process once every window has answered.
        reader.Kill();
    }
    EXPECT_EQ(IntSetting(L"ReaderState.OpenWindowCount"), 2) << "both open books were listed";
    EXPECT_TRUE(RecentFilesHold(m_first));
    EXPECT_TRUE(RecentFilesHold(m_second));
    ExpectReopenedAt({{kFirstTitle, firstLeft}, {kSecondTitle, secondLeft}}, "session-end-reopened.png");
}

TEST_F(ProcessLifeEndToEndTest, ABookBeyondWindowsOwnPathLimitOpens)
{
    std::wstring folder = Scratch() + L"\\long";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    while (folder.size() < 290) {
        folder += L"\\a folder of a library that goes on and on";
        ::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    }
    const std::wstring book = folder + L"\\Lighthouse.zdb";
    ASSERT_GE(book.size(), 300u);
    WriteBook(book, kFirstTitle);
    ASSERT_NE(::GetFileAttributesW((L"\\\\?\\" + book).c_str()), INVALID_FILE_ATTRIBUTES);

    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({book}));
    HWND window = reader.WaitForTitled(kReaderWindowClass, kFirstTitle);
    EXPECT_NE(window, nullptr) << "windows: " << reader.WindowList();
    EXPECT_EQ(reader.WaitForWindow(kMessageBoxClass, 500), nullptr) << "an alert came: " << reader.WindowList();
    if (window) {
        Capture page;
        EXPECT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText));
        SavePng(page, ShotPath("long-path-page.png"));
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
    DeleteTree(Scratch() + L"\\long");
}

}  // namespace
