#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/layout/PaginationCache.h"
#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Settings.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/AnnotationStore.h"
#include "book/formats/BookLink.h"
#include "reader/model/Sidecar.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/ReadingEvents.h"
#include "reader/views/HeaderStrip.h"
#include "reader/views/PageRenderer.h"
#include "tests/reader/views/BookViewFixture.h"
#include "themes/ThemeManager.h"

namespace {

constexpr u32 kNoOffset = 0xFFFFFFFFu;

void PutInt(KeyedRecordFile& sidecar, const char* key, int value)
{
    const u32 v = u32(value);
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    sidecar.SetBytes(String(key, kCodePageHandheld), b, 4);
}

const std::u16string kWaiting = u"Waiting for Page...";

std::vector<u8> FileBytes(const File& file)
{
    File f(file);
    ByteArray bytes;
    if (f.Open(kFileRead) != 0)
        return {};
    f.ReadRest(bytes);
    f.Close();
    return std::vector<u8>(bytes.Data(), bytes.Data() + bytes.ByteLength());
}

}  // namespace

// The first slice runs inside the first layout and ends as soon as the page of
// the reading position (page 0 here, known once page 1 is) is laid out, within
// 50 ms; then 150 ms slices every 200 ms; until that page is complete the pages
// stay blank under the waiting text. The finished table reaches the disk at once,
// not only when the window closes.
TEST_F(BookViewTest, PaginatesInSlicesAgainstTheClock)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginationCache& pages = v.GetPagination();
    EXPECT_EQ(pages.TotalPages(), 2u) << "the first slice stops at the page on view";
    EXPECT_TRUE(HeadlessHasTimer(v.Peer(), EventPaginateStep));
    EXPECT_TRUE(v.IsReadingPositionReachable());
    EXPECT_EQ(v.CurrentPage(), 0);
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kRight), u"Page 1");

    HeadlessAdvanceTime(199);
    EXPECT_EQ(pages.TotalPages(), 2u) << "no slice before 200 ms";
    HeadlessAdvanceTime(1);
    EXPECT_EQ(pages.TotalPages(), 16u) << "then 150 ms";

    PaginateAll();
    ASSERT_TRUE(pages.IsComplete());
    EXPECT_GT(pages.TotalPages(), 40u);
    EXPECT_FALSE(HeadlessHasTimer(v.Peer(), EventPaginateStep));
    KeyedRecordFile onDisk(SidecarOf(book), FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
    u8 complete = 0;
    EXPECT_TRUE(onDisk.GetBytes(String(u"Pagination.Complete"), &complete, 1));
    EXPECT_EQ(complete, 1);
}

// The window tells the open book the page it shows only when its layout moved or
// resized the view: a layout that leaves the view as it was (as a restore from
// the task bar repeats the window's size) runs no slice out of turn, and a resize
// lays the table out anew for the new text area at once.
TEST_F(BookViewTest, OnlyALayoutThatChangesTheViewLaysThePagesOutAgain)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginationCache& pages = v.GetPagination();
    ASSERT_EQ(pages.TotalPages(), 2u);

    window->HandleEvent(EventLayout, nullptr);
    EXPECT_EQ(pages.TotalPages(), 2u) << "the same view: no slice before the timer's";

    Size size;
    window->GetSize(size);
    window->SetSize(Size(size.width - 60, size.height - 40));
    Rect text;
    v.GetTextRect(text);
    EXPECT_EQ(pages.PageWidth(), u32(text.width));
    EXPECT_EQ(pages.PageHeight(), u32(text.height));
    EXPECT_EQ(pages.TotalPages(), 2u) << "the table begins again with a first slice";
    EXPECT_TRUE(HeadlessHasTimer(v.Peer(), EventPaginateStep));
    HeadlessAdvanceTime(199);
    EXPECT_EQ(pages.TotalPages(), 2u);
    HeadlessAdvanceTime(1);
    EXPECT_GT(pages.TotalPages(), 2u);
}

