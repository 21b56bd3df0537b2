// A reader's session with the program, scenario by scenario, in English and in
// French: auto scroll started, sped up and slowed down and stopped, and the place
// it stopped at kept; View Settings applying a font size, cancelling, and a saved
// theme found after a restart; a reference book typed into and a word of an
// e-book looked up in it; the other ways a book comes in (Open Recent, a drop on
// a window, a damaged file and its alert); and three books reopened at their
// pages after a clean exit. Each scenario checks what the windows show by their
// pixels and what the sidecars, theme files and settings hold afterwards.
//
// Every window met is kept as a screenshot in acceptance/, named with the
// language, to be looked at.
//
// The scenarios of a group share one program run per language (GroupRun); each
// says what it leaves behind when that is not where the group starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"
#include "tools/bookwriter/ReferenceBookWriter.h"
#include "tests/platform/win32/TestDataObject.h"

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

std::wstring Scratch()
{
    return ScratchFolder(L"orra-acceptance-session");
}

// ---- What the window shows ----


std::vector<u32> RowHashes(const Capture& capture)
{
    std::vector<u32> rows(size_t(capture.height));
    for (int y = 0; y < capture.height; ++y) {
        u32 hash = 2166136261u;
        const u8* p = &capture.rgb[size_t(y) * size_t(capture.width) * 3];
        for (int i = 0; i < capture.width * 3; ++i)
            hash = (hash ^ p[i]) * 16777619u;
        rows[size_t(y)] = hash;
    }
    return rows;
}

// Where auto scroll has got to, read from the pixels: the page whose lower part
// fills the top of the text area, and by how many pixels it has moved up. The
// scrolling view copies the page as drawn at rest, shifted, so the rows of the
// text area are the rows of one of the known pages from some row on.
struct ScrollPlace {
    int page = -1;
    int shift = 0;
};

class KnownPages {
public:
    void Add(const Capture& text) { m_rows.push_back(RowHashes(text)); m_pictures.push_back(text); }
    size_t Count() const { return m_pictures.size(); }
    const Capture& operator[](size_t page) const { return m_pictures[page]; }
    void Clear()
    {
        m_rows.clear();
        m_pictures.clear();
    }

    // The page at rest that the text area shows, or -1.
    int PageShown(const Capture& text) const
    {
        for (size_t p = 0; p < m_pictures.size(); ++p) {
            if (m_pictures[p] == text)
                return int(p);
        }
        return -1;
    }

    // At least a fifth of the area compared, and rows of text among them, so that
    // blank rows alone never match.
    ScrollPlace PlaceOf(const Capture& text) const
    {
        const std::vector<u32> rows = RowHashes(text);
        const int height = int(rows.size());
        for (size_t p = 0; p < m_rows.size(); ++p) {
            const std::vector<u32>& page = m_rows[p];
            if (int(page.size()) != height)
                continue;
            for (int shift = 0; shift <= height - height / 5; ++shift) {
                bool same = true;
                int distinct = 0;
                for (int r = 0; r + shift < height && same; ++r) {
                    same = rows[size_t(r)] == page[size_t(r + shift)];
                    distinct += r > 0 && rows[size_t(r)] != rows[size_t(r - 1)];
                }
                if (same && distinct >= 10)
                    return ScrollPlace{int(p), shift};
            }
        }
        return ScrollPlace{};
    }

private:
    std::vector<std::vector<u32>> m_rows;
    std::vector<Capture> m_pictures;
};

// ---- What the program stored ----

// The page starts of the book's page table in its sidecar ("Pagination.Data":
// pairs of text position and style, little-endian), read without writing back.
std::vector<u32> StoredPageStarts(const std::wstring& bookPath)
{
    std::vector<u32> starts;
    const std::wstring path = SidecarPathFor(bookPath);
    if (!FileExists(path))
        return starts;
    KeyedRecordFile sidecar(File(String(reinterpret_cast<const UniChar*>(path.c_str()))), FourCC('V', 'k', 'k', 'z'),
                            kKeyedWrapped, 0);
    const String key("Pagination.Data", kCodePageHandheld);
    const int length = sidecar.GetLength(key);
    if (length <= 0 || length % 8 != 0)
        return starts;
    std::vector<u8> bytes(static_cast<size_t>(length));
    if (!sidecar.GetBytes(key, bytes.data(), u32(length)))
        return starts;
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8)
        starts.push_back(u32(bytes[i]) | (u32(bytes[i + 1]) << 8) | (u32(bytes[i + 2]) << 16) |
                         (u32(bytes[i + 3]) << 24));
    return starts;
}

struct StoredPlace {
    int page = -1;
    int offset = -1;
};

StoredPlace StoredPlaceOf(const std::wstring& bookPath)
{
    StoredPlace place;
    const SidecarContents sidecar(SidecarPathFor(bookPath));
    sidecar.ReadInt("CurrentPage", place.page);
    sidecar.ReadInt("CurrentOffset", place.offset);
    return place;
}

// ---- Driving the program ----

constexpr int kFileMenu = 0;
constexpr int kNavigateMenu = 3;

// The text field of the Find dialog.
constexpr int kFindField = 316;

// Items of the File menu counted from its bottom ("Exit" is 1).
constexpr int kOpenRecentItem = 4;

// Items of the Navigate menu counted from its bottom ("Back" is 1).
constexpr int kAutoScrollSettingsItem = 2;
constexpr int kStartAutoScrollItem = 3;

// ---- The scenarios' frame ----

class Scenario : public ::testing::TestWithParam<Language> {
protected:
    const Language& Lang() const { return GetParam(); }

    std::string Shot(const char* name) const
    {
        return ShotPath((std::string(name) + "-" + Lang().name + ".png").c_str());
    }
    void Keep(const Capture& capture, const char* name) const { SavePng(capture, Shot(name)); }
    // The whole window, frame, title and menu bar included, once it is painted.
    // Reader windows whole, for their menu bar; a dialog by its client area,
    // since nothing draws the frames of windows on this desktop.
    void KeepWindow(HWND window, const char* name) const
    {
        Capture capture;
        CaptureWindowUntil(window, capture, MostlyPainted, kBound);
        Keep(capture, name);
    }
    void KeepDialog(HWND dialog, const char* name) const
    {
        Capture capture;
        CaptureUntil(dialog, capture, DialogPainted, kBound);
        Keep(capture, name);
    }
};

// One program run shared by the scenarios of a group in one language: started
// again when the language changes, and whenever SharedReader finds it gone.
class GroupRun {
public:
    bool Ensure(const Language& language, std::function<HWND(ReaderProcess&, const Language&)> start)
    {
        if (m_language != language.code) {
            m_shared.End();
            m_shared.Begin([start, language](ReaderProcess& reader) { return start(reader, language); });
            m_language = language.code;
        }
        return m_shared.Ensure();
    }
    long End() { return m_shared.End(); }
    void Finish()
    {
        m_shared.End();
        m_language.clear();
    }
    ReaderProcess& Process() { return m_shared.Process(); }
    HWND Window() const { return m_shared.Window(); }

private:
    SharedReader m_shared;
    std::wstring m_language;
};

// A machine where the program ran before in the language, and nothing else.
void FreshState(const Language& language)
{
    WipeReaderState();
    StoreLanguage(language.code);
}

// ---- Auto scroll ----

const wchar_t kKeeperTitle[] = L"The Keeper's Log";

std::wstring KeeperPath()
{
    return Scratch() + L"\\Keeper.zdb";
}

