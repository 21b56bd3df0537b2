// Where the program's alerts and the Open dialog come up: over the reader window
// they belong to, owned by it and in front of it, so the window they disable is
// never left on top of them looking frozen. Each scenario runs in English and in
// French on a program run of its own, since each leaves a book damaged, closed
// or its data folder refusing writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

struct Language {
    const wchar_t* code;
    const char* name;
    const wchar_t* savingError;  // the alert of a sidecar that cannot be written
    const wchar_t* cannotOpen;   // the alert of a file that is not a book
    const wchar_t* openCaption;  // the Open dialog's and the open alerts' caption
};

const Language kEnglish{L"en", "en", L"Error Saving Book Data", L"Cannot open file", L"Open"};
const Language kFrench{L"fr", "fr", L"Erreur d'enregistrement des donn\u00e9es du livre",
                       L"Impossible d'ouvrir le fichier", L"Ouvrir"};

std::string LanguageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.name;
}

std::wstring BookPath(const wchar_t* name)
{
    return ScratchFolder(L"orra-acceptance-alerts") + L"\\" + name + L".zdb";
}

Bytes ProseBook(const char* title, u32 seed)
{
    EBookSource source;
    source.title = title;
    source.text = ProseText(9000, seed) + "\n";
    return WriteEBook(source);
}

// Whether the first window is above the second in the Z order of the desktop's
// top-level windows.
bool IsAbove(HWND upper, HWND lower)
{
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper)
            return true;
        if (w == lower)
            return false;
    }
    return false;
}

// The alert up in front of its owner: owned by it, above it and the foreground
// window, all within the bound.
bool InFrontOf(HWND alert, HWND owner)
{
    return WaitUntil([&] {
        return ::GetWindow(alert, GW_OWNER) == owner && IsAbove(alert, owner) && ::GetForegroundWindow() == alert;
    });
}

std::string Where(HWND alert, HWND owner)
{
    return "owner " + std::to_string(reinterpret_cast<uintptr_t>(::GetWindow(alert, GW_OWNER))) + " (window " +
           std::to_string(reinterpret_cast<uintptr_t>(owner)) + "), " + (IsAbove(alert, owner) ? "above" : "below") +
           " it, " + (::GetForegroundWindow() == alert ? "in front" : "not in front");
}

// Items of the File menu counted from its bottom ("Exit" is 1).
constexpr int kFileMenu = 0;
constexpr int kCloseItem = 3;

class Alerts : public ::testing::TestWithParam<Language> {
protected:
    const Language& Lang() const { return GetParam(); }

    void SetUp() override
    {
        WipeReaderState();
        StoreLanguage(Lang().code);
    }

    // The screen as the user sees it: the alert (once painted) and the window
    // behind it.
    void KeepScreen(HWND shown, const char* name) const
    {
        Capture capture;
        CaptureUntil(shown, capture, DialogPainted, kBound);
        CaptureWindowUntil(::GetDesktopWindow(), capture, MostlyPainted, kBound);
        SavePng(capture, ShotPath((std::string(name) + "-" + Lang().name + ".png").c_str()));
    }

    // Answers the alert with Enter as it comes, without bringing it forward first:
    // the key reaches it only when it is the window in front.
    bool AnswerWithEnter(HWND alert, const wchar_t* text)
    {
        const std::wstring texts = StaticTexts(alert);
        EXPECT_NE(texts.find(text), std::wstring::npos) << Narrow(texts);
        Press(VK_RETURN);
        return WaitGone(alert);
    }
};

