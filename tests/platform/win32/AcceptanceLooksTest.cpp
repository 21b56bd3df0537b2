// How the program's windows look after the steps that used to leave them drawn
// wrongly, in English and in French: Two Pages within the screen's work area and
// back; a dark theme chosen in View Settings reaching the page's controls at
// once; the Save Theme dialog's name field showing the start of its text; the
// Notes dialog's editor greyed while no note is chosen; the reference window's
// history button drawn enabled once there is history, and its bottom strip
// leaving the keys with the word field; a Doc book's tabs drawn as spaces, not
// as boxes.
//
// Every window met is kept as a screenshot in acceptance/, named with the
// language, to be looked at. The scenarios of a group share one program run per
// language; each says what it leaves behind when that is not where it started.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "reader/dialogs/NoteEditor.h"
#include "reader/dialogs/NotesDialog.h"
#include "reader/dialogs/ThemeSaveDialog.h"
#include "reader/reference/ReferencePanel.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"
#include "tools/bookwriter/ReferenceBookWriter.h"

namespace {

struct Language {
    const wchar_t* code;
    const char* name;
    const wchar_t* copyOfCustom;  // the Save Theme dialog's name for a copy of Custom
};

const Language kEnglish{L"en", "en", L"Custom Copy"};
const Language kFrench{L"fr", "fr", L"Copie de Custom"};

std::string LanguageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.name;
}

std::wstring Scratch()
{
    return ScratchFolder(L"orra-acceptance-looks");
}

const wchar_t kBookTitle[] = L"Quays at Dusk";
const wchar_t kDictionaryTitle[] = L"Little Dictionary";
const wchar_t kTabsTitle[] = L"Tide Table Tabs";
const wchar_t kSpacesTitle[] = L"Tide Table Spaces";

std::wstring BookPath() { return Scratch() + L"\\Quays.zdb"; }
std::wstring DictionaryPath() { return Scratch() + L"\\Little Dictionary.zdb"; }
std::wstring TabsPath() { return Scratch() + L"\\Tabs.zdb"; }
std::wstring SpacesPath() { return Scratch() + L"\\Spaces.zdb"; }

Bytes Dictionary()
{
    return DictionaryBook("Little Dictionary", {
        {"abacus", "\\i(noun)\\i a frame of beads on wires, used for counting."},
        {"candle", "\\i(noun)\\i a stick of wax with a wick that gives light as it burns."},
        {"harbour", "\\i(noun)\\i a sheltered place where ships may lie."},
        {"tide", "\\i(noun)\\i the rising and falling of the sea, twice a day."},
    });
}

// A tide table whose columns are apart by the separator: a tab in one book, a
// space in the other.
DocBookSource TideTable(const char* name, const std::string& separator)
{
    DocBookSource source;
    source.databaseName = name;
    source.text = "a" + separator + "b\n";
    for (int day = 1; day <= 30; ++day)
        source.text += "Day " + std::to_string(day) + separator + "high water" + separator + "low water\n";
    return source;
}

// ---- What the screen shows ----

constexpr int kMargin = 80;

RECT ClientRect(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    return client;
}

