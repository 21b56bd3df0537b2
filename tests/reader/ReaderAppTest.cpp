#include <gtest/gtest.h>

#include <filesystem>

#include "book/formats/BookLink.h"
#include "book/layout/PaginationCache.h"
#include "framework/Clipboard.h"
#include "framework/Event.h"
#include "framework/MruList.h"
#include "framework/TransferPeer.h"
#include "platform/headless/HeadlessTransferPeers.h"
#include "reader/ReaderEvents.h"
#include "reader/ReaderPreferences.h"
#include "reader/ReaderShell.h"
#include "reader/model/Sidecar.h"
#include "reader/views/BookView.h"
#include "themes/ThemeManager.h"
#include "tests/framework/StandInApplication.h"
#include "reader/dialogs/PreferencesDialog.h"
#include "tests/reader/ReaderAppHarness.h"
#include "tests/reader/dialogs/DialogTestSupport.h"

namespace {

using ReaderAppTest = ReaderAppHarness;

const char16_t kFirst[] = u"C:\\Books\\First.zdb";
const char16_t kSecond[] = u"C:\\Books\\Second.zdb";
const char16_t kThird[] = u"C:\\Books\\Third.zdb";

std::u16string IntroductionPath()
{
    return std::u16string(kUserData) + u"\\Orra Reader Introduction.zdb";
}

bool Exists(const std::u16string& path)
{
    return File(String(path.c_str())).Exists();
}

Window* WindowOf(ReaderApp* app, const char16_t* book)
{
    std::unique_ptr<WindowListIterator> it(app->Windows()->Begin());
    while (Window* window = app->Windows()->Next(*it)) {
        std::unique_ptr<File> file(window->GetFile());
        String path;
        if (file && Text(file->GetPath(path)) == book)
            return window;
    }
    return nullptr;
}

TEST_F(ReaderAppTest, FirstStartWritesTheDefaultsAndOpensTheIntroductionBook)
{
    Start();
    int value = -1;
    EXPECT_TRUE(StoredInt(u"PageClickingMode", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(StoredInt(u"SelectionAction", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(StoredKey(u"LastPageClickingMode"));
    EXPECT_TRUE(StoredKey(u"TwoPages"));
    EXPECT_TRUE(Exists(IntroductionPath()));
    EXPECT_FALSE(Exists(IntroductionPath() + u".tmp"));
    EXPECT_EQ(OpenBooks(), std::vector<std::u16string>{IntroductionPath()});
    ASSERT_EQ(Titles().size(), 1u);
    EXPECT_EQ(Titles()[0], u"Using Orra Reader");
    EXPECT_TRUE(Alerts().empty());
    Exit();
    EXPECT_EQ(program.App(), nullptr);
}

TEST_F(ReaderAppTest, TheBookLayerNamesFootnotesAndSidebarsInTheUsersLanguageWhileTheProgramRuns)
{
    const struct {
        const char16_t* language;
        const char16_t* footnote;
        const char16_t* sidebar;
    } cases[] = {
        {u"en", u"Footnote", u"Sidebar"},
        {u"fr", u"Note de bas de page", u"Encadr\u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.language));
        StoreString(u"LocalStringManager.PreferredLanguage", c.language);
        Restart();
        String footnote, sidebar;
        BookUiString(kUiStringFootnote, "?", footnote);
        BookUiString(kUiStringSidebar, "?", sidebar);
        EXPECT_EQ(Text(footnote), c.footnote);
        EXPECT_EQ(Text(sidebar), c.sidebar);
        Exit();
    }
    // The lookup goes with the program that installed it.
    String after;
    BookUiString(kUiStringFootnote, "fallback", after);
    EXPECT_EQ(Text(after), u"fallback");
}

TEST_F(ReaderAppTest, ExistingSettingsAreKeptAtStart)
{
    StoreInt(u"PageClickingMode", 2);
    Start();
    int value = -1;
    EXPECT_TRUE(StoredInt(u"PageClickingMode", value));
    EXPECT_EQ(value, 2);
    Exit();
}

TEST_F(ReaderAppTest, TheBooksOfTheLastExitOpenBeforeTheCommandLineBooks)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    WriteTestBook(kThird, "Third");
    StoreInt(u"ReaderState.OpenWindowCount", 2);
    StoreString(u"ReaderState.OpenWindow0", kFirst);
    StoreString(u"ReaderState.OpenWindow1", kSecond);
    Start(u"C:\\Books\\Third.zdb");
    // Read from the highest index down: the reverse of the stored order.
    EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kSecond, kFirst, kThird}));
    // The keys read are replaced by the list of what is open now, the front window
    // (the last one shown) first.
    int count = -1;
    EXPECT_TRUE(StoredInt(u"ReaderState.OpenWindowCount", count));
    EXPECT_EQ(count, 3);
    std::u16string path;
    EXPECT_TRUE(StoredString(u"ReaderState.OpenWindow0", path));
    EXPECT_EQ(path, kThird);
    EXPECT_TRUE(StoredString(u"ReaderState.OpenWindow2", path));
    EXPECT_EQ(path, kSecond);
    Exit();
}

TEST_F(ReaderAppTest, TheBooksOpenAtExitReopenAtTheNextStart)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    // A first start with two books named: the introduction book opens as well.
    Start(u"C:\\Books\\First.zdb C:\\Books\\Second.zdb");
    ASSERT_EQ(OpenBooks(), (std::vector<std::u16string>{IntroductionPath(), kFirst, kSecond}));
    Exit();
    int count = -1;
    EXPECT_TRUE(StoredInt(u"ReaderState.OpenWindowCount", count));
    EXPECT_EQ(count, 3);
    std::u16string path;
    EXPECT_TRUE(StoredString(u"ReaderState.OpenWindow0", path));
    EXPECT_FALSE(StoredKey(u"ReaderState.OpenWindow3"));

    Restart();
    std::vector<std::u16string> books = OpenBooks();
    std::sort(books.begin(), books.end());
    std::vector<std::u16string> expected = {IntroductionPath(), kFirst, kSecond};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(books, expected);
    EXPECT_EQ(Titles().size(), 3u);
    Exit();
}

TEST_F(ReaderAppTest, ClosingTheLastWindowByHandSavesItsBookAndEndsTheProgram)
{
    WriteTestBook(kFirst, "First");
    StartReading({kFirst});
    Window* window = program.App()->Windows()->First();
    ASSERT_NE(window, nullptr);
    window->FireAction(CmdClose);
    program.Run();
    EXPECT_EQ(program.App()->GetRunState(), kRunFinished);
    EXPECT_EQ(HeadlessUi().quitRequests, 1);
    program.Finish();
    std::u16string path;
    EXPECT_TRUE(StoredString(u"ReaderState.OpenWindow0", path));
    EXPECT_EQ(path, kFirst);

    Restart();
    EXPECT_EQ(OpenBooks(), std::vector<std::u16string>{kFirst});
    Exit();
}

TEST_F(ReaderAppTest, NoWindowOpenAtExitMeansTheIntroductionBookNextTime)
{
    WriteTestBook(kFirst, "First");
    StartReading({kFirst});
    ASSERT_EQ(OpenBooks().size(), 1u);
    program.App()->HandleEvent(EventSaveSession, nullptr);
    program.App()->Windows()->First()->FireAction(CmdClose);
    program.Run();
    program.Finish();
    int count = -1;
    EXPECT_TRUE(StoredInt(u"ReaderState.OpenWindowCount", count));
    EXPECT_EQ(count, 1) << "saved once per run: the close did not save again";

    StoreInt(u"ReaderState.OpenWindowCount", 0);
    Restart();
    EXPECT_EQ(OpenBooks(), std::vector<std::u16string>{IntroductionPath()});
    Exit();
}

// However the program ends, the next start reopens the books open at its end in
// one order: the list is kept on disk while the program runs, rewritten as books
// open and close, so a kill (or a crash, or a power cut) loses none of it.
TEST_F(ReaderAppTest, TheBooksOpenAtTheEndReopenWhetherTheProgramExitedOrWasKilled)
{
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "exited");
        TearDown();
        SetUp();
        WriteTestBook(kFirst, "First");
        WriteTestBook(kSecond, "Second");
        WriteTestBook(kThird, "Third");
        StartReading({kFirst, kSecond});
        OpenBookEvent open(new File(String(kThird)), 0, 1);
        program.App()->HandleEvent(EventOpenFile, &open);
        Pump();
        ASSERT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kSecond, kThird}));
        Window* second = WindowOf(program.App(), kSecond);
        ASSERT_NE(second, nullptr);
        second->FireAction(CmdClose);
        Pump();
        ASSERT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kThird}));
        if (killed)
            Kill();
        else
            Exit();

        Restart();
        // Third was in front, so it opens last and is in front again.
        EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kThird}));
        EXPECT_TRUE(Alerts().empty());
        Exit();
    }
}

