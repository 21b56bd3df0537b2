// The dialogs a book view opens, each opened through the view's command and
// driven through its controls as a user would, with the results read on the view.

#include <cstring>
#include <memory>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"

#include "book/formats/BookLink.h"
#include "book/layout/BookImages.h"
#include "book/layout/PaginationCache.h"
#include "framework/Settings.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/ImageView.h"
#include "framework/ui/Label.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/Slider.h"
#include "framework/ui/TextField.h"
#include "platform/headless/HeadlessEventQueue.h"
#include "platform/headless/HeadlessSystemPeer.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderWiring.h"
#include "reader/annotations/AnnotationStore.h"
#include "reader/dialogs/BookmarkChooser.h"
#include "reader/dialogs/ContentsDialog.h"
#include "reader/dialogs/FindDialog.h"
#include "reader/dialogs/GoToPageDialog.h"
#include "reader/dialogs/InfoDialog.h"
#include "reader/dialogs/InfoRow.h"
#include "reader/dialogs/ViewImageDialog.h"
#include "reader/dialogs/ZoomImagePanel.h"
#include "reader/views/ImageButton.h"
#include "tests/reader/dialogs/DialogTestSupport.h"
#include "tests/reader/views/BookViewFixture.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// Lays out a generated book in a view, opens a dialog by firing a command at that view, and checks
// that the view, the annotations and the settings follow what is done to the controls. The fixture
// adds the wiring that the dialogs need and keeps it alive until the view's own teardown is done.
// Pages must be laid out before a test goes to one, and Pump must run before an ended dialog
// counts as closed. Plain tests beside these call the layout, number, cover and zoom calculations
// directly with fixed sizes. Page numbers are counted from 0 in the view and from 1 in what the
// dialogs show.
std::u16string Units(const String& text) { return std::u16string(text.Data(), text.Length()); }

// Makes an evenly grey picture as PNG bytes for the tests that need a cover or an image. The
// result is empty if the encoder gives nothing.
Bytes GreyPng(int width, int height)
{
    PixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.depth = 24;
    // Three bytes a pixel with no padding at the end of a row: 40 x 60 pixels take rows of 120
    // bytes and 7200 bytes in all.
    buffer.rowBytes = 3 * width;
    // Widened before the multiplication, so the product is not computed in int.
    const std::size_t size = std::size_t(buffer.rowBytes) * std::size_t(height);
    buffer.pixels = static_cast<u8*>(MemAlloc(size));  // the buffer frees them
    std::memset(buffer.pixels, 0x80, size);
    ByteArray* png = PngEncode(&buffer);
    Bytes bytes;
    if (png) {
        // The bytes are copied out first, because the array may be gone after Release.
        bytes.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return bytes;
}

class BookDialogsTest : public BookViewTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; shell then borrows the wiring that the unique_ptr
        // owns.
        BookViewTest::SetUp();
        wiring.reset(new ReaderWiring());
        shell = wiring.get();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the base fixture comes down while shell still points to a
        // living wiring. Resetting the wiring first would leave that pointer dangling during the
        // teardown.
        BookViewTest::TearDown();
        wiring.reset();
    }

    // What the program makes at start: the shell of its dialogs, and its decoding
    // of the books' pictures.
    std::unique_ptr<ReaderWiring> wiring;

    // Opens the prose book, lays out all its pages and shows page n.
    void OpenAt(int page, const File& book)
    {
        Open(book);
        // All pages are laid out first, so that the page asked for exists and the page count is
        // final when a test reads it.
        PaginateAll();
        view->GoToPage(page, BookView::ShowNow::Yes);
        Pump();
    }

    bool Enabled(Container& dialog, int id)
    {
        Component* control = FindControl(dialog, id);
        EXPECT_NE(control, nullptr) << id;
        if (!control)
            return false;
        // The enabled state is refreshed here, so a test sees the effect of its last click and not
        // the state before it.
        dialog.UpdateCommandState();
        return control->IsEnabled();
    }

    bool Click(Container& dialog, int id)
    {
        Component* control = FindControl(dialog, id);
        EXPECT_NE(control, nullptr) << id;
        // A missing control has already failed the expectation; the test on null keeps it from
        // being dereferenced as well.
        return control && HeadlessClick(*control);
    }
};

