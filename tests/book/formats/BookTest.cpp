/*
 * Opens small books written to disk for the purpose and checks what Book and the Doc decoder
 * answer for good, broken and foreign files. A test typically builds the bytes from a source text,
 * has OpenDoc or OpenBook save and open them, and compares the answers with that same text, one
 * byte standing for one unit and one position. Tests that need the decoder's own methods construct
 * it directly on a Book and a File.
 */
#include "book/formats/Book.h"

#include "book/formats/BookInfo.h"
#include "book/formats/DocBookDecoder.h"
#include "book/formats/TextRun.h"
#include "book/layout/BookImages.h"
#include "foundation/ByteArray.h"
#include "foundation/String.h"
#include "tests/book/formats/BookFiles.h"
#include "tools/bookwriter/ProseText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string Units(const String& s)
{
    return std::u16string(s.Data(), s.Length());
}

std::u16string Wide(const std::string& narrow)
{
    return std::u16string(narrow.begin(), narrow.end());
}

std::unique_ptr<Book> OpenBook(const Bytes& bytes, const char* tag = "book")
{
    std::unique_ptr<File> file = SaveTestBook(bytes, tag);
    return std::unique_ptr<Book>(new Book(*file));
}

// The tag names the file: books open at the same time need tags of their own, since
// Windows does not let an open book be written over.
std::unique_ptr<Book> OpenDoc(const std::string& text, u16 compression = 2, const char* name = "Doc Book",
                              const char* tag = "doc")
{
    DocBookSource source;
    source.text = text;
    source.compression = compression;
    source.databaseName = name;
    return OpenBook(WriteDocBook(source), tag);
}

// Reads up to the terminating zero instead of using the array's count, so ParagraphText has to end
// its text with a zero unit even when it covers nothing. The covered count is in source positions.
std::u16string Paragraph(Book& book, u32 position, u32* covered)
{
    ByteArray text;
    *covered = book.ParagraphText(position, text);
    return std::u16string(reinterpret_cast<const UniChar*>(text.Data()));
}

// The answers of a book without a decoder: each query gives its empty value. Chapter still writes
// its position, 0xFFFFFFFF for no chapter, and ChapterAtPosition gives -1, where an open Doc book
// without chapters gives 0.
void ExpectNeutral(Book& book)
{
    EXPECT_EQ(book.NewBookInfo(), nullptr);
    EXPECT_EQ(book.TextLength(), 0u);
    EXPECT_EQ(book.ChapterCount(), 0);
    EXPECT_EQ(book.ChapterAtPosition(10), -1);
    EXPECT_EQ(book.IndexCount(), 0);
    EXPECT_EQ(book.BookIdentity(), 0u);
    EXPECT_EQ(book.ImageByName("cover.png"), nullptr);
    EXPECT_EQ(book.LinkAt(0), nullptr);
    ByteArray text;
    EXPECT_EQ(book.ParagraphText(0, text), 0u);
    u32 position = 0;
    String title;
    EXPECT_FALSE(book.Chapter(0, &position, title));
    EXPECT_EQ(position, 0xFFFFFFFFu);
    String word(u"word");
    int index = 5;
    EXPECT_EQ(book.FindWord(word, &index), -1);
}