// Pages turned before pagination has come to them are laid out there and then,
// so that each Page Down turns one page (one spread with two pages) and the page
// shows at once, not blank under the waiting text, and Next Page is enabled for
// the pages to come. The slices then go on with the table they would have built
// alone.
TEST_F(BookViewTest, PagesTurnedAheadOfPaginationAreLaidOutAtOnce)
{
    struct Case {
        const char* name;
        bool twoPages;
        int presses;
        int page;  // the left page of a spread
    } cases[] = {
        {"one page, once", false, 1, 1},
        {"one page, twice", false, 2, 2},
        {"one page, four times", false, 4, 4},
        {"two pages, once", true, 1, 1},
        {"two pages, three times", true, 3, 5},
    };
    const File book = WriteProseBook();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::SetBool(String(u"TwoPages"), c.twoPages);
        SidecarOf(book).Delete();
        Open(book);
        PaginateAll();
        std::vector<u32> alone;
        for (u32 n = 0; n < view->GetPagination().TotalPages(); ++n)
            alone.push_back(view->GetPagination().PageStart(n));
        CloseWindow();
        ASSERT_TRUE(SidecarOf(book).Delete());

        BookView& v = Open(book);
        ASSERT_EQ(v.IsTwoPageMode(), c.twoPages);
        ASSERT_EQ(v.GetPagination().TotalPages(), 2u) << "only the first slice has run";
        for (int i = 0; i < c.presses; ++i)
            EXPECT_TRUE(SendKey(v, KeyPageDown));
        EXPECT_EQ(v.CurrentPage(), c.page);
        EXPECT_TRUE(v.IsReadingPositionReachable());
        EXPECT_EQ(v.CurrentOffset(), alone[size_t(c.page)]);
        EXPECT_EQ(v.Renderer1().CurrentBuffer().startOffset, alone[size_t(c.page)]);
        if (c.twoPages) {
            EXPECT_EQ(v.Renderer2().CurrentBuffer().startOffset, alone[size_t(c.page) + 1]);
        }
        // With two pages the number stands on the left of the left page's strip.
        EXPECT_EQ(Header(v.LeftHeader(), c.twoPages ? HeaderStrip::kLeft : HeaderStrip::kRight),
                  u"Page " + std::u16string(1, char16_t(u'1' + c.page)));
        EXPECT_FALSE(v.GetPagination().IsComplete());
        CommandEvent next(CmdNextPage);
        v.HandleEvent(EventUpdateCommand, &next);
        EXPECT_EQ(next.enabled, 1);

        PaginateAll();
        std::vector<u32> after;
        for (u32 n = 0; n < v.GetPagination().TotalPages(); ++n)
            after.push_back(v.GetPagination().PageStart(n));
        EXPECT_EQ(after, alone);
        EXPECT_EQ(v.CurrentPage(), c.page);
        CloseWindow();
        SidecarOf(book).Delete();
    }
}

// Reopening with a complete, unchanged table shows the stored page at once and
// lays out nothing for pagination: its clock is never read.
TEST_F(BookViewTest, ReopeningWithACompleteTableLaysOutNothingItDoesNotShow)
{
    const File book = WriteProseBook();
    Open(book);
    PaginateAll();
    const u32 total = view->GetPagination().TotalPages();
    view->GoToPage(25, BookView::ShowNow::Yes);
    const u32 offset = view->CurrentOffset();
    CloseWindow();

    clockReads = 0;
    BookView& v = Open(book);
    EXPECT_TRUE(v.GetPagination().IsComplete());
    EXPECT_EQ(v.GetPagination().TotalPages(), total);
    EXPECT_EQ(v.CurrentPage(), 25);
    EXPECT_EQ(v.CurrentOffset(), offset);
    EXPECT_EQ(clockReads, 0);
    EXPECT_FALSE(v.GetPagination().IsRunning());
    EXPECT_FALSE(HeadlessHasTimer(v.Peer(), EventPaginateStep));
    EXPECT_EQ(v.Renderer1().CurrentBuffer().startOffset, offset);
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kRight), u"Page 26");
}

