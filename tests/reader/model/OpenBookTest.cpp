// The open book without any window: a host that only lends timers and measuring
// surfaces, and an observer that writes down what it is told. The pagination
// slices, the reading position while the pages wait, the saves and their
// failures are the model's own.

#include "reader/model/OpenBook.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "book/layout/PaginationCache.h"
#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/graphics/Graphics.h"
#include "platform/headless/PosixFilePeer.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/model/ReadingState.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {

const char16_t kBookData[] = u"C:\\Users\\Reader\\AppData\\LMR\\Orra Reader User Data\\Book Data";

class FakeHost : public OpenBookHost {
public:
    void StartBookTimer(EventType id, int period) override { timers[id] = period; }
    void StopBookTimer(EventType id) override { timers.erase(id); }
    Graphics* NewMeasuringSurface(int width, int height) override
    {
        ++surfaces;
        return new Graphics(nullptr, width, height);
    }
    bool Running(EventType id) const { return timers.count(id) != 0; }

    std::map<EventType, int> timers;
    int surfaces = 0;
    Size page{400, 500};
};

// The window the book is shown in, as far as the book sees it: the place it hands
// up.
class FakeWindow : public ReadingPlaceSource {
public:
    ReadingPlace CurrentPlace() override
    {
        ++handed;
        return place;
    }

    ReadingPlace place{true, Point(30, 40), Size(400, 500)};
    int handed = 0;
};

class Recorder : public OpenBookObserver {
public:
    void OnPagesLaidOut(OpenBook&, PagesChange change) override
    {
        log += change == PagesChange::Reset ? "reset " : change == PagesChange::Slice ? "slice " : "reached ";
    }
    void OnPositionChanged(OpenBook& book, const PositionChange&) override
    {
        log += "moved ";
        offsets.push_back(book.CurrentOffset());
    }
    void OnAnnotationsChanged(OpenBook&) override { log += "annotations "; }
    void OnSaveFailed(OpenBook&) override { ++failures; }

    std::string log;
    std::vector<u32> offsets;
    int failures = 0;
};

class OpenBookTest : public BookViewTest {
protected:
    void TearDown() override
    {
        SetHeadlessWriteFault(String(), HeadlessWriteFault::None);
        BookViewTest::TearDown();
    }

    std::unique_ptr<OpenBook> Make(const File& book)
    {
        std::unique_ptr<OpenBook> open(new OpenBook(std::unique_ptr<Book>(new Book(book)), &book));
        open->SetHost(&host);
        open->SetPlaceSource(&window);
        open->AddObserver(recorder);
        open->SetPaginationClock([this]() { return clockNow += 10; });
        return open;
    }

    PageSettings Settings() const
    {
        PageSettings settings;
        settings.face.Assign(String(u"Geneva"));
        settings.fontSize = 12;
        settings.page = host.page;
        return settings;
    }

    // Ticks the pagination timer while it runs; the count of ticks.
    int RunSlices(OpenBook& open)
    {
        int ticks = 0;
        while (host.Running(EventPaginateStep) && ticks < 1000) {
            EXPECT_EQ(host.timers[EventPaginateStep], OpenBook::kSlicePeriod);
            open.OnTimer(EventPaginateStep);
            ++ticks;
        }
        return ticks;
    }

    FakeHost host;
    FakeWindow window;
    Recorder recorder;
};

// Opened fresh, the book lays out a first short slice at once and the rest on
// its timer; complete, the table reaches the disk, and the next opening with the
// same settings lays out nothing.
TEST_F(OpenBookTest, PaginatesInSlicesOnItsTimerAndKeepsTheTableForTheNextOpening)
{
    const File book = WriteProseBook();
    u32 pages = 0;
    {
        std::unique_ptr<OpenBook> open = Make(book);
        ReadingState state;
        open->RestoreReadingState(Size(400, 500), state);
        open->Paginate(Settings());
        // The first slice runs before the window shows, and stops once the first
        // page (where a fresh book opens) is known.
        EXPECT_EQ(recorder.log, "reset moved reached ");
        EXPECT_FALSE(open->Pagination().IsComplete());
        EXPECT_GT(open->PageCount(), 0);
        EXPECT_GT(RunSlices(*open), 1);
        EXPECT_TRUE(open->Pagination().IsComplete());
        EXPECT_FALSE(host.Running(EventPaginateStep));
        EXPECT_EQ(host.surfaces, 1);
        pages = open->Pagination().TotalPages();
    }
    {
        host.surfaces = 0;
        recorder.log.clear();
        std::unique_ptr<OpenBook> open = Make(book);
        ReadingState state;
        open->RestoreReadingState(Size(400, 500), state);
        EXPECT_TRUE(state.hasPosition) << "the host's place was written with the table";
        EXPECT_EQ(state.position.x, 30);
        EXPECT_EQ(state.position.y, 40);
        open->Paginate(Settings());
        EXPECT_TRUE(open->Pagination().IsComplete());
        EXPECT_EQ(open->Pagination().TotalPages(), pages);
        EXPECT_EQ(host.surfaces, 0);
        EXPECT_FALSE(host.Running(EventPaginateStep));
        EXPECT_EQ(recorder.log, "reset ");
    }
}

