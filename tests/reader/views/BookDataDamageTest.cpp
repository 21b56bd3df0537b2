// A book's sidecar that cannot be read whole: one value of its bookmarks, notes,
// page table or reading state damaged, or the whole file. The file is kept aside
// with its bytes before anything is written over it, the reader is told once, and
// the book goes on with everything that could be read. A sidecar kept for another
// book under the same path (the book's file replaced) is set aside as well, and
// the new book starts a record of its own.

#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/layout/PaginationCache.h"
#include "foundation/ByteArray.h"
#include "foundation/KeyedRecordFile.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "reader/ReaderCommands.h"
#include "reader/annotations/AnnotationStore.h"
#include "tests/reader/views/BookViewFixture.h"
#include "tools/bookwriter/ProseText.h"

namespace {

constexpr u32 kSidecarType = FourCC('V', 'k', 'k', 'z');

std::string FileBytes(const File& file)
{
    File f(file);
    ByteArray bytes;
    if (f.Open(kFileRead) != 0)
        return "(none)";
    f.ReadRest(bytes);
    f.Close();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength());
}

File Beside(const File& sidecar, const char16_t* suffix)
{
    String path;
    sidecar.GetPath(path);
    path.AppendWide(suffix);
    return File(path);
}

std::vector<u8> Value(KeyedRecordFile& records, const char* key)
{
    ByteArray* bytes = nullptr;
    if (!records.GetByteArray(String(key, kCodePageHandheld), bytes) || !bytes)
        return {};
    std::vector<u8> value(bytes->Data(), bytes->Data() + bytes->ByteLength());
    bytes->Release();
    return value;
}

void Put(KeyedRecordFile& records, const char* key, const std::vector<u8>& value)
{
    records.SetBytes(String(key, kCodePageHandheld), value.data(), u32(value.size()));
}

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

// What the reader finds in the book.
struct Kept {
    std::vector<u32> bookmarks;
    std::vector<u32> notes;  // their starts
    u32 offset = 0;
};

Kept KeptIn(BookView& view)
{
    Kept kept;
    const AnnotationStore& store = view.GetAnnotations();
    for (int i = 0; i < store.BookmarkCount(); ++i)
        kept.bookmarks.push_back(store.BookmarkOffset(i));
    for (int i = 0; i < store.NoteCount(); ++i) {
        u32 start = 0, end = 0;
        int pen = 0;
        String quote, text;
        store.GetNote(i, start, end, pen, quote, text);
        kept.notes.push_back(start);
    }
    kept.offset = view.CurrentOffset();
    return kept;
}

std::string Told(const HeadlessShownAlert& alert)
{
    std::string shown;
    for (char16_t unit : alert.caption + u": " + alert.message)
        shown += unit < 0x80 ? char(unit) : '?';
    return shown;
}

const char kToldEnglish[] =
    "Orra Reader: Error Reading Book Data\n\nSome of the bookmarks, notes or reading position of \"A Long "
    "Evening\" could not be read. Everything else is kept, and a copy of the damaged book data was saved in "
    "the Book Data folder.";

class BookDataDamageTest : public BookViewTest {
protected:
    // A reading session: bookmarks on pages 2 and 6, a note on pages 3 and 8, the
    // book left on page 5. Answers what it left.
    Kept ReadAndClose(const File& book)
    {
        BookView& v = Open(book);
        PaginateAll();
        v.GoToPage(2, BookView::ShowNow::Yes);
        Command(v, CmdToggleBookmark);
        v.GoToPage(6, BookView::ShowNow::Yes);
        Command(v, CmdToggleBookmark);
        v.AddHighlight(v.GetPagination().PageStart(3) + 5, v.GetPagination().PageStart(3) + 30, 1, false);
        v.AddHighlight(v.GetPagination().PageStart(8) + 5, v.GetPagination().PageStart(8) + 30, 2, false);
        v.GoToPage(5, BookView::ShowNow::Yes);
        const Kept kept = KeptIn(v);
        CloseWindow();
        return kept;
    }
};

