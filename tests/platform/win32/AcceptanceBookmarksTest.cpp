// Bookmarks, as a reader keeps them: adding one on a page draws the ribbon in the
// page's top left corner, on that page only; the bookmark chooser lists the
// bookmarks by page and chapter, goes to the one chosen (and back on Cancel) and
// removes one; the bookmarks are written to the book's sidecar and are there
// again after a restart. The scenarios share one program run; each starts on the
// first page of a book with no bookmarks and leaves it so, except the last, which
// ends the run to start the program again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "reader/dialogs/ListDialog.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

const wchar_t kTitle[] = L"The Keeper's Year";

std::wstring BookPath()
{
    return ScratchFolder(L"orra-acceptance") + L"\\Keepers Year.zdb";
}

EBookSource ChapteredBook()
{
    EBookSource source;
    source.title = "The Keeper's Year";
    source.text = KeeperProse(45);
    source.chapters = {{0, "Spring"}, {2000, "Summer"}, {5000, "Autumn"}};
    return source;
}

// The rows of a list box of another process.
std::vector<std::wstring> RowsOf(HWND list)
{
    std::vector<std::wstring> rows;
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (::SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0) < 256)
            ::SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

void ClickFirstRow(HWND list)
{
    const LRESULT height = ::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    ClickAt(list, 20, int(height > 0 ? height : 16) / 2);
}

std::string Describe(const std::vector<std::wstring>& rows)
{
    std::string text;
    for (const std::wstring& row : rows)
        text += "\"" + Narrow(row) + "\" ";
    return text;
}

class Bookmarks : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_reader.Begin([](ReaderProcess& reader) -> HWND {
            WipeReaderState();
            if (!WriteBookFile(BookPath(), WriteEBook(ChapteredBook())))
                return nullptr;
            // The first pages as they look without a bookmark, once the slider
            // has stopped showing pagination's progress.
            Capture page;
            HWND window = StartOn(reader, {BookPath()}, kTitle, &page);
            if (!window)
                return nullptr;
            s_pages.assign(1, TextAreaOf(page));
            s_plainCorner = CornerOf(page);
            for (int i = 1; i < 4; ++i) {
                Press(VK_NEXT);
                if (!CaptureUntil(window, page, [](const Capture& c) { return !(TextAreaOf(c) == s_pages.back()); }))
                    return nullptr;
                s_pages.push_back(TextAreaOf(page));
            }
            Press(VK_HOME);
            if (!CaptureUntil(window, page, [](const Capture& c) { return TextAreaOf(c) == s_pages[0]; }))
                return nullptr;
            return window;
        });
    }
    static void TearDownTestSuite() { s_reader.End(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_reader.Ensure()) << "the program did not start on its first page";
        m_window = s_reader.Window();
        ASSERT_TRUE(BringForward(m_window));
    }

    // Waits until the window shows page n (from 0) with or without the ribbon.
    bool ShowsPage(int n, bool ribbon, const char* shot)
    {
        Capture now;
        const bool shown = CaptureUntil(m_window, now, [&](const Capture& c) {
            const Capture corner = CornerOf(c);
            const bool drawn = !(corner == s_plainCorner) && DarkPixels(corner) > DarkPixels(s_plainCorner);
            return TextAreaOf(c) == s_pages[size_t(n)] && drawn == ribbon;
        }, kBound);
        if (!shown)
            SavePng(now, ShotPath(shot));
        return shown;
    }

    // Goes to page n (from 0) with the page keys from the first page.
    void GoToPage(int n)
    {
        Press(VK_HOME);
        for (int i = 0; i < n; ++i)
            Press(VK_NEXT);
    }

    HWND OpenChooser()
    {
        Press('M', kCtrl);
        HWND chooser = s_reader.Process().WaitForWindow(kDialogClass, kBound);
        if (chooser)
            BringForward(chooser);
        return chooser;
    }

    static SharedReader s_reader;
    static std::vector<Capture> s_pages;
    static Capture s_plainCorner;
    HWND m_window = nullptr;
};

SharedReader Bookmarks::s_reader;
std::vector<Capture> Bookmarks::s_pages;
Capture Bookmarks::s_plainCorner;

TEST_F(Bookmarks, AddingABookmarkDrawsTheRibbonOnItsPageOnly)
{
    GoToPage(1);
    ASSERT_TRUE(ShowsPage(1, false, "ribbon-before-failed.png"));
    Press('B', kCtrl);
    EXPECT_TRUE(ShowsPage(1, true, "ribbon-added-failed.png"));
    Capture shot;
    CaptureClient(m_window, shot);
    SavePng(shot, ShotPath("bookmark-ribbon.png"));
    Press(VK_NEXT);
    EXPECT_TRUE(ShowsPage(2, false, "ribbon-next-page-failed.png"));
    Press(VK_PRIOR);
    EXPECT_TRUE(ShowsPage(1, true, "ribbon-back-failed.png"));
    // Add Bookmark on a page that has one removes it.
    Press('B', kCtrl);
    EXPECT_TRUE(ShowsPage(1, false, "ribbon-removed-failed.png"));
    Press(VK_HOME);
    EXPECT_TRUE(ShowsPage(0, false, "ribbon-home-failed.png"));
}

