// The View Settings window and its theme editor in the whole headless program,
// driven through their controls: Wide and OK storing 150, Cancel discarding every
// change, Apply applying without closing, the preview following each change, a
// colour edit creating "Custom" first in the list, Delete refused for built-in
// themes, deleting the current theme, Save writing a theme file the ThemeManager
// reads back, the names the Save Theme dialog refuses, and every open book view
// following an applied change while it keeps its reading position.

#include <memory>
#include <string>

#include "book/layout/PaginationCache.h"
#include "foundation/KeyedRecordFile.h"
#include "framework/Alert.h"
#include "framework/DataFolders.h"
#include "framework/Resources.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/ColorButton.h"
#include "framework/ui/DropDownList.h"
#include "framework/ui/FontList.h"
#include "framework/ui/HyperlinkLabel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Slider.h"
#include "framework/ui/TextField.h"
#include "platform/headless/HeadlessComponentPeer.h"
#include "platform/headless/HeadlessControlPeer.h"
#include "platform/headless/PosixFilePeer.h"
#include "reader/dialogs/TextSettingsPanel.h"
#include "reader/dialogs/ThemeEditorPanel.h"
#include "reader/dialogs/ThemeInfoPanel.h"
#include "reader/dialogs/ThemeManagerWindow.h"
#include "reader/dialogs/ThemeSaveDialog.h"
#include "reader/views/BookView.h"
#include "reader/views/ThemePreviewView.h"
#include "reader/ReaderWiring.h"
#include "tests/reader/ReaderAppHarness.h"
#include "tests/reader/dialogs/SettingsTestSupport.h"
#include "themes/ThemeManager.h"
#include "tools/bookwriter/ProseText.h"

namespace {

// The same path serves for writing the book and for opening it in StartWithBook, so the file the
// program opens is the one the test has just made.
constexpr char16_t kNovel[] = u"C:\\Books\\Novel.zdb";

// A null theme gives an empty string, so a missing theme shows up as a failed name comparison
// instead of a crash. The caller keeps its reference and must still release it.
std::u16string Name(const Theme* theme)
{
    return theme ? Text(theme->GetName()) : std::u16string();
}

// GetCurrentTheme hands out a reference that has to be given back. The name is copied into a
// standard string before the Release, so the result does not depend on the theme living on. With
// no current theme it is empty.
std::u16string CurrentThemeName()
{
    Theme* theme = ThemeManager::GetCurrentTheme();
    std::u16string name = Name(theme);
    if (theme)
        theme->Release();
    return name;
}

// Builds the path of a theme's file in the Themes folder, so "Evening" becomes Evening.zth. The
// result is null only when there is no Themes folder. A File object comes back whether or not
// anything is on disk, so callers must ask Exists() themselves.
std::unique_ptr<File> ThemeFile(const char16_t* name)
{
    std::unique_ptr<File> folder(GetDataFolder(kDataFolderThemes));
    String file(name);
    file.AppendWide(u".zth");
    return std::unique_ptr<File>(folder ? new File(*folder, file) : nullptr);
}

class ViewSettingsTest : public ReaderAppHarness {
protected:
    // The book has to be on disk before StartReading, which is given its path. The text is long so
    // that a test can turn to page 8 and still be inside the book. Exactly one book is open
    // afterwards, and later checks that nothing else was opened count from that.
    void StartWithBook()
    {
        EBookSource source;
        source.title = "A Long Evening";
        source.text = ProseText(30000, 7);
        ASSERT_EQ(SaveBookBytes(File(String(kNovel)), WriteEBook(source)), 0);
        StartReading({kNovel});
        ASSERT_EQ(1u, OpenBooks().size());
    }

    BookView& View()
    {
        // The cast is unchecked and relies on the last window being a reader window. The tests
        // therefore take the view straight after StartWithBook, before they open the settings
        // window, and keep the reference.
        auto* window = static_cast<ReaderWindow*>(program.App()->Windows()->Last());
        return *window->GetBookView();
    }

    // View Settings from the menu of the open window, as the reader chooses it.
    ThemeManagerWindow& OpenFromMenu()
    {
        Window* window = program.App()->Windows()->Last();
        auto* bar = static_cast<HeadlessMenuBarPeer*>(window->GetMenuBar()->Peer());
        // The command goes through the menu bar's peer, and Pump lets the program handle what it
        // has queued before the window is asked for. The function returns a reference, which rules
        // out the ASSERT macros, so failures here are recorded with EXPECT.
        EXPECT_TRUE(bar->Choose(CmdViewSettings));
        Pump();
        ThemeManagerWindow* settings = program.Wiring()->GetViewSettings();
        EXPECT_NE(settings, nullptr);
        return *settings;
    }

    static TextSettingsPanel& PanelOf(ThemeManagerWindow& settings) { return settings.Panel(); }

    // The Save Theme dialog that has the focus now.
    static ThemeSaveDialog* FocusedSaveDialog()
    {
        // Goes from the focused peer to its component and from there to the window that holds it.
        // The result is null when nothing has the focus or when it lies in another kind of window,
        // so finding the dialog also proves that it took the focus.
        auto* focused = dynamic_cast<HeadlessComponentPeer*>(HeadlessUi().focused);
        return focused ? dynamic_cast<ThemeSaveDialog*>(focused->Owner()->GetWindow()) : nullptr;
    }

    // Colour 0 is the text's, 3 the background's.
    static void EditColor(TextSettingsPanel& panel, int index, u8 red, u8 green, u8 blue)
    {
        // The answer must be set before the click, because the chooser is opened and answered
        // while the click is being handled. Callers can therefore check the result of an edit
        // without a Pump. The scripted answer stays set until another edit replaces it.
        HeadlessSystem().chooseColorConfirms = true;
        HeadlessSystem().chooseColorAnswer = HeadlessRgb{red, green, blue};
        EXPECT_TRUE(ClickDrawnButton(panel.Editor().ColorButtonAt(index)));
    }
    static void EditTextColor(TextSettingsPanel& panel, u8 red, u8 green, u8 blue)
    {
        EditColor(panel, 0, red, green, blue);
    }

