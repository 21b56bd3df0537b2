// Auto scroll through the book view: where the reader is when it stops (also when
// the page table is rebuilt under it), which page scrolls in after the spread
// view, and which keys stop it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "book/layout/PaginationCache.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Event.h"
#include "framework/Settings.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/MenuDescriptor.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessMenuPeers.h"
#include "platform/headless/HeadlessUiState.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderMenus.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/model/Sidecar.h"
#include "reader/views/AutoScrollSettings.h"
#include "reader/views/PageRenderer.h"
#include "tests/reader/views/BookViewFixture.h"
#include "themes/ThemeManager.h"

namespace {

constexpr int kTick = 1000;  // one page a tick with the settings below
// The usual speed: two pixels a tick, so a tick comes before the next slice of
// pagination does.
constexpr int kSlowDuration = 30000;

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

void PutInt(KeyedRecordFile& sidecar, const char* key, int value)
{
    const u32 v = u32(value);
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    sidecar.SetBytes(String(key, kCodePageHandheld), b, 4);
}

class BookViewAutoScrollTest : public BookViewTest {
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        SetAutoScrollSettings(kTick, kScrollByPage);
    }

    // Ticks the clock (auto scroll and pagination alike) and delivers what the
    // ticks posted, such as the stop a blank page asks for.
    void Run(u32 milliseconds)
    {
        HeadlessAdvanceTime(milliseconds);
        Pump();
    }
};

