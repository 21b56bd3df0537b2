// What a book window costs on its way to the screen: its page is laid out once at
// the window's final size and format and painted into the back buffer once, and
// the look-ahead comes after that, once, however many paints asked for it.

#include <gtest/gtest.h>

#include "framework/Settings.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "reader/views/PageRenderer.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {

struct ShowCase {
    const char* name;
    bool twoPages;
    int pagesOnView;
};

TEST_F(BookViewTest, ShowingABookWindowLaysOutAndPaintsItsPagesOnce)
{
    const ShowCase cases[] = {
        {"one page", false, 1},
        {"two pages", true, 2},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::SetBool(String(u"TwoPages"), c.twoPages);
        const File book = WriteProseBook(c.twoPages ? "Spread.zdb" : "Single.zdb");
        BookView& v = Open(book);
        ASSERT_EQ(v.IsTwoPageMode(), c.twoPages);
        const auto layouts = [&v]() { return v.Renderer1().Layouts() + v.Renderer2().Layouts(); };
        EXPECT_EQ(layouts(), c.pagesOnView) << "each page on view laid out once, before the look-ahead";
        EXPECT_EQ(v.Paints(), 1) << "painted into the back buffer once";
        EXPECT_FALSE(v.Renderer1().OtherBuffer().valid) << "no look-ahead before the first paint";

        // Every paint of a page whose next one is not laid out asks for the
        // look-ahead; asked for once, it waits once.
        const int waiting = HeadlessPendingEventCount();
        for (int paint = 0; paint < 3; ++paint)
            window->DrawTree();
        EXPECT_EQ(HeadlessPendingEventCount(), waiting) << "no second look-ahead request";

        Pump();
        EXPECT_EQ(layouts(), 2 * c.pagesOnView) << "the look-ahead laid out the next pages once";
        EXPECT_TRUE(v.Renderer1().OtherBuffer().valid);
        EXPECT_EQ(v.Paints(), 4) << "the look-ahead draws no page that is not shown";
        CloseWindow();
    }
}

}  // namespace
