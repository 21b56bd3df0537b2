// The program from the keyboard alone, in English and in French, as a reader
// without a mouse uses it: every dialog and tool window opens by its shortcut (by
// the menu's keys where it has none, by a click on what opens it where no key
// does) and closes by Escape; a theme colour and a pen colour are reached by Tab
// and changed by keys; View Image opens on OK, zooms by + and - and scrolls by
// the arrows. The scenarios share one program run per language and each leaves
// the window on the first page with no dialog open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "foundation/ByteArray.h"
#include "foundation/Memory.h"
#include "framework/graphics/PixelBuffer.h"
#include "framework/graphics/PngCodec.h"
#include "framework/ui/FrameworkCommands.h"
#include "reader/dialogs/ViewImageDialog.h"
#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

struct Language {
    const char* name;
    const wchar_t* code;
};

const Language kEnglish{"en", L"en"};
const Language kFrench{"fr", L"fr"};

std::string LanguageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.name;
}

const wchar_t kTitle[] = L"Keyboard Harbour";
// The book's picture: landscape, larger than the page and than the old fixed
// View Image box, in two flat colours found nowhere else on the screen.
constexpr int kPictureWidth = 1000;
constexpr int kPictureHeight = 600;
constexpr u8 kUpper[3] = {30, 150, 200};
constexpr u8 kLower[3] = {210, 90, 30};
constexpr int kTolerance = 12;

std::wstring BookPath()
{
    return ScratchFolder(L"orra-acceptance-keyboard") + L"\\KeyboardHarbour.zdb";
}

Bytes PicturePng()
{
    PixelBuffer buffer;
    buffer.width = kPictureWidth;
    buffer.height = kPictureHeight;
    buffer.depth = 24;
    buffer.rowBytes = 3 * kPictureWidth;
    buffer.pixels = static_cast<u8*>(MemAlloc(u32(buffer.rowBytes * kPictureHeight)));  // the buffer frees it
    if (!buffer.pixels)
        return {};
    for (int y = 0; y < kPictureHeight; ++y) {
        const u8* colour = y < kPictureHeight / 2 ? kUpper : kLower;
        for (int x = 0; x < kPictureWidth; ++x)
            std::memcpy(&buffer.pixels[y * buffer.rowBytes + 3 * x], colour, 3);
    }
    Bytes bytes;
    if (ByteArray* png = PngEncode(&buffer)) {
        bytes.assign(png->Data(), png->Data() + png->ByteLength());
        png->Release();
    }
    return bytes;
}

// A footnote link on the first line, the picture after it (shrunk to the page, so
// it links to View Image), three chapters for the contents.
EBookSource KeyboardBook()
{
    EBookSource source;
    source.title = "Keyboard Harbour";
    std::string& t = source.text;
    t += "\\Fn=\"tide\"The footnote on the tide\\Fn\n";
    t += "\\m=\"harbour\"\n";
    source.chapters.push_back({0, "The Quay"});
    t += ProseText(3000, 5) + "\n\\p";
    source.chapters.push_back({u32(t.size()), "The Boats"});
    t += ProseText(3000, 6) + "\n\\p";
    source.chapters.push_back({u32(t.size()), "The Light"});
    t += ProseText(3000, 7) + "\n";
    source.footnotes.push_back({"tide", "The tide comes in twice a day, an hour later each day.\n"});
    source.images.push_back({"harbour", u16(kPictureWidth), u16(kPictureHeight), PicturePng()});
    return source;
}