EBookSource KeeperBook()
{
    EBookSource source;
    source.title = "The Keeper's Log";
    source.text = ProseText(120000, 7);
    return source;
}

class AutoScrolling : public Scenario {
protected:
    static void TearDownTestSuite() { s_run.Finish(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_run.Ensure(Lang(), Start)) << "the program did not start on the book's first page";
        m_window = s_run.Window();
        ASSERT_TRUE(BringForward(m_window));
    }

    // The first five pages, turned to with Page Down once the program is up, and
    // back on the first.
    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        FreshState(language);
        if (!WriteBookFile(KeeperPath(), WriteEBook(KeeperBook())))
            return nullptr;
        HWND window = StartOn(reader, {KeeperPath()}, kKeeperTitle);
        if (!window)
            return nullptr;
        s_pages.Clear();
        Capture page;
        for (int p = 0; p < 5; ++p) {
            if (p > 0) {
                Press(VK_NEXT);
                const Capture before = s_pages[size_t(p - 1)];
                if (!CaptureUntil(window, page, [&](const Capture& c) { return !(TextAreaOf(c) == before); }) ||
                    !CaptureUntilSteady(window, page, 300))
                    return nullptr;
            } else {
                CaptureClient(window, page);
            }
            s_pages.Add(TextAreaOf(page));
        }
        Press(VK_HOME);
        if (!CaptureUntil(window, page, [](const Capture& c) { return TextAreaOf(c) == s_pages[0]; }))
            return nullptr;
        return window;
    }

    // Waits until the text area shows a known page shifted as the condition asks.
    bool ScrollsTo(ScrollPlace& place, const std::function<bool(const ScrollPlace&)>& done, DWORD bound = kBound)
    {
        Capture now;
        return WaitUntil(
            [&] {
                if (!CaptureClient(m_window, now))
                    return false;
                place = s_pages.PlaceOf(TextAreaOf(now));
                return place.page >= 0 && done(place);
            },
            bound);
    }

    // Waits until the picture has stopped moving and answers the page at rest it
    // shows, or -1.
    int PageAtRest(const char* shotWhenNot)
    {
        Capture now;
        if (!CaptureUntilSteady(m_window, now, 400, kBound)) {
            Keep(now, shotWhenNot);
            return -1;
        }
        const int page = s_pages.PageShown(TextAreaOf(now));
        if (page < 0)
            Keep(now, shotWhenNot);
        return page;
    }

    bool ShowsPage(int page)
    {
        Capture now;
        return CaptureUntil(m_window, now, [&](const Capture& c) { return TextAreaOf(c) == s_pages[size_t(page)]; },
                            kBound);
    }

    // A key that leads to a page, pressed until the page shows, within the bound.
    // A window hidden and shown again is told late, by Wine, that the X focus left
    // it as it hid: some time after it has the foreground back, the desktop takes
    // it, and a key sent then goes to no window of the program. The key is sent
    // again only after the window was seen to lose the foreground, so a key the
    // window had and did not act on still fails; it must be one that pressed twice
    // does what it does once.
    bool KeyShowsPage(WORD key, int page, const char* shotWhenNot)
    {
        const DWORD start = ::GetTickCount();
        Capture now;
        bool lost = false;
        const auto shownOrLost = [&] {
            if (CaptureClient(m_window, now) && TextAreaOf(now) == s_pages[size_t(page)])
                return true;
            lost = ::GetForegroundWindow() != m_window;
            return lost;
        };
        do {
            if (!BringForward(m_window))
                break;
            Press(key);
            lost = false;
            const DWORD spent = ::GetTickCount() - start;
            if (WaitUntil(shownOrLost, spent < kBound ? kBound - spent : 0) && !lost)
                return true;
        } while (lost && ::GetTickCount() - start < kBound);
        Keep(now, shotWhenNot);
        return false;
    }

    static int StoredDuration()
    {
        int duration = -1;
        ReadIntSetting(L"AutoScroll.PageDuration", duration);
        return duration;
    }

    static GroupRun s_run;
    static KnownPages s_pages;
    HWND m_window = nullptr;
};

GroupRun AutoScrolling::s_run;
KnownPages AutoScrolling::s_pages;

TEST_P(AutoScrolling, CtrlLStartsItAndTheArrowKeysChangeItsSpeedAsItGoes)
{
    Press('L', kCtrl);
    ScrollPlace place;
    ASSERT_TRUE(ScrollsTo(place, [](const ScrollPlace& p) { return p.shift >= 4; })) << "Ctrl+L scrolled nothing";
    KeepWindow(m_window, "auto-scroll");
    // The program writes the default speed, 30 seconds a page, when it starts.
    EXPECT_EQ(StoredDuration(), 30000);

    // Down and Right ten per cent faster, Up and Left ten per cent slower, each
    // from the speed before.
    const struct {
        const char* name;
        WORD key;
        int duration;
    } keys[] = {
        {"Down", VK_DOWN, 27000},
        {"Right", VK_RIGHT, 24300},
        {"Up", VK_UP, 26730},
        {"Left", VK_LEFT, 29403},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        Press(k.key);
        EXPECT_TRUE(WaitUntil([&] { return StoredDuration() == k.duration; })) << StoredDuration();
    }
    // Still scrolling: the speed keys stop nothing.
    const int before = place.shift;
    ScrollPlace later;
    EXPECT_TRUE(ScrollsTo(later, [&](const ScrollPlace& p) { return p.page > place.page || p.shift > before + 4; }))
        << "the speed keys stopped the scroll";

    // Ctrl+L again stops it on the page at the top, drawn whole from its top.
    ScrollPlace last;
    ASSERT_TRUE(ScrollsTo(last, [](const ScrollPlace&) { return true; }));
    Press('L', kCtrl);
    EXPECT_EQ(PageAtRest("ctrl-l-stop-failed"), last.page);
    Press(VK_HOME);
    EXPECT_TRUE(ShowsPage(0));
}

