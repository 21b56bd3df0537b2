#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "book/layout/PaginationCache.h"
#include "foundation/KeyedRecordFile.h"
#include "book/formats/BookStatus.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/Settings.h"
#include "reader/model/Sidecar.h"
#include "tools/bookwriter/ProseText.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "platform/headless/HeadlessUiState.h"
#include "platform/headless/PosixFilePeer.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/annotations/AnnotationStore.h"
#include "book/formats/BookLink.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/HeaderStrip.h"
#include "reader/views/NoteCountButton.h"
#include "reader/views/ReadingEvents.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {


void PutInt(KeyedRecordFile& sidecar, const char* key, int value)
{
    const u32 v = u32(value);
    const u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
    sidecar.SetBytes(String(key, kCodePageHandheld), b, 4);
}

std::u16string Units(const String& s) { return std::u16string(s.Data(), s.Length()); }

void Command(BookView& view, int id)
{
    CommandEvent command(id);
    view.HandleEvent(EventCommand, &command);
}

// The note's fields; "(none)" when there is no such note.
struct NoteFields {
    u32 start = 0;
    u32 end = 0;
    std::u16string quote;
};

NoteFields NoteAt(BookView& view, int i)
{
    NoteFields fields;
    int pen = 0;
    String quote, text;
    if (!view.GetAnnotations().GetNote(i, fields.start, fields.end, pen, quote, text))
        fields.quote = u"(none)";
    else
        fields.quote = Units(quote);
    return fields;
}

}  // namespace

// The read-error answer and the remove-book answer close the window by posting:
// the view and its window are still there when the handler returns. The book's
// files are deleted (event 96 to the application) only after the window and its
// view are gone, so the sidecar the view wrote last cannot come back.
TEST_F(BookViewTest, ClosesItsWindowByPostingAndDeletesTheFilesAfterwards)
{
    const File book = WriteProseBook();
    for (EventType answerType : {EventType(EventReadErrorAnswer), EventType(EventRemoveBookAnswer)}) {
        SCOPED_TRACE(answerType);
        app.received_.clear();
        BookView& v = Open(book);
        bool deleted = false;
        std::size_t receivedAtDelete = 0;
        window->onDelete = [&] {
            deleted = true;
            receivedAtDelete = app.received_.size();
        };
        CommandEvent answer(Alert::kAnswerOk);
        EXPECT_TRUE(v.HandleEvent(answerType, &answer));
        EXPECT_FALSE(deleted) << "not from inside the view's own handler";
        Pump();
        EXPECT_TRUE(deleted);
        window = nullptr;
        view = nullptr;
        int deletions = 0;
        for (std::size_t i = 0; i < app.received_.size(); ++i) {
            if (app.received_[i].type != EventDeleteBookFile)
                continue;
            ++deletions;
            EXPECT_GE(i, receivedAtDelete) << "after the window has gone";
            String path;
            book.GetPath(path);
            EXPECT_EQ(app.received_[i].path, Units(path));
        }
        EXPECT_EQ(deletions, answerType == EventRemoveBookAnswer ? 1 : 0);
    }

    // Cancel removes nothing and closes nothing.
    app.received_.clear();
    BookView& v = Open(book);
    bool deleted = false;
    window->onDelete = [&] { deleted = true; };
    HeadlessScriptAlertAnswer(Alert::kAnswerCancel);
    Command(v, CmdRemoveBook);
    Pump();
    EXPECT_FALSE(deleted);
    for (const ReceivedEvent& received : app.received_)
        EXPECT_NE(received.type, EventDeleteBookFile);
    // The window outlives this frame (the fixture closes it): let go of the flag.
    window->onDelete = nullptr;
}

