// The menu models on the platform's menu peers: natively the headless peers, under
// Wine the Win32 ones, read back and played through MenuTestPlatform.h.

#include <gtest/gtest.h>

#include <string>

#include "foundation/File.h"
#include "framework/MruList.h"
#include "framework/ui/FrameworkCommands.h"
#include "framework/ui/MenuBar.h"
#include "framework/ui/Panel.h"
#include "framework/ui/PopupMenu.h"
#include "tests/framework/ui/MenuTestPlatform.h"
#include "tests/framework/ui/UiTestCommon.h"

namespace {

// A running application whose menus the platform side reads and plays.
class MenuTest : public AppTest {
protected:
    // The base fixture is set up first and torn down last, so the platform side has a running
    // application around it the whole time.
    void SetUp() override
    {
        AppTest::SetUp();
        MenuPlatformSetUp();
    }
    void TearDown() override
    {
        MenuPlatformTearDown();
        // The recent files are reached through static calls and outlive a window, so entries left
        // by one test would show up in the Open Recent submenu of the next.
        MruList::Clear();
        AppTest::TearDown();
    }
};

// English labels of the UI string table, ones that mark no access key (a menu
// shows its label as it stands).
constexpr u32 kTextOpen = 2;
constexpr u32 kTextSaveAs = 4;
constexpr u32 kTextChapter = 31;
constexpr u32 kTextClose = 10;
constexpr u32 kTextWord = 52;
constexpr u32 kTextPage = 30;

// Virtual keys.
constexpr u8 kKeyEnter = 0x0D;
// Letters need no constants: the virtual key of a letter is the code of its capital, so the
// descriptors below simply write 'O' or 'S'.
constexpr u8 kKeyLeft = 0x25;
constexpr u8 kKeyDelete = 0x2E;
constexpr u8 kKeySubtract = 0x6D;
constexpr u8 kKeyF3 = 0x72;
constexpr u8 kKeyF11 = 0x7A;

constexpr int kCmdMenuFile = 3;
// Item ids count up from here. The ten rows of the first test take 120 to 129.
constexpr int kCmdFirstItem = 120;

const WindowDescription kReader = MakeDescription("Reader", kWindowMain, true);

// Widens char by char, which is right for ASCII only: UTF-8 sequences would not be decoded.
std::u16string Wide(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Each row pairs a descriptor with the whole text its item must show: the label, a tab, then
// modifiers and key name joined by plus signs.
TEST_F(MenuTest, DescriptorRowsBecomeItemsWithTheirShortcuts)
{
    struct Row {
        MenuDescriptor descriptor;
        const char* shown;
    };
    // Two rows are edge cases. The subtract key is itself named "-", which gives "Ctrl+-", and the
    // last row has a modifier without a key, so neither a tab nor "Ctrl" may follow its label.
    const Row rows[] = {
        {{kTextOpen, 0, 'O', kMenuCtrl}, "Open\tCtrl+O"},
        {{kTextSaveAs, 0, 'P', kMenuCtrl | kMenuShift}, "Save As\tCtrl+Shift+P"},
        {{kTextWord, 0, kKeyF3, 0}, "Word\tF3"},
        {{kTextWord, 0, kKeyF3, kMenuShift}, "Word\tShift+F3"},
        {{kTextPage, 0, kKeyEnter, kMenuAlt}, "Page\tAlt+Enter"},
        {{kTextChapter, 0, kKeyDelete, 0}, "Chapter\tDel"},
        {{kTextClose, 0, kKeyLeft, kMenuCtrl}, "Close\tCtrl+Left Arrow"},
        {{kTextClose, 0, kKeySubtract, kMenuCtrl}, "Close\tCtrl+-"},
        {{kTextClose, 0, kKeyF11, 0}, "Close\tF11"},
        {{kTextClose, 0, 0, kMenuCtrl}, "Close"},
    };
    Window* window = new Window(kReader);
    MenuBar* bar = new MenuBar(window);
    // The tests hand the bar to the window and from then on delete the window alone.
    window->SetMenuBar(bar);
    MenuDescriptor file = {kTextOpen, 0, 0, 0};
    MenuHandle menu = bar->AddSubmenu(kMenuBarRoot, file, kCmdMenuFile);
    int id = kCmdFirstItem;
    // A plain item is answered with kMenuBarRoot. Another handle would mean that a submenu was
    // made, as for Open Recent further down.
    for (const Row& row : rows)
        EXPECT_EQ(bar->AddItem(menu, row.descriptor, id++), kMenuBarRoot);
    bar->AddSeparator(menu);
    bar->Install();

    const std::vector<ShownMenuItem> menus = ShownMenus(*window);
    // At least one menu, not exactly one: Install adds a Help menu to a bar that has none.
    ASSERT_GE(menus.size(), 1u);
    const ShownMenuItem& shown = menus[0];
    // Ten rows and the separator make eleven entries. The count is asserted because the loop
    // indexes the items by row.
    ASSERT_EQ(shown.items.size(), std::size(rows) + 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].shown);
        EXPECT_EQ(shown.items[i].text, Wide(rows[i].shown));
        // Ids follow the order of adding, so the fourth row (i = 3) must carry 123. An item out of
        // place fails here even if its text is right.
        EXPECT_EQ(shown.items[i].commandId, kCmdFirstItem + int(i));
    }
    EXPECT_TRUE(shown.items.back().separator);
    delete window;
}

