// Opening books and turning their pages, as a reader does it: a Doc book and an
// e-book named on the command line open in windows of their own; the pages of the
// e-book turn with the page keys, with clicks on the page in both ways the
// preference offers, with the wheel, with the page slider, with Home and End;
// Two Pages shows two pages side by side, and Full Screen fills the screen and
// gives the window back. The scenarios share one program run: each starts on the
// first page, in one page, not in full screen, and leaves the window so.
//
// Pages are told apart by the pixels of their text area alone (the header above
// it names the page and the slider below it shows pagination's progress): the
// first two pages are captured once, by the page keys, and every other way of
// turning must show exactly those pixels.

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "framework/ui/FrameworkCommands.h"
#include "reader/dialogs/PreferencesDialog.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

// The scenarios leave the reader's settings behind, the language of the French
// runs among them, and the other Windows tests of this build share the Wine
// prefix's registry: the suite leaves none of it when it ends.
class WipeAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { WipeReaderState(); }
};
::testing::Environment* const s_wipeAtTheEnd = ::testing::AddGlobalTestEnvironment(new WipeAtTheEnd);

const wchar_t kEBookTitle[] = L"The Lighthouse Keeper";
const wchar_t kDocTitle[] = L"Harbour Log";

std::wstring Scratch()
{
    return ScratchFolder(L"orra-acceptance");
}

std::wstring EBookPath()
{
    return Scratch() + L"\\Lighthouse.zdb";
}

std::wstring DocBookPath()
{
    return Scratch() + L"\\Harbour Log.zdb";
}

// Some ten pages of prose, and a last page that holds one short line after a
// page break, so the last page is told by its look.
EBookSource LighthouseBook()
{
    EBookSource source;
    source.title = "The Lighthouse Keeper";
    source.text = KeeperProse(45) + "\\pThe end.\n";
    return source;
}

DocBookSource HarbourLog()
{
    DocBookSource source;
    source.databaseName = "Harbour Log";
    for (int day = 1; day <= 40; ++day)
        source.text += "Day " + std::to_string(day) +
                       ". Wind from the west, the boats out before dawn and back with the tide; nets mended on the "
                       "quay, and the harbour master's lamp lit at six.\n";
    return source;
}

// The page slider lies along the bottom margin under the page, 11 pixels high and
// centred in the margin, with an arrow 11 pixels square at each end and the
// track between them, 6 pixels from each.
constexpr int kMargin = 80;
constexpr int kSliderHeight = 11;
constexpr int kArrow = 11;
constexpr int kTrackInset = kArrow + 6;

RECT SliderArea(int clientWidth, int clientHeight)
{
    const int top = clientHeight - kMargin + (kMargin - kSliderHeight) / 2;
    return RECT{kMargin, top, clientWidth - kMargin, top + kSliderHeight};
}