// A read error raises one alert, however many pages are turned before it is
// answered.
TEST_F(BookViewTest, AReadErrorIsReportedOnce)
{
    // Long enough that the pages turned to lie outside the records the book still
    // holds from reading ahead to its end.
    EBookSource source;
    source.title = "A Long Night";
    source.text = ProseText(400000, 11);
    const File book = WriteBook("Long.zdb", source);
    BookView& v = Open(book);
    PaginateAll();
    {
        // Cut the book's file so that the next uncached read fails.
        File file(book);
        ASSERT_EQ(file.Open(kFileReadWrite), 0);
        file.Truncate(200);
        file.Close();
    }
    for (int page : {40, 60, 80, 20})
        v.GoToPage(page, BookView::ShowNow::Yes);
    if (v.GetBook().Status() != kBookStatusReadError)
        GTEST_SKIP() << "every page came from the record cache";
    int errors = 0;
    for (const HeadlessShownAlert& alert : HeadlessShownAlerts())
        errors += alert.commandId == EventReadErrorAnswer;
    EXPECT_EQ(errors, 1);
}

// Highlights store the inclusive end of the selection's exclusive range; a
// highlight ending a page counts on that page only and is exported as "p.".
TEST_F(BookViewTest, HighlightsQuoteTheirTextAndEndInclusively)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(5, BookView::ShowNow::Yes);
    const u32 start = v.GetPagination().PageStart(5);
    const u32 next = v.GetPagination().PageStart(6);

    String forty;
    v.GetBook().PlainTextRange(start + 40, start + 80, forty);
    forty.TrimSpaces();
    struct Case {
        const char* name;
        u32 a;
        u32 b;
        u32 start;
        u32 end;
    } cases[] = {
        {"left to right", start + 10, start + 20, start + 10, start + 19},
        {"right to left", start + 30, start + 25, start + 25, start + 29},
        {"to the page's end", next - 8, next, next - 8, next - 1},
        {"a point", start + 3, start + 3, start + 3, start + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = v.AddHighlight(c.a, c.b, 1, false);
        const NoteFields note = NoteAt(v, index);
        EXPECT_EQ(note.start, c.start);
        EXPECT_EQ(note.end, c.end);
        EXPECT_EQ(note.quote.front(), u'"');
        EXPECT_EQ(note.quote.back(), u'"');
    }
    EXPECT_EQ(v.LeftNoteButton().Count(), 4);
    EXPECT_TRUE(v.LeftNoteButton().IsOn());
    v.GoToPage(6, BookView::ShowNow::Yes);
    EXPECT_EQ(v.LeftNoteButton().Count(), 0) << "the highlight ending page 6 does not reach page 7";
    EXPECT_FALSE(v.LeftNoteButton().IsOn());

    // Quotes: more than 35 characters are cut with three full stops.
    String text35;
    v.GetBook().PlainTextRange(start + 100, start + 135, text35);
    const int shortIndex = v.AddHighlight(start + 100, start + 135, 0, false);
    EXPECT_EQ(NoteAt(v, shortIndex).quote.size(), Units(text35).size() + 2);
    const int longIndex = v.AddHighlight(start + 200, start + 240, 0, false);
    const std::u16string quote = NoteAt(v, longIndex).quote;
    EXPECT_EQ(quote.size(), 35u + 3 + 2);
    EXPECT_EQ(quote.substr(quote.size() - 4), u"...\"");

    // Each change reaches the disk.
    KeyedRecordFile onDisk(SidecarOf(book), FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
    EXPECT_GT(onDisk.GetLength(String(u"Notes2.Data")), 0);
}

// A selection from a chapter's title into the words after it is named with the
// title and those words apart, on one line, as they read.
TEST_F(BookViewTest, ANoteNameReadsOnAcrossAParagraphEnd)
{
    EBookSource source;
    source.title = "Le port";
    // The title is the first paragraph: its two commands, 9 letters and a line
    // feed; the next paragraph is followed by an empty one.
    source.text = "\\xL'arriv\xe9" "e\\x\nC'\xe9tait la nuit du port.\n\nLe quai dormait.\n";
    source.chapters = {{0, "L'arriv\xe9" "e"}};
    BookView& v = Open(WriteBook("Port.zdb", source));
    PaginateAll();
    struct Case {
        u32 a, b;
        const char16_t* quote;
    } cases[] = {
        {0, 16, u"\"L'arriv\u00e9e C'\""},
        {16, 47, u"\"\u00e9tait la nuit du port. Le quai\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(NoteAt(v, v.AddHighlight(c.a, c.b, 0, false)).quote, std::u16string(c.quote));
    }
}

// Finding goes paragraph by paragraph from the find start; Find Next resumes one
// past the match, and a search from the current page finds a match at its very
// first character.
TEST_F(BookViewTest, FindsFromTheStartOrTheCurrentPage)
{
    EBookSource source;
    source.title = "Finds";
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "Plain words fill this paragraph number " + std::to_string(i) + " of the book.\n";
    source.text = text;
    const File book = WriteBook("Finds.zdb", source);
    BookView& v = Open(book);
    PaginateAll();
    ASSERT_GT(v.PageCount(), 4);

    auto find = [&](const char16_t* what, bool fromCurrentPage) {
        FindRequest options;
        options.fromCurrentPage = fromCurrentPage;
        FindResultEvent ok(CmdOk, nullptr, String(what), options);
        v.HandleEvent(EventFindResult, &ok);
    };

    find(u"PLAIN", false);
    EXPECT_EQ(v.FindStart(), 0);
    EXPECT_EQ(v.FindEnd(), 5);
    EXPECT_EQ(v.CurrentPage(), 0);
    Command(v, CmdFindNext);
    const int second = int(text.find("Plain", 1));
    EXPECT_EQ(v.FindStart(), second) << "one past the match at the book's first character";
    Command(v, CmdFindNext);
    EXPECT_EQ(v.FindStart(), int(text.find("Plain", second + 1)));

    // The page starts where a paragraph does: the match at its first character.
    v.GoToPage(3, BookView::ShowNow::Yes);
    const u32 pageStart = v.GetPagination().PageStart(3);
    const std::string atStart = text.substr(pageStart, 5);
    find(String(atStart.c_str(), kCodePageHandheld).Data(), true);
    EXPECT_EQ(v.FindStart(), int(pageStart));
    EXPECT_EQ(v.CurrentPage(), 3);

    const int beeps = HeadlessSystem().beeps;
    find(u"nowhere at all", false);
    EXPECT_EQ(HeadlessSystem().beeps, beeps + 1);
    EXPECT_EQ(v.FindStart(), 0);
    EXPECT_EQ(v.FindEnd(), 0);
}

// The book's file and title are the open book's alone: whatever its window was
// told, the header shows the book's title, the book-data alert of a book without
// one names the book's file, Remove Book deletes that file, and the window is
// known by it.
TEST_F(BookViewTest, TheFileAndTheTitleAreTheOpenBooks)
{
    const File other(String(u"C:\\Books\\Other.zdb"));
    auto mislead = [&]() {
        window->SetFile(other);
        window->SetTitle(String(u"Another Title"));
    };

    EBookSource untitled;
    untitled.databaseName.clear();
    untitled.text = ProseText(20000, 3);
    const File bare = WriteBook("Untitled.zdb", untitled);
    BookView& first = Open(bare);
    mislead();
    PaginateAll();
    SetHeadlessWriteFault(String(u"C:\\Users\\Reader\\AppData\\LMR\\Orra Reader User Data\\Book Data"),
                          HeadlessWriteFault::DiskFull);
    Command(first, CmdToggleBookmark);
    SetHeadlessWriteFault(String(), HeadlessWriteFault::None);
    ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
    EXPECT_NE(HeadlessShownAlerts()[0].message.find(u"\"Untitled.zdb\""), std::u16string::npos)
        << "named by the book's file";
    CloseWindow();

    const File book = WriteProseBook();
    BookView& v = Open(book);
    mislead();
    Settings::SetBool(String(u"TwoPages"), true);
    v.HandleEvent(EventViewSettingsChanged, nullptr);
    PaginateAll();
    v.GoToPage(4, BookView::ShowNow::Yes);
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kRight), u"A Long Evening");
    String path;
    book.GetPath(path);
    std::unique_ptr<File> known(window->GetFile());
    ASSERT_NE(known, nullptr);
    String knownPath;
    known->GetPath(knownPath);
    EXPECT_EQ(Units(knownPath), Units(path)) << "the window is known by the book's file";

    app.received_.clear();
    CommandEvent answer(Alert::kAnswerOk);
    EXPECT_TRUE(v.HandleEvent(EventRemoveBookAnswer, &answer));
    Pump();
    window = nullptr;
    view = nullptr;
    int deletions = 0;
    for (const ReceivedEvent& received : app.received_) {
        if (received.type != EventDeleteBookFile)
            continue;
        ++deletions;
        EXPECT_EQ(received.path, Units(path));
    }
    EXPECT_EQ(deletions, 1);
}