    // Reads the theme in use, not the one being edited. Without a theme the result is -1, which no
    // colour byte can equal, so it cannot pass for a real red value.
    static int CurrentTextRed()
    {
        Theme* theme = ThemeManager::GetCurrentTheme();
        const int red = theme ? theme->GetTextColor().red : -1;
        if (theme)
            theme->Release();
        return red;
    }

    // Reads the colour from the button, as the user sees it. Compared with CurrentTextRed it tells
    // a pending edit from an applied one: after an unapplied edit to 200, this gives 200 while the
    // theme in use still gives 10.
    static int EditorTextRed(TextSettingsPanel& panel)
    {
        Color color;
        panel.Editor().ColorButtonAt(0).GetColor(color);
        return color.red;
    }

    // Takes the names from the list's peer, meaning what is really on show, so a test can compare
    // them with what ThemeManager holds. Without a headless peer the result is empty.
    static std::vector<std::u16string> ListedThemes(TextSettingsPanel& panel)
    {
        auto* peer = dynamic_cast<HeadlessComponentPeer*>(panel.ThemeList().Peer());
        return peer ? peer->Items() : std::vector<std::u16string>();
    }

    // A folder where the write of the theme file would put its temporary file: the
    // theme file cannot be written.
    static void BlockThemeFileWrites(const char16_t* name)
    {
        // For "Evening" the blocking folder is Evening.zth.tmp. The name has to match the writer's
        // temporary file exactly, or the write would go through. The test does not remove the
        // folder, so the name stays blocked after a restart too.
        std::u16string blocker = std::u16string(name) + u".zth.tmp";
        std::unique_ptr<File> folder(GetDataFolder(kDataFolderThemes));
        ASSERT_TRUE(folder);
        ASSERT_EQ(0, File(*folder, String(blocker.c_str())).CreateFolder());
    }

    // Asks the preview for its format instead of reading the size field, so it shows whether a
    // change in the control has reached the preview. The other three values are fetched only
    // because the call returns all four together.
    static int PreviewSize(TextSettingsPanel& panel)
    {
        String font;
        int size = 0, spacing = 0;
        bool smoothing = false;
        panel.Preview().GetTextFormat(font, size, smoothing, spacing);
        return size;
    }
    static int PreviewSpacing(TextSettingsPanel& panel)
    {
        String font;
        int size = 0, spacing = 0;
        bool smoothing = false;
        panel.Preview().GetTextFormat(font, size, smoothing, spacing);
        return spacing;
    }
};

// Follows a spacing change through its stages: the list, the preview, the default in ThemeManager
// after OK, the stored setting, and finally the layout of a book that was already open.
TEST_F(ViewSettingsTest, WideAndOkStore150AndEveryBookFollowsKeepingItsPlace)
{
    StartWithBook();
    BookView& view = View();
    view.GoToPage(8, BookView::ShowNow::Yes);
    Pump();
    // The place is remembered as an offset into the text, because page numbers lose their meaning
    // once the book is laid out again with other spacing.
    const u32 offset = view.CurrentOffset();
    const u32 pagesBefore = view.GetPagination().TotalPages();

    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    EXPECT_TRUE(settings.IsVisible());
    EXPECT_EQ(1, panel.SpacingList().GetSelectedIndex()) << "Normal";
    // Position 2 stands for 150 percent and position 1, shown before, for 100. Choosing it changes
    // the preview alone, and the default stays at 100 until OK is clicked.
    ASSERT_TRUE(HeadlessChoose(panel.SpacingList(), 2));
    EXPECT_EQ(150, PreviewSpacing(panel)) << "the preview follows at once";
    EXPECT_EQ(100, ThemeManager::GetDefaultLineSpacing()) << "nothing applied yet";
    ASSERT_TRUE(HeadlessClick(settings.OkButton()));
    Pump();
    EXPECT_FALSE(settings.IsVisible());
    EXPECT_EQ(150, ThemeManager::GetDefaultLineSpacing());
    int stored = 0;
    // Read from Settings and not from ThemeManager, so the check fails if the new value is held in
    // memory but never stored.
    EXPECT_TRUE(Settings::GetInt(String(u"ThemeManager.defaultLineSpacing"), stored));
    EXPECT_EQ(150, stored);

    EXPECT_EQ(150u, view.GetPagination().LineSpacing()) << "the book was laid out again";
    // A loose bound: with 60 pages before, any total above 30 passes. It shows that the new page
    // table covers the book, not how many pages wider lines cost.
    EXPECT_GT(view.GetPagination().TotalPages(), pagesBefore / 2);
    // The old offset is looked up in the new page table and the view must be on that page,
    // whatever its number is now. Comparing with page 8 would be wrong, since the same text may
    // have moved to a later page.
    const u32 page = view.GetPagination().PageForOffset(offset);
    EXPECT_EQ(int(page), view.CurrentPage()) << "the reading position stays on view";
    Exit();
}

TEST_F(ViewSettingsTest, ShownItFocusesItsFirstControlSoEnterAndEscapeAct)
{
    StartWithBook();
    // Two rounds, because the window is hidden and shown again rather than made anew. The focus
    // has to be set on each showing, not just on the first, and the trace names the round that
    // failed.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        ThemeManagerWindow& settings = OpenFromMenu();
        // The platform makes Enter (OK) and Escape (Cancel) commands only from a
        // focused control.
        EXPECT_TRUE(PanelOf(settings).Fonts().HasFocus());
        ASSERT_TRUE(HeadlessClick(settings.CancelButton()));
        Pump();
        EXPECT_FALSE(settings.IsVisible());
    }
    Exit();
}