// Leaves the program ended: the sidecar is read after the exit.
TEST_P(AutoScrolling, TheMenuStartsItAndAClickStopsItOnThePageScrolledToTheTop)
{
    ReaderProcess& reader = s_run.Process();
    // The fastest speed and a line a step, set in Auto Scroll Settings: the
    // slider's right end and the third way of scrolling.
    ChooseFromMenu(m_window, kNavigateMenu, kAutoScrollSettingsItem);
    HWND settings = reader.WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(settings, nullptr) << "Navigate > Auto Scroll Settings... opened nothing";
    HWND slider = WaitForControl(settings, 400);
    HWND scrollBy = ControlOf(settings, 401);
    ASSERT_TRUE(slider && scrollBy) << Dump(ControlsOf(settings));
    KeepDialog(settings, "auto-scroll-settings");
    // The slider stands for the speed the arrow keys left, the list for two
    // pixels a step.
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageW(slider, TBM_GETPOS, 0, 0) == (90000 - StoredDuration()) / 10; }))
        << ::SendMessageW(slider, TBM_GETPOS, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageW(scrollBy, CB_GETCURSEL, 0, 0) == 1; }))
        << ::SendMessageW(scrollBy, CB_GETCURSEL, 0, 0);
    ClickCentre(slider);
    Press(VK_END);
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageW(slider, TBM_GETPOS, 0, 0) == 8900; }));
    ChooseInList(scrollBy, 2);
    ::SendMessageW(ControlOf(settings, 1), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(settings));
    EXPECT_TRUE(WaitUntil([] { return StoredDuration() == 1000; })) << StoredDuration();
    int scrollByStored = -1;
    EXPECT_TRUE(WaitUntil([&] { return ReadIntSetting(L"AutoScroll.ScrollBy", scrollByStored) && scrollByStored == 2; }))
        << scrollByStored;
    ASSERT_TRUE(BringForward(m_window));

    ChooseFromMenu(m_window, kNavigateMenu, kStartAutoScrollItem);
    // Somewhere in the middle of a page after the first.
    ScrollPlace place;
    const int height = s_pages[0].height;
    ASSERT_TRUE(ScrollsTo(
        place, [&](const ScrollPlace& p) { return p.page >= 1 && p.shift > height / 5 && p.shift < height * 3 / 5; },
        kBound))
        << "the menu's Start Auto Scroll did not scroll past the first page";
    RECT frame;
    ::GetClientRect(m_window, &frame);
    ClickAt(m_window, frame.right / 2, frame.bottom / 2);
    EXPECT_EQ(PageAtRest("click-stop-failed"), place.page) << "stopped on the page at the top, from its top";

    ASSERT_EQ(s_run.End(), 0);
    const StoredPlace stored = StoredPlaceOf(KeeperPath());
    EXPECT_EQ(stored.page, place.page);
    const std::vector<u32> starts = StoredPageStarts(KeeperPath());
    ASSERT_GT(starts.size(), size_t(place.page + 1));
    EXPECT_GE(u32(stored.offset), starts[size_t(place.page)]);
    EXPECT_LT(u32(stored.offset), starts[size_t(place.page + 1)]);
}

TEST_P(AutoScrolling, EveryKeyButTheArrowsStopsItWhereItIsWithoutTurningThePage)
{
    const struct {
        const char* name;
        WORD key;
    } keys[] = {
        {"Space", VK_SPACE}, {"Page Down", VK_NEXT}, {"Home", VK_HOME}, {"a letter", 'K'},
        {"Escape", VK_ESCAPE}, {"Enter", VK_RETURN},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        Press(VK_HOME);
        Press(VK_NEXT);
        ASSERT_TRUE(ShowsPage(1));
        Press('L', kCtrl);
        ScrollPlace place;
        ASSERT_TRUE(ScrollsTo(place, [](const ScrollPlace& p) { return p.page == 1 && p.shift >= 6; }));
        Press(k.key);
        const int page = PageAtRest("key-stop-failed");
        EXPECT_EQ(page, 1);
        if (page < 0)
            Press('L', kCtrl);
    }
    Press(VK_HOME);
    EXPECT_TRUE(ShowsPage(0));
}

std::string FrameOf(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::string FrameOf(HWND window)
{
    RECT r{};
    ::GetWindowRect(window, &r);
    return FrameOf(r);
}

// A shortcut key stops it as any key does, and then does what it does when the
// text stands still: Ctrl+F opens Find, and what the reader types next, Enter
// included, goes to Find and not to the page (where Enter adds a bookmark).
TEST_P(AutoScrolling, AShortcutKeyStopsItAndThenRunsItsCommand)
{
    ReaderProcess& reader = s_run.Process();
    Press(VK_HOME);
    Press(VK_NEXT);
    ASSERT_TRUE(ShowsPage(1));
    Capture unmarked;
    ASSERT_TRUE(CaptureUntilSteady(m_window, unmarked, 400, kBound));
    Press('L', kCtrl);
    ScrollPlace place;
    ASSERT_TRUE(ScrollsTo(place, [](const ScrollPlace& p) { return p.page == 1 && p.shift >= 6; }));
    Press('F', kCtrl);
    HWND find = reader.WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(find, nullptr) << "Ctrl+F during auto scroll opened no Find: " << reader.WindowList();
    HWND field = WaitForControl(find, kFindField);
    ASSERT_NE(field, nullptr) << Dump(ControlsOf(find));
    KeepDialog(find, "auto-scroll-ctrl-f");
    const std::wstring typed = L"zeppelin";
    TypeText(typed);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field).find(typed) != std::wstring::npos; }))
        << "the typing went elsewhere: \"" << Narrow(TextOf(field)) << "\"";
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(find)) << "Enter did not search";
    std::wstring searched;
    EXPECT_TRUE(WaitUntil([&] { return ReadStringSetting(L"Find.lastSearchString", searched) && searched == typed; }))
        << Narrow(searched);
    ASSERT_TRUE(BringForward(m_window));
    EXPECT_EQ(PageAtRest("ctrl-f-stop-failed"), 1) << "stopped where it was";
    Capture page;
    CaptureClient(m_window, page);
    EXPECT_EQ(DarkPixels(CornerOf(page)), DarkPixels(CornerOf(unmarked))) << "a bookmark was added";

    // F11, the other kind of shortcut, a key the view knows as well: it stops the
    // scroll and goes to full screen once, and back with the next press.
    Press('L', kCtrl);
    ASSERT_TRUE(ScrollsTo(place, [](const ScrollPlace& p) { return p.page == 1 && p.shift >= 6; }));
    RECT before{};
    ::GetWindowRect(m_window, &before);
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    Press(VK_F11);
    EXPECT_TRUE(WaitUntil([&] {
        RECT now{};
        ::GetWindowRect(m_window, &now);
        return ::EqualRect(&now, &screen) != 0;
    })) << "F11 during auto scroll did not go to full screen: " << FrameOf(m_window);
    Capture full;
    EXPECT_TRUE(CaptureUntilSteady(m_window, full, 400, kBound));
    Keep(full, "auto-scroll-f11");
    // The window is hidden and shown again around the change, and Wine's own
    // unmanaged windows do not always take the keyboard back.
    ASSERT_TRUE(BringForward(m_window));
    Press(VK_F11);
    EXPECT_TRUE(WaitUntil([&] {
        RECT now{};
        ::GetWindowRect(m_window, &now);
        return ::EqualRect(&now, &before) != 0;
    })) << "the second F11 did not come back from full screen: " << FrameOf(m_window) << " after "
        << FrameOf(before);
    EXPECT_TRUE(KeyShowsPage(VK_HOME, 0, "home-after-full-screen-failed"))
        << "Home after full screen did not show the first page";
}

INSTANTIATE_TEST_SUITE_P(InEnglish, AutoScrolling, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, AutoScrolling, ::testing::Values(kFrench), LanguageName);

// ---- View Settings ----

const wchar_t kEveningsTitle[] = L"Harbour Evenings";

std::wstring EveningsPath()
{
    return Scratch() + L"\\Evenings.zdb";
}

std::wstring ThemeFile(const wchar_t* name)
{
    return DocumentsDataFolder() + L"\\Themes\\" + name + L".zth";
}