// Header texts: chapter and page number on one page; on the first spread of two
// pages the left strip is hidden and the right one shows "Page 1"; the title on
// the left of a spread.
TEST_F(BookViewTest, HeaderTexts)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(3, BookView::ShowNow::Yes);
    EXPECT_TRUE(v.LeftHeader().IsVisible());
    EXPECT_FALSE(v.RightHeader().IsVisible());
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kLeft), u"Arrival") << "blanks trimmed";
    EXPECT_EQ(v.LeftHeader().PartCommand(HeaderStrip::kLeft), CmdGoToChapter);
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kRight), u"Page 4");
    EXPECT_EQ(v.LeftHeader().PartCommand(HeaderStrip::kRight), CmdGoToPage);

    const int stormPage = int(v.GetPagination().PageForOffset(20001));
    v.GoToPage(stormPage + 1, BookView::ShowNow::Yes);
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kLeft), u"The Storm");

    Settings::SetBool(String(u"TwoPages"), true);
    v.HandleEvent(EventViewSettingsChanged, nullptr);
    v.GoToPage(0, BookView::ShowNow::Yes);
    EXPECT_FALSE(v.LeftHeader().IsVisible());
    EXPECT_TRUE(v.RightHeader().IsVisible());
    EXPECT_EQ(Header(v.RightHeader(), HeaderStrip::kRight), u"Page 1");
    v.GoToPage(4, BookView::ShowNow::Yes);
    EXPECT_EQ(v.CurrentPage(), 3);
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kLeft), u"Page 4");
    EXPECT_EQ(Header(v.LeftHeader(), HeaderStrip::kRight), u"A Long Evening");
    EXPECT_EQ(v.LeftHeader().PartCommand(HeaderStrip::kRight), CmdBookInfo);
    EXPECT_EQ(Header(v.RightHeader(), HeaderStrip::kRight), u"Page 5");
}

