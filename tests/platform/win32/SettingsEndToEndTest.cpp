// The settings windows in the reader program under Wine, as a user meets them:
// View Settings opened over a reader window with its shortcut, a setting changed
// through its controls and applied, and the page drawn again in it; a theme saved
// through the theme editor and the Save Theme dialog and found again after a
// restart; and the Pen Colors, View Settings and Notes windows in French, the
// last on a note just added. The
// screenshots stay in the build folder (settings-e2e/), to be looked at.
//
// The reader runs in a process of its own, so the tests wait for it in short
// polls with a bound, never for a fixed time. Its controls are found by their
// ids, which the Win32 layer gives each native control.

#include <gtest/gtest.h>

#include <string>

#include <windows.h>
#include <shlwapi.h>

#include "tests/platform/win32/ReaderHarness.h"
#include "tools/bookwriter/BookWriter.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// The Save Theme dialog's Save button.
constexpr int kSaveButton = 1;

std::wstring Scratch()
{
    return ScratchFolder(L"orra-settings-e2e");
}

void WriteNovel(const std::wstring& path)
{
    EBookSource source;
    source.title = "A Long Evening";
    source.text = ProseText(20000, 5);
    ASSERT_TRUE(WriteBookFile(path, WriteEBook(source)));
}

// A reader window once its page is drawn: mostly light, the page's background.
bool PageDrawn(const Capture& capture)
{
    size_t light = 0;
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        light += capture.rgb[i] + capture.rgb[i + 1] + capture.rgb[i + 2] > 450;
    return light * 2 > capture.rgb.size() / 3;
}

class SettingsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { WipeReaderState(); }
    void TearDown() override { WipeReaderState(); }
};

TEST_F(SettingsEndToEndTest, ViewSettingsOverAReaderWindowAppliesASizeAndThePageIsDrawnAgain)
{
    const std::wstring book = Scratch() + L"\\Novel.zdb";
    WriteNovel(book);
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({book}));
    HWND window = reader.WaitForWindow(kReaderWindowClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringForward(window));
    Capture before;
    ASSERT_TRUE(WaitUntil([&] { return CaptureClient(window, before) && PageDrawn(before); }));
    SavePng(before, ShotPath("page-before.png"));

    Press('S', kCtrl);
    HWND settings = reader.WaitForWindow(kViewSettingsClass, kBound);
    ASSERT_NE(settings, nullptr) << "Ctrl+S opens View Settings";
    HWND size = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (size = ControlOf(settings, kSizeField)) != nullptr; }));
    Capture shown;
    ASSERT_TRUE(WaitUntil([&] { return CaptureClient(settings, shown) && DialogPainted(shown); }));
    SavePng(shown, ShotPath("view-settings.png"));

    ::SendMessageW(size, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"28"));
    HWND apply = ControlOf(settings, kApplyButton);
    ASSERT_NE(apply, nullptr);
    ::SendMessageW(apply, BM_CLICK, 0, 0);
    Capture after;
    EXPECT_TRUE(WaitUntil([&] { return CaptureClient(window, after) && !(after == before); }, 15000))
        << "the page is drawn again in the new size";
    EXPECT_TRUE(::IsWindowVisible(settings)) << "Apply keeps the window open";
    SavePng(after, ShotPath("page-after-apply.png"));
    // OK closes it; the page alone in the new size.
    HWND ok = ControlOf(settings, 1);
    ASSERT_NE(ok, nullptr);
    ::SendMessageW(ok, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(settings); }));
    Capture page;
    // The page is whole again once nothing of the hidden window shows on it.
    EXPECT_TRUE(WaitUntil([&] { return CaptureClient(window, page) && PageDrawn(page) && FacePerMille(page) < 5; }));
    SavePng(page, ShotPath("page-in-new-size.png"));
    EXPECT_EQ(reader.CloseAll(), 0);
}