// Apply has to do the same storing and laying out as OK while the window stays visible. The second
// half covers the empty size field, which holds no number to apply.
TEST_F(ViewSettingsTest, ApplyKeepsTheWindowOpenAndMarginsReachTheBookView)
{
    StartWithBook();
    BookView& view = View();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    ASSERT_TRUE(HeadlessType(panel.SizeField(), String(u"20")));
    EXPECT_EQ(20, PreviewSize(panel));
    ASSERT_TRUE(HeadlessMoveSlider(panel.MarginSlider(), 40));
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    EXPECT_TRUE(settings.IsVisible());
    EXPECT_EQ(20, ThemeManager::GetDefaultFontSize());
    EXPECT_EQ(40, ThemeManager::GetDefaultMargin());
    int top = 0, left = 0, bottom = 0, right = 0;
    view.GetMargins(top, left, bottom, right);
    // One slider sets all four margins, so a single value of 40 must come back on each side of the
    // view.
    EXPECT_EQ((std::vector<int>{40, 40, 40, 40}), (std::vector<int>{top, left, bottom, right}));
    Rect text;
    view.GetTextRect(text);
    // Wider margins leave a narrower text area. The page table must have been made for that new
    // width, or its page breaks would not fit the lines that are drawn.
    EXPECT_EQ(u32(text.width), view.GetPagination().PageWidth()) << "the page table follows the page size";

    // An emptied size field keeps the size rather than falling to the smallest.
    ASSERT_TRUE(HeadlessType(panel.SizeField(), String(u"")));
    // With no digits in the field the panel falls back on the size applied before, 20, and the
    // Apply that follows stores 20 again.
    EXPECT_EQ(20, panel.GetFontSize());
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    EXPECT_EQ(20, ThemeManager::GetDefaultFontSize());
    Exit();
}

TEST_F(ViewSettingsTest, ApplyWritesBackWhatWasNotTouchedAndShowsWhatWasStored)
{
    // Stored values the controls have no step for, and a font this machine lacks.
    StoreInt(u"ThemeManager.defaultMargin", 300);
    // These values must be stored before the program starts, so that it finds them as an earlier
    // run would have left them. 125 lies between the list entries 100 and 150, and the margin of
    // 300 lies beyond the end of the slider.
    StoreInt(u"ThemeManager.defaultLineSpacing", 125);
    StoreString(u"ThemeManager.defaultFontName", u"Corvel Missing");
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    String shownFont;
    panel.Fonts().GetSelectedText(shownFont);
    EXPECT_EQ(u"Corvel Missing", Text(shownFont)) << "the stored font is named, not left blank";

    // Nothing has been touched, so Apply must write back the stored values and not the nearest
    // ones the controls can show. Otherwise opening the window and clicking Apply would quietly
    // change 125 and 300.
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    int margin = 0, spacing = 0;
    std::u16string font;
    ASSERT_TRUE(StoredInt(u"ThemeManager.defaultMargin", margin));
    ASSERT_TRUE(StoredInt(u"ThemeManager.defaultLineSpacing", spacing));
    ASSERT_TRUE(StoredString(u"ThemeManager.defaultFontName", font));
    EXPECT_EQ(300, margin) << "not snapped to the slider's end";
    EXPECT_EQ(125, spacing) << "not snapped to a list entry";
    EXPECT_EQ(u"Corvel Missing", font);

    // What the user changes is stored, and the controls then show what was stored.
    ASSERT_TRUE(HeadlessType(panel.SizeField(), String(u"999")));
    // Moving the slider ends the special treatment of the stored 300, and choosing a spacing does
    // the same for 125. From here on the values of the controls, 40 and 150, are what gets stored.
    ASSERT_TRUE(HeadlessMoveSlider(panel.MarginSlider(), 40));
    ASSERT_TRUE(HeadlessChoose(panel.SpacingList(), 2));
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    // The typed 999 is above the largest size and is stored as kMaxFontSize, which is 144. The
    // field is then filled in again from the stored value, so window and setting agree.
    EXPECT_EQ(kMaxFontSize, ThemeManager::GetDefaultFontSize());
    String size;
    panel.SizeField().GetText(size);
    EXPECT_EQ(u"144", Text(size)) << "the size stored, not the size typed";
    EXPECT_EQ(40, ThemeManager::GetDefaultMargin());
    EXPECT_EQ(150, ThemeManager::GetDefaultLineSpacing());
    // Touched once, a value is the control's from then on.
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    EXPECT_EQ(40, ThemeManager::GetDefaultMargin());
    EXPECT_EQ(150, ThemeManager::GetDefaultLineSpacing());
    Exit();
}

TEST_F(ViewSettingsTest, CancelDiscardsEveryChange)
{
    StartWithBook();
    // The values in use are noted before the window opens, so the comparison after Cancel does not
    // depend on what the defaults happen to be.
    const bool justify = ThemeManager::GetDefaultFullJustify();
    const int size = ThemeManager::GetDefaultFontSize();
    const std::u16string theme = CurrentThemeName();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    ASSERT_TRUE(HeadlessType(panel.SizeField(), String(u"31")));
    ASSERT_TRUE(HeadlessChoose(panel.SpacingList(), 3));
    ASSERT_TRUE(HeadlessMoveSlider(panel.MarginSlider(), 200));
    ASSERT_TRUE(HeadlessClick(panel.JustifyBox()));
    // The theme list runs in ThemeManager's order, so an index from ThemeManager serves as a list
    // position. A negative index would mean that there is no such theme.
    const int other = ThemeManager::IndexOfTheme(String(u"Sky"));
    ASSERT_GE(other, 0);
    ASSERT_TRUE(HeadlessChoose(panel.ThemeList(), other));
    EXPECT_EQ(u"Sky", Text(panel.GetThemeName()));
    // Chosen again while open, the window keeps the edit and its place.
    settings.SetLocation(Point(120, 90));
    // Choosing the command while the window is open must return the same window without loading
    // the settings again. Loading them would put spacing back to position 1 and lose the unapplied
    // choice of 3.
    EXPECT_EQ(&settings, &OpenFromMenu());
    EXPECT_EQ(3, panel.SpacingList().GetSelectedIndex());
    Point at;
    settings.GetLocation(at);
    EXPECT_EQ(120, at.x);
    ASSERT_TRUE(HeadlessClick(settings.CancelButton()));
    Pump();
    EXPECT_FALSE(settings.IsVisible());
    EXPECT_EQ(size, ThemeManager::GetDefaultFontSize());
    EXPECT_EQ(justify, ThemeManager::GetDefaultFullJustify());
    EXPECT_EQ(theme, CurrentThemeName());

    // The window is the same object as before, so the panel reference taken earlier is still good.
    // Its controls must have been filled again from the settings: spacing is back at position 1
    // instead of the discarded 3, and the theme is the one in use instead of Sky.
    ThemeManagerWindow& again = OpenFromMenu();
    EXPECT_EQ(&settings, &again) << "made once, shown again";
    String shown;
    panel.SizeField().GetText(shown);
    EXPECT_EQ(std::to_string(size), Narrow(Text(shown)));
    EXPECT_EQ(1, panel.SpacingList().GetSelectedIndex());
    EXPECT_EQ(ThemeManager::GetDefaultMargin(), panel.MarginSlider().GetValue());
    EXPECT_EQ(justify, panel.JustifyBox().IsChecked());
    EXPECT_EQ(ThemeManager::IndexOfTheme(String(theme.c_str())), panel.ThemeList().GetSelectedIndex());
    Exit();
}