// Install puts About at the top of the Help menu, set off by a separator when the program has
// items of its own there. Without a Help menu it makes one at the end of the bar.
TEST_F(MenuTest, HelpMenuBeginsWithAboutTheApplication)
{
    struct Case {
        const char* name;
        bool ownHelp;
    };
    const Case cases[] = {{"the program's own Help menu", true}, {"no Help menu of its own", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window* window = new Window(kReader);
        MenuBar* bar = new MenuBar(window);
        window->SetMenuBar(bar);
        MenuDescriptor title = {kTextOpen, 0, 0, 0};
        bar->AddSubmenu(kMenuBarRoot, title, kCmdMenuFile);
        if (c.ownHelp) {
            MenuDescriptor help = {kTextWord, 0, 0, 0};
            // The command id makes this the Help menu, not its title, which reads "Word" here.
            MenuHandle menu = bar->AddSubmenu(kMenuBarRoot, help, CmdMenuHelp);
            MenuDescriptor item = {kTextPage, 0, 0, 0};
            bar->AddItem(menu, item, kCmdFirstItem);
        }
        bar->Install();

        const std::vector<ShownMenuItem> menus = ShownMenus(*window);
        const ShownMenuItem* help = FindShown(menus, CmdMenuHelp);
        ASSERT_NE(help, nullptr);
        // FindShown returns a pointer into the vector, so equal addresses prove that Help is the
        // last top-level menu and not an item nested in another one.
        EXPECT_EQ(&menus.back(), help);
        ASSERT_GE(help->items.size(), 1u);
        EXPECT_EQ(help->items[0].commandId, CmdAbout);
        EXPECT_EQ(help->items[0].text, u"About Orra Reader");
        if (c.ownHelp) {
            // The program's item was added first but ends up third, behind About and the
            // separator.
            ASSERT_EQ(help->items.size(), 3u);
            EXPECT_TRUE(help->items[1].separator);
            EXPECT_EQ(help->items[2].commandId, kCmdFirstItem);
        } else {
            EXPECT_EQ(help->text, u"Help");
            EXPECT_EQ(help->items.size(), 1u) << "the Help menu made at Install holds the About item alone";
        }
        delete window;
    }
}

// Command 130 has a handler and 131 has none. The test follows both from the refresh to what the
// menu shows, and then to what a click, a shortcut and a direct call do.
TEST_F(MenuTest, UnansweredItemsAreGreyedAndCannotRun)
{
    Window* window = new Window(kReader);
    MenuBar* bar = new MenuBar(window);
    window->SetMenuBar(bar);
    MenuDescriptor title = {kTextOpen, 0, 0, 0};
    MenuHandle menu = bar->AddSubmenu(kMenuBarRoot, title, kCmdMenuFile);
    MenuDescriptor answered = {kTextWord, 0, 'F', kMenuCtrl};
    MenuDescriptor unanswered = {kTextSaveAs, 0, 'S', kMenuCtrl};
    bar->AddItem(menu, answered, 130);
    bar->AddItem(menu, unanswered, 131);
    bar->Install();
    CommandAnswer* find = new CommandAnswer(130, true, true);
    window->AddHandler(find, true);
    window->AddHandler(new FunctionHandler([](EventType type, Event* payload) {
                           CommandEvent* command = AsCommandEvent(payload);
                           if (type != EventUpdateCommand || !command || command->id != 130)
                               return false;
                           // The label is set without claiming the command: returning false leaves
                           // it to `find` to enable and check the item.
                           command->SetLabelText(String(u"Find Again"));
                           return false;
                       }),
                       true);

    window->HandleEvent(EventRefreshCommands, nullptr);
    const std::vector<ShownMenuItem> menus = ShownMenus(*window);
    ASSERT_NE(FindShown(menus, 130), nullptr);
    ASSERT_NE(FindShown(menus, 131), nullptr);
    EXPECT_TRUE(FindShown(menus, 130)->enabled);
    EXPECT_TRUE(FindShown(menus, 130)->checked);
    EXPECT_EQ(FindShown(menus, 130)->text, u"Find Again\tCtrl+F") << "a handler's label keeps the shortcut";
    EXPECT_FALSE(FindShown(menus, 131)->enabled);

    EXPECT_TRUE(ChooseMenuItem(*window, 130));
    EXPECT_FALSE(ChooseMenuItem(*window, 131)) << "a greyed item cannot be chosen";
    // The shortcut counts as pressed although its item is greyed, because the key has an entry and
    // sends the command. The refusal comes later, when the window finds nobody to enable it.
    EXPECT_TRUE(PressMenuShortcut(*window, 'S', kMenuCtrl));
    EXPECT_FALSE(window->FireAction(131)) << "a command nobody enables does not run";
    // The one run is the click on 130. The state query of the refresh does not count as a run.
    EXPECT_EQ(find->runs, 1);
    delete window;
}

// Both commands have a handler, so the run counts can differ only through the moment at which each
// item was added.
TEST_F(MenuTest, ShortcutsWorkFromInstallOnAndOnlyForItemsAddedBefore)
{
    Window* window = new Window(kReader);
    MenuBar* bar = new MenuBar(window);
    window->SetMenuBar(bar);
    CommandAnswer* early = new CommandAnswer(140, true);
    CommandAnswer* late = new CommandAnswer(141, true);
    window->AddHandler(early, true);
    window->AddHandler(late, true);
    MenuDescriptor title = {kTextOpen, 0, 0, 0};
    MenuHandle menu = bar->AddSubmenu(kMenuBarRoot, title, kCmdMenuFile);
    MenuDescriptor before = {kTextWord, 0, 'G', kMenuCtrl};
    bar->AddItem(menu, before, 140);
    // Item and handler are both in place, but the bar takes no keys before Install.
    EXPECT_FALSE(PressMenuShortcut(*window, 'G', kMenuCtrl));
    bar->Install();
    MenuDescriptor after = {kTextSaveAs, 0, 'H', kMenuCtrl};
    // This item joins the menu after Install, so its key gets no entry and Ctrl+H below finds
    // nothing.
    bar->AddItem(menu, after, 141);
    EXPECT_TRUE(PressMenuShortcut(*window, 'G', kMenuCtrl));
    EXPECT_FALSE(PressMenuShortcut(*window, 'H', kMenuCtrl));
    EXPECT_FALSE(PressMenuShortcut(*window, 'G', 0)) << "G without Ctrl is another key";
    EXPECT_EQ(early->runs, 1);
    EXPECT_EQ(late->runs, 0);
    delete window;
}

// The command id CmdMenuOpenRecent is what turns the added item into a submenu. The test looks at
// it twice, with an empty list and with two files.
TEST_F(MenuTest, OpenRecentIsASubmenuFilledFromTheRecentFiles)
{
    Window* window = new Window(kReader);
    MenuBar* bar = new MenuBar(window);
    window->SetMenuBar(bar);
    MenuDescriptor title = {kTextOpen, 0, 0, 0};
    MenuHandle menu = bar->AddSubmenu(kMenuBarRoot, title, kCmdMenuFile);
    MenuDescriptor recent = {kTextOpen, 0, 0, 0};
    EXPECT_NE(bar->AddItem(menu, recent, CmdMenuOpenRecent), kMenuBarRoot) << "asked for an item, made a submenu";
    bar->Install();

    // UpdateStates fills the submenu from the list as it is at that moment, so it is called again
    // once files are added.
    bar->UpdateStates();
    std::vector<ShownMenuItem> menus = ShownMenus(*window);
    ASSERT_NE(FindShown(menus, CmdMenuOpenRecent), nullptr);
    EXPECT_FALSE(FindShown(menus, CmdMenuOpenRecent)->enabled);
    EXPECT_TRUE(FindShown(menus, CmdMenuOpenRecent)->items.empty());

    // The list takes the files as they are named; they need not exist.
    String one(u"One");
    String two(u"Two");
    MruList::Add(&one, File(String(u"C:\\Books\\one.zdb")));
    MruList::Add(&two, File(String(u"C:\\Books\\two.zdb")));
    bar->UpdateStates();
    // Assigning to `menus` destroys the items read before, so pointers from the earlier lookups
    // are void and the submenu is looked up again.
    menus = ShownMenus(*window);
    const ShownMenuItem* open = FindShown(menus, CmdMenuOpenRecent);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->enabled);
    // Two files, the separator and "Clear Menu" make four. The newest file leads, so "Two", added
    // last, is at index 0.
    ASSERT_EQ(open->items.size(), 4u);
    EXPECT_EQ(open->items[0].text, u"Two");
    EXPECT_EQ(open->items[0].commandId, CmdOpenRecent1);
    // The ids go by position in the list: the newest file has CmdOpenRecent1 and the one before it
    // the next id.
    EXPECT_EQ(open->items[1].commandId, CmdOpenRecent1 + 1);
    EXPECT_TRUE(open->items[2].separator);
    EXPECT_EQ(open->items[3].text, u"Clear Menu");
    EXPECT_EQ(open->items[3].commandId, CmdClearRecent);
    delete window;
    MruList::Clear();
}

