#include "reader/views/BookView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "book/formats/BookLink.h"
#include "book/layout/PaginationCache.h"
#include "framework/Event.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/LocalString.h"
#include "framework/Settings.h"
#include "framework/ui/PopupMenu.h"
#include "platform/headless/HeadlessDialogPeers.h"
#include "platform/headless/HeadlessMenuPeers.h"
#include "reader/ContextMenuSet.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderMenus.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/views/BookViewCommands.h"
#include "reader/views/BookViewEvents.h"
#include "reader/views/ImageButton.h"
#include "reader/views/NoteCountButton.h"
#include "reader/views/PageSlider.h"
#include "reader/views/ReadingEvents.h"
#include "themes/ThemeManager.h"
#include "tests/reader/views/BookViewFixture.h"

namespace {

constexpr int kCmdSlider = 116;

struct Asked {
    bool handled = false;
    bool enabled = false;
    bool checked = false;
    std::u16string label;
};

Asked Ask(BookView& view, int id)
{
    CommandEvent command(id);
    Asked asked;
    asked.handled = view.HandleEvent(EventUpdateCommand, &command);
    asked.enabled = command.enabled != 0;
    asked.checked = command.checked != 0;
    if (const String* label = static_cast<const String*>(command.Label()))
        asked.label.assign(label->Data(), label->Length());
    return asked;
}

void Follow(BookView& view, u32 target)
{
    BookLink link;
    link.kind = BookLink::kHyperlink;
    link.target = target;
    LinkActivatedEvent event(&link);
    view.HandleEvent(EventLinkActivated, &event);
}

std::u16string TextOf(int stringId)
{
    const String* text = LocalString(stringId);
    return text ? std::u16string(text->Data(), text->Length()) : std::u16string();
}

}  // namespace

// What the menus, the context menus and the page controls send to the book view
// must have a row of its table: without one the item stays disabled for good. A
// row's label must be its item's, or a toggle would rename the item the first time
// it is asked.
TEST_F(BookViewTest, EveryCommandSentToTheViewHasARowLabelledAsItsItem)
{
    struct Sent {
        std::string where;
        int id;
        std::u16string label;  // empty for a control, which shows no label
    };
    std::vector<Sent> sent;
    int menuRows = 0;
    const ReaderMenuRow* menu = ReaderMenuTable(&menuRows);
    for (int i = 0; i < menuRows; ++i) {
        if (menu[i].kind == ReaderMenuRow::kItem && IsBookViewCommand(menu[i].commandId))
            sent.push_back({"menu bar", menu[i].commandId, TextOf(int(menu[i].descriptor.stringId))});
    }
    for (int kind : {kContextMenuSelection, kContextMenuPlain, kContextMenuNote}) {
        std::unique_ptr<PopupMenu> popup(BuildContextMenu(kind));
        ASSERT_NE(popup, nullptr);
        for (const HeadlessShownPopupItem& item : static_cast<HeadlessPopupMenuPeer*>(popup->Peer())->Items()) {
            if (!item.separator && IsBookViewCommand(item.commandId))
                sent.push_back({"context menu " + std::to_string(kind), item.commandId, item.label});
        }
    }
    // The page controls talk to the view alone: each of their ids must have a row.
    BookView& v = Open(WriteProseBook());
    const int controls[] = {v.Slider().GetId(),
                            v.LeftBookmarkButton().GetCommandId(),
                            v.RightBookmarkButton().GetCommandId(),
                            v.LeftNoteButton().GetCommandId(),
                            v.RightNoteButton().GetCommandId(),
                            v.BackButton().GetCommandId()};
    for (int id : controls)
        sent.push_back({"page control", id, u""});
    ASSERT_GT(sent.size(), std::size(controls));

    for (const Sent& s : sent) {
        SCOPED_TRACE(s.where + ", command " + std::to_string(s.id));
        const BookViewCommand* row = FindBookViewCommand(s.id);
        ASSERT_NE(row, nullptr);
        if (!s.label.empty()) {
            EXPECT_EQ(TextOf(row->label), s.label);
        }
    }
}