TEST_F(ViewSettingsTest, StoredSpacingAndMarginOutsideTheControlsAreHeldToThem)
{
    // Both values lie outside what the controls offer. Spacing 300 is shown as the last entry,
    // position 3, and margin 2 as the slider's minimum. This is about what is shown; nothing is
    // applied here.
    StoreInt(u"ThemeManager.defaultLineSpacing", 300);
    StoreInt(u"ThemeManager.defaultMargin", 2);
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    EXPECT_EQ(3, PanelOf(settings).SpacingList().GetSelectedIndex()) << "Wider, the widest entry";
    EXPECT_EQ(TextSettingsPanel::kMinimumMargin, PanelOf(settings).MarginSlider().GetValue());
    // Positions outside the list are held to its ends: -1 gives 75 like position 0, and 9 gives
    // 200 like position 3.
    const int positions[][2] = {{0, 75}, {1, 100}, {2, 150}, {3, 200}, {-1, 75}, {9, 200}};
    for (const auto& row : positions)
        EXPECT_EQ(row[1], TextSettingsPanel::SpacingForPosition(row[0])) << row[0];
    // The way back does not pick the nearest entry: 99 goes to position 0, which stands for 75,
    // although 100 is closer. Values of 200 and above go to position 3.
    const int spacings[][2] = {{50, 0}, {99, 0}, {100, 1}, {150, 2}, {200, 3}, {250, 3}, {400, 3}};
    for (const auto& row : spacings)
        EXPECT_EQ(row[1], TextSettingsPanel::PositionForSpacing(row[0])) << row[0];
    Exit();
}

TEST_F(ViewSettingsTest, AColourEditCreatesCustomFirstAndLeavesTheBuiltInTheme)
{
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    // This index holds only until the edit below. "Custom" is then put in at position 0, which
    // moves the themes behind it, so Sandstone is later looked up by name.
    const int sandstone = ThemeManager::IndexOfTheme(String(u"Sandstone"));
    ASSERT_TRUE(HeadlessChoose(panel.ThemeList(), sandstone));
    EXPECT_FALSE(panel.Editor().DeleteButton().IsEnabled()) << "built-in";
    Theme* before = ThemeManager::FindTheme(String(u"Sandstone"));
    ASSERT_NE(before, nullptr);
    const int texture = before->GetTextureIndex();
    before->Release();

    // Editing a built-in theme must leave it alone. The edit makes "Custom" from the chosen theme,
    // taking over its texture, and chooses it. No Pump is needed before the checks, as all this
    // happens during the click.
    EditTextColor(panel, 12, 34, 56);
    Theme* first = ThemeManager::GetThemeAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(u"Custom", Name(first));
    EXPECT_EQ(12, first->GetTextColor().red);
    EXPECT_EQ(texture, first->GetTextureIndex()) << "Sandstone's texture";
    first->Release();
    EXPECT_EQ(0, panel.ThemeList().GetSelectedIndex());
    EXPECT_EQ(u"Custom", Text(panel.GetThemeName()));
    EXPECT_FALSE(panel.Editor().DeleteButton().IsEnabled()) << "Custom is never deleted";
    std::unique_ptr<File> custom(ThemeFile(u"Custom"));
    ASSERT_TRUE(custom && custom->Exists());
    // A length above 0 shows that the preview record is in the file and has contents.
    EXPECT_GT(KeyedRecordFile(*custom, kThemeFileType, 0, 0).GetLength(String(u"Theme.Preview")), 0);
    Theme* sand = ThemeManager::FindTheme(String(u"Sandstone"));
    EXPECT_NE(12, sand->GetTextColor().red);
    sand->Release();
    EXPECT_NE(u"Custom", CurrentThemeName()) << "only the preview, until Apply";

    // Choosing the Other texture and cancelling its file dialog goes back.
    const int textureBefore = panel.Editor().TextureList().GetSelectedIndex();
    // The cancel must be scripted first, because choosing the Other entry opens the file dialog at
    // once. The list has already moved to Other by then and has to go back to the texture shown
    // before.
    HeadlessScriptFileDialogCancel();
    ASSERT_TRUE(HeadlessChoose(panel.Editor().TextureList(), panel.Editor().OtherPosition()));
    EXPECT_EQ(textureBefore, panel.Editor().TextureList().GetSelectedIndex());
    EXPECT_EQ(1u, OpenBooks().size());
    Exit();
}