// The child's rectangle in the client coordinates of the window.
RECT RectIn(HWND window, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Dark pixels (text) in the capture.
int Ink(const Capture& capture)
{
    int ink = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        ink += (capture.rgb[i] + capture.rgb[i + 1] + capture.rgb[i + 2]) / 3 < 110;
    return ink;
}

double MeanBrightness(const Capture& capture)
{
    if (capture.rgb.empty())
        return 0;
    double sum = 0;
    for (u8 value : capture.rgb)
        sum += value;
    return sum / double(capture.rgb.size());
}

// ---- The scenarios' frame ----

class Looks : public ::testing::TestWithParam<Language> {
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
        ASSERT_TRUE(s_run.Ensure()) << "the program did not start on the books";
        m_window = s_run.Window();
        ASSERT_TRUE(Activate(m_window));
    }

    // The e-book, the dictionary (which opens in its reference window) and the two
    // tide tables, each in a window of its own, on a machine where the program
    // ran before in the language.
    static HWND Start(ReaderProcess& reader, const Language& language)
    {
        WipeReaderState();
        StoreLanguage(language.code);
        EBookSource book;
        book.title = "Quays at Dusk";
        book.text = ProseText(30000, 17);
        if (!WriteBookFile(BookPath(), WriteEBook(book)) || !WriteBookFile(DictionaryPath(), Dictionary()) ||
            !WriteBookFile(TabsPath(), WriteDocBook(TideTable("Tide Table Tabs", "\t"))) ||
            !WriteBookFile(SpacesPath(), WriteDocBook(TideTable("Tide Table Spaces", " "))))
            return nullptr;
        if (!reader.Start({TabsPath(), SpacesPath(), DictionaryPath(), BookPath()}))
            return nullptr;
        HWND window = reader.WaitForTitled(kReaderWindowClass, kBookTitle);
        if (!window || !reader.WaitForTitled(kReaderWindowClass, kTabsTitle, kBound) ||
            !reader.WaitForTitled(kReaderWindowClass, kSpacesTitle, kBound) ||
            !reader.WaitForTitled(kReferenceWindowClass, kDictionaryTitle, kBound))
            return nullptr;
        Capture page;
        if (!ShowsItsFirstPage(reader, window, page))
            return nullptr;
        s_firstPage = TextAreaOf(page);
        return window;
    }

    const Language& Lang() const { return GetParam(); }
    ReaderProcess& Reader() { return s_run.Process(); }

    std::string Shot(const char* name) const
    {
        return ShotPath((std::string(name) + "-" + Lang().name + ".png").c_str());
    }
    void Keep(const Capture& capture, const char* name) const { SavePng(capture, Shot(name)); }
    void KeepDialog(HWND dialog, const char* name) const
    {
        Capture capture;
        CaptureUntil(dialog, capture, DialogPainted, kBound);
        Keep(capture, name);
    }

    Capture AtRest(HWND window)
    {
        Capture capture;
        CaptureUntilSteady(window, capture, 400, kBound);
        return capture;
    }

    HWND OpenViewSettings() { return ::OpenViewSettings(Reader(), m_window); }

    static SharedReader s_run;
    static std::wstring s_language;
    // The text area of the book's first page, as the program started.
    static Capture s_firstPage;
    HWND m_window = nullptr;
};

SharedReader Looks::s_run;
std::wstring Looks::s_language;
Capture Looks::s_firstPage;