// The sidecar is written beside itself first and then renamed over: a folder in
// the way of that new file makes the save fail as a disk refusing writes does.
TEST_P(Alerts, TheSavingErrorComesUpInFrontOfItsWindowWhenABookmarkIsAddedAndWhenTheBookCloses)
{
    const std::wstring book = BookPath(L"Salt Marsh Almanac");
    ASSERT_TRUE(WriteBookFile(book, ProseBook("Salt Marsh Almanac", 51)));
    ReaderProcess reader;
    HWND window = StartOn(reader, {book}, L"Salt Marsh Almanac");
    ASSERT_NE(window, nullptr) << reader.WindowList();
    const std::wstring sidecar = SidecarPathFor(book);
    ASSERT_TRUE(WaitUntil([&] { return FileExists(sidecar); })) << "no sidecar written";
    Capture plain;
    ASSERT_TRUE(CaptureUntilSteady(window, plain, 400, kBound));
    const std::wstring blocker = sidecar + L".tmp";
    ASSERT_TRUE(::CreateDirectoryW(blocker.c_str(), nullptr));

    ASSERT_TRUE(BringForward(window));
    Press('B', kCtrl);
    HWND alert = reader.WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(alert, nullptr) << "no alert for the bookmark's failed save: " << reader.WindowList();
    EXPECT_TRUE(InFrontOf(alert, window)) << Where(alert, window);
    KeepScreen(alert, "alerts-saving-error-bookmark");
    EXPECT_TRUE(AnswerWithEnter(alert, Lang().savingError));

    // Closing saves once more, and fails once more: told again, over the window
    // that is closing, which stays until the alert is answered.
    ASSERT_TRUE(BringForward(window));
    ChooseFromMenu(window, kFileMenu, kCloseItem);
    HWND closing = reader.WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(closing, nullptr) << "no alert for the failed save at close: " << reader.WindowList();
    EXPECT_TRUE(InFrontOf(closing, window)) << Where(closing, window);
    KeepScreen(closing, "alerts-saving-error-close");
    EXPECT_TRUE(AnswerWithEnter(closing, Lang().savingError));
    EXPECT_TRUE(WaitGone(window)) << reader.WindowList();
    EXPECT_TRUE(::RemoveDirectoryW(blocker.c_str()));
    reader.CloseAll();
}

// The centre of a window's frame.
POINT CentreOf(HWND window)
{
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return POINT{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

// Within a few pixels of each other: a dialog centred on a window, give or take
// the rounding of the halves.
bool Near(POINT a, POINT b)
{
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
}

std::string Describe(POINT p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Ctrl+O in a reader window moved off the middle of the screen: the Open dialog
// comes up over that window, owned by it and centred on it, and a file that is
// not a book gets its alert over the same window; both captioned as the dialog
// is, without the menu item's ellipsis.
TEST_P(Alerts, TheOpenDialogAndTheAlertOfAFileThatIsNoBookBelongToTheReaderWindow)
{
    const std::wstring book = BookPath(L"Harbour Lights");
    ASSERT_TRUE(WriteBookFile(book, ProseBook("Harbour Lights", 52)));
    const std::wstring notABook = BookPath(L"Not A Book At All");
    ASSERT_TRUE(WriteBookFile(notABook, Bytes(4000, 0x5A)));
    ReaderProcess reader;
    HWND window = StartOn(reader, {book}, L"Harbour Lights");
    ASSERT_NE(window, nullptr) << reader.WindowList();
    RECT frame{};
    ASSERT_TRUE(::GetWindowRect(window, &frame));
    ASSERT_TRUE(::MoveWindow(window, 20, 10, frame.right - frame.left, frame.bottom - frame.top, TRUE));
    ASSERT_TRUE(BringForward(window));

    Press('O', kCtrl);
    HWND dialog = reader.WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(dialog, nullptr) << "Ctrl+O opened nothing: " << reader.WindowList();
    EXPECT_TRUE(InFrontOf(dialog, window)) << Where(dialog, window);
    EXPECT_EQ(TitleOf(dialog), Lang().openCaption);
    // Wine shows the dialog first and places it as it comes up.
    EXPECT_TRUE(WaitUntil([&] { return Near(CentreOf(dialog), CentreOf(window)); }))
        << "dialog centred at " << Describe(CentreOf(dialog)) << ", window at " << Describe(CentreOf(window));
    KeepScreen(dialog, "alerts-open-dialog");

    TypeText(notABook);
    Press(VK_RETURN);
    ASSERT_TRUE(WaitGone(dialog)) << "the dialog took no file";
    HWND alert = reader.WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(alert, nullptr) << "no alert for a file that is not a book: " << reader.WindowList();
    EXPECT_TRUE(InFrontOf(alert, window)) << Where(alert, window);
    EXPECT_EQ(TitleOf(alert), Lang().openCaption);
    KeepScreen(alert, "alerts-cannot-open");
    EXPECT_TRUE(AnswerWithEnter(alert, Lang().cannotOpen));
    EXPECT_EQ(reader.Windows(kReaderWindowClass).size(), size_t(1)) << reader.WindowList();
    ASSERT_TRUE(BringForward(window));
    ExitThroughTheMenu(window);
    EXPECT_EQ(reader.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(InEnglish, Alerts, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, Alerts, ::testing::Values(kFrench), LanguageName);

}  // namespace
