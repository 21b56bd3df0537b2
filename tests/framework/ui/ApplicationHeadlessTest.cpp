/*
 * Drives the application through commands and events, then checks its run state, recent files,
 * alerts and drop targets. The AppTest fixture supplies `app`; handlers added to windows or to the
 * application record what reaches them in vectors local to the test. Several checks depend on
 * order: a command is posted before the loop runs, an alert answer is scripted before the alert
 * appears, and the application is destroyed before the last counters are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/File.h"
#include "framework/Alert.h"
#include "framework/CurrentApplication.h"
#include "framework/MruList.h"
#include "framework/ui/Application.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/WindowList.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "tests/framework/ScratchRoot.h"
#include "tests/framework/ui/UiTestSupport.h"

// What only the headless peers show of the application: a loop that runs dry
// instead of waiting for the user, the headless file root and its drop targets.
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

TEST_F(ApplicationTest, AWindowThatRefusesToCloseKeepsTheProgramRunning)
{
    std::vector<std::string> closes;
    OpenWindow(closes, "first");
    Window* refusing = OpenWindow(closes, "second");
    // Added after the logging handler, yet it sees the request first. Returning true ends the
    // handling there, and EventCloseCancelled tells the window that the close was called off.
    refusing->AddHandler(new FunctionHandler([refusing](EventType type, Event*) {
                             if (type != EventCloseWindow)
                                 return false;
                             refusing->HandleEvent(EventCloseCancelled, nullptr);
                             return true;
                         }),
                         true);
    // Posting queues the command, so it is carried out inside Run and not before it.
    app->PostAction(CmdExit, kPostNormal);
    app->Run();
    EXPECT_EQ(app->GetRunState(), kRunFinished) << "the loop ran dry; the test's loop stands in for the user";
    EXPECT_TRUE(closes.empty()) << "the refusing window took the request before its log saw it";
    EXPECT_EQ(app->Windows()->Count(), 2);
    EXPECT_EQ(HeadlessUi().quitRequests, 0);

    // Firing switches the state to quitting at once, but the refusal takes effect only when events
    // are pumped, hence a check on each side of the pump.
    app->FireAction(CmdExit);
    EXPECT_EQ(app->GetRunState(), kRunQuitting);
    HeadlessPumpEvents();
    EXPECT_EQ(app->Windows()->Count(), 2);
    EXPECT_EQ(app->GetRunState(), kRunRunning) << "the refusal brings the application back to running";
}

TEST_F(ApplicationTest, RecentEntriesOpenOrDropOutWhenTheirFileIsGone)
{
    ScratchRoot root("ui-application");
    ScratchRoot::MakeFile(u"C:\\Books\\kept.zdb");
    ScratchRoot::MakeFile(u"C:\\Books\\gone.zdb");
    MruList::Add(nullptr, File(String(u"C:\\Books\\kept.zdb")));
    MruList::Add(nullptr, File(String(u"C:\\Books\\gone.zdb")));
    // Deleted only after it was added, so the list still names it. As the latest addition it comes
    // first, which makes it the target of CmdOpenRecent1.
    File(String(u"C:\\Books\\gone.zdb")).Delete();
    std::vector<std::u16string> opened;
    app->AddHandler(new FunctionHandler([&](EventType type, Event* payload) {
                        // The payload may be cast to OpenBookEvent only once the type is known to
                        // be EventOpenFile.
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

    HeadlessResetDialogs();
    // The answer has to be in place before the command, because no user is there to dismiss the
    // alert.
    HeadlessScriptAlertAnswer(Alert::kAnswerOk);
    EXPECT_TRUE(app->FireAction(CmdOpenRecent1));
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(HeadlessShownAlerts().size(), 1u) << "a file that is gone is said to be gone";
    EXPECT_EQ(HeadlessShownAlerts()[0].caption, u"Open...");
    EXPECT_EQ(HeadlessShownAlerts()[0].message,
              u"File not found\n\n\"C:\\Books\\gone.zdb\"\nThe file has been moved or deleted.");
    EXPECT_EQ(HeadlessShownAlerts()[0].icon, Alert::kIconError);
    EXPECT_EQ(MruList::Count(), 1) << "the missing file left the list";
    HeadlessResetDialogs();
    // The same command now opens the kept file, which moved from second place to first when the
    // missing one left.
    EXPECT_TRUE(app->FireAction(CmdOpenRecent1));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], u"C:\\Books\\kept.zdb");

    app->FireAction(CmdClearRecent);
    EXPECT_EQ(MruList::Count(), 0);
    // The update event carries the answer back in `enabled`; with an empty list there is nothing
    // to clear, so the command must come back disabled.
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
    // The test never closes the window itself, so destroying the application has to take it down.
    // The drop target must be revoked during that teardown: the count falls from 1 to 0 and no
    // revoke is counted as late.
    app.reset();
    EXPECT_EQ(HeadlessUi().dropTargets, 0);
    EXPECT_EQ(HeadlessUi().lateDropTargetRevokes, 0);
    // Both ways of reaching the application must give null now, or later callers would hold a
    // pointer to a destroyed object.
    EXPECT_EQ(Application::Current(), nullptr);
    EXPECT_EQ(CurrentApplication(), nullptr);
}

}  // namespace