// The reading position is an offset: pages stay blank while pagination has not
// reached it, neither a page turn nor a switch to two pages meanwhile loses it,
// and once it is paginated the view shows its page with the offset kept exact. A
// font-size change empties the table and takes the same road back to the same
// offset.
TEST_F(BookViewTest, TheReadingPositionIsKeptUntilPaginationReachesIt)
{
    const File book = WriteProseBook();
    const u32 target = 30001;
    {
        std::unique_ptr<KeyedRecordFile> sidecar(OpenSidecarDatabase(book));
        ASSERT_NE(sidecar, nullptr);
        PutInt(*sidecar, "CurrentPage", 31);
        PutInt(*sidecar, "CurrentOffset", int(target));
    }
    BookView& v = Open(book);
    EXPECT_FALSE(v.IsReadingPositionReachable());
    EXPECT_EQ(v.GetPagination().TotalPages(), 4u) << "the first slice has 50 ms to reach it";
    EXPECT_EQ(v.CurrentOffset(), target);
    EXPECT_EQ(v.Renderer1().CurrentBuffer().startOffset, kNoOffset) << "a blank page";
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kCentre), kWaiting);

    // A page turn has no page to turn from yet: it keeps the place, where going to
    // the page after the first known ones would lose it for good at the next save.
    for (int key : {KeyPageDown, KeyPageUp, KeySpace}) {
        SendKey(v, key);
        EXPECT_EQ(v.CurrentOffset(), target) << "key " << key;
    }
    for (EventType wheel : {EventWheelDown, EventWheelUp})
        v.HandleEvent(wheel, nullptr);
    EXPECT_EQ(v.CurrentOffset(), target);
    EXPECT_FALSE(v.IsReadingPositionReachable());
    for (int id : {CmdNextPage, CmdPreviousPage}) {
        CommandEvent turn(id);
        v.HandleEvent(EventUpdateCommand, &turn);
        EXPECT_EQ(turn.enabled, 0) << "command " << id;
    }

    Settings::SetBool(String(u"TwoPages"), true);
    v.HandleEvent(EventViewSettingsChanged, nullptr);
    EXPECT_TRUE(v.IsTwoPageMode());
    EXPECT_EQ(v.CurrentOffset(), target) << "a page change before pagination keeps the offset";

    PaginateAll();
    ASSERT_TRUE(v.IsReadingPositionReachable());
    const int page = int(v.GetPagination().PageForOffset(target));
    EXPECT_EQ(v.CurrentPage(), page % 2 == 0 ? page - 1 : page);
    EXPECT_EQ(v.CurrentOffset(), target) << "exact, not the page's start";
    EXPECT_NE(Header(v.LeftHeader(), HeaderStrip::kCentre), kWaiting);

    ThemeManager::SetDefaultFontSize(ThemeManager::GetDefaultFontSize() + 4);
    v.HandleEvent(EventThemeChanged, nullptr);
    EXPECT_FALSE(v.GetPagination().IsComplete());
    EXPECT_EQ(Header(v.RightHeader(), HeaderStrip::kCentre), kWaiting);
    PaginateAll();
    EXPECT_EQ(v.CurrentOffset(), target);
    const int bigger = int(v.GetPagination().PageForOffset(target));
    EXPECT_GT(bigger, page) << "more pages of larger text";
    EXPECT_EQ(v.CurrentPage(), bigger % 2 == 0 ? bigger - 1 : bigger);

    // A page the reader asks for while waiting is taken: the first page, at once.
    ThemeManager::SetDefaultFontSize(ThemeManager::GetDefaultFontSize() - 4);
    v.HandleEvent(EventThemeChanged, nullptr);
    ASSERT_FALSE(v.IsReadingPositionReachable());
    CommandEvent first(CmdFirstPage);
    v.HandleEvent(EventCommand, &first);
    EXPECT_EQ(v.CurrentOffset(), 0u);
    PaginateAll();
    EXPECT_EQ(v.CurrentPage(), -1) << "the first spread";
    EXPECT_EQ(v.CurrentOffset(), 0u);
}

