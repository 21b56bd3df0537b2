// The reader's place is a text offset that only the reader moves: a change of
// page mode, window size, font, spacing, margins or full screen shows the page
// that holds it and leaves it alone, so that undoing the changes brings back the
// same text at the top of the page.

#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "book/layout/PaginationCache.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Settings.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/model/Sidecar.h"
#include "reader/views/PageRenderer.h"
#include "themes/ThemeManager.h"
#include "tests/reader/views/BookViewFixture.h"
#include "tools/bookwriter/ProseText.h"

namespace {

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

void SetTwoPages(BookView& view, bool on)
{
    Settings::SetBool(String(u"TwoPages"), on);
    view.HandleEvent(EventViewSettingsChanged, nullptr);
}

void PutU32(KeyedRecordFile& sidecar, const char* key, u32 v)
{
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    sidecar.SetBytes(String(key, kCodePageHandheld), b, 4);
}

// The first character on screen: the left page's, or beside the blank page before
// the first, the right page's.
u32 TopOfScreen(BookView& view)
{
    const PageRenderer& renderer = view.CurrentPage() == -1 ? view.Renderer2() : view.Renderer1();
    return renderer.CurrentBuffer().startOffset;
}

// A change to the page format and the way back from it.
struct Change {
    const char* name;
    std::function<void(BookView&, Window&)> apply;
    std::function<void(BookView&, Window&)> undo;
};

void SetFontSize(BookView& view, int size)
{
    ThemeManager::SetDefaultFontSize(size);
    view.HandleEvent(EventThemeChanged, nullptr);
}

void SetLineSpacing(BookView& view, int spacing)
{
    ThemeManager::SetDefaultLineSpacing(spacing);
    view.HandleEvent(EventThemeChanged, nullptr);
}

void SetMargin(BookView& view, int margin)
{
    ThemeManager::SetDefaultMargin(margin);
    view.HandleEvent(EventThemeChanged, nullptr);
}

std::vector<Change> Changes()
{
    static Size before;
    return {
        {"two pages", [](BookView& v, Window&) { SetTwoPages(v, true); },
         [](BookView& v, Window&) { SetTwoPages(v, false); }},
        {"a smaller window",
         [](BookView&, Window& w) {
             w.GetSize(before);
             w.SetSize(Size(before.width - 97, before.height - 61));
         },
         [](BookView&, Window& w) { w.SetSize(before); }},
        {"a larger font", [](BookView& v, Window&) { SetFontSize(v, ThemeManager::GetDefaultFontSize() + 3); },
         [](BookView& v, Window&) { SetFontSize(v, ThemeManager::GetDefaultFontSize() - 3); }},
        {"wider line spacing",
         [](BookView& v, Window&) { SetLineSpacing(v, ThemeManager::GetDefaultLineSpacing() + 30); },
         [](BookView& v, Window&) { SetLineSpacing(v, ThemeManager::GetDefaultLineSpacing() - 30); }},
        {"narrower margins", [](BookView& v, Window&) { SetMargin(v, ThemeManager::GetDefaultMargin() - 37); },
         [](BookView& v, Window&) { SetMargin(v, ThemeManager::GetDefaultMargin() + 37); }},
        {"full screen", [](BookView& v, Window&) { Command(v, CmdFullScreen); },
         [](BookView& v, Window&) { Command(v, CmdFullScreen); }},
    };
}

class BookViewPlaceTest : public BookViewTest {
protected:
    void SetUp() override
    {
        BookViewTest::SetUp();
        // Two pages of the one-page size do not fit beside each other: the spread
        // narrows its pages, and so lays the book out again both ways.
        HeadlessSystem().screen = Size(1280, 1024);
        HeadlessSystem().workArea = Rect(0, 0, 1280, 994);
        Settings::SetBool(String(u"TwoPages"), false);
    }

    // About a page of one-page size for every 1450 characters.
    File WriteLongBook(std::size_t characters)
    {
        EBookSource source;
        source.title = "A Very Long Evening";
        source.text = ProseText(characters, 17);
        return WriteBook("Long.zdb", source);
    }

    // Opens the book at page n (from 0), laid out whole.
    BookView& OpenAtPage(const File& book, int n)
    {
        BookView& v = Open(book);
        PaginateAll();
        v.GoToPage(n, BookView::ShowNow::Yes);
        return v;
    }

