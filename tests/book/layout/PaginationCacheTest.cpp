/*
 * Checks PaginationCache against a book of generated prose, with time counted in paragraph reads
 * rather than real milliseconds. Some tests run the cache in slices and compare its table with the
 * page starts found by laying the same text out page by page. Others write a table into a keyed
 * record file byte by byte and look at what a cache built on that file accepts, refuses or reports
 * as damaged. The settings go in before Start, RunFor then adds pages until IsComplete, and the
 * text and the store have to outlive the cache that uses them.
 */
#include "book/layout/PaginationCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "book/formats/BookLayoutText.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "tests/foundation/TestFolder.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// Small enough that the sample text fills more than eight pages, which the slice tests insist on.
// Both values are below 256, so SidecarKeysAreLittleEndian can write each as one byte followed by
// three zeros.
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A book whose every paragraph read costs one millisecond of a clock the test
// owns, so slices see time pass as pages are laid out; it can also start failing.
class TimedText : public LayoutText {
public:
    // Members are built in the order they are declared, so m_book has to stay above m_text, which
    // is bound to the book it points to.
    explicit TimedText(const std::string& text) : m_book(Book::FromText(String(text.c_str(), kCodePageHandheld))), m_text(*m_book) {}

    // With FailAfter(3) the first three reads pass and the fourth turns this true. It then stays
    // true, because m_reads never goes down. The initial -1 means no failure at all.
    bool ReadFailed() override { return m_failAfter >= 0 && m_reads > m_failAfter; }
    u32 TextLength() override { return m_text.TextLength(); }
    u32 ParagraphText(u32 position, ByteArray& text) override
    {
        // Only paragraph reads are counted and timed. TextLength and ParseMarkup cost nothing, so
        // Configure can ask for the length and still leave Reads() at 0.
        ++m_reads;
        ++now;
        return m_text.ParagraphText(position, text);
    }
    int ParseMarkup(ByteArray& runs, UniChar* text, u32 length) override
    {
        return m_text.ParseMarkup(runs, text, length);
    }

    void FailAfter(int reads) { m_failAfter = reads; }
    int Reads() const { return m_reads; }

    // Public so that the clock lambdas can return it; the tests use differences between two
    // readings, not the starting value.
    u32 now = 1000;

private:
    std::unique_ptr<Book> m_book;
    BookLayoutText m_text;
    int m_reads = 0;
    int m_failAfter = -1;
};

const std::string& SampleText()
{
    // Built once with fixed arguments, so each TimedText made from it holds the same text and page
    // starts found through one can be compared with those of another.
    static const std::string text = ProseText(6000, 7);
    return text;
}

void Configure(PaginationCache& cache, TimedText& text, bool smoothing = false)
{
    // Gives the cache all its settings, with fixed values. Repeating the call on a finished cache
    // must change nothing, which EveryChangedSettingResetsTheTable checks with its last case.
    cache.SetFonts(String(u"Geneva"), 10, String(u"Geneva"), 15, smoothing);
    cache.SetPageSize(kWidth, kHeight);
    cache.SetLineSpacing(100);
    cache.SetBookLength(text.TextLength());
    cache.SetBookId(77);
}

void Paginate(PaginationCache& cache, TimedText& text)
{
    // The lambda keeps a reference to text, so text must live as long as the cache may ask for the
    // time. The tests declare text before the cache, which makes it the later of the two to be
    // destroyed.
    cache.SetClock([&text] { return text.now; });
    cache.Start(new Graphics(nullptr, kWidth, kHeight), &text);
    // A slice of 50 is 50 paragraph reads on this clock. The cap on slices turns a pagination that
    // makes no progress into a failed expectation in the caller instead of an endless loop. A
    // cache that is already complete runs no slice at all.
    for (int slice = 0; slice < 10000 && !cache.IsComplete(); ++slice)
        cache.RunFor(50);
}