TEST_F(Bookmarks, TheChooserListsTheBookmarksGoesToOneAndRemovesThem)
{
    // Ctrl+B on the second page, Enter on the fourth.
    GoToPage(1);
    Press('B', kCtrl);
    ASSERT_TRUE(ShowsPage(1, true, "chooser-first-bookmark-failed.png"));
    Press(VK_NEXT);
    Press(VK_NEXT);
    Press(VK_RETURN);
    ASSERT_TRUE(ShowsPage(3, true, "chooser-second-bookmark-failed.png"));
    Press(VK_HOME);
    ASSERT_TRUE(ShowsPage(0, false, "chooser-home-failed.png"));

    // Listed by page and chapter; the list has the focus and nothing chosen.
    HWND chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr) << "Ctrl+M opens the bookmark chooser";
    EXPECT_TRUE(WaitUntil([&] { return Narrow(TitleOf(chooser)) == "Choose Bookmark"; })) << Narrow(TitleOf(chooser));
    HWND list = WaitForControl(chooser, ListDialog::kListId);
    ASSERT_NE(list, nullptr) << Dump(ControlsOf(chooser));
    const std::vector<std::wstring> rows{L"p. 2: Spring", L"p. 4: Summer"};
    EXPECT_TRUE(WaitUntil([&] { return RowsOf(list) == rows; })) << Describe(RowsOf(list));
    HWND remove = ControlOf(chooser, ListDialog::kRemoveId);
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowEnabled(remove); })) << "Remove with no row chosen";
    Capture shot;
    CaptureUntil(chooser, shot, DialogPainted, 5000);
    SavePng(shot, ShotPath("bookmark-chooser.png"));
    // Choosing a row goes there at once; Cancel goes back to the page it opened on.
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageW(list, LB_GETCURSEL, 0, 0) == 1; }));
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(chooser));
    EXPECT_TRUE(ShowsPage(0, false, "chooser-cancel-failed.png"));
    // OK keeps the page chosen.
    chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(chooser));
    EXPECT_TRUE(ShowsPage(3, true, "chooser-ok-failed.png"));

    // Remove takes the chosen row away, and its page's ribbon with it.
    chooser = OpenChooser();
    ASSERT_NE(chooser, nullptr);
    list = WaitForControl(chooser, ListDialog::kListId);
    ASSERT_NE(list, nullptr);
    ClickFirstRow(list);
    remove = ControlOf(chooser, ListDialog::kRemoveId);
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(remove) != 0; }));
    ClickCentre(remove);
    EXPECT_TRUE(WaitUntil([&] { return RowsOf(list) == std::vector<std::wstring>{L"p. 4: Summer"}; }))
        << Describe(RowsOf(list));
    // The last one too: an empty list, and nothing left to remove.
    ClickFirstRow(list);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(remove) != 0; }));
    ClickCentre(remove);
    EXPECT_TRUE(WaitUntil([&] { return RowsOf(list).empty(); })) << Describe(RowsOf(list));
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowEnabled(remove); }));
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(chooser));
    GoToPage(1);
    EXPECT_TRUE(ShowsPage(1, false, "chooser-removed-second-failed.png"));
    GoToPage(3);
    EXPECT_TRUE(ShowsPage(3, false, "chooser-removed-fourth-failed.png"));
    Press(VK_HOME);
    EXPECT_TRUE(ShowsPage(0, false, "chooser-end-failed.png"));
}

TEST_F(Bookmarks, ARestartKeepsTheBookmarks)
{
    GoToPage(1);
    Press('B', kCtrl);
    ASSERT_TRUE(ShowsPage(1, true, "restart-first-bookmark-failed.png"));
    Press(VK_NEXT);
    Press(VK_NEXT);
    Press('B', kCtrl);
    ASSERT_TRUE(ShowsPage(3, true, "restart-second-bookmark-failed.png"));
    Press(VK_HOME);
    ASSERT_TRUE(ShowsPage(0, false, "restart-home-failed.png"));
    EXPECT_EQ(s_reader.End(), 0) << "File > Exit ends the program";

    // The sidecar holds both, in text order, and the page left.
    const SidecarContents sidecar(SidecarPathFor(BookPath()));
    ASSERT_TRUE(sidecar.Exists());
    const std::vector<u32> offsets = sidecar.BookmarkOffsets();
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_GT(offsets[0], 0u);
    EXPECT_LT(offsets[0], offsets[1]);
    int page = -1;
    EXPECT_TRUE(sidecar.ReadInt("CurrentPage", page));
    EXPECT_EQ(page, 0);

    // The next start reopens the book with its bookmarks.
    ReaderProcess again;
    ASSERT_TRUE(again.Start({}));
    m_window = again.WaitForTitled(kReaderWindowClass, kTitle);
    ASSERT_NE(m_window, nullptr) << again.WindowList();
    ASSERT_TRUE(BringForward(m_window));
    EXPECT_TRUE(ShowsPage(0, false, "restart-reopened-failed.png"));
    Press(VK_NEXT);
    EXPECT_TRUE(ShowsPage(1, true, "restart-second-page-failed.png"));
    Press('M', kCtrl);
    HWND chooser = again.WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(chooser, nullptr);
    HWND list = WaitForControl(chooser, ListDialog::kListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(RowsOf(list), (std::vector<std::wstring>{L"p. 2: Spring", L"p. 4: Summer"})) << Describe(RowsOf(list));
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(chooser));
    ExitThroughTheMenu(m_window);
    EXPECT_EQ(again.WaitForExit(), 0);
    EXPECT_EQ(SidecarContents(SidecarPathFor(BookPath())).BookmarkOffsets(), offsets);
}

}  // namespace