// The text of the list's selected item (CB_GETLBTEXT reaches another process's
// combo box).
std::wstring SelectedText(HWND list)
{
    const LRESULT index = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR)
        return std::wstring();
    wchar_t text[256] = {};
    if (::SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(index), 0) >= 255)
        return std::wstring();
    ::SendMessageW(list, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// A number typed into a field as a user does it: a click into it, the old text
// deleted from its end, the new one typed.
void TypeInto(HWND field, const std::wstring& text)
{
    ClickCentre(field);
    Press(VK_END);
    for (size_t i = TextOf(field).size(); i > 0; --i)
        Press(VK_BACK);
    TypeText(text);
}

class ViewSettings : public Scenario {
protected:
    static void TearDownTestSuite() { s_run.Finish(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_run.Ensure(Lang(), Start)) << "the program did not start on the book";
        m_window = s_run.Window();
        ASSERT_TRUE(BringForward(m_window));
    }

    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        FreshState(language);
        EBookSource source;
        source.title = "Harbour Evenings";
        source.text = ProseText(30000, 11);
        if (!WriteBookFile(EveningsPath(), WriteEBook(source)))
            return nullptr;
        return StartOn(reader, {EveningsPath()}, kEveningsTitle);
    }

    HWND OpenViewSettings() { return ::OpenViewSettings(s_run.Process(), m_window); }

    Capture PageAtRest()
    {
        Capture page;
        CaptureUntilSteady(m_window, page, 400, kBound);
        return page;
    }

    Capture PageDrawnAgain()
    {
        Capture page;
        EXPECT_TRUE(::PageDrawnAgain(m_window, page)) << "the page did not turn on and back";
        return page;
    }

    static GroupRun s_run;
    HWND m_window = nullptr;
};

GroupRun ViewSettings::s_run;

// Leaves the book in the smaller size.
TEST_P(ViewSettings, ASizeIsAppliedToThePageAndCancelLeavesThePageAsItWas)
{
    const Capture before = PageAtRest();
    ASSERT_TRUE(LooksLikeAPageOfText(before));
    const int linesBefore = Look(TextAreaOf(before)).lines;
    int storedSize = 0;
    ASSERT_TRUE(ReadIntSetting(L"ThemeManager.defaultFontSize", storedSize)) << "no default size written";

    HWND settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr) << "Ctrl+S opened no View Settings";
    HWND size = ControlOf(settings, kSizeField);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(size) == std::to_wstring(storedSize); })) << Narrow(TextOf(size));
    // The face the pages are set in is the one the font list shows.
    std::wstring storedFace;
    ASSERT_TRUE(ReadStringSetting(L"ThemeManager.defaultFontName", storedFace)) << "no default face written";
    EXPECT_TRUE(WaitUntil([&] { return TextOf(ControlOf(settings, kFontList)) == storedFace; })) << Narrow(storedFace);
    const std::wstring smaller = std::to_wstring(storedSize * 2 / 3);

    // Cancel: the window goes, the page stays as it was, nothing is stored, and
    // the next show has the stored size again.
    TypeInto(size, smaller);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(size) == smaller; })) << Narrow(TextOf(size));
    KeepDialog(settings, "view-settings");
    ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(settings));
    EXPECT_TRUE(TextAreaOf(PageDrawnAgain()) == TextAreaOf(before)) << "Cancel changed the page";
    int sizeNow = 0;
    EXPECT_TRUE(ReadIntSetting(L"ThemeManager.defaultFontSize", sizeNow));
    EXPECT_EQ(sizeNow, storedSize);
    settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr);
    size = ControlOf(settings, kSizeField);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(size) == std::to_wstring(storedSize); }))
        << "the cancelled size came back: " << Narrow(TextOf(size));

    // Apply: the page is laid out again in the smaller size while the window
    // stays; OK keeps it and closes the window.
    TypeInto(size, smaller);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(size) == smaller; }));
    ::SendMessageW(ControlOf(settings, kApplyButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] {
        int stored = 0;
        return ReadIntSetting(L"ThemeManager.defaultFontSize", stored) && std::to_wstring(stored) == smaller;
    })) << "Apply stored no size";
    EXPECT_TRUE(::IsWindowVisible(settings)) << "Apply closed the window";
    ::SendMessageW(ControlOf(settings, kOkButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(settings));
    const Capture after = PageDrawnAgain();
    KeepWindow(m_window, "page-in-smaller-size");
    EXPECT_TRUE(LooksLikeAPageOfText(after));
    EXPECT_GT(Look(TextAreaOf(after)).lines, linesBefore) << "the smaller size holds more lines";
}

// Leaves the program ended and started again by the scenario itself.
TEST_P(ViewSettings, AThemeSavedInViewSettingsIsThereAgainAfterARestart)
{
    const Capture before = PageAtRest();
    HWND settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr);
    HWND textures = ControlOf(settings, kTextureList);
    ASSERT_NE(textures, nullptr) << Dump(ControlsOf(settings));
    // Another texture turns the edited theme into the user theme Custom.
    ChooseInList(textures, 3);
    EXPECT_TRUE(WaitUntil([] { return FileExists(ThemeFile(L"Custom")); })) << "no Custom.zth";
    ::SendMessageW(ControlOf(settings, kSaveThemeButton), BM_CLICK, 0, 0);
    HWND save = s_run.Process().WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(save, nullptr) << "Save... opened no Save Theme dialog";
    HWND name = WaitForControl(save, kThemeNameField);
    ASSERT_NE(name, nullptr) << Dump(ControlsOf(save));
    TypeInto(name, L"Evening Tide");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == L"Evening Tide"; })) << Narrow(TextOf(name));
    KeepDialog(save, "save-theme");
    HWND saveButton = ControlOf(save, kOkButton);
    ASSERT_NE(saveButton, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(saveButton) != 0; }));
    ::SendMessageW(saveButton, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(save));
    EXPECT_TRUE(WaitUntil([] { return FileExists(ThemeFile(L"Evening Tide")); })) << "no Evening Tide.zth";
    HWND themes = ControlOf(settings, kThemeList);
    ASSERT_NE(themes, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return SelectedText(themes) == L"Evening Tide"; })) << Narrow(SelectedText(themes));
    KeepDialog(settings, "view-settings-theme-saved");
    ::SendMessageW(ControlOf(settings, kOkButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(settings));
    const Capture themed = PageDrawnAgain();
    EXPECT_FALSE(TextAreaOf(themed) == TextAreaOf(before)) << "OK left the page in the old theme";
    KeepWindow(m_window, "page-in-saved-theme");
    std::wstring current;
    EXPECT_TRUE(WaitUntil([&] { return ReadStringSetting(L"ThemeManager.defaultThemeName", current) && current == L"Evening Tide"; }))
        << Narrow(current);
    ASSERT_EQ(s_run.End(), 0);
    EXPECT_TRUE(FileExists(ThemeFile(L"Evening Tide"))) << "the theme file went with the exit";

    // The next start: the book in the saved theme, and the theme listed and chosen.
    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    HWND window = again.WaitForTitled(kReaderWindowClass, kEveningsTitle);
    ASSERT_NE(window, nullptr) << again.WindowList();
    ASSERT_TRUE(BringForward(window));
    Capture page;
    EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return TextAreaOf(c) == TextAreaOf(themed); }))
        << "the book came back in another look";
    Press('S', kCtrl);
    settings = again.WaitForWindow(kViewSettingsClass, kBound);
    ASSERT_NE(settings, nullptr);
    themes = WaitForControl(settings, kThemeList);
    ASSERT_NE(themes, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return SelectedText(themes) == L"Evening Tide"; })) << Narrow(SelectedText(themes));
    KeepDialog(settings, "view-settings-after-restart");
    ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitGone(settings));
    EXPECT_EQ(again.CloseAll(), 0);
    EXPECT_TRUE(FileExists(ThemeFile(L"Evening Tide")));
}

INSTANTIATE_TEST_SUITE_P(InEnglish, ViewSettings, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, ViewSettings, ::testing::Values(kFrench), LanguageName);

// ---- Reference books ----

const wchar_t kDictionaryTitle[] = L"Pocket Dictionary";
const wchar_t kLampsTitle[] = L"Lamps of the Coast";