// The page starts a reader finds by turning the pages one by one.
std::vector<u32> TurnedPages(TimedText& text)
{
    PageLayout layout;
    layout.SetBook(&text);
    layout.SetFontFaces(String(u"Geneva"), 10, String(u"Geneva"), 15, FontAntialiasFor(false));
    Graphics page(nullptr, kWidth, kHeight);
    std::vector<u32> starts;
    u32 position = 0;
    StyleFlags style = kStyleInitial;
    // LayoutPage moves position and style on to the next page, so the loop records each start
    // before the call that replaces it. The end of the book shows as kNoTextPosition, a nonzero
    // result stops the walk, and the size limit guards against a layout that does not advance.
    while (position != kNoTextPosition && starts.size() < 100000) {
        starts.push_back(position);
        if (layout.LayoutPage(page, position, nullptr, style, false) != 0)
            break;
    }
    return starts;
}

std::vector<u8> StoredBytes(const KeyedRecordFile& store, const char* key)
{
    const String name(key, kCodePageHandheld);
    const int length = store.GetLength(name);
    // A length of zero or less becomes an empty vector, so a key without data fails the comparison
    // in the test instead of causing a read into an empty buffer.
    std::vector<u8> bytes(length > 0 ? std::size_t(length) : 0);
    if (length > 0)
        store.GetBytes(name, bytes.data(), u32(length));
    return bytes;
}

void PutU32(KeyedRecordFile& store, const char* key, u32 value)
{
    // Splitting the value by shifts gives the low byte first whatever the byte order of the
    // machine: 1200 is 0x04B0 and is stored as 176, 4, 0, 0.
    const u8 b[4] = {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
    store.SetBytes(String(key, kCodePageHandheld), b, 4);
}

// Writes the keys of a stored table without a cache. The page count is a separate argument so that
// a case can make it disagree with the starts, and the cursor keys are left out for the cases that
// need them to add.
void PutTable(KeyedRecordFile& store, const std::vector<u32>& starts, u32 totalPages, bool complete)
{
    PutU32(store, "Pagination.Version", PaginationCache::kVersion);
    const u8 flag = complete ? 1 : 0;
    store.SetBytes(String("Pagination.Complete", kCodePageHandheld), &flag, 1);
    std::vector<u8> data;
    for (u32 start : starts) {
        // Each page takes eight bytes, its start and then style 1, both with the low byte first.
        // Two pages therefore make 16 bytes.
        for (u32 v : {start, 1u}) {
            for (int i = 0; i < 4; ++i)
                data.push_back(u8(v >> (8 * i)));
        }
    }
    store.SetBytes(String("Pagination.Data", kCodePageHandheld), data.data(), u32(data.size()));
    PutU32(store, "Pagination.TotalPages", totalPages);
    // Beyond every start the tests pass in, so a table is not refused for its length unless a case
    // writes a shorter one afterwards.
    PutU32(store, "Pagination.BookLength", 100000);
}

// Holds the folder and the path of one record file. The folder is declared first because the path
// is made from it. Each Open builds a new KeyedRecordFile on the same path, so a test can save
// through one and read back through another.
struct Sidecar {
    explicit Sidecar(const char* name) : folder(name), file(folder.FileNamed("book.kz")) {}
    std::unique_ptr<KeyedRecordFile> Open()
    {
        return std::unique_ptr<KeyedRecordFile>(new KeyedRecordFile(file, FourCC('D', 'A', 'T', 'A'), kKeyedWritable,
                                                                    FourCC('O', 'r', 'r', 'a')));
    }
    TestFolder folder;
    File file;
};

}  // namespace

TEST(PaginationCacheTest, FreshBookPaginatesToTheTurnedPages)
{
    TimedText text(SampleText());
    PaginationCache cache(nullptr);
    EXPECT_FALSE(cache.IsComplete());
    Configure(cache, text);
    Paginate(cache, text);
    ASSERT_TRUE(cache.IsComplete());
    EXPECT_FALSE(cache.IsRunning());
    const std::vector<u32> turned = TurnedPages(text);
    ASSERT_GT(turned.size(), 5u);
    ASSERT_EQ(cache.TotalPages(), turned.size());
    for (u32 n = 0; n < turned.size(); ++n)
        EXPECT_EQ(cache.PageStart(n), turned[n]) << n;
    // Starting from 9 shows that a page number past the end still writes both results, 0 and style
    // 1, besides returning false.
    u32 start = 9;
    u32 style = 9;
    EXPECT_FALSE(cache.PageRange(cache.TotalPages(), &start, &style));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(style, 1u);
    EXPECT_EQ(cache.PageStart(cache.TotalPages()), kNoTextPosition);
}