// The books of the last exit come back in the stacking order they had: the window
// the reader brought to the front last is opened last, so it is in front again,
// and a second restart keeps that order rather than turning it round.
TEST_F(ReaderAppTest, TheFrontWindowOfTheLastExitComesBackInFront)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    WriteTestBook(kThird, "Third");
    StartReading({kFirst, kSecond, kThird});
    ASSERT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kSecond, kThird}));
    // The reader clicks Second, then First: First is in front, Second behind it.
    for (const char16_t* book : {kSecond, kFirst}) {
        Window* window = WindowOf(program.App(), book);
        ASSERT_NE(window, nullptr);
        window->HandleEvent(EventWindowActivated, nullptr);
    }
    Exit();

    for (int restart = 1; restart <= 2; ++restart) {
        SCOPED_TRACE(restart);
        Restart();
        // Opened from the back: the last one opened is the one in front.
        EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kThird, kSecond, kFirst}));
        Exit();
    }
}

// Books with no place of their own (a first start, books never opened before) do
// not lie on top of each other: each window is cascaded down and across from the
// one opened before it, going on from the top (or the left) of the work area
// rather than leave it, and no two windows share a place.
TEST_F(ReaderAppTest, NewWindowsAreCascadedWithinTheWorkArea)
{
    std::vector<std::u16string> books;
    for (int i = 0; i < 12; ++i) {
        books.push_back(u"C:\\Books\\Book" + Number(i) + u".zdb");
        WriteTestBook(books.back().c_str(), ("Book " + std::to_string(i)).c_str());
    }
    StartReading(books);
    ASSERT_EQ(OpenBooks().size(), books.size());
    const Rect work = HeadlessSystem().workArea;
    const Size extra = HeadlessSystem().frameExtra;
    std::vector<Point> places;
    bool wrapped = false;
    std::unique_ptr<WindowListIterator> it(program.App()->Windows()->Begin());
    while (Window* window = program.App()->Windows()->Next(*it)) {
        Point at;
        window->GetLocation(at);
        Size size;
        window->GetSize(size);
        SCOPED_TRACE(places.size());
        EXPECT_GE(at.x, work.x);
        EXPECT_GE(at.y, work.y);
        EXPECT_LE(at.x + size.width + extra.width, work.x + work.width);
        EXPECT_LE(at.y + size.height + extra.height, work.y + work.height);
        if (!places.empty()) {
            const Point before = places.back();
            EXPECT_TRUE(at.x > before.x || at.x == work.x) << at.x << " after " << before.x;
            EXPECT_TRUE(at.y > before.y || at.y == work.y) << at.y << " after " << before.y;
            wrapped = wrapped || at.x < before.x || at.y < before.y;
        }
        for (const Point& other : places)
            EXPECT_FALSE(other.x == at.x && other.y == at.y) << "at " << at.x << "," << at.y << " twice";
        places.push_back(at);
    }
    EXPECT_TRUE(wrapped) << "twelve windows reach an edge of a 1024 by 738 work area";
    Exit();
}