TEST_P(Looks, TwoPagesFitTheWorkAreaAndOnePageGivesTheWidthBack)
{
    RECT oneFrame;
    ::GetWindowRect(m_window, &oneFrame);
    const RECT oneClient = ClientRect(m_window);
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));

    Press(VK_F2);
    ASSERT_TRUE(WaitUntil([&] { return ClientRect(m_window).right > oneClient.right * 3 / 2; }))
        << ClientRect(m_window).right;
    // The program moves the window in its own time: its frame is waited for.
    RECT frame{};
    EXPECT_TRUE(WaitUntil([&] {
        ::GetWindowRect(m_window, &frame);
        return frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
               frame.bottom <= work.bottom;
    })) << "frame " << frame.left << "," << frame.top << " to " << frame.right << "," << frame.bottom
        << " outside the work area " << work.left << "," << work.top << " to " << work.right << "," << work.bottom;
    // The first spread has a blank left page; the second has text on both.
    Press(VK_NEXT);
    Capture spread;
    EXPECT_TRUE(CaptureUntil(m_window, spread, [](const Capture& c) {
        return LooksLikeAPageOfText(TextAreaOf(c, true, 0)) && LooksLikeAPageOfText(TextAreaOf(c, true, 1));
    })) << Describe(Look(TextAreaOf(spread, true, 0))) << " / " << Describe(Look(TextAreaOf(spread, true, 1)));
    spread = AtRest(m_window);
    Keep(spread, "two-pages");
    // Text laid out whole within each page leaves the margins beside the pages
    // clean: a line cut off or run over shows ink there.
    const int quarter = spread.height / 4;
    const RECT left = PageTextArea(spread.width, spread.height, true, 0);
    const RECT right = PageTextArea(spread.width, spread.height, true, 1);
    EXPECT_EQ(Ink(Crop(spread, RECT{0, quarter, left.left - 2, spread.height - quarter})), 0) << "ink left of the pages";
    EXPECT_EQ(Ink(Crop(spread, RECT{right.right + 2, quarter, spread.width, spread.height - quarter})), 0)
        << "ink right of the pages";

    Press(VK_PRIOR);
    Press(VK_F2);
    EXPECT_TRUE(WaitUntil([&] { return ClientRect(m_window).right == oneClient.right; })) << ClientRect(m_window).right;
    RECT back{};
    EXPECT_TRUE(WaitUntil([&] {
        ::GetWindowRect(m_window, &back);
        return back.right - back.left == oneFrame.right - oneFrame.left;
    })) << back.right - back.left << " wide, not " << oneFrame.right - oneFrame.left;
    Capture one;
    EXPECT_TRUE(CaptureUntil(m_window, one, LooksLikeAPageOfText));
}