TEST(PaginationCacheTest, SlicesOverrunTheirBudgetByAtMostOnePage)
{
    // The dearest page of this book, in paragraph reads (one millisecond each).
    TimedText probe(SampleText());
    // Found by laying out the whole book once and taking the largest rise in the read count over a
    // single page.
    int dearest = 0;
    {
        PageLayout layout;
        layout.SetBook(&probe);
        layout.SetFontFaces(String(u"Geneva"), 10, String(u"Geneva"), 15, 0);
        Graphics page(nullptr, kWidth, kHeight);
        u32 position = 0;
        StyleFlags style = kStyleInitial;
        while (position != kNoTextPosition) {
            const int before = probe.Reads();
            ASSERT_EQ(layout.LayoutPage(page, position, nullptr, style, true), 0);
            dearest = std::max(dearest, probe.Reads() - before);
        }
    }
    // The smallest budget is used up by a single read, so it shows that a slice still lays out a
    // whole page.
    for (u32 budget : {1u, 5u, 20u}) {
        SCOPED_TRACE(budget);
        TimedText text(SampleText());
        PaginationCache cache(nullptr);
        Configure(cache, text);
        cache.SetClock([&text] { return text.now; });
        cache.Start(new Graphics(nullptr, kWidth, kHeight), &text);
        int slices = 0;
        while (!cache.IsComplete() && slices < 10000) {
            const u32 began = text.now;
            const u32 pagesBefore = cache.TotalPages();
            cache.RunFor(budget);
            ++slices;
            ASSERT_GT(cache.TotalPages(), pagesBefore) << "every slice lays out a page";
            const u32 spent = text.now - began;
            // A page may begin only while time is left, so at most budget - 1 is spent before the
            // last one. With a budget of 5 and a dearest page of 8 reads, a slice takes at most 4
            // + 8 = 12, which is below 13.
            EXPECT_LT(spent, budget + u32(dearest));
            // The last slice may end early because the book has run out, so the lower bound holds
            // only for slices that leave pages to do.
            if (!cache.IsComplete()) {
                EXPECT_GE(spent, budget) << "a slice goes on while it has time";
            }
        }
        EXPECT_TRUE(cache.IsComplete());
    }
}

