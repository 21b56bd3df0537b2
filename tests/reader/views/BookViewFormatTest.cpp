// What a change of the reading format costs a shown book: each change is handed
// down once, by the format's keeper, and the view lays each page on view out once
// at the page start the change leads to, paginates once, and only when a line can
// move; it draws no page that is not shown.

#include <gtest/gtest.h>

#include <functional>

#include "book/layout/PaginationCache.h"
#include "framework/Settings.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "reader/views/PageRenderer.h"
#include "tests/reader/views/BookViewFixture.h"
#include "themes/Theme.h"
#include "themes/ThemeManager.h"

namespace {

struct FormatCase {
    const char* name;
    // Changes the format the keeper is handed, or the window itself.
    std::function<void(ReadingFormat&)> change;
    std::function<void(Window&)> resize;
    bool movesLines;
    int pagesOnView;
};

void ChooseTheme(ReadingFormat& format, const char16_t* name)
{
    Theme* theme = ThemeManager::FindTheme(String(name));
    format.SetTheme(theme);
    if (theme)
        theme->Release();
}

TEST_F(BookViewTest, AFormatChangeLaysEachShownPageOutOnceAndPaginatesOnlyWhenALineCanMove)
{
    const FormatCase cases[] = {
        {"colour", [](ReadingFormat& f) { ChooseTheme(f, u"Sky"); }, nullptr, false, 1},
        {"font size", [](ReadingFormat& f) { f.size += 4; }, nullptr, true, 1},
        {"font face", [](ReadingFormat& f) { f.face.AssignWide(u"Arial"); }, nullptr, true, 1},
        {"line spacing", [](ReadingFormat& f) { f.lineSpacing = 150; }, nullptr, true, 1},
        {"margin", [](ReadingFormat& f) { f.margin = 40; }, nullptr, true, 1},
        {"justification", [](ReadingFormat& f) { f.fullJustify = !f.fullJustify; }, nullptr, false, 1},
        {"two pages", [](ReadingFormat& f) { f.pages = PageMode::Two; }, nullptr, true, 2},
        {"window size", nullptr,
         [](Window& w) {
             Size size;
             w.GetSize(size);
             w.SetSize(Size(size.width - 97, size.height - 61));
         },
         true, 1},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::SetBool(String(u"TwoPages"), false);
        const File book = WriteProseBook();
        BookView& v = Open(book);
        // Part way through the book, with the table still being built: a second
        // pagination would run a slice of its own at once.
        v.GoToPage(2, BookView::ShowNow::Yes);
        Pump();
        ASSERT_FALSE(v.GetPagination().IsComplete());
        const auto layouts = [&v]() { return v.Renderer1().Layouts() + v.Renderer2().Layouts(); };
        const int layoutsBefore = layouts();
        const int paintsBefore = v.Paints();
        const int repaginationsBefore = v.Repaginations();
        const int resetsBefore = v.GetPagination().Resets();

        const ReadingFormat original = shell->CurrentReadingFormat();
        if (c.change) {
            ReadingFormat format = original;
            c.change(format);
            shell->ChangeReadingFormat(format);
            // The keeper posts the format; the look-ahead it leads to waits.
            ASSERT_EQ(HeadlessPendingEventCount(), 1);
            HeadlessDeliverNext();
        } else {
            c.resize(*window);
        }

        EXPECT_EQ(layouts() - layoutsBefore, c.pagesOnView) << "each page on view laid out once";
        EXPECT_LE(v.Paints() - paintsBefore, 1) << "the pages drawn into the back buffer at most once";
        EXPECT_EQ(v.Repaginations() - repaginationsBefore, c.movesLines ? 1 : 0);
        EXPECT_LE(v.GetPagination().Resets() - resetsBefore, c.movesLines ? 1 : 0);
        EXPECT_EQ(v.IsTwoPageMode(), c.pagesOnView == 2);
        CloseWindow();
        shell->ChangeReadingFormat(original);
        Pump();
    }
}

}  // namespace
