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
#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "foundation/File.h"
#include "foundation/KeyedRecordFile.h"
#include "foundation/String.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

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

// The page's text area of a reader window's client capture (one page, the
// default margin).
Capture TextArea(const Capture& client)
{
    return Crop(client, PageTextArea(client.width, client.height));
}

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

// A command of the menu bar with the keyboard, as ExitThroughTheMenu does it:
// Alt, Right to the menu, Down to open it, then Up from the bottom (which wraps
// to the last item) to the item. The menus' selection shows nowhere another
// process can read it, so the keys are spaced by a poll.
void ChooseFromMenu(HWND window, int menu, int itemsFromTheBottom)
{
    BringForward(window);
    Press(VK_MENU);
    ::Sleep(kPoll);
    for (int i = 0; i < menu; ++i) {
        Press(VK_RIGHT);
        ::Sleep(kPoll);
    }
    Press(VK_DOWN);
    WaitUntil(MenuListShown, 5000);
    for (int i = 0; i < itemsFromTheBottom; ++i) {
        Press(VK_UP);
        ::Sleep(kPoll);
    }
    Press(VK_RETURN);
}

constexpr int kFileMenu = 0;
constexpr int kNavigateMenu = 3;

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

// Starts the program on the books, waits for the window of the title, closes the
// introduction a first start opens beside it, and waits for the page to be drawn
// and pagination to be done with the slider.
HWND StartOn(ReaderProcess& reader, const std::vector<std::wstring>& books, const std::wstring& title)
{
    if (!reader.Start(books))
        return nullptr;
    HWND window = reader.WaitForTitled(kReaderWindowClass, title);
    if (!window)
        return nullptr;
    CloseIntroduction(reader);
    if (!BringForward(window))
        return nullptr;
    Capture page;
    if (!CaptureUntil(window, page, LooksLikeAPageOfText) || !CaptureUntilSteady(window, page, 500))
        return nullptr;
    return window;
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
                if (!CaptureUntil(window, page, [&](const Capture& c) { return !(TextArea(c) == before); }) ||
                    !CaptureUntilSteady(window, page, 300))
                    return nullptr;
            } else {
                CaptureClient(window, page);
            }
            s_pages.Add(TextArea(page));
        }
        Press(VK_HOME);
        if (!CaptureUntil(window, page, [](const Capture& c) { return TextArea(c) == s_pages[0]; }))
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
                place = s_pages.PlaceOf(TextArea(now));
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
        const int page = s_pages.PageShown(TextArea(now));
        if (page < 0)
            Keep(now, shotWhenNot);
        return page;
    }

    bool ShowsPage(int page)
    {
        Capture now;
        return CaptureUntil(m_window, now, [&](const Capture& c) { return TextArea(c) == s_pages[size_t(page)]; },
                            kBound);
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
    EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), (90000 - StoredDuration()) / 10);
    EXPECT_EQ(::SendMessageW(scrollBy, CB_GETCURSEL, 0, 0), 1);
    ClickCentre(slider);
    Press(VK_END);
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageW(slider, TBM_GETPOS, 0, 0) == 8900; }));
    ChooseInList(scrollBy, 2);
    ::SendMessageW(ControlOf(settings, 1), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(settings));
    EXPECT_EQ(StoredDuration(), 1000);
    int scrollByStored = -1;
    EXPECT_TRUE(ReadIntSetting(L"AutoScroll.ScrollBy", scrollByStored));
    EXPECT_EQ(scrollByStored, 2);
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

INSTANTIATE_TEST_SUITE_P(InEnglish, AutoScrolling, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, AutoScrolling, ::testing::Values(kFrench), LanguageName);

// ---- View Settings ----