// A slice told of a text position ends as soon as the page holding it and the
// next one are laid out, whatever time it has left; one that finds them known
// lays out nothing. The slices after it go on to the same table.
TEST(PaginationCacheTest, SliceStopsOncePastThePositionGiven)
{
    TimedText probe(SampleText());
    const std::vector<u32> turned = TurnedPages(probe);
    ASSERT_GT(turned.size(), 8u);
    // A position on page p needs pages 0 to p + 1, which is p + 2 pages. Any position on page 3
    // therefore gives 5, from its first character to the one just before page 4.
    const struct {
        const char* name;
        u32 position;
        u32 pages;  // laid out when the slice stops
    } cases[] = {
        {"the book's start", 0, 2},
        {"inside page 3", turned[3] + 5, 5},
        {"page 3's first character", turned[3], 5},
        {"the last character before page 4", turned[4] - 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimedText text(SampleText());
        PaginationCache cache(nullptr);
        Configure(cache, text);
        cache.SetClock([&text] { return text.now; });
        cache.Start(new Graphics(nullptr, kWidth, kHeight), &text);
        // The budget is far more than the whole book costs, so only the position can end this
        // slice.
        cache.RunFor(1000000, c.position);
        EXPECT_EQ(cache.TotalPages(), c.pages);
        cache.RunFor(1000000, c.position);
        EXPECT_EQ(cache.TotalPages(), c.pages) << "nothing more to reach";
        while (!cache.IsComplete())
            cache.RunFor(50);
        ASSERT_EQ(cache.TotalPages(), turned.size());
        for (u32 n = 0; n < turned.size(); ++n)
            EXPECT_EQ(cache.PageStart(n), turned[n]) << n;
    }
}

// A key pressed during a slice waits for the page being laid out, not for the
// rest of the slice: a slice that finds input waiting ends before its next page,
// yet always lays out one page first, so pagination goes on however busy the
// user is. The table comes out the same.
TEST(PaginationCacheTest, WaitingInputEndsASliceAfterItsPage)
{
    TimedText probe(SampleText());
    const std::vector<u32> turned = TurnedPages(probe);
    ASSERT_GT(turned.size(), 4u);
    TimedText text(SampleText());
    PaginationCache cache(nullptr);
    Configure(cache, text);
    cache.SetClock([&text] { return text.now; });
    // Captured by reference, so the test can switch the input on and off between slices without
    // setting the callback again.
    bool waiting = true;
    cache.SetInputWaiting([&waiting] { return waiting; });
    cache.Start(new Graphics(nullptr, kWidth, kHeight), &text);
    for (u32 slice = 1; slice <= 3; ++slice) {
        cache.RunFor(1000000);
        EXPECT_EQ(cache.TotalPages(), slice) << "one page a slice while input waits";
    }
    // turned[4] is the first character of page 4, so pages 0 to 5 are needed, six in all. Three
    // are there already, and the slice adds the other three although input is still waiting.
    cache.RunFor(1000000, turned[4]);
    EXPECT_EQ(cache.TotalPages(), 6u) << "a slice to reach a page goes on to it all the same";
    waiting = false;
    cache.RunFor(1000000);
    EXPECT_TRUE(cache.IsComplete()) << "the whole rest once nothing waits";
    ASSERT_EQ(cache.TotalPages(), turned.size());
    for (u32 n = 0; n < turned.size(); ++n)
        EXPECT_EQ(cache.PageStart(n), turned[n]) << n;
}

TEST(PaginationCacheTest, ReloadWithTheSameSettingsLaysOutNothing)
{
    Sidecar sidecar("reload");
    ASSERT_TRUE(sidecar.folder.IsReady());
    u32 pages = 0;
    {
        auto store = sidecar.Open();
        TimedText text(SampleText());
        {
            // The inner scope ends the cache before the store is saved, and the outer one closes
            // the store before the file is opened again.
            PaginationCache cache(store.get());
            Configure(cache, text);
            Paginate(cache, text);
            ASSERT_TRUE(cache.IsComplete());
            pages = cache.TotalPages();
        }
        ASSERT_TRUE(store->Save());
    }
    auto store = sidecar.Open();
    TimedText text(SampleText());
    PaginationCache cache(store.get());
    Configure(cache, text);
    // Complete before Start is called: the table comes from the file, and setting the same values
    // again has not cleared it.
    EXPECT_TRUE(cache.IsComplete());
    EXPECT_EQ(cache.TotalPages(), pages);
    Paginate(cache, text);
    EXPECT_EQ(text.Reads(), 0) << "nothing is laid out again";
    EXPECT_EQ(cache.TotalPages(), pages);
}

TEST(PaginationCacheTest, EveryChangedSettingResetsTheTable)
{
    // Each case gets its own finished cache and makes one change, so a reset can come only from
    // that change. Faces are compared exactly, so "geneva" for "Geneva" counts as a change.
    struct Case {
        const char* name;
        std::function<void(PaginationCache&, TimedText&)> change;
        bool resets;
    } cases[] = {
        {"normal face", [](PaginationCache& c, TimedText&) { c.SetFonts(String(u"Times"), 10, String(u"Geneva"), 15, false); }, true},
        {"face letter case", [](PaginationCache& c, TimedText&) { c.SetFonts(String(u"geneva"), 10, String(u"Geneva"), 15, false); }, true},
        {"large size", [](PaginationCache& c, TimedText&) { c.SetFonts(String(u"Geneva"), 10, String(u"Geneva"), 16, false); }, true},
        {"smoothing", [](PaginationCache& c, TimedText&) { c.SetFonts(String(u"Geneva"), 10, String(u"Geneva"), 15, true); }, true},
        {"page height", [](PaginationCache& c, TimedText&) { c.SetPageSize(kWidth, kHeight + 1); }, true},
        {"line spacing", [](PaginationCache& c, TimedText&) { c.SetLineSpacing(150); }, true},
        {"book length", [](PaginationCache& c, TimedText& t) { c.SetBookLength(t.TextLength() + 1); }, true},
        {"book identity", [](PaginationCache& c, TimedText&) { c.SetBookId(78); }, true},
        {"the same values again", [](PaginationCache& c, TimedText& t) { Configure(c, t); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedText text(SampleText());
        PaginationCache cache(nullptr);
        Configure(cache, text);
        Paginate(cache, text);
        ASSERT_TRUE(cache.IsComplete());
        const u32 pages = cache.TotalPages();
        c.change(cache, text);
        EXPECT_EQ(cache.IsComplete(), !c.resets);
        // A reset empties the table as well as clearing the complete flag, so even page 0 has no
        // start until pagination runs again.
        EXPECT_EQ(cache.TotalPages(), c.resets ? 0u : pages);
        EXPECT_EQ(cache.PageStart(0), c.resets ? kNoTextPosition : 0u);
    }
}

TEST(PaginationCacheTest, SidecarKeysAreLittleEndian)
{
    Sidecar sidecar("bytes");
    ASSERT_TRUE(sidecar.folder.IsReady());
    auto store = sidecar.Open();
    TimedText text(SampleText());
    u32 pages = 0;
    u32 second = 0;
    {
        PaginationCache cache(store.get());
        // Smoothing is on here so that the stored flag is 1 and differs from the value Configure
        // uses by default.
        Configure(cache, text, true);
        Paginate(cache, text);
        pages = cache.TotalPages();
        second = cache.PageStart(1);
    }
    using B = std::vector<u8>;
    EXPECT_EQ(StoredBytes(*store, "Pagination.Version"), (B{13, 0, 0, 0}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.Complete"), (B{1}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.CurrentStyle"), (B{1, 0, 0, 0}));
    // Two bytes are spelled out and the upper two expected to be zero, which holds while the count
    // is below 65536. The start of page 1 is treated the same way below.
    EXPECT_EQ(StoredBytes(*store, "Pagination.TotalPages"), (B{u8(pages), u8(pages >> 8), 0, 0}));
    const B data = StoredBytes(*store, "Pagination.Data");
    ASSERT_EQ(data.size(), pages * 8);
    // Page 0 at 0 in style 1, then page 1's start.
    EXPECT_EQ(B(data.begin(), data.begin() + 12), (B{0, 0, 0, 0, 1, 0, 0, 0, u8(second), u8(second >> 8), 0, 0}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.PageWidth"), (B{200, 0, 0, 0}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.PageHeight"), (B{150, 0, 0, 0}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.LineSpacing"), (B{100, 0, 0, 0}));
    // Two bytes for each character, low byte first, with a zero unit at the end: six letters make
    // 14 bytes. The font sizes take two bytes, while the page size and line spacing take four.
    EXPECT_EQ(StoredBytes(*store, "Pagination.NormalFont"), (B{'G', 0, 'e', 0, 'n', 0, 'e', 0, 'v', 0, 'a', 0, 0, 0}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.NormalFontSize"), (B{10, 0}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.LargeFontSize"), (B{15, 0}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.FontSmoothing"), (B{1}));
    EXPECT_EQ(StoredBytes(*store, "Pagination.BookID"), (B{77, 0, 0, 0}));
}

// A table of this version that does not hold together is damage (its owner keeps
// a copy of the file before writing over it); one of another version is only of
// no use.
TEST(PaginationCacheTest, StoredTablesThatDoNotHoldTogetherAreIgnored)
{
    // The two results are independent. A bad setting beside a sound table is accepted and damaged,
    // a table of another version is refused but not damaged, and a table that contradicts itself
    // is refused and damaged.
    struct Case {
        const char* name;
        std::function<void(KeyedRecordFile&)> write;
        bool accepted;
        bool damaged;
    } cases[] = {
        {"sound table", [](KeyedRecordFile& s) { PutTable(s, {0, 1200, 2500}, 3, true); }, true, false},
        {"page count above the data", [](KeyedRecordFile& s) { PutTable(s, {0, 1200}, 3, true); }, false, true},
        {"page starts that fall", [](KeyedRecordFile& s) { PutTable(s, {0, 1200, 900, 2500}, 4, true); }, false, true},
        {"page count below the data", [](KeyedRecordFile& s) { PutTable(s, {0, 1200, 2500}, 2, true); }, false, true},
        // Going to that page would put the reading position outside the book.
        {"a page past the end of the book",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 3000}, 3, true);
             // Replaces the length PutTable wrote. The last page starts at 3000 in a book of 3000,
             // and a start equal to the length already counts as outside, since the last character
             // is at 2999.
             PutU32(s, "Pagination.BookLength", 3000);
         },
         false, true},
        {"data cut inside a page",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200}, 2, true);
             // Twelve bytes are one entry of eight and half of another, so they cannot be the two
             // pages the count promises.
             const u8 odd[12] = {};
             s.SetBytes(String("Pagination.Data", kCodePageHandheld), odd, 12);
         },
         false, true},
        {"another version",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             PutU32(s, "Pagination.Version", 10);
         },
         false, false},
        // Its pages were measured with the tabs of Doc books as missing glyphs.
        {"the version before tabs were spaces",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             PutU32(s, "Pagination.Version", 11);
         },
         false, false},
        // Its pages were measured with control characters as missing glyphs.
        {"the version before control characters took no room",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             PutU32(s, "Pagination.Version", 12);
         },
         false, false},
        {"cursor that would add a page twice",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200}, 2, false);
             PutU32(s, "Pagination.CurrentPage", 2);
             // Page 1 already starts at 1200, so going on from this cursor would store that start
             // again as page 2. In the next case the cursor is at 2400, past the last start, and
             // the table can be continued.
             PutU32(s, "Pagination.CurrentOffset", 1200);
         },
         false, true},
        {"cursor that goes on after the table",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200}, 2, false);
             PutU32(s, "Pagination.CurrentPage", 2);
             PutU32(s, "Pagination.CurrentOffset", 2400);
         },
         true, false},
        {"a version of another width",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             // The width is checked as well as the value: a version in two bytes is damage,
             // although an older version in four bytes is not.
             const u8 two[2] = {12, 0};
             s.SetBytes(String("Pagination.Version", kCodePageHandheld), two, 2);
         },
         false, true},
        {"a value of another width",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             const u8 two[2] = {100, 0};
             s.SetBytes(String("Pagination.LineSpacing", kCodePageHandheld), two, 2);
         },
         true, true},
        {"a flag neither 0 nor 1",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             const u8 flag = 2;
             s.SetBytes(String("Pagination.FontSmoothing", kCodePageHandheld), &flag, 1);
         },
         true, true},
        {"a face without its zero unit",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             const u8 face[4] = {'A', 0, 'b', 0};
             s.SetBytes(String("Pagination.NormalFont", kCodePageHandheld), face, 4);
         },
         true, true},
        {"a face with units after its zero unit",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             const u8 face[6] = {'A', 0, 0, 0, 'b', 0};
             s.SetBytes(String("Pagination.NormalFont", kCodePageHandheld), face, 6);
         },
         true, true},
        {"a face written whole",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             const u8 face[4] = {'A', 0, 0, 0};
             s.SetBytes(String("Pagination.NormalFont", kCodePageHandheld), face, 4);
         },
         true, false},
        {"a complete table with its cursor on the way",
         [](KeyedRecordFile& s) {
             PutTable(s, {0, 1200, 2500}, 3, true);
             // The table itself is sound and is kept. The damage lies in a cursor offset that
             // points past the last page start while the flag says the work is finished.
             PutU32(s, "Pagination.CurrentOffset", 2600);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sidecar sidecar("stored");
        ASSERT_TRUE(sidecar.folder.IsReady());
        auto store = sidecar.Open();
        c.write(*store);
        // Written after the case so that every record has one good setting. It tells a record that
        // was read from one that was dropped whole: the width comes back as 300 or as 0.
        PutU32(*store, "Pagination.PageWidth", 300);
        PaginationCache cache(store.get());
        EXPECT_EQ(cache.IsDamaged(), c.damaged);
        if (c.accepted) {
            EXPECT_GE(cache.TotalPages(), 2u);
            EXPECT_EQ(cache.PageStart(1), 1200u);
            EXPECT_EQ(cache.PageWidth(), 300u) << "the other keys are read";
        } else {
            EXPECT_EQ(cache.TotalPages(), 0u);
            EXPECT_FALSE(cache.IsComplete());
            EXPECT_EQ(cache.PageWidth(), 0u) << "nothing of the record is kept";
            EXPECT_EQ(cache.LineSpacing(), 2u);
        }
    }
}