// On a page that becomes the right page of its spread, Two Pages and back, three
// times over, and a smaller window and back, leave the same text at the top of the
// page: each once put the place a page or more further back. It leaves the first
// page on view and the window at its size.
TEST_P(Looks, TwoPagesAndBackAndAResizeAndBackKeepTheTextAtTheTop)
{
    const RECT oneClient = ClientRect(m_window);
    // Each key is waited for: under load a page at rest can still have keys to
    // come.
    Press(VK_HOME);
    Capture before;
    ASSERT_TRUE(CaptureUntil(m_window, before, [](const Capture& c) { return TextAreaOf(c) == s_firstPage; }));
    for (int i = 0; i < 4; ++i) {
        const Capture was = TextAreaOf(before);
        Press(VK_NEXT);
        ASSERT_TRUE(CaptureUntil(m_window, before, [&](const Capture& c) {
            return !(TextAreaOf(c) == was) && LooksLikeAPageOfText(TextAreaOf(c));
        })) << "page down " << i + 1;
    }
    before = AtRest(m_window);
    const Capture page = TextAreaOf(before);
    Keep(before, "place-before");
    auto sameTextOnTop = [&](const Capture& c) { return TextAreaOf(c) == page; };

    for (int trip = 1; trip <= 3; ++trip) {
        Press(VK_F2);
        ASSERT_TRUE(WaitUntil([&] { return ClientRect(m_window).right > oneClient.right * 3 / 2; }))
            << "trip " << trip << ": " << ClientRect(m_window).right;
        Capture spread;
        EXPECT_TRUE(CaptureUntil(m_window, spread, [](const Capture& c) {
            return LooksLikeAPageOfText(TextAreaOf(c, true, 0)) && LooksLikeAPageOfText(TextAreaOf(c, true, 1));
        })) << "trip " << trip;
        if (trip == 1)
            Keep(AtRest(m_window), "place-two-pages");
        Press(VK_F2);
        ASSERT_TRUE(WaitUntil([&] { return ClientRect(m_window).right == oneClient.right; }))
            << "trip " << trip << ": " << ClientRect(m_window).right;
        BringForward(m_window);
        Capture after;
        EXPECT_TRUE(CaptureUntil(m_window, after, sameTextOnTop)) << "trip " << trip << ": another page shows";
        if (trip == 3)
            Keep(after, "place-after-two-pages");
    }

    RECT frame{};
    ::GetWindowRect(m_window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::SetWindowPos(m_window, nullptr, 0, 0, width - 150, height - 120, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(WaitUntil([&] { return ClientRect(m_window).right == oneClient.right - 150; }));
    Capture smaller;
    EXPECT_TRUE(CaptureUntil(m_window, smaller, [](const Capture& c) { return LooksLikeAPageOfText(TextAreaOf(c)); }));
    ::SetWindowPos(m_window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(WaitUntil([&] { return ClientRect(m_window).right == oneClient.right; }));
    BringForward(m_window);
    Capture resized;
    EXPECT_TRUE(CaptureUntil(m_window, resized, sameTextOnTop)) << "after the resize another page shows";
    Keep(resized, "place-after-resize");
    Press(VK_HOME);
}

TEST_P(Looks, TabsInADocBookAreDrawnAsSpaces)
{
    HWND tabs = Reader().FindWindowOf(kReaderWindowClass, kTabsTitle);
    HWND spaces = Reader().FindWindowOf(kReaderWindowClass, kSpacesTitle);
    ASSERT_NE(tabs, nullptr) << Reader().WindowList();
    ASSERT_NE(spaces, nullptr) << Reader().WindowList();
    ASSERT_TRUE(Activate(spaces));
    Capture spaced;
    ASSERT_TRUE(CaptureUntil(spaces, spaced, [](const Capture& c) { return Look(TextAreaOf(c)).lines >= 8; }));
    spaced = AtRest(spaces);
    ASSERT_TRUE(Activate(tabs));
    Capture tabbed;
    const bool alike = CaptureUntil(tabs, tabbed, [&](const Capture& c) { return TextAreaOf(c) == TextAreaOf(spaced); });
    Keep(spaced, "doc-with-spaces");
    Keep(tabbed, "doc-with-tabs");
    EXPECT_TRUE(alike) << "the page with tabs looks unlike the page with spaces";
}

TEST_P(Looks, SaveThemeShowsTheStartOfItsDefaultName)
{
    HWND settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr) << "Ctrl+S opened no View Settings";
    HWND textures = ControlOf(settings, kTextureList);
    ASSERT_NE(textures, nullptr) << Dump(ControlsOf(settings));
    // Another texture turns the edited theme into the user theme Custom.
    ChooseInList(textures, 3);
    ::SendMessageW(ControlOf(settings, kSaveThemeButton), BM_CLICK, 0, 0);
    HWND save = Reader().WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(save, nullptr) << "Save... opened no Save Theme dialog";
    HWND name = WaitForControl(save, ThemeSaveDialog::kNameId);
    ASSERT_NE(name, nullptr) << Dump(ControlsOf(save));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(name) == Lang().copyOfCustom; })) << Narrow(TextOf(name));
    // A single-line field answers the first character it shows.
    EXPECT_EQ(::SendMessageW(name, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the name is scrolled out of the field";
    KeepDialog(save, "save-theme-default-name");
    ::SendMessageW(ControlOf(save, kCancelButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitGone(save));
    ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitGone(settings));
}

// A reader types into View Settings, turns to the book's window and back: the
// keys go to the field they went to before, not nowhere. Cancel leaves the theme.
TEST_P(Looks, ViewSettingsActivatedAgainKeepsTheKeysInItsField)
{
    HWND settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr) << "Ctrl+S opened no View Settings";
    HWND size = ControlOf(settings, kSizeField);
    ASSERT_NE(size, nullptr) << Dump(ControlsOf(settings));
    const std::wstring stored = TextOf(size);
    ClickCentre(size);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(settings) == size; }));
    for (int away = 0; away < 2; ++away) {
        SCOPED_TRACE(away);
        ASSERT_TRUE(Activate(m_window));
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(m_window) != size; }));
        ASSERT_TRUE(Activate(settings));
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(settings) == size; }))
            << "the keys went to " << Narrow(ClassOf(FocusOf(settings)));
    }
    Press(VK_END);
    TypeText(L"7");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(size) == stored + L"7"; })) << Narrow(TextOf(size));
    KeepDialog(settings, "view-settings-activated-again");
    ::SendMessageW(ControlOf(settings, kCancelButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitGone(settings));
}

