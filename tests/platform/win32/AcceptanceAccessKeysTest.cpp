// Every dialog reached and used by its access keys alone, in English and in
// French: each dialog is opened over a reader window, one of its controls is
// reached with Alt and its underlined letter and used, and the dialog is closed
// with the keyboard. A label's letter puts the keyboard in the control after it; a
// check box's or radio button's letter sets it; a button's letter presses it.
//
// Every dialog is kept as a screenshot in acceptance/ ("keys-<dialog>-<language>"),
// to see the underlined letters.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <windows.h>
#include <commctrl.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

struct Language {
    const wchar_t* code;
    const char* name;
    bool french;
};

const Language kEnglish{L"en", "en", false};
const Language kFrench{L"fr", "fr", true};

std::string LanguageName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.name;
}

std::wstring Scratch()
{
    return ScratchFolder(L"orra-acceptance-keys");
}

const wchar_t kBookTitle[] = L"Harbour Lights";

std::wstring BookPath() { return Scratch() + L"\\Harbour.zdb"; }

// The commands that open the dialogs from a reader window.
constexpr int kCmdPreferences = 61;
constexpr int kCmdGoToPage = 117;
constexpr int kCmdPenColors = 143;
constexpr int kCmdFind = 148;
constexpr int kCmdNotes = 158;
constexpr int kCmdContents = 161;
constexpr int kCmdAutoScrollSettings = 167;

int FocusedId(HWND window)
{
    HWND focus = FocusOf(window);
    return focus ? ::GetDlgCtrlID(focus) : 0;
}

bool Checked(HWND window, int id)
{
    HWND control = ControlOf(window, id);
    return control && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Enabled(HWND window, int id)
{
    HWND control = ControlOf(window, id);
    return control && ::IsWindowEnabled(control);
}

class AccessKeys : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        WipeReaderState();
        ASSERT_TRUE(StoreLanguage(Lang().code));
        EBookSource book;
        book.title = "Harbour Lights";
        book.text = ProseText(20000, 5);
        book.chapters = {{0, "Evening"}, {8000, "Night"}};
        ASSERT_TRUE(WriteBookFile(BookPath(), WriteEBook(book)));
        ASSERT_TRUE(m_reader.Start({BookPath()}));
        m_window = m_reader.WaitForTitled(kReaderWindowClass, kBookTitle);
        ASSERT_NE(m_window, nullptr);
        CloseIntroduction(m_reader);
        Capture page;
        ASSERT_TRUE(ShowsItsFirstPage(m_reader, m_window, page));
    }
    void TearDown() override
    {
        if (m_window && ::IsWindow(m_window)) {
            ASSERT_TRUE(Activate(m_window));
            ExitThroughTheMenu(m_window);
            EXPECT_EQ(m_reader.WaitForExit(), 0);
        }
    }

    const Language& Lang() const { return GetParam(); }
    WORD Key(char english, char french) const { return WORD(Lang().french ? french : english); }

    HWND Open(int command, const wchar_t* className)
    {
        if (!Activate(m_window))
            return nullptr;
        ::PostMessageW(m_window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        HWND dialog = m_reader.WaitForWindow(className, kBound);
        if (dialog)
            BringForward(dialog);
        return dialog;
    }

    void Keep(HWND dialog, const char* name)
    {
        Capture shot;
        CaptureUntil(dialog, shot, DialogPainted, kBound);
        SavePng(shot, ShotPath((std::string("keys-") + name + "-" + Lang().name + ".png").c_str()));
    }

    ReaderProcess m_reader;
    HWND m_window = nullptr;
};