TEST_F(BookDialogsTest, ContentsShowsOneLineTitlesMovesTheViewAndCancelReturns)
{
    EBookSource source;
    source.title = "Three Parts";
    prose = ProseText(60000, 11);
    source.text = prose;
    // The titles carry line breaks on purpose. Each break character becomes one space, so "\n"
    // gives a single space and "\r\n" gives the two in "The  Storm".
    source.chapters = {{0, "Arrival\nat Night"}, {20000, "The\r\nStorm"}, {45000, "Morning"}};
    OpenAt(3, WriteBook("Parts.zdb", source));
    // Kept to check that Cancel brings back this very page, and not merely the start of its
    // chapter.
    const int opened = view->CurrentPage();
    ASSERT_TRUE(view->FireAction(CmdGoToChapter));
    auto* dialog = FocusedDialog<ContentsDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CommandId(), ContentsDialog::kCommandId);
    EXPECT_EQ(PeerItems(dialog->List()),
              (std::vector<std::u16string>{u"Arrival at Night", u"The  Storm", u"Morning"}));
    // The current chapter is selected and the view has not moved.
    EXPECT_EQ(dialog->GetSelectedIndex(), 0);
    EXPECT_EQ(view->CurrentPage(), opened);

    // Choosing a row moves the view at once, before any button is clicked. The page is the one
    // that holds the chapter's first character, at offset 45000.
    ASSERT_TRUE(HeadlessChoose(dialog->List(), 2));
    const int moved = view->CurrentPage();
    EXPECT_EQ(moved, int(view->GetPagination().PageForOffset(45000)));
    // Without this, the return checked after Cancel could pass on a view that had not moved.
    EXPECT_NE(moved, opened);
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();
    EXPECT_EQ(view->CurrentPage(), opened);
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(BookDialogsTest, ContentsOnTheLastPageSelectsTheLastChapter)
{
    OpenAt(0, WriteProseBook());
    view->GoToPage(view->PageCount() - 1, BookView::ShowNow::Yes);
    ASSERT_TRUE(view->FireAction(CmdGoToChapter));
    auto* dialog = FocusedDialog<ContentsDialog>();
    ASSERT_NE(dialog, nullptr);
    // Index 2 is the last of the prose book's three chapters. The selection must reach it even
    // though no later chapter starts after this page.
    EXPECT_EQ(dialog->GetSelectedIndex(), 2);
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
}

TEST_F(BookDialogsTest, BookmarkRowsMoveTheViewAndRemovingTheOnlyOneDisablesRemove)
{
    OpenAt(5, WriteProseBook());
    ASSERT_TRUE(view->FireAction(CmdToggleBookmark));
    // Away from the marked page, so that the chooser opens with no row to select and choosing the
    // row has a visible effect.
    view->GoToPage(30, BookView::ShowNow::Yes);
    ASSERT_TRUE(view->FireAction(CmdBookmarks));
    auto* dialog = FocusedDialog<BookmarkChooser>();
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::u16string> rows = PeerItems(dialog->List());
    ASSERT_EQ(rows.size(), 1u);
    // The mark was set on page index 5, which the row shows as page 6.
    EXPECT_EQ(rows[0], u"p. 6: Arrival");
    EXPECT_EQ(dialog->GetSelectedIndex(), -1);
    // Remove needs a selected row, not just a bookmark in the list.
    EXPECT_FALSE(Enabled(*dialog, ListDialog::kRemoveId));

    // Selecting is enough to move the view and to enable Remove, which then works on this row.
    ASSERT_TRUE(HeadlessChoose(dialog->List(), 0));
    EXPECT_EQ(view->CurrentPage(), 5);
    EXPECT_TRUE(Enabled(*dialog, ListDialog::kRemoveId));
    ASSERT_TRUE(Click(*dialog, ListDialog::kRemoveId));
    EXPECT_TRUE(PeerItems(dialog->List()).empty());
    EXPECT_EQ(view->GetAnnotations().BookmarkCount(), 0);
    EXPECT_FALSE(view->LeftBookmarkButton().IsOn()) << "the page's ribbon follows the removal at once";
    EXPECT_FALSE(Enabled(*dialog, ListDialog::kRemoveId));
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
    // OK leaves the view where the chosen row took it; removing the bookmark does not send it back
    // to page 30.
    EXPECT_EQ(view->CurrentPage(), 5);
}