// Leaves the book in the dark theme.
TEST_P(Looks, ADarkThemeReachesTheHeaderSliderAndButtonsAtOnce)
{
    const Capture before = AtRest(m_window);
    const RECT client = ClientRect(m_window);
    // The header above the page, the slider and buttons below it.
    struct Area {
        const char* name;
        RECT rect;
    };
    std::vector<Area> areas = {
        {"header", RECT{0, 0, client.right, kMargin - 8}},
        {"slider", RECT{kMargin, client.bottom - kMargin + 30, client.right - kMargin, client.bottom - 30}},
    };
    for (const NativeControl& c : ControlsOf(m_window)) {
        const RECT rect = RectIn(m_window, c.window);
        if (c.visible && (rect.right - rect.left) * (rect.bottom - rect.top) < client.right * client.bottom / 8)
            areas.push_back({"control", rect});
    }

    HWND settings = OpenViewSettings();
    ASSERT_NE(settings, nullptr);
    HWND themes = ControlOf(settings, kThemeList);
    ASSERT_NE(themes, nullptr);
    const LRESULT inverse = ::SendMessageW(themes, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(L"Inverse"));
    ASSERT_NE(inverse, CB_ERR) << "no Inverse theme in the list";
    ChooseInList(themes, int(inverse));
    KeepDialog(settings, "view-settings-inverse");
    ::SendMessageW(ControlOf(settings, kOkButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(settings));

    // No page turned: the areas are drawn again in the dark theme by OK itself.
    Capture after;
    const bool changed = CaptureUntil(m_window, after, [&](const Capture& c) {
        return std::all_of(areas.begin(), areas.end(), [&](const Area& area) {
            return MeanBrightness(Crop(c, area.rect)) < MeanBrightness(Crop(before, area.rect)) - 20;
        });
    }, kBound);
    std::string stale;
    for (const Area& area : areas) {
        if (!(MeanBrightness(Crop(after, area.rect)) < MeanBrightness(Crop(before, area.rect)) - 20))
            stale += std::string(area.name) + " at " + std::to_string(area.rect.left) + "," +
                     std::to_string(area.rect.top) + " ";
    }
    EXPECT_TRUE(changed) << "still light after OK: " << stale;
    Keep(after, "inverse-theme-at-once");
    const Capture settled = AtRest(m_window);
    Keep(settled, "inverse-theme-at-rest");

    // The page drawn by OK holds nothing of the window that covered it: the same
    // page drawn afresh, after a turn away and back, looks the same.
    ASSERT_TRUE(Activate(m_window));
    Press(VK_NEXT);
    Capture turned;
    ASSERT_TRUE(CaptureUntil(m_window, turned, [&](const Capture& c) { return !(TextAreaOf(c) == TextAreaOf(settled)); }));
    Press(VK_PRIOR);
    Capture again;
    const bool same = CaptureUntil(m_window, again, [&](const Capture& c) { return TextAreaOf(c) == TextAreaOf(settled); });
    Keep(again, "inverse-theme-drawn-again");
    EXPECT_TRUE(same) << "the page after OK differs from the same page drawn again";
}

// Leaves a note on the first page, and the book on it.
TEST_P(Looks, TheNoteEditorIsGreyedWhileNoNoteIsChosen)
{
    const int editor[] = {NoteEditor::kNameId, NoteEditor::kTextId, NoteEditor::kPenListId};
    auto opened = [&]() -> HWND {
        Activate(m_window);
        Press('T', kCtrl);
        HWND notes = Reader().WaitForWindow(kDialogClass, kBound);
        if (notes && !WaitForControl(notes, NotesDialog::kAddId))
            return nullptr;
        return notes;
    };
    auto greyed = [&](HWND notes) {
        return std::none_of(std::begin(editor), std::end(editor), [&](int id) {
            const NativeControl* c = ControlWithId(ControlsOf(notes), id);
            return !c || c->enabled;
        });
    };
    auto nameLook = [&](HWND notes) {
        Capture dialog;
        CaptureUntil(notes, dialog, DialogPainted, kBound);
        return Crop(dialog, RectIn(notes, ControlOf(notes, NoteEditor::kNameId)));
    };

    // A book without notes.
    HWND notes = opened();
    ASSERT_NE(notes, nullptr) << "Ctrl+T opened no Notes dialog";
    EXPECT_TRUE(WaitUntil([&] { return greyed(notes); })) << Dump(ControlsOf(notes));
    KeepDialog(notes, "notes-none");
    const Capture greyName = nameLook(notes);
    // A note added is chosen, and the editor is for it.
    ::SendMessageW(ControlOf(notes, NotesDialog::kAddId), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] {
        const NativeControl* c = ControlWithId(ControlsOf(notes), NoteEditor::kNameId);
        return c && c->enabled;
    })) << Dump(ControlsOf(notes));
    Capture enabledName;
    EXPECT_TRUE(WaitUntil([&] { return !((enabledName = nameLook(notes)) == greyName); }))
        << "the name field is drawn alike enabled and disabled";
    KeepDialog(notes, "notes-one-chosen");
    ::SendMessageW(ControlOf(notes, NotesDialog::kDoneId), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(notes));

    // On a page without notes, the book's note is listed and none is chosen.
    Activate(m_window);
    const Capture first = AtRest(m_window);
    Press(VK_NEXT);
    Capture next;
    ASSERT_TRUE(CaptureUntil(m_window, next, [&](const Capture& c) { return !(TextAreaOf(c) == TextAreaOf(first)); }));
    notes = opened();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return greyed(notes); })) << Dump(ControlsOf(notes));
    EXPECT_TRUE(WaitUntil([&] { return nameLook(notes) == greyName; })) << "the name field is not drawn disabled";
    KeepDialog(notes, "notes-listed-none-chosen");
    ::SendMessageW(ControlOf(notes, NotesDialog::kDoneId), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitGone(notes));
    Activate(m_window);
    Press(VK_PRIOR);
}

