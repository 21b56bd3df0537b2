// The linked text window of a footnote on the headless peers: a footnote of
// several pages read with the paged view's keys and slider inside the window, OK
// ending it with its result; an image link inside the text opening the image
// viewer over the window while other links do nothing; and a word selected in a
// paged view going to the reference look-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/formats/BookLink.h"
#include "foundation/String.h"
#include "framework/Event.h"
#include "framework/LocalString.h"
#include "framework/ui/Window.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderWiring.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/views/BookViewEvents.h"
#include "reader/ReaderWiring.h"
#include "tests/reader/RecordingShell.h"
#include "reader/views/LinkedTextWindow.h"
#include "reader/views/PagedView.h"
#include "reader/views/ReadingEvents.h"
#include "tests/reader/views/ViewTestSupport.h"
#include "themes/ThemeManager.h"

namespace {

class LinkedTextWindowTest : public ReaderViewTest {
protected:
    void SetUp() override
    {
        ReaderViewTest::SetUp();
        HeadlessResetDialogs();
        CreateLocalStringManager();
        CreateThemeManager();
    }
    void TearDown() override
    {
        HeadlessDiscardEvents();
        DestroyThemeManager();
        DestroyLocalStringManager();
        HeadlessResetDialogs();
        ReaderViewTest::TearDown();
    }

    RecordingShell shell;
};

TEST_F(LinkedTextWindowTest, AFootnoteOfSeveralPagesIsReadInsideTheWindow)
{
    const String footnote(Prose(5000, 21).c_str());
    // The book view is the result target; the result owns the window.
    TestPageView bookView(TextBook(u"The book."), 200, 200);
    auto* window =
        new LinkedTextWindow(LinkedTextWindow::kCommandId, String(u"Footnote"), footnote, nullptr, nullptr, shell);
    window->SetResultTarget(&bookView);
    window->Show();
    String title;
    window->GetTitle(title);
    EXPECT_EQ(std::u16string(title.Data(), title.Length()), u"Footnote");
    PagedView& view = window->View();
    ASSERT_GT(view.PageCount(), 2);
    EXPECT_EQ(view.CurrentPage(), 0);
    EXPECT_TRUE(SendKey(view, KeyPageDown));
    EXPECT_EQ(view.CurrentPage(), 1);
    PageIndexEvent slider(view.PageCount() - 1);
    view.HandleEvent(EventGoToPage, &slider);
    EXPECT_EQ(view.CurrentPage(), view.PageCount() - 1);
    CommandEvent next(CmdNextPage);
    view.HandleEvent(EventUpdateCommand, &next);
    EXPECT_EQ(next.enabled, 0);

    // A footnote link inside the text does nothing; an image link opens the
    // viewer over this window.
    BookLink footnoteLink;
    footnoteLink.kind = BookLink::kFootnote;
    LinkActivatedEvent followed(&footnoteLink);
    EXPECT_TRUE(view.HandleEvent(EventLinkActivated, &followed));
    EXPECT_TRUE(shell.calls.empty());
    BookLink image;
    image.kind = BookLink::kImage;
    LinkActivatedEvent picture(&image);
    EXPECT_TRUE(view.HandleEvent(EventLinkActivated, &picture));
    EXPECT_EQ(shell.calls, std::vector<std::string>{"viewImage"});
    EXPECT_EQ(shell.owners, std::vector<Window*>{window});

    // OK ends the window; its result, delivered, deletes it.
    EXPECT_TRUE(window->FireAction(CmdOk));
    EXPECT_TRUE(window->HasEnded());
    DeliverPosted();
}

TEST_F(LinkedTextWindowTest, AWordSelectedInAPagedViewIsLookedUp)
{
    // The program's shell, whose look-up goes to the reference manager.
    ReaderWiring wiring;
    wiring.CreateReferenceManager();
    ASSERT_NE(wiring.References(), nullptr);
    {
        PagedView view(202, String(u"See (lighthouse), above."), nullptr, nullptr, wiring);
        view.SetBounds(Rect(0, 0, 300, 200));
        view.DoLayout();
        for (int action : {kSelectionShowMenu, kSelectionHighlight}) {
            SelectionEvent selection(4, 16, Point(10, 10), action);
            EXPECT_TRUE(view.HandleEvent(EventSelectionAction, &selection));
            // No reference window is open: the word waits for the default book.
            const String* pending = wiring.References()->PendingWord();
            ASSERT_NE(pending, nullptr);
            EXPECT_EQ(std::u16string(pending->Data(), pending->Length()), u"lighthouse");
        }
    }
    wiring.DestroyReferenceManager();
    EXPECT_EQ(wiring.References(), nullptr);
}

}  // namespace
