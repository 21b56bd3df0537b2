// Reference books in the whole headless program: a reference book opened from the
// command line gets its reference window and becomes the default book; typing in
// the word field searches the index and completes the word; Down pages through a
// long definition before moving on; the seven-row list at both ends of the index;
// the history button; the look-up with no book open; a second book becoming the
// default; the bounds and last word kept in the book's sidecar, and stored bounds
// that would not fit kept within the work area; and a footnote followed in a
// book opening the linked text window.

#include <memory>
#include <string>
#include <vector>

#include "book/formats/Book.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/SystemServices.h"
#include "framework/ui/TextField.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "reader/ReaderEvents.h"
#include "reader/model/Sidecar.h"
#include "reader/reference/ReferenceManager.h"
#include "reader/reference/ReferencePanel.h"
#include "reader/reference/ReferenceWindow.h"
#include "reader/views/LinkedTextWindow.h"
#include "reader/views/PagedView.h"
#include "reader/views/ReadingEvents.h"
#include "book/formats/BookLink.h"
#include "framework/ui/FrameworkDialog.h"
#include "framework/graphics/Graphics.h"
#include "platform/headless/HeadlessComponentPeer.h"
#include "platform/headless/HeadlessSurface.h"
#include "platform/headless/HeadlessWindowPeer.h"
#include "reader/ReaderWiring.h"
#include "tests/reader/ReaderAppHarness.h"
#include "tools/bookwriter/ProseText.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

namespace {

constexpr char16_t kWords[] = u"C:\\Books\\Words.zdb";
constexpr char16_t kLexicon[] = u"C:\\Books\\Lexicon.zdb";

// Twenty headwords; "beacon" has a definition of several pages.
void WriteWords(const char16_t* path, const char* title)
{
    ReferenceBookSource source;
    source.book.type = FourCC('Y', 'r', 'm', 'x');
    source.book.title = title;
    const char* const words[] = {"abacus", "abbey",  "abbot",  "abide",  "able",   "aboard", "abode",
                                 "about",  "above",  "absent", "beacon", "beach",  "bead",   "beak",
                                 "beam",   "bean",   "bear",   "beard",  "beast",  "beat"};
    for (const char* word : words) {
        std::string definition = std::string("the meaning of ") + word + ".";
        if (std::string(word) == "beacon")
            definition = ProseText(6000, 11);
        source.entries.push_back({word, definition});
    }
    ASSERT_EQ(SaveBookBytes(File(String(path)), WriteReferenceBook(source)), 0);
}

class ReferenceWindowTest : public ReaderAppHarness {
protected:
    ReferenceWindow* Reference(int n = 0)
    {
        std::unique_ptr<WindowListIterator> it(program.App()->Windows()->Begin());
        while (Window* window = program.App()->Windows()->Next(*it)) {
            if (auto* reference = dynamic_cast<ReferenceWindow*>(window)) {
                if (n-- == 0)
                    return reference;
            }
        }
        return nullptr;
    }
    static std::u16string FieldText(ReferencePanel& panel)
    {
        String text;
        panel.WordField().GetText(text);
        return Text(text);
    }
    static std::pair<int, int> FieldSelection(ReferencePanel& panel)
    {
        int start = -1, end = -1;
        panel.WordField().GetSelection(&start, &end);
        return {start, end};
    }
    static std::vector<std::u16string> Rows(ReferencePanel& panel)
    {
        std::vector<std::u16string> rows;
        for (int r = 0; r < ReferenceWordList::kRows; ++r) {
            String word;
            i32 position = -1;
            rows.push_back(panel.WordList().RowEntry(r, word, position) ? Text(word) : u"");
        }
        return rows;
    }
    static bool Enabled(Component& target, int id)
    {
        CommandEvent command(id);
        target.HandleEvent(EventUpdateCommand, &command);
        return command.enabled != 0;
    }
    // Whether the component's area of its window's back buffer, which the screen
    // shows, is what the component paints now.
    static bool ShowsItsPresentLook(Component& component)
    {
        Window* window = component.GetWindow();
        HeadlessWindowPeer* windowPeer = window ? HeadlessPeerOf(*window) : nullptr;
        HeadlessSurface* back = windowPeer ? windowPeer->BackBufferSurface() : nullptr;
        if (!back)
            return false;
        Size size;
        component.GetSize(size);
        HeadlessSurface now(size.width, size.height, 0);
        Graphics graphics(&now, size.width, size.height);
        if (!graphics.Begin())
            return false;
        graphics.SetBackgroundFrom(&component);
        component.Paint(graphics);
        graphics.End();
        const Point origin = HeadlessPeerOf(component)->WindowOrigin();
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                if (back->At(origin.x + x, origin.y + y) != now.At(x, y))
                    return false;
            }
        }
        return true;
    }
    static void Key(ReferencePanel& panel, int keyCode, UniChar typed = 0)
    {
        KeyEvent key(0, typed, keyCode, 0);
        panel.WordField().HandleEvent(EventKey, &key);
    }
};

