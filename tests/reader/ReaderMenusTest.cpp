/*
 * Runs the reader's menus through the headless menu peer and compares what a user would see and
 * trigger with fixed expectations. The three fixture tests share one path: write a book, start
 * reading it, take the first window, cast its menu bar's peer to the headless type, and finish
 * with Exit(). One compares a text dump of the whole menu tree, one the enabled and checked flags,
 * and one sends shortcuts and looks at their effects. The last test needs no running program, as
 * it reads the menu table directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/Event.h"
#include "framework/ui/MenuBar.h"
#include "platform/headless/HeadlessMenuPeers.h"
#include "reader/ReaderCommands.h"
#include "reader/ReaderMenus.h"
#include "reader/ReaderWindow.h"
#include "tests/reader/ReaderAppHarness.h"

namespace {

using ReaderMenusTest = ReaderAppHarness;

// One line per item as a user reads the menus: the text shown (label, then a tab
// and the shortcut) and the command, indented by depth; "-" for a separator.
void Dump(const HeadlessMenuItem& item, int depth, std::string& out)
{
    // Two spaces for each level: an entry of a submenu has depth 2 and starts with four spaces, as
    // "First" does under Open Recent.
    std::string indent(size_t(depth) * 2, ' ');
    // A separator ends here, so its line carries neither text nor a command number.
    if (item.separator) {
        out += indent + "-\n";
        return;
    }
    std::string text = Narrow(item.text);
    for (char& c : text) {
        // The tab becomes a bar so that it can be seen in the expected text: "Open...", a tab and
        // "Ctrl+O" with command 126 at depth 1 give "  Open...|Ctrl+O =126".
        if (c == '\t')
            c = '|';
    }
    out += indent + text + " =" + std::to_string(item.commandId) + "\n";
    // Children follow their parent's line in menu order, so the dump reads from top to bottom like
    // the opened menus.
    for (const std::unique_ptr<HeadlessMenuItem>& child : item.items)
        Dump(*child, depth + 1, out);
}

TEST_F(ReaderMenusTest, TheMenuBarHoldsEveryCommandWithItsLabelAndShortcut)
{
    // The title matters as well as the path: "First" is the label expected under Open Recent
    // below.
    WriteTestBook(u"C:\\Books\\First.zdb", "First");
    StartReading({u"C:\\Books\\First.zdb"});
    Window* window = program.App()->Windows()->First();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetMenuBar(), nullptr);
    HeadlessMenuBarPeer* bar = static_cast<HeadlessMenuBarPeer*>(window->GetMenuBar()->Peer());
    EXPECT_TRUE(bar->IsInstalled());
    std::string dump;
    for (const std::unique_ptr<HeadlessMenuItem>& menu : bar->Menus())
        Dump(*menu, 0, dump);
    // One comparison of the whole text pins order, nesting, labels, shortcuts and command numbers
    // together. Adding, moving or renumbering an item therefore means changing this text too.
    EXPECT_EQ(dump,
              "File =5\n"
              "  Open...|Ctrl+O =126\n"
              "  Open Recent =16\n"
              "    First =17\n"
              "    -\n"
              "    Clear Menu =27\n"
              "  Close =11\n"
              "  -\n"
              "  Export Notes... =135\n"
              "  -\n"
              "  Exit =28\n"
              "Edit =6\n"
              "  Undo|Ctrl+Z =54\n"
              "  -\n"
              "  Cut|Ctrl+X =56\n"
              "  Copy|Ctrl+C =57\n"
              "  Paste|Ctrl+V =58\n"
              "  Delete|Del =59\n"
              "  -\n"
              "  Select All|Ctrl+A =60\n"
              "  -\n"
              "  Preferences...|Ctrl+G =61\n"
              "View =118\n"
              "  Book Info...|Ctrl+I =136\n"
              "  Full Screen|F11 =137\n"
              "  -\n"
              "  Two Pages|F2 =138\n"
              "  Highlighter Pens =142\n"
              "    Pen Colors|Ctrl+Shift+P =143\n"
              "    -\n"
              "    Pen 1|Ctrl+Shift+1 =144\n"
              "    Pen 2|Ctrl+Shift+2 =145\n"
              "    Pen 3|Ctrl+Shift+3 =146\n"
              "    Pen 4|Ctrl+Shift+4 =147\n"
              "  View Settings|Ctrl+S =141\n"
              "Navigate =119\n"
              "  Find...|Ctrl+F =148\n"
              "  Find Next|F3 =150\n"
              "  -\n"
              "  Bookmarks...|Ctrl+M =152\n"
              "  Add Bookmark|Ctrl+B =153\n"
              "  -\n"
              "  Notes...|Ctrl+T =158\n"
              "  Add Note...|Ctrl+N =159\n"
              "  -\n"
              "  Go To Page...|Ctrl+J =117\n"
              "  Go To Chapter...|Ctrl+D =161\n"
              "  Go To First Page|Ctrl+1 =162\n"
              "  Go To Last Page|Ctrl+E =163\n"
              "  -\n"
              "  Start Auto Scroll|Ctrl+L =168\n"
              "  Auto Scroll Settings... =167\n"
              "  -\n"
              "  Back|Alt+Left Arrow =166\n"
              "Help =7\n"
              "  About Orra Reader =8\n"
              "  -\n"
              "  Using Orra Reader =180\n"
              "  Orra Reader Help... =178\n"
              "  Get Books... =179\n");
    Exit();
}

TEST_F(ReaderMenusTest, TheApplicationsCommandsAreEnabledWhereverTheMenuOpens)
{
    WriteTestBook(u"C:\\Books\\First.zdb", "First");
    StartReading({u"C:\\Books\\First.zdb"});
    Window* window = program.App()->Windows()->First();
    HeadlessMenuBarPeer* bar = static_cast<HeadlessMenuBarPeer*>(window->GetMenuBar()->Peer());
    // Has to come before the flags are read, because the test opens no menu itself.
    bar->UpdateAll();
    const int enabled[] = {CmdOpen, CmdClose, CmdExit, CmdPreferences, CmdTwoPages, CmdPenColors, CmdPen1,
                           CmdPen2, CmdPen3, CmdPen4, CmdViewSettings, CmdAutoScrollSettings, CmdAbout,
                           CmdIntroduction, CmdHelp, CmdGetBooks};
    for (int id : enabled) {
        // Puts the command number into a failure message; without it, a failure would not tell
        // which of the listed commands it concerns.
        SCOPED_TRACE(id);
        const HeadlessMenuItem* item = bar->Find(id);
        // An assertion rather than an expectation, since the next line dereferences the item.
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->enabled);
    }
    // Copy belongs to a focused text control: nothing here enables it.
    EXPECT_FALSE(bar->Find(CmdCopy)->enabled);
    // Pen 1 is the one checked at the start and Pen 3 is not, so the shortcut test can choose Pen
    // 3 and see a real change.
    EXPECT_TRUE(bar->Find(CmdPen1)->checked);
    EXPECT_FALSE(bar->Find(CmdPen3)->checked);
    Exit();
}

TEST_F(ReaderMenusTest, ShortcutsRunTheirCommandsWithoutOpeningAMenu)
{
    WriteTestBook(u"C:\\Books\\First.zdb", "First");
    StartReading({u"C:\\Books\\First.zdb"});
    Window* window = program.App()->Windows()->First();
    HeadlessMenuBarPeer* bar = static_cast<HeadlessMenuBarPeer*>(window->GetMenuBar()->Peer());
    // Ctrl+Shift+3 with the pens submenu never opened.
    EXPECT_TRUE(bar->PressShortcut(HeadlessShortcutCombination('3', kMenuCtrl | kMenuShift)));
    // The event carries the answer back: the application fills in its checked field while handling
    // the update, and 1 means checked.
    CommandEvent pen3(CmdPen3);
    program.App()->HandleEvent(EventUpdateCommand, &pen3);
    EXPECT_EQ(pen3.checked, 1);
    // F2 switches Two Pages on.
    EXPECT_TRUE(bar->PressShortcut(HeadlessShortcutCombination(0x71, 0)));
    // Starts as false, so a true value below can only have come from the stored setting.
    bool twoPages = false;
    Settings::GetBool(String(u"TwoPages"), twoPages);
    EXPECT_TRUE(twoPages);
    // Ctrl+O brings the Open dialog up, cancelled here.
    HeadlessScriptFileDialogCancel();
    // The cancel has to be scripted before the key is pressed, because the dialog comes up and is
    // answered within this call.
    EXPECT_TRUE(bar->PressShortcut(HeadlessShortcutCombination('O', kMenuCtrl)));
    // Stops the test if no dialog was shown, as the next line reads the first entry.
    ASSERT_EQ(HeadlessShownFileDialogs().size(), 1u);
    EXPECT_EQ(HeadlessShownFileDialogs()[0].filterExtensions, (std::vector<std::u16string>{u".zdb", u".zrc"}));
    Exit();
}

TEST(ReaderMenuTableTest, EveryItemHasALabelAndNoCommandOrShortcutIsListedTwice)
{
    int count = 0;
    const ReaderMenuRow* rows = ReaderMenuTable(&count);
    std::vector<int> commands;
    std::vector<int> shortcuts;
    for (int i = 0; i < count; ++i) {
        const ReaderMenuRow& row = rows[i];
        // Rows of other kinds are passed over; only items, menus and submenus must have a label
        // and a command of their own.
        if (row.kind != ReaderMenuRow::kItem && row.kind != ReaderMenuRow::kMenu && row.kind != ReaderMenuRow::kSubmenu)
            continue;
        SCOPED_TRACE(row.commandId);
        EXPECT_NE(row.descriptor.stringId, 0u);
        // Counted before the row's own command is added, so a first appearance gives 0 and a
        // repeat gives 1.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), row.commandId), 0);
        commands.push_back(row.commandId);
        // A zero key means the row has no shortcut. Such rows stay out of the list, where they
        // would otherwise clash with one another.
        if (row.descriptor.key) {
            // Key and modifiers are compared as one number, so Ctrl+1 for the first page and
            // Ctrl+Shift+1 for Pen 1 do not count as duplicates.
            int shortcut = HeadlessShortcutCombination(row.descriptor.key, row.descriptor.modifiers);
            EXPECT_EQ(std::count(shortcuts.begin(), shortcuts.end(), shortcut), 0);
            shortcuts.push_back(shortcut);
        }
    }
    // Keeps the test from passing on an empty table, for which the loop above would check nothing.
    EXPECT_NE(std::find(commands.begin(), commands.end(), CmdOpen), commands.end());
}

}  // namespace
