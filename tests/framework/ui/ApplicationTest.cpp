/*
 * Tests how an application comes to its end, by command, by closing windows by hand and by a
 * direct quit request. A window made with new shows up in the application's list without being
 * added by the test. A posted command waits until Run starts the loop, so the windows are opened
 * and the command is posted first. The outcome is read from the log of close events, the quit
 * requests counted by the test platform and the run state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CurrentApplication.h"
#include "framework/ui/Application.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/WindowList.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using ApplicationTest = AppTest;

const WindowDescription kReader = MakeDescription("Reader", kWindowMain, true);

// A main window that writes its name into the log when asked to close.
Window* OpenWindow(std::vector<std::string>& closes, const std::string& name)
{
    Window* window = new Window(kReader);
    // The log is held by reference and must outlive the close events, while the name is copied
    // because callers pass temporaries. Returning false leaves the event unanswered, so the window
    // still closes.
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
        // The old application has to go before the platform is set up again and the next one is
        // built. The expected count of one quit request holds per case, not as a sum over both.
        app.reset();
        UiPlatformSetUp();
        app.reset(new Application(nullptr, String(u"Orra Reader"), String(u"1.0"), 0, c.order));
        std::vector<std::string> closes;
        OpenWindow(closes, "first");
        OpenWindow(closes, "second");
        // The user chooses Exit once the loop runs.
        app->PostAction(CmdExit, kPostNormal);
        EXPECT_EQ(app->Run(), 0);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(app->Windows()->Count(), 0);
        EXPECT_EQ(UiQuitRequests(), 1);
        EXPECT_EQ(app->GetRunState(), kRunFinished);
    }
}

TEST_F(ApplicationTest, ClosingTheLastWindowByHandEndsTheProgram)
{
    std::vector<std::string> closes;
    OpenWindow(closes, "first");
    Window* last = OpenWindow(closes, "second");
    app->Windows()->First()->FireAction(CmdClose);
    EXPECT_EQ(UiQuitRequests(), 0);
    EXPECT_EQ(app->GetRunState(), kRunConstructed) << "one window closing alone changes nothing";
    last->FireAction(CmdClose);
    EXPECT_EQ(UiQuitRequests(), 1);
    EXPECT_EQ(app->GetRunState(), kRunQuitting);
}

TEST_F(ApplicationTest, QuitWithoutWindowsEndsAtOnce)
{
    app->RequestQuit(3);
    EXPECT_EQ(UiQuitRequests(), 1);
    EXPECT_EQ(UiLastExitCode(), 3);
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
    // The fixture's application closes the newest window first, the same order that
    // CloseOrder::LastWindow gives above.
    EXPECT_EQ(closes, std::vector<std::string>({"third", "second", "first"}));
    EXPECT_EQ(UiQuitRequests(), 1);

    CommandEvent none(CmdCloseAll);
    EXPECT_TRUE(app->HandleEvent(EventUpdateCommand, &none));
    EXPECT_FALSE(none.enabled) << "answered, but disabled with no window";
}

TEST_F(ApplicationTest, CancelledFileDialogEndsOnlyWithoutMainWindow)
{
    Window* window = new Window(kReader);
    app->HandleEvent(EventQuitIfNoMainWindow, nullptr);
    EXPECT_EQ(UiQuitRequests(), 0);
    // With the window gone from the list, the same event that was ignored before now asks to quit.
    delete window;
    app->HandleEvent(EventQuitIfNoMainWindow, nullptr);
    EXPECT_EQ(UiQuitRequests(), 1);
}

}  // namespace