// Stored page sizes are kept inside the work area (with the window's frame) and
// above the view's minimum;
// an older sidecar's window width of 760 gives a 600-pixel page.
TEST_F(BookViewTest, StoredPageSizesAreBounded)
{
    const File book = WriteProseBook();
    struct Case {
        const char* name;
        const char* widthKey;
        int width;
        int height;
        int pageWidth;
        int pageHeight;
    } cases[] = {
        {"as stored", "ReaderPageWidth", 400, 500, 400, 500},
        {"older window width", "ReaderWidth", 760, 500, 600, 500},
        {"larger than the work area", "ReaderPageWidth", 50000, 90000, 1280 - 8 - 160, 738 - 46 - 160},
        {"negative", "ReaderPageWidth", -5, -70000, 158, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            File sidecar = SidecarOf(book);
            sidecar.Delete();
            std::unique_ptr<KeyedRecordFile> records(OpenSidecarDatabase(book));
            PutInt(*records, c.widthKey, c.width);
            PutInt(*records, "ReaderPageHeight", c.height);
        }
        BookView& v = Open(book);
        Rect text;
        v.GetTextRect(text);
        EXPECT_EQ(text.width, c.pageWidth);
        EXPECT_EQ(text.height, c.pageHeight);
        CloseWindow();
    }
}

