/*
 * Sets up the headless surroundings in which tests open a real book window, and tears them down
 * again. Books are written to disk from generated text, then Open builds the window and view over
 * one of them and restores its reading state. CloseWindow saves that state before closing, so a
 * later Open of the same book can pick it up. Pagination moves only as a test advances the
 * headless time, with a counted clock in place of the real one.
 */
#include "tests/reader/views/BookViewFixture.h"

#include <cstdio>

#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "book/layout/PaginationCache.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/PenState.h"
#include "reader/model/Sidecar.h"
#include "reader/views/HeaderStrip.h"
#include "themes/ThemeManager.h"
#include "tools/bookwriter/ProseText.h"

namespace {

WindowDescription ReaderDescription()
{
    WindowDescription description{};
    std::snprintf(description.name, sizeof description.name, "%s", "Orra Reader Window");
    description.kind = kWindowMain;
    description.maximizable = description.resizable = description.liveResize = 1;
    description.hasColor = 1;
    description.red = description.green = description.blue = 64;
    return description;
}

}  // namespace

TestReaderWindow::TestReaderWindow() : BookWindow(ReaderDescription()) {}

TestReaderWindow::~TestReaderWindow()
{
    if (onDelete)
        onDelete();
}

bool ReaderStandIn::HandleEvent(EventType type, Event* payload)
{
    // The base handler runs first because the path below is written into the last entry of
    // received_, which must exist by then.
    StandInApplication::HandleEvent(type, payload);
    if (type != EventDeleteBookFile || !payload)
        return true;
    OpenBookEvent* open = static_cast<OpenBookEvent*>(payload);
    if (open->GetFile()) {
        String path;
        open->GetFile()->GetPath(path);
        received_.back().path.assign(path.Data(), path.Length());
    }
    return true;
}

void BookViewTest::SetUp()
{
    ReaderViewTest::SetUp();
    // A screen wide enough for a spread of two pages of the default size, so that
    // switching to two pages keeps the page table.
    HeadlessSystem().screen = Size(1280, 768);
    HeadlessSystem().workArea = Rect(0, 0, 1280, 738);
    HeadlessResetDialogs();
    CreateLocalStringManager();
    CreateThemeManager();
    LoadPenSettings();
}

void BookViewTest::TearDown()
{
    // A test may end with its window open; it has to close while the theme and string managers
    // still exist.
    if (window)
        CloseWindow();
    HeadlessDiscardEvents();
    DestroyThemeManager();
    DestroyLocalStringManager();
    HeadlessResetDialogs();
    ReaderViewTest::TearDown();
}

File BookViewTest::WriteBook(const char* name, const EBookSource& source)
{
    File book(File(String(u"C:\\Books")), String(name, kCodePageHandheld));
    EXPECT_EQ(SaveBookBytes(book, WriteEBook(source)), 0);
    return book;
}

File BookViewTest::WriteProseBook(const char* name)
{
    EBookSource source;
    source.title = "A Long Evening";
    // Kept in the fixture so that tests can search for words known to be in the book.
    prose = ProseText(60000, 11);
    source.text = prose;
    source.chapters = {{0, "  Arrival  "}, {20000, "The Storm"}, {45000, "Morning"}};
    return WriteBook(name, source);
}

// Overwrites window and view, so an earlier window must go through CloseWindow first.
BookView& BookViewTest::Open(const File& book)
{
    window = new TestReaderWindow();
    view = new BookView(kBookViewId, new Book(book), &book, window, *shell);
    window->SetBookView(view);
    // Each reading moves the clock on by 10, so elapsed time depends on the number of readings and
    // not on the machine's speed: three readings from 0 give 10, 20, 30.
    view->SetPaginationClock([this]() {
        ++clockReads;
        return clockNow += 10;
    });
    window->RestoreReadingState();
    window->SetVisible(true);
    return *view;
}

void BookViewTest::CloseWindow()
{
    if (!window)
        return;
    view->SaveReadingState();
    window->HandleEvent(EventCloseWindow, nullptr);
    window = nullptr;
    view = nullptr;
}

// Stops after 1000 periods even if the table is still incomplete, so a stalled pagination fails a
// test instead of hanging it.
void BookViewTest::PaginateAll()
{
    for (int i = 0; i < 1000 && view && !view->GetPagination().IsComplete(); ++i)
        HeadlessAdvanceTime(BookView::kSlicePeriod);
}

void BookViewTest::Pump() { HeadlessPumpEvents(); }

std::u16string BookViewTest::Header(HeaderStrip& strip, int part)
{
    const String& text = strip.PartText(HeaderStrip::Part(part));
    return std::u16string(text.Data(), text.Length());
}

File BookViewTest::SidecarOf(const File& book)
{
    std::unique_ptr<File> sidecar(SidecarPathForBook(book));
    EXPECT_NE(sidecar, nullptr);
    // EXPECT_NE lets the test run on, so a null result needs a placeholder path.
    return sidecar ? File(*sidecar) : File(String(u"C:\\none.kz"));
}
