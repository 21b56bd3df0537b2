/*
 * Tests the Book facade over its two kinds of source: database files written from an EBookSource
 * or ReferenceBookSource, and plain strings passed to FromText. Positions are byte offsets into
 * the source text, markup commands included, so the expected values come from searching that text.
 * Paragraphs are read by asking at a position and moving on by the number of bytes covered.
 * Several tests run the same text through both kinds of source, or through several record sizes,
 * and demand the same answers. Pictures go through process-wide hooks, which a fake replaces to
 * count references.
 */
#include "book/formats/Book.h"

#include "book/formats/BookInfo.h"
#include "book/formats/BookLink.h"
#include "book/formats/MarkupBookDecoder.h"
#include "book/layout/BookImages.h"
#include "book/layout/TextRun.h"
#include "foundation/ByteArray.h"
#include "foundation/String.h"
#include "tests/book/formats/BookFiles.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stand-in pictures: each decode gives a new token labelled with the first bytes
// of the picture, and the references of every token are counted.
class FakeImages : public BookImageHooks {
public:
    // The object installs itself as the hooks in use and takes itself out again when it dies. A
    // test must declare it before its books and links, so that it is destroyed after them and
    // still receives their last releases.
    FakeImages() { SetBookImageHooks(this); }
    ~FakeImages() override { SetBookImageHooks(nullptr); }

    // The token is the address of a char in m_tokens and serves only as an identity; nothing may
    // look inside it as an Image. The caller gets the one reference counted here. There are 64
    // tokens, so a 65th picture would take over the first one's label and count. An empty picture
    // gives null but still counts as a decode.
    Image* FromBytes(const ByteArray& bytes) override
    {
        ++decodes;
        if (bytes.ByteLength() == 0)
            return nullptr;
        Image* image = reinterpret_cast<Image*>(&m_tokens[m_used++ % sizeof m_tokens]);
        labels[image] = std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.ByteLength());
        references[image] = 1;
        return image;
    }
    Image* LoadResource(int) override { return nullptr; }
    void Retain(Image* image) override { ++references[image]; }
    void Release(Image* image) override { --references[image]; }

    // Adds up references, not pictures: a picture held by the cache and two callers counts 3. Zero
    // at the end of a test means that the holders gave back what they took.
    int Live() const
    {
        int live = 0;
        for (const auto& entry : references)
            live += entry.second;
        return live;
    }

    int decodes = 0;
    std::map<Image*, std::string> labels;
    std::map<Image*, int> references;

private:
    char m_tokens[64] = {};
    int m_used = 0;
};

// Text and Narrow convert with the same code page in opposite directions, so a byte such as 0xE6
// in a headword survives the round trip and can be compared as a narrow string.
std::string Narrow(const String& text)
{
    return text.NarrowText(kCodePageHandheld);
}

String Text(const std::string& narrow)
{
    return String(narrow.c_str(), kCodePageHandheld);
}

std::unique_ptr<Book> Open(const Bytes& bytes, const char* tag = "book")
{
    std::unique_ptr<File> file = SaveTestBook(bytes, tag);
    return std::unique_ptr<Book>(new Book(*file));
}

// ParagraphText fills the array with UniChar units ending in a zero, which String needs to find
// the end. The number of source bytes comes back separately, since covered 0 is how the end of the
// text or a failed read shows.
std::string Paragraph(Book& book, u32 position, u32* covered)
{
    ByteArray text;
    *covered = book.ParagraphText(position, text);
    return Narrow(String(reinterpret_cast<const UniChar*>(text.Data())));
}

// The bytes need not be a real picture, because FakeImages only keeps them as a label. The type
// stays at its default, which the book accepts as PNG.
WriterImage Picture(const std::string& name, const std::string& bytes)
{
    WriterImage image;
    image.name = name;
    image.width = 10;
    image.height = 10;
    image.bytes.assign(bytes.begin(), bytes.end());
    return image;
}