std::wstring DictionaryPath()
{
    return Scratch() + L"\\Pocket Dictionary.zdb";
}

std::wstring LampsPath()
{
    return Scratch() + L"\\Lamps.zdb";
}

Bytes Dictionary()
{
    return DictionaryBook("Pocket Dictionary", {
        {"abacus", "\\i(noun)\\i a frame of beads on wires, used for counting."},
        {"beacon", "\\i(noun)\\i a fire or light set up high as a signal."},
        {"candle", "\\i(noun)\\i a stick of wax with a wick that gives light as it burns."},
        {"harbour", "\\i(noun)\\i a sheltered place where ships may lie, safe from the open sea and its storms."},
        {"lantern", "\\i(noun)\\i a lamp in a case of glass or horn that shields its flame from the wind."},
        {"lighthouse", "\\i(noun)\\i a tower with a strong light that guides ships at night."},
        {"quay", "\\i(noun)\\i a stone platform beside the water for loading ships."},
        {"tide", "\\i(noun)\\i the rising and falling of the sea, twice a day."},
    });
}

// The word the scenario looks up stands alone on the book's first line.
EBookSource LampsBook()
{
    EBookSource source;
    source.title = "Lamps of the Coast";
    source.text = "Lantern\n" + ProseText(20000, 13);
    return source;
}

// Dark pixels (text) in the upper part of the reference window, where the
// definition is shown above the word list.
int DefinitionInk(const Capture& capture)
{
    int ink = 0;
    for (int y = 0; y < capture.height / 2; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            const u8* p = &capture.rgb[(size_t(y) * size_t(capture.width) + size_t(x)) * 3];
            ink += (p[0] + p[1] + p[2]) / 3 < 110;
        }
    }
    return ink;
}

// The bounding box, in client coordinates, of the first line of text in the page.
RECT FirstLineOf(const Capture& client)
{
    const RECT area = PageTextArea(client.width, client.height);
    const Capture text = Crop(client, area);
    auto dark = [&](int x, int y) {
        const u8* p = &text.rgb[(size_t(y) * size_t(text.width) + size_t(x)) * 3];
        return (p[0] + p[1] + p[2]) / 3 < 110;
    };
    RECT line{text.width, -1, 0, -1};
    for (int y = 0; y < text.height; ++y) {
        bool any = false;
        for (int x = 0; x < text.width; ++x) {
            if (!dark(x, y))
                continue;
            any = true;
            line.left = std::min<LONG>(line.left, x);
            line.right = std::max<LONG>(line.right, x + 1);
        }
        if (any && line.top < 0)
            line.top = y;
        if (!any && line.top >= 0) {
            line.bottom = y;
            break;
        }
    }
    return RECT{line.left + area.left, line.top + area.top, line.right + area.left, line.bottom + area.top};
}

class ReferenceBooks : public Scenario {
protected:
    static void TearDownTestSuite() { s_run.Finish(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_run.Ensure(Lang(), Start)) << "the program did not start on the book and the dictionary";
        m_book = s_run.Window();
    }

    // The e-book and the dictionary on the command line: the dictionary opens in
    // its reference window, which makes it the default reference book.
    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        FreshState(language);
        if (!WriteBookFile(DictionaryPath(), Dictionary()) || !WriteBookFile(LampsPath(), WriteEBook(LampsBook())))
            return nullptr;
        HWND book = StartOn(reader, {LampsPath(), DictionaryPath()}, kLampsTitle);
        if (!book || !reader.WaitForTitled(kReferenceWindowClass, kDictionaryTitle, kBound))
            return nullptr;
        return book;
    }

    static GroupRun s_run;
    HWND m_book = nullptr;
};

GroupRun ReferenceBooks::s_run;

TEST_P(ReferenceBooks, TypingAWordShowsItsDefinition)
{
    ReaderProcess& reader = s_run.Process();
    HWND dictionary = reader.FindWindowOf(kReferenceWindowClass, kDictionaryTitle);
    ASSERT_NE(dictionary, nullptr) << reader.WindowList();
    HWND field = EditOf(dictionary);
    ASSERT_NE(field, nullptr) << Dump(ControlsOf(dictionary));
    ASSERT_TRUE(Activate(dictionary));
    Capture empty;
    ASSERT_TRUE(CaptureUntilSteady(dictionary, empty, 400, kBound));

    ClickCentre(field);
    TypeText(L"harb");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"harbour"; })) << Narrow(TextOf(field));
    Capture shown;
    EXPECT_TRUE(CaptureUntil(dictionary, shown, [&](const Capture& c) {
        return HighlightPixels(c) > 50 && DefinitionInk(c) > DefinitionInk(empty) + 200;
    })) << "no entry selected or no definition drawn";
    KeepWindow(dictionary, "reference-harbour");

    // Another word, another definition.
    ClickCentre(field);
    Press(VK_END);
    for (int i = 0; i < 7; ++i)
        Press(VK_BACK);
    TypeText(L"ti");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"tide"; })) << Narrow(TextOf(field));
    Capture tide;
    EXPECT_TRUE(CaptureUntil(dictionary, tide, [&](const Capture& c) {
        return HighlightPixels(c) > 50 && DefinitionInk(c) > DefinitionInk(empty) + 100 && !(c == shown);
    }));
}

// Leaves the dictionary's window open on "lantern".
TEST_P(ReferenceBooks, AWordSelectedInTheBookIsLookedUpInTheDictionary)
{
    ReaderProcess& reader = s_run.Process();
    // The dictionary shown last is the default reference book, also with its
    // window closed.
    HWND dictionary = reader.FindWindowOf(kReferenceWindowClass, kDictionaryTitle);
    if (dictionary) {
        CloseByHand(dictionary);
        ASSERT_TRUE(WaitGone(dictionary));
    }
    std::wstring reference;
    EXPECT_TRUE(ReadStringSetting(L"Reference.defaultReference", reference));
    EXPECT_EQ(_wcsicmp(reference.c_str(), DictionaryPath().c_str()), 0) << Narrow(reference);

    ASSERT_TRUE(Activate(m_book));
    Capture page;
    ASSERT_TRUE(CaptureUntilSteady(m_book, page, 400, kBound));
    const RECT word = FirstLineOf(page);
    ASSERT_GT(word.right - word.left, 20) << "no first line found";
    const int middle = (word.top + word.bottom) / 2;
    // A drag over the word selects it; the selection's menu comes up at the
    // pointer, and its first item is Look Up.
    DragFromTo(m_book, POINT{word.left + 2, middle}, POINT{word.right - 2, middle});
    ASSERT_TRUE(WaitUntil(MenuListShown)) << "no menu for the selection";
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    Capture menuShot;
    RECT menuRect;
    ::GetWindowRect(menu, &menuRect);
    CaptureScreen(menuRect, menuShot);
    Keep(menuShot, "selection-menu");
    // Keys wait in the input queue in order, and the menu's loop takes them once
    // it runs: the list is shown. (The list opens under the pointer, whose hover
    // can hold the selection, so its picture tells nothing of a key taken.)
    Press(VK_DOWN);
    Press(VK_RETURN);

    dictionary = reader.WaitForTitled(kReferenceWindowClass, kDictionaryTitle, kBound);
    ASSERT_NE(dictionary, nullptr) << reader.WindowList();
    HWND field = EditOf(dictionary);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return _wcsicmp(TextOf(field).c_str(), L"lantern") == 0; })) << Narrow(TextOf(field));
    Capture shown;
    EXPECT_TRUE(CaptureUntil(dictionary, shown, [](const Capture& c) { return HighlightPixels(c) > 50; }))
        << "the looked-up word is not selected in the list";
    KeepWindow(dictionary, "reference-lantern");
}