TEST_F(BookDataDamageTest, ADamagedValueIsKeptAsideAndWhatCouldBeReadStays)
{
    struct Case {
        const char* name;
        const char* book;
        void (*damage)(KeyedRecordFile&);
        bool lastBookmark;  // the bookmark on page 6 is still there
        bool lastNote;      // the note on page 8
        bool offset;        // the reading position
    } cases[] = {
        {"a note running past its value's end", "Notes.zdb",
         [](KeyedRecordFile& r) {
             std::vector<u8> notes = Value(r, "Notes2.Data");
             notes.resize(notes.size() - 3);
             Put(r, "Notes2.Data", notes);
         },
         true, false, true},
        {"a bookmark cut short", "Bookmarks.zdb",
         [](KeyedRecordFile& r) {
             std::vector<u8> data = Value(r, "Boomarks.Data");
             data.resize(data.size() - 1);
             Put(r, "Boomarks.Data", data);
         },
         false, true, true},
        {"a page table claiming a page more than it holds", "Pages.zdb",
         [](KeyedRecordFile& r) {
             std::vector<u8> total = Value(r, "Pagination.TotalPages");
             total[0] += 1;
             Put(r, "Pagination.TotalPages", total);
         },
         true, true, true},
        {"a reading position of two bytes", "Place.zdb", [](KeyedRecordFile& r) { Put(r, "CurrentOffset", {7, 1}); },
         true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const File book = WriteProseBook(c.book);
        const Kept before = ReadAndClose(book);
        ASSERT_EQ(before.bookmarks.size(), 2u);
        ASSERT_EQ(before.notes.size(), 2u);
        const File sidecar = SidecarOf(book);
        {
            KeyedRecordFile records(sidecar, kSidecarType, kKeyedWritable | kKeyedWrapped, 0);
            c.damage(records);
        }
        const std::string damaged = FileBytes(sidecar);

        BookView& v = Open(book);
        EXPECT_EQ(FileBytes(Beside(sidecar, u".bad")), damaged) << "the file as it was is kept aside";
        Pump();
        ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
        EXPECT_EQ(Told(HeadlessShownAlerts()[0]), kToldEnglish);
        PaginateAll();
        Kept want = before;
        if (!c.lastBookmark)
            want.bookmarks.pop_back();
        if (!c.lastNote)
            want.notes.pop_back();
        const Kept now = KeptIn(v);
        EXPECT_EQ(now.bookmarks, want.bookmarks);
        EXPECT_EQ(now.notes, want.notes);
        if (c.offset) {
            EXPECT_EQ(now.offset, before.offset);
        }
        // What the book goes on with is on disk already, under the sidecar's name.
        {
            KeyedRecordFile onDisk(sidecar, kSidecarType, kKeyedWrapped, 0);
            AnnotationStore stored(&onDisk);
            EXPECT_EQ(stored.NoteCount(), int(want.notes.size()));
            EXPECT_FALSE(stored.IsDamaged());
        }
        CloseWindow();

        // Told once: the sidecar written since reads whole.
        BookView& again = Open(book);
        Pump();
        EXPECT_EQ(HeadlessShownAlerts().size(), 1u) << "told again";
        EXPECT_EQ(KeptIn(again).notes, want.notes);
        EXPECT_EQ(KeptIn(again).bookmarks, want.bookmarks);
        EXPECT_FALSE(Beside(sidecar, u".2.bad").Exists());
        EXPECT_EQ(FileBytes(Beside(sidecar, u".bad")), damaged);
    }
}

// Nothing of a file that is no sidecar at all can be read: it is kept aside, the
// reader is told, and the book starts afresh.
TEST_F(BookDataDamageTest, AWholeFileThatCannotBeReadIsToldToo)
{
    const File book = WriteProseBook();
    ReadAndClose(book);
    const File sidecar = SidecarOf(book);
    File file(sidecar);
    ASSERT_TRUE(file.Delete());
    ASSERT_EQ(file.Create(0, 0), 0);
    ASSERT_EQ(file.Open(kFileWrite), 0);
    ASSERT_EQ(file.Write("not a sidecar", 13), 0);
    file.Close();

    BookView& v = Open(book);
    Pump();
    ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
    EXPECT_EQ(Told(HeadlessShownAlerts()[0]), kToldEnglish);
    EXPECT_EQ(FileBytes(Beside(sidecar, u".bad")), "not a sidecar");
    EXPECT_EQ(v.GetAnnotations().NoteCount(), 0);
}

// The book's file replaced by another book of the same name: the old record is
// kept aside, and the new book opens at its start with no bookmarks or notes of
// the other book's, its pages laid out for itself. Its own record then stays.
TEST_F(BookDataDamageTest, AReplacedBookStartsAFreshRecord)
{
    const File book = WriteProseBook();
    ReadAndClose(book);
    const File sidecar = SidecarOf(book);
    const std::string old = FileBytes(sidecar);

    EBookSource other;
    other.title = "A Short Morning";
    other.text = ProseText(20000, 5);
    other.chapters = {{0, "Dawn"}};
    WriteBook("Novel.zdb", other);
    BookView& v = Open(book);
    Pump();
    EXPECT_TRUE(HeadlessShownAlerts().empty()) << "another book is no damage";
    EXPECT_EQ(FileBytes(Beside(sidecar, u".bad")), old);
    EXPECT_EQ(v.GetAnnotations().BookmarkCount(), 0);
    EXPECT_EQ(v.GetAnnotations().NoteCount(), 0);
    EXPECT_EQ(v.CurrentPage(), 0);
    EXPECT_EQ(v.CurrentOffset(), 0u);
    PaginateAll();
    ASSERT_TRUE(v.GetPagination().IsComplete());
    const u32 pages = v.GetPagination().TotalPages();
    EXPECT_EQ(v.GetPagination().PageStart(pages - 1) < 20000, true);
    v.GoToPage(3, BookView::ShowNow::Yes);
    Command(v, CmdToggleBookmark);
    CloseWindow();

    BookView& again = Open(book);
    Pump();
    EXPECT_EQ(again.GetAnnotations().BookmarkCount(), 1) << "the new book keeps its own record";
    EXPECT_EQ(again.CurrentPage(), 3);
    EXPECT_TRUE(again.GetPagination().IsComplete()) << "its page table is its own";
    EXPECT_FALSE(Beside(sidecar, u".2.bad").Exists());
}

}  // namespace