// With "Custom" the theme in use, an edit waits for Apply: Cancel leaves the theme
// in use and its file as they were, and Apply (or OK) stores the edit.
TEST_F(ViewSettingsTest, AnEditOfTheCustomThemeInUseReachesItOnlyWhenApplied)
{
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    // The first edit creates "Custom" and Apply puts it in use with red 10. Later edits therefore
    // touch the very theme the books are drawn with, which is the case this test is about.
    EditTextColor(panel, 10, 20, 30);
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    ASSERT_EQ(u"Custom", CurrentThemeName());
    ASSERT_EQ(10, CurrentTextRed());

    EditTextColor(panel, 200, 20, 30);
    EXPECT_EQ(10, CurrentTextRed()) << "not in use before Apply";
    EXPECT_EQ(u"Custom", Text(panel.GetThemeName()));
    EXPECT_EQ(0, panel.ThemeList().GetSelectedIndex());
    EditColor(panel, 3, 1, 2, 3);
    // The background was set to 1, 2, 3, so a blue of 3 shows that the preview draws the pending
    // edit. The pointer can be null, so it is checked before use.
    const Color* shown = panel.Preview().GetBackgroundColor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(3, shown->blue) << "the preview shows the edit";
    // Chosen again in the list, "Custom" is still the edit under way.
    ASSERT_TRUE(HeadlessChoose(panel.ThemeList(), ThemeManager::IndexOfTheme(String(u"Sky"))));
    // Position 0 is "Custom". Going to Sky and back must bring up the pending red of 200, not the
    // 10 that is still in use.
    ASSERT_TRUE(HeadlessChoose(panel.ThemeList(), 0));
    EXPECT_EQ(200, EditorTextRed(panel));
    ASSERT_TRUE(HeadlessClick(settings.CancelButton()));
    Pump();
    EXPECT_EQ(10, CurrentTextRed());
    OpenFromMenu();
    EXPECT_EQ(10, EditorTextRed(panel)) << "shown again, the window has forgotten the edit";
    ASSERT_TRUE(HeadlessClick(settings.CancelButton()));
    Pump();
    Exit();

    // A restart reads the theme from its file, so red 10 here proves that the cancelled 200 was
    // not written. The window and panel of the earlier run are not used any more, and a new window
    // is fetched from the menu.
    Restart();
    EXPECT_EQ(u"Custom", CurrentThemeName());
    EXPECT_EQ(10, CurrentTextRed()) << "nor did the edit reach the theme file";
    ThemeManagerWindow& next = OpenFromMenu();
    EditTextColor(PanelOf(next), 150, 20, 30);
    EXPECT_EQ(10, CurrentTextRed());
    ASSERT_TRUE(HeadlessClick(next.OkButton()));
    Pump();
    EXPECT_EQ(150, CurrentTextRed());
    Exit();

    // The second restart checks the other half: an edit confirmed with OK is in the file, not just
    // in the running program.
    Restart();
    EXPECT_EQ(150, CurrentTextRed());
    Exit();
}

// A theme file that cannot be written is not shown as saved: an alert tells so, and
// the list holds what is on disk, as the next start will.
TEST_F(ViewSettingsTest, AThemeFileThatCannotBeWrittenIsReportedAndNotListed)
{
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    const std::u16string before = Text(panel.GetThemeName());
    // The block has to be in place before the edit, because the edit itself writes the file for
    // "Custom". The theme in the editor must then go back to the one chosen before.
    BlockThemeFileWrites(u"Custom");
    EditTextColor(panel, 12, 34, 56);
    ASSERT_FALSE(HeadlessShownAlerts().empty());
    EXPECT_EQ(u"Write Error", HeadlessShownAlerts().back().caption);
    EXPECT_EQ(Alert::kIconError, HeadlessShownAlerts().back().icon);
    EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Custom")), 0);
    // A failed write must leave neither the manager nor the visible list with an extra theme.
    // Equal counts catch an entry that was added to one and not taken out of the other.
    EXPECT_EQ(ThemeManager::GetThemeCount(), int(ListedThemes(panel).size()));
    EXPECT_EQ(before, Text(panel.GetThemeName())) << "the theme chosen before stays chosen";
    EXPECT_EQ(ThemeManager::IndexOfTheme(String(before.c_str())), panel.ThemeList().GetSelectedIndex());
    EXPECT_NE(12, EditorTextRed(panel)) << "the editor shows the chosen theme";

    // Saved under a name whose file cannot be written: the same.
    ASSERT_TRUE(HeadlessClick(panel.Editor().SaveButton()));
    ThemeSaveDialog* save = FocusedSaveDialog();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(HeadlessType(save->NameField(), String(u"Evening")));
    BlockThemeFileWrites(u"Evening");
    // Counted just before the click, so the check below proves exactly one new alert for this
    // save, apart from the one the edit has already shown.
    const std::size_t alerts = HeadlessShownAlerts().size();
    ASSERT_TRUE(HeadlessClick(save->SaveButton()));
    Pump();
    ASSERT_EQ(alerts + 1, HeadlessShownAlerts().size());
    EXPECT_EQ(u"Write Error", HeadlessShownAlerts().back().caption);
    EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Evening")), 0);
    for (const std::u16string& name : ListedThemes(panel))
        EXPECT_NE(u"Evening", name);
    EXPECT_EQ(before, Text(panel.GetThemeName()));
    Exit();

    // After a restart the themes come from the folder alone. The blocking folders are still in it
    // and must not be taken for themes.
    Restart();
    EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Custom")), 0);
    EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Evening")), 0);
    Exit();
}