TEST_F(ReferenceWindowTest, OpensInItsOwnWindowAndBecomesTheDefaultBook)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferenceWindow* window = Reference();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Titles().back(), u"Words");
    ASSERT_NE(program.Wiring()->References(), nullptr);
    EXPECT_EQ(program.Wiring()->References()->OpenPanelCount(), 1);
    std::u16string stored;
    EXPECT_TRUE(StoredString(u"Reference.defaultReference", stored));
    EXPECT_EQ(stored, kWords);
    // No word yet: the list shows the first seven entries, nothing selected.
    ReferencePanel& panel = *window->Panel();
    EXPECT_EQ(Rows(panel).front(), u"abacus");
    EXPECT_EQ(panel.WordList().GetSelection(), -1);
    Size minimum;
    window->GetMinimumSize(minimum);
    EXPECT_GE(minimum.width, ReferenceWindow::kMinimumWidth);
    // Shown a second time (hidden and shown again), it is listed once: closing
    // unlinks one entry and must leave none behind.
    window->SetVisible(false);
    window->SetVisible(true);
    EXPECT_EQ(program.Wiring()->References()->OpenPanelCount(), 1);
    // A window deleted without closing (as the application deletes the windows
    // left at its end) takes its panel off the list too.
    delete window;
    EXPECT_EQ(program.Wiring()->References()->OpenPanelCount(), 0);
    // A look-up now opens the default book again and shows the word there.
    program.Wiring()->References()->LookUp(String(u"abbey"));
    Pump();
    ASSERT_NE(Reference(), nullptr);
    EXPECT_EQ(FieldText(*Reference()->Panel()), u"abbey");
    Exit();
}

TEST_F(ReferenceWindowTest, TypingSearchesAndCompletesAndBackspaceDoesNotCompleteAgain)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferencePanel& panel = *Reference()->Panel();
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"ab")));
    EXPECT_EQ(FieldText(panel), u"abacus");
    EXPECT_EQ(FieldSelection(panel), std::make_pair(2, 6));
    EXPECT_EQ(panel.ShownWord().Length(), 6u);
    EXPECT_EQ(panel.WordList().SelectedEntry(), 0);
    EXPECT_GT(panel.DefinitionView().GetBook().TextLength(), 0u);

    // The next letter replaces the selection and searches again.
    Key(panel, 0, u'b');
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"abb")));
    EXPECT_EQ(FieldText(panel), u"abbey");
    EXPECT_EQ(FieldSelection(panel), std::make_pair(3, 5));
    EXPECT_EQ(panel.WordList().SelectedEntry(), 1);

    // Backspace deletes the completed part: the edit is searched as typed.
    Key(panel, KeyBackspace);
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"abb")));
    EXPECT_EQ(FieldText(panel), u"abb");
    EXPECT_EQ(panel.WordList().GetSelection(), -1);
    EXPECT_EQ(panel.ShownWord().Length(), 0u);
    EXPECT_EQ(panel.DefinitionView().GetBook().TextLength(), 0u);
    // The list stands on where "abb" would be: its second entry, so the list
    // still begins at the first.
    EXPECT_EQ(Rows(panel)[1], u"abbey");
    EXPECT_EQ(panel.WordList().FirstRow(), 0);

    // Up and Down after a word that matched nothing: the entries just before and
    // just after where it would stand.
    Key(panel, KeyDown);
    EXPECT_EQ(Text(panel.ShownWord()), u"abbey");
    Key(panel, KeyBackspace);
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"abb")));
    ASSERT_EQ(panel.WordList().GetSelection(), -1);
    Key(panel, KeyUp);
    EXPECT_EQ(Text(panel.ShownWord()), u"abacus");

    // A word that matches nothing and completes to nothing.
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"zebra")));
    EXPECT_EQ(FieldText(panel), u"zebra");
    EXPECT_EQ(panel.WordList().GetSelection(), -1);
    Exit();
}

