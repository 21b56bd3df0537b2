#include <gtest/gtest.h>

#include <string>

#include "book/formats/Book.h"
#include "framework/Event.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "platform/headless/PosixFilePeer.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderWindow.h"
#include "reader/views/BookView.h"
#include "tests/reader/ReaderAppHarness.h"

namespace {

const char16_t kBook[] = u"C:\\Books\\First.zdb";

// The window of one book of many pages, opened as the program opens the books of
// the last exit, with its pages laid out.
class ReaderWindowTest : public ReaderAppHarness {
protected:
    void SetUp() override
    {
        ReaderAppHarness::SetUp();
        EBookSource source;
        source.title = "First";
        for (int i = 0; i < 300; ++i)
            source.text += "Paragraph " + std::to_string(i) + " of a long book, with enough words to fill lines.\n";
        ASSERT_EQ(SaveBookBytes(File(String(kBook)), WriteEBook(source)), 0);
        StartReading({kBook});
        Paginate();
    }

    void Paginate()
    {
        window = static_cast<ReaderWindow*>(program.App()->Windows()->First());
        ASSERT_NE(window, nullptr);
        view = window->GetBookView();
        ASSERT_NE(view, nullptr);
        HeadlessAdvanceTime(5000);
        Pump();
    }

    ReaderWindow* window = nullptr;
    BookView* view = nullptr;
};

TEST_F(ReaderWindowTest, IsTitledFilledAndSizedByItsView)
{
    String title;
    window->GetTitle(title);
    EXPECT_EQ(Text(title), u"First");
    EXPECT_EQ(window->View(), view);
    EXPECT_TRUE(view->IsReadingStateRestored());
    EXPECT_TRUE(window->IsVisible());
    Size preferred, viewPreferred;
    window->GetPreferredSize(preferred);
    view->GetPreferredSize(viewPreferred);
    EXPECT_EQ(preferred.width, viewPreferred.width);
    EXPECT_EQ(preferred.height, viewPreferred.height);
    Size minimum, viewMinimum;
    window->GetMinimumSize(minimum);
    view->GetMinimumSize(viewMinimum);
    EXPECT_EQ(minimum.width, viewMinimum.width);
    EXPECT_EQ(minimum.height, viewMinimum.height);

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
    window->SetFullScreen(false);
    Exit();
}

TEST_F(ReaderWindowTest, ASmallerDisplayShrinksTheWindowToItsPreferredSizeAndKeepsFullScreen)
{
    struct Case {
        const char* name;
        bool fits;
        Rect workArea;
    } cases[] = {
        {"the window no longer fits", false, Rect(0, 0, 640, 480)},
        {"the window still fits", true, Rect(0, 0, 1024, 738)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem().workArea = Rect(0, 0, 1024, 738);
        window->SetSize(Size(800, 600));
        HeadlessSystem().workArea = c.workArea;
        Size expected(800, 600);
        if (!c.fits) {
            window->GetPreferredSize(expected);
            ASSERT_NE(expected.width, 800);
        }
        EXPECT_TRUE(window->HandleEvent(EventDisplayChanged, nullptr));
        Size size;
        window->GetSize(size);
        EXPECT_EQ(size.width, expected.width);
        EXPECT_EQ(size.height, expected.height);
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
    // Maximizing switches the view to full screen; the view's answer decides.
    EXPECT_TRUE(window->HandleEvent(EventMaximizeRequest, nullptr));
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(window->HandleEvent(EventMaximizeRequest, nullptr));
    EXPECT_FALSE(window->IsFullScreen());
    // Restore (the system menu's, or a size given from outside) leaves full screen
    // by the view's way too, and the view fills the window again.
    EXPECT_FALSE(window->HandleEvent(EventRestoreRequest, nullptr)) << "nothing to restore";
    Rect framed;
    window->GetBounds(framed);
    ASSERT_TRUE(window->HandleEvent(EventMaximizeRequest, nullptr));
    EXPECT_TRUE(window->HandleEvent(EventRestoreRequest, nullptr));
    EXPECT_FALSE(window->IsFullScreen());
    Rect restored;
    window->GetBounds(restored);
    EXPECT_EQ(restored.x, framed.x);
    EXPECT_EQ(restored.y, framed.y);
    EXPECT_EQ(restored.width, framed.width);
    EXPECT_EQ(restored.height, framed.height);
    Rect shown;
    view->GetBounds(shown);
    EXPECT_EQ(shown.x, 0);
    EXPECT_EQ(shown.y, 0);
    EXPECT_EQ(shown.width, framed.width);
    EXPECT_EQ(shown.height, framed.height);
    CommandEvent fullScreen(CmdFullScreen);
    view->HandleEvent(EventUpdateCommand, &fullScreen);
    EXPECT_EQ(fullScreen.checked, 0) << "the view knows it left full screen";
    // Going to another window stops auto scroll.
    view->FireAction(CmdStartAutoScroll);
    ASSERT_TRUE(view->IsAutoScrolling());
    window->HandleEvent(EventWindowDeactivated, nullptr);
    EXPECT_FALSE(view->IsAutoScrolling());
    CommandEvent viewState(kReaderViewId);
    EXPECT_TRUE(window->HandleEvent(EventUpdateCommand, &viewState));
    EXPECT_EQ(viewState.enabled, 1);

    // Closing by hand: the reading state is saved, then the list of open books.
    view->GoToPage(3, BookView::ShowNow::Yes);
    window->FireAction(CmdClose);
    program.Run();
    EXPECT_EQ(program.App()->Windows()->Count(), 0);
    program.Finish();
    std::u16string path;
    EXPECT_TRUE(StoredString(u"ReaderState.OpenWindow0", path));
    EXPECT_EQ(path, kBook);
    Restart();
    Paginate();
    EXPECT_EQ(view->CurrentPage(), 3);
    Exit();
}


// Book data that cannot be written is lost when its window closes: a window closed
// by hand says so once more before it goes, even after the failure was told, while
// Exit, which holds no alert up, says nothing more.
TEST_F(ReaderWindowTest, ClosingABookWhoseDataCannotBeWrittenSaysSoBeforeTheWindowGoes)
{
    const std::u16string told = u"Error Saving Book Data";
    SetHeadlessWriteFault(String(kBookData), HeadlessWriteFault::ReadOnly);
    view->GoToPage(3, BookView::ShowNow::Yes);
    view->FireAction(CmdToggleBookmark);
    ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
    EXPECT_NE(HeadlessShownAlerts()[0].message.find(told), std::u16string::npos);

    // Chosen from the menu while the program runs.
    window->PostAction(CmdClose, kPostNormal);
    program.Run();
    EXPECT_EQ(program.App()->Windows()->Count(), 0);
    ASSERT_EQ(HeadlessShownAlerts().size(), 2u) << "the close lost the bookmark without a word";
    EXPECT_NE(HeadlessShownAlerts()[1].message.find(told), std::u16string::npos);
    program.Finish();

    // The next run cannot write either, and has told so once already.
    Restart();
    Paginate();
    view->FireAction(CmdToggleBookmark);
    const size_t before = HeadlessShownAlerts().size();
    ASSERT_GE(before, 1u);
    // Exit chosen while the program runs.
    program.App()->PostAction(CmdExit, kPostNormal);
    program.Run();
    EXPECT_EQ(program.App()->Windows()->Count(), 0);
    program.Finish();
    EXPECT_EQ(HeadlessShownAlerts().size(), before) << "told again at Exit";
    SetHeadlessWriteFault(String(kBookData), HeadlessWriteFault::None);
}

}  // namespace