TEST_F(ViewSettingsTest, AnImageChosenForTheTextureStaysInTheEditorAndNeverOpensAsABook)
{
    StartWithBook();
    // A texture that comes with the program is saved as an ordinary PNG file, which gives the
    // dialog a real image to choose without a separate test file.
    std::unique_ptr<ByteArray> png(LoadResourceBytes(kResourceTextureSky));
    ASSERT_TRUE(png && png->ByteLength() > 0);
    const u8* bytes = static_cast<const u8*>(png->Data());
    ASSERT_EQ(0, SaveBookBytes(File(String(u"C:\\Books\\tile.png")), Bytes(bytes, bytes + png->ByteLength())));
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    HeadlessScriptFileChosen(u"C:\\Books\\tile.png", 0);
    ASSERT_TRUE(HeadlessChoose(panel.Editor().TextureList(), panel.Editor().OtherPosition()));
    Pump();
    ASSERT_FALSE(HeadlessShownFileDialogs().empty());
    EXPECT_EQ(4u, HeadlessShownFileDialogs().back().filterExtensions.size());
    EXPECT_TRUE(Alerts().empty()) << "no book opened, no alert about one";
    // The number of open books is still one: the file chosen here went to the editor and did not
    // take the path of a file opened for reading.
    EXPECT_EQ(1u, OpenBooks().size());
    Theme* custom = ThemeManager::GetThemeAt(0);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(u"Custom", Name(custom));
    // The texture index now marks an image of the theme's own, and the list stays on Other. The
    // image must also be inside the theme file, since the chosen file may be moved or deleted
    // later.
    EXPECT_EQ(kTextureOwnImage, custom->GetTextureIndex());
    custom->Release();
    EXPECT_EQ(panel.Editor().OtherPosition(), panel.Editor().TextureList().GetSelectedIndex());
    std::unique_ptr<File> file(ThemeFile(u"Custom"));
    ASSERT_TRUE(file && file->Exists());
    EXPECT_GT(KeyedRecordFile(*file, kThemeFileType, 0, 0).GetLength(String(u"Theme.Texture")), 0)
        << "the image is stored in the theme file";
    Exit();
}

TEST_F(ViewSettingsTest, AnImageCutShortOrUnreadableIsRefusedWithAnAlertAndTheTextureStays)
{
    StartWithBook();
    std::unique_ptr<ByteArray> png(LoadResourceBytes(kResourceTextureSky));
    ASSERT_TRUE(png && png->ByteLength() > 64);
    const u8* bytes = static_cast<const u8*>(png->Data());
    const struct {
        const char* name;
        const char16_t* path;
        Bytes bytes;
    } cases[] = {
        // Its header whole, its rows cut: it would decode as a black page.
        {"cut short", u"C:\\Books\\cut.png", Bytes(bytes, bytes + png->ByteLength() / 2)},
        {"not an image", u"C:\\Books\\text.png", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
    };
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    // Both cases start from this texture and must return to it. The first bad file must leave
    // nothing behind that the second would find.
    const int before = panel.Editor().TextureList().GetSelectedIndex();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, SaveBookBytes(File(String(c.path)), c.bytes));
        const std::size_t alerts = HeadlessShownAlerts().size();
        HeadlessScriptFileChosen(c.path, 0);
        ASSERT_TRUE(HeadlessChoose(panel.Editor().TextureList(), panel.Editor().OtherPosition()));
        Pump();
        ASSERT_EQ(alerts + 1, HeadlessShownAlerts().size());
        // A result of 0 from find means that the message begins with this sentence; whatever
        // follows it is not checked.
        EXPECT_EQ(0u, HeadlessShownAlerts().back().message.find(u"The file could not be read."));
        EXPECT_EQ(before, panel.Editor().TextureList().GetSelectedIndex());
        EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Custom")), 0) << "no theme made of it";
    }
    Exit();
}

TEST_F(ViewSettingsTest, SaveWritesAThemeFileAndDeletingTheCurrentThemeSelectsParchment)
{
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    EditTextColor(panel, 200, 10, 20);
    // Placement 1 is the stretched one, as the theme read back below confirms. Changing it here
    // gives the saved file something besides the colour to carry over.
    ASSERT_TRUE(HeadlessChoose(panel.Editor().PlacementList(), 1));

    ASSERT_TRUE(HeadlessClick(panel.Editor().SaveButton()));
    ThemeSaveDialog* save = FocusedSaveDialog();
    ASSERT_NE(save, nullptr);
    String offered;
    save->NameField().GetText(offered);
    // The offered name is that of the chosen theme with " Copy" added. The edit above chose
    // "Custom", hence "Custom Copy".
    EXPECT_EQ(u"Custom Copy", Text(offered));
    ASSERT_TRUE(HeadlessType(save->NameField(), String(u"Evening")));
    ASSERT_TRUE(HeadlessType(save->CreatorField(), String(u"A. Reader")));
    ASSERT_TRUE(HeadlessType(save->UrlField(), String(u"https://themes.example/evening")));
    ASSERT_TRUE(HeadlessClick(save->SaveButton()));
    Pump();

    std::unique_ptr<File> file(ThemeFile(u"Evening"));
    ASSERT_TRUE(file && file->Exists());
    {
        // The inner block ends the life of this reader before Theme::FromFile opens the same file.
        // A length of 0 is accepted, so a record has to be present but may be empty.
        const KeyedRecordFile keyed(*file, kThemeFileType, 0, 0);
        for (const char16_t* key : {u"Theme.Version", u"Theme.Author", u"Theme.URL", u"Theme.TextColor",
                                    u"Theme.LinkColor", u"Theme.SelectionColor", u"Theme.BackgroundColor",
                                    u"Theme.TextureIndex", u"Theme.TexturePlacement", u"Theme.Preview"})
            EXPECT_GE(keyed.GetLength(String(key)), 0) << Narrow(key);
    }
    // Read straight from the file and not through ThemeManager, so the checks see what was written
    // and not a theme still in memory. FromFile hands over a reference, which is released below.
    Theme* read = Theme::FromFile(*file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(u"Evening", Name(read));
    EXPECT_EQ(u"A. Reader", Text(read->GetAuthor()));
    EXPECT_EQ(u"https://themes.example/evening", Text(read->GetUrl()));
    EXPECT_EQ(200, read->GetTextColor().red);
    EXPECT_EQ(kTextureStretch, read->GetTexturePlacement());
    read->Release();
    EXPECT_EQ(u"Evening", Text(panel.GetThemeName()));
    EXPECT_TRUE(panel.Editor().DeleteButton().IsEnabled());
    // The theme's address under the preview opens in the browser when clicked.
    String link;
    panel.Info().Link().GetText(link);
    EXPECT_EQ(u"https://themes.example/evening", Text(link));
    ASSERT_TRUE(ClickDrawnButton(panel.Info().Link()));
    ASSERT_EQ(1u, HeadlessSystem().shellRequests.size());
    EXPECT_EQ(u"https://themes.example/evening", HeadlessSystem().shellRequests[0]);
    String creator;
    EXPECT_TRUE(Settings::GetString(String(u"ThemeEditor.LastCreator"), creator));
    EXPECT_EQ(u"A. Reader", Text(creator)) << "offered next time";

    // Made current, then deleted: Parchment takes its place and the file goes.
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    EXPECT_EQ(u"Evening", CurrentThemeName());
    // The answer that confirms the deletion is scripted before the click, because the question is
    // asked while the click is handled.
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(panel.Editor().DeleteButton()));
    Pump();
    EXPECT_EQ(u"Delete Theme", HeadlessShownAlerts().back().caption);
    EXPECT_EQ(u"Parchment", CurrentThemeName());
    // The File object only names a path, so it can be asked again after the deletion and now finds
    // nothing.
    EXPECT_FALSE(file->Exists());
    EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Evening")), 0);
    EXPECT_EQ(u"Parchment", Text(panel.GetThemeName()));
    Exit();

    // The theme saved in one run is found again in the next.
    Restart();
    // Deletion and saving both have to last: "Evening" stays gone in the next run, while "Custom",
    // written by the first edit, is still found.
    EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Evening")), 0);
    EXPECT_GE(ThemeManager::IndexOfTheme(String(u"Custom")), 0);
    Exit();
}

