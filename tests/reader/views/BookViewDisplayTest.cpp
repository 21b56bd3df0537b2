// What the reader's window shows after a change, read from the window's back
// buffer (the only source the screen is painted from): the window and its pages
// stay inside the work area, a new theme reaches every page control at once, a
// failed search takes the old match off the page, and page tables made for an
// older measure of the text are built again.

#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/layout/PaginationCache.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Settings.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/model/Sidecar.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/HeaderStrip.h"
#include "reader/views/ImageButton.h"
#include "reader/views/NoteCountButton.h"
#include "reader/views/PageSlider.h"
#include "themes/ThemeManager.h"
#include "tests/reader/views/BookViewFixture.h"
#include "tools/bookwriter/ProseText.h"

namespace {

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

void PutU32(KeyedRecordFile& sidecar, const char* key, u32 v)
{
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    sidecar.SetBytes(String(key, kCodePageHandheld), b, 4);
}

std::vector<u32> PageStarts(BookView& view)
{
    std::vector<u32> starts;
    for (int n = 0; n < view.PageCount(); ++n)
        starts.push_back(view.GetPagination().PageStart(u32(n)));
    return starts;
}

}  // namespace

// A page table saved before the tabs of Doc books measured as spaces holds pages
// of other widths: reopening builds it again, and keeps the reading position and
// the bookmarks of the sidecar.
TEST_F(BookViewTest, APageTableOfTheVersionBeforeIsBuiltAgain)
{
    DocBookSource source;
    std::size_t spaces = 0;
    for (char c : ProseText(30000, 43))
        source.text += c == ' ' && ++spaces % 5 == 0 ? '\t' : c;
    const File book(File(String(u"C:\\Books")), String(u"Tabs.pdb"));
    ASSERT_EQ(SaveBookBytes(book, WriteDocBook(source)), 0);

    BookView& v = Open(book);
    PaginateAll();
    const std::vector<u32> fresh = PageStarts(v);
    ASSERT_GT(fresh.size(), 6u);
    v.GoToPage(5, BookView::ShowNow::Yes);
    Command(v, CmdToggleBookmark);
    const u32 offset = v.CurrentOffset();
    CloseWindow();

    // What an older reader left: a complete table of pages measured otherwise.
    {
        std::unique_ptr<KeyedRecordFile> sidecar(OpenSidecarDatabase(book));
        ASSERT_NE(sidecar, nullptr);
        PutU32(*sidecar, "Pagination.Version", 11);
        std::vector<u8> data;
        for (u32 n = 0; n < fresh.size(); ++n) {
            for (u32 value : {n * 1000, 1u}) {
                for (int i = 0; i < 4; ++i)
                    data.push_back(u8(value >> (8 * i)));
            }
        }
        sidecar->SetBytes(String(u"Pagination.Data"), data.data(), u32(data.size()));
    }

    BookView& again = Open(book);
    EXPECT_FALSE(again.GetPagination().IsComplete()) << "the old table is not trusted";
    PaginateAll();
    EXPECT_EQ(PageStarts(again), fresh);
    EXPECT_EQ(again.CurrentOffset(), offset);
    EXPECT_EQ(again.CurrentPage(), 5);
    EXPECT_EQ(again.GetAnnotations().BookmarkCount(), 1);
    EXPECT_GE(again.BookmarkOnPage(5), 0);
}

namespace {

// The whole window, frame included, lies in the work area.
void ExpectInsideWorkArea(Window& window)
{
    Point at;
    window.GetLocation(at);
    Size client;
    window.GetSize(client);
    Size frame;
    window.GetFrameExtra(frame);
    const Rect& work = HeadlessSystem().workArea;
    EXPECT_GE(at.x, work.x);
    EXPECT_GE(at.y, work.y);
    EXPECT_LE(at.x + client.width + frame.width, work.x + work.width);
    EXPECT_LE(at.y + client.height + frame.height, work.y + work.height);
}

// Both pages of the spread, with their margins, lie in the view, and the view in
// the window.
void ExpectBothPagesWhole(BookView& view, Window& window)
{
    Rect text;
    view.GetTextRect(text);
    Rect bounds;
    view.GetBounds(bounds);
    Size client;
    window.GetSize(client);
    EXPECT_LE(2 * (text.width + 160), bounds.width);
    EXPECT_GE(bounds.x, 0);
    EXPECT_GE(bounds.y, 0);
    EXPECT_LE(bounds.x + bounds.width, client.width);
    EXPECT_LE(bounds.y + bounds.height, client.height);
}

void SetTwoPages(BookView& view, bool on)
{
    Settings::SetBool(String(u"TwoPages"), on);
    view.HandleEvent(EventViewSettingsChanged, nullptr);
}

}  // namespace