// The same Doc records go into each file, so only type and creator can decide, and both have to
// match.
TEST(BookTest, PicksTheDecoderByTypeAndCreator)
{
    DocBookSource doc;
    doc.text = "Plain text.\n";
    struct Case {
        const char* name;
        u32 type;
        u32 creator;
        int status;
    } cases[] = {
        {"Doc book", kTypeDocBook, kCreatorDocBook, kBookStatusOk},
        {"Doc type, other creator", kTypeDocBook, FourCC('R', 'E', 'A', 'D'), kBookStatusNoDecoder},
        {"e-book type, Doc creator", kTypeEBook, kCreatorDocBook, kBookStatusNoDecoder},
        {"reference type, Doc creator", kTypeReferenceBook, kCreatorDocBook, kBookStatusNoDecoder},
        {"unknown kind", FourCC('D', 'A', 'T', 'A'), FourCC('a', 'b', 'c', 'd'), kBookStatusNoDecoder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Book> book = OpenBook(BuildZdb("Kinds", c.type, c.creator, DocBookRecords(doc)));
        EXPECT_EQ(book->Status(), c.status);
        if (c.status == kBookStatusNoDecoder)
            ExpectNeutral(*book);
    }
}

TEST(BookTest, FilesThatAreNoDatabaseHaveNoDecoder)
{
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"shorter than a header", {'T', 'E', 'X', 't'}},
        {"text", Bytes(200, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Book> book = OpenBook(c.bytes);
        EXPECT_EQ(book->Status(), kBookStatusNoDecoder);
        ExpectNeutral(*book);
    }
    std::unique_ptr<File> folder = TestBookFolder();
    File missing(*folder, String(u"no such book.zdb"));
    Book book(missing);
    EXPECT_EQ(book.Status(), kBookStatusNoDecoder);
    String name;
    EXPECT_EQ(Units(book.FileName(name)), u"no such book.zdb");
}

// FromText may end without a decoder, so the neutral answers are checked only for that status.
// FileName must replace the old string in both cases, since a book made from text has no file name
// to give.
TEST(BookTest, TextBuiltBookWithoutItsDecoderAnswersNeutrally)
{
    std::unique_ptr<Book> book(Book::FromText(String(u"\\bHello\\b")));
    String name(u"old");
    EXPECT_EQ(Units(book->FileName(name)), u"");
    if (book->Status() == kBookStatusNoDecoder)
        ExpectNeutral(*book);
}

TEST(BookTest, DocBookReadsTheSameTextStoredPlainOrCompressed)
{
    const std::string text = ProseText(20000, 11);
    for (u16 compression : {u16(1), u16(2), u16(7)}) {
        SCOPED_TRACE(compression);
        std::unique_ptr<Book> book = OpenDoc(text, compression);
        ASSERT_EQ(book->Status(), kBookStatusOk);
        EXPECT_EQ(book->TextLength(), text.size());
        String range;
        book->PlainTextRange(0, u32(text.size()), range);
        EXPECT_TRUE(Units(range) == Wide(text));
        // Ranges are half-open and cut at the end of the text: 4000 to 4100 gives 100 units, 100
        // to 50 gives none, and a range from 5 before the end to 100 past it gives the last 5.
        book->PlainTextRange(4000, 4100, range);
        EXPECT_EQ(Units(range), Wide(text.substr(4000, 100)));
        book->PlainTextRange(100, 50, range);
        EXPECT_EQ(Units(range), u"");
        book->PlainTextRange(u32(text.size()) - 5, u32(text.size()) + 100, range);
        EXPECT_EQ(Units(range), Wide(text.substr(text.size() - 5)));
    }
}

TEST(BookTest, DocBookHasTitleButNoChaptersImagesOrIndex)
{
    std::unique_ptr<Book> book = OpenDoc("Some text.\n", 2, "Moby Doc");
    ASSERT_EQ(book->Status(), kBookStatusOk);
    std::unique_ptr<BookInfo> info(book->NewBookInfo());
    ASSERT_NE(info, nullptr);
    String field;
    EXPECT_EQ(Units(info->GetTitle(field)), u"Moby Doc");
    EXPECT_EQ(Units(info->GetAuthor(field)), u"");
    EXPECT_EQ(book->ChapterCount(), 0);
    EXPECT_EQ(book->ChapterAtPosition(5), 0);
    u32 position = 0;
    String title;
    EXPECT_FALSE(book->Chapter(0, &position, title));
    EXPECT_EQ(position, 0xFFFFFFFFu);
    EXPECT_FALSE(book->IsReferenceBook());
    EXPECT_EQ(book->BookIdentity(), 0u);
    EXPECT_EQ(book->ImageByName("cover.png"), nullptr);
    EXPECT_EQ(book->LinkAt(3), nullptr);
    String name;
    EXPECT_EQ(Units(book->FileName(name)), u"BookTest.DocBookHasTitleButNoChaptersImagesOrIndex-doc.zdb");
}

TEST(BookTest, IncompleteDocBookGivesStatus14AndNoChapterAnswers)
{
    Bytes bytes = WriteDocBook(DocBookSource{"Cut", ProseText(9000, 3), 4096, 2});
    // Cutting the tail leaves type and creator readable, so the Doc decoder is still chosen and
    // reports the loss as incomplete.
    bytes.resize(bytes.size() - 3000);
    std::unique_ptr<Book> cut = OpenBook(bytes, "cut");
    EXPECT_EQ(cut->Status(), kBookStatusIncomplete);
    EXPECT_EQ(cut->ChapterCount(), 0);
    EXPECT_EQ(cut->ChapterAtPosition(0), -1);

    Bytes noRecords = BuildZdb("Empty", kTypeDocBook, kCreatorDocBook, {});
    std::unique_ptr<Book> empty = OpenBook(noRecords, "empty");
    EXPECT_EQ(empty->Status(), kBookStatusIncomplete);
    EXPECT_EQ(empty->TextLength(), 0u);
}

TEST(BookTest, DocBookReadFailureTurnsTheStatusTo11AndStaysThere)
{
    DocBookSource source{"Bad", ProseText(9000, 4), 4096, 2};
    std::vector<ZdbRecord> records = DocBookRecords(source);
    // Record 0 holds no text, so this is the second text record, which starts at position 4096.
    // The two extra bytes keep it from being read, while opening the book and reading the first
    // record still work.
    records[2].bytes.insert(records[2].bytes.begin(), {0x80, 0x08});
    std::unique_ptr<Book> book = OpenBook(BuildZdb("Bad", kTypeDocBook, kCreatorDocBook, records));
    ASSERT_EQ(book->Status(), kBookStatusOk);
    String range;
    book->PlainTextRange(10, 20, range);
    EXPECT_EQ(book->Status(), kBookStatusOk);
    // The range crosses position 4096 into the spoilt record. Nothing is returned, not even the 96
    // units from 4000 that the first record holds, and the status changes.
    book->PlainTextRange(4000, 4200, range);
    EXPECT_EQ(Units(range), u"");
    EXPECT_EQ(book->Status(), kBookStatusReadError);
    // A later read that succeeds returns its text but does not reset the status, so the status
    // tells that some read failed, not that the last one did.
    book->PlainTextRange(10, 20, range);
    EXPECT_EQ(Units(range), Wide(source.text.substr(10, 10)));
    EXPECT_EQ(book->Status(), kBookStatusReadError);
    EXPECT_EQ(book->ChapterCount(), 0);
}

// A paragraph ends after the first line feed past its start and the line feeds that follow
// directly: Hello and three line feeds cover 5 + 3 = 8 positions. A line feed at the start
// position does not end it. Reading begins exactly at the position asked for, without going back
// to the start of the paragraph.
TEST(BookTest, DocParagraphsEndAfterTheirLineFeeds)
{
    struct Case {
        const char* name;
        std::string text;
        u32 position;
        u32 covered;
        std::u16string paragraph;
    } cases[] = {
        {"letters, three line feeds, a word", "Hello\n\n\nworld", 0, 8, u"Hello\n\n\n"},
        {"the next paragraph", "Hello\n\n\nworld", 8, 5, u"world"},
        {"a line feed at the start belongs to it", "\nab\ncd", 0, 4, u"\nab\n"},
        {"CR LF", "one\r\ntwo", 0, 5, u"one\r\n"},
        {"from the middle", "abc\ndef\n", 5, 3, u"ef\n"},
        {"at the end", "abc", 3, 0, u""},
        {"past the end", "abc", 30, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Book> book = OpenDoc(c.text);
        u32 covered = 0;
        EXPECT_EQ(Paragraph(*book, c.position, &covered), c.paragraph);
        EXPECT_EQ(covered, c.covered);
    }
}

// Paragraphs that leave the record they begin in, and line feeds that run on
// into the next record, split exactly where the line feeds say.
TEST(BookTest, DocParagraphsAcrossRecordsSplitAtTheirLineFeeds)
{
    std::string text;
    // Odd lengths get one line feed and even ones three. The first two pieces take 4094 and 2
    // positions, so the second paragraph ends exactly at 4096, the record size other tests pass;
    // the third runs from there to 9099 and passes 8192.
    for (std::size_t length : {4093u, 1u, 5000u, 300u, 4095u, 2u, 7000u}) {
        std::string piece = ProseText(length * 2, u32(length)).substr(0, length);
        for (char& c : piece) {
            if (c == '\n')
                c = ' ';
        }
        text += piece + (length % 2 ? "\n" : "\n\n\n");
    }
    text += "tail";
    for (u16 compression : {u16(1), u16(2)}) {
        SCOPED_TRACE(compression);
        std::unique_ptr<Book> book = OpenDoc(text, compression);
        ASSERT_EQ(book->TextLength(), text.size());
        u32 position = 0;
        while (position < text.size()) {
            // Works out the expected end from the source text alone. The search starts one past
            // position because a leading line feed belongs to the paragraph, then skips the run of
            // line feeds; finding nothing in either step means the end of the text.
            std::size_t end = text.find('\n', position + 1);
            end = end == std::string::npos ? text.size() : text.find_first_not_of('\n', end);
            end = end == std::string::npos ? text.size() : end;
            u32 covered = 0;
            ASSERT_EQ(Paragraph(*book, position, &covered), Wide(text.substr(position, end - position)))
                << "at " << position;
            ASSERT_EQ(covered, end - position);
            // From inside the paragraph too.
            if (end - position > 2) {
                // A letter with its line feed, two units, is left out: read from the line feed it
                // would take in the next paragraph, because a leading line feed does not end one.
                ASSERT_EQ(Paragraph(*book, position + 1, &covered), Wide(text.substr(position + 1, end - position - 1)));
            }
            position = u32(end);
        }
        EXPECT_EQ(book->Status(), kBookStatusOk);
    }
}

TEST(BookTest, DocParagraphsOfOneHugeLineComeInBoundedPieces)
{
    std::string text = ProseText(100000, 12);
    for (char& c : text) {
        if (c == '\n')
            c = ' ';
    }
    text += "\n\nEnd";
    std::unique_ptr<Book> book = OpenDoc(text);
    std::u16string joined;
    u32 position = 0;
    int pieces = 0;
    while (position < book->TextLength()) {
        u32 covered = 0;
        std::u16string piece = Paragraph(*book, position, &covered);
        // Zero covered would leave position where it is, and the loop would not end.
        ASSERT_GT(covered, 0u);
        ASSERT_LE(covered, DocBookDecoder::kParagraphLimit + 2);
        EXPECT_EQ(piece.size(), covered);
        if (position + covered < 100000) {
            EXPECT_EQ(piece.back(), u' ') << "a piece ends after a space, not inside a word";
        }
        joined += piece;
        position += covered;
        ++pieces;
    }
    EXPECT_TRUE(joined == Wide(text));
    EXPECT_GE(pieces, 7);
}

// The list's first run serves as the template: its source position and style survive, while
// offset, length, page break and image are set anew and the second run is dropped. The return
// value counts removed units: 5 go in, the carriage return and line feed go, 3 are left.
TEST(BookTest, DocParseMarkupDropsLineEndsAndKeepsTheTemplate)
{
    std::unique_ptr<Book> book = OpenDoc("x");
    ByteArray runs;
    runs.SetElementSize(sizeof(TextRun));
    TextRun first;
    first.outputOffset = 3;
    first.sourcePosition = 120;
    first.style = 0x11;
    first.pageBreak = 1;
    runs.Append(&first);
    runs.Append(&first);
    std::u16string text = u"one\r\n";
    EXPECT_EQ(book->ParseMarkup(runs, &text[0], u32(text.size())), 2);
    // ParseMarkup shortens the text in place and ends it with a zero unit; the string object keeps
    // its size of 5, so it is read only up to the zero.
    EXPECT_EQ(std::u16string(text.c_str()), u"one");
    ASSERT_EQ(runs.Count(), 1u);
    TextRun run;
    runs.Get(0, &run);
    EXPECT_EQ(run.outputOffset, 0u);
    EXPECT_EQ(run.sourcePosition, 120u);
    EXPECT_EQ(run.style, 0x11u);
    EXPECT_EQ(run.length, 3u);
    EXPECT_EQ(run.pageBreak, 0);
    EXPECT_EQ(run.image, nullptr);

    ByteArray empty;
    std::u16string plain = u"a\nb\rc";
    EXPECT_EQ(book->ParseMarkup(empty, &plain[0], u32(plain.size())), 2);
    ASSERT_EQ(empty.Count(), 1u);
    empty.Get(0, &run);
    EXPECT_EQ(run.style, kStyleStart);
    EXPECT_EQ(run.length, 3u);
}

// Long paragraphs are looked through many units to a step: a line end, a tab
// (which becomes a space, as in the markup books) or an early zero unit is found
// wherever it falls in a step, and another control unit stays.
TEST(BookTest, DocParseMarkupFindsLineEndsAnywhereInALongParagraph)
{
    std::unique_ptr<Book> book = OpenDoc("x");
    struct Case {
        const char* name;
        UniChar unit;
    } units[] = {{"line feed", u'\n'},      {"carriage return", u'\r'}, {"tab", u'\t'},
                 {"vertical tab stays", 11}, {"early zero", 0}};
    for (const Case& c : units) {
        // The offsets lie around multiples of 8 and 32, where a step may begin or end; 99 is the
        // last unit before the closing carriage return and line feed, so three line ends can stand
        // in a row.
        for (u32 at : {0u, 7u, 8u, 31u, 32u, 33u, 70u, 99u}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            std::u16string text(100, u'a');
            text[at] = c.unit;
            text += u"\r\n";
            // A zero unit ends the text, so the closing carriage return and line feed behind it
            // are not counted: a zero at 7 leaves 7 units and 0 removed. At 0 the text is empty,
            // yet one run of length 0 is expected.
            std::u16string expected = c.unit == 0 ? text.substr(0, at) : text.substr(0, 100);
            int removed = c.unit == 0 ? 0 : 2;
            if (c.unit == u'\t')
                expected[at] = u' ';
            // A line end among the letters goes as well: 102 units with one at 7 give 3 removed
            // and 99 left. A tab is replaced one for one, so it changes no count.
            if (c.unit == u'\n' || c.unit == u'\r') {
                expected.erase(at, 1);
                ++removed;
            }
            ByteArray runs;
            const u32 length = u32(text.size());
            EXPECT_EQ(book->ParseMarkup(runs, &text[0], length), removed);
            EXPECT_EQ(std::u16string(text.c_str()), expected);
            TextRun run;
            ASSERT_EQ(runs.Count(), 1u);
            runs.Get(0, &run);
            EXPECT_EQ(run.length, expected.size());
        }
    }
}

// Counts releases of fake image pointers; nothing is ever dereferenced.
class CountingImageHooks final : public BookImageHooks {
public:
    int releases = 0;
    Image* FromBytes(const ByteArray&) override { return nullptr; }
    Image* LoadResource(int) override { return nullptr; }
    void Retain(Image*) override {}
    void Release(Image*) override { ++releases; }
};

TEST(BookTest, DocParseMarkupReleasesTheImagesOfTheListItEmpties)
{
    std::unique_ptr<Book> book = OpenDoc("x");
    CountingImageHooks hooks;
    SetBookImageHooks(&hooks);
    static int fakeImages[2];
    ByteArray runs;
    runs.SetElementSize(sizeof(TextRun));
    TextRun run;
    run.image = reinterpret_cast<Image*>(&fakeImages[0]);
    runs.Append(&run);
    run.image = reinterpret_cast<Image*>(&fakeImages[1]);
    runs.Append(&run);
    std::u16string text = u"plain";
    book->ParseMarkup(runs, &text[0], u32(text.size()));
    // The hooks object is local, so it is unset before it goes out of scope, and before the ASSERT
    // below, which would leave the test early on failure.
    SetBookImageHooks(nullptr);
    EXPECT_EQ(hooks.releases, 2);
    ASSERT_EQ(runs.Count(), 1u);
    runs.Get(0, &run);
    EXPECT_EQ(run.image, nullptr);
}

TEST(BookTest, DocDecoderAnswersWordBoundsAndRecords)
{
    u32 start = 0;
    u32 end = 0;
    std::unique_ptr<File> file = SaveTestBook(WriteDocBook(DocBookSource{"W", "read the book", 4096, 2}), "w");
    Book owner(*file);
    DocBookDecoder decoder(&owner, *file);
    // The bounds take in the blank before the word: the word around position 6 starts at 5, but
    // start is 4, the blank, and end is 8, one past the last letter.
    decoder.WordBounds(6, &start, &end);
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 8u);
    // RecordIndexAt counts text records from 0, ReadTextRecord from 1, so position 6 is in index 0
    // and its record is read as 1, all 13 bytes of it. Asking for record 2 reads nothing and sets
    // the read error.
    EXPECT_EQ(decoder.RecordIndexAt(6), 0);
    EXPECT_EQ(decoder.TextRecordCount(), 1);
    ByteArray bytes;
    EXPECT_EQ(decoder.ReadTextRecord(1, bytes), 13u);
    EXPECT_EQ(decoder.ReadTextRecord(2, bytes), 0u);
    EXPECT_EQ(decoder.Status(), kBookStatusReadError);
}

// Dots and blanks at both ends are dropped, and each separator, reserved character or control
// character becomes one underscore. If nothing is left, the name is Untitled. Device names get an
// underscore in front, whatever their case and even before an extension, but COMPANY, which only
// begins like one, is kept.
TEST(BookTest, ExportNamesAreAlwaysPlainFileNames)
{
    struct Case {
        const char16_t* title;
        const char16_t* name;
    } cases[] = {
        {u"My Book", u"My Book.zok"},
        {u"..\\..\\Windows\\evil", u"_.._Windows_evil.zok"},
        {u"../up", u"_up.zok"},
        {u"C:\\boot", u"C__boot.zok"},
        {u"a/b*c?d\"e<f>g|h", u"a_b_c_d_e_f_g_h.zok"},
        {u"", u"Untitled.zok"},
        {u"...", u"Untitled.zok"},
        {u" trailing. ", u"trailing.zok"},
        {u"CON", u"_CON.zok"},
        {u"nul.txt", u"_nul.txt.zok"},
        {u"Com3", u"_Com3.zok"},
        {u"COMPANY", u"COMPANY.zok"},
        {u"tab\there", u"tab_here.zok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        String name;
        DocBookDecoder::ExportFileName(String(c.title), name);
        EXPECT_EQ(Units(name), std::u16string(c.name));
    }
}

TEST(BookTest, ExportWritesTheWholeTextInsideTheFolder)
{
    const std::string text = ProseText(9000, 13);
    std::unique_ptr<File> file = SaveTestBook(WriteDocBook(DocBookSource{"..\\Escape", text, 4096, 2}), "export");
    std::unique_ptr<File> folder = TestBookFolder();
    File exportFolder(*folder, String(u"exports"));
    exportFolder.CreateFolder();
    File outside(*folder, String(u"Escape.zok"));
    // Used as a path, the title would put the file here, beside the exports folder. One left by an
    // earlier run would fail the check below, so it is deleted first.
    outside.Delete();

    Book owner(*file);
    DocBookDecoder decoder(&owner, *file);
    decoder.ExportMarkup(exportFolder);

    File written(exportFolder, String(u"_Escape.zok"));
    ASSERT_TRUE(written.Exists());
    EXPECT_FALSE(outside.Exists());
    ASSERT_EQ(written.Open(kFileRead), 0);
    ByteArray bytes;
    EXPECT_EQ(written.ReadRest(bytes), 0);
    written.Close();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength()), text);
}