// A Themes folder that takes no writes (a folder the user may not change): each
// theme change it refuses is told with the Write Error alert, and what the window
// and the list show is what the folder holds, as the next start will find it. A
// theme that cannot be deleted stays listed and in use.
TEST_F(ViewSettingsTest, AThemesFolderThatTakesNoWritesIsReportedForEveryThemeChange)
{
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    // The setup runs while writes still succeed. It leaves "Custom" on disk with red 200 and puts
    // "Evening" in use, so each refused change below has a known state to fall back to.
    EditTextColor(panel, 200, 10, 20);
    ASSERT_TRUE(HeadlessClick(panel.Editor().SaveButton()));
    ThemeSaveDialog* save = FocusedSaveDialog();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(HeadlessType(save->NameField(), String(u"Evening")));
    ASSERT_TRUE(HeadlessClick(save->SaveButton()));
    Pump();
    ASSERT_TRUE(HeadlessClick(settings.ApplyButton()));
    Pump();
    ASSERT_EQ(u"Evening", CurrentThemeName());
    std::unique_ptr<File> evening(ThemeFile(u"Evening"));
    ASSERT_TRUE(evening && evening->Exists());

    std::unique_ptr<File> folder(GetDataFolder(kDataFolderThemes));
    ASSERT_TRUE(folder);
    String themes;
    folder->GetPath(themes);
    SetHeadlessWriteFault(themes, HeadlessWriteFault::ReadOnly);
    // The fault is set for the whole process, so it has to be lifted however the test ends,
    // including an ASSERT that returns early. The destructor takes care of that. Until then the
    // fault also covers the restart at the end.
    struct LiftFault {
        ~LiftFault() { SetHeadlessWriteFault(String(), HeadlessWriteFault::None); }
    } lift;

    // An edit, which would rewrite "Custom": the editor then shows Custom as its
    // file still has it.
    std::size_t alerts = HeadlessShownAlerts().size();
    EditTextColor(panel, 12, 34, 56);
    ASSERT_EQ(alerts + 1, HeadlessShownAlerts().size());
    EXPECT_EQ(u"Write Error", HeadlessShownAlerts().back().caption);
    EXPECT_EQ(200, EditorTextRed(panel));

    // Deleting the theme in use: asked, then told; it stays, in use and listed.
    ASSERT_TRUE(HeadlessChoose(panel.ThemeList(), ThemeManager::IndexOfTheme(String(u"Evening"))));
    ASSERT_EQ(u"Evening", Text(panel.GetThemeName()));
    alerts = HeadlessShownAlerts().size();
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(panel.Editor().DeleteButton()));
    Pump();
    // Two alerts are expected from one click: the question whether to delete, at index alerts, and
    // after it the report that the deletion failed.
    ASSERT_EQ(alerts + 2, HeadlessShownAlerts().size());
    EXPECT_EQ(u"Delete Theme", HeadlessShownAlerts()[alerts].caption);
    EXPECT_EQ(u"Write Error", HeadlessShownAlerts().back().caption);
    EXPECT_EQ(Alert::kIconError, HeadlessShownAlerts().back().icon);
    EXPECT_TRUE(evening->Exists());
    EXPECT_GE(ThemeManager::IndexOfTheme(String(u"Evening")), 0);
    EXPECT_EQ(u"Evening", CurrentThemeName());
    EXPECT_EQ(u"Evening", Text(panel.GetThemeName()));
    EXPECT_EQ(ThemeManager::IndexOfTheme(String(u"Evening")), panel.ThemeList().GetSelectedIndex());
    EXPECT_TRUE(panel.Editor().DeleteButton().IsEnabled());
    Exit();

    // The folder still refuses writes during this restart. "Evening" must be found and be in use
    // all the same, as starting needs only to read it.
    Restart();
    EXPECT_EQ(u"Evening", CurrentThemeName());
    Exit();
}