// A Backspace or Delete that deletes nothing (held past an empty field, or at
// the end of the text) is followed by no search, so it must not keep the next
// letter from completing.
TEST_F(ReferenceWindowTest, ABackspaceThatDeletesNothingLeavesTheNextLetterCompleting)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferencePanel& panel = *Reference()->Panel();

    // Backspace held on an empty field, then b.
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"")));
    Key(panel, KeyBackspace);
    Key(panel, KeyBackspace);
    Key(panel, 0, u'b');
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"b")));
    EXPECT_EQ(FieldText(panel), u"beach");
    EXPECT_EQ(FieldSelection(panel), std::make_pair(1, 5));
    EXPECT_EQ(Text(panel.ShownWord()), u"beach");
    EXPECT_GT(panel.DefinitionView().GetBook().TextLength(), 0u);

    // Delete at the end of a word typed out, then another letter.
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"ab")));
    Key(panel, KeyBackspace);
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"ab")));
    ASSERT_EQ(FieldText(panel), u"ab");
    Key(panel, KeyDelete);
    Key(panel, 0, u'b');
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"abb")));
    EXPECT_EQ(FieldText(panel), u"abbey");
    EXPECT_EQ(FieldSelection(panel), std::make_pair(3, 5));
    Exit();
}

// Completion folds accents as the search does: "zur" shows Zurich written with
// its u umlaut, the headword the search finds for ZURICH.
TEST_F(ReferenceWindowTest, ATypedWordWithoutItsAccentsCompletes)
{
    ReferenceBookSource source;
    source.book.type = FourCC('Y', 'r', 'm', 'x');
    source.book.title = "Places";
    for (const char* word : {"Zagreb", "Zaragoza", "Zug", "Z\xFCrich", "Zwolle"})
        source.entries.push_back({word, std::string("a town called ") + word + "."});
    ASSERT_EQ(SaveBookBytes(File(String(kWords)), WriteReferenceBook(source)), 0);
    Start(kWords);
    ReferencePanel& panel = *Reference()->Panel();
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"ZURICH")));
    EXPECT_EQ(Text(panel.ShownWord()), u"Z\u00FCrich") << "the search folds the accent";
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"zur")));
    EXPECT_EQ(FieldText(panel), u"zurich");
    EXPECT_EQ(FieldSelection(panel), std::make_pair(3, 6));
    EXPECT_EQ(Text(panel.ShownWord()), u"Z\u00FCrich");
    EXPECT_NE(panel.WordList().GetSelection(), -1);
    Exit();
}

TEST_F(ReferenceWindowTest, DownPagesThroughALongDefinitionBeforeMovingOn)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferencePanel& panel = *Reference()->Panel();
    panel.SetWord(String(u"beacon"));
    PagedView& view = panel.DefinitionView();
    const int pages = view.PageCount();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(Text(panel.ShownWord()), u"beacon");
    for (int page = 1; page < pages; ++page) {
        Key(panel, KeyDown);
        EXPECT_EQ(view.CurrentPage(), page);
        EXPECT_EQ(Text(panel.ShownWord()), u"beacon");
    }
    Key(panel, KeyPageDown);
    EXPECT_EQ(Text(panel.ShownWord()), u"bead");
    EXPECT_EQ(FieldText(panel), u"bead");
    EXPECT_EQ(view.CurrentPage(), 0);
    // Up goes back to the long definition, at its first page.
    Key(panel, KeyUp);
    EXPECT_EQ(Text(panel.ShownWord()), u"beacon");
    EXPECT_EQ(view.CurrentPage(), 0);
    Exit();
}

