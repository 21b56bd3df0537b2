/*
 * Checks the text file made from a book's notes: its exact bytes, how it replaces an existing
 * file, and the file name proposed for it. The export draws on three sources, which the tests
 * build by hand: a small book with chapters, a page table written straight into a record file, and
 * a store of notes. All of them speak in character offsets, and the regular pages of 100
 * characters make each page label easy to work out. The expected output is spelled out in full, so
 * any change to the format shows up here.
 */
#include "reader/views/NotesExport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "book/layout/PaginationCache.h"
#include "foundation/ByteArray.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "reader/annotations/AnnotationStore.h"
#include "tests/foundation/TestFolder.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

void PutU32(KeyedRecordFile& store, const char* key, u32 v)
{
    // Lowest byte first, whatever the byte order of the machine: 1600, which is 0x640, is stored
    // as 40 06 00 00.
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    store.SetBytes(String(key, kCodePageHandheld), b, 4);
}

// A complete page table of pages every 100 offsets: page n (0-based) starts at
// n * 100.
void PutPages(KeyedRecordFile& store, u32 count)
{
    // Uses the cache's own version constant, so the table stays current when that number changes.
    PutU32(store, "Pagination.Version", PaginationCache::kVersion);
    const u8 complete = 1;
    store.SetBytes(String("Pagination.Complete", kCodePageHandheld), &complete, 1);
    std::vector<u8> data;
    for (u32 n = 0; n < count; ++n) {
        // Each page is a record of two 32-bit numbers, its start offset and 1, again lowest byte
        // first. Sixteen pages make 128 bytes, and the last one starts at 1500.
        for (u32 v : {n * 100, 1u}) {
            for (int i = 0; i < 4; ++i)
                data.push_back(u8(v >> (8 * i)));
        }
    }
    store.SetBytes(String("Pagination.Data", kCodePageHandheld), data.data(), u32(data.size()));
    PutU32(store, "Pagination.TotalPages", count);
    // The length is fixed and does not follow count. It matches the callers, which all ask for 16
    // pages of 100 and use a book text of 1600 characters.
    PutU32(store, "Pagination.BookLength", 1600);
}

std::string BytesOf(const ByteArray& bytes) { return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength()); }

std::string ReadWhole(const File& file)
{
    // Opening changes the File object, so a copy is opened and the caller's stays const.
    File f(file);
    ByteArray bytes;
    if (f.Open(kFileRead) != 0)
        return "(unreadable)";
    f.ReadRest(bytes);
    f.Close();
    return BytesOf(bytes);
}

// Owns everything an export needs. Members are destroyed in reverse order, so the page cache goes
// before the record file it points to, and the folder goes last, after the objects that use files
// in it.
struct ExportFixture {
    ExportFixture() : folder("export")
    {
        EBookSource source;
        source.title = "The Reading Room";
        source.text = std::string(1600, 'x');
        // Offsets 0 to 149 belong to no chapter, 150 to 999 to "One", and 1000 onwards to "Two".
        source.chapters = {{150, "One"}, {1000, "Two"}};
        File bookFile = folder.FileNamed("Room.zdb");
        SaveBookBytes(bookFile, WriteEBook(source));
        book.reset(new Book(bookFile));
        store.reset(new KeyedRecordFile(folder.FileNamed("Room.kz"), FourCC('V', 'k', 'k', 'z'), kKeyedWritable, 0));
        // The table is written before the cache is made over the same store, so the cache finds a
        // complete one.
        PutPages(*store, 16);
        pages.reset(new PaginationCache(store.get()));
        notes.reset(new AnnotationStore(nullptr));
    }
    void Add(u32 start, u32 end, const char16_t* quote, const char16_t* text)
    {
        const String q(quote);
        const String t(text);
        notes->AddNote(start, end, 0, &q, &t);
    }
    TestFolder folder;
    std::unique_ptr<Book> book;
    std::unique_ptr<KeyedRecordFile> store;
    std::unique_ptr<PaginationCache> pages;
    std::unique_ptr<AnnotationStore> notes;
};

const char kDivider[] = "-------------------------------------------\r\n";

}  // namespace

