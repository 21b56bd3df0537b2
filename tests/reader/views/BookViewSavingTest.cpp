// When the book view's sidecar reaches the disk: the reading position once the
// reader has rested on a page, and every change whatever the disk does; a save the
// disk refuses is told to the reader once and kept for the next one.

#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "book/layout/PaginationCache.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessUiState.h"
#include "platform/headless/PosixFilePeer.h"
#include "reader/ReaderCommands.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/views/ImageButton.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {

const char16_t kBookData[] = u"C:\\Users\\Reader\\AppData\\LMR\\Orra Reader User Data\\Book Data";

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

// What the sidecar on disk holds now.
struct OnDisk {
    u32 offset = 0;
    int bookmarks = 0;
    int notes = 0;
};

OnDisk Read(const File& sidecar)
{
    KeyedRecordFile records(sidecar, FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
    OnDisk disk;
    u8 b[4] = {};
    if (records.GetBytes(String(u"CurrentOffset"), b, 4))
        disk.offset = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
    AnnotationStore store(&records);
    disk.bookmarks = store.BookmarkCount();
    disk.notes = store.NoteCount();
    return disk;
}

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

class BookViewSavingTest : public BookViewTest {
protected:
    void TearDown() override
    {
        SetHeadlessWriteFault(String(), HeadlessWriteFault::None);
        BookViewTest::TearDown();
    }
};

// Page turns do not write; a rest of a few seconds on a page does, so a program
// that is killed comes back at most that far behind.
TEST_F(BookViewSavingTest, TheReadingPositionIsWrittenOnceTheReaderRestsOnAPage)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    const File sidecar = SidecarOf(book);
    ASSERT_EQ(Read(sidecar).offset, 0u);

    v.GoToPage(7, BookView::ShowNow::Yes);
    HeadlessAdvanceTime(BookView::kRestMilliseconds / 2);
    v.GoToPage(8, BookView::ShowNow::Yes);
    HeadlessAdvanceTime(BookView::kRestMilliseconds / 2);
    EXPECT_EQ(Read(sidecar).offset, 0u) << "no page was rested on yet";
    HeadlessAdvanceTime(BookView::kRestMilliseconds / 2);
    EXPECT_EQ(Read(sidecar).offset, v.GetPagination().PageStart(8));

    // Resting again where the disk already is writes nothing.
    const std::vector<u8> written = FileBytes(sidecar);
    HeadlessAdvanceTime(2 * BookView::kRestMilliseconds);
    EXPECT_EQ(FileBytes(sidecar), written);
}

// A folder that refuses writes and a full disk alike: the reader is told once,
// naming the book; the bookmark shows as set and stays in memory; the sidecar on
// disk stays whole; the next save that can write takes everything. After a save
// that worked, a new failure is told again.
TEST_F(BookViewSavingTest, AFailedSaveIsToldOnceAndNothingIsLostWhenTheDiskTakesWritesAgain)
{
    const std::string told =
        "Orra Reader: Error Saving Book Data\n\nThe bookmarks, notes and reading position of \"A Long Evening\" "
        "could not be saved. Check that the disk has free space and can be written to; they are kept while the "
        "book stays open.";
    struct Case {
        const char* name;
        HeadlessWriteFault fault;
        const char* book;
    } cases[] = {
        {"read-only folder", HeadlessWriteFault::ReadOnly, "ReadOnly.zdb"},
        {"full disk", HeadlessWriteFault::DiskFull, "DiskFull.zdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const File book = WriteProseBook(c.book);
        BookView& v = Open(book);
        PaginateAll();
        const File sidecar = SidecarOf(book);
        const std::vector<u8> before = FileBytes(sidecar);
        ASSERT_FALSE(before.empty());

        SetHeadlessWriteFault(String(kBookData), c.fault);
        v.GoToPage(4, BookView::ShowNow::Yes);
        Command(v, CmdToggleBookmark);
        EXPECT_TRUE(v.LeftBookmarkButton().IsOn());
        ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
        const HeadlessShownAlert& alert = HeadlessShownAlerts()[0];
        std::string shown;
        for (char16_t unit : alert.caption + u": " + alert.message)
            shown += unit < 0x80 ? char(unit) : '?';
        EXPECT_EQ(shown, told);
        v.AddHighlight(v.CurrentOffset() + 3, v.CurrentOffset() + 40, 1, false);
        v.GoToPage(9, BookView::ShowNow::Yes);
        HeadlessAdvanceTime(BookView::kRestMilliseconds);
        EXPECT_EQ(HeadlessShownAlerts().size(), 1u) << "told once, not at every save";
        EXPECT_EQ(FileBytes(sidecar), before) << "the old sidecar stays whole";

        SetHeadlessWriteFault(String(), HeadlessWriteFault::None);
        v.GoToPage(10, BookView::ShowNow::Yes);
        HeadlessAdvanceTime(BookView::kRestMilliseconds);
        const OnDisk saved = Read(sidecar);
        EXPECT_EQ(saved.offset, v.GetPagination().PageStart(10));
        EXPECT_EQ(saved.bookmarks, 1);
        EXPECT_EQ(saved.notes, 1);

        SetHeadlessWriteFault(String(kBookData), c.fault);
        Command(v, CmdToggleBookmark);
        EXPECT_EQ(HeadlessShownAlerts().size(), 2u) << "told again after a save that worked";
        SetHeadlessWriteFault(String(), HeadlessWriteFault::None);
        CloseWindow();
        EXPECT_EQ(Read(sidecar).bookmarks, 2);
    }
}

}  // namespace