RECT PictureOn(const Capture& capture)
{
    return ColourBounds(capture, kUpper[0], kUpper[1], kUpper[2], kTolerance);
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

struct LanguageRun {
    bool Ensure(const Language& wanted)
    {
        if (language != wanted.name) {
            reader.End();
            language = wanted.name;
            const Language copy = wanted;
            reader.Begin([copy](ReaderProcess& process) -> HWND {
                WipeReaderState();
                if (!StoreLanguage(copy.code) || !WriteBookFile(BookPath(), WriteEBook(KeyboardBook())))
                    return nullptr;
                return StartOn(process, {BookPath()}, kTitle);
            });
        }
        return reader.Ensure();
    }
    void End()
    {
        reader.End();
        language.clear();
    }

    SharedReader reader;
    std::string language;
};

class KeyboardOnly : public ::testing::TestWithParam<Language> {
protected:
    static void TearDownTestSuite() { s_run.End(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_run.Ensure(GetParam())) << "the program did not start on the book";
        m_window = s_run.reader.Window();
        ASSERT_TRUE(Activate(m_window));
    }

    ReaderProcess& Reader() { return s_run.reader.Process(); }
    bool French() const { return GetParam().code == std::wstring(L"fr"); }
    std::string Shot(const char* name) const { return ShotPath((std::string(GetParam().name) + "-" + name).c_str()); }

    // The page at rest, with the picture drawn.
    Capture Page()
    {
        Capture page;
        CaptureUntil(m_window, page, [](const Capture& c) { return Width(PictureOn(c)) > 100; });
        return page;
    }

    // Tab until the control of that id has the focus, each Tab waited for, within
    // a round of the window's tab stops.
    bool TabTo(HWND window, int id)
    {
        HWND control = ControlOf(window, id);
        for (int i = 0; control && i < 60 && FocusOf(window) != control; ++i) {
            HWND before = FocusOf(window);
            Press(VK_TAB);
            if (!WaitUntil([&] { return FocusOf(window) != before; }, kBound))
                return false;
        }
        return control && FocusOf(window) == control;
    }

    static LanguageRun s_run;
    HWND m_window = nullptr;
};

LanguageRun KeyboardOnly::s_run;

// Opens each one as the table says, checks that it is the one, keeps its
// picture, and presses Escape: it must be gone, and the reader window takes the
// keys again.
TEST_P(KeyboardOnly, EscapeClosesEveryDialogAndToolWindow)
{
    // The bookmark chooser opens only for a book with a bookmark.
    Press('B', kCtrl);
    Capture page = Page();
    const std::vector<TextBand> lines = TextLines(TextAreaOf(page));
    ASSERT_FALSE(lines.empty());
    RECT client;
    ::GetClientRect(m_window, &client);
    const RECT text = PageTextArea(client.right, client.bottom);
    const POINT footnote{text.left + lines[0].left + 20, text.top + lines[0].Middle()};
    const RECT picture = PictureOn(page);
    ASSERT_GT(Width(picture), 100) << "no picture on the first page";
    const POINT pictureCentre{(picture.left + picture.right) / 2, picture.bottom};

    const struct {
        const char* name;
        std::function<void()> open;
        const wchar_t* className;
        const wchar_t* english;  // the title; null: not checked
        const wchar_t* french;
    } cases[] = {
        {"find", [] { Press('F', kCtrl); }, kDialogClass, L"Find", L"Rechercher"},
        {"go-to-page", [] { Press('J', kCtrl); }, kDialogClass, L"Go To Page", L"Aller \u00e0 la page"},
        {"bookmarks", [] { Press('M', kCtrl); }, kDialogClass, L"Choose Bookmark", L"Choisir un signet"},
        {"contents", [] { Press('D', kCtrl); }, kDialogClass, L"Contents", L"Table des mati\u00e8res"},
        {"info", [] { Press('I', kCtrl); }, kDialogClass, L"Info", L"Informations"},
        {"notes", [] { Press('T', kCtrl); }, kDialogClass, L"Notes", L"Notes"},
        {"preferences", [] { Press('G', kCtrl); }, kDialogClass, L"Orra Reader Preferences",
         L"Pr\u00e9f\u00e9rences de Orra Reader"},
        // Navigate > Auto Scroll Settings..., the second item from the bottom.
        {"auto-scroll", [this] { ChooseFromMenu(m_window, 3, 2); }, kDialogClass, L"Auto Scroll Settings",
         L"Auto Scroll Settings"},
        // Help > About, the fourth item from the bottom.
        {"about", [this] { ChooseFromMenu(m_window, 4, 4); }, kAboutBoxClass, L"About Orra Reader",
         L"\u00c0 propos de Orra Reader"},
        {"pen-colors", [] { Press('P', kCtrl | kShift); }, kPenColorsClass, L"Pen Colors",
         L"Couleurs des surligneurs"},
        {"view-settings", [] { Press('S', kCtrl); }, kViewSettingsClass, L"View Settings",
         L"Param\u00e8tres d'affichage"},
        {"footnote", [&] { ClickAt(m_window, footnote.x, footnote.y); }, kDialogClass, nullptr, nullptr},
        {"view-image", [&] { ClickAt(m_window, pictureCentre.x, pictureCentre.y); }, kDialogClass, L"View Image",
         L"View Image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Activate(m_window));
        c.open();
        HWND shown = Reader().WaitForWindow(c.className, kBound);
        ASSERT_NE(shown, nullptr) << "nothing opened; windows: " << Reader().WindowList();
        if (c.english) {
            EXPECT_EQ(TitleOf(shown), French() ? c.french : c.english) << Narrow(TitleOf(shown));
        }
        ASSERT_TRUE(Activate(shown));
        Capture shot;
        CaptureWindowUntil(shown, shot, DialogPainted, 5000);
        SavePng(shot, Shot((std::string("escape-") + c.name + ".png").c_str()));
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(shown)) << "Escape left it open";
    }
    // Save Theme, from View Settings' "Save..." reached by Tab: Escape closes it and
    // leaves View Settings, which the next Escape closes.
    HWND settings = OpenViewSettings(Reader(), m_window);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(TabTo(settings, kSaveThemeButton)) << "Tab never reached Save...";
    Press(VK_SPACE);
    HWND save = Reader().WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(save, nullptr) << "Space on Save... opened nothing";
    EXPECT_EQ(TitleOf(save), French() ? L"Enregistrer le th\u00e8me" : L"Save Theme");
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(save));
    EXPECT_TRUE(::IsWindowVisible(settings)) << "View Settings went with it";
    ASSERT_TRUE(Activate(settings));
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(settings));
    // The bookmark goes again.
    ASSERT_TRUE(Activate(m_window));
    Press('B', kCtrl);
}

