// The look-ahead through the book view, as a reader turns pages: once a page is on
// view and the posted look-ahead has run, the next page (the next spread in
// two-page mode) is the buffer the turn shows, laid out before the turn. The
// page table comes from pagination and the look-ahead's starts from the drawn
// pages, so this also holds only while the two measure alike.

#include <gtest/gtest.h>

#include <string>

#include "framework/Event.h"
#include "framework/Settings.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/views/PageRenderer.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

TEST_F(BookViewTest, PageTurnsShowPagesTheLookAheadLaidOut)
{
    for (bool twoPages : {false, true}) {
        SCOPED_TRACE(twoPages ? "two pages" : "one page");
        Settings::SetBool(String(u"TwoPages"), twoPages);
        const File book = WriteProseBook(twoPages ? "Spread.zdb" : "Single.zdb");
        BookView& v = Open(book);
        PaginateAll();
        Pump();
        ASSERT_EQ(v.IsTwoPageMode(), twoPages);
        int readyTurns = 0;
        for (int turn = 0; turn < 6; ++turn) {
            SCOPED_TRACE(turn);
            Pump();  // the look-ahead asked for by the last paint
            const PageBuffer* left = &v.Renderer1().OtherBuffer();
            const PageBuffer* right = &v.Renderer2().OtherBuffer();
            ASSERT_TRUE(left->valid);
            const int before = v.CurrentPage();
            Command(v, CmdNextPage);
            ASSERT_EQ(v.CurrentPage(), before + (twoPages ? 2 : 1));
            EXPECT_EQ(&v.Renderer1().CurrentBuffer(), left) << "the left page was laid out before the turn";
            if (twoPages) {
                EXPECT_EQ(&v.Renderer2().CurrentBuffer(), right) << "so was the right page";
            }
            readyTurns += &v.Renderer1().CurrentBuffer() == left;
        }
        EXPECT_EQ(readyTurns, 6);
        CloseWindow();
    }
}

}  // namespace