class OpeningAndTurningPages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_reader.Begin([](ReaderProcess& reader) -> HWND {
            WipeReaderState();
            if (!WriteBookFile(EBookPath(), WriteEBook(LighthouseBook())) ||
                !WriteBookFile(DocBookPath(), WriteDocBook(HarbourLog())))
                return nullptr;
            if (!reader.Start({DocBookPath(), EBookPath()}))
                return nullptr;
            HWND window = reader.WaitForTitled(kReaderWindowClass, kEBookTitle);
            if (!window || !reader.WaitForTitled(kReaderWindowClass, kDocTitle, kBound))
                return nullptr;
            // The first two pages, once the slider has stopped showing
            // pagination's progress.
            Capture page;
            if (!ShowsItsFirstPage(reader, window, page))
                return nullptr;
            s_first = TextAreaOf(page);
            SavePng(page, ShotPath("lighthouse-page-1.png"));
            Press(VK_NEXT);
            if (!CaptureUntil(window, page, [](const Capture& c) { return !(TextAreaOf(c) == s_first); }))
                return nullptr;
            s_second = TextAreaOf(page);
            SavePng(page, ShotPath("lighthouse-page-2.png"));
            Press(VK_END);
            if (!CaptureUntil(window, page, [](const Capture& c) {
                    return !(TextAreaOf(c) == s_first) && !(TextAreaOf(c) == s_second);
                }))
                return nullptr;
            s_last = TextAreaOf(page);
            s_lastSlider = Crop(page, SliderArea(page.width, page.height));
            SavePng(page, ShotPath("lighthouse-last-page.png"));
            Press(VK_HOME);
            if (!CaptureUntil(window, page, [](const Capture& c) { return TextAreaOf(c) == s_first; }))
                return nullptr;
            s_firstSlider = Crop(page, SliderArea(page.width, page.height));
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

    // Waits until the e-book window shows the text area; false (with a screenshot
    // kept under the name) when it does not within the bound.
    bool Shows(const Capture& text, const char* shot, bool twoPages = false, int page = 0)
    {
        Capture now;
        const bool shown = CaptureUntil(m_window, now, [&](const Capture& c) {
            return TextAreaOf(c, twoPages, page) == text;
        }, kBound);
        if (!shown)
            SavePng(now, ShotPath(shot));
        return shown;
    }

    RECT Client() const
    {
        RECT client;
        ::GetClientRect(m_window, &client);
        return client;
    }

    // Opens Preferences with its shortcut, clicks the control, and closes it with
    // OK; then waits until the program has stored the page clicking mode.
    void ChooseInPreferences(int control, int storedMode)
    {
        Press('G', kCtrl);
        HWND dialog = s_reader.Process().WaitForWindow(kDialogClass, kBound);
        ASSERT_NE(dialog, nullptr) << "Ctrl+G opens Preferences";
        EXPECT_TRUE(WaitUntil([&] { return Narrow(TitleOf(dialog)) == "Orra Reader Preferences"; })) << Narrow(TitleOf(dialog));
        HWND button = WaitForControl(dialog, control);
        ASSERT_NE(button, nullptr) << Dump(ControlsOf(dialog));
        ASSERT_TRUE(BringForward(dialog));
        ClickCentre(button);
        if (control == PreferencesDialog::kClickingId) {
            const int checked = storedMode != PreferencesDialog::kClickingOff ? BST_CHECKED : BST_UNCHECKED;
            EXPECT_TRUE(WaitUntil([&] { return ::SendMessageW(button, BM_GETCHECK, 0, 0) == checked; }));
        }
        Capture shot;
        CaptureUntil(dialog, shot, DialogPainted, 5000);
        SavePng(shot, ShotPath(("preferences-" + std::to_string(storedMode) + ".png").c_str()));
        ClickCentre(ControlOf(dialog, CmdOk));
        EXPECT_TRUE(WaitGone(dialog));
        int mode = -1;
        EXPECT_TRUE(WaitUntil([&] { return ReadIntSetting(L"PageClickingMode", mode) && mode == storedMode; }))
            << "stored " << mode;
        ASSERT_TRUE(BringForward(m_window));
    }

    static SharedReader s_reader;
    static Capture s_first;
    static Capture s_second;
    static Capture s_last;
    static Capture s_firstSlider;
    static Capture s_lastSlider;
    HWND m_window = nullptr;
};

SharedReader OpeningAndTurningPages::s_reader;
Capture OpeningAndTurningPages::s_first;
Capture OpeningAndTurningPages::s_second;
Capture OpeningAndTurningPages::s_last;
Capture OpeningAndTurningPages::s_firstSlider;
Capture OpeningAndTurningPages::s_lastSlider;

TEST_F(OpeningAndTurningPages, ADocBookAndAnEBookOpenFromTheCommandLine)
{
    ReaderProcess& reader = s_reader.Process();
    HWND doc = reader.FindWindowOf(kReaderWindowClass, kDocTitle);
    ASSERT_NE(doc, nullptr) << reader.WindowList();
    EXPECT_NE(reader.FindWindowOf(kReaderWindowClass, kEBookTitle), nullptr) << reader.WindowList();
    EXPECT_TRUE(Look(s_first).lines >= 8) << Describe(Look(s_first));

    ASSERT_TRUE(BringForward(doc));
    Capture first;
    ASSERT_TRUE(CaptureUntil(doc, first, LooksLikeAPageOfText)) << Describe(Look(first));
    ASSERT_TRUE(CaptureUntilSteady(doc, first, 500));
    SavePng(first, ShotPath("doc-page-1.png"));
    Press(VK_NEXT);
    Capture second;
    EXPECT_TRUE(CaptureUntil(doc, second, [&](const Capture& c) {
        return !(TextAreaOf(c) == TextAreaOf(first)) && LooksLikeAPageOfText(c);
    })) << "the Doc book turned no page";
    SavePng(second, ShotPath("doc-page-2.png"));
    Press(VK_NEXT);
    Capture third;
    EXPECT_TRUE(CaptureUntil(doc, third, [&](const Capture& c) { return !(TextAreaOf(c) == TextAreaOf(second)); }));

    // Closing its window keeps its place in its sidecar: the third page, index 2,
    // written as the window goes.
    CloseByHand(doc);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(doc); }));
    int page = -1;
    int offset = 0;
    EXPECT_TRUE(WaitUntil([&] {
        const SidecarContents sidecar(SidecarPathFor(DocBookPath()));
        return sidecar.ReadInt("CurrentPage", page) && page == 2 && sidecar.ReadInt("CurrentOffset", offset);
    })) << "page " << page;
    EXPECT_GT(offset, 0);
}

