// The reader program itself under Wine, as a user meets it: started as its own
// process on a machine whose reader state (its settings key and its data folder)
// has been wiped, driven with real keys through SendInput, and read back from the
// screen's pixels. Screenshots of what the user saw stay in the build folder
// (reader-e2e/), to be looked at.
//
// The reader runs in a process of its own, so the tests wait for it in short
// polls with a bound, never for a fixed time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

std::wstring Scratch()
{
    return ScratchFolder(L"orra-reader-e2e");
}

EBookSource LongBook()
{
    EBookSource source;
    source.title = "The Lighthouse Keeper";
    source.text = KeeperProse(60);
    return source;
}

class ReaderEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { WipeReaderState(); }
    void TearDown() override { WipeReaderState(); }
};

TEST_F(ReaderEndToEndTest, AFirstStartOnAFreshMachineOpensTheIntroductionBook)
{
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({}));
    HWND window = reader.WaitForWindow(kReaderWindowClass);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return Narrow(TitleOf(window)) == "Using Orra Reader"; })) << Narrow(TitleOf(window));
    EXPECT_TRUE(BringForward(window));
    Capture page;
    EXPECT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText)) << Describe(Look(page));
    SavePng(page, ShotPath("introduction.png"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(reader.WaitForExit(), 0);
    EXPECT_TRUE(FileExists(UserDataFolder() + L"\\Orra Reader Introduction.zdb"));
}

TEST_F(ReaderEndToEndTest, ABookOpensTurnsItsPagesQuitsAndReopensAtThePageLeft)
{
    const std::wstring book = Scratch() + L"\\Lighthouse.zdb";
    ASSERT_TRUE(WriteBookFile(book, WriteEBook(LongBook())));
    Capture first;
    Capture second;
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        // A first start opens the introduction book too: the user closes it.
        HWND window = reader.WaitForTitled(kReaderWindowClass, L"The Lighthouse Keeper");
        ASSERT_NE(window, nullptr);
        HWND introduction = reader.WaitForTitled(kReaderWindowClass, L"Using Orra Reader");
        ASSERT_NE(introduction, nullptr);
        CloseByHand(introduction);
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(introduction); }));
        ASSERT_TRUE(BringForward(window));
        ASSERT_TRUE(CaptureUntil(window, first, LooksLikeAPageOfText)) << Describe(Look(first));
        // The page slider shows pagination's progress until the book is paginated:
        // the page is compared once it is drawn for good.
        ASSERT_TRUE(CaptureUntilSteady(window, first, 500));
        SavePng(first, ShotPath("book-page-1.png"));

        Press(VK_NEXT);
        EXPECT_TRUE(CaptureUntil(window, second, [&](const Capture& c) { return !(c == first) && LooksLikeAPageOfText(c); }))
            << "Page Down turned no page";
        SavePng(second, ShotPath("book-page-2.png"));
        Press(VK_PRIOR);
        Capture back;
        EXPECT_TRUE(CaptureUntil(window, back, [&](const Capture& c) { return c == first; })) << "Page Up came not back";
        Press(VK_NEXT);
        Capture again;
        EXPECT_TRUE(CaptureUntil(window, again, [&](const Capture& c) { return c == second; }));

        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0) << "File > Exit ends the program";
    }
    EXPECT_TRUE(FileExists(SidecarPathFor(book))) << "the book's sidecar holds its reading state";

    // The next start reopens the books of the last exit, this one at its page.
    ReaderProcess again;
    ASSERT_TRUE(again.Start({}));
    HWND window = again.WaitForTitled(kReaderWindowClass, L"The Lighthouse Keeper");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(again.WaitForTitled(kReaderWindowClass, L"Using Orra Reader", 500), nullptr)
        << "only the book open at exit reopens";
    ASSERT_TRUE(BringForward(window));
    Capture reopened;
    EXPECT_TRUE(CaptureUntil(window, reopened, [&](const Capture& c) { return c == second; }))
        << "reopened elsewhere than the page left";
    SavePng(reopened, ShotPath("book-reopened.png"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(again.WaitForExit(), 0);
}

// Page Down pressed twice as soon as a book opens comes before pagination has
// laid out more than the first two pages; each press still turns a page, and the
// next start reopens the book at the third. Pages are compared by their text, as
// the page slider shows pagination's progress meanwhile.
TEST_F(ReaderEndToEndTest, PagesTurnedAsSoonAsABookOpensAreAllTurnedAndReopenThere)
{
    const std::wstring book = Scratch() + L"\\Lighthouse.zdb";
    ASSERT_TRUE(WriteBookFile(book, WriteEBook(LongBook())));
    const auto text = [](const Capture& c) { return Crop(c, PageTextArea(c.width, c.height)); };
    Capture third;
    {
        // The third page as slow turns reach it; the introduction book of the first
        // start is closed, so that the next start opens this book alone.
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND window = reader.WaitForTitled(kReaderWindowClass, L"The Lighthouse Keeper");
        ASSERT_NE(window, nullptr) << reader.WindowList();
        ASSERT_TRUE(CloseIntroduction(reader));
        ASSERT_TRUE(BringForward(window));
        Capture page;
        ASSERT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText)) << Describe(Look(page));
        ASSERT_TRUE(CaptureUntilSteady(window, page, 500));
        for (int i = 0; i < 2; ++i) {
            const Capture before = text(page);
            Press(VK_NEXT);
            ASSERT_TRUE(CaptureUntil(window, page, [&](const Capture& c) {
                return !(text(c) == before) && LooksLikeAPageOfText(c);
            })) << "Page Down turned no page";
        }
        third = text(page);
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
    // The book as never read: no sidecar, no page table.
    ASSERT_TRUE(::DeleteFileW(SidecarPathFor(book).c_str()));
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start());
        HWND window = reader.WaitForTitled(kReaderWindowClass, L"The Lighthouse Keeper");
        ASSERT_NE(window, nullptr) << reader.WindowList();
        ASSERT_TRUE(BringForward(window));
        Press(VK_NEXT);
        Press(VK_NEXT);
        Capture turned;
        EXPECT_TRUE(CaptureUntil(window, turned, [&](const Capture& c) { return text(c) == third; }))
            << "two quick presses turned elsewhere than two slow ones";
        SavePng(turned, ShotPath("quick-turns.png"));
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
    int page = -1;
    EXPECT_TRUE(SidecarContents(SidecarPathFor(book)).ReadInt("CurrentPage", page));
    EXPECT_EQ(page, 2);

    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    HWND window = again.WaitForTitled(kReaderWindowClass, L"The Lighthouse Keeper");
    ASSERT_NE(window, nullptr) << again.WindowList();
    ASSERT_TRUE(BringForward(window));
    Capture reopened;
    EXPECT_TRUE(CaptureUntil(window, reopened, [&](const Capture& c) { return text(c) == third; }))
        << "reopened elsewhere than the page left";
    SavePng(reopened, ShotPath("quick-turns-reopened.png"));
    ExitThroughTheMenu(window);
    EXPECT_EQ(again.WaitForExit(), 0);
}