TEST_P(AccessKeys, EveryDialogIsUsedByItsUnderlinedLetters)
{
    {
        SCOPED_TRACE("Find: the check box of its letter is set");
        HWND find = Open(kCmdFind, kDialogClass);
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(WaitForControl(find, 318));
        ASSERT_FALSE(Checked(find, 318));
        Press(Key('E', 'S'), kAlt);  // "Cas&e sensitive", "Respecter la ca&sse"
        EXPECT_TRUE(WaitUntil([&] { return Checked(find, 318); }));
        EXPECT_EQ(FocusedId(find), 318);
        Keep(find, "find");
        // Back to the field by its label's letter, and typed into.
        Press(Key('F', 'R'), kAlt);  // "&Find:", "&Rechercher:"
        EXPECT_TRUE(WaitUntil([&] { return FocusedId(find) == 316; }));
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(find));
    }
    {
        SCOPED_TRACE("Go To Page: the label's letter brings the keyboard back to the field");
        HWND go = Open(kCmdGoToPage, kDialogClass);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return FocusedId(go) == 339; }));
        Press(VK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return FocusedId(go) != 339; }));
        Press(Key('G', 'P'), kAlt);  // "&Go To Page:", "Aller à la &page:"
        EXPECT_TRUE(WaitUntil([&] { return FocusedId(go) == 339; }));
        // A page past the end typed there becomes the last page at once, on the
        // slider too, its thumb at the end of the track.
        TypeText(L"999");
        HWND field = ControlOf(go, 339);
        HWND slider = ControlOf(go, 338);
        ASSERT_TRUE(field && slider);
        const LRESULT last = ::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return TextOf(field) == std::to_wstring(last + 1); })) << Narrow(TextOf(field));
        EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), last);
        Keep(go, "go-to-page");
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(go));
    }
    {
        SCOPED_TRACE("Contents: Cancel by its letter");
        HWND contents = Open(kCmdContents, kDialogClass);
        ASSERT_NE(contents, nullptr);
        ASSERT_TRUE(WaitForControl(contents, 2));
        Keep(contents, "contents");
        Press(Key('C', 'A'), kAlt);  // "&Cancel", "&Annuler"
        EXPECT_TRUE(WaitGone(contents));
    }
    {
        SCOPED_TRACE("Preferences: the radio button of its letter is chosen");
        HWND preferences = Open(kCmdPreferences, kDialogClass);
        ASSERT_NE(preferences, nullptr);
        ASSERT_TRUE(WaitForControl(preferences, 346));
        ASSERT_FALSE(Checked(preferences, 346));
        Press(Key('L', 'R'), kAlt);  // "&Look up selection", "&Rechercher la sélection"
        EXPECT_TRUE(WaitUntil([&] { return Checked(preferences, 346); }));
        Keep(preferences, "preferences");
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(preferences));
    }
    {
        SCOPED_TRACE("Auto Scroll Settings: the label's letter reaches the list");
        HWND autoScroll = Open(kCmdAutoScrollSettings, kDialogClass);
        ASSERT_NE(autoScroll, nullptr);
        ASSERT_TRUE(WaitForControl(autoScroll, 401));
        Press('B', kAlt);  // "Scroll &By:", the same in both languages
        EXPECT_TRUE(WaitUntil([&] { return FocusedId(autoScroll) == 401; }));
        Keep(autoScroll, "auto-scroll");
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(autoScroll));
    }
    {
        SCOPED_TRACE("Notes: Add by its letter");
        HWND notes = Open(kCmdNotes, kDialogClass);
        ASSERT_NE(notes, nullptr);
        ASSERT_TRUE(WaitForControl(notes, 335));
        ASSERT_FALSE(Enabled(notes, 335)) << "no note to remove yet";
        Press(Key('A', 'J'), kAlt);  // "&Add", "A&jouter"
        EXPECT_TRUE(WaitUntil([&] { return Enabled(notes, 335); })) << "a note added and chosen";
        Keep(notes, "notes");
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(notes));
    }
    {
        SCOPED_TRACE("Pen Colors: a pen by its number");
        HWND pens = Open(kCmdPenColors, kPenColorsClass);
        ASSERT_NE(pens, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(pens) && ControlOf(pens, 353); }));
        Press('3', kAlt);  // "Pen &3:", "Surligneur &3:"
        EXPECT_TRUE(WaitUntil([&] { return Checked(pens, 353); }));
        Keep(pens, "pen-colors");
        Press(Key('D', 'T'), kAlt);  // "&Done", "&Terminé"
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(pens); }));
    }
    {
        SCOPED_TRACE("View Settings and Save Theme");
        HWND settings = OpenViewSettings(m_reader, m_window);
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(BringForward(settings));
        const bool justified = Checked(settings, 369);
        Press('J', kAlt);  // "Full &Justification", "&Justification complète"
        EXPECT_TRUE(WaitUntil([&] { return Checked(settings, 369) != justified; }));
        Keep(settings, "view-settings");
        Press(Key('V', 'N'), kAlt);  // "Sa&ve...", "E&nregistrer..."
        HWND save = m_reader.WaitForWindow(kDialogClass, kBound);
        ASSERT_NE(save, nullptr) << "Save... was not pressed";
        ASSERT_TRUE(WaitUntil([&] { return FocusedId(save) == 388; }));
        Press(Key('B', 'C'), kAlt);  // "Created &By:", "&Créé par:"
        EXPECT_TRUE(WaitUntil([&] { return FocusedId(save) == 389; }));
        Keep(save, "save-theme");
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitGone(save));
        ASSERT_TRUE(BringForward(settings));
        Press(VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(settings); }));
    }
}

INSTANTIATE_TEST_SUITE_P(InEnglish, AccessKeys, ::testing::Values(kEnglish), LanguageName);
INSTANTIATE_TEST_SUITE_P(InFrench, AccessKeys, ::testing::Values(kFrench), LanguageName);

}  // namespace