TEST_F(OpeningAndTurningPages, ThePageKeysTurnPagesForwardAndBack)
{
    const struct {
        const char* name;
        WORD key;
        bool forward;
    } keys[] = {
        {"Page Down", VK_NEXT, true},   {"Page Up", VK_PRIOR, false}, {"Down", VK_DOWN, true},
        {"Up", VK_UP, false},           {"Right", VK_RIGHT, true},    {"Left", VK_LEFT, false},
        {"Space", VK_SPACE, true},      {"Page Up", VK_PRIOR, false},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        Press(k.key);
        EXPECT_TRUE(Shows(k.forward ? s_second : s_first, "keys-failed.png"));
    }
    // Back from the first page stays there: Page Up then Page Down shows the
    // second page, not the first again.
    Press(VK_PRIOR);
    Press(VK_NEXT);
    EXPECT_TRUE(Shows(s_second, "keys-before-first-failed.png"));
    Press(VK_HOME);
    EXPECT_TRUE(Shows(s_first, "keys-home-failed.png"));
}

TEST_F(OpeningAndTurningPages, HomeAndEndGoToTheFirstAndTheLastPage)
{
    // End (when the run started) showed the one line after the book's page break.
    EXPECT_EQ(LinesOfText(s_last), 1);
    // From any page.
    Press(VK_NEXT);
    Press(VK_END);
    EXPECT_TRUE(Shows(s_last, "end-failed.png"));
    Press(VK_HOME);
    EXPECT_TRUE(Shows(s_first, "home-failed.png"));
}

TEST_F(OpeningAndTurningPages, ClicksOnThePageTurnPagesInBothWaysThePreferenceOffers)
{
    const RECT client = Client();
    const int w = client.right;
    const int h = client.bottom;
    // A fresh machine stores "no page turning by clicks": a click on the right
    // half turns nothing, so the Page Down after it shows the second page.
    int mode = -1;
    EXPECT_TRUE(ReadIntSetting(L"PageClickingMode", mode));
    EXPECT_EQ(mode, PreferencesDialog::kClickingOff);
    ClickAt(m_window, w * 3 / 4, h / 2);
    Press(VK_NEXT);
    EXPECT_TRUE(Shows(s_second, "click-off-failed.png"));
    Press(VK_HOME);
    EXPECT_TRUE(Shows(s_first, "click-off-home-failed.png"));

    // Checking "Clicking on page turns pages" brings back the way chosen last,
    // which on a fresh machine is the bottom and top halves.
    ChooseInPreferences(PreferencesDialog::kClickingId, PreferencesDialog::kClickingTopBottom);
    ClickAt(m_window, w / 2, h * 3 / 4);
    EXPECT_TRUE(Shows(s_second, "click-bottom-failed.png"));
    ClickAt(m_window, w / 2, h / 4);
    EXPECT_TRUE(Shows(s_first, "click-top-failed.png"));
    // The right half's top is the top half's here: back from the first page
    // stays there, so Page Down after it shows the second page.
    ClickAt(m_window, w * 3 / 4, h / 4);
    Press(VK_NEXT);
    EXPECT_TRUE(Shows(s_second, "click-top-right-failed.png"));
    Press(VK_HOME);
    EXPECT_TRUE(Shows(s_first, "click-top-home-failed.png"));

    // The picture of the left and right halves.
    ChooseInPreferences(PreferencesDialog::kLeftRightId, PreferencesDialog::kClickingLeftRight);
    bool lastWasTopBottom = true;
    EXPECT_TRUE(WaitUntil([&] { return ReadBoolSetting(L"LastPageClickingMode", lastWasTopBottom) && !lastWasTopBottom; }))
        << "the way chosen last is not stored as left and right";
    ClickAt(m_window, w * 3 / 4, h / 2);
    EXPECT_TRUE(Shows(s_second, "click-right-failed.png"));
    ClickAt(m_window, w / 4, h / 2);
    EXPECT_TRUE(Shows(s_first, "click-left-failed.png"));
    // The bottom half in this way is the left half's too: back from the first
    // page stays there, so Page Down after it shows the second page.
    ClickAt(m_window, w / 4, h * 3 / 4);
    Press(VK_NEXT);
    EXPECT_TRUE(Shows(s_second, "click-bottom-left-failed.png"));
    Press(VK_HOME);
    EXPECT_TRUE(Shows(s_first, "click-left-home-failed.png"));

    // Clicks turn no pages again for the scenarios after this one.
    ChooseInPreferences(PreferencesDialog::kClickingId, PreferencesDialog::kClickingOff);
}