// In full screen the grip in the view's bottom-right corner resizes the view about
// its centre: 40 pixels right and 20 down make it 80 wider and 40 higher.
TEST_F(BookViewTest, TheFullScreenGripResizesAboutTheCentre)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    Command(v, CmdFullScreen);
    ASSERT_TRUE(window->IsFullScreen());
    Rect before;
    v.GetBounds(before);
    Point origin(0, 0);
    Point probe(0, 0);
    window->ScreenToLocal(probe);
    origin = Point(-probe.x, -probe.y);  // the window's client origin on screen
    const Point press(origin.x + before.x + before.width - 5, origin.y + before.y + before.height - 5);
    MouseEvent down(MouseEvent::kPress, MouseEvent::kLeftButton, press, 0);
    EXPECT_TRUE(v.HandleEvent(EventMouse, &down));
    MouseEvent drag(MouseEvent::kDrag, MouseEvent::kLeftButton, Point(press.x + 40, press.y + 20), 0);
    EXPECT_TRUE(v.HandleEvent(EventMouse, &drag));
    MouseEvent up(MouseEvent::kRelease, MouseEvent::kLeftButton, Point(press.x + 40, press.y + 20), 0);
    EXPECT_TRUE(v.HandleEvent(EventMouse, &up));
    Rect after;
    v.GetBounds(after);
    EXPECT_EQ(after.width, before.width + 80);
    EXPECT_EQ(after.height, before.height + 40);
    EXPECT_EQ(after.x + after.width / 2, before.x + before.width / 2);
    EXPECT_EQ(after.y + after.height / 2, before.y + before.height / 2);
    Rect restore;
    window->GetRestoreBounds(restore);
    EXPECT_EQ(restore.width, after.width);

    // Outside full screen the grip is not there: the same drag changes nothing.
    Command(v, CmdFullScreen);
    ASSERT_FALSE(window->IsFullScreen());
    Rect plain;
    v.GetBounds(plain);
    v.HandleEvent(EventMouse, &down);
    v.HandleEvent(EventMouse, &drag);
    v.HandleEvent(EventMouse, &up);
    Rect still;
    v.GetBounds(still);
    EXPECT_EQ(still.width, plain.width);
    EXPECT_EQ(still.height, plain.height);
}

// Export Notes proposes the book's name with ".txt", writes the chosen file, and
// tells the reader when the file cannot be written.
TEST_F(BookViewTest, ExportsNotesThroughTheSaveDialog)
{
    const File book = WriteProseBook("Novel.zdb");
    BookView& v = Open(book);
    PaginateAll();
    v.AddHighlight(100, 120, 0, false);
    HeadlessScriptFileChosen(u"C:\\Books\\Novel notes.txt", 0);
    Command(v, CmdExportNotes);
    ASSERT_EQ(HeadlessShownFileDialogs().size(), 1u);
    EXPECT_EQ(HeadlessShownFileDialogs()[0].fileName, u"Novel.txt");
    Pump();
    File written(String(u"C:\\Books\\Novel notes.txt"));
    EXPECT_TRUE(written.Exists());
    EXPECT_TRUE(HeadlessShownAlerts().empty());

    File folder(String(u"C:\\Books\\Taken"));
    ASSERT_EQ(folder.CreateFolder(), 0);
    HeadlessScriptFileChosen(u"C:\\Books\\Taken", 0);
    Command(v, CmdExportNotes);
    Pump();
    ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
    EXPECT_EQ(HeadlessShownAlerts()[0].caption, u"Write Error");
}