TEST(BookTest, BookInfoCopiesAndClearsItsFields)
{
    BookInfo info(nullptr);
    String author(u"Someone");
    info.SetAuthor(&author);
    info.SetTitle(&author);
    BookInfo copy(nullptr, info);
    // Clearing the original after the copy shows that the copy holds fields of its own. The
    // getters overwrite the string passed in, even for an empty field.
    info.SetAuthor(nullptr);
    String field(u"stale");
    EXPECT_EQ(Units(info.GetAuthor(field)), u"");
    EXPECT_EQ(Units(copy.GetAuthor(field)), u"Someone");
    EXPECT_EQ(Units(copy.GetTitle(field)), u"Someone");
    EXPECT_EQ(Units(copy.GetISBN(field)), u"");
}

}  // namespace

namespace {

struct Parsed {
    std::u16string text;
    std::u16string stripped;  // the text as parsing leaves it
    std::vector<TextRun> runs;
    u32 covered = 0;
};

// With whole given, asks for a head of at most wanted positions and learns whether it got the
// entire paragraph; with null, reads the paragraph and ignores wanted.
Parsed ParseParagraph(Book& book, u32 position, u32 wanted, bool* whole)
{
    Parsed parsed;
    ByteArray text;
    if (whole)
        parsed.covered = book.ParagraphHead(position, wanted, text, *whole);
    else
        parsed.covered = book.ParagraphText(position, text);
    UniChar* units = reinterpret_cast<UniChar*>(text.Data());
    parsed.text.assign(units);
    ByteArray runs;
    PrepareTextRunList(runs);
    TextRun first;
    first.sourcePosition = position;
    runs.Append(&first);
    book.ParseMarkup(runs, units, u32(parsed.text.size()));
    parsed.stripped.assign(units);
    for (u32 i = 0; i < runs.Count(); ++i) {
        TextRun run;
        std::memcpy(&run, runs.At(i), sizeof run);
        // The copies outlive the list that ClearTextRuns empties below, so they must not keep its
        // image pointers.
        run.image = nullptr;
        parsed.runs.push_back(run);
    }
    ClearTextRuns(runs);
    return parsed;
}

// Prose of one paragraph with a quoted command every few words, so that heads are
// cut next to, and never inside, commands.
std::string QuotedCommands(std::size_t length)
{
    std::string out;
    std::size_t words = 0;
    for (char c : ProseText(length, 21)) {
        out += c == '\n' ? ' ' : c;
        // A command follows each fifth blank, by turns w and q. The note of the latter has blanks
        // inside its quotes, so cutting a head after just any blank could split a command.
        if (c == ' ' && ++words % 5 == 0)
            out += words % 10 == 0 ? "\\q=\"a note of some words\"\\q " : "\\w=\"30%\" \\b";
    }
    return out;
}

}  // namespace