// Leaves the reference window on "tide", with history.
TEST_P(Looks, TheHistoryButtonIsDrawnEnabledOnceThereIsHistory)
{
    HWND dictionary = Reader().FindWindowOf(kReferenceWindowClass, kDictionaryTitle);
    ASSERT_NE(dictionary, nullptr) << Reader().WindowList();
    HWND field = EditOf(dictionary);
    HWND history = ControlOf(dictionary, ReferencePanel::kHistoryId);
    ASSERT_NE(field, nullptr) << Dump(ControlsOf(dictionary));
    ASSERT_NE(history, nullptr) << Dump(ControlsOf(dictionary));
    ASSERT_TRUE(Activate(dictionary));
    const RECT button = RectIn(dictionary, history);
    const Capture disabled = Crop(AtRest(dictionary), button);
    Capture shot;
    CaptureWindowUntil(dictionary, shot, MostlyPainted, kBound);
    Keep(shot, "reference-no-history");

    // A word looked up, then replaced as a whole by another: the first goes to
    // the history. The field may have the keys before the click (its window
    // gives them back when activated), and then the click only moves the caret,
    // so the word is selected by keys.
    ClickCentre(field);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dictionary) == field; }));
    Press(VK_HOME);
    Press(VK_END, kShift);
    TypeText(L"ca");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(field) == L"candle"; })) << Narrow(TextOf(field));
    AtRest(dictionary);
    Press(VK_HOME);
    Press(VK_END, kShift);
    TypeText(L"ti");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(field) == L"tide"; })) << Narrow(TextOf(field));
    Capture now;
    EXPECT_TRUE(CaptureUntil(dictionary, now, [&](const Capture& c) { return !(Crop(c, button) == disabled); }, kBound))
        << "the history button is still drawn disabled";
    CaptureWindowUntil(dictionary, shot, MostlyPainted, kBound);
    Keep(shot, "reference-with-history");
}