TEST_F(ReaderEndToEndTest, ABookThatCannotOpenGetsItsAlertAndNothingCrashes)
{
    struct Case {
        const char* name;
        const char* shot;
        int kind;  // 0 cut short, 1 newer version, 2 not a book
        const char* text;
    } cases[] = {
        {"incomplete", "incomplete", 0, "This file is incomplete. You should try re-downloading it."},
        {"newer version", "newer-version", 1, "This book requires Orra Reader version 1.0.4 or later."},
        {"not a book", "not-a-book", 2, "This file is not in a format recognized by Orra Reader."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WipeReaderState();
        EBookSource source = LongBook();
        Bytes bytes = WriteEBook(source);
        if (c.kind == 0) {
            bytes.resize(bytes.size() / 2);
        } else if (c.kind == 1) {
            std::vector<ZdbRecord> records = EBookRecords(source);
            records[0].bytes[1] = 7;
            bytes = BuildZdb("Book", source.type, FourCC('V', 'e', 'k', 'k'), records);
        } else {
            bytes = BuildZdb("Book", FourCC('D', 'A', 'T', 'A'), FourCC('n', 'o', 'n', 'e'), EBookRecords(source));
        }
        const std::wstring book = Scratch() + L"\\Broken.zdb";
        ASSERT_TRUE(WriteBookFile(book, bytes));
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND box = reader.WaitForWindow(kMessageBoxClass);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return Narrow(TitleOf(box)) == "Open"; })) << Narrow(TitleOf(box));
        EXPECT_TRUE(WaitUntil([&] { return Narrow(StaticTexts(box)).find(c.text) != std::string::npos; }))
            << Narrow(StaticTexts(box));
        // Kept once the box has painted its text.
        Capture shot;
        BringForward(box);
        CaptureUntil(box, shot, [](const Capture& c) { return Look(c).lines >= 2; }, 5000);
        SavePng(shot, ShotPath((std::string("alert-") + c.shot + ".png").c_str()));
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
        // The introduction book of the first start stays open; closing it ends the run.
        HWND window = reader.WaitForWindow(kReaderWindowClass, kBound);
        if (window)
            CloseByHand(window);
        EXPECT_EQ(reader.WaitForExit(), 0) << "ended cleanly, no crash";
    }
}

