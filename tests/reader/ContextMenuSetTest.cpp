/*
 * Checks the reader's context menus in two stages: first the items built for each kind, then the
 * whole path from preparing a menu to its command reaching the view. The prepare calls set the
 * kind and the selection or note that ContextMenuSet remembers, and Show puts up the menu for that
 * state. The headless peers record what was shown and supply the scripted choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/PopupMenu.h"
#include "platform/headless/HeadlessMenuPeers.h"
#include "reader/ContextMenuSet.h"
#include "reader/ReaderCommands.h"
#include "tests/framework/ui/UiTestSupport.h"

namespace {

using ContextMenuSetTest = AppTest;

// "Label=id" per item, "-" per separator, as the user reads the menu.
std::string Dump(const std::vector<HeadlessShownPopupItem>& items)
{
    std::string dump;
    for (const HeadlessShownPopupItem& item : items) {
        if (!dump.empty())
            dump += " | ";
        if (item.separator) {
            dump += "-";
            continue;
        }
        dump += std::string(item.label.begin(), item.label.end()) + "=" + std::to_string(item.commandId);
    }
    return dump;
}

std::string Dump(PopupMenu* menu)
{
    if (!menu)
        return "(none)";
    // The peer is the headless one in these tests, which is what makes the static cast valid.
    return Dump(static_cast<HeadlessPopupMenuPeer*>(menu->Peer())->Items());
}

TEST_F(ContextMenuSetTest, EachKindHoldsItsItemsThenTheCommonThree)
{
    const std::string common = "Pen Colors=143 | Preferences...=61 | View Settings=141";
    // Kind 7 is none of the named kinds and gets the common items alone, with no leading
    // separator.
    struct Case {
        int kind;
        std::string items;
    } cases[] = {
        {kContextMenuSelection, "Look Up=402 | Highlight=403 | Add Note...=404 | - | " + common},
        {kContextMenuPlain, common},
        {kContextMenuNote, "Edit Note...=405 | Remove Note=406 | - | " + common},
        {7, common},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<PopupMenu> menu(BuildContextMenu(c.kind));
        EXPECT_EQ(Dump(menu.get()), c.items);
    }
}

TEST_F(ContextMenuSetTest, ShowsThePendingMenuAtTheViewsPointAndSendsTheChoiceToTheView)
{
    Window* window = new Window(MakeDescription("Reader", kWindowMain));
    TestPanel* view = new TestPanel(121, window);
    window->Add(view, nullptr);
    // These count the commands that arrive at the view, and live on the stack.
    CommandAnswer highlight(CmdHighlightSelection, true);
    CommandAnswer edit(CmdEditNote, true);
    view->AddHandler(&highlight, false);
    view->AddHandler(&edit, false);

    ContextMenuSet menus;
    struct Step {
        const char* name;
        // Preparing one kind must clear what the other left: after the selection 10 to 25, the
        // note step expects -1 for both ends.
        int selectionStart, selectionEnd, note;  // note -2: prepare a selection
        int choice;
        int kind;
        // Separators count too: a selection has 3 items of its own, 1 separator and the 3 common
        // ones, which makes 7.
        size_t items;
    } steps[] = {
        {"selection", 10, 25, -2, CmdHighlightSelection, kContextMenuSelection, 7},
        {"a note", -1, -1, 3, CmdEditNote, kContextMenuNote, 6},
        {"no note", -1, -1, -1, 0, kContextMenuPlain, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.note == -2)
            menus.PrepareForSelection(s.selectionStart, s.selectionEnd);
        else
            menus.PrepareForNote(s.note);
        EXPECT_EQ(menus.Kind(), s.kind);
        EXPECT_EQ(menus.SelectionStart(), s.selectionStart);
        EXPECT_EQ(menus.SelectionEnd(), s.selectionEnd);
        EXPECT_EQ(menus.NoteIndex(), s.note == -2 ? -1 : s.note);
        HeadlessUi().shownPopups.clear();
        // The choice has to be scripted before Show, which takes it while the menu is up.
        HeadlessScriptPopupChoice(s.choice);
        menus.Show(*view, Point(40, 50));
        ASSERT_EQ(HeadlessUi().shownPopups.size(), 1u);
        EXPECT_EQ(HeadlessUi().shownPopups[0].size(), s.items);
    }
    // One run each: the step with choice 0 sends neither command.
    EXPECT_EQ(highlight.runs, 1);
    EXPECT_EQ(edit.runs, 1);
    // The handlers come off while the view still exists, before the window is deleted.
    view->RemoveHandler(&highlight);
    view->RemoveHandler(&edit);
    delete window;
}

}  // namespace