// Each command's enabled state in five states of one view, in order:
//   A one page, page 3, nothing stored;
//   B a bookmark and a note on page 3, a link followed back;
//   C two pages on the first spread (blank page -1 and page 0), a find string set;
//   D two pages on the last spread ('r': enabled when that spread has a right page);
//   E one page, auto scrolling.
TEST_F(BookViewTest, UpdateCommandTable)
{
    struct Row {
        int id;
        const char* states;  // A B C D E
    } rows[] = {
        {kCmdSlider, "11110"},           {CmdGoToPage, "11110"},         {CmdRemoveBook, "11110"},
        {CmdExportNotes, "01110"},       {CmdBookInfo, "11110"},         {CmdFullScreen, "11110"},
        {CmdFind, "11110"},              {CmdFindFirst, "11000"},       {CmdFindNext, "00110"},
        {CmdBookmarks, "01110"},         {CmdToggleBookmark, "11010"},   {CmdToggleBookmarkRight, "001r0"},
        {CmdNotesOfPage, "01000"},       {CmdNotesOfPageOld, "11010"},   {CmdNotesOfRightPage, "111r0"},
        {CmdNotes, "11110"},             {CmdAddNote, "11010"},          {CmdGoToChapter, "11110"},
        {CmdFirstPage, "11110"},         {CmdLastPage, "11110"},         {CmdNextPage, "111r0"},
        {CmdPreviousPage, "11010"},      {CmdBack, "01110"},             {CmdToggleAutoScroll, "11111"},
        {CmdStartAutoScroll, "11110"},   {CmdStopAutoScroll, "00001"},   {CmdLookUpSelection, "11110"},
        {CmdHighlightSelection, "11110"}, {CmdAddNoteToSelection, "11110"}, {CmdEditNote, "11110"},
        {CmdRemoveNote, "11110"},
    };
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    const int count = v.PageCount();
    ASSERT_GT(count, 10);
    bool lastHasRight = false;

    const std::function<void()> states[] = {
        [&] { v.GoToPage(3, BookView::ShowNow::Yes); },
        [&] {
            Follow(v, v.GetPagination().PageStart(9));
            v.GoToPage(3, BookView::ShowNow::Yes);
            v.HandleEvent(EventCommand, &*std::make_unique<CommandEvent>(CmdToggleBookmark));
            const u32 start = v.GetPagination().PageStart(3);
            v.AddHighlight(start + 5, start + 20, 0, false);
        },
        [&] {
            Settings::SetBool(String(u"TwoPages"), true);
            TellStoredSettings(v);
            v.GoToPage(0, BookView::ShowNow::Yes);
            ASSERT_EQ(v.CurrentPage(), -1);
            // A search that finds nothing still leaves its text for Find Next.
            FindResultEvent answer(CmdOk, nullptr, String(u"zzzqqq"), FindRequest());
            v.HandleEvent(EventFindResult, &answer);
        },
        [&] {
            v.GoToPage(count - 1, BookView::ShowNow::Yes);
            lastHasRight = v.CurrentPage() + 1 <= count - 1;
        },
        [&] {
            Settings::SetBool(String(u"TwoPages"), false);
            TellStoredSettings(v);
            v.GoToPage(3, BookView::ShowNow::Yes);
            v.HandleEvent(EventCommand, &*std::make_unique<CommandEvent>(CmdStartAutoScroll));
            ASSERT_TRUE(v.IsAutoScrolling());
        },
    };
    for (int state = 0; state < 5; ++state) {
        states[state]();
        SCOPED_TRACE(std::string("state ") + char('A' + state));
        for (const Row& row : rows) {
            const char want = row.states[state];
            const Asked asked = Ask(v, row.id);
            EXPECT_TRUE(asked.handled) << row.id;
            EXPECT_EQ(asked.enabled, want == '1' || (want == 'r' && lastHasRight)) << "command " << row.id;
        }
    }
    // Labels and checks, in state E and back in A's shape.
    EXPECT_EQ(Ask(v, CmdToggleAutoScroll).label, u"Stop Auto Scroll");
    v.HandleEvent(EventCommand, &*std::make_unique<CommandEvent>(CmdStopAutoScroll));
    EXPECT_FALSE(v.IsAutoScrolling());
    EXPECT_EQ(Ask(v, CmdToggleAutoScroll).label, u"Start Auto Scroll");
    EXPECT_EQ(Ask(v, CmdToggleBookmark).label, u"Remove Bookmark");
    v.GoToPage(4, BookView::ShowNow::Yes);
    EXPECT_EQ(Ask(v, CmdToggleBookmark).label, u"Add Bookmark");
    EXPECT_FALSE(Ask(v, CmdFullScreen).checked);
    window->SetFullScreen(true);
    EXPECT_TRUE(Ask(v, CmdFullScreen).checked);
}

