#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/File.h"
#include "framework/CurrentApplication.h"
#include "framework/MruList.h"
#include "framework/ui/Application.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/WindowList.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/framework/ui/UiTestSupport.h"

namespace {

using ApplicationTest = AppTest;

const WindowDescription kReader = MakeDescription("Reader", kWindowMain, true);

// A main window that writes its name into the log when asked to close.
Window* OpenWindow(std::vector<std::string>& closes, const std::string& name)
{
    Window* window = new Window(kReader);
    window->AddHandler(new FunctionHandler([&closes, name](EventType type, Event*) {
                           if (type == EventCloseWindow)
                               closes.push_back(name);
                           return false;
                       }),
                       true);
    return window;
}

TEST_F(ApplicationTest, ExitClosesTheWindowsOneByOneThenEndsTheLoop)
{
    struct Case {
        const char* name;
        CloseOrder order;
        std::vector<std::string> closes;
    };
    const Case cases[] = {
        {"last window first", CloseOrder::LastWindow, {"second", "first"}},
        {"first window first", CloseOrder::FirstWindow, {"first", "second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        HeadlessUiReset();
        app.reset(new Application(nullptr, String(u"Orra Reader"), String(u"1.0"), 0, c.order));
        std::vector<std::string> closes;
        OpenWindow(closes, "first");
        OpenWindow(closes, "second");
        // The user chooses Exit once the loop runs.
        app->PostAction(CmdExit, kPostNormal);
        EXPECT_EQ(app->Run(), 0);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(app->Windows()->Count(), 0);
        EXPECT_EQ(HeadlessUi().quitRequests, 1);
        EXPECT_EQ(app->GetRunState(), kRunFinished);
    }
}

TEST_F(ApplicationTest, AWindowThatRefusesToCloseKeepsTheProgramRunning)
{
    std::vector<std::string> closes;
    OpenWindow(closes, "first");
    Window* refusing = OpenWindow(closes, "second");
    refusing->AddHandler(new FunctionHandler([refusing](EventType type, Event*) {
                             if (type != EventCloseWindow)
                                 return false;
                             refusing->HandleEvent(EventCloseCancelled, nullptr);
                             return true;
                         }),
                         true);
    app->PostAction(CmdExit, kPostNormal);
    app->Run();
    EXPECT_EQ(app->GetRunState(), kRunFinished) << "the loop ran dry; the test's loop stands in for the user";
    EXPECT_TRUE(closes.empty()) << "the refusing window took the request before its log saw it";
    EXPECT_EQ(app->Windows()->Count(), 2);
    EXPECT_EQ(HeadlessUi().quitRequests, 0);

    app->FireAction(CmdExit);
    EXPECT_EQ(app->GetRunState(), kRunQuitting);
    HeadlessPumpEvents();
    EXPECT_EQ(app->Windows()->Count(), 2);
    EXPECT_EQ(app->GetRunState(), kRunRunning) << "the refusal brings the application back to running";
}

TEST_F(ApplicationTest, ClosingTheLastWindowByHandEndsTheProgram)
{
    std::vector<std::string> closes;
    OpenWindow(closes, "first");
    Window* last = OpenWindow(closes, "second");
    app->Windows()->First()->FireAction(CmdClose);
    EXPECT_EQ(HeadlessUi().quitRequests, 0);
    EXPECT_EQ(app->GetRunState(), kRunConstructed) << "one window closing alone changes nothing";
    last->FireAction(CmdClose);
    EXPECT_EQ(HeadlessUi().quitRequests, 1);
    EXPECT_EQ(app->GetRunState(), kRunQuitting);
}

TEST_F(ApplicationTest, QuitWithoutWindowsEndsAtOnce)
{
    app->RequestQuit(3);
    EXPECT_EQ(HeadlessUi().quitRequests, 1);
    EXPECT_EQ(HeadlessUi().lastExitCode, 3);
}

TEST_F(ApplicationTest, CloseAllClosesEveryWindowAndThenEnds)
{
    std::vector<std::string> closes;
    OpenWindow(closes, "first");
    OpenWindow(closes, "second");
    OpenWindow(closes, "third");
    CommandEvent state(CmdCloseAll);
    app->HandleEvent(EventUpdateCommand, &state);
    EXPECT_TRUE(state.enabled);
    app->PostAction(CmdCloseAll, kPostNormal);
    app->Run();
    EXPECT_EQ(closes, std::vector<std::string>({"third", "second", "first"}));
    EXPECT_EQ(HeadlessUi().quitRequests, 1);

    CommandEvent none(CmdCloseAll);
    EXPECT_TRUE(app->HandleEvent(EventUpdateCommand, &none));
    EXPECT_FALSE(none.enabled) << "answered, but disabled with no window";
}

TEST_F(ApplicationTest, CancelledFileDialogEndsOnlyWithoutMainWindow)
{
    Window* window = new Window(kReader);
    app->HandleEvent(EventQuitIfNoMainWindow, nullptr);
    EXPECT_EQ(HeadlessUi().quitRequests, 0);
    delete window;
    app->HandleEvent(EventQuitIfNoMainWindow, nullptr);
    EXPECT_EQ(HeadlessUi().quitRequests, 1);
}

TEST_F(ApplicationTest, RecentEntriesOpenOrDropOutWhenTheirFileIsGone)
{
    ScratchRoot root("ui-application");
    ScratchRoot::MakeFile(u"C:\\Books\\kept.zdb");
    ScratchRoot::MakeFile(u"C:\\Books\\gone.zdb");
    MruList::Add(nullptr, File(String(u"C:\\Books\\kept.zdb")));
    MruList::Add(nullptr, File(String(u"C:\\Books\\gone.zdb")));
    File(String(u"C:\\Books\\gone.zdb")).Delete();
    std::vector<std::u16string> opened;
    app->AddHandler(new FunctionHandler([&](EventType type, Event* payload) {
                        if (type != EventOpenFile)
                            return false;
                        OpenBookEvent* open = static_cast<OpenBookEvent*>(payload);
                        String path;
                        open->GetFile()->GetPath(path);
                        opened.emplace_back(path.Data(), path.Length());
                        EXPECT_EQ(open->index, 0);
                        EXPECT_EQ(open->count, 1);
                        return true;
                    }),
                    true);

    EXPECT_TRUE(app->FireAction(CmdOpenRecent1));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(MruList::Count(), 1) << "the missing file left the list";
    EXPECT_TRUE(app->FireAction(CmdOpenRecent1));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], u"C:\\Books\\kept.zdb");

    app->FireAction(CmdClearRecent);
    EXPECT_EQ(MruList::Count(), 0);
    CommandEvent clear(CmdClearRecent);
    app->HandleEvent(EventUpdateCommand, &clear);
    EXPECT_FALSE(clear.enabled);
}

TEST_F(ApplicationTest, WindowsLeftOpenGoBeforeThePlatformEnds)
{
    Window* window = new Window(kReader);
    window->SetDropTarget(true);
    ASSERT_EQ(HeadlessUi().dropTargets, 1);
    EXPECT_EQ(Application::Current(), app.get());
    EXPECT_EQ(CurrentApplication(), app.get());
    app.reset();
    EXPECT_EQ(HeadlessUi().dropTargets, 0);
    EXPECT_EQ(HeadlessUi().lateDropTargetRevokes, 0);
    EXPECT_EQ(Application::Current(), nullptr);
    EXPECT_EQ(CurrentApplication(), nullptr);
}

}  // namespace