INSTANTIATE_TEST_SUITE_P(InEnglish, ReferenceBooks, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, ReferenceBooks, ::testing::Values(kFrench), LanguageName);

// ---- Other ways in ----

const wchar_t kNorthTitle[] = L"North Light";
const wchar_t kSouthTitle[] = L"South Wind";
const wchar_t kEastTitle[] = L"East Harbour";

std::wstring BookPath(const wchar_t* name)
{
    return Scratch() + L"\\" + name + L".zdb";
}

Bytes ProseBook(const char* title, u32 seed)
{
    EBookSource source;
    source.title = title;
    source.text = ProseText(25000, seed);
    return WriteEBook(source);
}

// The union of the menu lists on the screen, for a screenshot.
bool CaptureMenus(Capture& capture)
{
    RECT all{0, 0, 0, 0};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            RECT& all = *reinterpret_cast<RECT*>(parameter);
            if (ClassOf(window) != L"#32768" || !::IsWindowVisible(window))
                return TRUE;
            RECT r;
            ::GetWindowRect(window, &r);
            if (all.right <= all.left)
                all = r;
            else
                ::UnionRect(&all, &all, &r);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all.right > all.left && CaptureScreen(all, capture);
}

// A drag of the files from the test's own process onto the window, as another
// program's drag would bring them: OLE carries the data object over to the
// reader's drop target.
bool DropOn(HWND window, const std::vector<std::wstring>& files)
{
    TestDataObject* data = new TestDataObject();
    data->SetFiles(files);
    RECT frame{};
    ::GetWindowRect(window, &frame);
    ::SetCursorPos((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    TestDropSource source(2);
    DWORD effect = 0;
    const HRESULT result = ::DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    data->Release();
    return result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE;
}

class OtherWaysIn : public Scenario {
protected:
    static void SetUpTestSuite() { s_ole = ::OleInitialize(nullptr) == S_OK; }
    static void TearDownTestSuite()
    {
        s_run.Finish();
        if (s_ole)
            ::OleUninitialize();
        s_ole = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_ole);
        ASSERT_TRUE(s_run.Ensure(Lang(), Start)) << "the program did not start on the two books";
        m_south = s_run.Window();
        ASSERT_TRUE(Activate(m_south));
    }

    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        FreshState(language);
        if (!WriteBookFile(BookPath(kNorthTitle), ProseBook("North Light", 21)) ||
            !WriteBookFile(BookPath(kSouthTitle), ProseBook("South Wind", 22)))
            return nullptr;
        HWND south = StartOn(reader, {BookPath(kNorthTitle), BookPath(kSouthTitle)}, kSouthTitle);
        if (!south || !reader.WaitForTitled(kReaderWindowClass, kNorthTitle, kBound))
            return nullptr;
        return south;
    }

    static GroupRun s_run;
    static bool s_ole;
    HWND m_south = nullptr;
};

GroupRun OtherWaysIn::s_run;
bool OtherWaysIn::s_ole = false;

// Leaves North Light open again, on its third page.
TEST_P(OtherWaysIn, OpenRecentOpensABookClosedBeforeAtItsPage)
{
    ReaderProcess& reader = s_run.Process();
    HWND north = reader.FindWindowOf(kReaderWindowClass, kNorthTitle);
    ASSERT_NE(north, nullptr) << reader.WindowList();
    ASSERT_TRUE(Activate(north));
    Capture page;
    ASSERT_TRUE(CaptureUntilSteady(north, page, 400, kBound));
    const Capture first = TextAreaOf(page);
    Press(VK_NEXT);
    Press(VK_NEXT);
    ASSERT_TRUE(CaptureUntil(north, page, [&](const Capture& c) { return !(TextAreaOf(c) == first); }));
    ASSERT_TRUE(CaptureUntilSteady(north, page, 400, kBound));
    const Capture third = TextAreaOf(page);
    CloseByHand(north);
    ASSERT_TRUE(WaitGone(north));
    // The sidecar is written as the window goes, a moment after it is hidden.
    EXPECT_TRUE(WaitUntil([] { return StoredPlaceOf(BookPath(kNorthTitle)).page == 2; }))
        << StoredPlaceOf(BookPath(kNorthTitle)).page;

    // File > Open Recent: South Wind, opened last, heads the list; North Light
    // comes second.
    ASSERT_TRUE(Activate(m_south));
    ASSERT_TRUE(OpenMenuAt(m_south, kFileMenu, kOpenRecentItem)) << "the File menu did not open at Open Recent";
    ASSERT_TRUE(PressInMenu(m_south, VK_RIGHT)) << "Open Recent did not open";
    ASSERT_TRUE(PressInMenu(m_south, VK_DOWN)) << "the recent list took no Down";
    Capture menus;
    if (CaptureMenus(menus))
        Keep(menus, "open-recent");
    Press(VK_RETURN);
    north = reader.WaitForTitled(kReaderWindowClass, kNorthTitle, kBound);
    ASSERT_NE(north, nullptr) << "Open Recent opened no North Light: " << reader.WindowList();
    ASSERT_TRUE(Activate(north));
    EXPECT_TRUE(CaptureUntil(north, page, [&](const Capture& c) { return TextAreaOf(c) == third; }))
        << "North Light came back elsewhere than its third page";
    KeepWindow(north, "reopened-from-recent");
}

TEST_P(OtherWaysIn, ABookDroppedOnAWindowOpensInAWindowOfItsOwn)
{
    ReaderProcess& reader = s_run.Process();
    ASSERT_TRUE(WriteBookFile(BookPath(kEastTitle), ProseBook("East Harbour", 23)));
    // A file the reader does not open rides along and is left out.
    const std::wstring notes = Scratch() + L"\\notes.txt";
    ASSERT_TRUE(WriteBookFile(notes, Bytes{'n', 'o', 't', 'e', 's'}));
    ASSERT_TRUE(DropOn(m_south, {notes, BookPath(kEastTitle)})) << "the window took no drop";
    HWND east = reader.WaitForTitled(kReaderWindowClass, kEastTitle, kBound);
    ASSERT_NE(east, nullptr) << reader.WindowList();
    ASSERT_TRUE(Activate(east));
    Capture page;
    EXPECT_TRUE(CaptureUntil(east, page, LooksLikeAPageOfText)) << Describe(Look(page));
    KeepWindow(east, "dropped-book");
    CloseByHand(east);
    EXPECT_TRUE(WaitGone(east));
    EXPECT_TRUE(WaitUntil([] { return FileExists(SidecarPathFor(BookPath(kEastTitle))); }))
        << "closing the dropped book kept no sidecar";
}