    void Settle() { PaginateAll(); }
};

// On a 307-page book at page 58, going to two pages and back three times once
// showed pages 57, 55 and 53: each change of mode put the place at the start of
// the spread's left page, and each new layout of the narrowed pages at a page start
// before it.
TEST_F(BookViewPlaceTest, RoundTripsOfTwoPagesKeepTheTextAtTheTop)
{
    const File book = WriteLongBook(130000);
    for (int start : {57, 58, 71}) {
        SCOPED_TRACE("page " + std::to_string(start + 1));
        BookView& v = OpenAtPage(book, start);
        ASSERT_GT(v.PageCount(), 80);
        const u32 top = TopOfScreen(v);
        const u32 place = v.CurrentOffset();
        std::string pages;
        for (int trip = 0; trip < 3; ++trip) {
            SetTwoPages(v, true);
            Settle();
            EXPECT_EQ(v.CurrentOffset(), place) << "in two pages, trip " << trip + 1;
            SetTwoPages(v, false);
            Settle();
            pages += " " + std::to_string(v.CurrentPage() + 1);
            EXPECT_EQ(v.CurrentOffset(), place) << "back on one page, trip " << trip + 1;
            EXPECT_EQ(TopOfScreen(v), top) << "back on one page, trip " << trip + 1;
        }
        EXPECT_EQ(pages, " " + std::to_string(start + 1) + " " + std::to_string(start + 1) + " " +
                             std::to_string(start + 1));
        CloseWindow();
    }
}

// Each change alone, and all of them one after another, undone in the reverse
// order: the place stays where the reader left it and the same text comes back to
// the top, on a page start or from a place inside a page.
TEST_F(BookViewPlaceTest, UndoingChangesBringsBackTheTextAtTheTop)
{
    const File book = WriteLongBook(50000);
    const std::vector<Change> changes = Changes();
    std::vector<std::vector<int>> sequences;
    for (int i = 0; i < int(changes.size()); ++i)
        sequences.push_back({i});
    sequences.push_back({0, 1, 2, 3, 4, 5});
    sequences.push_back({5, 0, 2, 1});
    sequences.push_back({2, 4, 0, 3});
    struct Start {
        const char* name;
        int page;
        u32 inside;  // characters past the page's start; 0 for the start itself
    };
    const Start starts[] = {{"odd page", 21, 0}, {"even page", 22, 0}, {"inside a page", 25, 200}};
    for (const Start& s : starts) {
        for (const std::vector<int>& sequence : sequences) {
            std::string named;
            for (int i : sequence)
                named += std::string(named.empty() ? "" : ", ") + changes[std::size_t(i)].name;
            SCOPED_TRACE(std::string(s.name) + ": " + named);
            BookView& v = OpenAtPage(book, s.page);
            if (s.inside) {
                // A place inside a page: where a link, a found match or the
                // sidecar put it.
                const u32 place = v.GetPagination().PageStart(u32(s.page)) + s.inside;
                CloseWindow();
                {
                    std::unique_ptr<KeyedRecordFile> sidecar(OpenSidecarDatabase(book));
                    ASSERT_NE(sidecar, nullptr);
                    PutU32(*sidecar, "CurrentOffset", place);
                }
                Open(book);
                Settle();
                ASSERT_EQ(view->CurrentOffset(), place);
            }
            BookView& shown = *view;
            const u32 top = TopOfScreen(shown);
            const u32 place = shown.CurrentOffset();
            for (int i : sequence) {
                changes[std::size_t(i)].apply(shown, *window);
                Settle();
                EXPECT_EQ(shown.CurrentOffset(), place) << "after " << changes[std::size_t(i)].name;
            }
            for (auto i = sequence.rbegin(); i != sequence.rend(); ++i) {
                changes[std::size_t(*i)].undo(shown, *window);
                Settle();
                EXPECT_EQ(shown.CurrentOffset(), place) << "undoing " << changes[std::size_t(*i)].name;
            }
            EXPECT_EQ(TopOfScreen(shown), top);
            CloseWindow();
        }
    }
}

// A window in the background hears of a change of mode made in another, and of
// its undoing, as often as the reader makes them; the book reopens at its place.
TEST_F(BookViewPlaceTest, ABookInTheBackgroundKeepsItsPlaceAcrossARestart)
{
    const File book = WriteLongBook(50000);
    BookView& v = OpenAtPage(book, 22);
    const u32 top = TopOfScreen(v);
    for (int trip = 0; trip < 3; ++trip) {
        SetTwoPages(v, true);
        SetFontSize(v, ThemeManager::GetDefaultFontSize() + 2);
        Settle();
        SetTwoPages(v, false);
        SetFontSize(v, ThemeManager::GetDefaultFontSize() - 2);
    }
    CloseWindow();
    BookView& reopened = Open(book);
    Settle();
    EXPECT_EQ(TopOfScreen(reopened), top);
}

}  // namespace