TEST_F(ReferenceWindowTest, TheListKeepsSevenRowsAtBothEndsOfTheIndex)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferencePanel& panel = *Reference()->Panel();
    struct Case {
        const char16_t* word;
        int firstRow;
        int selectedRow;
    } cases[] = {
        {u"abacus", 0, 0}, {u"abide", 0, 3}, {u"able", 1, 3}, {u"bear", 13, 3}, {u"beast", 13, 5}, {u"beat", 13, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.word));
        panel.SetWord(String(c.word));
        EXPECT_EQ(panel.WordList().FirstRow(), c.firstRow);
        EXPECT_EQ(panel.WordList().GetSelection(), c.selectedRow);
        EXPECT_EQ(Rows(panel)[size_t(c.selectedRow)], c.word);
        EXPECT_EQ(FieldSelection(panel), std::make_pair(0, int(std::u16string(c.word).size())));
    }
    // At the last entry Down changes nothing; at the first, Up is disabled.
    EXPECT_FALSE(Enabled(panel, ReferencePanel::kDownId));
    Key(panel, KeyDown);
    EXPECT_EQ(Text(panel.ShownWord()), u"beat");
    panel.SetWord(String(u"abacus"));
    EXPECT_FALSE(Enabled(panel, ReferencePanel::kUpId));
    EXPECT_TRUE(Enabled(panel, ReferencePanel::kDownId));
    Exit();
}

TEST_F(ReferenceWindowTest, TheHistoryButtonPutsAnEarlierWordBackAndMakesItTheNewest)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferencePanel& panel = *Reference()->Panel();
    EXPECT_FALSE(Enabled(panel, ReferencePanel::kHistoryId));
    for (const char16_t* word : {u"abbey", u"beam", u"bead"})
        panel.SetWord(String(word));
    ReferenceManager& manager = *program.Wiring()->References();
    ASSERT_EQ(manager.GetHistoryCount(), 2);  // "bead" is shown, not yet replaced
    EXPECT_TRUE(Enabled(panel, ReferencePanel::kHistoryId));
    EXPECT_TRUE(panel.HistoryButton().IsEnabled());
    EXPECT_TRUE(ShowsItsPresentLook(panel.HistoryButton())) << "the grey look of the empty history is gone";

    HeadlessScriptPopupChoice(ReferenceHistoryButton::kFirstItemCommand + 1);
    MouseEvent press(MouseEvent::kPress, MouseEvent::kLeftButton, Point(2, 2), 0);
    panel.HistoryButton().HandleEvent(EventMouse, &press);
    ASSERT_FALSE(HeadlessUi().shownPopups.empty());
    const std::vector<HeadlessShownPopupItem>& items = HeadlessUi().shownPopups.back();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].label, u"beam");
    EXPECT_EQ(items[1].label, u"abbey");
    EXPECT_EQ(panel.HistoryButton().PressedState(), 0);
    EXPECT_EQ(FieldText(panel), u"abbey");
    EXPECT_EQ(Text(panel.ShownWord()), u"abbey");
    String* newest = manager.GetHistoryItem(0);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(Text(*newest), u"abbey");
    newest->Release();
    EXPECT_EQ(manager.GetHistoryCount(), 3);
    Exit();
}

TEST_F(ReferenceWindowTest, AClickOnTheBottomStripLeavesTheFocusInTheWordField)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferencePanel& panel = *Reference()->Panel();
    panel.RequestFocus();
    ASSERT_TRUE(panel.WordField().HasFocus());
    Component* strip = panel.FindChild(ReferencePanel::kStripId);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(HeadlessClickPanel(*strip, Point(1, 1)));
    EXPECT_TRUE(panel.WordField().HasFocus());
    ASSERT_TRUE(HeadlessType(panel.WordField(), String(u"be")));
    EXPECT_EQ(FieldText(panel), u"beach");
    Exit();
}

