// What the next start finds of a run, by the way the run ended: the books open at
// its end and the recent files. The program runs whole over the headless peers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/MruList.h"
#include "platform/headless/HeadlessCommandLine.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "tests/reader/ReaderAppHarness.h"

namespace {

using SessionTest = ReaderAppHarness;

const char16_t kFirst[] = u"C:\\Books\\First.zdb";
const char16_t kSecond[] = u"C:\\Books\\Second.zdb";
const char16_t kThird[] = u"C:\\Books\\Third.zdb";

std::vector<Window*> WindowsOf(ReaderApp* app)
{
    std::vector<Window*> windows;
    std::unique_ptr<WindowListIterator> it(app->Windows()->Begin());
    while (Window* window = app->Windows()->Next(*it))
        windows.push_back(window);
    return windows;
}

std::vector<std::u16string> Sorted(std::vector<std::u16string> books)
{
    std::sort(books.begin(), books.end());
    return books;
}

std::vector<std::u16string> RecentFiles()
{
    std::vector<std::u16string> paths;
    for (int i = 0; i < MruList::Count(); ++i) {
        String path;
        MruList::FileAt(i)->GetPath(path);
        paths.push_back(Text(path));
    }
    return paths;
}

// A close that another program asks for (the system's task ending, taskkill) ends
// the program as Exit does, every open book kept for the next start; a close by
// hand takes its own book off the list while the others stay open.
TEST_F(SessionTest, ABookClosedByHandLeavesTheListAndACloseFromOutsideKeepsEveryBook)
{
    enum class Close { FromOutsideToEveryWindow, FromOutsideOneByOne, FromOutsideToOneWindow, ByHandThenExit };
    struct Case {
        const char* name;
        Close close;
        std::vector<std::u16string> reopened;
    };
    const Case cases[] = {
        {"from outside, every window at once (taskkill)", Close::FromOutsideToEveryWindow, {kFirst, kSecond, kThird}},
        {"from outside, each window as the last one went", Close::FromOutsideOneByOne, {kFirst, kSecond, kThird}},
        {"from outside, to one window only", Close::FromOutsideToOneWindow, {kFirst, kSecond, kThird}},
        {"the second closed by hand, then Exit", Close::ByHandThenExit, {kFirst, kThird}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteTestBook(kFirst, "First");
        WriteTestBook(kSecond, "Second");
        WriteTestBook(kThird, "Third");
        StartReading({kFirst, kSecond, kThird});
        ReaderApp* app = program.App();
        ASSERT_EQ(Sorted(OpenBooks()), Sorted({kFirst, kSecond, kThird}));
        std::vector<Window*> windows = WindowsOf(app);
        switch (c.close) {
        case Close::FromOutsideToEveryWindow:
            // Every request waits in the queue before any is carried out, as the
            // messages of taskkill do.
            for (Window* window : windows)
                HeadlessPostClose(*window, HeadlessClose::FromOutside);
            Pump();
            break;
        case Close::FromOutsideOneByOne:
            for (int i = 0; i < 3 && app->Windows()->First(); ++i) {
                HeadlessPostClose(*app->Windows()->First(), HeadlessClose::FromOutside);
                Pump();
            }
            break;
        case Close::FromOutsideToOneWindow:
            HeadlessPostClose(*windows[1], HeadlessClose::FromOutside);
            Pump();
            break;
        case Close::ByHandThenExit:
            HeadlessPostClose(*windows[1], HeadlessClose::ByHand);
            Pump();
            ASSERT_EQ(app->Windows()->Count(), 2);
            Exit();
            break;
        }
        if (c.close != Close::ByHandThenExit) {
            EXPECT_EQ(app->Windows()->Count(), 0) << "the program ended";
            EXPECT_EQ(HeadlessUi().quitRequests, 1);
            program.Finish();
        }

        Restart();
        EXPECT_EQ(Sorted(OpenBooks()), Sorted(c.reopened));
        EXPECT_TRUE(Alerts().empty());
        Exit();
    }
}

// A run that is killed or crashes never reaches its end: the recent files it
// made are in the settings already.
TEST_F(SessionTest, TheRecentFilesOfARunSurviveItsKill)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    StartReading({kFirst});
    OpenBookEvent open(new File(String(kSecond)), 0, 1);
    program.App()->HandleEvent(EventOpenFile, &open);
    Pump();
    ASSERT_EQ(RecentFiles(), (std::vector<std::u16string>{kSecond, kFirst}));
    Kill();

    std::u16string newest, older, beyond;
    EXPECT_TRUE(StoredString(u"MRU.fullpath1", newest));
    EXPECT_TRUE(StoredString(u"MRU.fullpath2", older));
    EXPECT_EQ(newest, kSecond);
    EXPECT_EQ(older, kFirst);
    EXPECT_FALSE(StoredString(u"MRU.fullpath3", beyond));
}

// A quoted name relative to the folder the program started in names the same
// book when the next start runs from elsewhere.
TEST_F(SessionTest, AQuotedRelativeNameIsKeptAsItsFullPath)
{
    const char16_t kShelved[] = u"C:\\Books\\b3.zdb";
    WriteTestBook(kShelved, "Shelved");
    SetHeadlessCurrentFolder(String(u"C:\\Books"));
    Start(u"\"b3.zdb\"");
    SetHeadlessCurrentFolder(String(u"C:\\"));
    const std::vector<std::u16string> open = OpenBooks();
    ASSERT_NE(std::find(open.begin(), open.end(), kShelved), open.end()) << Narrow(open.empty() ? u"" : open[0]);
    ASSERT_FALSE(RecentFiles().empty());
    EXPECT_EQ(RecentFiles()[0], kShelved);
    Exit();
    int count = 0;
    EXPECT_TRUE(StoredInt(u"ReaderState.OpenWindowCount", count));
    std::vector<std::u16string> stored;
    for (int i = 0; i < count; ++i) {
        std::u16string path;
        EXPECT_TRUE(StoredString((u"ReaderState.OpenWindow" + Number(i)).c_str(), path));
        stored.push_back(path);
    }
    EXPECT_NE(std::find(stored.begin(), stored.end(), kShelved), stored.end());

    Restart();
    const std::vector<std::u16string> reopened = OpenBooks();
    EXPECT_NE(std::find(reopened.begin(), reopened.end(), kShelved), reopened.end());
    EXPECT_TRUE(Alerts().empty());
    Exit();
}

}  // namespace