// View Image from the keyboard: OK has the focus, + and - (the keypad's too) zoom,
// the arrows move the picture, Enter closes it. It opens as large as the picture
// needs, within the screen.
TEST_P(KeyboardOnly, ViewImageIsUsedByKeys)
{
    const Capture page = Page();
    const RECT picture = PictureOn(page);
    ASSERT_GT(Width(picture), 100) << "no picture on the first page";
    ClickAt(m_window, (picture.left + picture.right) / 2, picture.bottom);
    HWND viewer = Reader().WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(viewer, nullptr) << "a click on the picture opened nothing";
    ASSERT_TRUE(Activate(viewer));
    HWND label = WaitForControl(viewer, ViewImageDialog::kZoomLabelId);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(viewer) == ControlOf(viewer, CmdOk); })) << "OK has not the focus";

    // The whole picture at 100 %, inside the work area.
    RECT frame;
    ::GetWindowRect(viewer, &frame);
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
    Capture shown;
    EXPECT_TRUE(CaptureUntil(viewer, shown, [](const Capture& c) {
        const RECT upper = PictureOn(c);
        return std::abs(Width(upper) - kPictureWidth) <= 2 && upper.bottom - upper.top >= kPictureHeight / 2 - 2;
    }, kBound)) << "the picture is not shown whole at its size";
    SavePng(shown, Shot("view-image-whole.png"));

    const struct {
        const char* name;
        WORD key;
        int modifiers;
        const wchar_t* zoom;
    } zooms[] = {
        {"-", VK_OEM_MINUS, kNoModifier, L"50%"},
        {"the keypad's -", VK_SUBTRACT, kNoModifier, L"25%"},
        {"the keypad's +", VK_ADD, kNoModifier, L"50%"},
        {"+", VK_OEM_PLUS, kShift, L"100%"},
        {"+ again", VK_ADD, kNoModifier, L"200%"},
    };
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.name);
        Press(z.key, z.modifiers);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(label) == z.zoom; })) << Narrow(TextOf(label));
    }
    // At 200 % the picture is larger than the view: the arrows move it.
    Capture before;
    CaptureUntilSteady(viewer, before, 400, kBound);
    const RECT upperBefore = PictureOn(before);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Capture after;
    EXPECT_TRUE(CaptureUntil(viewer, after, [&](const Capture& c) {
        return PictureOn(c).bottom < upperBefore.bottom;
    }, kBound)) << "Down did not move the picture up";
    SavePng(after, Shot("view-image-zoomed-scrolled.png"));
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(viewer)) << "Enter did not close it";
}

// The colour chooser from the keyboard: its custom part opened by its access key
// (Alt+D), the red field reached by Tab and typed into, Enter for OK.
void SetRedInTheChooser(ReaderProcess& reader, const wchar_t* red, const std::string& shot,
                        const std::function<bool(HWND, int)>& tabTo)
{
    HWND chooser = reader.WaitForWindow(kMessageBoxClass, kBound);
    ASSERT_NE(chooser, nullptr) << "no colour chooser opened; windows: " << reader.WindowList();
    Press('D', kAlt);
    constexpr int kRedField = 706;
    ASSERT_TRUE(WaitUntil([&] { return ControlOf(chooser, kRedField) != nullptr; }))
        << "the custom colours did not open; " << Dump(ControlsOf(chooser));
    ASSERT_TRUE(tabTo(chooser, kRedField)) << Dump(ControlsOf(chooser));
    TypeText(red);
    Capture full;
    CaptureWindowUntil(chooser, full, DialogPainted, 5000);
    SavePng(full, shot);
    // Leaving the field takes its value; Enter is the chooser's OK.
    Press(VK_TAB);
    Press(VK_RETURN);
    EXPECT_TRUE(WaitGone(chooser)) << "Enter did not close the chooser";
}

// The swatch drawn in that colour, in its middle.
bool SwatchShows(HWND swatch, u8 red, u8 green, u8 blue)
{
    Capture capture;
    return CaptureUntil(swatch, capture, [&](const Capture& c) {
        const u8* p = PixelAt(c, c.width / 2, c.height / 2);
        return p[0] == red && p[1] == green && p[2] == blue;
    }, kBound);
}