TEST_F(ReferenceWindowTest, ALookUpWithNoBookAsksForOneAndShowsTheWordOnceItOpens)
{
    WriteWords(kWords, "Words");
    Start();  // the introduction book; no default reference book yet
    ASSERT_EQ(Reference(), nullptr);
    ReferenceManager& manager = *program.Wiring()->References();
    HeadlessScriptAlertAnswer(2);
    manager.LookUp(String(u"(Abbot),"));
    Pump();
    ASSERT_EQ(HeadlessShownAlerts().size(), 1u);
    EXPECT_EQ(HeadlessShownAlerts()[0].icon, Alert::kIconInformation) << "a question asked, not an error";
    EXPECT_EQ(HeadlessShownAlerts()[0].buttons, 1);
    EXPECT_EQ(Alerts()[0],
              "Look Up Word: Please locate a reference book.\n\nYou have selected a word to be looked up in a "
              "reference book.\nPlease choose a reference book to open.");
    EXPECT_EQ(manager.PendingWord(), nullptr) << "Cancel drops the word";

    HeadlessScriptAlertAnswer(1);
    HeadlessScriptFileChosen(kWords, 0);
    manager.LookUp(String(u"(Abbot),"));
    Pump();
    EXPECT_EQ(HeadlessShownFileDialogs().size(), 1u);
    ReferenceWindow* window = Reference();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FieldText(*window->Panel()), u"Abbot") << "the word as looked up";
    EXPECT_EQ(Text(window->Panel()->ShownWord()), u"abbot");
    EXPECT_EQ(manager.PendingWord(), nullptr);
    Exit();
}

TEST_F(ReferenceWindowTest, TheLookUpCommandOpensTheDefaultBookOrAsksForOne)
{
    WriteWords(kWords, "Words");
    Start();
    HeadlessScriptAlertAnswer(2);
    EXPECT_TRUE(program.App()->FireAction(CmdLookUpWord));
    Pump();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].substr(0, 14), "Look Up Word: ");
    EXPECT_EQ(Reference(), nullptr);

    // Once a reference book was shown, the command opens it again.
    OpenBookEvent open(new File(String(kWords)), 0, 1);
    program.App()->HandleEvent(EventOpenFile, &open);
    Pump();
    program.Wiring()->References()->CloseAllWindows();
    Pump();
    ASSERT_EQ(Reference(), nullptr);
    EXPECT_TRUE(program.App()->FireAction(CmdLookUpWord));
    Pump();
    EXPECT_NE(Reference(), nullptr);
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(program.Wiring()->References()->PendingWord(), nullptr);
    Exit();
}

TEST_F(ReferenceWindowTest, ASecondBookBecomesTheDefaultAndBothShowALookUp)
{
    WriteWords(kWords, "Words");
    WriteWords(kLexicon, "Lexicon");
    Start(kWords);
    OpenBookEvent open(new File(String(kLexicon)), 0, 1);
    program.App()->HandleEvent(EventOpenFile, &open);
    Pump();
    ASSERT_NE(Reference(1), nullptr);
    std::u16string stored;
    EXPECT_TRUE(StoredString(u"Reference.defaultReference", stored));
    EXPECT_EQ(stored, kLexicon);
    ReferenceManager& manager = *program.Wiring()->References();
    EXPECT_EQ(manager.OpenPanelCount(), 2);
    manager.LookUp(String(u"beard"));
    EXPECT_EQ(FieldText(*Reference(0)->Panel()), u"beard");
    EXPECT_EQ(FieldText(*Reference(1)->Panel()), u"beard");
    manager.CloseAllWindows();
    Pump();
    EXPECT_EQ(manager.OpenPanelCount(), 0);
    EXPECT_EQ(Reference(), nullptr);
    program.Finish();
    // The next run looks words up in the default book.
    Restart();
    EXPECT_EQ(program.Wiring()->References()->PendingWord(), nullptr);
    std::unique_ptr<File> book(program.Wiring()->References()->GetDefaultReference());
    ASSERT_NE(book, nullptr);
    String path;
    EXPECT_EQ(Text(book->GetPath(path)), kLexicon);
    Exit();
}