TEST_F(ReaderAppTest, OlderKeysOfTheOpenBooksAreReadThenDeleted)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    StoreInt(u"MRU.OpenWindowCount", 2);
    StoreString(u"MRU.OpenWindow0", kFirst);
    StoreString(u"MRU.OpenWindow1", kSecond);
    Start();
    EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kSecond, kFirst}));
    EXPECT_FALSE(StoredKey(u"MRU.OpenWindowCount"));
    EXPECT_FALSE(StoredKey(u"MRU.OpenWindow0"));
    EXPECT_FALSE(StoredKey(u"MRU.OpenWindow1"));
    Exit();
    EXPECT_FALSE(StoredKey(u"MRU.OpenWindowCount"));
    EXPECT_TRUE(StoredKey(u"ReaderState.OpenWindowCount"));
}

TEST_F(ReaderAppTest, AStoredListIsReadWithinItsCountAndWithinReason)
{
    struct Case {
        const char* name;
        int count;
        std::vector<int> indices;  // the stored entries, all of First.zdb... Third.zdb
        size_t opened;
    } cases[] = {
        // The key at index count is not part of the list.
        {"count 1 with a stray key at 1", 1, {0, 1}, 1},
        // A damaged count far beyond the entries neither hangs nor waits forever.
        {"huge count", 1000000000, {0, 1}, 2},
        {"negative count", -5, {0}, 0},
        // An empty entry is skipped and the rest still make a complete batch.
        {"gap in the list", 3, {0, 2}, 2},
    };
    const char16_t* books[] = {kFirst, kSecond, kThird};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteTestBook(kFirst, "First");
        WriteTestBook(kSecond, "Second");
        WriteTestBook(kThird, "Third");
        StoreInt(u"ReaderState.OpenWindowCount", c.count);
        for (int index : c.indices) {
            std::u16string key = u"ReaderState.OpenWindow" + std::u16string(1, char16_t(u'0' + index));
            StoreString(key.c_str(), books[index]);
        }
        Start();
        std::vector<std::u16string> open = OpenBooks();
        if (c.opened == 0)
            EXPECT_EQ(open, std::vector<std::u16string>{IntroductionPath()});
        else
            EXPECT_EQ(open.size(), c.opened);
        Exit();
    }
}

