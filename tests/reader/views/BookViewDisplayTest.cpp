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
#include "reader/Sidecar.h"
#include "reader/annotations/AnnotationStore.h"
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