TEST_F(SettingsEndToEndTest, AThemeSavedInTheEditorIsFoundAgainAfterARestart)
{
    const std::wstring book = Scratch() + L"\\Novel.zdb";
    WriteNovel(book);
    {
        ReaderProcess reader;
        ASSERT_TRUE(reader.Start({book}));
        HWND window = reader.WaitForWindow(kReaderWindowClass);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(BringForward(window));
        Press('S', kCtrl);
        HWND settings = reader.WaitForWindow(kViewSettingsClass, kBound);
        ASSERT_NE(settings, nullptr);
        HWND textures = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (textures = ControlOf(settings, kTextureList)) != nullptr; }));
        // Texture 3 (a built-in one): the edited theme becomes "Custom".
        ChooseInList(textures, 3);
        EXPECT_TRUE(WaitUntil([&] { return ::PathFileExistsW((DocumentsDataFolder() + L"\\Themes\\Custom.zth").c_str()) != 0; }));
        ::SendMessageW(ControlOf(settings, kSaveThemeButton), BM_CLICK, 0, 0);
        HWND save = reader.WaitForWindow(kDialogClass, kBound);
        ASSERT_NE(save, nullptr) << "Save Theme";
        HWND name = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (name = ControlOf(save, kThemeNameField)) != nullptr; }));
        ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Evening"));
        Capture dialog;
        WaitUntil([&] { return CaptureClient(save, dialog) && DialogPainted(dialog); });
        SavePng(dialog, ShotPath("save-theme.png"));
        HWND button = ControlOf(save, kSaveButton);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(button) != 0; }));
        ::SendMessageW(button, BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return ::PathFileExistsW((DocumentsDataFolder() + L"\\Themes\\Evening.zth").c_str()) != 0; }));
        // Saved without an address: the link of the theme shown before is gone.
        auto linkPixels = [](const Capture& capture) {
            int count = 0;
            for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
                count += capture.rgb[i] == 0 && capture.rgb[i + 1] == 0 && capture.rgb[i + 2] == 192;
            return count;
        };
        Capture editor;
        EXPECT_TRUE(WaitUntil([&] { return CaptureClient(settings, editor) && DialogPainted(editor) && linkPixels(editor) == 0; }))
            << linkPixels(editor) << " link pixels";
        SavePng(editor, ShotPath("theme-saved.png"));
        EXPECT_EQ(reader.CloseAll(), 0);
    }
    ReaderProcess again;
    ASSERT_TRUE(again.Start({book}));
    HWND window = again.WaitForWindow(kReaderWindowClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringForward(window));
    Press('S', kCtrl);
    HWND settings = again.WaitForWindow(kViewSettingsClass, kBound);
    ASSERT_NE(settings, nullptr);
    HWND themes = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (themes = ControlOf(settings, kThemeList)) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] {
        return ::SendMessageW(themes, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(L"Evening")) != CB_ERR;
    })) << "the saved theme is listed again";
    EXPECT_EQ(again.CloseAll(), 0);
}

TEST_F(SettingsEndToEndTest, TheSettingsWindowsInFrench)
{
    ASSERT_TRUE(StoreLanguage(L"fr"));
    const std::wstring book = Scratch() + L"\\Novel.zdb";
    WriteNovel(book);
    ReaderProcess reader;
    ASSERT_TRUE(reader.Start({book}));
    HWND window = reader.WaitForWindow(kReaderWindowClass);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringForward(window));

    Press('P', kCtrl | kShift);
    HWND pens = reader.WaitForWindow(kPenColorsClass, kBound);
    ASSERT_NE(pens, nullptr) << "Ctrl+Shift+P opens Pen Colors";
    Capture shot;
    WaitUntil([&] { return CaptureClient(pens, shot) && DialogPainted(shot); });
    SavePng(shot, ShotPath("pen-colors-fr.png"));
    ::PostMessageW(pens, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(pens); })) << "closing only hides";
    EXPECT_TRUE(::IsWindow(pens));

    ASSERT_TRUE(BringForward(window));
    Press('S', kCtrl);
    HWND settings = reader.WaitForWindow(kViewSettingsClass, kBound);
    ASSERT_NE(settings, nullptr);
    WaitUntil([&] { return ControlOf(settings, kSizeField) != nullptr && CaptureClient(settings, shot) && DialogPainted(shot); });
    SavePng(shot, ShotPath("view-settings-fr.png"));
    ::PostMessageW(settings, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(settings); }));

    ASSERT_TRUE(BringForward(window));
    // Add Note makes a note at the page and opens the Notes dialog on it.
    Press('N', kCtrl);
    HWND notes = reader.WaitForWindow(kDialogClass, kBound);
    ASSERT_NE(notes, nullptr) << "Ctrl+N opens the Notes dialog";
    WaitUntil([&] { return CaptureClient(notes, shot) && DialogPainted(shot); });
    SavePng(shot, ShotPath("notes-fr.png"));
    ::PostMessageW(notes, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(notes); }));
    EXPECT_EQ(reader.CloseAll(), 0);
}

}  // namespace