TEST_P(OtherWaysIn, ADamagedBookGetsItsAlertAndNoWindow)
{
    ReaderProcess& reader = s_run.Process();
    const Bytes whole = ProseBook("Broken Spine", 24);
    const struct {
        const char* name;
        const wchar_t* file;
        Bytes bytes;
        const wchar_t* english;
        const wchar_t* french;
    } books[] = {
        {"cut short", L"Cut Short", Bytes(whole.begin(), whole.begin() + long(whole.size() / 2)),
         L"File Incomplete Error", L"Erreur de fichier incomplet"},
        {"not a book", L"Not A Book", Bytes(4000, 0x5A), L"Cannot open file", L"Impossible d'ouvrir le fichier"},
    };
    for (const auto& b : books) {
        SCOPED_TRACE(b.name);
        const std::wstring path = BookPath(b.file);
        ASSERT_TRUE(WriteBookFile(path, b.bytes));
        ASSERT_TRUE(Activate(m_south));
        ASSERT_TRUE(DropOn(m_south, {path}));
        HWND alert = reader.WaitForWindow(kMessageBoxClass, kBound);
        ASSERT_NE(alert, nullptr) << "no alert: " << reader.WindowList();
        const std::wstring expected = Lang().code == std::wstring(L"fr") ? b.french : b.english;
        EXPECT_TRUE(WaitUntil([&] { return StaticTexts(alert).find(expected) != std::wstring::npos; }))
            << Narrow(StaticTexts(alert));
        // Over the window the book was dropped on, captioned without an ellipsis.
        EXPECT_EQ(::GetWindow(alert, GW_OWNER), m_south);
        EXPECT_TRUE(WaitUntil([&] { return TitleOf(alert) == (Lang().code == std::wstring(L"fr") ? L"Ouvrir" : L"Open"); }))
            << Narrow(TitleOf(alert));
        KeepDialog(alert, (std::string("alert-") + (b.bytes.size() == 4000 ? "not-a-book" : "cut-short")).c_str());
        ASSERT_TRUE(BringForward(alert));
        Press(VK_RETURN);
        EXPECT_TRUE(WaitGone(alert));
        // The two books' windows, and no third for what was dropped: nothing waited
        // for here could bring one, so this is read once.
        EXPECT_EQ(reader.Windows(kReaderWindowClass).size(), size_t(2)) << reader.WindowList();
    }
}

// Whether the recent files in the settings name the path; they are written as
// they change, so this is what a kill would leave.
bool RecentFilesName(const std::wstring& path)
{
    for (int n = 1; n <= 10; ++n) {
        std::wstring stored;
        if (ReadStringSetting((L"MRU.fullpath" + std::to_wstring(n)).c_str(), stored) &&
            _wcsicmp(stored.c_str(), path.c_str()) == 0)
            return true;
    }
    return false;
}

TEST_P(OtherWaysIn, ARecentFileThatIsGoneIsNamedInAnAlertAndLeavesTheList)
{
    ReaderProcess& reader = s_run.Process();
    const std::wstring path = BookPath(L"Gone Reef");
    ASSERT_TRUE(WriteBookFile(path, ProseBook("Gone Reef", 25)));
    ASSERT_TRUE(Activate(m_south));
    ASSERT_TRUE(DropOn(m_south, {path}));
    HWND reef = reader.WaitForTitled(kReaderWindowClass, L"Gone Reef", kBound);
    ASSERT_NE(reef, nullptr) << reader.WindowList();
    CloseByHand(reef);
    ASSERT_TRUE(WaitGone(reef));
    EXPECT_TRUE(WaitUntil([&] { return RecentFilesName(path); })) << "the book joined the recent files";
    ASSERT_TRUE(WaitUntil([&] { return ::DeleteFileW(path.c_str()) != 0; })) << "the book's file could not go";

    // File > Open Recent: the book opened last heads the list.
    ASSERT_TRUE(Activate(m_south));
    OpenMenuAt(m_south, kFileMenu, kOpenRecentItem);
    ASSERT_TRUE(MenuListShown());
    Press(VK_RIGHT);
    ::Sleep(kPoll);
    Press(VK_RETURN);
    HWND alert = reader.WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(alert, nullptr) << "no alert: " << reader.WindowList();
    const std::wstring texts = StaticTexts(alert);
    const std::wstring expected = Lang().code == std::wstring(L"fr") ? L"Fichier introuvable" : L"File not found";
    EXPECT_NE(texts.find(expected), std::wstring::npos) << Narrow(texts);
    EXPECT_NE(texts.find(path), std::wstring::npos) << "the file is named: " << Narrow(texts);
    KeepDialog(alert, "alert-recent-file-gone");
    ASSERT_TRUE(BringForward(alert));
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(alert));
    EXPECT_TRUE(WaitUntil([&] { return !RecentFilesName(path); })) << "the gone file is still listed";
    EXPECT_EQ(reader.Windows(kReaderWindowClass).size(), size_t(2)) << reader.WindowList();
}

INSTANTIATE_TEST_SUITE_P(InEnglish, OtherWaysIn, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, OtherWaysIn, ::testing::Values(kFrench), LanguageName);

// ---- Reopening ----

class Reopening : public Scenario {};