// The events the view answers, each from a known page: where it goes, what it
// changes and which dialog it opens.
TEST_F(BookViewTest, EventTable)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    PaginationCache& pages = v.GetPagination();
    std::vector<std::string>& calls = recorder.calls;

    v.GoToPage(30, BookView::ShowNow::Yes);
    const int onThirty = v.AddHighlight(pages.PageStart(30) + 4, pages.PageStart(30) + 9, 0, false);
    // Indexes move as notes are added before it; the serial stays.
    const u32 serialThirty = v.GetAnnotations().NoteSerial(onThirty);
    calls.clear();

    {
        PageIndexEvent event(12);
        v.HandleEvent(EventGoToPage, &event);
        EXPECT_EQ(v.CurrentPage(), 12);
    }
    {
        TextOffsetEvent event(pages.PageStart(20) + 5);
        v.HandleEvent(EventListItemChosen, &event);
        EXPECT_EQ(v.CurrentPage(), 20);
    }
    {
        NoteIndexEvent event(onThirty);
        v.HandleEvent(EventShowNote, &event);
        EXPECT_EQ(v.CurrentPage(), 30);
    }
    {
        PageIndexEvent withNote(30);
        v.HandleEvent(EventAnnotateAt, &withNote);
        PageIndexEvent without(31);
        v.HandleEvent(EventAnnotateAt, &without);
        EXPECT_EQ(calls, (std::vector<std::string>{"notes " + std::to_string(onThirty), "notes -1"}));
        calls.clear();
    }
    {
        // The contents dialog cancelled: back to the page it was opened on.
        v.GoToPage(7, BookView::ShowNow::Yes);
        Command(v, CmdGoToChapter);
        v.GoToPage(15, BookView::ShowNow::Yes);
        DialogResultEvent cancel(CmdCancel, nullptr);
        v.HandleEvent(EventContentsResult, &cancel);
        EXPECT_EQ(v.CurrentPage(), 7);
        calls.clear();
    }
    {
        const u32 at = pages.PageStart(7);
        SelectionEvent lookUp(at, at + 5, Point(), kSelectionLookUp);
        v.HandleEvent(EventSelectionAction, &lookUp);
        String word;
        v.GetBook().PlainTextRange(at, at + 5, word);
        EXPECT_EQ(calls, std::vector<std::string>{"lookUp " + std::string(word.NarrowText(kCodePageHandheld))});
        calls.clear();
        const int notes = v.GetAnnotations().NoteCount();
        SelectionEvent note(at + 10, at + 20, Point(), kSelectionHighlightAndNote);
        v.HandleEvent(EventSelectionAction, &note);
        EXPECT_EQ(v.GetAnnotations().NoteCount(), notes + 1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].substr(0, 6), "notes ");
        SelectionEvent unknown(at, at + 1, Point(), 7);
        EXPECT_FALSE(v.HandleEvent(EventSelectionAction, &unknown) && v.GetAnnotations().NoteCount() != notes + 1);
        EXPECT_EQ(v.GetAnnotations().NoteCount(), notes + 1);
        calls.clear();
    }
    {
        // The selection menu: Highlight chosen.
        const u32 at = pages.PageStart(7) + 40;
        const int notes = v.GetAnnotations().NoteCount();
        HeadlessScriptPopupChoice(CmdHighlightSelection);
        SelectionEvent menu(at, at + 6, Point(10, 10), kSelectionShowMenu);
        v.HandleEvent(EventSelectionAction, &menu);
        ASSERT_EQ(v.GetAnnotations().NoteCount(), notes + 1);
        bool found = false;
        for (int i = 0; i < v.GetAnnotations().NoteCount(); ++i) {
            const NoteFields note = NoteAt(v, i);
            found = found || (note.start == at && note.end == at + 5);
        }
        EXPECT_TRUE(found) << "the highlight covers the selection, its end inclusive";
    }
    {
        // The note menu: Remove Note, confirmed.
        v.GoToPage(30, BookView::ShowNow::Yes);
        const int notes = v.GetAnnotations().NoteCount();
        const int index = v.GetAnnotations().NoteIndexOfSerial(serialThirty);
        HeadlessScriptPopupChoice(CmdRemoveNote);
        HeadlessScriptAlertAnswer(Alert::kAnswerOk);
        NoteClickedEvent clicked(index, Point(10, 10));
        v.HandleEvent(EventNoteClicked, &clicked);
        Pump();
        EXPECT_EQ(v.GetAnnotations().NoteCount(), notes - 1);
        EXPECT_EQ(v.LeftNoteButton().Count(), 0);
    }
    {
        BookLink sidebar;
        sidebar.kind = BookLink::kSidebar;
        LinkActivatedEvent event(&sidebar);
        v.HandleEvent(EventLinkActivated, &event);
        BookLink image;
        image.kind = BookLink::kImage;
        LinkActivatedEvent imageEvent(&image);
        v.HandleEvent(EventLinkActivated, &imageEvent);
        EXPECT_EQ(calls, (std::vector<std::string>{"linkedText 1", "viewImage"}));
        EXPECT_EQ(v.CurrentPage(), 30) << "only hyperlinks move";
    }
    {
        // A note removed by the notes dialog.
        const int notes = v.GetAnnotations().NoteCount();
        NoteIndexEvent removed(0);
        v.HandleEvent(EventNoteRemoved, &removed);
        EXPECT_EQ(v.GetAnnotations().NoteCount(), notes - 1);
        NoteIndexEvent outside(999);
        v.HandleEvent(EventNoteRemoved, &outside);
        EXPECT_EQ(v.GetAnnotations().NoteCount(), notes - 1);
    }
}