// What each command does, from a given page; the dialogs it opens are what it
// asks of the shell.
TEST_F(BookViewTest, CommandTable)
{
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    const int count = v.PageCount();
    std::vector<std::string>& calls = recorder.calls;
    struct Row {
        const char* name;
        bool twoPages;
        int from;
        int command;
        int page;            // the page on view afterwards
        const char* called;  // what the shell was asked, or ""
    } rows[] = {
        {"first page", false, 7, CmdFirstPage, 0, ""},
        {"last page", false, 7, CmdLastPage, count - 1, ""},
        {"next page", false, 7, CmdNextPage, 8, ""},
        {"previous page", false, 7, CmdPreviousPage, 6, ""},
        {"next spread", true, 7, CmdNextPage, 9, ""},
        {"previous spread", true, 7, CmdPreviousPage, 5, ""},
        {"previous from the first spread", true, 1, CmdPreviousPage, -1, ""},
        {"go to page", false, 7, CmdGoToPage, 7, "goToPage 7 of %d"},
        {"go to page on the blank page", true, 0, CmdGoToPage, -1, "goToPage 0 of %d"},
        {"book info", false, 7, CmdBookInfo, 7, "bookInfo"},
        {"find", false, 7, CmdFind, 7, "find"},
        {"find first", false, 7, CmdFindFirst, 7, "find"},
        {"notes", false, 7, CmdNotes, 7, "notes -1"},
        // Disabled without a note on the page, so it never runs.
        {"notes of a page without notes", false, 7, CmdNotesOfPage, 7, ""},
        {"notes of the page, older id", false, 7, CmdNotesOfPageOld, 7, "notes -1"},
        {"contents", false, 7, CmdGoToChapter, 7, "contents on 7 chapter 0"},
        {"bookmarks while there are none", false, 7, CmdBookmarks, 7, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::SetBool(String(u"TwoPages"), row.twoPages);
        TellStoredSettings(v);
        v.GoToPage(row.from, BookView::ShowNow::Yes);
        calls.clear();
        CommandEvent command(row.command);
        EXPECT_TRUE(v.HandleEvent(EventCommand, &command));
        EXPECT_EQ(v.CurrentPage(), row.page);
        char called[64];
        std::snprintf(called, sizeof called, row.called, count);
        EXPECT_EQ(calls.empty() ? std::string() : calls.front(), called);
    }
    Settings::SetBool(String(u"TwoPages"), false);
    TellStoredSettings(v);

    // A hyperlink, then Back to the page that was on view.
    v.GoToPage(7, BookView::ShowNow::Yes);
    Follow(v, v.GetPagination().PageStart(30) + 3);
    EXPECT_EQ(v.CurrentPage(), 30);
    EXPECT_EQ(v.BackOffset(), int(v.GetPagination().PageStart(7)));
    CommandEvent back(CmdBack);
    v.HandleEvent(EventCommand, &back);
    EXPECT_EQ(v.CurrentPage(), 7);
    EXPECT_EQ(v.BackOffset(), -1);

    // The bookmark toggles, and each change is on disk at once.
    CommandEvent toggle(CmdToggleBookmark);
    v.HandleEvent(EventCommand, &toggle);
    EXPECT_EQ(v.GetAnnotations().BookmarkCount(), 1);
    EXPECT_EQ(v.GetAnnotations().BookmarkOffset(0), v.GetPagination().PageStart(7));
    EXPECT_TRUE(v.LeftBookmarkButton().IsOn());
    {
        KeyedRecordFile onDisk(SidecarOf(book), FourCC('V', 'k', 'k', 'z'), kKeyedWrapped, 0);
        EXPECT_EQ(onDisk.GetLength(String(u"Boomarks.Data")), 4);
    }
    calls.clear();
    CommandEvent chooser(CmdBookmarks);
    v.HandleEvent(EventCommand, &chooser);
    EXPECT_EQ(calls, std::vector<std::string>{"bookmarks on 7"});
    v.HandleEvent(EventCommand, &toggle);
    EXPECT_EQ(v.GetAnnotations().BookmarkCount(), 0);
    EXPECT_FALSE(v.LeftBookmarkButton().IsOn());

    // Add Note quotes the 35 characters after the page's start, then opens the editor.
    calls.clear();
    CommandEvent addNote(CmdAddNote);
    v.HandleEvent(EventCommand, &addNote);
    ASSERT_EQ(v.GetAnnotations().NoteCount(), 1);
    u32 start = 0, end = 0;
    int pen = 0;
    String quote, text;
    v.GetAnnotations().GetNote(0, start, end, pen, quote, text);
    EXPECT_EQ(start, v.GetPagination().PageStart(7));
    EXPECT_EQ(end, start);
    String expected;
    v.GetBook().PlainTextRange(start, start + 35, expected);
    expected.TrimSpaces();
    EXPECT_EQ(std::u16string(quote.Data(), quote.Length()),
              u"\"" + std::u16string(expected.Data(), expected.Length()) + u"\"");
    EXPECT_EQ(calls, std::vector<std::string>{"notes 0"});

    // Commands that ask first: the alerts they raise.
    struct AlertRow {
        int command;
        bool twoPages;
        const char16_t* caption;
    } alerts[] = {
        {CmdRemoveBook, false, u"Delete"},
        {CmdToggleAutoScroll, true, u"Auto Scroll"},
    };
    for (const AlertRow& row : alerts) {
        HeadlessResetDialogs();
        Settings::SetBool(String(u"TwoPages"), row.twoPages);
        TellStoredSettings(v);
        CommandEvent command(row.command);
        v.HandleEvent(EventCommand, &command);
        ASSERT_EQ(HeadlessShownAlerts().size(), 1u) << row.command;
        EXPECT_EQ(HeadlessShownAlerts()[0].caption, row.caption);
        EXPECT_FALSE(v.IsAutoScrolling());
    }
}

// The view's own keys: Enter toggles the bookmark, F11 switches full screen and
// Escape leaves it; in full screen a two-page switch keeps each page's size.
TEST_F(BookViewTest, KeysAndFullScreen)
{
    constexpr int kEnter = 9;
    constexpr int kEscape = 1;
    constexpr int kF11 = 27;
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(4, BookView::ShowNow::Yes);

    EXPECT_TRUE(SendKey(v, kEnter));
    EXPECT_EQ(v.BookmarkOnPage(4), 0);
    EXPECT_TRUE(SendKey(v, kEnter));
    EXPECT_EQ(v.BookmarkOnPage(4), -1);

    EXPECT_TRUE(SendKey(v, kEscape)) << "taken even outside full screen";
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_TRUE(SendKey(v, kF11));
    EXPECT_TRUE(window->IsFullScreen());

    Rect text;
    v.GetTextRect(text);
    Settings::SetBool(String(u"TwoPages"), true);
    TellStoredSettings(v);
    Size size;
    v.GetSize(size);
    EXPECT_EQ(size.width, 2 * (text.width + 160));
    Rect restore;
    window->GetRestoreBounds(restore);
    EXPECT_EQ(restore.width, size.width) << "the size survives leaving full screen";

    EXPECT_TRUE(SendKey(v, kEscape));
    EXPECT_FALSE(window->IsFullScreen());
    Rect spread;
    v.GetTextRect(spread);
    EXPECT_EQ(spread.width, text.width);
}

// The bookmark buttons answer the left button only, and only where they are drawn:
// with margins narrower than a button, the right one (not drawn on one page)
// reaches into the view from its right edge.
TEST_F(BookViewTest, BookmarkButtonsToggleOnlyOnALeftClickWhereTheyAreDrawn)
{
    ThemeManager::SetDefaultMargin(0);
    ThemeManager::ApplyThemeChanges(PostThemeChange::No);
    const File book = WriteProseBook();
    BookView& v = Open(book);
    PaginateAll();
    v.GoToPage(4, BookView::ShowNow::Yes);
    Size size;
    v.GetSize(size);
    // Clicks on the part of the button inside the view.
    auto click = [&v, &size, this](const ImageButton& button, int mouseButton) {
        const Rect& b = button.GetBounds();
        const int x = std::min(std::max(b.x + b.width / 2, 0), size.width - 1);
        // The events carry screen points; the window need not sit at the origin.
        Point origin(0, 0);
        v.ScreenToLocal(origin);
        for (int phase : {int(MouseEvent::kPress), int(MouseEvent::kRelease)}) {
            MouseEvent mouse(phase, mouseButton, Point(x - origin.x, b.y + 1 - origin.y), 0);
            v.HandleEvent(EventMouse, &mouse);
        }
        Pump();
    };
    const Rect& hidden = v.RightBookmarkButton().GetBounds();
    ASSERT_LT(hidden.x, size.width) << "the unseen right button lies in the view";

    click(v.RightBookmarkButton(), MouseEvent::kLeftButton);
    EXPECT_EQ(v.GetAnnotations().BookmarkCount(), 0) << "a click on the unseen right button";
    EXPECT_FALSE(v.RightBookmarkButton().IsEnabled());

    click(v.LeftBookmarkButton(), MouseEvent::kLeftButton);
    ASSERT_EQ(v.GetAnnotations().BookmarkCount(), 1);
    EXPECT_EQ(v.BookmarkOnPage(4), 0);
    click(v.LeftBookmarkButton(), MouseEvent::kRightButton);
    EXPECT_EQ(v.BookmarkOnPage(4), 0) << "a right click keeps the bookmark";
    EXPECT_TRUE(v.LeftBookmarkButton().IsOn());

    // Drawn on a spread, the right button is the right page's.
    Settings::SetBool(String(u"TwoPages"), true);
    TellStoredSettings(v);
    Pump();
    ASSERT_TRUE(v.IsTwoPageMode());
    EXPECT_TRUE(v.RightBookmarkButton().IsEnabled());
    // Pages 3 and 4 are on view: the bookmark of page 4 is the right one's.
    ASSERT_EQ(v.CurrentPage(), 3);
    EXPECT_TRUE(v.RightBookmarkButton().IsOn());
    EXPECT_FALSE(v.LeftBookmarkButton().IsOn());
    click(v.RightBookmarkButton(), MouseEvent::kLeftButton);
    EXPECT_EQ(v.GetAnnotations().BookmarkCount(), 0);
    EXPECT_FALSE(v.RightBookmarkButton().IsOn());
}