TEST_F(ReaderAppTest, TwoPagesToggledTwiceComesBackAndTellsEveryView)
{
    Start();
    StandInApplication view;  // stands in for a registered book view
    program.Shell()->RegisterReaderView(&view);
    bool before = true;
    Settings::GetBool(String(u"TwoPages"), before);
    for (int toggle = 0; toggle < 2; ++toggle) {
        CommandEvent update(CmdTwoPages);
        program.App()->HandleEvent(EventUpdateCommand, &update);
        EXPECT_EQ(update.enabled, 1) << "always switchable";
        EXPECT_EQ(update.checked, (before != (toggle % 2 == 1)) ? 1 : 0);
        program.App()->FireAction(CmdTwoPages);
        Pump();
    }
    bool after = !before;
    Settings::GetBool(String(u"TwoPages"), after);
    EXPECT_EQ(after, before);
    int told = 0;
    for (const ReceivedEvent& event : view.received_)
        told += event.type == EventViewSettingsChanged;
    EXPECT_EQ(told, 2);
    program.Shell()->UnregisterReaderView(&view);
    Exit();
}

TEST_F(ReaderAppTest, EveryPenIsEnabledAndTheCurrentOneChecked)
{
    Start();
    program.App()->FireAction(CmdPen3);
    for (int id = CmdPen1; id <= CmdPen4; ++id) {
        SCOPED_TRACE(id);
        CommandEvent update(id);
        EXPECT_TRUE(program.App()->HandleEvent(EventUpdateCommand, &update));
        EXPECT_EQ(update.enabled, 1);
        EXPECT_EQ(update.checked, id == CmdPen3 ? 1 : 0);
    }
    Exit();
}

TEST_F(ReaderAppTest, StraySidecarsInTheUserDataFolderMoveToBookData)
{
    // An earlier run left one sidecar in the user-data folder itself and one in a
    // folder below it; a folder named like a sidecar is not one.
    for (const char16_t* level : {u"C:\\Users", u"C:\\Users\\Reader", u"C:\\Users\\Reader\\AppData",
                                  u"C:\\Users\\Reader\\AppData\\LMR", kUserData})
        File(String(level)).CreateFolder();
    std::u16string stray = std::u16string(kUserData) + u"\\Novel.kz";
    std::u16string deeper = std::u16string(kUserData) + u"\\Saved\\Deep.kz";
    std::u16string folder = std::u16string(kUserData) + u"\\Folder.kz";
    ASSERT_EQ(File(String((std::u16string(kUserData) + u"\\Saved").c_str())).CreateFolder(), 0);
    ASSERT_EQ(File(String(folder.c_str())).CreateFolder(), 0);
    ScratchRoot::MakeFile(stray.c_str());
    ScratchRoot::MakeFile(deeper.c_str());
    Start();
    EXPECT_FALSE(Exists(stray));
    EXPECT_TRUE(Exists(std::u16string(kBookData) + u"\\Novel.kz"));
    EXPECT_TRUE(Exists(deeper));
    EXPECT_TRUE(Exists(folder));
    Exit();
}

bool AWindowIsShown(ReaderApp* app)
{
    std::unique_ptr<WindowListIterator> it(app->Windows()->Begin());
    while (Window* window = app->Windows()->Next(*it)) {
        if (window->IsVisible())
            return true;
    }
    return false;
}