TEST(PaginationCacheTest, PageForOffset)
{
    Sidecar sidecar("offsets");
    ASSERT_TRUE(sidecar.folder.IsReady());
    auto store = sidecar.Open();
    PutTable(*store, {0, 1200, 2500}, 3, true);
    PaginationCache cache(store.get());
    ASSERT_EQ(cache.TotalPages(), 3u);
    // A page runs from its own start up to the next one, so 1199 is on page 0 and 1200 on page 1.
    // The last page has no upper limit, so even an offset beyond the stored book length gives page
    // 2.
    const std::pair<u32, u32> cases[] = {{0, 0}, {1199, 0}, {1200, 1}, {2499, 1}, {2500, 2}, {900000, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(cache.PageForOffset(c.first), c.second) << c.first;
    // An empty table gives page 0 for any offset, not an error value.
    PaginationCache single(nullptr);
    EXPECT_EQ(single.PageForOffset(5000), 0u);
}

// The lookup halves the table; over tables of every length up to 40, with runs of
// equal starts (pages that begin at the same offset), it gives what a walk from the
// first page gives for every offset around every start.
TEST(PaginationCacheTest, PageForOffsetAgreesWithAWalk)
{
    Sidecar sidecar("walk");
    ASSERT_TRUE(sidecar.folder.IsReady());
    for (u32 count = 1; count <= 40; ++count) {
        std::vector<u32> starts;
        // Starts grow by 100 + n except where n % 5 is 3, which repeats the one before: 0, 101,
        // 203, 203, 307. Pages 2 and 3 then share a start.
        for (u32 n = 0; n < count; ++n)
            starts.push_back(n == 0 ? 0 : starts.back() + (n % 5 == 3 ? 0 : 100 + n));
        auto store = sidecar.Open();
        PutTable(*store, starts, count, true);
        PaginationCache cache(store.get());
        ASSERT_EQ(cache.TotalPages(), count);
        for (u32 start : starts) {
            // Offsets are unsigned, so start 0 is kept at 0 instead of wrapping round to the
            // largest value.
            for (u32 offset : {start == 0 ? 0 : start - 1, start, start + 1}) {
                u32 walked = 0;
                // Goes on while the start is not past the offset, so among equal starts the last
                // page wins: in a table of four or more pages, offset 203 gives page 3, not page
                // 2.
                for (u32 n = 1; n < count && starts[n] <= offset; ++n)
                    walked = n;
                ASSERT_EQ(cache.PageForOffset(offset), walked) << count << " pages, offset " << offset;
            }
        }
    }
}

TEST(PaginationCacheTest, FailedLayoutAddsNoPage)
{
    TimedText text(SampleText());
    PaginationCache cache(nullptr);
    Configure(cache, text);
    text.FailAfter(3);
    cache.SetClock([&text] { return text.now; });
    cache.Start(new Graphics(nullptr, kWidth, kHeight), &text);
    // Goes on calling after the failure, to show that later slices neither complete the table nor
    // add the failed page.
    for (int slice = 0; slice < 5; ++slice)
        cache.RunFor(1000);
    EXPECT_FALSE(cache.IsComplete());
    const u32 pages = cache.TotalPages();
    // Starts must rise strictly, so a page stored twice would show up here. Below, the cursor has
    // to equal the page count, which means it still points at the page that failed.
    for (u32 n = 1; n < pages; ++n)
        EXPECT_GT(cache.PageStart(n), cache.PageStart(n - 1)) << n;
    EXPECT_EQ(cache.CurrentPage(), pages);
}

TEST(PaginationCacheTest, SmoothingOnGivesSmoothedFonts)
{
    for (bool smoothing : {false, true}) {
        SCOPED_TRACE(smoothing);
        TimedText text(SampleText());
        PaginationCache cache(nullptr);
        Configure(cache, text, smoothing);
        // Start alone is enough to make the layout's fonts available; no slice is run and no clock
        // is set.
        cache.Start(new Graphics(nullptr, kWidth, kHeight), &text);
        Graphics probe(nullptr, 10, 10);
        Font* font = cache.Layout().FontForStyle(probe, kStyleInitial);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Antialias(), smoothing ? 1 : 0);
    }
}
