#include <gtest/gtest.h>

#include <vector>

#include "foundation/Color.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/Window.h"
#include "framework/ui/WindowHost.h"
#include "framework/ui/WindowList.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

using WindowTest = AppTest;

const WindowDescription kReader = MakeDescription("Reader", kWindowMain, true);
const WindowDescription kPalette = MakeDescription("Pens", kWindowPalette);

TEST_F(WindowTest, FullScreenSavesTheBoundsOnceAndRestoresThem)
{
    Window* window = new Window(kReader);
    window->SetBounds(Rect(100, 50, 400, 300));
    window->SetFullScreen(true);
    Rect saved;
    window->GetRestoreBounds(saved);
    Rect now;
    window->GetBounds(now);
    EXPECT_EQ(now.width, UiScreenSize().width);

    window->SetFullScreen(true);
    window->GetRestoreBounds(saved);
    EXPECT_EQ(saved.x, 100) << "the second switch must not save the full-screen bounds";
    EXPECT_EQ(saved.width, 400);

    window->SetFullScreen(false);
    window->GetBounds(now);
    EXPECT_EQ(now.x, 100);
    EXPECT_EQ(now.y, 50);
    EXPECT_EQ(now.width, 400);
    EXPECT_EQ(now.height, 300);
    EXPECT_FALSE(window->IsFullScreen());
    delete window;
}

// A window whose frame makes it exactly as wide and as high as the work area fits
// it: standing beyond the right and bottom edges it is moved back to the top-left
// corner, whole.
TEST_F(WindowTest, KeepOnScreenTakesBackAWindowAsLargeAsTheWorkArea)
{
    Window* window = new Window(kReader);
    Size frame;
    window->GetFrameExtra(frame);
    EXPECT_GT(frame.width, 0) << "a window with a caption has a frame";
    EXPECT_GT(frame.height, 0);
    Rect work;
    SystemServices::WorkArea(work);
    ASSERT_GT(work.width, 0);
    window->SetBounds(Rect(work.x + 60, work.y + 30, work.width - frame.width, work.height - frame.height));
    window->KeepOnScreen();
    Point at;
    window->GetLocation(at);
    EXPECT_EQ(at.x, work.x);
    EXPECT_EQ(at.y, work.y);
    delete window;
}

// Growing past the right and bottom edges of the work area, the window is placed
// back inside in the same step: its client area takes the size, its whole frame
// ends at the work area's edges.
TEST_F(WindowTest, SetFrameOnScreenSizesAndMovesBackInOneStep)
{
    Window* window = new Window(kReader);
    Size frame;
    window->GetFrameExtra(frame);
    Rect work;
    SystemServices::WorkArea(work);
    ASSERT_GT(work.width, 500);
    ASSERT_GT(work.height, 400);
    const Size client(400, 300);
    const Point asked(work.x + work.width - 100, work.y + work.height - 50);
    const Point where = window->WhereOnScreen(asked, client);
    EXPECT_EQ(where.x, work.x + work.width - client.width - frame.width);
    EXPECT_EQ(where.y, work.y + work.height - client.height - frame.height);
    window->SetFrameOnScreen(asked, client);
    Rect now;
    window->GetBounds(now);
    EXPECT_EQ(now.x, where.x);
    EXPECT_EQ(now.y, where.y);
    EXPECT_EQ(now.width, client.width);
    EXPECT_EQ(now.height, client.height);
    // Where it fits it stays.
    const Point inside(work.x + 10, work.y + 10);
    const Point kept = window->WhereOnScreen(inside, client);
    EXPECT_EQ(kept.x, inside.x);
    EXPECT_EQ(kept.y, inside.y);
    delete window;
}

// Restore asked from outside ends full screen, back at the bounds saved; a window
// not in full screen has nothing to restore.
TEST_F(WindowTest, ARestoreRequestEndsFullScreen)
{
    Window* window = new Window(kReader);
    window->SetBounds(Rect(100, 50, 400, 300));
    EXPECT_FALSE(window->HandleEvent(EventRestoreRequest, nullptr));
    window->SetFullScreen(true);
    EXPECT_TRUE(window->HandleEvent(EventRestoreRequest, nullptr));
    EXPECT_FALSE(window->IsFullScreen());
    Rect now;
    window->GetBounds(now);
    EXPECT_EQ(now.x, 100);
    EXPECT_EQ(now.y, 50);
    EXPECT_EQ(now.width, 400);
    EXPECT_EQ(now.height, 300);
    delete window;
}