// A pen colour and a theme colour changed without the mouse: Tab to the swatch,
// Space or Enter opens the colour chooser, whose keys give another colour.
TEST_P(KeyboardOnly, APenColourAndAThemeColourAreChangedByKeys)
{
    auto tabTo = [this](HWND window, int id) { return TabTo(window, id); };

    // The first pen, magenta at first, becomes blue: its red goes to 0.
    Press('P', kCtrl | kShift);
    HWND pens = Reader().WaitForWindow(kPenColorsClass, kBound);
    ASSERT_NE(pens, nullptr);
    ASSERT_TRUE(Activate(pens));
    constexpr int kFirstPenSwatch = 355;
    ASSERT_TRUE(TabTo(pens, kFirstPenSwatch)) << "Tab never reached the first pen's colour";
    HWND pen = ControlOf(pens, kFirstPenSwatch);
    ASSERT_TRUE(SwatchShows(pen, 255, 0, 255));
    Press(VK_SPACE);
    SetRedInTheChooser(Reader(), L"0", Shot("colour-chooser-pen.png"), tabTo);
    EXPECT_TRUE(SwatchShows(pen, 0, 0, 255)) << "the pen's colour did not change";
    Capture pensShot;
    CaptureWindowUntil(pens, pensShot, DialogPainted, 5000);
    SavePng(pensShot, Shot("pen-colour-changed.png"));
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(pens));

    // The theme's text colour gets a red of 160: the edited theme is "Custom" at
    // once, shown in the theme list.
    ASSERT_TRUE(Activate(m_window));
    HWND settings = OpenViewSettings(Reader(), m_window);
    ASSERT_NE(settings, nullptr);
    constexpr int kTextSwatch = 376;
    ASSERT_TRUE(TabTo(settings, kTextSwatch)) << "Tab never reached the text colour";
    HWND text = ControlOf(settings, kTextSwatch);
    Capture before;
    ASSERT_TRUE(CaptureUntil(text, before, MostlyPainted, kBound));
    const u8* was = PixelAt(before, before.width / 2, before.height / 2);
    const u8 green = was[1];
    const u8 blue = was[2];
    Capture focused;
    CaptureWindowUntil(settings, focused, DialogPainted, 5000);
    SavePng(focused, Shot("theme-swatch-focused.png"));
    Press(VK_RETURN);
    SetRedInTheChooser(Reader(), L"160", Shot("colour-chooser-theme.png"), tabTo);
    EXPECT_TRUE(SwatchShows(text, 160, green, blue)) << "the text colour did not change";
    EXPECT_TRUE(WaitUntil([&] { return TextOf(ControlOf(settings, kThemeList)) == L"Custom"; }))
        << Narrow(TextOf(ControlOf(settings, kThemeList)));
    EXPECT_TRUE(::IsWindowVisible(settings)) << "Enter on the swatch pressed OK as well";
    Capture edited;
    CaptureWindowUntil(settings, edited, DialogPainted, 5000);
    SavePng(edited, Shot("theme-colour-changed.png"));
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(settings));
}

// Every menu title and item is reached by its first letter where that is free,
// accented letters and i included: in French "\u00c9dition" by \u00e9, "Aide" by i
// (the a is "Affichage"'s) and "\u00c0 propos" by \u00e0. The menu opened so
// shows its underlined letters.
TEST_P(KeyboardOnly, MenuAccessKeysAreTheFirstFreeLetters)
{
    auto openByLetter = [this](const wchar_t* letter) {
        Press(VK_MENU);
        EXPECT_TRUE(WaitUntil([&] { return InMenuMode(m_window); }, 5000));
        TypeText(letter);
        return WaitUntil(MenuListShown, 5000);
    };
    ASSERT_TRUE(openByLetter(French() ? L"\u00e9" : L"e")) << "the Edit menu's letter opened no menu";
    Capture shot;
    CaptureWindowUntil(m_window, shot, MostlyPainted, 5000);
    SavePng(shot, Shot("edit-menu-by-its-letter.png"));
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !InMenuMode(m_window); }, 5000));

    ASSERT_TRUE(openByLetter(French() ? L"i" : L"h")) << "the Help menu's letter opened no menu";
    CaptureWindowUntil(m_window, shot, MostlyPainted, 5000);
    SavePng(shot, Shot("help-menu-by-its-letter.png"));
    TypeText(French() ? L"\u00e0" : L"a");
    HWND about = Reader().WaitForWindow(kAboutBoxClass, kBound);
    ASSERT_NE(about, nullptr) << "the About item's letter chose nothing";
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitGone(about));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(InEnglish, KeyboardOnly, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, KeyboardOnly, ::testing::Values(kFrench), LanguageName);