TEST_F(ReferenceWindowTest, BoundsAndLastWordComeBackFromTheSidecarWithinTheWorkArea)
{
    WriteWords(kWords, "Words");
    Start(kWords);
    ReferenceWindow* window = Reference();
    window->SetBounds(Rect(40, 50, 500, 420));
    window->Panel()->SetWord(String(u"beak"));
    Exit();

    Restart(kWords);
    window = Reference();
    ASSERT_NE(window, nullptr);
    Rect bounds;
    window->GetBounds(bounds);
    EXPECT_EQ(bounds.x, 40);
    EXPECT_EQ(bounds.y, 50);
    EXPECT_EQ(bounds.width, 500);
    EXPECT_EQ(bounds.height, 420);
    EXPECT_EQ(FieldText(*window->Panel()), u"beak");
    EXPECT_EQ(Text(window->Panel()->ShownWord()), u"beak");
    Exit();

    // Stored bounds are book data: a window of any size, or narrower than its
    // minimum, or off the screen, is brought within the work area.
    struct Case {
        const char* name;
        int x, y, width, height;
    } cases[] = {
        {"huge", 0, 0, 200000000, 150000000},
        {"negative size", 10, 10, -500, -20},
        {"off the screen", 90000, -90000, 400, 300},
    };
    // The reference window closed, so the next start shows only the introduction
    // book and the test writes the sidecar while no window holds it.
    Restart();
    program.Wiring()->References()->CloseAllWindows();
    Pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::unique_ptr<KeyedRecordFile> sidecar(OpenSidecarDatabase(File(String(kWords))));
            ASSERT_NE(sidecar, nullptr);
            const int values[4] = {c.x, c.y, c.width, c.height};
            const char* const keys[4] = {"WindowPos.x", "WindowPos.y", "WindowPos.width", "WindowPos.height"};
            for (int k = 0; k < 4; ++k) {
                const u32 v = u32(values[k]);
                const u8 bytes[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
                sidecar->SetBytes(String(keys[k], kCodePageHandheld), bytes, 4);
            }
        }
        OpenBookEvent open(new File(String(kWords)), 0, 1);
        program.App()->HandleEvent(EventOpenFile, &open);
        Pump();
        window = Reference();
        ASSERT_NE(window, nullptr);
        Rect work;
        SystemServices::WorkArea(work);
        Size minimum;
        window->GetMinimumSize(minimum);
        window->GetBounds(bounds);
        EXPECT_GE(bounds.width, minimum.width);
        EXPECT_LE(bounds.width, work.width);
        EXPECT_LE(bounds.height, work.height);
        EXPECT_GE(bounds.x, work.x);
        EXPECT_GE(bounds.y, work.y);
        EXPECT_LE(bounds.x + bounds.width, work.x + work.width);
        EXPECT_LE(bounds.y + bounds.height, work.y + work.height);
        program.Wiring()->References()->CloseAllWindows();
        Pump();
    }
    Exit();
}

TEST_F(ReferenceWindowTest, AFootnoteLinkInABookOpensItsTextInTheLinkedTextWindow)
{
    const char16_t kTales[] = u"C:\\Books\\Tales.zdb";
    WriteTestBook(kTales, "Tales");
    Start(kTales);
    ReaderWindow* reader = nullptr;
    std::unique_ptr<WindowListIterator> it(program.App()->Windows()->Begin());
    while (Window* window = program.App()->Windows()->Next(*it)) {
        String title;
        window->GetTitle(title);
        if (Text(title) == u"Tales")
            reader = dynamic_cast<ReaderWindow*>(window);
    }
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->View(), nullptr);
    const int dialogs = OpenDialogCount();
    BookLink footnote;
    footnote.kind = BookLink::kFootnote;
    footnote.title = new String(u"Footnote");
    footnote.text = new String(u"The keeper's log for the winter of that year.");
    LinkActivatedEvent followed(&footnote);
    reader->View()->HandleEvent(EventLinkActivated, &followed);
    ASSERT_EQ(OpenDialogCount(), dialogs + 1);
    // The linked text window took the focus into its paged view.
    auto* focused = dynamic_cast<HeadlessComponentPeer*>(HeadlessUi().focused);
    ASSERT_NE(focused, nullptr);
    auto* linked = dynamic_cast<LinkedTextWindow*>(focused->Owner()->GetWindow());
    ASSERT_NE(linked, nullptr);
    String title;
    linked->GetTitle(title);
    EXPECT_EQ(Text(title), u"Footnote");
    EXPECT_EQ(linked->View().PageCount(), 1);
    EXPECT_GT(linked->View().GetBook().TextLength(), 20u);
    linked->FireAction(CmdOk);
    Pump();
    EXPECT_EQ(OpenDialogCount(), dialogs);
    Exit();
}

}  // namespace