TEST_F(MenuTest, PopupMenusAreFlatShowNoShortcutsAndRunTheChoice)
{
    // A view in a shown window, as the reader's are.
    Window* window = new Window(kReader);
    window->SetBounds(Rect(40, 40, 300, 200));
    window->SetVisible(true);
    Panel* view = new Panel(0, window);
    window->Add(view, nullptr);
    view->SetBounds(Rect(0, 0, 300, 200));
    // The handler answers for 150 only, so item 151 finds nobody and is shown greyed.
    CommandAnswer* copy = new CommandAnswer(150, true);
    view->AddHandler(copy, true);
    PopupMenu menu;
    MenuDescriptor withKey = {kTextWord, 0, 'C', kMenuCtrl};
    MenuDescriptor other = {kTextChapter, 0, 0, 0};
    menu.AddItemFromTable(nullptr, withKey, 150);
    menu.AddSeparator(nullptr);
    menu.AddItemFromTable(reinterpret_cast<MenuHandle>(&menu), other, 151);

    // Choices are queued before the menus open, since the test itself waits inside ShowPopupMenu
    // while one is open. They are used in order: 151 for the first menu, 150 for the second.
    ScriptPopupChoice(151);
    ScriptPopupChoice(150);
    view->ShowPopupMenu(menu, 5, 5);
    view->ShowPopupMenu(menu, 5, 5);

    const auto shown = ShownPopups();
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(shown[0].size(), 3u);
    EXPECT_EQ(shown[0][0].label, u"Word") << "no shortcut in a popup menu";
    EXPECT_TRUE(shown[0][0].enabled);
    EXPECT_TRUE(shown[0][1].separator);
    EXPECT_EQ(shown[0][2].label, u"Chapter") << "an item under a submenu handle lands at the end";
    EXPECT_FALSE(shown[0][2].enabled);
    EXPECT_EQ(copy->runs, 1) << "the greyed choice ran nothing, the enabled one ran once";
    delete window;
}

}  // namespace