TEST(MarkupBookDecoderTest, OpensWithStatusAndInformation)
{
    EBookSource source;
    source.text = "Some text.\n";
    source.title = "The Title";
    source.author = "An Author";
    source.isbn = "123";
    std::unique_ptr<Book> book = Open(WriteEBook(source));
    ASSERT_EQ(kBookStatusOk, book->Status());
    EXPECT_FALSE(book->IsReferenceBook());
    EXPECT_EQ(source.text.size(), book->TextLength());
    std::unique_ptr<BookInfo> info(book->NewBookInfo());
    ASSERT_TRUE(info);
    String field;
    EXPECT_EQ("The Title", Narrow(info->GetTitle(field)));
    EXPECT_EQ("An Author", Narrow(info->GetAuthor(field)));
    EXPECT_EQ("123", Narrow(info->GetISBN(field)));
    EXPECT_EQ("", Narrow(info->GetPublisher(field)));

    // The ZDB header's record count and the offset of the last record.
    auto lastRecordOffset = [](const Bytes& bytes) {
        const std::size_t count = (bytes[76] << 8) | bytes[77];
        const std::size_t at = 78 + 8 * (count - 1);
        return (std::size_t(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    struct Broken {
        const char* name;
        Bytes bytes;
        int status;
    };
    std::vector<ZdbRecord> records = EBookRecords(source);
    records[0].bytes[1] = 7;  // header version 7 is none of the known ones
    Bytes cut = WriteEBook(source);
    // Ending the file one byte before the last record starts leaves the header and the record list
    // whole, so the book is recognised but reported as incomplete.
    cut.resize(lastRecordOffset(cut) - 1);
    const Broken broken[] = {
        {"unknown version", BuildZdb("Book", kTypeEBook, kCreatorEBook, records), kBookStatusBadVersion},
        {"file ends before its last record", cut, kBookStatusIncomplete},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        // The first book is still open here, so the broken ones are saved under other tags.
        std::unique_ptr<Book> bad = Open(b.bytes, b.status == kBookStatusIncomplete ? "cut" : "version");
        EXPECT_EQ(b.status, bad->Status());
        // With no text stream every text query answers its neutral value.
        EXPECT_EQ(0u, bad->TextLength());
        EXPECT_EQ(0, bad->ChapterCount());
        // Starting from 1 shows that the 0 is really written by the call.
        u32 covered = 1;
        EXPECT_EQ("", Paragraph(*bad, 0, &covered));
        EXPECT_EQ(0u, covered);
        EXPECT_EQ(nullptr, bad->LinkAt(3));
        String plain;
        bad->PlainTextRange(0, 5, plain);
        EXPECT_TRUE(plain.IsEmpty());
    }
}

// The versions cover both ways of storing a chapter's position: through the position table in 3
// and 5, and as a plain u32 in 10.
TEST(MarkupBookDecoderTest, ChapterAtPosition)
{
    for (u16 version : {u16(3), u16(5), u16(10)}) {
        SCOPED_TRACE(version);
        EBookSource source;
        source.version = version;
        source.text = std::string(400, 'x');
        source.chapters = {{0, "One"}, {100, "Two"}, {300, "Three"}};
        std::unique_ptr<Book> book = Open(WriteEBook(source));
        ASSERT_EQ(kBookStatusOk, book->Status());
        ASSERT_EQ(3, book->ChapterCount());
        u32 position = 0;
        String title;
        EXPECT_TRUE(book->Chapter(2, &position, title));
        EXPECT_EQ(300u, position);
        EXPECT_EQ("Three", Narrow(title));
        EXPECT_FALSE(book->Chapter(3, &position, title));

        // The answer is the last chapter that starts before the position, not at it: 100 is where
        // "Two" begins and still gives chapter 0, while 101 gives 1. At position 0 no chapter
        // starts earlier, hence -1. A position past the end of the text gives the last chapter.
        const std::pair<u32, int> cases[] = {{0, -1}, {1, 0}, {100, 0}, {101, 1}, {300, 1}, {301, 2}, {5000, 2}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.first);
            EXPECT_EQ(c.second, book->ChapterAtPosition(c.first));
        }
    }
}

TEST(MarkupBookDecoderTest, OldLayoutChapterTakesTheLaterOfItsTwoPositions)
{
    EBookSource source;
    source.version = 4;
    source.recordSize = 1024;
    source.text = std::string(6000, 'x');
    WriterChapter chapter;
    // In the old layouts a chapter record holds two indexes into the position table. In records of
    // 1024 bytes, 5000 is offset 904 and 4990 is offset 894 of the same record. The larger one is
    // stored first here, so a decoder that simply took the second would answer 4990.
    chapter.position = 5000;
    chapter.secondPosition = 4990;
    chapter.title = "Late";
    source.chapters = {chapter};
    std::unique_ptr<Book> book = Open(WriteEBook(source));
    u32 position = 0;
    String title;
    ASSERT_TRUE(book->Chapter(0, &position, title));
    EXPECT_EQ(5000u, position);
    EXPECT_EQ("Late", Narrow(title));
}

TEST(MarkupBookDecoderTest, UnreadableChapterRecordSetsTheReadError)
{
    EBookSource source;
    source.text = std::string(400, 'x');
    source.chapters = {{0, "One"}, {100, "Two"}};
    std::vector<ZdbRecord> records = EBookRecords(source);
    // Claim a third chapter whose record would lie past the database.
    records[0].bytes[14] = 0;
    // Bytes 14 and 15 are the chapter count, and bytes 32 and 33 the number of the first chapter
    // record. With the base two short of the record count, chapters 0 and 1 fall on the last two
    // records and chapter 2 on the first number past the end.
    records[0].bytes[15] = 3;
    records[0].bytes[32] = 0;
    records[0].bytes[33] = u8(records.size() - 2);
    std::unique_ptr<Book> book = Open(BuildZdb("Book", kTypeEBook, kCreatorEBook, records));
    // The book opens without error because the chapters are read only when they are first asked
    // for. The order of the checks matters: the first ChapterCount runs into the failure and still
    // answers 2, and after it the status has changed, so the same call answers 0.
    ASSERT_EQ(kBookStatusOk, book->Status());
    // The chapters read before the failure stay; the facade answers 0 from then on.
    EXPECT_EQ(2, book->ChapterCount());
    EXPECT_EQ(kBookStatusReadError, book->Status());
    EXPECT_EQ(0, book->ChapterCount());
    EXPECT_EQ(-1, book->ChapterAtPosition(50));
}

// Keeps the source text beside the book, so that a test can name a place by the words there and
// pass their offset to LinkAt.
struct LinkBook {
    std::string text;
    std::unique_ptr<Book> book;
    u32 At(const char* marker) const { return u32(text.find(marker)); }
};

// The commands here are q for a hyperlink, Fn for a footnote, Sd for a sidebar and m for a
// picture, each with its target in quotes. The markers are chosen so that a search finds the right
// place: "INTRO" in capitals occurs only in the last line, although two links name the same anchor
// in other spellings. The anchor "self" points at the word inside its own link, and no picture is
// called "gone".
LinkBook MakeLinkBook()
{
    LinkBook made;
    made.text = "Start \\q=\"#intro\"first\\q and \\q=\"#Intro\"second\\q and \\q=\"#Capital\"third\\q.\n"
                "Note\\Fn=\"fn1\"*\\Fn and \\Fn=\"FN1\"*\\Fn here.\n"
                "Side \\Sd=\"sb1\"box\\Sd here.\n"
                "Picture \\m=\"pic\" and \\m=\"gone\" here.\n"
                "SELF \\q=\"#self\"loop\\q end\n"
                "INTRO is here.\n";
    EBookSource source;
    source.text = made.text;
    source.recordSize = 64;  // commands and their names cross record boundaries
    source.anchors = {{u32(made.text.find("INTRO")), "intro"},
                      {u32(made.text.find("loop")), "self"},
                      {0, "Capital"}};
    source.footnotes = {{"fn1", "The footnote."}};
    source.sidebars = {{"sb1", "The sidebar."}};
    source.images = {Picture("PIC", "png-bytes")};
    made.book = Open(WriteEBook(source), "links");
    return made;
}

TEST(MarkupBookDecoderTest, LinkAtEveryKind)
{
    FakeImages images;
    LinkBook links = MakeLinkBook();
    Book& book = *links.book;
    ASSERT_EQ(kBookStatusOk, book.Status());
    struct Case {
        const char* name;
        u32 position;
        int kind;  // -1: no link
        const char* title;
        const char* text;
        u32 target;
    };
    // The hyperlinks "#intro" and "#Intro" must both lead here, since the name in a link is
    // lowered before the anchor is looked up. Anchor names are compared as stored, so the link to
    // "Capital" looks for "capital" and finds nothing.
    const u32 intro = links.At("INTRO");
    const Case cases[] = {
        {"hyperlink", links.At("first"), BookLink::kHyperlink, "hyperlink", nullptr, intro},
        {"hyperlink inside its text", links.At("first") + 3, BookLink::kHyperlink, "hyperlink", nullptr, intro},
        {"link names are lowered", links.At("second"), BookLink::kHyperlink, "hyperlink", nullptr, intro},
        {"an anchor stored with a capital is never found", links.At("third"), -1, nullptr, nullptr, 0},
        {"footnote", links.At("*"), BookLink::kFootnote, "Footnote", "The footnote.", 0},
        {"footnote names are lowered", u32(links.text.find("*", links.At("*") + 1)), BookLink::kFootnote,
         "Footnote", "The footnote.", 0},
        {"sidebar", links.At("box"), BookLink::kSidebar, "Sidebar", "The sidebar.", 0},
        {"image at its name", links.At("\\m=\"pic") + 4, BookLink::kImage, "image", nullptr, 0},
        {"missing image", links.At("\\m=\"gone") + 4, -1, nullptr, nullptr, 0},
        {"link to itself", links.At("loop"), -1, nullptr, nullptr, 0},
        {"no command before", 3, -1, nullptr, nullptr, 0},
        {"position 0", 0, -1, nullptr, nullptr, 0},
        {"past the end", u32(links.text.size()) + 10, -1, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link belongs to the caller and holds its own reference to a picture. It goes away at
        // the end of each round, so by the time the book is reset only the cache can still hold
        // one.
        std::unique_ptr<BookLink> link(book.LinkAt(c.position));
        if (c.kind < 0) {
            EXPECT_EQ(nullptr, link);
            continue;
        }
        ASSERT_NE(nullptr, link);
        EXPECT_EQ(c.kind, link->kind);
        ASSERT_TRUE(link->title);
        EXPECT_EQ(c.title, Narrow(*link->title));
        if (c.text) {
            ASSERT_TRUE(link->text);
            EXPECT_EQ(c.text, Narrow(*link->text));
        } else {
            EXPECT_EQ(nullptr, link->text);
        }
        EXPECT_EQ(c.target, link->target);
        // A picture command encloses no text, so its link is asked for at the name in quotes: 4
        // bytes past the backslash is the "p" of "pic".
        if (c.kind == BookLink::kImage) {
            ASSERT_TRUE(link->image);
            EXPECT_EQ("png-bytes", images.labels[link->image]);
        }
    }
    // Missing anchors, missing pictures and positions without a command are ordinary answers and
    // must not turn the book's status into an error.
    EXPECT_EQ(kBookStatusOk, book.Status());
    links.book.reset();
    EXPECT_EQ(0, images.Live()) << "links and the image cache give their references back";
}

TEST(MarkupBookDecoderTest, LinkCommandAtTheStartOfTheText)
{
    EBookSource source;
    source.text = "\\q=\"#end\"go\\q on. END";
    source.anchors = {{u32(source.text.find("END")), "end"}};
    std::unique_ptr<Book> book = Open(WriteEBook(source));
    // Position 8 is the quote that closes the name, and the command it belongs to starts at byte
    // 0. The search for the command has to look at the very first byte of the text as well, or it
    // would find none.
    std::unique_ptr<BookLink> link(book->LinkAt(8));
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(BookLink::kHyperlink, link->kind);
    EXPECT_EQ(source.text.find("END"), link->target);
}

TEST(MarkupBookDecoderTest, ImagesAreDecodedOnceAndShared)
{
    FakeImages images;
    EBookSource source;
    source.text = "x";
    source.images = {Picture("Cover", "cover-bytes"), Picture("Back", "back-bytes"),
                     Picture("Odd", "odd-bytes")};
    source.images[2].type = "GIFf";
    std::unique_ptr<Book> book = Open(WriteEBook(source));
    // The two requests must not decode twice. The cache keeps one picture with its own reference
    // and hands out another to each caller, so asking for "Back" drops the count of the first from
    // 3 to 2 while both callers can still use it. Names match without regard to case.
    Image* first = book->ImageByName("cover");
    Image* second = book->ImageByName("cover");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, images.decodes);
    EXPECT_EQ(3, images.references[first]);  // the cache's and the two callers'
    Image* other = book->ImageByName("Back");
    ASSERT_TRUE(other);
    EXPECT_EQ(2, images.decodes);
    EXPECT_EQ(2, images.references[first]) << "the cache let the old picture go";
    EXPECT_EQ(nullptr, book->ImageByName("Odd")) << "only PNG pictures are shown";
    EXPECT_EQ(nullptr, book->ImageByName("none"));
    // The callers' references have to go back before the book is reset; the reset then returns the
    // one held by the cache, and the sum is 0.
    ReleaseBookImage(first);
    ReleaseBookImage(second);
    ReleaseBookImage(other);
    book.reset();
    EXPECT_EQ(0, images.Live());
}

TEST(MarkupBookDecoderTest, ParsedParagraphsShowTheBooksPictures)
{
    FakeImages images;
    EBookSource source;
    source.text = "See \\m=\"Cover\" and \\m=\"none\".\n";
    source.images = {Picture("cover", "cover-bytes")};
    std::unique_ptr<Book> book = Open(WriteEBook(source));
    ByteArray paragraph;
    ASSERT_EQ(source.text.size(), book->ParagraphText(0, paragraph));
    ByteArray runs;
    // ParseMarkup continues a list that already has a run in it, so the list is prepared and given
    // one default run first.
    PrepareTextRunList(runs);
    TextRun first;
    runs.Append(&first);
    // The array ends in a zero unit that is not part of the text, so the length passed is the
    // number of bytes halved, less one.
    EXPECT_EQ(1, book->ParseMarkup(runs, reinterpret_cast<UniChar*>(paragraph.Data()), paragraph.ByteLength() / 2 - 1));
    std::vector<std::string> pictures;
    for (u32 i = 0; i < runs.Count(); ++i) {
        TextRun run;
        // The list hands out the address of raw stored bytes, so the run is copied into a real
        // TextRun before its fields are read.
        std::memcpy(&run, runs.At(i), sizeof run);
        if (run.image)
            pictures.push_back(images.labels[run.image] + "@" + std::to_string(run.sourcePosition));
    }
    // The first picture command starts at byte 4, after "See ", and the run carries that source
    // position. The command that names a missing picture yields no run with an image.
    EXPECT_EQ(std::vector<std::string>{"cover-bytes@4"}, pictures);
    // The runs hold references to their pictures. Clearing them comes before the final count,
    // which would otherwise stay above 0.
    ClearTextRuns(runs);
    book.reset();
    EXPECT_EQ(0, images.Live());
}

TEST(MarkupBookDecoderTest, TextBuiltBooks)
{
    FakeImages images;
    EBookSource source;
    source.text = "x";
    source.images = {Picture("pic", "pic-bytes")};
    std::unique_ptr<Book> pictures = Open(WriteEBook(source));

    std::unique_ptr<Book> plain(Book::FromText(Text("Hello\n\n\nworld")));
    ASSERT_EQ(kBookStatusOk, plain->Status());
    // The text is 5 + 3 + 5 = 13 bytes. The three line feeds belong to the first paragraph, which
    // therefore covers 8 bytes, and the second starts at 8 and covers the other 5.
    EXPECT_EQ(13u, plain->TextLength());
    EXPECT_EQ(nullptr, plain->LinkAt(0));
    EXPECT_EQ(nullptr, plain->ImageByName("pic"));
    u32 covered = 0;
    EXPECT_EQ("Hello\n\n\n", Paragraph(*plain, 0, &covered));
    EXPECT_EQ(8u, covered);
    EXPECT_EQ("world", Paragraph(*plain, 8, &covered));
    EXPECT_EQ(5u, covered);
    EXPECT_EQ("", Paragraph(*plain, 13, &covered));
    EXPECT_EQ(0u, covered);
    plain->SetAlternativeText(Text("one two three"));
    EXPECT_EQ(13u, plain->TextLength());

    // The text starts inside a picture command, right at the name, and position 0 still gives the
    // link; position 4 lies past the closing quote and gives none. The picture comes from the
    // other book, which is passed as a plain pointer, so that book has to outlive this one. Being
    // declared earlier, it is destroyed later.
    std::unique_ptr<Book> linked(Book::FromTextWithImages(Text("pic\" rest"), pictures.get()));
    std::unique_ptr<BookLink> link(linked->LinkAt(0));
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(BookLink::kImage, link->kind);
    EXPECT_EQ("pic-bytes", images.labels[link->image]);
    EXPECT_EQ(nullptr, linked->LinkAt(4));
}

TEST(MarkupBookDecoderTest, ParagraphsEndAtLineFeedsWhereverTheReadStarts)
{
    // Only a line feed (with the line feeds right after it) or the end of the text
    // ends a paragraph; a carriage return is text. Both decoders split alike, and the
    // database one alike for every record size, so neither the record boundaries nor
    // the stretches a search reads at a time can move a paragraph's end.
    const std::string letters600(600, 'x');
    const std::string letters100(100, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::vector<u32> covered;
    };
    // In "one\rtwo\r\nthree\rtail" the first paragraph takes 4 bytes to the first carriage return,
    // 4 more to the second and the line feed, 9 in all, and the remaining 10 bytes have no line
    // feed. The long cases cover 1 + 1 + 600 + 1 = 603 and 1 + 1 + 100 + 1 = 103 bytes.
    const Case cases[] = {
        {"line feeds", "Hello\n\n\nworld", {8, 5}},
        {"a carriage return and no line feed", "A\rB", {3}},
        {"a carriage return, 600 letters, a line feed", "A\r" + letters600 + "\nend", {603, 3}},
        {"a carriage return, 100 letters, a line feed", "A\r" + letters100 + "\nend", {103, 3}},
        {"a line feed after carriage returns", "one\rtwo\r\nthree\rtail", {9, 10}},
        // A paragraph that starts on a line feed is that line feed (an empty line).
        {"a line feed first", "\nA\nB", {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Book>> books;
        books.emplace_back(Book::FromText(Text(c.text)));
        for (u32 recordSize : {16u, 512u, 4096u}) {
            EBookSource source;
            source.recordSize = recordSize;
            source.text = c.text;
            // A file each: Windows does not let an open book be written over.
            books.push_back(Open(WriteEBook(source), ("records-" + std::to_string(recordSize)).c_str()));
        }
        for (std::size_t b = 0; b < books.size(); ++b) {
            SCOPED_TRACE(b == 0 ? "text-built" : "database");
            std::vector<u32> covered;
            std::string joined;
            // The limit of ten paragraphs and the stop at 0 covered bytes keep a decoder that
            // makes no progress from looping for ever. The joined pieces must give the text again,
            // so a paragraph that lost or repeated a byte would show even with the right lengths.
            for (u32 position = 0; position < c.text.size() && covered.size() < 10;) {
                u32 n = 0;
                joined += Paragraph(*books[b], position, &n);
                if (n == 0)
                    break;
                covered.push_back(n);
                position += n;
            }
            EXPECT_EQ(c.covered, covered);
            EXPECT_EQ(c.text, joined);
            u32 n = 99;
            EXPECT_EQ("", Paragraph(*books[b], u32(c.text.size()), &n));
            EXPECT_EQ(0u, n);
        }
    }
}

// Paragraphs are found where their record lies when they end inside it, and
// copied when they go on into the next record. From any start, and with line feeds
// just before, across and at the end of record ends, both ways must give what the
// text-built decoder gives, and heads alike for every record size.
TEST(MarkupBookDecoderTest, ParagraphsFromAnyStartAlikeWhereverTheRecordsEnd)
{
    std::string text;
    const char* const pieces[] = {"Short.\n", "\n\n\nAfter \\bblank\\b lines\n", "x\n", "\n", "CR\rLF\r\n",
                                  "no end at all, \\q=\"#a name\"a link\\q, and on ", "last\n\n"};
    // Seven pieces against a long word after every ninth step means that the word follows a
    // different piece each time. At i = 8 it has 208 letters, more than two records of 100 bytes,
    // so those paragraphs run across several record ends.
    for (int i = 0; text.size() < 4000; ++i) {
        text += pieces[i % 7];
        if (i % 9 == 8)
            text += std::string(200 + i, 'w') + " ";
    }
    std::unique_ptr<Book> textBuilt(Book::FromText(Text(text)));
    std::vector<std::unique_ptr<Book>> books;
    for (u32 recordSize : {4096u, 100u, 37u}) {
        EBookSource source;
        source.recordSize = recordSize;
        source.text = text;
        books.push_back(Open(WriteEBook(source), ("records-" + std::to_string(recordSize)).c_str()));
    }
    // A step of 3 lets the starts fall in the middle of words, commands and rows of line feeds,
    // not only where a paragraph begins.
    for (u32 position = 0; position < text.size(); position += 3) {
        SCOPED_TRACE(position);
        u32 expected = 0;
        const std::string whole = Paragraph(*textBuilt, position, &expected);
        std::string firstHead;
        u32 firstCovered = 0;
        for (std::size_t b = 0; b < books.size(); ++b) {
            u32 covered = 0;
            ASSERT_EQ(Paragraph(*books[b], position, &covered), whole) << b;
            ASSERT_EQ(covered, expected) << b;
            ByteArray head;
            bool isWhole = true;
            // A head is asked for with a limit of 40 and must be the beginning of the whole
            // paragraph. Where it ends is left open, but it has to be the same for the three
            // record sizes, so the first book's answer serves as the measure for the others.
            covered = books[b]->ParagraphHead(position, 40, head, isWhole);
            const std::string units = Narrow(String(reinterpret_cast<const UniChar*>(head.Data())));
            if (b == 0) {
                firstHead = units;
                firstCovered = covered;
            }
            ASSERT_EQ(units, firstHead) << b;
            ASSERT_EQ(covered, firstCovered) << b;
            ASSERT_EQ(whole.compare(0, units.size(), units), 0) << b;
        }
    }
    for (const std::unique_ptr<Book>& book : books)
        EXPECT_EQ(book->Status(), kBookStatusOk);
}

// A paragraph is read a chunk of 4 KiB at a time however soon it ends, so a record
// that does not decode within the chunk fails the paragraph before it, whether
// the paragraph is found in place or copied.
TEST(MarkupBookDecoderTest, BadRecordWithinTheFirstChunkFailsTheParagraph)
{
    struct Case {
        const char* name;
        u32 position;  // in record 0 of 512 bytes
        bool fails;
    } cases[] = {
        {"a paragraph that ends in its record", 10, true},
        {"a paragraph that goes on into the next record", 500, true},
        {"a paragraph whose chunk ends before the bad record", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EBookSource source;
        // Short paragraphs, and record 9 of 512 bytes (past the first 4 KiB) broken.
        for (int i = 0; source.text.size() < 20 * 512; ++i)
            source.text += "A paragraph of a few words.\n";
        source.recordSize = 512;
        std::vector<ZdbRecord> records = EBookRecords(source);
        // Text record n is database record n + 1; a copy that reaches before the
        // record's start does not decode.
        const u32 bad = c.fails ? (c.position + 4096) / 512 : 9;
        records[bad + 1].bytes.insert(records[bad + 1].bytes.begin(), {0x80, 0x08});
        std::unique_ptr<Book> book = Open(BuildZdb("Book", kTypeEBook, kCreatorEBook, records));
        ASSERT_EQ(kBookStatusOk, book->Status());
        u32 covered = 0;
        Paragraph(*book, c.position, &covered);
        // A failed paragraph covers 0 bytes and leaves the read error in the book's status. Both
        // have to agree with the case, so an error reported for a record outside the chunk would
        // fail the third one.
        EXPECT_EQ(covered == 0, c.fails);
        EXPECT_EQ(book->Status() == kBookStatusReadError, c.fails);
    }
}

TEST(MarkupBookDecoderTest, HugeParagraphComesInPiecesThatSplitNoCommand)
{
    // One line of 100000 bytes, full of commands whose quoted names hold blanks.
    std::string text;
    while (text.size() < 100000)
        text += "word \\q=\"#a name with blanks\"linked words\\q more ";
    for (bool fromText : {false, true}) {
        SCOPED_TRACE(fromText ? "text-built" : "database");
        std::unique_ptr<Book> book;
        if (fromText) {
            book.reset(Book::FromText(Text(text)));
        } else {
            EBookSource source;
            source.text = text;
            book = Open(WriteEBook(source), "huge");
        }
        u32 position = 0;
        std::string joined;
        // The line has no line feed, so the limit alone decides where the pieces end. They may end
        // only after a blank outside quotes; the names contain blanks too, which is what a
        // careless cut would hit. The last piece is exempt, as it ends with the text.
        while (position < text.size()) {
            u32 covered = 0;
            const std::string piece = Paragraph(*book, position, &covered);
            ASSERT_GT(covered, 0u);
            ASSERT_LE(covered, MarkupBookDecoder::kParagraphLimit);
            ASSERT_EQ(covered, piece.size());
            if (position + covered < text.size()) {
                EXPECT_EQ(' ', piece.back());
                // An odd number of quotes would mean a quoted name was cut.
                EXPECT_EQ(0u, std::count(piece.begin(), piece.end(), '"') % 2);
            }
            joined += piece;
            position += covered;
        }
        EXPECT_EQ(text, joined);
    }
}

TEST(MarkupBookDecoderTest, PlainTextRangeCrossesParagraphs)
{
    // The first line feed is byte 11, the next two are bytes 26 and 27, "Five" starts at 28 and
    // the last command at 33. The end of a range is exclusive.
    const std::string text = "\\bOne\\b two\nThree \\ifour\\i\n\nFive \\kcaps";
    struct Case {
        const char* name;
        u32 start;
        u32 end;
        const char* plain;
    };
    // Commands vanish from the result, and the letters under \k come out as capitals. A line feed
    // between two paragraphs becomes a carriage return, so the blank line gives two of them. The
    // range 0 to 27 takes in the line feed at 26 but has nothing after it, and no carriage return
    // is added.
    const Case cases[] = {
        {"inside one paragraph", 0, 11, "One two"},
        {"cut inside a paragraph", 8, 10, "tw"},
        {"across paragraphs", 0, 27, "One two\rThree four"},
        {"across the blank line", 12, 40, "Three four\r\rFive CAPS"},
        {"past the end", 28, 1000, "Five CAPS"},
        {"from inside a command", 33, 1000, "CAPS"},
        {"empty range", 5, 5, ""},
    };
    EBookSource source;
    source.text = text;
    source.recordSize = 10;
    std::unique_ptr<Book> book = Open(WriteEBook(source));
    std::unique_ptr<Book> built(Book::FromText(Text(text)));
    for (Book* b : {book.get(), built.get()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The old content must be gone afterwards, even for the empty range.
            String plain = Text("stale");
            b->PlainTextRange(c.start, c.end, plain);
            EXPECT_EQ(c.plain, Narrow(plain));
        }
    }
}

TEST(MarkupBookDecoderTest, WordBounds)
{
    EBookSource source;
    source.text = "one two three";
    std::unique_ptr<File> file = SaveTestBook(WriteEBook(source));
    // The decoders are made directly, without a Book around them, and must agree on the same text.
    MarkupBookDecoder fromFile(nullptr, *file);
    MarkupBookDecoder fromText(nullptr, Text(source.text), nullptr);
    // The blanks are at 3 and 7. The start is the blank before the word, or 0 for the first word,
    // so position 5 in "two" gives 3 to 7. The end is the blank after it, or the length of the
    // text, 13. A position on a blank gives an empty range there.
    const struct {
        u32 position;
        u32 start;
        u32 end;
    } cases[] = {{0, 0, 3}, {3, 3, 3}, {5, 3, 7}, {10, 7, 13}, {12, 7, 13}};
    for (MarkupBookDecoder* decoder : {&fromFile, &fromText}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.position);
            u32 start = 99;
            u32 end = 99;
            decoder->WordBounds(c.position, &start, &end);
            EXPECT_EQ(c.start, start);
            EXPECT_EQ(c.end, end);
        }
    }
}

ReferenceBookSource Dictionary(bool alternate)
{
    ReferenceBookSource source;
    source.book.alternateCollation = alternate;
    source.book.recordSize = 64;
    source.indexRecordSize = 40;  // a few entries per index record
    // The entries are out of order on purpose, so the writer has to sort them. "bank" and "Bank"
    // differ only in case and make a pair of equal headwords. The literal with 0xE6 is split in
    // two because a hex escape runs on over hex digits and would swallow the "d" of "dia".
    source.entries = {
        {"zebra", "A striped animal."},
        {"bank", "Where money is kept."},
        {"Bank", "The side of a river."},
        {"encyclop\xE6" "dia", "A book of \\bknowledge\\b."},
        {"well-known", "Known by many."},
        {"apple", "A fruit."},
    };
    return source;
}

TEST(MarkupBookDecoderTest, ReferenceBookIndexAndDefinitions)
{
    for (bool alternate : {false, true}) {
        SCOPED_TRACE(alternate ? "alternate collation" : "default collation");
        ReferenceBookSource source = Dictionary(alternate);
        // The layout gives the entries in index order with the positions of their text, so the
        // expected values follow the same sorting as the book itself.
        const ReferenceLayout layout = LayOutReferenceBook(source);
        std::unique_ptr<Book> book = Open(WriteReferenceBook(source), alternate ? "alternate" : "default");
        ASSERT_EQ(kBookStatusOk, book->Status());
        ASSERT_TRUE(book->IsReferenceBook());
        ASSERT_EQ(6, book->IndexCount());

        String word;
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(i32(layout.positions[k]), book->IndexWord(k, word));
            EXPECT_EQ(layout.entries[k].headword, Narrow(word));
        }
        EXPECT_EQ(-1, book->IndexWord(6, word));

        struct Query {
            const char* word;
            const char* headword;  // by the default collation; null: not found
            const char* alternateHeadword;
        };
        // A 2 after the word asks for the second of two equal headwords, so "bank2" finds "Bank".
        // Hyphens do not count, so "wellknown" finds "well-known". Only the alternate collation
        // treats the 0xE6 letter as "ae", which is why one query has different answers.
        const Query queries[] = {
            {"apple", "apple", "apple"},
            {"bank", "bank", "bank"},
            {"bank2", "Bank", "Bank"},
            {"encyclopaedia", nullptr, "encyclop\xE6" "dia"},  // only the alternate order expands
            {"encyclop\xE6" "dia", "encyclop\xE6" "dia", "encyclop\xE6" "dia"},
            {"wellknown", "well-known", "well-known"},
            {"zebra", "zebra", "zebra"},
            {"aardvark", nullptr, nullptr},
        };
        for (const Query& q : queries) {
            SCOPED_TRACE(q.word);
            const char* headword = alternate ? q.alternateHeadword : q.headword;
            int index = -1;
            const i32 position = book->FindWord(Text(q.word), &index);
            if (!headword) {
                EXPECT_EQ(-1, position);
                continue;
            }
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 6);
            EXPECT_EQ(headword, layout.entries[index].headword);
            EXPECT_EQ(i32(layout.positions[index]), position);
            String definition;
            book->DefinitionText(u32(position), definition);
            EXPECT_EQ("\\I" + layout.entries[index].headword + "\\I " + layout.entries[index].definition + "\n",
                      Narrow(definition));
        }
        // A miss answers -1 but still sets the index: "aardvark" sorts before "apple", so it
        // becomes 0.
        int index = -1;
        EXPECT_EQ(-1, book->FindWord(Text("aardvark"), &index));
        EXPECT_EQ(0, index);
        EXPECT_EQ(kBookStatusOk, book->Status());
    }
}

TEST(MarkupBookDecoderTest, DefinitionTextOnlyForReferenceBooks)
{
    EBookSource source;
    // The text has headwords marked as in a reference book, but the book is an ordinary one. The
    // call must then leave the caller's string untouched rather than clear it.
    source.text = "\\Iword\\I text \\Inext\\I more";
    std::unique_ptr<Book> book = Open(WriteEBook(source));
    String text = Text("unchanged");
    book->DefinitionText(0, text);
    EXPECT_EQ("unchanged", Narrow(text));
}

}  // namespace