// The whole file, byte for byte: heading, then per note its divider, page label
// and quote, the chapter line when its start lies in a chapter, and its text with
// every line end written CR LF.
TEST(NotesExportTest, WritesTheGoldenFile)
{
    ExportFixture f;
    ASSERT_TRUE(f.folder.IsReady());
    ASSERT_EQ(f.book->Status(), 0);
    ASSERT_TRUE(f.pages->IsComplete());
    // The notes are added out of order on purpose; the export must list them by start offset: 20,
    // 300, 1100, 1150.
    f.Add(1150, 1250, u"\"across two pages\"", u"line one\rline two\r\nline three\nend");
    f.Add(20, 30, u"\"before any chapter\"", u"");
    f.Add(1100, 1199, u"\"ends on its page's last character\"", u"Caf\u00e9 \u4e2d");
    f.Add(300, 300, u"\"a point\"", u"in one");

    ByteArray bytes;
    BuildNotesExport(*f.book, *f.notes, *f.pages, String(u"The Reading Room"), bytes);
    // Page labels are offset / 100 + 1. The note from 1100 to 1199 stays on page 12, while 1150 to
    // 1250 runs on to page 13 and gets "pp.". An empty text still writes its line end. CR, LF and
    // the pair CR LF each become one line end, and a character the code page lacks comes out as
    // "-".
    const std::string golden = std::string(kDivider) +
                               "Notes for: The Reading Room\r\n" + kDivider + "\r\n" +
                               kDivider + "p. 1: \"before any chapter\"\r\n\r\n\r\n" +
                               kDivider + "p. 4: \"a point\"\r\nChapter: One\r\nin one\r\n\r\n" +
                               kDivider + "p. 12: \"ends on its page's last character\"\r\nChapter: Two\r\nCaf\xE9 -\r\n\r\n" +
                               kDivider + "pp. 12-13: \"across two pages\"\r\nChapter: Two\r\n" +
                               "line one\r\nline two\r\nline three\r\nend\r\n\r\n";
    EXPECT_EQ(BytesOf(bytes), golden);

    AnnotationStore none(nullptr);
    // The same array is passed again, still full of the first export. The result must hold only
    // the heading, so old content is replaced and not added to.
    BuildNotesExport(*f.book, none, *f.pages, String(u"T"), bytes);
    EXPECT_EQ(BytesOf(bytes), std::string(kDivider) + "Notes for: T\r\n" + kDivider + "\r\n");
}