TEST_F(BookDialogsTest, BookmarkOnTheLastPageNamesTheLastChapter)
{
    OpenAt(0, WriteProseBook());
    // An index from 0, hence the added 1 in the expected row.
    const int last = view->PageCount() - 1;
    view->GoToPage(last, BookView::ShowNow::Yes);
    ASSERT_TRUE(view->FireAction(CmdToggleBookmark));
    ASSERT_TRUE(view->FireAction(CmdBookmarks));
    auto* dialog = FocusedDialog<BookmarkChooser>();
    ASSERT_NE(dialog, nullptr);
    String expected;
    expected.FormatWide(u"p. %d: Morning", last + 1);
    EXPECT_EQ(PeerItems(dialog->List()), std::vector<std::u16string>{Units(expected)});
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();
}

TEST_F(BookDialogsTest, ABookmarkOutsideEveryChapterShowsItsPageAloneAndADoubleClickAccepts)
{
    EBookSource source;
    source.title = "Late Start";
    prose = ProseText(30000, 7);
    source.text = prose;
    // The only chapter begins at 15000, so the bookmark on the first page lies before every
    // chapter and has no title to show, while the one at offset 20000 has one.
    source.chapters = {{15000, "Second Half"}};
    OpenAt(0, WriteBook("Late.zdb", source));
    ASSERT_TRUE(view->FireAction(CmdToggleBookmark));
    const int late = int(view->GetPagination().PageForOffset(20000));
    view->GoToPage(late, BookView::ShowNow::Yes);
    ASSERT_TRUE(view->FireAction(CmdToggleBookmark));
    // Neither of the marked pages, so that the move made by the double click can be seen.
    view->GoToPage(2, BookView::ShowNow::Yes);
    ASSERT_TRUE(view->FireAction(CmdBookmarks));
    auto* dialog = FocusedDialog<BookmarkChooser>();
    ASSERT_NE(dialog, nullptr);
    String second;
    second.FormatWide(u"p. %d: Second Half", late + 1);
    EXPECT_EQ(PeerItems(dialog->List()), (std::vector<std::u16string>{u"p. 1", Units(second)}));
    // The last argument makes it a double click, which both selects the row and ends the dialog.
    // HasEnded is read before Pump, while the dialog can still be asked.
    ASSERT_TRUE(HeadlessChoose(dialog->List(), 1, true));
    EXPECT_TRUE(dialog->HasEnded());
    Pump();
    EXPECT_EQ(view->CurrentPage(), late);
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(BookDialogsTest, FindStoresOnlyOnFindAndReopensWithTheLastStringSelected)
{
    OpenAt(0, WriteProseBook());
    ASSERT_TRUE(view->FireAction(CmdFind));
    auto* dialog = FocusedDialog<FindDialog>();
    ASSERT_NE(dialog, nullptr);
    // There is nothing to search for in an empty field, so Find stays disabled until a character
    // is typed.
    EXPECT_FALSE(Enabled(*dialog, CmdOk));
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(u"e")));
    EXPECT_TRUE(Enabled(*dialog, CmdOk));
    // The field takes 80 characters at most.
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(std::u16string(100, u'x').c_str())));
    EXPECT_EQ(dialog->SearchString().Length(), 80u);
    ASSERT_TRUE(Click(*dialog, FindDialog::kCaseSensitiveId));
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();
    String stored;
    // After Cancel the settings must not exist at all, which is stricter than holding their
    // defaults. The string and a flag were both changed before it.
    EXPECT_FALSE(Settings::GetString(String(u"Find.lastSearchString"), stored));
    EXPECT_FALSE(Settings::Exists(String(u"Find.caseSensitive")));

    // Six characters that surely occur in the book: the text after the first space found from
    // offset 3000 on.
    const std::string word = prose.substr(prose.find(' ', 3000) + 1, 6);
    ASSERT_TRUE(view->FireAction(CmdFind));
    dialog = FocusedDialog<FindDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->SearchString().IsEmpty());
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(word.c_str(), kCodePageDefault)));
    // Clicked twice, the box ends up off again. The setting must still be stored, as false, which
    // the check below tells apart from a missing one.
    ASSERT_TRUE(Click(*dialog, FindDialog::kWholeWordId));
    ASSERT_TRUE(Click(*dialog, FindDialog::kWholeWordId));
    ASSERT_TRUE(Click(*dialog, FindDialog::kStartAtCurrentPageId));
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
    EXPECT_EQ(Units(view->FindString()), Units(String(word.c_str(), kCodePageDefault)));
    EXPECT_GE(view->FindStart(), 0);
    bool flag = false;
    // GetBool's result says that the setting exists and flag holds its value, so both are tested
    // together.
    EXPECT_TRUE(Settings::GetBool(String(u"Find.startCurrentPage"), flag) && flag);
    EXPECT_TRUE(Settings::GetBool(String(u"Find.wholeWord"), flag) && !flag);

    ASSERT_TRUE(view->FireAction(CmdFind));
    dialog = FocusedDialog<FindDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(PeerText(dialog->Field()), Units(String(word.c_str(), kCodePageDefault)));
    // Values that no selection gives, so a call that left them alone would show. The whole word
    // must be selected, from 0 to its length, so that typing replaces it.
    int start = -2, end = -2;
    dialog->Field().GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, int(word.size()));
    EXPECT_TRUE(dialog->StartAtCurrentPage());
    dialog->UpdateCommandState();
    EXPECT_EQ(HeadlessControlPeerOf(*FindControl(*dialog, FindDialog::kStartAtCurrentPageId))->CheckState(), 1);
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();
}