// A place deep in the book stays the reading position while the pages before it
// are laid out anew (another page size), whatever asks to move meanwhile with no
// place of its own; once a slice reaches it, its page is on view and the offset
// is still the exact one. Offsets past the text never become the position.
TEST_F(OpenBookTest, TheReadingPositionWaitsForItsPageAndNeverLeavesTheText)
{
    const File book = WriteProseBook();
    u32 place = 0;
    {
        std::unique_ptr<OpenBook> open = Make(book);
        ReadingState state;
        open->RestoreReadingState(Size(400, 500), state);
        open->Paginate(Settings());
        RunSlices(*open);
        open->GoToPage(open->PageCount() - 3);
        place = open->CurrentOffset() + 7;
        open->GoToOffset(place);
        ASSERT_EQ(open->CurrentOffset(), open->Pagination().PageStart(u32(open->CurrentPage())))
            << "a reachable offset goes to its page's start";
        place = open->CurrentOffset();
        EXPECT_TRUE(host.Running(EventReadingRestTimer));
        open->OnTimer(EventReadingRestTimer);
        EXPECT_FALSE(host.Running(EventReadingRestTimer));
    }
    recorder = Recorder();
    host.page = Size(300, 420);
    std::unique_ptr<OpenBook> open = Make(book);
    ReadingState state;
    open->RestoreReadingState(Size(400, 500), state);
    ASSERT_EQ(open->CurrentOffset(), place);
    open->Paginate(Settings());
    ASSERT_FALSE(open->IsReadingPositionReachable());

    const u32 length = open->GetBook().TextLength();
    for (u32 outside : {length, length + 1, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        open->GoToOffset(outside);
        EXPECT_EQ(open->CurrentOffset(), place) << outside;
    }
    EXPECT_FALSE(host.Running(EventReadingRestTimer)) << "the position on disk did not change";

    recorder.log.clear();
    while (!open->IsReadingPositionReachable() && host.Running(EventPaginateStep))
        open->OnTimer(EventPaginateStep);
    ASSERT_TRUE(open->IsReadingPositionReachable());
    EXPECT_NE(recorder.log.find("moved reached "), std::string::npos) << recorder.log;
    EXPECT_EQ(open->CurrentOffset(), place);
    EXPECT_EQ(open->CurrentPage(), int(open->Pagination().PageForOffset(place)));
}

// A sidecar whose place lies past the text opens at the stored page's start, or
// at the book's while no page table is known, never at its end.
TEST_F(OpenBookTest, AStoredPlacePastTheTextOpensAtAPageStart)
{
    struct Case {
        const char* name;
        bool paginated;
        const char* book;
    } cases[] = {{"with the page table", true, "Paged.zdb"}, {"before any pagination", false, "Fresh.zdb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const File book = WriteProseBook(c.book);
        u32 length = 0;
        u32 pageStart = 0;
        {
            std::unique_ptr<OpenBook> open = Make(book);
            length = open->GetBook().TextLength();
            if (c.paginated) {
                ReadingState state;
                open->RestoreReadingState(Size(400, 500), state);
                open->Paginate(Settings());
                RunSlices(*open);
                pageStart = open->PageStartOf(5);
            }
            ReadingState state;
            state.currentPage = 5;
            state.currentOffset = length + 100;
            WriteReadingState(*open->Sidecar(), state);
        }
        std::unique_ptr<OpenBook> open = Make(book);
        ReadingState state;
        open->RestoreReadingState(Size(400, 500), state);
        EXPECT_EQ(open->CurrentOffset(), pageStart);
        EXPECT_LT(open->CurrentOffset(), length);
    }
}

// Every store of the reading state, the model's own saves among them, writes
// the place the window hands up then, beside the model's page and offset; the
// keys on disk are the sidecar's as ever.
TEST_F(OpenBookTest, TheWindowHandsItsPlaceUpEachTimeTheStateIsStored)
{
    const File book = WriteProseBook();
    std::unique_ptr<OpenBook> open = Make(book);
    ReadingState restored;
    open->RestoreReadingState(Size(400, 500), restored);
    open->Paginate(Settings());
    RunSlices(*open);
    auto onDisk = [&]() {
        KeyedRecordFile records(SidecarOf(book), FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
        ReadingState state;
        ReadReadingState(records, open->PageCount(), Size(), state);
        return state;
    };
    struct Case {
        const char* name;
        ReadingPlace place;
        std::function<void(OpenBook&)> store;
    } cases[] = {
        {"a rest on a page", {true, Point(30, 40), Size(400, 500)},
         [](OpenBook& b) {
             b.GoToPage(3);
             b.OnTimer(EventReadingRestTimer);
         }},
        {"a bookmark, after the window moved", {true, Point(-20, 70), Size(300, 420)},
         [](OpenBook& b) { b.ToggleBookmark(3); }},
        {"the window closing", {true, Point(5, 6), Size(350, 450)}, [](OpenBook& b) {
             b.StoreReadingState();
             b.Save();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.place = c.place;
        window.handed = 0;
        c.store(*open);
        EXPECT_GE(window.handed, 1);
        const ReadingState state = onDisk();
        EXPECT_TRUE(state.hasPosition);
        EXPECT_EQ(state.position.x, c.place.position.x);
        EXPECT_EQ(state.position.y, c.place.position.y);
        EXPECT_EQ(state.pageSize.width, c.place.pageSize.width);
        EXPECT_EQ(state.pageSize.height, c.place.pageSize.height);
        EXPECT_EQ(state.currentPage, 3);
        EXPECT_EQ(state.currentOffset, open->PageStartOf(3));
    }
    open->SetPlaceSource(nullptr);
}

// Changes of the annotations are told and written at once; a write the disk
// refuses is told once until a save works again, and what it held goes out with
// the next save that works.
TEST_F(OpenBookTest, AnnotationChangesAreSavedAndAFailureIsToldOnce)
{
    const File book = WriteProseBook();
    std::unique_ptr<OpenBook> open = Make(book);
    ReadingState state;
    open->RestoreReadingState(Size(400, 500), state);
    open->Paginate(Settings());
    RunSlices(*open);
    recorder.log.clear();

    SetHeadlessWriteFault(String(kBookData), HeadlessWriteFault::DiskFull);
    open->ToggleBookmark(2);
    EXPECT_EQ(open->BookmarkOnPage(2), 0);
    open->AddNote(100, 120, 1, String(u"\"quote\""));
    EXPECT_FALSE(open->Save());
    EXPECT_EQ(recorder.failures, 1);
    EXPECT_FALSE(open->Save(OpenBook::TellFailure::No));
    EXPECT_EQ(recorder.failures, 1);
    EXPECT_EQ(recorder.log, "annotations annotations ");

    SetHeadlessWriteFault(String(), HeadlessWriteFault::None);
    EXPECT_TRUE(open->Save());
    SetHeadlessWriteFault(String(kBookData), HeadlessWriteFault::DiskFull);
    EXPECT_TRUE(open->RemoveNote(0));
    EXPECT_EQ(recorder.failures, 2) << "told again after a save that worked";
    SetHeadlessWriteFault(String(), HeadlessWriteFault::None);
    open.reset();

    KeyedRecordFile records(SidecarOf(book), FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
    AnnotationStore stored(&records);
    EXPECT_EQ(stored.BookmarkCount(), 1);
    EXPECT_EQ(stored.NoteCount(), 0) << "the removal reached the disk when the book closed";
}

// An edit is told to the observers only when it changes what the page shows of
// the note, its pen; a note added on the page quotes the text it starts.
TEST_F(OpenBookTest, ANoteEditIsToldOnlyWhenItsPenChanges)
{
    std::unique_ptr<OpenBook> open = Make(WriteProseBook());
    ReadingState state;
    open->RestoreReadingState(Size(400, 500), state);
    open->Paginate(Settings());
    RunSlices(*open);
    open->GoToPage(3);
    const int note = open->AddNoteOnPage(1);
    ASSERT_EQ(note, 0);
    u32 start = 0, end = 0;
    int pen = 0;
    String quote, text;
    ASSERT_TRUE(open->Annotations().GetNote(note, start, end, pen, quote, text));
    EXPECT_EQ(start, open->PageStartOf(3));
    EXPECT_EQ(end, start);
    EXPECT_FALSE(quote.IsEmpty()) << "the text the note starts is its quote";

    struct Case {
        const char* name;
        int index;
        int pen;
        bool done;
        bool told;
    } cases[] = {
        {"a new name in the same pen", note, 1, true, false},
        {"another pen", note, 3, true, true},
        {"no such note", 5, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.log.clear();
        EXPECT_EQ(open->EditNote(c.index, c.pen, String(u"name"), String(u"text")), c.done);
        EXPECT_EQ(recorder.log, c.told ? "annotations " : "");
    }
    ASSERT_TRUE(open->Annotations().GetNote(note, start, end, pen, quote, text));
    EXPECT_EQ(pen, 3);
    EXPECT_EQ(std::u16string(quote.Data(), quote.Length()), u"name");
}

}  // namespace