// What the first page does not need waits until it is painted, and is all there
// once the loop has run; what something needs sooner is there when it is needed.
TEST_F(ReaderAppTest, WorkTheFirstPageDoesNotNeedFollowsItsPaintAndIsThereWhenNeeded)
{
    for (const char16_t* level : {u"C:\\Users", u"C:\\Users\\Reader", u"C:\\Users\\Reader\\AppData",
                                  u"C:\\Users\\Reader\\AppData\\LMR", kUserData})
        File(String(level)).CreateFolder();
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    // An earlier run's sidecars in the user-data folder: one of another book, and
    // the one of the book that opens now, which must be in place before it opens.
    const std::u16string other = std::u16string(kUserData) + u"\\Novel.kz";
    const std::u16string own = std::u16string(kUserData) + u"\\First.kz";
    ScratchRoot::MakeFile(other.c_str());
    ScratchRoot::MakeFile(own.c_str());
    StoreString(u"MRU.string1", u"Second");
    StoreString(u"MRU.fullpath1", kSecond);
    StoreInt(u"ReaderState.OpenWindowCount", 1);
    StoreString(u"ReaderState.OpenWindow0", kFirst);
    // Text another program left on the clipboard; it reads as text only once the
    // clipboard kinds are registered.
    HeadlessResetClipboard();
    HeadlessClipboard().formats[1] = {'h', 'i', 0};

    String line(u"");
    ASSERT_TRUE(program.Start(nullptr, &line));
    ReaderApp* app = program.App();
    int delivered = 0;
    while (!AWindowIsShown(app) && delivered < 1000 && HeadlessDeliverNext())
        ++delivered;
    ASSERT_TRUE(AWindowIsShown(app));
    ASSERT_NE(Clipboard::Instance(), nullptr);
    EXPECT_TRUE(Exists(other)) << "the sweep waits for the first page";
    EXPECT_FALSE(Exists(own));
    EXPECT_TRUE(Exists(std::u16string(kBookData) + u"\\First.kz"));
    EXPECT_FALSE(Clipboard::Instance()->HasType(kTransferText));
    // The open queue has put the book in the recent files, loaded for it.
    ASSERT_EQ(MruList::Count(), 2);
    EXPECT_EQ(Text(*MruList::Text(0)), u"First");
    EXPECT_EQ(Text(*MruList::Text(1)), u"Second");

    program.Run();
    EXPECT_FALSE(Exists(other));
    EXPECT_TRUE(Exists(std::u16string(kBookData) + u"\\Novel.kz"));
    EXPECT_TRUE(Clipboard::Instance()->HasType(kTransferText));
    CommandEvent recent(CmdOpenRecent1 + 1);
    EXPECT_TRUE(app->HandleEvent(EventUpdateCommand, &recent));
    EXPECT_EQ(recent.enabled, 1);
    EXPECT_TRUE(Alerts().empty());
    Exit();
}

// A look-up asked for before the start's remaining work has run (Start returns
// with the first page up and that work still waiting in the queue) still finds
// the reference manager.
TEST_F(ReaderAppTest, ALookUpBeforeTheStartHasFinishedIsAnswered)
{
    String line(u"");
    ASSERT_TRUE(program.Start(nullptr, &line));
    program.App()->FireAction(CmdLookUpWord);
    HeadlessPumpEvents();
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts()[0].rfind("Look Up Word: ", 0), 0u) << Alerts()[0];
    Exit();
}

// A built-in texture is decoded when a page shows the theme that has it, never at
// start for the themes not in use.
TEST_F(ReaderAppTest, ATextureIsMadeWhenItsThemeIsChosenNotAtStart)
{
    int before[kBuiltInTextureCount];
    for (int i = 0; i < kBuiltInTextureCount; ++i)
        before[i] = HeadlessResourceLoads(kResourceTextureParchment + i);
    Start();
    ASSERT_EQ(OpenBooks(), std::vector<std::u16string>{IntroductionPath()});
    Theme* current = ThemeManager::GetCurrentTheme();
    ASSERT_NE(current, nullptr);
    const int inUse = current->GetTextureIndex();
    current->Release();
    for (int i = 0; i < kBuiltInTextureCount; ++i) {
        SCOPED_TRACE(i);
        if (i != inUse) {
            EXPECT_EQ(HeadlessResourceLoads(kResourceTextureParchment + i), before[i]);
        }
    }
    const int lava = kResourceTextureMoltenLava - kResourceTextureParchment;
    ASSERT_NE(inUse, lava);
    // Chosen as View Settings' Apply chooses it.
    ThemeManager::SetCurrentTheme(String(u"Molten Lava"));
    ThemeManager::ApplyThemeChanges(PostThemeChange::Yes);
    Pump();
    EXPECT_GT(HeadlessResourceLoads(kResourceTextureMoltenLava), before[lava]);
    Exit();
}