TEST(FindDialogLayout, PlacesChildrenByTheTwoMargins)
{
    // a = 5 and b = 3 layout units at 2 pixels a unit.
    const int a = 10, b = 6;
    // The check boxes get different widths and the two buttons different sizes, so the results
    // show which one decides each measure.
    const Size panel(200, 24);
    const Size checks[3] = {Size(150, 16), Size(120, 16), Size(230, 16)};
    const FindDialogLayout layout = ComputeFindDialogLayout(300, a, b, panel, checks, Size(75, 23), Size(80, 25));
    EXPECT_EQ(layout.panel.x, 10);
    EXPECT_EQ(layout.panel.y, 10);
    // The first box is at 10 + 24 + 10 = 44, below the panel and one wide margin. The next ones
    // follow at the height of 16 plus the narrow margin of 6, so 66 and 88.
    const int checkY[3] = {44, 66, 88};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.checks[i].x, 20) << i;
        EXPECT_EQ(layout.checks[i].y, checkY[i]) << i;
    }
    // The buttons are placed from the right edge, Cancel outermost at 210. Both get the wider of
    // the two widths, 80 rather than 75 for Find.
    EXPECT_EQ(layout.cancel.x, 300 - 10 - 80);
    EXPECT_EQ(layout.cancel.y, 88 + 16 + 10);
    EXPECT_EQ(layout.cancel.width, 80);
    EXPECT_EQ(layout.cancel.height, 25);
    EXPECT_EQ(layout.find.x, 210 - 10 - 80);
    EXPECT_EQ(layout.find.width, 80);
    // Width: the widest of 200, 10 + 230 and 10 + 160, plus 20; height: 10 + 24 +
    // 48 + 12 + 10 + 23 + 20.
    EXPECT_EQ(layout.preferred.width, 260);
    EXPECT_EQ(layout.preferred.height, 147);
}