TEST_F(OpeningAndTurningPages, TheWheelTurnsPages)
{
    const RECT client = Client();
    Wheel(m_window, client.right / 2, client.bottom / 2, -1);
    EXPECT_TRUE(Shows(s_second, "wheel-down-failed.png"));
    Wheel(m_window, client.right / 2, client.bottom / 2, 1);
    EXPECT_TRUE(Shows(s_first, "wheel-up-failed.png"));
}

TEST_F(OpeningAndTurningPages, ThePageSliderStepsAndGoesToPages)
{
    const RECT client = Client();
    const RECT slider = SliderArea(client.right, client.bottom);
    const int y = (slider.top + slider.bottom) / 2;
    ClickAt(m_window, slider.right - kArrow / 2, y);
    EXPECT_TRUE(Shows(s_second, "slider-right-arrow-failed.png"));
    ClickAt(m_window, slider.left + kArrow / 2, y);
    EXPECT_TRUE(Shows(s_first, "slider-left-arrow-failed.png"));

    // Dragged from the start of the track to its end, to the last page; the
    // shading of the part before the page fills the track.
    DragFromTo(m_window, {slider.left + kTrackInset, y}, {slider.right - kTrackInset - 1, y});
    EXPECT_TRUE(Shows(s_last, "slider-drag-failed.png"));
    Capture shown;
    EXPECT_TRUE(CaptureUntil(m_window, shown, [&](const Capture& c) {
        return Crop(c, SliderArea(c.width, c.height)) == s_lastSlider;
    }, kBound)) << "the slider does not show the last page";
    EXPECT_FALSE(s_lastSlider == s_firstSlider);
    SavePng(shown, ShotPath("slider-dragged-to-the-end.png"));
    // A click at the start of the track goes to the first page.
    ClickAt(m_window, slider.left + kTrackInset, y);
    EXPECT_TRUE(Shows(s_first, "slider-track-start-failed.png"));
    EXPECT_TRUE(CaptureUntil(m_window, shown, [&](const Capture& c) {
        return Crop(c, SliderArea(c.width, c.height)) == s_firstSlider;
    }, kBound)) << "the slider does not show the first page";
}