TEST_F(ReaderAppTest, DeletingABookRemovesItsFileAndSidecarButNeverAFolder)
{
    Start();
    WriteTestBook(kFirst, "First");
    std::unique_ptr<File> sidecar(SidecarPathForBook(File(String(kFirst))));
    ASSERT_NE(sidecar, nullptr);
    ASSERT_EQ(sidecar->Create(0, 0), 0);
    OpenBookEvent remove(new File(String(kFirst)), 0, 1);
    EXPECT_TRUE(program.App()->HandleEvent(EventDeleteBookFile, &remove));
    EXPECT_FALSE(Exists(kFirst));
    EXPECT_FALSE(sidecar->Exists());

    // A folder handed over as the book stays, with what is inside it.
    ScratchRoot::MakeFile(u"C:\\Books\\Kept.zdb");
    OpenBookEvent folder(new File(String(u"C:\\Books")), 0, 1);
    EXPECT_TRUE(program.App()->HandleEvent(EventDeleteBookFile, &folder));
    EXPECT_TRUE(Exists(u"C:\\Books\\Kept.zdb"));

    // Missing files are nothing to report.
    OpenBookEvent gone(new File(String(u"C:\\Books\\Gone.zdb")), 0, 1);
    EXPECT_TRUE(program.App()->HandleEvent(EventDeleteBookFile, &gone));
    EXPECT_TRUE(Alerts().empty());
    Exit();
}

TEST_F(ReaderAppTest, TheIntroductionBookIsNotRewrittenWhileAWindowShowsIt)
{
    Start();
    ASSERT_EQ(OpenBooks(), std::vector<std::u16string>{IntroductionPath()});
    // The user changed nothing, but a different file stands in the way now: a
    // rewrite would replace it; the shown book must stay as it is.
    File book(String(IntroductionPath().c_str()));
    u32 size = book.SizeOnDisk();
    ASSERT_GT(size, 0u);
    ASSERT_EQ(book.Open(kFileReadWrite), 0);
    ASSERT_EQ(book.Truncate(10), 0);
    book.Close();
    program.App()->FireAction(CmdIntroduction);
    Pump();
    EXPECT_EQ(File(String(IntroductionPath().c_str())).SizeOnDisk(), 10u);
    EXPECT_EQ(OpenBooks().size(), 1u) << "the open window comes forward";
    Exit();

    // With no window on it, the next start writes it whole again.
    StoreInt(u"ReaderState.OpenWindowCount", 0);
    Restart();
    EXPECT_EQ(File(String(IntroductionPath().c_str())).SizeOnDisk(), size);
    Exit();
}

TEST_F(ReaderAppTest, HelpAndGetBooksOpenTheStoresFixedAddress)
{
    Start();
    program.App()->FireAction(CmdHelp);
    program.App()->FireAction(CmdGetBooks);
    EXPECT_EQ(HeadlessSystem().shellRequests, (std::vector<std::u16string>{u"https://www.orrareader.example/help/reader/win",
                                                   u"https://www.orrareader.example"}));
    Exit();
}