TEST_F(ViewSettingsTest, SaveRefusesNamesThatWouldBePathsAndProtectsBuiltInThemes)
{
    StartWithBook();
    ThemeManagerWindow& settings = OpenFromMenu();
    TextSettingsPanel& panel = PanelOf(settings);
    ASSERT_TRUE(HeadlessClick(panel.Editor().SaveButton()));
    ThemeSaveDialog* save = FocusedSaveDialog();
    ASSERT_NE(save, nullptr);
    const char16_t* refused[] = {u"",     u".",     u"..",  u"..\\..\\evil", u"a/b", u"a\\b", u"C:evil",
                                 u"CON",  u"nul",   u"Lpt1", u"COM9",        u"a*b", u"a?b",  u"a|b",
                                 u"a\"b", u"a<b>c",
                                 // blanks only; a device with any extension, which Windows
                                 // opens as the device all the same
                                 u"   ", u"NUL.a", u"con.txt", u"Com1.zth", u"aux.a.b", u"nul .x"};
    // These names are refused while they are typed: the Save button goes off and no alert is
    // needed. The ordinary name after the loop shows that the button comes on again and was not
    // simply left disabled.
    for (const char16_t* name : refused) {
        ASSERT_TRUE(HeadlessType(save->NameField(), String(name)));
        EXPECT_FALSE(save->SaveButton().IsEnabled()) << Narrow(name);
    }
    ASSERT_TRUE(HeadlessType(save->NameField(), String(u"Night Reading")));
    EXPECT_TRUE(save->SaveButton().IsEnabled());

    // A built-in name in another letter case is the built-in theme: refused, and
    // the dialog comes back with the name.
    ASSERT_TRUE(HeadlessType(save->NameField(), String(u"sandstone")));
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(save->SaveButton()));
    Pump();
    EXPECT_EQ(u"Save Theme", HeadlessShownAlerts().back().caption);
    // The dialog is looked up again through the focus after the refusal, and the earlier pointer
    // is not used any further, since the dialog that comes back need not be the same object.
    ThemeSaveDialog* again = FocusedSaveDialog();
    ASSERT_NE(again, nullptr);
    String name;
    again->NameField().GetText(name);
    EXPECT_EQ(u"sandstone", Text(name));
    // "Custom" is the theme every edit rewrites, in any letter case, also while no
    // edit has made it yet.
    for (const char16_t* custom : {u"custom", u"CUSTOM", u"Custom"}) {
        SCOPED_TRACE(Narrow(custom));
        ASSERT_TRUE(HeadlessType(again->NameField(), String(custom)));
        const std::size_t alerts = HeadlessShownAlerts().size();
        HeadlessScriptAlertAnswer(1);
        ASSERT_TRUE(HeadlessClick(again->SaveButton()));
        Pump();
        ASSERT_EQ(alerts + 1, HeadlessShownAlerts().size());
        EXPECT_EQ(0u, HeadlessShownAlerts().back().message.find(u"Cannot overwrite theme."));
        EXPECT_LT(ThemeManager::IndexOfTheme(String(u"Custom")), 0);
        EXPECT_FALSE(ThemeFile(custom)->Exists());
        again = FocusedSaveDialog();
        ASSERT_NE(again, nullptr);
        again->NameField().GetText(name);
        EXPECT_EQ(custom, Text(name));
    }
    // Blanks around a name are not part of it: no entry that looks empty, or like
    // another theme's.
    ASSERT_TRUE(HeadlessType(again->NameField(), String(u"  Mine ")));
    // The name typed with two blanks before and one after it is stored as "Mine". List, editor and
    // file name must all use the trimmed form.
    ASSERT_TRUE(HeadlessClick(again->SaveButton()));
    Pump();
    ASSERT_GE(ThemeManager::IndexOfTheme(String(u"Mine")), 0);
    EXPECT_EQ(u"Mine", Text(panel.GetThemeName()));
    EXPECT_TRUE(ThemeFile(u"Mine")->Exists());

    // An address that is not a web one is shown but never handed to the shell.
    ASSERT_TRUE(HeadlessClick(panel.Editor().SaveButton()));
    ThemeSaveDialog* local = FocusedSaveDialog();
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(HeadlessType(local->NameField(), String(u"Local")));
    ASSERT_TRUE(HeadlessType(local->UrlField(), String(u"C:\\Windows\\notepad.exe")));
    ASSERT_TRUE(HeadlessClick(local->SaveButton()));
    Pump();
    ASSERT_EQ(u"Local", Text(panel.GetThemeName()));
    ASSERT_TRUE(ClickDrawnButton(panel.Info().Link()));
    // The click itself is handled, and the address is shown as it was typed, but no request may
    // reach the shell. The list is empty because no web address has been clicked in this test.
    EXPECT_TRUE(HeadlessSystem().shellRequests.empty());

    // Over a user theme in another case: asked first, then one theme and one file.
    EditTextColor(panel, 1, 2, 3);
    // The edit has just made "Custom" with red 1 and chosen it. Saving that as "MINE" must replace
    // the existing "Mine", and the red of 1 later shows that the contents were replaced along with
    // the name.
    ASSERT_TRUE(HeadlessClick(panel.Editor().SaveButton()));
    ThemeSaveDialog* over = FocusedSaveDialog();
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(HeadlessType(over->NameField(), String(u"MINE")));
    HeadlessScriptAlertAnswer(1);
    ASSERT_TRUE(HeadlessClick(over->SaveButton()));
    Pump();
    const int count = ThemeManager::GetThemeCount();
    int mines = 0;
    for (int i = 0; i < count; ++i) {
        Theme* theme = ThemeManager::GetThemeAt(i);
        // The comparison ignores letter case, so "Mine" and "MINE" would both be counted. A count
        // of 1 means the old spelling is gone, and the name check shows that the new one took its
        // place.
        if (theme && theme->GetName().Compare(String(u"mine"), false) == 0) {
            ++mines;
            EXPECT_EQ(u"MINE", Name(theme));
            EXPECT_EQ(1, theme->GetTextColor().red);
        }
        if (theme)
            theme->Release();
    }
    EXPECT_EQ(1, mines);
    std::unique_ptr<File> renamed(ThemeFile(u"MINE"));
    EXPECT_TRUE(renamed->Exists());
    Exit();

    // One file is left: the next run lists one such theme.
    Restart();
    // Counted again from what the folder holds. If the file of the old spelling had been left
    // beside the new one, this run would list two themes.
    mines = 0;
    for (int i = 0; i < ThemeManager::GetThemeCount(); ++i) {
        Theme* theme = ThemeManager::GetThemeAt(i);
        mines += theme && theme->GetName().Compare(String(u"mine"), false) == 0 ? 1 : 0;
        if (theme)
            theme->Release();
    }
    EXPECT_EQ(1, mines);
    Exit();
}

}  // namespace