// A head is the start of a long paragraph that can be parsed without the rest: its text, stripped
// text and runs must equal the beginning of what the whole paragraph gives. Where no such cut is
// to be had, ParagraphHead returns the whole paragraph and says so through whole. Each book is
// read both ways from the same positions.
TEST(BookTest, ParagraphHeadIsTheStartOfTheParagraphAndParsesAlike)
{
    std::string prose = ProseText(40000, 5);
    for (char& c : prose)
        c = c == '\n' ? ' ' : c;
    const std::string letters(20000, 'x');
    std::string terminated = ProseText(9000, 7);
    for (char& c : terminated)
        c = c == '\n' ? ' ' : c;
    terminated += "\n\nAfter.\n";
    EBookSource markup;
    markup.text = QuotedCommands(40000);
    EBookSource shortParagraphs;
    shortParagraphs.text = ProseText(40000, 9);
    // A carriage return is dropped from text without commands and kept in text
    // with them: a head that holds no command of a paragraph that does would lose
    // it and every position after it would be one off.
    auto withReturns = [](std::string text) {
        bool quoted = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            quoted = text[i] == '"' ? !quoted : quoted;
            if (!quoted && i % 300 == 0 && text[i] >= 'a' && text[i] <= 'z')
                text[i] = '\r';
        }
        return text;
    };
    EBookSource returnsBeforeLateCommand;
    // The bold command starts after 9000 characters. The last position tried is 6000 and a head
    // from there ends by 8048, so no head can reach it, and the whole paragraph must be returned
    // instead.
    returnsBeforeLateCommand.text = withReturns(prose.substr(0, 9000)) + "\\bbold\\b";
    EBookSource returnsAmongCommands;
    returnsAmongCommands.text = withReturns(QuotedCommands(40000));
    struct Case {
        const char* name;
        std::unique_ptr<Book> book;
        bool head;  // a head, rather than the whole paragraph, is expected
    } cases[] = {
        {"Doc book of one paragraph", OpenDoc(prose, 2, "Doc Book", "one"), true},
        {"Doc paragraph ending after the head", OpenDoc(terminated, 2, "Doc Book", "terminated"), true},
        {"Doc paragraph without a blank", OpenDoc(letters, 2, "Doc Book", "letters"), false},
        {"marked-up paragraph with quoted commands", OpenBook(WriteEBook(markup), "markup"), true},
        {"short marked-up paragraphs", OpenBook(WriteEBook(shortParagraphs), "short"), false},
        {"carriage returns, then a command past the head", OpenBook(WriteEBook(returnsBeforeLateCommand), "late"),
         false},
        {"carriage returns among commands", OpenBook(WriteEBook(returnsAmongCommands), "among"), true},
    };
    for (Case& c : cases) {
        ASSERT_EQ(c.book->Status(), 0) << c.name;
        for (u32 position : {0u, 1u, 777u, 3001u, 6000u}) {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(position));
            const u32 wanted = 2048;
            bool whole = false;
            const Parsed head = ParseParagraph(*c.book, position, wanted, &whole);
            const Parsed full = ParseParagraph(*c.book, position, 0, nullptr);
            EXPECT_EQ(!whole, c.head);
            if (whole) {
                EXPECT_EQ(head.covered, full.covered);
                EXPECT_EQ(head.text, full.text);
                continue;
            }
            // A head may fall short of what was asked, but not below half of it: 1024 to 2048
            // positions here.
            EXPECT_GE(head.covered, wanted / 2);
            EXPECT_LE(head.covered, wanted);
            EXPECT_LT(head.covered, full.covered);
            ASSERT_LE(head.text.size(), full.text.size());
            EXPECT_EQ(head.text, full.text.substr(0, head.text.size()));
            ASSERT_LE(head.stripped.size(), full.stripped.size());
            EXPECT_EQ(head.stripped, full.stripped.substr(0, head.stripped.size()));
            ASSERT_FALSE(head.runs.empty());
            ASSERT_LE(head.runs.size(), full.runs.size());
            for (std::size_t r = 0; r < head.runs.size(); ++r) {
                SCOPED_TRACE(r);
                const TextRun& a = head.runs[r];
                const TextRun& b = full.runs[r];
                EXPECT_EQ(a.outputOffset, b.outputOffset);
                EXPECT_EQ(a.sourcePosition, b.sourcePosition);
                EXPECT_EQ(a.style, b.style);
                EXPECT_EQ(a.ruleWidth, b.ruleWidth);
                EXPECT_EQ(a.pageBreak, b.pageBreak);
                // Only the last run of the head may be shorter than its counterpart, since the cut
                // can fall inside it.
                if (r + 1 < head.runs.size())
                    EXPECT_EQ(a.length, b.length);
                else
                    EXPECT_LE(a.length, b.length);
            }
        }
    }
}