// Control ids of the View Settings window and its Save Theme dialog.
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
constexpr int kApplyButton = 360;
constexpr int kSizeField = 364;
constexpr int kThemeList = 372;
constexpr int kTextureList = 380;
constexpr int kSaveThemeButton = 383;
constexpr int kThemeNameField = 388;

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

    // Opens View Settings with its shortcut and waits for its controls.
    HWND OpenViewSettings()
    {
        BringForward(m_window);
        Press('S', kCtrl);
        HWND settings = s_run.Process().WaitForWindow(kViewSettingsClass, kBound);
        if (settings && !WaitForControl(settings, kSizeField))
            return nullptr;
        return settings;
    }

    Capture PageAtRest()
    {
        Capture page;
        CaptureUntilSteady(m_window, page, 400, kBound);
        return page;
    }

    // The page drawn anew, by a page on and back: the area of a window hidden over
    // it keeps that window's picture until the page is drawn again.
    Capture PageDrawnAgain()
    {
        const Capture now = PageAtRest();
        Press(VK_NEXT);
        Capture next;
        if (!CaptureUntil(m_window, next, [&](const Capture& c) { return !(TextArea(c) == TextArea(now)); }))
            return now;
        next = PageAtRest();
        Press(VK_PRIOR);
        Capture back;
        CaptureUntil(m_window, back, [&](const Capture& c) { return !(TextArea(c) == TextArea(next)); });
        return PageAtRest();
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
    const int linesBefore = Look(TextArea(before)).lines;
    int storedSize = 0;
    ASSERT_TRUE(ReadIntSetting(L"ThemeManager.defaultFontSize", storedSize)) << "no default size written";

    HWND settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr) << "Ctrl+S opened no View Settings";
    HWND size = ControlOf(settings, kSizeField);
    EXPECT_EQ(TextOf(size), std::to_wstring(storedSize));
    const std::wstring smaller = std::to_wstring(storedSize * 2 / 3);

    // Cancel: the window goes, the page stays as it was, nothing is stored, and
    // the next show has the stored size again.
    TypeInto(size, smaller);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(size) == smaller; })) << Narrow(TextOf(size));
    KeepDialog(settings, "view-settings");
    ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(settings));
    EXPECT_TRUE(TextArea(PageDrawnAgain()) == TextArea(before)) << "Cancel changed the page";
    int sizeNow = 0;
    EXPECT_TRUE(ReadIntSetting(L"ThemeManager.defaultFontSize", sizeNow));
    EXPECT_EQ(sizeNow, storedSize);
    settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr);
    size = ControlOf(settings, kSizeField);
    EXPECT_EQ(TextOf(size), std::to_wstring(storedSize)) << "the cancelled size came back";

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
    EXPECT_GT(Look(TextArea(after)).lines, linesBefore) << "the smaller size holds more lines";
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
    EXPECT_FALSE(TextArea(themed) == TextArea(before)) << "OK left the page in the old theme";
    KeepWindow(m_window, "page-in-saved-theme");
    std::wstring current;
    EXPECT_TRUE(ReadStringSetting(L"ThemeManager.defaultThemeName", current));
    EXPECT_EQ(Narrow(current), "Evening Tide");
    ASSERT_EQ(s_run.End(), 0);
    EXPECT_TRUE(FileExists(ThemeFile(L"Evening Tide"))) << "the theme file went with the exit";

    // The next start: the book in the saved theme, and the theme listed and chosen.
    ReaderProcess again;
    ASSERT_TRUE(again.Start());
    HWND window = again.WaitForTitled(kReaderWindowClass, kEveningsTitle);
    ASSERT_NE(window, nullptr) << again.WindowList();
    ASSERT_TRUE(BringForward(window));
    Capture page;
    EXPECT_TRUE(CaptureUntil(window, page, [&](const Capture& c) { return TextArea(c) == TextArea(themed); }))
        << "the book came back in another look";
    Press('S', kCtrl);
    settings = again.WaitForWindow(kViewSettingsClass, kBound);
    ASSERT_NE(settings, nullptr);
    themes = WaitForControl(settings, kThemeList);
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(Narrow(SelectedText(themes)), "Evening Tide");
    KeepDialog(settings, "view-settings-after-restart");
    ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitGone(settings));
    EXPECT_EQ(again.CloseAll(), 0);
    EXPECT_TRUE(FileExists(ThemeFile(L"Evening Tide")));
}

INSTANTIATE_TEST_SUITE_P(InEnglish, ViewSettings, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, ViewSettings, ::testing::Values(kFrench), LanguageName);

}  // namespace