// The chapter line names the chapter a note's start lies in, a start on the
// chapter's very first character included; a start before every chapter has none.
TEST(NotesExportTest, ChapterLineIsTheChapterTheStartLiesIn)
{
    TestFolder folder("chapters");
    ASSERT_TRUE(folder.IsReady());
    EBookSource source;
    source.title = "Two Chapters";
    source.text = std::string(1600, 'x');
    // "Second" is a single character long, so offsets 499, 500 and 501 fall in three different
    // chapters and any slip by one at a boundary shows.
    source.chapters = {{0, "Opening"}, {500, "Second"}, {501, "Third"}};
    const File bookFile = folder.FileNamed("Two.zdb");
    SaveBookBytes(bookFile, WriteEBook(source));
    Book book(bookFile);
    ASSERT_EQ(book.Status(), 0);
    KeyedRecordFile store(folder.FileNamed("Two.kz"), FourCC('V', 'k', 'k', 'z'), kKeyedWritable, 0);
    PutPages(store, 16);
    PaginationCache pages(&store);
    struct Case {
        u32 start;
        const char* chapter;  // null: no chapter line
    } cases[] = {
        {0, "Opening"}, {1, "Opening"}, {499, "Opening"}, {500, "Second"}, {501, "Third"}, {1599, "Third"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // A new store for each case keeps the export to one note. Start and end are equal, so the
        // label is a single page: 1599 gives 1599 / 100 + 1 = 16.
        AnnotationStore notes(nullptr);
        const String quote(u"\"q\"");
        const String text(u"t");
        notes.AddNote(c.start, c.start, 0, &quote, &text);
        ByteArray bytes;
        BuildNotesExport(book, notes, pages, String(u"Two Chapters"), bytes);
        const std::string page = "p. " + std::to_string(c.start / 100 + 1) + ": \"q\"\r\n";
        const std::string chapter = c.chapter ? std::string("Chapter: ") + c.chapter + "\r\n" : std::string();
        EXPECT_EQ(BytesOf(bytes), std::string(kDivider) + "Notes for: Two Chapters\r\n" + kDivider + "\r\n" +
                                      kDivider + page + chapter + "t\r\n\r\n");
    }

    // A quote made across a paragraph end by an earlier version stays on its line.
    {
        AnnotationStore notes(nullptr);
        const String quote(u"\"L'arriv\u00e9e\rC'\"");
        const String text(u"one\rtwo");
        notes.AddNote(0, 12, 0, &quote, &text);
        ByteArray bytes;
        BuildNotesExport(book, notes, pages, String(u"T"), bytes);
        // The CR in the quote becomes a space, while the one in the note's text becomes a real
        // line end. The expected literal is split after \xE9 because the "e" that follows would
        // otherwise be read as another hex digit.
        EXPECT_EQ(BytesOf(bytes), std::string(kDivider) + "Notes for: T\r\n" + kDivider + "\r\n" + kDivider +
                                      "p. 1: \"L'arriv\xE9" "e C'\"\r\nChapter: Opening\r\none\r\ntwo\r\n\r\n");
    }

    // Before the first chapter there is none.
    source.chapters = {{150, "Late"}};
    const File lateFile = folder.FileNamed("Late.zdb");
    SaveBookBytes(lateFile, WriteEBook(source));
    Book late(lateFile);
    for (u32 start : {0u, 149u}) {
        SCOPED_TRACE(start);
        AnnotationStore notes(nullptr);
        // Also shows that a note with neither quote nor text can be exported. 149 is the last
        // offset before the chapter at 150. The page cache of the first book is reused, which
        // works because both texts have the same length.
        notes.AddNote(start, start, 0, nullptr, nullptr);
        ByteArray bytes;
        BuildNotesExport(late, notes, pages, String(u"T"), bytes);
        EXPECT_EQ(BytesOf(bytes).find("Chapter:"), std::string::npos);
    }
}

// An existing file is replaced by a complete new one, and stays as it was when the
// new one cannot be written; no temporary file is left behind either way.
TEST(NotesExportTest, ReplacesTheFileOnlyWithACompleteOne)
{
    TestFolder folder("replace");
    ASSERT_TRUE(folder.IsReady());
    const File target = folder.FileNamed("Room.txt");
    ByteArray old;
    // The old content is 35 bytes and the new one 3, so writing over the file without cutting it
    // off would leave a tail that the comparison below catches.
    old.AppendBytes("old notes, longer than the new ones", 35);
    ASSERT_EQ(WriteFileReplacing(target, old), 0);
    ByteArray fresh;
    fresh.AppendBytes("new", 3);
    EXPECT_EQ(WriteFileReplacing(target, fresh), 0);
    EXPECT_EQ(ReadWhole(target), "new");
    EXPECT_FALSE(folder.FileNamed("Room.txt.tmp").Exists());

    // A folder in the temporary file's place: the write fails, the old file stays.
    File blocker = folder.FileNamed("Room.txt.tmp");
    ASSERT_EQ(blocker.CreateFolder(), 0);
    EXPECT_NE(WriteFileReplacing(target, old), 0);
    EXPECT_EQ(ReadWhole(target), "new");

    // A folder where the file should go.
    File folderTarget = folder.FileNamed("Notes");
    ASSERT_EQ(folderTarget.CreateFolder(), 0);
    // The folder made at "Room.txt.tmp" is still there but plays no part here: the failure must
    // come from the target itself being a folder.
    EXPECT_NE(WriteFileReplacing(folderTarget, fresh), 0);
}

TEST(NotesExportTest, ProposesTheBookNameWithTxt)
{
    // Only the part after the last dot is replaced, so "a.b.zdb" keeps its "a.b". A dot at the
    // very start does not begin an extension, which is why ".zdb" gets ".txt" added, and an empty
    // name gives just ".txt".
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Novel.zdb", u"Novel.txt"}, {u"a.b.zdb", u"a.b.txt"}, {u"Novel", u"Novel.txt"},
        {u"Book.z", u"Book.txt"},     {u".zdb", u".zdb.txt"},   {u"", u".txt"},
    };
    for (const auto& c : cases) {
        String name;
        NotesFileNameFor(String(c.first), name);
        EXPECT_EQ(std::u16string(name.Data(), name.Length()), std::u16string(c.second))
            << std::string(String(c.first).NarrowText(kCodePageHandheld));
    }
}