TEST_F(OpeningAndTurningPages, TwoPagesShowsTwoPagesSideBySideWithinTheScreen)
{
    const RECT before = Client();
    Press(VK_F2);
    // Two pages side by side, narrowed where two of the page's width would not
    // fit the screen; the text is laid out again at that width. The window grows
    // and moves in one step, so it is wide and inside the screen at once, but it
    // is read as it comes: the frame is waited for, not read once after the width.
    RECT frame{};
    EXPECT_TRUE(WaitUntil([&] {
        ::GetWindowRect(m_window, &frame);
        return Client().right > before.right * 3 / 2 && frame.left >= 0 &&
               frame.right <= ::GetSystemMetrics(SM_CXSCREEN);
    })) << Client().right << " wide, at " << DescribeFrame(frame);
    bool twoPages = false;
    EXPECT_TRUE(WaitUntil([&] { return ReadBoolSetting(L"TwoPages", twoPages) && twoPages; }));
    // The first spread is a blank left page and the first page on the right.
    Capture first;
    EXPECT_TRUE(CaptureUntil(m_window, first, [](const Capture& c) {
        return LooksLikeAPageOfText(TextAreaOf(c, true, 1)) && LinesOfText(TextAreaOf(c, true, 0)) == 0;
    })) << "left " << LinesOfText(TextAreaOf(first, true, 0)) << " lines, right " << Describe(Look(TextAreaOf(first, true, 1)));
    CaptureUntilSteady(m_window, first, 300, kBound);
    SavePng(first, ShotPath("two-pages-first-spread.png"));
    // Page Down shows the next two pages, Page Up the first two again.
    Press(VK_NEXT);
    Capture second;
    EXPECT_TRUE(CaptureUntil(m_window, second, [&](const Capture& c) {
        return LooksLikeAPageOfText(TextAreaOf(c, true, 0)) && LooksLikeAPageOfText(TextAreaOf(c, true, 1)) &&
               !(TextAreaOf(c, true, 1) == TextAreaOf(first, true, 1));
    })) << "no second spread";
    CaptureUntilSteady(m_window, second, 300, kBound);
    SavePng(second, ShotPath("two-pages-second-spread.png"));
    Press(VK_PRIOR);
    EXPECT_TRUE(Shows(TextAreaOf(first, true, 1), "two-pages-back-failed.png", true, 1));
    Press(VK_NEXT);
    EXPECT_TRUE(Shows(TextAreaOf(second, true, 0), "two-pages-next-again-failed.png", true, 0));

    // Back to one page: the window's own width again, on the page that holds the
    // place read. The second spread's left page began inside the first page of
    // one, as the narrower pages hold less text each.
    Press(VK_F2);
    EXPECT_TRUE(WaitUntil([&] { return Client().right == before.right; })) << Client().right;
    EXPECT_TRUE(WaitUntil([&] { return ReadBoolSetting(L"TwoPages", twoPages) && !twoPages; }));
    EXPECT_TRUE(Shows(s_first, "one-page-again-failed.png"));
}

TEST_F(OpeningAndTurningPages, FullScreenFillsTheScreenAndGivesTheWindowBack)
{
    RECT frame;
    ::GetWindowRect(m_window, &frame);
    const RECT client = Client();
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    Press(VK_F11);
    EXPECT_TRUE(WaitUntil([&] {
        RECT now;
        ::GetWindowRect(m_window, &now);
        return ::EqualRect(&now, &screen) != 0;
    })) << "not full screen";
    // The page keeps its size, centred in the window.
    auto text = [&](const Capture& c) {
        const int left = (c.width - client.right) / 2;
        const int top = (c.height - client.bottom) / 2;
        return Crop(c, {left + kMargin, top + kMargin, left + client.right - kMargin, top + client.bottom - kMargin});
    };
    Capture full;
    EXPECT_TRUE(CaptureUntil(m_window, full, [&](const Capture& c) { return text(c) == s_first; }, kBound))
        << "the page is not centred";
    SavePng(full, ShotPath("full-screen.png"));
    // The window is hidden and shown again around the change; Windows activates a
    // window it shows, Wine's own unmanaged windows do not always take the
    // keyboard back.
    ASSERT_TRUE(BringForward(m_window));
    Press(VK_NEXT);
    EXPECT_TRUE(CaptureUntil(m_window, full, [&](const Capture& c) { return text(c) == s_second; }, kBound))
        << "pages do not turn in full screen";

    // Escape gives the window back where it was, at its size.
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] {
        RECT now;
        ::GetWindowRect(m_window, &now);
        return ::EqualRect(&now, &frame) != 0;
    })) << "the window did not come back";
    EXPECT_TRUE(Shows(s_second, "full-screen-back-failed.png"));
    ASSERT_TRUE(BringForward(m_window));
    Press(VK_HOME);
    EXPECT_TRUE(Shows(s_first, "full-screen-home-failed.png"));
}

}  // namespace