// ---- The dialogs, each opened over a reader window ----

EBookSource ChapteredBook()
{
    EBookSource source = LongBook();
    source.chapters = {{0, "The Steps"}, {4000, "The Far Shore"}, {9000, "Fog"}};
    return source;
}

enum class Closing { Enter, Escape, CloseBox };

TEST_F(ReaderEndToEndTest, EachDialogOpensOverAReaderWindowAndClosesAsAWindowsDialogDoes)
{
    const std::wstring book = Scratch() + L"\\Keeper.zdb";
    ASSERT_TRUE(WriteBookFile(book, WriteEBook(ChapteredBook())));
    const struct {
        const char* name;
        int command;
        const wchar_t* className;
        const wchar_t* title;
        const wchar_t* frenchTitle;
        int controlId;  // a control read back
        const wchar_t* controlText;
        const wchar_t* frenchControlText;
        bool controlEnabled;
        Closing closing;
    } cases[] = {
        {"find", 148, L"LMR Framework Dialog", L"Find", L"Rechercher", 317, L"&Start at current page",
         L"&Commencer \u00e0 la page actuelle", true, Closing::Escape},
        {"go-to-page", 117, L"LMR Framework Dialog", L"Go To Page", L"Aller \u00e0 la page", 339, L"1", L"1", true,
         Closing::Enter},
        {"bookmarks", 152, L"LMR Framework Dialog", L"Choose Bookmark", L"Choisir un signet", 201, L"&Remove",
         L"&Retirer", false, Closing::CloseBox},
        {"contents", 161, L"LMR Framework Dialog", L"Contents", L"Table des mati\u00e8res", 1, L"&OK", L"&OK", true,
         Closing::Escape},
        {"info", 136, L"LMR Framework Dialog", L"Info", L"Informations", 1, L"&OK", L"&OK", true, Closing::Enter},
        {"preferences", 61, L"LMR Framework Dialog", L"Orra Reader Preferences", L"Pr\u00e9f\u00e9rences de Orra Reader",
         342, L"Clicking on page &turns pages", L"Cliquer sur la page &tourne les pages", true, Closing::Escape},
        {"auto-scroll", 167, L"LMR Framework Dialog", L"Auto Scroll Settings", L"Auto Scroll Settings", 2, L"&Cancel",
         L"&Cancel", true, Closing::CloseBox},
        {"about", 8, L"Orra Reader About Box", L"About Orra Reader", L"\u00c0 propos de Orra Reader", 1, L"&OK", L"&OK",
         true, Closing::Enter},
    };
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french ? "French" : "English");
        WipeReaderState();
        if (french) {
            ASSERT_TRUE(StoreLanguage(L"fr"));
        }
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND window = reader.WaitForTitled(kReaderWindowClass, L"The Lighthouse Keeper");
        ASSERT_NE(window, nullptr);
        CloseIntroduction(reader);
        ASSERT_TRUE(BringForward(window));
        // A bookmark on the first page, for the chooser. Posted commands reach the
        // window in order, so it is there before the chooser's command below.
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(153, 0), 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(BringForward(window));
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
            HWND dialog = reader.WaitForWindow(c.className, kBound);
            ASSERT_NE(dialog, nullptr) << "no dialog opened; windows: " << reader.WindowList();
            const std::wstring title = french ? c.frenchTitle : c.title;
            EXPECT_TRUE(WaitUntil([&] { return TitleOf(dialog) == title; })) << Narrow(TitleOf(dialog));
            const std::wstring controlText = french ? c.frenchControlText : c.controlText;
            EXPECT_TRUE(WaitUntil([&] {
                const std::vector<NativeControl> controls = ControlsOf(dialog);
                const NativeControl* control = ControlWithId(controls, c.controlId);
                return control && control->text == controlText && control->enabled == c.controlEnabled;
            })) << Dump(ControlsOf(dialog));
            BringForward(dialog);
            // Kept once its controls are drawn: a control not drawn yet captures black.
            Capture shot;
            CaptureWindowUntil(dialog, shot, [](const Capture& s) { return BlackShare(s) < 0.05; }, 5000);
            SavePng(shot, ShotPath((std::string("dialog-") + c.name + (french ? "-fr" : "") + ".png").c_str()));
            switch (c.closing) {
            case Closing::Enter:
                Press(VK_RETURN);
                break;
            case Closing::Escape:
                Press(VK_ESCAPE);
                break;
            case Closing::CloseBox:
                ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            }
            EXPECT_TRUE(WaitGone(dialog)) << "still shown after closing";
        }
        // File > Exit works again once every dialog is gone.
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
}

}  // namespace