// The next start opens the book at the page the reader left and at the same
// offset, however soon after opening it the pages were turned: keys pressed at
// once come before any slice of pagination but the first, which knows two pages,
// and each still turns one page. Exit and the save at the end of the session keep
// the same place.
TEST_F(ReaderAppTest, TheNextStartOpensTheBookAtThePageWhereTheReaderLeftIt)
{
    enum class When { AtOnce, Paginated };
    enum class End { Exit, SessionEnd };
    struct Case {
        const char* name;
        int key;
        int presses;
        When when;
        End end;
    } cases[] = {
        {"page 2 at once", KeyPageDown, 1, When::AtOnce, End::Exit},
        {"page 3 at once", KeyPageDown, 2, When::AtOnce, End::Exit},
        {"page 3 at once, session end", KeyPageDown, 2, When::AtOnce, End::SessionEnd},
        {"page 5 at once", KeyPageDown, 4, When::AtOnce, End::Exit},
        {"page 3 once paginated", KeyPageDown, 2, When::Paginated, End::Exit},
        {"page 5 once paginated, session end", KeyPageDown, 4, When::Paginated, End::SessionEnd},
        {"last page once paginated", KeyEnd, 1, When::Paginated, End::Exit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EBookSource source;
        source.title = "Long";
        for (int i = 0; i < 300; ++i)
            source.text += "Paragraph " + std::to_string(i) + " of a long book, with enough words to fill lines.\n";
        ASSERT_EQ(SaveBookBytes(File(String(kFirst)), WriteEBook(source)), 0);
        StartReading({kFirst});
        ReaderWindow* window = static_cast<ReaderWindow*>(program.App()->Windows()->First());
        ASSERT_NE(window->GetBookView(), nullptr);
        BookView& view = *window->GetBookView();
        ASSERT_FALSE(view.GetPagination().IsComplete()) << "a book of many slices";
        if (c.when == When::Paginated) {
            // Pagination runs in slices on the view's timer.
            HeadlessAdvanceTime(5000);
            Pump();
            ASSERT_TRUE(view.GetPagination().IsComplete());
        }
        for (int i = 0; i < c.presses; ++i) {
            KeyEvent key(0, 0, c.key, 0);
            EXPECT_TRUE(view.HandleEvent(EventKey, &key));
        }
        Pump();
        const int page = c.key == KeyEnd ? view.PageCount() - 1 : c.presses;
        EXPECT_EQ(view.CurrentPage(), page) << "one page for each Page Down";
        EXPECT_TRUE(view.IsReadingPositionReachable()) << "the page is shown, not waited for";
        const u32 offset = view.CurrentOffset();
        EXPECT_EQ(offset, view.GetPagination().PageStart(u32(page)));
        if (c.end == End::Exit) {
            Exit();
        } else {
            program.App()->SaveEverything();
            Kill();
        }

        Restart();
        std::unique_ptr<File> sidecar(SidecarPathForBook(File(String(kFirst))));
        EXPECT_TRUE(sidecar && sidecar->Exists());
        window = static_cast<ReaderWindow*>(program.App()->Windows()->First());
        ASSERT_NE(window, nullptr);
        HeadlessAdvanceTime(5000);
        Pump();
        EXPECT_EQ(window->GetBookView()->CurrentPage(), page);
        EXPECT_EQ(window->GetBookView()->CurrentOffset(), offset);
        Exit();
    }
}

// Killed a few seconds after the reader came to rest on a page, the program
// reopens the book at that page; page turns made just before the kill are the
// only reading lost.
TEST_F(ReaderAppTest, AfterAKillTheBookOpensAtThePageTheReaderLastRestedOn)
{
    EBookSource source;
    source.title = "Long";
    for (int i = 0; i < 300; ++i)
        source.text += "Paragraph " + std::to_string(i) + " of a long book, with enough words to fill lines.\n";
    ASSERT_EQ(SaveBookBytes(File(String(kFirst)), WriteEBook(source)), 0);
    StartReading({kFirst});
    ReaderWindow* window = static_cast<ReaderWindow*>(program.App()->Windows()->First());
    ASSERT_NE(window->GetBookView(), nullptr);
    HeadlessAdvanceTime(5000);
    Pump();
    BookView& view = *window->GetBookView();
    ASSERT_GT(view.PageCount(), 6);
    for (int i = 0; i < 3; ++i)
        view.FireAction(CmdNextPage);
    const int rested = view.CurrentPage();
    HeadlessAdvanceTime(BookView::kRestMilliseconds);
    Pump();
    view.FireAction(CmdNextPage);
    view.FireAction(CmdNextPage);
    HeadlessAdvanceTime(BookView::kRestMilliseconds / 3);
    Kill();

    Restart();
    window = static_cast<ReaderWindow*>(program.App()->Windows()->First());
    ASSERT_NE(window, nullptr);
    HeadlessAdvanceTime(5000);
    Pump();
    EXPECT_EQ(window->GetBookView()->CurrentPage(), rested);
    Exit();
}

// For an end that does not come through Exit (the session ending, the program
// told to go): everything Exit would write is written at once, every window stays
// open, and a kill right after loses nothing.
TEST_F(ReaderAppTest, SavingEverythingWritesWhatExitWritesAndClosesNothing)
{
    EBookSource source;
    source.title = "Long";
    for (int i = 0; i < 300; ++i)
        source.text += "Paragraph " + std::to_string(i) + " of a long book, with enough words to fill lines.\n";
    ASSERT_EQ(SaveBookBytes(File(String(kFirst)), WriteEBook(source)), 0);
    WriteTestBook(kSecond, "Second");
    StartReading({kFirst, kSecond});
    HeadlessAdvanceTime(5000);
    Pump();
    BookView& view = *static_cast<ReaderWindow*>(WindowOf(program.App(), kFirst))->GetBookView();
    for (int i = 0; i < 4; ++i)
        view.FireAction(CmdNextPage);
    const int page = view.CurrentPage();
    ASSERT_GT(page, 0);
    program.App()->SaveEverything();
    EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kSecond}));
    Kill();

    Restart();
    EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kSecond}));
    HeadlessAdvanceTime(5000);
    Pump();
    EXPECT_EQ(static_cast<ReaderWindow*>(WindowOf(program.App(), kFirst))->GetBookView()->CurrentPage(), page);
    Exit();
}