// On a 1280 x 1024 screen a page is 570 pixels wide: two of them and their margins
// would not fit, so the spread narrows its pages until the window, frame and all,
// fits the work area, and one page is 570 wide again. A book reopened with two
// pages fits the same way.
TEST_F(BookViewTest, TwoPagesNarrowUntilTheWindowFitsTheWorkArea)
{
    HeadlessSystem().screen = Size(1280, 1024);
    HeadlessSystem().workArea = Rect(0, 0, 1280, 994);
    const Size frame = HeadlessSystem().frameExtra;
    const File book = WriteProseBook();
    BookView& v = Open(book);
    Rect text;
    v.GetTextRect(text);
    const Size onePage(text.width, text.height);
    ASSERT_EQ(onePage.width, 550);
    ExpectInsideWorkArea(*window);

    SetTwoPages(v, true);
    v.GetTextRect(text);
    EXPECT_EQ(text.width, (1280 - frame.width) / 2 - 160);
    EXPECT_EQ(text.height, onePage.height);
    ExpectInsideWorkArea(*window);
    ExpectBothPagesWhole(v, *window);

    SetTwoPages(v, false);
    v.GetTextRect(text);
    EXPECT_EQ(text.width, onePage.width);
    EXPECT_EQ(text.height, onePage.height);
    ExpectInsideWorkArea(*window);

    // The one-page size is stored; a window opened with two pages narrows them.
    CloseWindow();
    Settings::SetBool(String(u"TwoPages"), true);
    BookView& reopened = Open(book);
    ExpectInsideWorkArea(*window);
    ExpectBothPagesWhole(reopened, *window);
    SetTwoPages(reopened, false);
    reopened.GetTextRect(text);
    EXPECT_EQ(text.width, onePage.width);
}

namespace {

std::string Describe(const Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

bool Inside(const Rect& r, const Rect& area)
{
    return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
           r.y + r.height <= area.y + area.height;
}

}  // namespace

// A centred window too narrow for a spread of its pages moves left as it grows:
// the reader sees it at one frame, inside the work area, not first grown off the
// screen's edge and then moved back. One page again puts it back where it was,
// unless the reader has moved it meanwhile. The same holds for two pages chosen in
// full screen: the window the reader returns to fits at once, and its one-page
// place comes back with one page; and for a book reopened in two pages from the
// place it was left at in one.
TEST_F(BookViewTest, TwoPagesMoveTheWindowInOneStepAndOnePageGivesItsPlaceBack)
{
    const struct {
        const char* name;
        bool inFullScreen;
    } cases[] = {{"in the window", false}, {"in full screen", true}};
    const File book = WriteProseBook();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BookView& v = Open(book);
        PaginateAll();
        HeadlessWindowPeer* peer = HeadlessPeerOf(*window);
        ASSERT_NE(peer, nullptr);
        const Rect& work = HeadlessSystem().workArea;
        Point onePage;
        window->GetLocation(onePage);

        if (c.inFullScreen) {
            Command(v, CmdFullScreen);
            ASSERT_TRUE(window->IsFullScreen());
        }
        peer->ClearFramesShown();
        SetTwoPages(v, true);
        if (c.inFullScreen) {
            peer->ClearFramesShown();
            Command(v, CmdFullScreen);
            ASSERT_FALSE(window->IsFullScreen());
        }
        ASSERT_FALSE(peer->FramesShown().empty());
        for (const Rect& frame : peer->FramesShown())
            EXPECT_TRUE(Inside(frame, work)) << "seen at " << Describe(frame);
        EXPECT_EQ(peer->FramesShown().size(), 1u) << "one step, to " << Describe(peer->FramesShown().back());
        Point twoPages;
        window->GetLocation(twoPages);
        ASSERT_LT(twoPages.x, onePage.x) << "the spread had to move the window";

        SetTwoPages(v, false);
        Point back;
        window->GetLocation(back);
        EXPECT_EQ(back.x, onePage.x);
        EXPECT_EQ(back.y, onePage.y);

        // Moved by the reader while two pages showed: one page stays where it was put.
        SetTwoPages(v, true);
        const Point moved(twoPages.x + 10, twoPages.y + 5);
        window->SetLocation(moved);
        SetTwoPages(v, false);
        window->GetLocation(back);
        EXPECT_EQ(back.x, moved.x);
        EXPECT_EQ(back.y, moved.y);
        CloseWindow();
        // The next case starts from the centred window again.
        Settings::SetBool(String(u"TwoPages"), false);
        std::unique_ptr<KeyedRecordFile> sidecar(OpenSidecarDatabase(book));
        ASSERT_NE(sidecar, nullptr);
        sidecar->Remove(String(u"ReaderPosX"));
        sidecar->Remove(String(u"ReaderPosY"));
    }