TEST_P(Looks, AClickOnTheReferenceStripLeavesTheKeysWithTheWordField)
{
    HWND dictionary = Reader().FindWindowOf(kReferenceWindowClass, kDictionaryTitle);
    ASSERT_NE(dictionary, nullptr) << Reader().WindowList();
    HWND field = EditOf(dictionary);
    ASSERT_NE(field, nullptr) << Dump(ControlsOf(dictionary));
    ASSERT_TRUE(Activate(dictionary));
    ClickCentre(field);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dictionary) == field; }));
    Press(VK_END);
    for (size_t i = TextOf(field).size(); i > 0; --i)
        Press(VK_BACK);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(field).empty(); })) << Narrow(TextOf(field));

    // Just below the field, in the strip's border, where nothing else lies.
    const RECT rect = RectIn(dictionary, field);
    const RECT client = ClientRect(dictionary);
    const int y = std::min<int>(rect.bottom + 3, client.bottom - 1);
    ClickAt(dictionary, rect.left + 10, y);
    // Letters typed now reach the field.
    TypeText(L"ab");
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"abacus"; })) << Narrow(TextOf(field));
    EXPECT_EQ(FocusOf(dictionary), field) << "the strip took the focus";
    Capture shot;
    CaptureWindowUntil(dictionary, shot, MostlyPainted, kBound);
    Keep(shot, "reference-after-strip-click");
}

// The clipboard as another program sees it: plain Unicode text.
std::wstring ClipboardText()
{
    std::wstring text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

bool PutOnClipboard(const std::wstring& text)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (global) {
        std::memcpy(::GlobalLock(global), text.c_str(), bytes);
        ::GlobalUnlock(global);
        put = ::SetClipboardData(CF_UNICODETEXT, global) != nullptr;
        if (!put)
            ::GlobalFree(global);
    }
    ::CloseClipboard();
    return put;
}

// Edit > Copy from the menu bar reaches the focused field and puts its selection
// where other programs read it; Ctrl+V brings in what another program put there.
TEST_P(Looks, EditCopyAndPasteExchangeTheWordWithOtherPrograms)
{
    HWND dictionary = Reader().FindWindowOf(kReferenceWindowClass, kDictionaryTitle);
    ASSERT_NE(dictionary, nullptr) << Reader().WindowList();
    HWND field = EditOf(dictionary);
    ASSERT_NE(field, nullptr) << Dump(ControlsOf(dictionary));
    ASSERT_TRUE(Activate(dictionary));
    ClickCentre(field);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dictionary) == field; }));
    const std::wstring word = TextOf(field);
    ASSERT_FALSE(word.empty());
    ASSERT_TRUE(PutOnClipboard(L"nothing yet"));
    Press(VK_HOME);
    Press(VK_END, kShift);
    // Edit is the second menu; Copy is its fifth item from the bottom.
    ChooseFromMenu(dictionary, 1, 5);
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == word; })) << Narrow(ClipboardText());

    ASSERT_TRUE(PutOnClipboard(L"harbour"));
    ASSERT_TRUE(Activate(dictionary));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(dictionary) == field; }));
    Press(VK_HOME);
    Press(VK_END, kShift);
    Press('V', kCtrl);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == L"harbour"; })) << Narrow(TextOf(field));
    Capture shot;
    CaptureWindowUntil(dictionary, shot, MostlyPainted, kBound);
    Keep(shot, "reference-after-paste");
}

INSTANTIATE_TEST_SUITE_P(InEnglish, Looks, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, Looks, ::testing::Values(kFrench), LanguageName);

}  // namespace