TEST_F(BookDialogsTest, GoToPageOpensOnTheCurrentPageWithFieldAndSliderInStep)
{
    OpenAt(7, WriteProseBook());
    const int count = view->PageCount();
    ASSERT_TRUE(view->FireAction(CmdGoToPage));
    auto* dialog = FocusedDialog<GoToPageDialog>();
    ASSERT_NE(dialog, nullptr);
    // Page index 7 is typed as 8 but set as 7 on the slider, whose range runs from 0 to the page
    // count less one.
    EXPECT_EQ(PeerText(dialog->Field()), u"8");
    int start = -2, end = -2;
    dialog->Field().GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(dialog->PageSlider().GetValue(), 7);
    EXPECT_EQ(HeadlessControlPeerOf(dialog->PageSlider())->Maximum(), count - 1);
    String label;
    dialog->CountLabel().GetText(label);
    String expected;
    expected.FormatWide(u"of %d", count);
    EXPECT_EQ(Units(label), Units(expected));

    // Either control drives the other: position 20 writes 21 in the field, and 12 typed in the
    // field moves the slider to 11.
    ASSERT_TRUE(HeadlessMoveSlider(dialog->PageSlider(), 20));
    EXPECT_EQ(PeerText(dialog->Field()), u"21");
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(u"12")));
    EXPECT_EQ(dialog->PageSlider().GetValue(), 11);
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
    EXPECT_EQ(view->CurrentPage(), 11);
    EXPECT_EQ(OpenDialogCount(), 0);

    // Cancel sends no page; a number past the end shows the last page.
    ASSERT_TRUE(view->FireAction(CmdGoToPage));
    dialog = FocusedDialog<GoToPageDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(u"3")));
    ASSERT_TRUE(Click(*dialog, CmdCancel));
    Pump();
    EXPECT_EQ(view->CurrentPage(), 11);
    ASSERT_TRUE(view->FireAction(CmdGoToPage));
    dialog = FocusedDialog<GoToPageDialog>();
    ASSERT_NE(dialog, nullptr);
    // A number past the end becomes the last page at once, in the field and on the
    // slider, so what OK then shows is what the dialog showed.
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(u"999999")));
    // The first three characters of the expected label are "of ", so what remains from index 3 is
    // the page count as digits.
    EXPECT_EQ(PeerText(dialog->Field()), Units(expected).substr(3));
    EXPECT_EQ(dialog->PageSlider().GetValue(), count - 1);
    dialog->Field().GetSelection(&start, &end);
    // An empty selection, placed after the last digit; a corrected number left selected would be
    // lost with the next key.
    EXPECT_EQ(start, end);
    EXPECT_EQ(end, int(Units(expected).size()) - 3) << "the caret after the corrected number";
    // Typed on, it stays the last page (a user typing 999 quickly sees no 9).
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(Units(expected).substr(3).append(u"9").c_str())));
    EXPECT_EQ(PeerText(dialog->Field()), Units(expected).substr(3));
    // An emptied field is being typed in: it stays empty, the slider at the start.
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(u"")));
    EXPECT_EQ(PeerText(dialog->Field()), u"");
    EXPECT_EQ(dialog->PageSlider().GetValue(), 0);
    ASSERT_TRUE(HeadlessType(dialog->Field(), String(u"999999")));
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
    EXPECT_EQ(view->CurrentPage(), count - 1);
}

TEST_F(BookDialogsTest, GoToPageOverNoPagesKeepsASliderOfOnePosition)
{
    // Built directly with no pages and no result target. The maximum must stay at 0, where the
    // page count less one would give -1.
    GoToPageDialog dialog(GoToPageDialog::kCommandId, 0, 0, nullptr);
    EXPECT_EQ(HeadlessControlPeerOf(dialog.PageSlider())->Maximum(), 0);
    EXPECT_EQ(dialog.PageSlider().GetValue(), 0);
}