TEST_F(WindowTest, WindowListKeepsOrderThroughRemoveAndAdd)
{
    Window first(kPalette), second(kPalette), third(kPalette), fourth(kPalette);
    WindowList list(app.get());
    EXPECT_EQ(list.First(), nullptr);
    list.Add(&first, true);
    list.Add(&second, true);
    EXPECT_EQ(list.Add(&third, true), 3);
    EXPECT_EQ(list.Remove(&third), 2);
    EXPECT_EQ(list.Remove(&third), 2) << "a window not in the list changes nothing";
    list.Add(&fourth, true);
    EXPECT_EQ(list.Last(), &fourth);

    std::vector<Window*> order;
    WindowListIterator* iterator = list.Begin();
    while (Window* window = list.Next(*iterator))
        order.push_back(window);
    EXPECT_EQ(order, std::vector<Window*>({&first, &second, &fourth}));
    EXPECT_EQ(list.Next(*iterator), nullptr) << "past the end stays at the end";
    delete iterator;

    list.Add(&third, false);
    EXPECT_EQ(list.First(), &third);
    list.Remove(&fourth);
    EXPECT_EQ(list.Last(), &second);
}

TEST_F(WindowTest, MainWindowsJoinTheApplicationListForTheirLifetime)
{
    Window* reader = new Window(kReader);
    Window* palette = new Window(kPalette);
    EXPECT_EQ(app->Windows()->Count(), 1);
    EXPECT_EQ(app->Windows()->First(), reader);
    EXPECT_TRUE(reader->HasBackground());
    EXPECT_FALSE(palette->HasBackground()) << "a description without colour gives no background";
    delete reader;
    EXPECT_EQ(app->Windows()->Count(), 0);
    delete palette;
}

// A window knows its application only as the host it was handed when it was
// made, whichever is current later: a main window joins that host's list, and a
// close from outside asks that host to end the program and leaves the window to
// the quit; a palette closed from outside just goes.
TEST_F(WindowTest, AWindowKeepsToTheHostItWasMadeUnder)
{
    struct StandInHost : WindowHost {
        const String& GetName() override { return name; }
        WindowList* Windows() override { return &list; }
        void QuitForOutsideClose() override { ++quits; }
        String name{u"Stand-in"};
        WindowList list{nullptr};
        int quits = 0;
    } host;
    WindowHost* application = CurrentWindowHost();
    ASSERT_NE(application, nullptr);
    SetCurrentWindowHost(&host);
    Window* reader = new Window(kReader);
    Window* palette = new Window(kPalette);
    SetCurrentWindowHost(application);
    EXPECT_EQ(host.list.Count(), 1);
    EXPECT_EQ(host.list.First(), reader);
    EXPECT_EQ(app->Windows()->Count(), 0);
    reader->CloseFromOutside();
    EXPECT_EQ(host.quits, 1);
    EXPECT_EQ(host.list.First(), reader) << "the quit closes it, not the request";
    palette->CloseFromOutside();
    EXPECT_EQ(host.quits, 1);
    delete reader;
    EXPECT_EQ(host.list.Count(), 0);
}

TEST_F(WindowTest, OnlyMainWindowsTellTheApplicationTheyClosed)
{
    EventRecorder* heard = new EventRecorder;
    app->AddHandler(heard, true);
    Window* palette = new Window(kPalette);
    Window* reader = new Window(kReader);
    new Window(kReader);  // keeps the application from quitting after the first close
    palette->PostEvent(EventCloseWindow, nullptr, kPostNormal);
    UiPumpEvents();
    EXPECT_EQ(heard->Count(EventWindowClosed), 0);
    reader->FireAction(CmdClose);
    EXPECT_EQ(heard->Count(EventWindowClosed), 1);
    EXPECT_EQ(app->Windows()->Count(), 1);
}

TEST_F(WindowTest, AnEventBubblingFromAChildMayDeleteTheWindow)
{
    struct Case {
        const char* name;
        bool viaCloseCommand;  // CmdClose fired on the child, else a handler deleting the window
    };
    const Case cases[] = {{"close command from a control", true}, {"handler deletes the window", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = new Window(kReader);
        TestPanel* panel = new TestPanel(3, window);
        window->Add(panel, nullptr);
        TestControl* button = new TestControl(4, panel);
        panel->Add(button, nullptr);
        if (!c.viaCloseCommand) {
            window->AddHandler(new FunctionHandler([window](EventType type, Event*) {
                                   if (type != EventKey)
                                       return false;
                                   Window* doomed = window;
                                   delete doomed;
                                   return true;
                               }),
                               true);
        }
        new Window(kReader);  // so the closed window is not the last
        bool handled = c.viaCloseCommand ? button->FireAction(CmdClose) : button->HandleEvent(EventKey, nullptr);
        EXPECT_TRUE(handled);
        EXPECT_EQ(app->Windows()->Count(), 1);
        delete app->Windows()->First();
    }
}

TEST_F(WindowTest, RefreshUpdatesTheControlsAndStillReachesTheApplication)
{
    EventRecorder* heard = new EventRecorder;
    app->AddHandler(heard, true);
    Window* window = new Window(kReader);
    TestControl* button = new TestControl(77, window);
    window->Add(button, nullptr);
    window->HandleEvent(EventRefreshCommands, nullptr);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(heard->Count(EventRefreshCommands), 1);
    delete window;
}

}  // namespace
