// Where the reader's window is and what frame it has, in English and in French,
// watched as the reader sees it move: Two Pages grows the window and moves it
// into the screen in one step (every frame it takes on the way is inside), and
// one page again brings it back to its place; Maximize from the system menu goes
// to full screen and the system menu's Restore gives the framed window back; a
// size given by another program while in full screen leaves full screen with the
// frame back and the page laid out for that size.
//
// The scenarios share one program run per language; each leaves the window where
// it started: one page, framed, centred where the program first put it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"

namespace {

struct Language {
    const wchar_t* code;
    const char* name;
};

const Language kEnglish{L"en", "en"};
const Language kFrench{L"fr", "fr"};

std::string LanguageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.name;
}

const wchar_t kBookTitle[] = L"Harbour Lights";

std::wstring BookPath()
{
    return ScratchFolder(L"orra-acceptance-window") + L"\\Harbour Lights.zdb";
}

// The system menu's items from the top, as the keyboard reaches them.
constexpr int kSystemRestore = 0;
constexpr int kSystemMaximize = 4;

constexpr int kMargin = 80;

RECT FrameOf(HWND window)
{
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return frame;
}

RECT Screen()
{
    return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

RECT WorkArea()
{
    RECT work = Screen();
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

bool Inside(const RECT& frame, const RECT& area)
{
    return frame.left >= area.left && frame.top >= area.top && frame.right <= area.right &&
           frame.bottom <= area.bottom;
}

bool HasFrame(HWND window)
{
    return (::GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

// Dark pixels (text) in the capture.
int Ink(const Capture& capture)
{
    int ink = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        ink += (capture.rgb[i] + capture.rgb[i + 1] + capture.rgb[i + 2]) / 3 < 110;
    return ink;
}

// A page laid out for the client area it fills: text inside the margins, none
// beside them (a page of another size centred in the window would run into them
// or leave them with the window's grey).
bool APageFillsTheWindow(const Capture& c)
{
    if (!LooksLikeAPageOfText(TextAreaOf(c)))
        return false;
    const RECT text = PageTextArea(c.width, c.height);
    const int quarter = c.height / 4;
    return Ink(Crop(c, RECT{0, quarter, text.left - 2, c.height - quarter})) == 0 &&
           Ink(Crop(c, RECT{text.right + 2, quarter, c.width, c.height - quarter})) == 0 &&
           CountColour(Crop(c, RECT{0, 0, 4, c.height}), 64, 64, 64) == 0;
}

class WindowFrame : public ::testing::TestWithParam<Language> {
protected:
    static void TearDownTestSuite()
    {
        s_run.End();
        s_language.clear();
    }

    void SetUp() override
    {
        if (s_language != Lang().code) {
            s_run.End();
            const Language language = Lang();
            s_run.Begin([language](ReaderProcess& reader) { return Start(reader, language); });
            s_language = language.code;
        }
        ASSERT_TRUE(s_run.Ensure()) << "the program did not start on the book";
        m_window = s_run.Window();
        // A scenario that failed half-way may leave the window elsewhere: the next
        // starts from a run of its own, not from that.
        m_framed = FrameOf(m_window);
        if (!::EqualRect(&m_framed, &s_start) || !HasFrame(m_window)) {
            s_run.End();
            ASSERT_TRUE(s_run.Ensure()) << "the program did not start again on the book";
            m_window = s_run.Window();
            m_framed = FrameOf(m_window);
        }
        ASSERT_TRUE(Activate(m_window));
    }

    // One book, on a machine where the program ran before in the language.
    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        WipeReaderState();
        StoreLanguage(language.code);
        EBookSource book;
        book.title = "Harbour Lights";
        book.text = KeeperProse(40);
        if (!WriteBookFile(BookPath(), WriteEBook(book)))
            return nullptr;
        Capture page;
        HWND window = StartOn(reader, {BookPath()}, kBookTitle, &page);
        if (window)
            s_start = FrameOf(window);
        return window;
    }

    const Language& Lang() const { return GetParam(); }

    std::string Shot(const char* name) const
    {
        return ShotPath((std::string(name) + "-" + Lang().name + ".png").c_str());
    }
    void KeepWindow(const char* name) const
    {
        Capture whole;
        CaptureWindowUntil(m_window, whole, MostlyPainted, kBound);
        SavePng(whole, Shot(name));
    }

    // Every frame of the trail inside the area; the first one outside is named.
    static ::testing::AssertionResult AllInside(const std::vector<RECT>& trail, const RECT& area)
    {
        for (const RECT& frame : trail) {
            if (!Inside(frame, area))
                return ::testing::AssertionFailure()
                       << "seen at " << DescribeFrame(frame) << ", outside " << DescribeFrame(area) << " (" << trail.size()
                       << " frames)";
        }
        return ::testing::AssertionSuccess();
    }

    // Waits until the window is in full screen, then gives it the keys back: Wine
    // does not always hand the keyboard to a window it showed again.
    bool InFullScreen()
    {
        const RECT screen = Screen();
        return WaitUntil([&] {
                   const RECT frame = FrameOf(m_window);
                   return ::EqualRect(&frame, &screen) && !HasFrame(m_window);
               }) &&
               BringForward(m_window);
    }

    // Waits until the window is framed at the frame the scenario began with.
    bool FramedAsBefore()
    {
        return WaitUntil([&] {
            const RECT frame = FrameOf(m_window);
            return ::EqualRect(&frame, &m_framed) && HasFrame(m_window);
        });
    }

    static SharedReader s_run;
    static std::wstring s_language;
    static RECT s_start;  // the window's frame as the run began
    HWND m_window = nullptr;
    RECT m_framed{};
};

SharedReader WindowFrame::s_run;
std::wstring WindowFrame::s_language;
RECT WindowFrame::s_start;

// The centred window is too narrow a place for a spread of two pages: it grows
// and moves left, and the reader sees it only inside the screen. Two Pages again
// brings back the one page where it was, at its size.
TEST_P(WindowFrame, TwoPagesAreNeverSeenOffTheScreenAndOnePageComesBackToItsPlace)
{
    const RECT work = WorkArea();
    const int oneWidth = m_framed.right - m_framed.left;
    ASSERT_GT(m_framed.left, 0) << "the window starts centred, " << DescribeFrame(m_framed);

    Press(VK_F2);
    std::vector<RECT> trail;
    EXPECT_TRUE(FollowFrame(m_window, trail, [&](const RECT& f) { return f.right - f.left > oneWidth * 3 / 2; }))
        << "the window did not grow to a spread: " << DescribeFrame(trail.back());
    EXPECT_TRUE(AllInside(trail, work));
    const RECT spread = trail.back();
    EXPECT_LT(spread.left, m_framed.left) << "the spread had to move the window";
    Capture shown;
    EXPECT_TRUE(CaptureUntil(m_window, shown, [](const Capture& c) {
        return LooksLikeAPageOfText(TextAreaOf(c, true, 1)) && LinesOfText(TextAreaOf(c, true, 0)) == 0;
    })) << "no first spread";
    KeepWindow("two-pages-in-the-screen");

    Press(VK_F2);
    EXPECT_TRUE(FollowFrame(m_window, trail, [&](const RECT& f) { return ::EqualRect(&f, &m_framed) != 0; }))
        << "one page came back at " << DescribeFrame(trail.back()) << ", not at " << DescribeFrame(m_framed);
    EXPECT_TRUE(AllInside(trail, work));
    EXPECT_TRUE(CaptureUntil(m_window, shown, APageFillsTheWindow)) << Describe(Look(shown));
    KeepWindow("one-page-back-in-its-place");
}

// The system menu (Alt+Space) is where a keyboard user maximizes and restores.
TEST_P(WindowFrame, RestoreInTheSystemMenuAfterMaximizeGivesTheFramedWindowBack)
{
    ASSERT_TRUE(HasFrame(m_window));
    ASSERT_TRUE(OpenSystemMenuAt(m_window, kSystemMaximize)) << "no system menu at Maximize";
    Press(VK_RETURN);
    ASSERT_TRUE(InFullScreen()) << "Maximize did not go to full screen: " << DescribeFrame(FrameOf(m_window));
    KeepWindow("maximized-full-screen");

    ASSERT_TRUE(OpenSystemMenuAt(m_window, kSystemRestore)) << "no system menu in full screen";
    Capture menus;
    RECT list{};
    if (HWND shown = ::FindWindowW(L"#32768", nullptr)) {
        ::GetWindowRect(shown, &list);
        if (CaptureScreen(list, menus))
            SavePng(menus, Shot("system-menu-in-full-screen"));
    }
    Press(VK_RETURN);
    const bool framed = FramedAsBefore();
    if (!framed && MenuListShown())
        Press(VK_ESCAPE);
    ASSERT_TRUE(framed) << "Restore left the window at " << DescribeFrame(FrameOf(m_window))
                        << (HasFrame(m_window) ? "" : " without its frame");
    Capture page;
    EXPECT_TRUE(CaptureUntil(m_window, page, APageFillsTheWindow)) << Describe(Look(page));
    KeepWindow("restored-from-full-screen");
}

// Another program (a window arranger, a script) gives the window in full screen a
// size of its own: the window takes it with its frame, and the page is laid out
// for it, not cropped from the full-screen page.
TEST_P(WindowFrame, ASizeGivenFromOutsideLeavesFullScreen)
{
    Press(VK_F11);
    ASSERT_TRUE(InFullScreen()) << "F11 did not go to full screen";
    const RECT given{100, 60, 100 + 560, 60 + 700};
    ::SetWindowPos(m_window, nullptr, given.left, given.top, given.right - given.left, given.bottom - given.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitUntil([&] {
        const RECT frame = FrameOf(m_window);
        return ::EqualRect(&frame, &given) && HasFrame(m_window);
    })) << "the window is at " << DescribeFrame(FrameOf(m_window)) << (HasFrame(m_window) ? "" : " without its frame");
    Capture page;
    EXPECT_TRUE(CaptureUntil(m_window, page, APageFillsTheWindow)) << Describe(Look(page));
    KeepWindow("sized-from-outside");
    // Back to where the scenario began, as another program would put it.
    ::SetWindowPos(m_window, nullptr, m_framed.left, m_framed.top, m_framed.right - m_framed.left,
                   m_framed.bottom - m_framed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(FramedAsBefore()) << DescribeFrame(FrameOf(m_window));
    EXPECT_TRUE(CaptureUntil(m_window, page, APageFillsTheWindow)) << Describe(Look(page));
}

INSTANTIATE_TEST_SUITE_P(InEnglish, WindowFrame, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, WindowFrame, ::testing::Values(kFrench), LanguageName);

}  // namespace