    // A book left in one page, reopened with two: the spread moves the window from
    // the stored place, and one page brings it back there.
    Open(book);
    Point stored;
    window->GetLocation(stored);
    CloseWindow();
    Settings::SetBool(String(u"TwoPages"), true);
    BookView& reopened = Open(book);
    Point spread;
    window->GetLocation(spread);
    ASSERT_LT(spread.x, stored.x);
    SetTwoPages(reopened, false);
    Point back;
    window->GetLocation(back);
    EXPECT_EQ(back.x, stored.x);
    EXPECT_EQ(back.y, stored.y);
}

// In full screen the spread fits the screen, whether it is switched on before or
// during full screen, and the window it returns to fits the work area.
TEST_F(BookViewTest, FullScreenShowsBothPagesWhole)
{
    HeadlessSystem().screen = Size(1280, 1024);
    HeadlessSystem().workArea = Rect(0, 0, 1280, 994);
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();

    SetTwoPages(v, true);
    Command(v, CmdFullScreen);
    ASSERT_TRUE(window->IsFullScreen());
    ExpectBothPagesWhole(v, *window);
    Command(v, CmdFullScreen);
    ExpectInsideWorkArea(*window);

    SetTwoPages(v, false);
    Command(v, CmdFullScreen);
    ASSERT_TRUE(window->IsFullScreen());
    SetTwoPages(v, true);
    ExpectBothPagesWhole(v, *window);
    Command(v, CmdFullScreen);
    ASSERT_FALSE(window->IsFullScreen());
    ExpectInsideWorkArea(*window);
    ExpectBothPagesWhole(v, *window);
}

namespace {

// Pixels of the rectangle of the view (at the window's origin) where the window's
// back buffer differs from a fresh paint of the view.
int StaleOnScreen(BookView& view, Window& window, const Rect& r)
{
    HeadlessWindowPeer* peer = HeadlessPeerOf(window);
    HeadlessSurface* screen = peer ? peer->BackBufferSurface() : nullptr;
    if (!screen)
        return -1;
    std::unique_ptr<Graphics> fresh = PaintView(view);
    int stale = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x)
            stale += screen->At(x, y) != PixelAt(*fresh, x, y);
    }
    return stale;
}

}  // namespace

// Applying a theme repaints the page controls with it at once, not at the next
// page turn: on a dark theme the old dark text would hardly show.
TEST_F(BookViewTest, ANewThemeReachesThePageControlsAtOnce)
{
    ThemeManager::SetCurrentTheme(String(u"Plain"));
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(4, BookView::ShowNow::Yes);
    Command(v, CmdToggleBookmark);
    v.AddHighlight(v.CurrentOffset() + 10, v.CurrentOffset() + 40, 0, false);
    ASSERT_EQ(StaleOnScreen(v, *window, Rect(0, 0, 538, 664)), 0);

    ThemeManager::SetCurrentTheme(String(u"Inverse"));
    v.HandleEvent(EventThemeChanged, nullptr);
    const struct {
        const char* name;
        Rect bounds;
    } controls[] = {
        {"slider", v.Slider().GetBounds()},
        {"header", v.LeftHeader().GetBounds()},
        {"bookmark", v.LeftBookmarkButton().GetBounds()},
        {"note count", v.LeftNoteButton().GetBounds()},
        {"back", v.BackButton().GetBounds()},
    };
    for (const auto& c : controls)
        EXPECT_EQ(StaleOnScreen(v, *window, c.bounds), 0) << c.name;
}

// A search that finds nothing takes the previous match off the page at once; the
// beep alone would leave the reader looking at the old match.
TEST_F(BookViewTest, AFailedSearchTakesTheOldMatchOffThePage)
{
    ThemeManager::SetCurrentTheme(String(u"Plain"));
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    auto find = [&](const std::string& what) {
        FindResultEvent ok(CmdOk, nullptr, String(what.c_str(), kCodePageHandheld), FindRequest());
        v.HandleEvent(EventFindResult, &ok);
    };
    find(prose.substr(0, 12));
    ASSERT_EQ(v.FindStart(), 0);
    Rect text;
    v.GetTextRect(text);
    std::unique_ptr<Graphics> boxed = PaintView(v);

    const int beeps = HeadlessSystem().beeps;
    find("no such words anywhere");
    EXPECT_EQ(HeadlessSystem().beeps, beeps + 1);
    std::unique_ptr<Graphics> plain = PaintView(v);
    ASSERT_GT(DifferingPixels(*boxed, text, *plain), 0) << "the match is drawn no more";
    EXPECT_EQ(StaleOnScreen(v, *window, text), 0);
}
