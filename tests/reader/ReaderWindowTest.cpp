#include <gtest/gtest.h>

#include "book/formats/Book.h"
#include "framework/Event.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderWindow.h"
#include "tests/framework/ui/UiTestSupport.h"
#include "tests/reader/ReaderAppHarness.h"

namespace {

// A view that records what the window asks of it.
class RecordingView : public TestPanel {
public:
    RecordingView(Window& window, Book* book) : TestPanel(kReaderViewId, &window), m_book(book) {}
    void GetPreferredSize(Size& size) override { size = Size(500, 700); }
    void GetMinimumSize(Size& size) override { size = Size(250, 300); }
    std::unique_ptr<Book> m_book;
};

class ReaderWindowTest : public ReaderAppHarness {
protected:
    void SetUp() override
    {
        ReaderAppHarness::SetUp();
        ReaderViewMaker maker;
        maker.make = [this](Window& window, Book* book) -> Component* {
            view = new RecordingView(window, book);
            view->AddHandler(&commands, false);
            return view;
        };
        maker.restoreReadingState = [this](Component&) { log += "restore "; };
        maker.saveReadingState = [this](Component&) { log += "save "; };
        SetReaderViewMaker(maker);
        WriteTestBook(u"C:\\Books\\First.zdb", "First");
        StartReading({u"C:\\Books\\First.zdb"});
        window = static_cast<ReaderWindow*>(program.App()->Windows()->First());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (view && program.App() && program.App()->Windows()->Count() > 0)
            view->RemoveHandler(&commands);
        ReaderAppHarness::TearDown();
        SetReaderViewMaker(ReaderViewMaker());
    }

    RecordingView* view = nullptr;
    ReaderWindow* window = nullptr;
    // Enables every command the window gives its view and writes its id down.
    FunctionHandler commands{[this](EventType type, Event* payload) {
        CommandEvent* command = AsCommandEvent(payload);
        if (!command || command->id == CmdExit || command->id == CmdClose)
            return false;
        if (type == EventUpdateCommand)
            command->enabled = 1;
        if (type == EventCommand)
            log += "command " + std::to_string(command->id) + " ";
        return type == EventUpdateCommand || type == EventCommand;
    }};
    std::string log;
};

TEST_F(ReaderWindowTest, IsTitledFilledAndSizedByItsView)
{
    String title;
    window->GetTitle(title);
    EXPECT_EQ(Text(title), u"First");
    EXPECT_EQ(log, "restore ");
    EXPECT_TRUE(window->IsVisible());
    Size preferred;
    window->GetPreferredSize(preferred);
    EXPECT_EQ(preferred.width, 500);
    Size minimum;
    window->GetMinimumSize(minimum);
    EXPECT_EQ(minimum.height, 300);

    window->SetSize(Size(800, 600));
    window->DoLayout();
    Rect bounds;
    view->GetBounds(bounds);
    EXPECT_EQ(bounds.x, 0);
    EXPECT_EQ(bounds.width, 800);
    EXPECT_EQ(bounds.height, 600);

    // In full screen the view keeps its size, centred.
    window->SetFullScreen(true);
    view->SetSize(Size(500, 400));
    window->SetSize(Size(1024, 768));
    window->DoLayout();
    view->GetBounds(bounds);
    EXPECT_EQ(bounds.x, (1024 - 500) / 2);
    EXPECT_EQ(bounds.y, (768 - 400) / 2);
    EXPECT_EQ(bounds.width, 500);
    Exit();
}

TEST_F(ReaderWindowTest, ASmallerDisplayShrinksTheWindowToItsPreferredSizeAndKeepsFullScreen)
{
    struct Case {
        const char* name;
        bool fullScreen;
        Rect workArea;
        Size expected;  // the window's size after the change
    } cases[] = {
        {"the window no longer fits", false, Rect(0, 0, 640, 480), Size(500, 700)},
        {"the window still fits", false, Rect(0, 0, 1024, 738), Size(800, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem().workArea = Rect(0, 0, 1024, 738);
        window->SetSize(Size(800, 600));
        HeadlessSystem().workArea = c.workArea;
        EXPECT_TRUE(window->HandleEvent(EventDisplayChanged, nullptr));
        Size size;
        window->GetSize(size);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
    window->SetFullScreen(true);
    HeadlessSystem().workArea = Rect(0, 0, 640, 480);
    window->HandleEvent(EventDisplayChanged, nullptr);
    EXPECT_TRUE(window->IsFullScreen()) << "a window in full screen stays in full screen";
    window->SetFullScreen(false);
    HeadlessSystem().workArea = Rect(0, 0, 1024, 738);
    Exit();
}

TEST_F(ReaderWindowTest, PassesMaximizeAndDeactivationToItsViewAndSavesOnClosing)
{
    log.clear();
    // Maximizing switches the view to full screen; the view's answer decides.
    EXPECT_TRUE(window->HandleEvent(EventMaximizeRequest, nullptr));
    window->HandleEvent(EventWindowDeactivated, nullptr);
    EXPECT_EQ(log, "command 137 command 170 ");
    CommandEvent viewState(kReaderViewId);
    EXPECT_TRUE(window->HandleEvent(EventUpdateCommand, &viewState));
    EXPECT_EQ(viewState.enabled, 1);

    // Closing by hand: the reading state is saved, then the list of open books.
    log.clear();
    view->RemoveHandler(&commands);
    window->FireAction(CmdClose);
    program.Run();
    EXPECT_EQ(log, "save ");
    program.Finish();
    std::u16string path;
    EXPECT_TRUE(StoredString(u"ReaderState.OpenWindow0", path));
    EXPECT_EQ(path, u"C:\\Books\\First.zdb");
}

}  // namespace