TEST(GoToPageNumber, ConvertsAsTyped)
{
    // Leading spaces and a sign are accepted and reading stops at the first character that is no
    // digit, so "9x1" gives 9. Text with no leading number gives 0, and a number too large for an
    // int gives the largest int.
    const struct {
        const char16_t* text;
        int value;
    } cases[] = {{u"12", 12}, {u"  7", 7}, {u"+3", 3}, {u"-4", -4}, {u"9x1", 9}, {u"", 0}, {u"abc", 0},
                 {u"99999999999999", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(ParsePageNumber(String(c.text)), c.value) << std::string(c.text, c.text + std::u16string(c.text).size());
}

TEST_F(BookDialogsTest, InfoShowsOneRowPerFieldAndNoCoverWithoutOne)
{
    OpenAt(0, WriteProseBook());
    ASSERT_TRUE(view->FireAction(CmdBookInfo));
    auto* dialog = FocusedDialog<InfoDialog>();
    ASSERT_NE(dialog, nullptr);
    // The prose book fills in one field only, and empty fields get no row.
    EXPECT_EQ(dialog->Rows().RowCount(), 1);
    EXPECT_EQ(dialog->Cover(), nullptr);
    ASSERT_TRUE(Click(*dialog, CmdOk));
    Pump();
    EXPECT_EQ(OpenDialogCount(), 0);
}

TEST_F(BookDialogsTest, InfoShowsEveryFieldAndTheCoverAtTheRowsHeightOrTheFloor)
{
    // The two books put the rows on either side of the cover's smallest height, 148, so both ways
    // of choosing the height are taken.
    for (const bool everyField : {true, false}) {
        SCOPED_TRACE(everyField ? "every field" : "title only");
        EBookSource source;
        source.title = "A Long Evening";
        if (everyField) {
            source.author = "R. Keeper";
            source.publisher = "Harbour Press";
            source.copyright = "2003";
            source.isbn = "0-00-000000-0";
        }
        source.text = ProseText(3000, 5);
        source.images.push_back({"cover.png", 40, 60, GreyPng(40, 60)});
        // Each round writes its own book file, since a second book is opened in the same test.
        OpenAt(0, WriteBook(everyField ? "Covered.zdb" : "Titled.zdb", source));
        ASSERT_TRUE(view->FireAction(CmdBookInfo));
        auto* dialog = FocusedDialog<InfoDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Rows().RowCount(), everyField ? 5 : 1);
        ASSERT_NE(dialog->Cover(), nullptr);
        Size rows, cover;
        dialog->Rows().GetPreferredSize(rows);
        dialog->Cover()->GetPreferredSize(cover);
        if (everyField) {
            // Checks the premise of the case first: only rows taller than 148 show that the cover
            // follows them.
            EXPECT_GT(rows.height, 148);
            EXPECT_EQ(cover.height, rows.height);
        } else {
            EXPECT_LT(rows.height, 148);
            EXPECT_EQ(cover.height, 148);
        }
        // The proportions of 40 x 60 are kept with whole-number division: at a height of 148 the
        // width is 5920 / 60, which gives 98.
        EXPECT_EQ(cover.width, 40 * cover.height / 60);
        ASSERT_TRUE(Click(*dialog, CmdOk));
        Pump();
        // The next round opens a new book, so this window is closed first.
        CloseWindow();
    }
}

TEST(InfoCover, ScalesToTheRowsWithAFloor)
{
    // The height is the larger of the rows' height and 148, and the width follows the picture's
    // proportions: 100 x 200 at 148 gives 100 * 148 / 200 = 74, and at 300 it gives 150.
    const struct {
        int width, height, rows;
        Size expected;
    } cases[] = {
        {100, 200, 60, Size(74, 148)},   // small: the floor
        {100, 200, 300, Size(150, 300)}, // rows taller than the floor
        {300, 100, 0, Size(444, 148)},
        {100, 0, 60, Size(148, 148)},    // no height: a square, no division by it
        {0, 0, 200, Size(200, 200)},
    };
    for (const auto& c : cases) {
        const Size size = CoverSize(c.width, c.height, c.rows);
        EXPECT_EQ(size.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.expected.height) << c.width << "x" << c.height;
    }
}

TEST_F(BookDialogsTest, ViewImageZoomsInStepsWithTheButtonsAndTheWheel)
{
    OpenAt(0, WriteProseBook());
    BookLink link;
    link.kind = BookLink::kImage;
    ViewImageDialog* dialog = new ViewImageDialog(ViewImageDialog::kCommandId, nullptr, window);
    dialog->SetResultTarget(view);
    dialog->Show();
    auto zoom = [&] {
        String text;
        dialog->ZoomLabel().GetText(text);
        return Units(text);
    };
    EXPECT_EQ(zoom(), u"100%");
    Rect content;
    dialog->Pane().GetContentRect(content);
    // Without a picture the pane shows an area of 320 x 320, which makes the later sizes easy to
    // work out.
    EXPECT_EQ(content.width, 320);
    EXPECT_EQ(content.height, 320);
    // Each step doubles or halves the zoom between 25% and 400%. The steps build on each other,
    // and each end is tried twice to show that it holds.
    const struct {
        int command;
        const char16_t* label;
        bool inEnabled, outEnabled;
    } steps[] = {
        {ViewImageDialog::kZoomInId, u"200%", true, true},   {ViewImageDialog::kZoomInId, u"400%", false, true},
        {ViewImageDialog::kZoomInId, u"400%", false, true},  {ViewImageDialog::kZoomOutId, u"200%", true, true},
        {ViewImageDialog::kZoomOutId, u"100%", true, true},  {ViewImageDialog::kZoomOutId, u"50%", true, true},
        {ViewImageDialog::kZoomOutId, u"25%", true, false},  {ViewImageDialog::kZoomOutId, u"25%", true, false},
    };
    for (const auto& step : steps) {
        // Sent as a command and not as a click, so that it arrives even when the button is
        // disabled; the limit must hold in the command itself.
        dialog->FireAction(step.command);
        EXPECT_EQ(zoom(), step.label);
        EXPECT_EQ(Enabled(*dialog, ViewImageDialog::kZoomInId), step.inEnabled);
        EXPECT_EQ(Enabled(*dialog, ViewImageDialog::kZoomOutId), step.outEnabled);
    }
    dialog->Pane().GetContentRect(content);
    // A quarter of 320, so the content has shrunk along with the label.
    EXPECT_EQ(content.width, 80);
    // A notch down zooms in, a notch up zooms out.
    dialog->HandleEvent(EventWheelDown, nullptr);
    EXPECT_EQ(zoom(), u"50%");
    dialog->HandleEvent(EventWheelUp, nullptr);
    EXPECT_EQ(zoom(), u"25%");
    ASSERT_TRUE(Click(*dialog, CmdOk));
    EXPECT_TRUE(dialog->HasEnded());
    Pump();
    EXPECT_EQ(OpenDialogCount(), 0);
}

// Decodes the generated PNG into an image. The caller gets a reference of its own and has to
// release it.
Image* GreyImage(int width, int height)
{
    const Bytes png = GreyPng(width, height);
    ByteArray bytes;
    bytes.AppendBytes(png.data(), u32(png.size()));
    return Image::FromBytes(nullptr, &bytes);
}

// Opened, the dialog is as large as the picture at its own size needs, but never
// below 400 x 500 nor beyond the work area (1024 x 738, less the frame).
TEST_F(BookDialogsTest, ViewImageOpensAsLargeAsThePictureNeedsWithinTheWorkArea)
{
    OpenAt(0, WriteProseBook());
    // Fixed here, because the largest size of the dialog is worked out from it.
    HeadlessSystem().workArea = Rect(0, 0, 1024, 738);
    const struct {
        const char* name;
        int width, height;  // 0: no picture
        bool whole;         // the view shows the whole picture
        Size expected;      // -1: larger than the fixed size, not fixed here
    } cases[] = {
        {"no picture", 0, 0, true, Size(400, 500)},
        {"small", 100, 80, true, Size(400, 500)},
        {"wide", 600, 300, true, Size(-1, 500)},
        {"larger than the screen", 1400, 900, false, Size(1024 - 8, 738 - 46)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = c.width ? GreyImage(c.width, c.height) : nullptr;
        // A picture that failed to decode would otherwise pass for the case without one.
        ASSERT_TRUE(!c.width || image);
        // Made with new and not deleted here: after End, Pump disposes of the dialog, and the
        // count at the end shows that none is left.
        auto* dialog = new ViewImageDialog(ViewImageDialog::kCommandId, image, window);
        if (image)
            image->Release();  // the pane keeps its own
        dialog->SetResultTarget(view);
        dialog->Show();
        Size size;
        dialog->GetSize(size);
        if (c.expected.width >= 0)
            EXPECT_EQ(size.width, c.expected.width);
        else
            EXPECT_GT(size.width, 600);
        // Checked in each case, the upper limit included: the screen's 738 less 46 gives 692, and
        // 1024 less 8 gives the width of 1016.
        EXPECT_EQ(size.height, c.expected.height);
        Rect viewRect;
        dialog->Pane().GetViewRect(viewRect);
        // The view is compared with the picture at its own size, or with the 320 x 320 area that
        // stands in when there is no picture.
        const bool whole = viewRect.width >= (c.width ? c.width : 320) && viewRect.height >= (c.height ? c.height : 320);
        EXPECT_EQ(whole, c.whole) << viewRect.width << " x " << viewRect.height;
        dialog->End(CmdOk);
        Pump();
    }
    EXPECT_EQ(OpenDialogCount(), 0);
}

// The keys a keyboard user has: OK holds the focus, so they reach the dialog from
// it; + and - (also = and the minus sign) zoom, the arrows move the picture.
TEST_F(BookDialogsTest, ViewImageZoomsAndScrollsByKeys)
{
    OpenAt(0, WriteProseBook());
    auto* dialog = new ViewImageDialog(ViewImageDialog::kCommandId, nullptr, window);
    dialog->SetResultTarget(view);
    dialog->Show();
    Component* ok = FindControl(*dialog, CmdOk);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->HasFocus()) << "OK has the focus from the start";
    auto zoom = [&] {
        String text;
        dialog->ZoomLabel().GetText(text);
        return Units(text);
    };
    // The content's corner moves against the direction of the arrow: Right shows more of the right
    // side by moving the picture left, so dx is negative.
    auto origin = [&] {
        Rect content;
        dialog->Pane().GetContentRect(content);
        return Point(content.x, content.y);
    };
    // The order matters. The first two keys zoom to 400%, where the picture of 1280 x 1280 has
    // room to move both ways; at a smaller zoom an arrow might have nothing to scroll. Modifier 1
    // is Shift and 2 is Ctrl.
    const struct {
        const char* name;
        UniChar character;
        int keyCode;
        u8 modifiers;
        const char16_t* zoom;
        int dx, dy;  // how far the picture moved
    } steps[] = {
        {"+", u'+', 0, 1, u"200%", 0, 0},
        {"= (+ without Shift)", u'=', 0, 0, u"400%", 0, 0},
        {"Right", 0, KeyRight, 0, u"400%", -ViewImageDialog::kScrollStep, 0},
        {"Left", 0, KeyLeft, 0, u"400%", ViewImageDialog::kScrollStep, 0},
        {"Down", 0, KeyDown, 0, u"400%", 0, -ViewImageDialog::kScrollStep},
        {"Up", 0, KeyUp, 0, u"400%", 0, ViewImageDialog::kScrollStep},
        {"Ctrl+Right is no scroll key", 0, KeyRight, 2, u"400%", 0, 0},
        {"Ctrl+- is no zoom key", u'-', 0, 2, u"400%", 0, 0},
        {"-", u'-', 0, 0, u"200%", 0, 0},
        {"the minus sign", u'\u2212', 0, 0, u"100%", 0, 0},
        {"a letter", u'a', 0, 0, u"100%", 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const Point before = origin();
        KeyEvent key(0, step.character, step.keyCode, step.modifiers);
        // Sent to the button and not to the dialog, so the step passes only if the button lets the
        // key through.
        ok->HandleEvent(EventKey, &key);
        EXPECT_EQ(zoom(), step.zoom);
        // The origin is compared for the arrows and for the Ctrl keys, which must leave it in
        // place. Plain characters are judged by the zoom label alone.
        if (step.character && step.modifiers != 2)
            continue;  // a zoom moves the picture to keep its centre
        EXPECT_EQ(origin().x - before.x, step.dx);
        EXPECT_EQ(origin().y - before.y, step.dy);
    }
    // Scrolled as far as it goes, the picture stays.
    for (int i = 0; i < 100; ++i) {
        KeyEvent up(0, 0, KeyUp, 0);
        ok->HandleEvent(EventKey, &up);
    }
    // A hundred steps have brought the picture to its limit, so one more must leave the corner
    // exactly where it is.
    const Point top = origin();
    KeyEvent up(0, 0, KeyUp, 0);
    ok->HandleEvent(EventKey, &up);
    EXPECT_EQ(origin().y, top.y);
    dialog->End(CmdOk);
    Pump();
}

TEST(ViewImageRezoom, KeepsThePointAtTheCentre)
{
    // The point of the picture under the centre of the view stays there. In "halve" the centre is
    // 101 and the point is 101 + 99 = 200; at half size it is 100, so the corner goes to 101 - 100
    // = 1. In "small" the centre is that of the content, 51, and its point 50 becomes 100, which
    // gives -49.
    const struct {
        const char* name;
        Rect view, content;
        int width, height;
        Rect expected;
    } cases[] = {
        // 200 x 200 view at (1, 1) over a 400 x 400 picture scrolled to show its
        // middle: the centre point (200, 200) of the picture doubles to (400, 400).
        {"double", Rect(1, 1, 200, 200), Rect(-99, -99, 400, 400), 800, 800, Rect(-299, -299, 800, 800)},
        {"halve", Rect(1, 1, 200, 200), Rect(-99, -99, 400, 400), 200, 200, Rect(1, 1, 200, 200)},
        // A content smaller than the view counts only its own size: its centre stays.
        {"small", Rect(1, 1, 300, 300), Rect(1, 1, 100, 100), 200, 200, Rect(-49, -49, 200, 200)},
        // An empty content keeps its origin instead of dividing by its size.
        {"empty", Rect(0, 0, 100, 100), Rect(20, 20, 0, 0), 320, 320, Rect(20, 20, 320, 320)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the corner is calculated; the width and height come back as they were passed in.
        const Rect r = RezoomedContent(c.view, c.content, c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