TEST_P(Reopening, ThreeBooksOpenAtACleanExitComeBackAtTheirPages)
{
    FreshState(Lang());
    const wchar_t* titles[] = {L"First Tide", L"Second Tide", L"Third Tide"};
    const char* narrowTitles[] = {"First Tide", "Second Tide", "Third Tide"};
    std::vector<std::wstring> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back(BookPath(titles[i]));
        ASSERT_TRUE(WriteBookFile(paths.back(), ProseBook(narrowTitles[i], u32(31 + i))));
    }
    std::vector<Capture> pages;
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start(paths));
        for (const wchar_t* title : titles)
            ASSERT_NE(reader.WaitForTitled(kReaderWindowClass, title), nullptr) << reader.WindowList();
        CloseIntroduction(reader);
        // Book i is left on page i + 1.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(narrowTitles[i]);
            HWND window = reader.FindWindowOf(kReaderWindowClass, titles[i]);
            ASSERT_TRUE(Activate(window));
            Capture page;
            ASSERT_TRUE(CaptureUntil(window, page, LooksLikeAPageOfText));
            ASSERT_TRUE(CaptureUntilSteady(window, page, 400, kBound));
            for (int turn = 0; turn <= i; ++turn) {
                const Capture before = TextAreaOf(page);
                Press(VK_NEXT);
                ASSERT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return !(TextAreaOf(c) == before); }))
                    << "turn " << turn;
            }
            ASSERT_TRUE(CaptureUntilSteady(window, page, 400, kBound));
            pages.push_back(TextAreaOf(page));
        }
        ExitThroughTheMenu(reader.FindWindowOf(kReaderWindowClass));
        ASSERT_EQ(reader.WaitForExit(), 0);
    }
    int count = 0;
    EXPECT_TRUE(ReadIntSetting(L"ReaderState.OpenWindowCount", count));
    EXPECT_EQ(count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(StoredPlaceOf(paths[size_t(i)]).page, i + 1) << narrowTitles[i];

    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(narrowTitles[i]);
        HWND window = again.WaitForTitled(kReaderWindowClass, titles[i]);
        ASSERT_NE(window, nullptr) << again.WindowList();
        ASSERT_TRUE(Activate(window));
        Capture page;
        EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return TextAreaOf(c) == pages[size_t(i)]; }))
            << "not at its page";
        if (i == 2)
            KeepWindow(window, "reopened");
    }
    EXPECT_EQ(again.Windows(kReaderWindowClass).size(), size_t(3)) << "the introduction or a book twice: "
                                                                   << again.WindowList();
    ExitThroughTheMenu(again.FindWindowOf(kReaderWindowClass));
    EXPECT_EQ(again.WaitForExit(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(StoredPlaceOf(paths[size_t(i)]).page, i + 1) << narrowTitles[i];
}

INSTANTIATE_TEST_SUITE_P(InEnglish, Reopening, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, Reopening, ::testing::Values(kFrench), LanguageName);

// ---- Where windows go ----

class Placing : public Scenario {};

RECT WorkArea()
{
    RECT work{0, 0, 0, 0};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

bool Within(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Frames(const std::vector<HWND>& windows)
{
    std::string text;
    for (HWND window : windows) {
        RECT frame{0, 0, 0, 0};
        ::GetWindowRect(window, &frame);
        text += Narrow(TitleOf(window)) + " " + std::to_string(frame.left) + "," + std::to_string(frame.top) + " " +
                std::to_string(frame.right - frame.left) + "x" + std::to_string(frame.bottom - frame.top) + "\n";
    }
    return text;
}

// Ten books opened at once, none with a place of its own, lie cascaded within the
// work area, no two at one place. The one the reader had in front at the exit is
// in front again at the next start.
TEST_P(Placing, NewWindowsCascadeAndTheFrontOneComesBackInFront)
{
    FreshState(Lang());
    std::vector<std::wstring> titles;
    std::vector<std::wstring> paths;
    for (int i = 0; i < 10; ++i) {
        titles.push_back(L"Harbour " + std::to_wstring(i + 1));
        paths.push_back(BookPath(titles.back().c_str()));
        ASSERT_TRUE(WriteBookFile(paths.back(), ProseBook(Narrow(titles.back()).c_str(), u32(40 + i))));
    }
    const RECT work = WorkArea();
    const std::wstring front = titles[3];
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start(paths));
        for (const std::wstring& title : titles)
            ASSERT_NE(reader.WaitForTitled(kReaderWindowClass, title), nullptr) << reader.WindowList();
        CloseIntroduction(reader);
        auto cascaded = [&] {
            std::vector<HWND> windows = reader.Windows(kReaderWindowClass);
            if (windows.size() != titles.size())
                return false;
            std::vector<std::pair<LONG, LONG>> corners;
            for (HWND window : windows) {
                RECT frame{0, 0, 0, 0};
                ::GetWindowRect(window, &frame);
                if (!Within(frame, work))
                    return false;
                corners.emplace_back(frame.left, frame.top);
            }
            std::sort(corners.begin(), corners.end());
            return std::adjacent_find(corners.begin(), corners.end()) == corners.end();
        };
        EXPECT_TRUE(WaitUntil(cascaded)) << Frames(reader.Windows(kReaderWindowClass));
        HWND window = reader.FindWindowOf(kReaderWindowClass, front.c_str());
        ASSERT_TRUE(Activate(window));
        ASSERT_TRUE(WaitUntil([&] { return reader.Windows(kReaderWindowClass).front() == window; }));
        Capture shown;
        CaptureUntilSteady(window, shown, 400, kBound);
        Capture screen;
        if (CaptureScreen(work, screen))
            Keep(screen, "cascade");
        ExitThroughTheMenu(window);
        ASSERT_EQ(reader.WaitForExit(), 0);
    }

    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    auto frontAgain = [&] {
        std::vector<HWND> windows = again.Windows(kReaderWindowClass);
        return windows.size() == titles.size() && TitleOf(windows.front()) == front;
    };
    EXPECT_TRUE(WaitUntil(frontAgain, kStartBound)) << Frames(again.Windows(kReaderWindowClass));
    ExitThroughTheMenu(again.FindWindowOf(kReaderWindowClass, front.c_str()));
    EXPECT_EQ(again.WaitForExit(), 0);
}

// The system's resolution for one scenario, restored afterwards whatever it
// leaves: the programs started meanwhile read it as they start.
class ScreenResolution {
public:
    explicit ScreenResolution(DWORD dpi)
    {
        m_saved = Read(m_had);
        Write(dpi);
    }
    ~ScreenResolution()
    {
        if (m_had)
            Write(m_saved);
        else
            Remove();
    }

private:
    static bool Keys(HKEY& desktop, HKEY& fonts)
    {
        desktop = fonts = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &desktop, nullptr);
        ::RegCreateKeyExW(HKEY_CURRENT_CONFIG, L"Software\\Fonts", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &fonts,
                          nullptr);
        return desktop && fonts;
    }
    static void Close(HKEY desktop, HKEY fonts)
    {
        if (desktop)
            ::RegCloseKey(desktop);
        if (fonts)
            ::RegCloseKey(fonts);
    }
    DWORD Read(bool& had)
    {
        HKEY desktop, fonts;
        Keys(desktop, fonts);
        DWORD value = 0;
        DWORD size = sizeof value;
        had = fonts && ::RegQueryValueExW(fonts, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                          &size) == ERROR_SUCCESS;
        Close(desktop, fonts);
        return value;
    }
    void Write(DWORD dpi)
    {
        HKEY desktop, fonts;
        Keys(desktop, fonts);
        for (HKEY key : {desktop, fonts}) {
            if (key)
                ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
        }
        Close(desktop, fonts);
    }
    void Remove()
    {
        HKEY desktop, fonts;
        Keys(desktop, fonts);
        for (HKEY key : {desktop, fonts}) {
            if (key)
                ::RegDeleteValueW(key, L"LogPixels");
        }
        Close(desktop, fonts);
    }

    bool m_had = false;
    DWORD m_saved = 96;
};

// At 144 dots per inch the Notes dialog would like more than a 1280-pixel screen:
// it opens within the work area all the same, its Done button on the screen,
// centred on its window where there is room.
TEST_P(Placing, TheNotesDialogFitsTheScreenAtAHighResolution)
{
    FreshState(Lang());
    const std::wstring path = BookPath(L"High Water");
    ASSERT_TRUE(WriteBookFile(path, ProseBook("High Water", 52)));
    const RECT work = WorkArea();
    for (DWORD dpi : {DWORD(96), DWORD(120), DWORD(144)}) {
        SCOPED_TRACE(dpi);
        ScreenResolution resolution(dpi);
        ReaderProcess reader;
        HWND window = StartOn(reader, {path}, L"High Water");
        ASSERT_NE(window, nullptr) << reader.WindowList();
        Press('T', kCtrl);
        HWND notes = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (notes = reader.FindWindowOf(kDialogClass)) != nullptr; }))
            << reader.WindowList();
        HWND done = WaitForControl(notes, 331);
        ASSERT_NE(done, nullptr);
        auto fits = [&] {
            RECT frame{0, 0, 0, 0};
            RECT button{0, 0, 0, 0};
            ::GetWindowRect(notes, &frame);
            ::GetWindowRect(done, &button);
            return frame.right > frame.left && Within(frame, work) && Within(button, frame);
        };
        EXPECT_TRUE(WaitUntil(fits)) << Frames({notes, done});
        if (dpi == 96) {
            // Centred across its window (it is a little wider than the window).
            RECT frame{0, 0, 0, 0};
            RECT owner{0, 0, 0, 0};
            ::GetWindowRect(notes, &frame);
            ::GetWindowRect(window, &owner);
            EXPECT_LE(std::abs((frame.left + frame.right) - (owner.left + owner.right)), 4)
                << Frames({notes, window});
        }
        Capture shown;
        CaptureUntil(notes, shown, [](const Capture& c) { return DialogPainted(c) && BlackShare(c) < 0.001; });
        Keep(shown, ("notes-" + std::to_string(dpi)).c_str());
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(notes));
        ExitThroughTheMenu(window);
        EXPECT_EQ(reader.WaitForExit(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(InEnglish, Placing, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, Placing, ::testing::Values(kFrench), LanguageName);

}  // namespace