// Once Exit has saved the list for the next start, the windows closing after it
// (as the quit closes them one by one), and a save of everything meanwhile, leave
// that list whole.
TEST_F(ReaderAppTest, TheListSavedAtExitIsNotShrunkByTheWindowsClosingAfterIt)
{
    WriteTestBook(kFirst, "First");
    WriteTestBook(kSecond, "Second");
    StartReading({kFirst, kSecond});
    program.App()->HandleEvent(EventSaveSession, nullptr);
    WindowOf(program.App(), kSecond)->FireAction(CmdClose);
    Pump();
    ASSERT_EQ(OpenBooks(), std::vector<std::u16string>{kFirst});
    program.App()->SaveEverything();
    Kill();

    Restart();
    EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kSecond}));
    Exit();
}

// An Exit the reader calls off (a window answers its close with Cancel) has
// already saved the list; the program runs on, and the books opened and closed
// after it are what the real Exit later must save, whether it comes as Exit or
// as a kill.
TEST_F(ReaderAppTest, AnExitCalledOffLeavesTheListToBeSavedAgain)
{
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "exited");
        TearDown();
        SetUp();
        WriteTestBook(kFirst, "First");
        WriteTestBook(kSecond, "Second");
        WriteTestBook(kThird, "Third");
        StartReading({kFirst, kSecond});
        ASSERT_EQ(OpenBooks(), (std::vector<std::u16string>{kFirst, kSecond}));

        program.App()->FireAction(CmdExit);
        ASSERT_EQ(program.App()->GetRunState(), kRunQuitting);
        // The window asked to close answers Cancel: its close never runs.
        HeadlessDiscardEvents();
        program.App()->Windows()->Last()->HandleEvent(EventCloseCancelled, nullptr);
        ASSERT_EQ(program.App()->GetRunState(), kRunRunning);

        OpenBookEvent open(new File(String(kThird)), 0, 1);
        program.App()->HandleEvent(EventOpenFile, &open);
        Pump();
        WindowOf(program.App(), kFirst)->FireAction(CmdClose);
        Pump();
        ASSERT_EQ(OpenBooks(), (std::vector<std::u16string>{kSecond, kThird}));
        if (killed)
            Kill();
        else
            Exit();

        Restart();
        EXPECT_EQ(OpenBooks(), (std::vector<std::u16string>{kSecond, kThird}));
        Exit();
    }
}

TEST_F(ReaderAppTest, AcceptedPreferencesAreStoredAndToldToEveryViewButCancelledOnesChangeNothing)
{
    StoreInt(u"SelectionAction", 3);
    Start();
    // The dialog starts from the settings.
    program.App()->FireAction(CmdPreferences);
    auto* dialog = FocusedDialog<PreferencesDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->PageClickingMode(), 0);
    EXPECT_TRUE(dialog->LastPageClickingMode());
    EXPECT_EQ(dialog->SelectionAction(), 3);
    ASSERT_TRUE(dialog->FireAction(CmdCancel));
    Pump();

    StandInApplication view;
    program.Shell()->RegisterReaderView(&view);

    ReaderPreferences chosen;
    chosen.pageClickingMode = 1;
    chosen.lastPageClickingMode = false;
    chosen.selectionAction = 2;
    chosen.languageIndex = 2;
    PreferencesResultEvent cancelled(CmdCancel, nullptr, chosen);
    program.App()->HandleEvent(EventPreferencesResult, &cancelled);
    Pump();
    int mode = -1;
    Settings::GetInt(String(u"PageClickingMode"), mode);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(view.received_.empty());

    PreferencesResultEvent accepted(CmdOk, nullptr, chosen);
    program.App()->HandleEvent(EventPreferencesResult, &accepted);
    Pump();
    int action = -1;
    bool last = true;
    Settings::GetInt(String(u"PageClickingMode"), mode);
    Settings::GetInt(String(u"SelectionAction"), action);
    Settings::GetBool(String(u"LastPageClickingMode"), last);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(action, 2);
    EXPECT_FALSE(last);
    ASSERT_EQ(view.received_.size(), 1u);
    EXPECT_EQ(view.received_[0].type, EventViewSettingsChanged);
    program.Shell()->UnregisterReaderView(&view);
    Exit();
}

}  // namespace