// Offsets from book and sidecar data can lie past the text; the blank page while
// pagination waits has none. Neither becomes the reading position, which would
// open the book at its end next time.
TEST_F(BookViewTest, PlacesOutsideTheTextNeverBecomeTheReadingPosition)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    const u32 length = v.GetBook().TextLength();
    v.GoToPage(12, BookView::ShowNow::Yes);
    const u32 twelve = v.CurrentOffset();
    struct Case {
        const char* name;
        EventType type;
        u32 offset;
    };
    const Case cases[] = {
        {"a link to no place", EventLinkActivated, kNoOffset},
        {"a link past the text", EventLinkActivated, length + 100},
        {"a list entry past the text", EventListItemChosen, length},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == EventLinkActivated) {
            BookLink* link = new BookLink();
            link->target = c.offset;
            LinkActivatedEvent event(link);
            v.HandleEvent(c.type, &event);
            delete link;
        } else {
            TextOffsetEvent event(c.offset);
            v.HandleEvent(c.type, &event);
        }
        EXPECT_EQ(v.CurrentPage(), 12);
        EXPECT_EQ(v.CurrentOffset(), twelve);
    }

    // While the pages wait the exact place is kept.
    ThemeManager::SetDefaultFontSize(ThemeManager::GetDefaultFontSize() + 4);
    v.HandleEvent(EventThemeChanged, nullptr);
    v.GoToOffset(30001, BookView::ShowNow::Yes);
    ASSERT_FALSE(v.IsReadingPositionReachable());
    v.GoToOffset(kNoOffset, BookView::ShowNow::Yes);
    EXPECT_EQ(v.CurrentOffset(), 30001u);
    CloseWindow();

    // A sidecar that holds a place past the text opens on its stored page.
    struct Stored {
        const char* name;
        int page;
        u32 offset;
        bool completeTable;
    };
    const Stored stored[] = {
        {"no place, no pages", 31, kNoOffset, false},
        {"past the text, no pages", 31, length, false},
        {"no place, complete pages", 5, kNoOffset, true},
    };
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.name);
        {
            std::unique_ptr<KeyedRecordFile> sidecar(OpenSidecarDatabase(book));
            ASSERT_NE(sidecar, nullptr);
            if (!s.completeTable)
                sidecar->Remove(String(u"Pagination.Version"));
            PutInt(*sidecar, "CurrentPage", s.page);
            PutInt(*sidecar, "CurrentOffset", int(s.offset));
        }
        BookView& reopened = Open(book);
        ASSERT_EQ(reopened.GetPagination().IsComplete(), s.completeTable);
        const u32 expected = s.completeTable ? reopened.GetPagination().PageStart(u32(s.page)) : 0;
        EXPECT_EQ(reopened.CurrentOffset(), expected);
        PaginateAll();
        EXPECT_EQ(reopened.CurrentOffset(), expected);
        EXPECT_EQ(reopened.CurrentPage(), s.completeTable ? s.page : 0);
        CloseWindow();
    }
}

// While the pages wait, the page index stays inside the part of the table that is
// known: a bookmark or a note made meanwhile goes to a page that exists.
TEST_F(BookViewTest, BookmarksAndNotesMadeWhileThePagesWaitLieInTheBook)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(40, BookView::ShowNow::Yes);
    ThemeManager::SetDefaultFontSize(ThemeManager::GetDefaultFontSize() + 4);
    v.HandleEvent(EventThemeChanged, nullptr);
    ASSERT_FALSE(v.IsReadingPositionReachable());
    EXPECT_LT(v.CurrentPage(), v.PageCount());
    CommandEvent bookmark(CmdToggleBookmark);
    v.HandleEvent(EventCommand, &bookmark);
    CommandEvent note(CmdAddNote);
    v.HandleEvent(EventCommand, &note);
    const u32 length = v.GetBook().TextLength();
    for (int i = 0; i < v.GetAnnotations().BookmarkCount(); ++i)
        EXPECT_LT(v.GetAnnotations().BookmarkOffset(i), length);
    for (int i = 0; i < v.GetAnnotations().NoteCount(); ++i) {
        u32 start = 0, end = 0;
        int pen = 0;
        String quote, text;
        ASSERT_TRUE(v.GetAnnotations().GetNote(i, start, end, pen, quote, text));
        EXPECT_LT(end, length);
    }
}

// A session that changes nothing writes back the very bytes it read: reading
// state, page table and annotations all round-trip through the view.
TEST_F(BookViewTest, AnUnchangedSessionWritesTheSameSidecar)
{
    KeyedRecordFile::SetClock([]() -> u32 { return 1000000; });
    const File book = WriteProseBook();
    BookView& first = Open(book);
    PaginateAll();
    first.GoToPage(12, BookView::ShowNow::Yes);
    CommandEvent toggle(CmdToggleBookmark);
    first.HandleEvent(EventCommand, &toggle);
    first.AddHighlight(first.CurrentOffset() + 3, first.CurrentOffset() + 50, 2, false);
    CloseWindow();
    const std::vector<u8> written = FileBytes(SidecarOf(book));
    ASSERT_FALSE(written.empty());

    Open(book);
    EXPECT_EQ(view->CurrentPage(), 12);
    EXPECT_EQ(view->GetAnnotations().NoteCount(), 1);
    EXPECT_EQ(view->GetAnnotations().BookmarkCount(), 1);
    CloseWindow();
    EXPECT_EQ(FileBytes(SidecarOf(book)), written);
    KeyedRecordFile::SetClock(nullptr);
}