// The page table can lose the reading position under a scrolling view: the pages
// go blank until pagination reaches it again, and a blank page has no start. What
// stops the scroll then must not take that for the reader's place, or the view
// ends on the book's last page and the book reopens there.
TEST_F(BookViewAutoScrollTest, TheReadingPlaceOutlivesAScrollOverBlankPages)
{
    const File book = WriteProseBook();
    struct Case {
        const char* name;
        // The reading position before the change: restored from the sidecar (not
        // reachable at once), or a page turned to with a complete table.
        bool restored;
        std::function<void(BookView&)> change;
    };
    const Case cases[] = {
        {"auto scroll asked for while the page waits", true,
         [](BookView& v) {
             SetAutoScrollSettings(kSlowDuration, kScrollByTwoPixels);
             Command(v, CmdToggleAutoScroll);
         }},
        {"the window shrinks while scrolling", false,
         [this](BookView&) {
             Size size;
             window->GetSize(size);
             window->SetSize(Size(size.width - 40, size.height - 30));
         }},
        {"the font grows while scrolling", false,
         [](BookView& v) {
             ThemeManager::SetDefaultFontSize(ThemeManager::GetDefaultFontSize() + 3);
             v.HandleEvent(EventThemeChanged, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThemeManager::SetDefaultFontSize(12);
        SetAutoScrollSettings(kTick, kScrollByPage);
        u32 place = 30001;
        if (c.restored) {
            std::unique_ptr<KeyedRecordFile> sidecar(OpenSidecarDatabase(book));
            ASSERT_NE(sidecar, nullptr);
            PutInt(*sidecar, "CurrentPage", 31);
            PutInt(*sidecar, "CurrentOffset", int(place));
        }
        BookView* v = &Open(book);
        if (!c.restored) {
            PaginateAll();
            v->GoToPage(20, BookView::ShowNow::Yes);
            CloseWindow();
            v = &Open(book);
            ASSERT_TRUE(v->GetPagination().IsComplete());
            Command(*v, CmdToggleAutoScroll);
            ASSERT_TRUE(v->IsAutoScrolling());
            Run(2 * kTick);
            // Two pages on from where the scroll began: the reader is here now.
            place = v->Renderer1().CurrentBuffer().startOffset;
            ASSERT_GT(place, v->CurrentOffset());
            SetAutoScrollSettings(kSlowDuration, kScrollByTwoPixels);
            v->SetPageDuration(kSlowDuration);
        }
        c.change(*v);
        ASSERT_FALSE(v->IsReadingPositionReachable()) << "the pages wait";
        Run(150);
        if (v->IsAutoScrolling())
            Command(*v, CmdToggleAutoScroll);
        EXPECT_EQ(v->CurrentOffset(), place) << "while waiting";
        PaginateAll();
        Pump();
        EXPECT_EQ(v->CurrentOffset(), place);
        const int page = int(v->GetPagination().PageForOffset(place));
        EXPECT_EQ(v->CurrentPage(), page);
        EXPECT_LT(page + 1, v->PageCount()) << "not the book's last page";

        CloseWindow();
        BookView& reopened = Open(book);
        EXPECT_EQ(reopened.CurrentOffset(), place) << "as saved";
        EXPECT_EQ(reopened.CurrentPage(), page);
        CloseWindow();
    }
}

// Two pages keep the spread after the right page ready in the left page's spare
// buffer. Back on one page, scrolling must bring in the page after the one on
// view, not that spare one.
TEST_F(BookViewAutoScrollTest, ScrollingAfterTheSpreadBringsInTheNextPage)
{
    Settings::SetBool(String(u"TwoPages"), true);
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(4, BookView::ShowNow::Yes);
    Pump();  // the look-ahead of the spread (3, 4)
    ASSERT_EQ(v.CurrentPage(), 3);
    const PaginationCache& pages = v.GetPagination();
    ASSERT_EQ(v.Renderer1().OtherBuffer().startOffset, pages.PageStart(5)) << "the next spread's left page";

    Settings::SetBool(String(u"TwoPages"), false);
    v.HandleEvent(EventViewSettingsChanged, nullptr);
    ASSERT_FALSE(v.IsTwoPageMode());
    ASSERT_EQ(v.CurrentPage(), 3);
    Pump();
    EXPECT_EQ(v.Renderer1().OtherBuffer().startOffset, pages.PageStart(4)) << "the look-ahead of one page";
    // The reader turns on scrolling before the look-ahead ran.
    Settings::SetBool(String(u"TwoPages"), true);
    v.HandleEvent(EventViewSettingsChanged, nullptr);
    Pump();
    Settings::SetBool(String(u"TwoPages"), false);
    v.HandleEvent(EventViewSettingsChanged, nullptr);
    ASSERT_EQ(v.CurrentPage(), 3);
    Command(v, CmdToggleAutoScroll);
    ASSERT_TRUE(v.IsAutoScrolling());
    for (int page = 4; page <= 6; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(v.Renderer1().OtherBuffer().startOffset, pages.PageStart(u32(page))) << "ready to scroll in";
        Run(kTick);
        EXPECT_EQ(v.Renderer1().CurrentBuffer().startOffset, pages.PageStart(u32(page))) << "on view";
    }
}

// Every key but the four arrows stops the scroll, the view's own keys too, and does
// nothing else: those would run commands that scrolling disables.
TEST_F(BookViewAutoScrollTest, EveryKeyButTheArrowsStopsTheScroll)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(6, BookView::ShowNow::Yes);
    struct Case {
        const char* name;
        int keyCode;
        UniChar character;
        bool fullScreen;
    };
    const Case cases[] = {
        {"Escape", KeyEscape, 0, false},
        {"Escape in full screen", KeyEscape, 0, true},
        {"Enter", KeyEnter, 0, false},
        {"F11", KeyF1 + 10, 0, false},
        {"Home", KeyHome, 0, false},
        {"a letter", 0, u'b', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (v.IsAutoScrolling())
            Command(v, CmdStopAutoScroll);
        if (window->IsFullScreen() != c.fullScreen)
            Command(v, CmdFullScreen);
        Command(v, CmdToggleAutoScroll);
        ASSERT_TRUE(v.IsAutoScrolling());
        KeyEvent key(0, c.character, c.keyCode, 0);
        EXPECT_TRUE(v.HandleEvent(EventKey, &key));
        Pump();
        EXPECT_FALSE(v.IsAutoScrolling());
        EXPECT_EQ(v.CurrentPage(), 6) << "the page that was on view";
        EXPECT_EQ(v.GetAnnotations().BookmarkCount(), 0);
        EXPECT_EQ(window->IsFullScreen(), c.fullScreen);
    }
    if (window->IsFullScreen())
        Command(v, CmdFullScreen);

    Command(v, CmdToggleAutoScroll);
    for (int arrow : {KeyUp, KeyDown, KeyLeft, KeyRight}) {
        KeyEvent key(0, 0, arrow, 0);
        EXPECT_TRUE(v.HandleEvent(EventKey, &key));
        EXPECT_TRUE(v.IsAutoScrolling()) << arrow;
    }
}

// The reader window's shortcuts while the text scrolls: the key of a shortcut
// stops the scroll as any key does, and the command then runs as it does on a
// still page (Ctrl+F opens Find, F11 goes to full screen, Ctrl+1 goes to the
// first page). A shortcut that stays disabled once the scroll stopped (Find Next
// with nothing searched yet) only stops it.
TEST_F(BookViewAutoScrollTest, AShortcutKeyStopsTheScrollAndThenRunsItsCommand)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    window->SetMenuBar(BuildMenuBar(window, kMenuVariantReader));
    HeadlessMenuBarPeer* bar = static_cast<HeadlessMenuBarPeer*>(window->GetMenuBar()->Peer());
    ASSERT_NE(bar, nullptr);
    PaginateAll();
    v.RequestFocus();
    struct Case {
        const char* name;
        int key;
        int modifiers;
        const char* shellCall;  // the start of what the command opens, or null
        int page;               // where the view is afterwards
        bool fullScreen;
    };
    const Case cases[] = {
        {"Ctrl+F opens Find", 'F', kMenuCtrl, "find", 6, false},
        {"Ctrl+J opens Go To Page", 'J', kMenuCtrl, "goToPage 6 of ", 6, false},
        {"F11 goes to full screen", 0x7A, 0, nullptr, 6, true},
        {"Ctrl+1 goes to the first page", '1', kMenuCtrl, nullptr, 0, false},
        {"F3 with nothing searched only stops", 0x72, 0, nullptr, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (window->IsFullScreen())
            Command(v, CmdFullScreen);
        v.GoToPage(6, BookView::ShowNow::Yes);
        recorder.calls.clear();
        Command(v, CmdToggleAutoScroll);
        ASSERT_TRUE(v.IsAutoScrolling());
        EXPECT_TRUE(bar->PressShortcut(HeadlessShortcutCombination(c.key, c.modifiers)));
        Pump();
        EXPECT_FALSE(v.IsAutoScrolling());
        EXPECT_EQ(v.CurrentPage(), c.page);
        EXPECT_EQ(window->IsFullScreen(), c.fullScreen);
        if (c.shellCall) {
            ASSERT_EQ(recorder.calls.size(), 1u);
            EXPECT_EQ(recorder.calls[0].rfind(c.shellCall, 0), 0u) << recorder.calls[0];
        } else {
            EXPECT_TRUE(recorder.calls.empty()) << recorder.calls.front();
        }
        EXPECT_EQ(v.GetAnnotations().BookmarkCount(), 0);
    }
    if (window->IsFullScreen())
        Command(v, CmdFullScreen);

    // On a still page the shortcut runs at once, and a plain key stops nothing.
    recorder.calls.clear();
    EXPECT_TRUE(bar->PressShortcut(HeadlessShortcutCombination('F', kMenuCtrl)));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"find"});
}

}  // namespace
